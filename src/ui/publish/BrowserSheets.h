#pragma once
// The two sheets of the remote folder browser: ProgressWin follows the FTP
// request in progress (task, detail, a bar with the byte counts, Abort), and
// ErrorWin shows one error (caution icon, heading, message, OK). Both are shown
// within the browser window without blocking the caller; server text is shown
// as plain text.

#include "widgets/base/Window.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class SessionWin;

class ProgressWin : public Window {
    Q_OBJECT
public:
    ProgressWin();

    // Binds the sheet to the browser and shows it within the browser's window.
    void Set(SessionWin* parent);
    // The task and its detail; shows the sheet again after Hide. Nothing after Close.
    void Update(const QString& task, const QString& detail);
    // The bytes moved so far and the transfer's total (the latest block's size
    // changes nothing). A total below the bytes moved shows the busy bar.
    void Transfer(double done, double total, double block);
    // Hides the sheet and clears it for the next request.
    void HideSheet();
    SessionWin* Parent() const;

    QPushButton* AbortButton = nullptr;
    QLabel* TaskField = nullptr;
    QLabel* ProgressField = nullptr;
    QProgressBar* TransferBar = nullptr;
    QLabel* TransferDetails = nullptr;

    void AbortButton_Action();

protected:
    void CloseWindow() override;

private:
    void ShowAgain();
    QPointer<SessionWin> parent_;
    bool closed_ = false;
};

class ErrorWin : public Window {
    Q_OBJECT
public:
    ErrorWin();
    // Fills the heading and the message and shows the sheet within the parent.
    void Set(Window* parent, const QString& title, const QString& message);

    QLabel* IconCanvas = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* TitleField = nullptr;
    QLabel* MessageField = nullptr;
};
