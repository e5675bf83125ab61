#pragma once
// The database's wait window on screen, for tests that act on it as it shows.

#include "widgets/base/DatabaseWaitWindow.h"

#include <QApplication>

namespace qvtest {

// The visible "Database Busy" window, or nullptr while none shows.
inline DatabaseWaitWindow* ShownWaitWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* wait = qobject_cast<DatabaseWaitWindow*>(widget); wait && wait->isVisible()) {
            return wait;
        }
    }
    return nullptr;
}

} // namespace qvtest
