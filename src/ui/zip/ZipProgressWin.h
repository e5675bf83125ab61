#pragma once
// The small "Extracting..." window of an extraction: the entry's name, a bar for
// 64-bit totals and Cancel. The worker hands in values (Update) and finally asks
// the window to close (Finish); a 200 ms timer shows pending values. Cancel,
// Escape and any attempt to close the window only ask the worker to stop.

#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;
class messenger;

// A progress bar for 64-bit values: the control's range stays at most 30000.
class BetterProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    void SetMaximum(int64_t max);
    void SetValue(int64_t value);
    int64_t Scale() const { return scale_; }

private:
    int64_t scale_ = 0;
};

class ZipProgressWin : public QWidget {
public:
    explicit ZipProgressWin(QWidget* parent = nullptr);

    void Setup(messenger* owner);
    void Update(const QString& name, int64_t max, int64_t value, bool& cancel);
    void Finish() { wantToClose = true; }

    BetterProgressBar* progBar() const { return bar_; }
    QLabel* nameTxt() const { return name_; }
    QPushButton* cancelBut() const { return cancel_; }
    bool Cancelled() const { return cancelled; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateCtrls();
    bool cancelled = false;
    bool closing = false;
    int64_t newMax = 0;
    QString newName;
    int64_t newVal = 0;
    bool setBar = false;
    bool setName = false;
    bool wantToClose = false;
    int64_t lastUpdate = 0;
    messenger* m = nullptr;
    QLabel* name_ = nullptr;
    BetterProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* timer_ = nullptr;
};
