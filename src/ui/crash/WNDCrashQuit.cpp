/*
 * Asks whether to keep the program running or end it, and leaves the answer in iChoice for the
 * caller to read after ShowModal. Each button records its choice and sets chosen_ before closing,
 * because CancelClose refuses an ordinary close until then.
 */
#include "ui/crash/WNDCrashQuit.h"

#include "runtime/Localization.h"
#include "ui/crash/CrashWindowParts.h"

#include "widgets/base/DialogSupport.h"
#include "widgets/controls/cAppIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
QV_LOCALIZED(kThisProgramMayHaveBecome, "WNDCrashQuit",
             "This program may have become unstable due to the recent malfunction. "
             "What would you like to do?")
QV_LOCALIZED(kChoosingToLeaveTheProgram, "WNDCrashQuit",
             "Choosing to leave the program running may result in data loss, or continued instability.")
QV_LOCALIZED(kKeepOpen, "WNDCrashQuit", "Keep Open")
QV_LOCALIZED(kForceQuit, "WNDCrashQuit", "Force Quit")
} // namespace

WNDCrashQuit::WNDCrashQuit() : WindowMenuWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using namespace CrashWindowParts;
    SetFixedModalFrame(this, QString(), 475, 140);
    // The frame has no title: a screen reader names the dialog by its question.
    setAccessibleName(kThisProgramMayHaveBecome());

    cvsAppIcon = new cAppIcon(Content());
    lblBigBoldInfo = MakeLabel(kThisProgramMayHaveBecome(), Content(), Bold | Wrapping);
    lblSmallInfo = MakeLabel(kChoosingToLeaveTheProgram(), Content(), Small | Wrapping);
    btnKeepOpen = new QPushButton(kKeepOpen(), Content());
    btnForceQuit = new QPushButton(kForceQuit(), Content());
    for (QPushButton* b : {btnKeepOpen, btnForceQuit}) {
        // With auto-default and default off, neither button is the one Return would press for the
        // whole dialog.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Place(cvsAppIcon, 20, 14, 64, 64);
    Place(lblBigBoldInfo, 96, 14, 359, 32);
    Place(lblSmallInfo, 96, 54, 359, 26);
    Place(btnKeepOpen, 241, 100, 101, 20);
    // Right edges line up: 354 + 101 and the labels' 96 + 359 both give 455, leaving 20 of the 475
    // width. The gap between the buttons is 354 - 342 = 12.
    Place(btnForceQuit, 354, 100, 101, 20);
    // Tab goes from Force Quit to Keep Open, against their left-to-right placing.
    setTabOrder(btnForceQuit, btnKeepOpen);
    connect(btnForceQuit, &QPushButton::clicked, this, [this] { btnForceQuit_Action(); });
    connect(btnKeepOpen, &QPushButton::clicked, this, [this] { btnKeepOpen_Action(); });
}

void WNDCrashQuit::ShowModal() {
    DialogSupport::RunSheet(this, nullptr);
}

void WNDCrashQuit::btnForceQuit_Action() {
    iChoice = 1;
    chosen_ = true;
    CloseWindowNow();
}

void WNDCrashQuit::btnKeepOpen_Action() {
    iChoice = 0;
    chosen_ = true;
    CloseWindowNow();
}

// True refuses the close. Before a choice that is the answer, unless the whole application is
// quitting.
bool WNDCrashQuit::CancelClose(bool appQuitting) {
    // Only its buttons close the dialog.
    return !chosen_ && !appQuitting;
}

void WNDCrashQuit::keyPressEvent(QKeyEvent* e) {
    // These keys are swallowed so that neither a reflex Escape nor Return settles the question;
    // Space still presses the focused button.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        return;
    }
    WindowMenuWindow::keyPressEvent(e);
}
