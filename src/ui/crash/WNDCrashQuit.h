#pragma once
// The question after a crash report: end the program at once (Force Quit) or
// let it run on (Keep Open). Neither Return nor Escape answers for the user.

#include "widgets/shell/WindowMenu.h"

class QLabel;
class QPushButton;
class cAppIcon;

class WNDCrashQuit : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDCrashQuit();

    // 1: Force Quit; 0: Keep Open.
    int iChoice = 0;

    // Shows the dialog application-modal and returns once a button closed it.
    void ShowModal();

    cAppIcon* cvsAppIcon = nullptr;
    QLabel* lblBigBoldInfo = nullptr;
    QLabel* lblSmallInfo = nullptr;
    QPushButton* btnKeepOpen = nullptr;
    QPushButton* btnForceQuit = nullptr;

    void btnForceQuit_Action();
    void btnKeepOpen_Action();

protected:
    bool CancelClose(bool appQuitting) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool chosen_ = false;
};
