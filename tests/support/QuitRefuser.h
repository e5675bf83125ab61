#pragma once
// A window that refuses every quit and counts the requests, so a test can
// press the real Quit (its menu item, its shortcut) and go on running: the
// application asks the windows front to back and stops at the first refusal,
// before it ends the event loop. Made, it shows and comes in front of the
// windows open so far; a test then activates the window it types into.

#include "widgets/base/Window.h"

namespace qvtest {

class QuitRefuser : public Window {
public:
    QuitRefuser() {
        SetTitle(QStringLiteral("Quit refuser"));
        SetSize(120, 40);
        ShowWindow();
    }
    ~QuitRefuser() override { CloseWindowNow(false); }
    int quits = 0;

protected:
    bool CancelClose(bool appQuitting) override {
        if (!appQuitting) {
            return false;
        }
        ++quits;
        return true;
    }
};

} // namespace qvtest
