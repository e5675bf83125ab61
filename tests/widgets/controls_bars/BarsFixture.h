#pragma once
// Shared helpers of the bar and button tests: rendering a control into an
// image, and colours as 0xRRGGBB.

#include "runtime/Picture.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace bars {

// The control drawn over white, at its own size.
inline QImage Render(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline quint32 Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

inline quint32 Rgb(const PicturePtr& p, int x, int y) {
    return Rgb(p->Image(), x, y);
}

// The composed colour of a picture's pixel, as drawing it puts it down over
// white.
inline quint32 OverWhite(const PicturePtr& p, int x, int y) {
    QImage out(p->Width(), p->Height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    Graphics g(&out);
    g.DrawPicture(p, 0, 0);
    g.Flush();
    return Rgb(out, x, y);
}

} // namespace bars
