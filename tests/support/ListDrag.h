#pragma once
// Mouse events sent straight to a list's rows, as a user presses, drags and
// releases them (row drags, reorder drags).

#include "widgets/base/ListBox.h"

#include <QApplication>
#include <QMouseEvent>

#include <initializer_list>

namespace qvtest {

// A mouse event at height y of the list's viewport, in its first column.
inline void ListMouse(ListBox& list, QEvent::Type type, int y, Qt::MouseButtons held) {
    const QPoint p(30, y);
    QMouseEvent e(type, p, list.viewport()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &e);
}

// Presses at pressY, moves through the heights with the button held and, unless
// told not to, releases at the last one.
inline void ListDrag(ListBox& list, int pressY, std::initializer_list<int> moves, bool release = true) {
    ListMouse(list, QEvent::MouseButtonPress, pressY, Qt::LeftButton);
    int last = pressY;
    for (int y : moves) {
        ListMouse(list, QEvent::MouseMove, y, Qt::LeftButton);
        last = y;
    }
    if (release) {
        ListMouse(list, QEvent::MouseButtonRelease, last, Qt::NoButton);
    }
}

} // namespace qvtest
