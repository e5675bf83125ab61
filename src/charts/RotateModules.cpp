/*
 * Draws text into 32-bit pictures and turns or magnifies pictures. RotateString draws upright text
 * on a scratch picture, then passes it through RotatePicture and ScalePicture for quarter turns,
 * or through TurnImage for other angles. RotatePicture moves pixels one by one for quarter and
 * half turns and falls back on TurnImage otherwise. White stands for see-through in the results,
 * so these paths copy colours without blending them. ScreenNumberAt stands apart and only looks up
 * a screen.
 */
#include "charts/RotateModules.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <cmath>

namespace RotateModules {

namespace {

// A C++ remainder keeps the sign of the dividend, so a negative angle needs one full turn added:
// -90 stays -90 after the division and becomes 270, while 450 gives 90 at once.
int NormalAngle(int angle) {
    int a = angle % 360;
    if (a < 0) {
        a += 360;
    }
    return a;
}

// Copies every pixel of src to where place says, in a new picture of w x h.
template <class Place> PicturePtr MovePixels(const QImage& src, int w, int h, Place place) {
    // place must send each source pixel to its own spot inside w x h; a spot it leaves out keeps
    // whatever Picture::Create put there.
    PicturePtr out = Picture::Create(w, h, 32);
    if (!out) {
        return nullptr;
    }
    QImage& dst = out->RawImage();
    for (int y = 0; y < src.height(); ++y) {
        // Reading a row as QRgb requires an image with 32 bits per pixel.
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QPoint to = place(x, y);
            dst.setPixel(to.x(), to.y(), line[x]);
        }
    }
    return out;
}

} // namespace

PicturePtr TurnImage(const QImage& image, int angle, double scale, Charts::Color background) {
    QTransform t;
    t.rotate(angle);
    t.scale(scale, scale);
    // Turning about the origin can push the image to negative coordinates. A 10 x 10 image at 45
    // degrees spans x from -7.07 to 7.07 and y from 0 to 14.14, so the box starts at x = -8 and
    // measures 16 x 15.
    const QRect box = t.mapRect(QRectF(0, 0, image.width(), image.height())).toAlignedRect();
    PicturePtr out = Picture::Create(qMax(1, box.width()), qMax(1, box.height()), 32);
    if (!out) {
        return nullptr;
    }
    QImage& dst = out->RawImage();
    dst.fill(QColor::fromRgb(background & 0xFFFFFF));
    QPainter painter(&dst);
    // Smoothing would blend edge pixels into shades that are neither text nor background, and
    // near-white shades would not count as white.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The shift comes first and t is combined into it, so a point is turned by t and only then
    // moved into the picture. In the other order the shift itself would be turned.
    painter.translate(-box.left(), -box.top());
    painter.setTransform(t, true);
    painter.drawImage(0, 0, image);
    painter.end();
    return out;
}

PicturePtr RotateString(const QString& s, int scale, int angle, Charts::Color colour, const QString& font, int size,
                        Graphics* g, bool transparent, Charts::Color background) {
    try {
        if (!g) {
            throw std::runtime_error("no graphics");
        }
        g->SetTextFont(font);
        g->SetTextSize(size);
        const int w0 = Charts::toPixel(g->StringWidth(s));
        const int h0 = g->TextHeight();
        const int a = g->TextAscent();
        PicturePtr scratch = Picture::Create(qMax(1, w0), qMax(1, h0), 32);
        if (!scratch) {
            throw std::runtime_error("scratch picture");
        }
        Graphics* sg = scratch->Graphics();
        sg->SetForeColor(background);
        sg->FillRect(0, 0, scratch->Width(), scratch->Height());
        sg->SetTextFont(font);
        sg->SetTextSize(size);
        // g measured w0 with its own bold and italic settings, so the scratch picture has to draw
        // with the same ones or the text may not fit.
        sg->SetBold(g->Bold());
        sg->SetItalic(g->Italic());
        sg->SetForeColor(colour);
        // The baseline lies one ascent down, which puts the top of the text at row 0.
        sg->DrawString(s, 0, a);
        PicturePtr out;
        const int turn = NormalAngle(angle);
        const int mag = qMax(1, scale);
        if (turn % 90 == 0) {
            // Exact quarter turns: no resampling.
            out = RotatePicture(scratch, turn);
            if (out && mag != 1) {
                out = ScalePicture(out, mag);
            }
            // With no turn and no magnification RotatePicture answers scratch itself; the caller
            // gets a separate picture instead.
            if (out == scratch) {
                out = scratch->Copy();
            }
        } else {
            out = TurnImage(scratch->Image(), turn, mag, background);
        }
        if (!out) {
            throw std::runtime_error("result picture");
        }
        // RotatePicture and ScalePicture have already switched see-through on, so it must be
        // written for false as well.
        out->SetTransparent(transparent ? 1 : 0);
        return out;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException in RotateString"));
        return nullptr;
    }
}

PicturePtr RotatePicture(const PicturePtr& p, int angle) {
    if (!p) {
        return nullptr;
    }
    const int turn = NormalAngle(angle);
    if (turn == 0) {
        return p;
    }
    try {
        const int w = p->Width();
        const int h = p->Height();
        const QImage src = p->Image();
        PicturePtr out;
        if (turn == 270) {
            // The left column becomes the bottom row. With w = 3 and h = 2, pixel (2, 0) goes to
            // (0, 0) of a 2 x 3 picture; turning that by 90 uses h = 3 and sends it back to (2,
            // 0).
            out = MovePixels(src, h, w, [w](int x, int y) { return QPoint(y, w - 1 - x); });
        } else if (turn == 90) {
            out = MovePixels(src, h, w, [h](int x, int y) { return QPoint(h - 1 - y, x); });
        } else if (turn == 180) {
            out = MovePixels(src, w, h, [w, h](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); });
        } else {
            // The corners are filled with white because white is made see-through below.
            out = TurnImage(src, turn, 1.0, 0xFFFFFF);
        }
        if (!out) {
            return p;
        }
        out->SetTransparent(1);
        return out;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException in RotatePicture"));
        return p;
    }
}

PicturePtr ReturnPictFromScientificNotation(const QString& mantissa, const QString& exponent, Graphics* g) {
    try {
        if (!g) {
            return nullptr;
        }
        const int h = g->TextHeight();
        const int wm = Charts::toPixel(g->StringWidth(mantissa));
        const QString times = QStringLiteral(" x 10");
        int width = wm;
        int height = h;
        if (!exponent.isEmpty()) {
            width = Charts::toPixel(g->StringWidth(mantissa + times + exponent));
            // Two text lines: with h = 12 the height is 24, the mantissa's baseline is at 21 and
            // the exponent's at 9, one line higher.
            height = 2 * h;
        }
        PicturePtr pic = Picture::Create(width, height, 32);
        if (!pic) {
            return nullptr;
        }
        Graphics* pg = pic->Graphics();
        pg->SetForeColor(g->ForeColor());
        pg->SetTextFont(g->TextFont());
        pg->SetTextSize(g->TextSize());
        pic->SetTransparent(1);
        pg->DrawString(mantissa, 0, height - 3);
        if (!exponent.isEmpty()) {
            pg->DrawString(times, wm, height - 3);
            const int wt = Charts::toPixel(g->StringWidth(mantissa + times));
            pg->DrawString(exponent, wt, height - h - 3);
        }
        return pic;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        return nullptr;
    }
}

PicturePtr ScalePicture(const PicturePtr& p, double factor) {
    if (!p) {
        return nullptr;
    }
    try {
        const int w = p->Width();
        const int h = p->Height();
        const int w2 = Charts::toPixel(std::round(w * factor));
        const int h2 = Charts::toPixel(std::round(h * factor));
        PicturePtr out = Picture::Create(w2, h2, 32);
        if (!out) {
            return p;
        }
        out->SetTransparent(1);
        const QImage src = p->Image();
        QImage& dst = out->RawImage();
        const double k = 1.0 / factor;
        for (int y = 0; y < h2; ++y) {
            // Each output pixel looks up its source by going backwards, so no gaps appear when
            // enlarging. With w = 5 and factor 0.5 the width 2.5 rounds to 3, k is 2, and columns
            // 0, 1, 2 read 0, 2, 4. The bounds keep rounding errors inside the source.
            const int sy = qBound(0, Charts::toPixel(std::floor(y * k)), h - 1);
            for (int x = 0; x < w2; ++x) {
                const int sx = qBound(0, Charts::toPixel(std::floor(x * k)), w - 1);
                dst.setPixel(x, y, src.pixel(sx, sy));
            }
        }
        return out;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error in Scaleit Win32"));
        return nullptr;
    }
}

int ScreenNumberAt(int left, int top) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect r = screens.at(i)->geometry();
        // Both edges count, so a point on the border shared by two neighbouring screens belongs to
        // the one listed first.
        if (r.top() <= top && top <= r.top() + r.height() && r.left() <= left && left <= r.left() + r.width()) {
            return i;
        }
    }
    return 0;
}

} // namespace RotateModules
