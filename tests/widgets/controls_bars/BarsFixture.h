#pragma once
// Shared helpers of the bar and button tests: rendering a control into an
// image, and colours as 0xRRGGBB.

#include "WidgetPixels.h"
#include "runtime/Picture.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace bars {

// The control drawn over white, at its own size.
using qvtest::Render;
using qvtest::Rgb;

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
