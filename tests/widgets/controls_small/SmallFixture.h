#pragma once
// Helpers of the small-control tests: mouse events sent straight to a widget,
// and a widget rendered into an image.

#include "WidgetPixels.h"
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace small {

inline void Mouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF local(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, mods);
}
inline void Drag(QWidget* w, int x, int y) {
    Mouse(w, QEvent::MouseMove, x, y);
}
// A move with no button held.
inline void Move(QWidget* w, int x, int y) {
    Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton);
}
inline void Release(QWidget* w, int x, int y) {
    Mouse(w, QEvent::MouseButtonRelease, x, y);
}

using qvtest::Render;
using qvtest::Rgb;

// The largest difference of any channel between two images of one size
// (compositing through the canvas buffer may round by one step).
inline int MaxDifference(const QImage& a, const QImage& b) {
    int worst = a.size() == b.size() ? 0 : 255;
    for (int y = 0; worst < 255 && y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

} // namespace small
