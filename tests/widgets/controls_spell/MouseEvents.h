#pragma once
// Mouse events sent straight to a widget (press, drag, release, wheel).

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace mouse {

inline void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonPress, at, button, button);
}
inline void Drag(QWidget* w, QPoint at) {
    Send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}
inline void Click(QWidget* w, QPoint at) {
    Press(w, at);
    Release(w, at);
}
// One notch of the wheel per step (positive: towards the user, down).
inline void Wheel(QWidget* w, QPoint at, int notchesDown) {
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, -120 * notchesDown), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace mouse
