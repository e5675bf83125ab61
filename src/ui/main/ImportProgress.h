#pragma once
// The window a long keyword import shows: what is being done, a bar, and a
// Cancel button while stopping is still safe. The work runs on a cooperative
// thread, which gives the event loop its turn between the work's steps
// (Thread::Yield, never inside a database write), while the window, modal,
// keeps everything else still. A step that cannot yield (one write) shows its
// progress through Show, which paints the window at once.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class ImportProgress {
public:
    // The window is a child of parent, named "ImportProgress".
    explicit ImportProgress(QWidget* parent);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // Says what is done and how far it is (value of maximum), painted at once.
    void Show(const QString& text, qint64 value, qint64 maximum);
    // Offers Cancel or not (a Cancel pressed earlier still counts).
    void SetCancellable(bool on);
    bool Cancelled() const { return cancelled_; }
    // Runs the work on a cooperative thread while the window shows, and returns
    // when it ends. Outside the main context the work simply runs.
    void Run(const std::function<void()>& work);
    QDialog* Window() const { return dialog_; }

private:
    QPointer<QDialog> dialog_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
    bool cancellable_ = true;
};
