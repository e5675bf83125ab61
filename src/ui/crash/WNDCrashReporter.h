#pragma once
// The crash report window: the user gives a name, an e-mail address and what he
// was doing, may read and edit the crash log, and sends the report to the maker
// (Submit Report) or closes the window without sending (Dismiss, Escape). It
// closes by itself once the server has accepted the report. While a report is
// on its way the busy wheel turns and Submit Report is disabled; Dismiss still
// works and nothing of that request arrives afterwards.

#include "widgets/shell/WindowMenu.h"

#include <functional>

class CrashReportSender;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TextAreaUndo;
class TextFieldUndo;
class cAppIcon;

class WNDCrashReporter : public WindowMenuWindow {
    Q_OBJECT
public:
    // `built`, when given, runs at the end of the construction with every
    // control made (a test makes it throw: a window that cannot be built).
    explicit WNDCrashReporter(const std::function<void(WNDCrashReporter&)>& built = {});
    ~WNDCrashReporter() override;

    // Shows the window application-modal and returns once it has closed.
    void ShowModal();

    cAppIcon* cvsAppIcon = nullptr;
    QLabel* lblBigBoldInfo = nullptr;
    QLabel* lblSmallInfo = nullptr;
    QTabWidget* tabCrashReporter = nullptr;
    QLabel* lblSmallBoldInfo[3] = {};
    TextFieldUndo* txtName = nullptr;
    TextFieldUndo* txtEMail = nullptr;
    TextAreaUndo* txtActivity = nullptr;
    QLabel* lblSmallBlueInfo1 = nullptr;
    TextAreaUndo* txtCrashReport = nullptr;
    QPushButton* btnQuit = nullptr;
    QProgressBar* arwBusy = nullptr;
    QPushButton* btnSubmitReport = nullptr;
    CrashReportSender* sktReport = nullptr;

    void btnSubmitReport_Action();
    void btnQuit_Action();

protected:
    void CloseWindow() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SetBusy(bool busy);
    void Accepted();
    void Failed(const QString& text);
};
