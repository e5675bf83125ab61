#pragma once
// A widget's pixels for the drawing tests: the control rendered over white at
// its own size (children included), and one pixel's colour without alpha.

#include <QImage>
#include <QWidget>

namespace qvtest {

inline QImage Render(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline quint32 Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace qvtest
