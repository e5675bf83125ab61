#pragma once
// WorkProgress: the window that long work on the database shows while it
// runs (deleting a website or a check date): what is done and a bar. The work
// runs on a cooperative thread, which waits in short turns for the worker
// thread that does it, so the event loop and every window keep running; the
// window, modal, keeps the user's commands out meanwhile. Made for one piece
// of work; the window is a child of the parent given, named "WorkProgress".

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

class WorkProgress {
public:
    WorkProgress(QWidget* parent, const QString& title, const QString& text);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // How far it is: value of maximum (a maximum of 0 shows a busy bar).
    void Show(const QString& text, qint64 value, qint64 maximum);
    // Runs the work on a cooperative thread while the window shows, and
    // returns when it has ended. Outside the main context the work simply runs.
    void Run(const std::function<void()>& work);
    QDialog* Window() const { return dialog_; }
    // Runs the work on a cooperative thread while `window` shows, and returns
    // when it has ended, the window hidden again: the road of every progress
    // window (this one, the keyword import's). Outside the main context, or
    // without a window, the work simply runs.
    static void RunShowing(QDialog* window, const std::function<void()>& work);
    // Sets a bar to value of maximum; a bar counts in int, so a larger count
    // is scaled down (a maximum of 0 makes it a busy bar).
    static void SetBar(QProgressBar* bar, qint64 value, qint64 maximum);

private:
    QPointer<QDialog> dialog_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool running_ = false;
};
