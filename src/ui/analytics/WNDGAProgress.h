#pragma once
// The small window a traffic-service exchange shows while it runs: a status
// line, a busy bar and Cancel. Cancel, Escape and closing the window all send
// "Cancel" to the messenger given to Show (the socket), which closes its
// connection and this window; the window closes itself only when the receiver
// answers true. The window never keeps or shows a password.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class messenger;

class WNDGAProgress : public QWidget {
public:
    explicit WNDGAProgress(QWidget* parent = nullptr);

    // Shows the window (without taking the focus from the window behind) and
    // reports Cancel to `owner` until Close.
    void Show(messenger* owner, const QString& status);
    void SetStatus(const QString& status);
    // Closes the window for good; the messenger is let go.
    void Close();

    QLabel* lblStatus() const { return status_; }
    QPushButton* btnCancel() const { return cancel_; }
    QProgressBar* barBusy() const { return bar_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SendCancel();

    messenger* owner_ = nullptr;
    bool closing_ = false;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
