#pragma once
// The window of a wait for the busy database (runtime/WaitWindow.h, the wait
// itself in db/DatabaseWait.h): what the program waits for, until when, and
// Cancel (nothing moves on it: a wait costs the processor nothing). Modal to the whole application, so every click and
// key meant for the windows behind it is refused while it shows. Escape, Cancel and its close box stop the wait; the
// Quit command's keys stop it and quit.

#include "runtime/WaitWindow.h"

#include <QDialog>

class QLabel;

class DatabaseWaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit DatabaseWaitWindow(const WaitWindow::Request& request, QWidget* owner);

    // Makes this window the one every wait shows (done as the application is made).
    static void Install();

    QLabel* message() const { return message_; }
    QLabel* explanation() const { return explanation_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WaitWindow::Request request_;
    QLabel* message_ = nullptr;
    QLabel* explanation_ = nullptr;
    bool stopped_ = false;
    void Stop();
    void Quit();
};
