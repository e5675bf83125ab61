/*
 * Works pixel by pixel on 32-bit ARGB pictures: tone curves, a blur made of shifted half-blends,
 * resizing by several sampling methods, and a drop shadow that combines them. New canvases start
 * as opaque white, and drawing on one changes its colours but keeps its opacity. Opacity is
 * handled apart, as a mask whose grey is 255 minus alpha, so black is solid and white is clear.
 * Shadow takes a picture's mask, blurs it, adjusts its tones and lays it into the opacity of a
 * coloured canvas.
 */
#include "companions/PixtroveEffectsLibrary.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcPictureEffects, "qv.companions.effects")

namespace PixtroveEffectsLibrary {

namespace {

using Table = std::array<int, 256>;

QImage AsARGB(const QImage& picture) {
    return picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

// Looks each colour channel up in the table and keeps the opacity. The conversion comes first
// because the scan lines are read as QRgb values.
void Transform(QImage& picture, const Table& map) {
    if (picture.format() != QImage::Format_ARGB32) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(map[qRed(p)], map[qGreen(p)], map[qBlue(p)], qAlpha(p));
        }
    }
}

// Weighted mean of two channel values, with 127 added for rounding. Alpha 255 gives exactly `over`
// and 0 exactly `under`; 200 over 100 at alpha 128 gives 38427 / 255 = 150.
int Blend(int over, int under, int alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

// Sets every pixel's opacity to that of the mask grey.
void FillMask(QImage& picture, int grey) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Grey 0 makes the pixel solid, 255 makes it clear, and 127 gives alpha 128. The
            // colour bits stay.
            line[x] = (line[x] & 0x00FFFFFFu) | (quint32(255 - grey) << 24);
        }
    }
}

// Draws the source's grey through its opacity into the target's mask.
void DrawIntoMask(QImage& target, const QImage& source, int x0, int y0) {
    // Only the overlap of both rectangles is visited, so the source may start at negative
    // coordinates or reach past the target.
    const int left = std::max(0, x0), top = std::max(0, y0);
    const int right = std::min(target.width(), x0 + source.width());
    const int bottom = std::min(target.height(), y0 + source.height());
    for (int y = top; y < bottom; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y - y0));
        for (int x = left; x < right; ++x) {
            const QRgb s = src[x - x0];
            // The target's alpha is turned back into mask grey, blended, and inverted again on
            // storing. Black at alpha 128 over a clear pixel: grey 255 becomes 127, stored as
            // alpha 128.
            const int mask = Blend(qGray(s), 255 - qAlpha(dst[x]), qAlpha(s));
            dst[x] = (dst[x] & 0x00FFFFFFu) | (quint32(255 - mask) << 24);
        }
    }
}

QImage Scaled(const QImage& source, int width, int height) {
    // Smooth scaling may hand back another pixel format, hence the conversion.
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// One pass of the direct blur: each pixel becomes 127/255 of itself and
// 128/255 of its partner at (x - dx, y - dy) where that lies inside.
void ShiftBlend(QImage& w, int dx, int dy) {
    // Partners are read from a snapshot; reading from `w` itself would pick up pixels this pass
    // has already blended and smear them along the row.
    const QImage old = w.copy();
    for (int y = 0; y < w.height(); ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= w.height()) {
            continue;
        }
        auto* dst = reinterpret_cast<QRgb*>(w.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(old.constScanLine(sy));
        // Columns whose partner would lie outside are left as they are: at width 10, dx 3 covers
        // columns 3 to 9 and dx -3 covers 0 to 6.
        const int from = std::max(0, dx), to = std::min(w.width(), w.width() + dx);
        for (int x = from; x < to; ++x) {
            const QRgb s = src[x - dx];
            const QRgb d = dst[x];
            dst[x] = qRgba(Blend(qRed(s), qRed(d), 128), Blend(qGreen(s), qGreen(d), 128),
                           Blend(qBlue(s), qBlue(d), 128), qAlpha(d));
        }
    }
}

// The source on white at half opacity, as the blur lays it over its result.
QImage HalfOpaqueCopy(const QImage& source) {
    QImage o = NewPicture(source.width(), source.height());
    // Drawing keeps the target's opacity, so the alpha of 128 set here survives the next line.
    FillMask(o, 127);
    DrawPicture(o, source, 0, 0);
    return o;
}

} // namespace

// Null for a size without pixels or when the memory could not be had; callers check for it before
// they divide by the size or write.
QImage NewPicture(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage picture(width, height, QImage::Format_ARGB32);
    if (!picture.isNull()) {
        picture.fill(0xFFFFFFFFu);
    }
    return picture;
}

// Lays the source's colours over the target through the source's alpha, clipped to the target,
// whose own alpha stays. A null source draws nothing.
void DrawPicture(QImage& target, const QImage& source, int x0, int y0) {
    const QImage src = AsARGB(source);
    const int left = std::max(0, x0), top = std::max(0, y0);
    const int right = std::min(target.width(), x0 + src.width());
    const int bottom = std::min(target.height(), y0 + src.height());
    for (int y = top; y < bottom; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y - y0));
        for (int x = left; x < right; ++x) {
            const QRgb s = line[x - x0];
            const int a = qAlpha(s);
            if (a == 0) {
                continue;
            }
            const QRgb d = dst[x];
            // A solid source pixel replaces the colour outright, which is what the blend would
            // give at alpha 255.
            dst[x] = a == 255 ? (s & 0x00FFFFFFu) | (d & 0xFF000000u)
                              : qRgba(Blend(qRed(s), qRed(d), a), Blend(qGreen(s), qGreen(d), a),
                                      Blend(qBlue(s), qBlue(d), a), qAlpha(d));
        }
    }
}

// Turns opacity into an opaque grey picture: solid pixels become black, clear ones white, the same
// sense that FillMask and DrawIntoMask use.
QImage MaskPicture(const QImage& picture) {
    const QImage src = AsARGB(picture);
    QImage mask = NewPicture(src.width(), src.height());
    for (int y = 0; y < mask.height(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(mask.scanLine(y));
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int g = 255 - qAlpha(line[x]);
            dst[x] = qRgb(g, g, g);
        }
    }
    return mask;
}

void Brightness(QImage& picture, int amount) {
    if (amount == 0 || picture.isNull()) {
        return;
    }
    Table map;
    for (int i = 0; i < 256; ++i) {
        // Clamped because the table's values go straight into 8-bit channels: with amount 40, 230
        // becomes 255 and not 270.
        map[i] = std::clamp(i + amount, 0, 255);
    }
    Transform(picture, map);
}

void Contrast(QImage& picture, double amount, int middle) {
    if (amount == 0.0 || picture.isNull()) {
        return;
    }
    const double f = amount / 100.0;
    Table map;
    for (int i = 0; i < 256; ++i) {
        // Moves each value away from `middle`, or towards it for a negative amount. With amount 50
        // and middle 127, 200 becomes 236 and 20 drops to 0, while 127 stays.
        map[i] = static_cast<int>(std::min(std::max(i + f * (i - middle), 0.0), 255.0));
    }
    Transform(picture, map);
}

// The direct mode blurs at full size; the other two blur a shrunken copy, calling this function
// again in direct mode, and enlarge the result. A radius of 0 returns the picture as it is,
// without a grown canvas.
QImage Blur(const QImage& picture, double radius, int mode, int alongAxes, bool blendSource, bool growCanvas) {
    if (picture.isNull()) {
        return {};
    }
    if (radius == 0) {
        return picture;
    }
    const QImage source = AsARGB(picture);
    // Margin on each side for the blur to spread into; radius 5 gives 16 pixels. Shadow works out
    // the same figure for its layout, so the two must change together.
    const int d = growCanvas ? static_cast<int>(radius * 3.3) : 0;
    QImage w = NewPicture(source.width() + 2 * d, source.height() + 2 * d);
    DrawPicture(w, source, d, d);
    const int workWidth = w.width(), workHeight = w.height();
    if ((mode == kBlurModeHalfSize || mode == kBlurModeReduced) && radius > 1) {
        const double r4 = radius * 0.4;
        // Splits the radius between the steps. For radius 10, the half-size mode blurs by 6 at 50
        // percent and by 1 at the end; the reduced mode blurs by 3 at 25 percent, then by 4 after
        // doubling.
        const int inner = static_cast<int>(radius - std::round(r4));
        if (mode == kBlurModeReduced && radius > 5) {
            w = Resize(w, 25.0);
            w = Blur(w, inner * 0.5, kBlurModeDirect, alongAxes, false);
            w = Resize(w, 200.0);
            w = Blur(w, std::max(r4, 1.0), kBlurModeDirect, alongAxes, false);
            // Goes back to the exact working size, since percentages truncate: a width of 101
            // becomes 25, then 50. The source blended in below relies on the old size and margin.
            w = Resize(w, workWidth, workHeight, kResizeModeExact);
        } else {
            w = Resize(w, 50.0);
            w = Blur(w, inner, kBlurModeDirect, alongAxes, false);
            w = Resize(w, workWidth, workHeight, kResizeModeExact);
            if (mode == kBlurModeHalfSize) {
                w = Blur(w, 1.0, kBlurModeDirect, alongAxes, false);
            }
        }
    } else {
        // Distances run from the whole part of the radius down to 1, each pass working on the
        // result of the one before. A radius below 1 makes no pass.
        for (int n = static_cast<int>(std::abs(radius)); n >= 1; --n) {
            if (alongAxes != 0) {
                ShiftBlend(w, -n, 0);
                ShiftBlend(w, n, 0);
                ShiftBlend(w, 0, -n);
                ShiftBlend(w, 0, n);
            } else {
                ShiftBlend(w, -n, -n);
                ShiftBlend(w, -n, n);
                ShiftBlend(w, n, n);
                ShiftBlend(w, n, -n);
            }
        }
    }
    if (blendSource) {
        // The copy has alpha 128, so about half of the sharp picture is mixed into the blurred
        // one.
        DrawPicture(w, HalfOpaqueCopy(source), d, d);
    }
    return w;
}

QImage Resize(const QImage& picture, double percent, int method) {
    if (picture.isNull() || percent == 100) {
        return picture;
    }
    const double m = percent / 100.0;
    const double wReal = m * picture.width(), hReal = m * picture.height();
    // A scale of nothing leaves the picture unchanged, as does a size that truncates to 0 further
    // down.
    if (wReal == 0 || hReal == 0) {
        return picture;
    }
    const QImage source = AsARGB(picture);
    if (method == kScaleMethodFourSample) {
        return ScalePicture(source, static_cast<int>(wReal), static_cast<int>(hReal));
    }
    if (method == kScaleMethodAuto) {
        // The stronger the reduction, the coarser the sampling: 10 percent picks single pixels, 25
        // percent picks rows, and 50 percent or more scales the whole picture smoothly.
        method = m < 0.11 ? kScaleMethodPixels : m < 0.5 ? kScaleMethodRows : kScaleMethodDraw;
    }
    QImage n = NewPicture(static_cast<int>(wReal), static_cast<int>(hReal));
    if (n.isNull()) {
        return picture;
    }
    const double rowStep = double(source.height()) / n.height();
    if (method == kScaleMethodRows) {
        for (int y = 0; y < n.height(); ++y) {
            // Takes one source row for each target row and skips the rest; only the width is
            // smoothed. From 100 rows to 25, target row 3 reads source row 12.
            const int sy = std::min(static_cast<int>(rowStep * y), source.height() - 1);
            DrawPicture(n, Scaled(source.copy(0, sy, source.width(), 1), n.width(), 1), 0, y);
        }
    } else if (method == kScaleMethodPixels) {
        std::vector<int> columns(n.width());
        const double columnStep = double(source.width()) / n.width();
        for (int x = 0; x < n.width(); ++x) {
            columns[x] = std::min(static_cast<int>(columnStep * x), source.width() - 1);
        }
        for (int y = 0; y < n.height(); ++y) {
            const int sy = std::min(static_cast<int>(rowStep * y), source.height() - 1);
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
            auto* dst = reinterpret_cast<QRgb*>(n.scanLine(y));
            for (int x = 0; x < n.width(); ++x) {
                // The colour is copied without blending over white, and the result is made solid.
                dst[x] = src[columns[x]] | 0xFF000000u;
            }
        }
    } else {
        DrawPicture(n, Scaled(source, n.width(), n.height()), 0, 0);
    }
    return n;
}

QImage Resize(const QImage& picture, int width, int height, int mode) {
    if (picture.isNull()) {
        return {};
    }
    int c = 0, d = 0;
    switch (mode) {
    case kResizeModeExact:
        c = width;
        d = height;
        break;
    case kResizeModePercent:
        c = static_cast<int>(picture.width() * (width / 100.0));
        d = static_cast<int>(picture.height() * (height / 100.0));
        break;
    case kResizeModeRestrictToSize:
        if (width < 1 || height < 1) {
            break; // no box to fit into
        }
        c = picture.width();
        d = picture.height();
        // Shrinks until both sides fit and leaves a smaller picture at its size. For 400 x 300 in
        // a box of 200 x 100, the width gives 200 x 150, then the height gives 133 x 100.
        while (width < c || height < d) {
            const double f = width < c ? double(width) / c : double(height) / d;
            c = static_cast<int>(c * f);
            d = static_cast<int>(d * f);
        }
        break;
    case kResizeModeRestrictToPercent:
        qCWarning(lcPictureEffects) << "kResizeModeRestrictToPercent not implemented.";
        return {};
    default:
        break;
    }
    // Both still 0 means that no size was chosen: an unknown mode or a box below 1.
    if (c == 0 && d == 0) {
        return picture;
    }
    QImage n = NewPicture(c, d);
    if (n.isNull()) {
        return picture;
    }
    DrawPicture(n, Scaled(AsARGB(picture), c, d), 0, 0);
    return n;
}

// Not an exact duplicate: the picture is drawn on opaque white, so clear areas turn white and the
// copy is solid.
QImage CopyPicture(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    QImage n = NewPicture(picture.width(), picture.height());
    if (!n.isNull()) {
        DrawPicture(n, picture, 0, 0);
    }
    return n;
}

// Each target pixel is the plain mean of four source pixels, two columns by two rows. The source's
// alpha is ignored and the result is opaque.
QImage ScalePicture(const QImage& picture, int width, int height) {
    if (picture.isNull()) {
        return {};
    }
    QImage n = NewPicture(width, height);
    if (n.isNull()) {
        return {};
    }
    const QImage source = AsARGB(picture);
    const int sw = source.width(), sh = source.height();
    // Gives the distance between the two samples and how far the first is moved back. At ratio
    // 0.25, target column 1 starts from 4 and reads columns 3 and 5; at exactly one half it reads
    // 2 and 3, an even 2 x 2 block.
    auto stepAndShift = [](double ratio) -> std::pair<double, double> {
        if (ratio > 0.5) {
            return {0.5, 0.45};
        }
        if (ratio < 0.5) {
            return {2.0, 0.75};
        }
        return {1.0, 0.0};
    };
    const auto [sX, vX] = stepAndShift(double(width) / sw);
    const auto [sY, vY] = stepAndShift(double(height) / sh);
    // Moving back takes the first sample below 0, so indexes are held within the picture.
    auto inside = [](double v, int size) { return std::clamp(static_cast<int>(v), 0, size - 1); };
    // The column pairs are the same for every row, so they are worked out once.
    std::vector<std::pair<int, int>> columns(width);
    for (int j = 0; j < width; ++j) {
        const double x = double(sw) / width * j - vX;
        columns[j] = {inside(x, sw), inside(x + sX, sw)};
    }
    for (int i = 0; i < height; ++i) {
        const double y = double(sh) / height * i - vY;
        const auto* top = reinterpret_cast<const QRgb*>(source.constScanLine(inside(y, sh)));
        const auto* bottom = reinterpret_cast<const QRgb*>(source.constScanLine(inside(y + sY, sh)));
        auto* dst = reinterpret_cast<QRgb*>(n.scanLine(i));
        for (int j = 0; j < width; ++j) {
            const QRgb a = top[columns[j].first], b = top[columns[j].second];
            const QRgb c = bottom[columns[j].first], d = bottom[columns[j].second];
            dst[j] =
                qRgb((qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4, (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)) / 4,
                     (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)) / 4);
        }
    }
    return n;
}

// The result holds picture and shadow on a larger canvas that is clear elsewhere. Offsets are
// percentages of the picture's width and height; when a canvas cannot be made, the picture comes
// back unchanged.
QImage Shadow(const QImage& picture, int blur, double offsetX, double offsetY, int brightness, int contrast,
              QRgb colour) {
    if (picture.isNull()) {
        return {};
    }
    const QImage source = AsARGB(picture);
    const int w = source.width(), h = source.height();
    const int m = static_cast<int>(w * (offsetX / 100.0));
    const int n = static_cast<int>(h * (offsetY / 100.0));
    const QImage mask = MaskPicture(source);
    QImage silhouette = blur < 1 ? CopyPicture(mask) : Blur(mask, blur, kBlurModeHalfSize, 1, false, true);
    if (silhouette.isNull()) {
        return picture;
    }
    // In the mask, dark means solid, so a positive brightness makes the shadow fainter.
    Brightness(silhouette, brightness);
    Contrast(silhouette, contrast, 127);
    const int e = static_cast<int>(blur * 3.3);
    // Room for the blur margin on both sides plus the offset: width 200, margin 16 and offset 20
    // pixels give 252.
    QImage canvas = NewPicture(e + w + e + std::abs(m), e + h + e + std::abs(n));
    if (canvas.isNull()) {
        return picture;
    }
    canvas.fill(colour | 0xFF000000u);
    // A negative offset moves the picture instead of the shadow, which then stays at 0. With
    // margin 16 and offset -20 the picture starts at 36, while its outline in the silhouette
    // starts at 16.
    const int px = offsetX < 0 ? e - m : e;
    const int py = offsetY < 0 ? e - n : e;
    DrawPicture(canvas, source, px, py);
    // Everything becomes clear but keeps its colour; the two mask drawings after this bring back
    // the opacity, so it has to come before them.
    FillMask(canvas, 255);
    DrawIntoMask(canvas, silhouette, std::max(m, 0), std::max(n, 0));
    // The picture's own area as opaque as the picture.
    QImage black(w, h, QImage::Format_ARGB32);
    if (black.isNull()) {
        return picture;
    }
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(black.scanLine(y));
        for (int x = 0; x < w; ++x) {
            dst[x] = qAlpha(src[x]) << 24;
        }
    }
    // Black can only add opacity, so the shadow still shows through where the picture is clear.
    DrawIntoMask(canvas, black, px, py);
    return canvas;
}

} // namespace PixtroveEffectsLibrary
