/*
 * Reads, writes and remaps single pixels of the owning Picture. Reads go through Image() and
 * writes through RawImage(), which both flush pending drawing; RawImage() also marks the picture
 * changed. No pixels are kept here.
 */
#include "runtime/RGBSurface.h"

#include "runtime/Picture.h"

QColor RGBSurface::Pixel(int x, int y) const {
    const QImage image = owner_->Image();
    if (!image.valid(x, y)) {
        return QColor(Qt::black);
    }
    const QRgb px = image.pixel(x, y);
    return QColor(qRed(px), qGreen(px), qBlue(px));
}

void RGBSurface::SetPixel(int x, int y, const QColor& colour) {
    // Tested before RawImage() so that an ignored write does not mark the picture changed.
    if (x < 0 || y < 0 || x >= owner_->Width() || y >= owner_->Height()) {
        return;
    }
    const QColor c = colour.toRgb();
    reinterpret_cast<QRgb*>(owner_->RawImage().scanLine(y))[x] = qRgb(c.red(), c.green(), c.blue());
}

void RGBSurface::Transform(const Map& map) {
    Transform(map, map, map);
}

void RGBSurface::Transform(const Map& red, const Map& green, const Map& blue) {
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    std::array<int, 256> r, g, b;
    for (int i = 0; i < 256; ++i) {
        // Clamped once per table entry: -20 becomes 0 and 300 becomes 255, where qRgb alone would
        // keep the low byte, 44.
        r[i] = clamp(red[i]);
        g[i] = clamp(green[i]);
        b[i] = clamp(blue[i]);
    }
    QImage& image = owner_->RawImage();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            line[x] = qRgb(r[qRed(px)], g[qGreen(px)], b[qBlue(px)]);
        }
    }
}
