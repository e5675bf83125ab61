#pragma once
// The pop-up menu on screen, for tests that answer a real menu as it shows.

#include <QApplication>
#include <QMenu>

namespace qvtest {

// The visible pop-up menu (the last one listed when a submenu is open too),
// or nullptr while none shows.
inline QMenu* VisibleMenu() {
    QMenu* menu = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(widget); m && m->isVisible()) {
            menu = m;
        }
    }
    return menu;
}

} // namespace qvtest
