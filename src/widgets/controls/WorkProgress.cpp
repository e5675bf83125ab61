/*
 * Keeps a progress window up while work runs on a Thread. RunShowing starts the worker and sits in
 * a local event loop until Finished arrives, so its caller waits while events are still handled.
 * Show can update the label and bar meanwhile, and running_ tells the dialog's rejected handler to
 * bring the window back.
 */
#include "widgets/controls/WorkProgress.h"

#include "runtime/Thread.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

WorkProgress::WorkProgress(QWidget* parent, const QString& title, const QString& text)
    : dialog_(new QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)) {
    dialog_->setObjectName(QStringLiteral("WorkProgress"));
    dialog_->setWindowTitle(title);
    dialog_->setModal(true);
    label_ = new QLabel(text, dialog_);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    bar_ = new QProgressBar(dialog_);
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    dialog_->setMinimumWidth(360);
    // The work cannot be stopped half-way: closing the window waits for it.
    QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] {
        if (running_) {
            dialog_->show();
        }
    });
}

WorkProgress::~WorkProgress() {
    // A parent deleted earlier takes the dialog with it; the pointer is then null and nothing is
    // deleted twice.
    delete dialog_.data();
}

void WorkProgress::Show(const QString& text, qint64 value, qint64 maximum) {
    // The label and the bar are children of the dialog, so they are gone when it is.
    if (!dialog_) {
        return;
    }
    label_->setText(text);
    SetBar(bar_, value, maximum);
}

void WorkProgress::SetBar(QProgressBar* bar, qint64 value, qint64 maximum) {
    maximum = std::max<qint64>(maximum, 0);
    int shift = 0;
    // Halves the scale until the maximum fits an int. 5,000,000,000 needs a shift of 2, giving
    // 1,250,000,000, and a value of 2,000,000,000 becomes 500,000,000.
    while ((maximum >> shift) > INT_MAX) {
        ++shift;
    }
    bar->setRange(0, int(maximum >> shift));
    bar->setValue(int(std::clamp<qint64>(value, 0, maximum) >> shift));
}

void WorkProgress::Run(const std::function<void()>& work) {
    running_ = true;
    RunShowing(dialog_, work);
    running_ = false;
}

void WorkProgress::RunShowing(QDialog* window, const std::function<void()>& work) {
    // The window can be destroyed while the loop handles events, so it is tested again before
    // hiding.
    const QPointer<QDialog> shown = window;
    if (!Thread::InMainContext() || !shown) {
        work();
        return;
    }
    QEventLoop loop;
    bool done = false;
    Thread worker;
    worker.OnRun = work;
    QObject::connect(&worker, &Thread::Finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    shown->show();
    worker.Start();
    // If Finished has already come by now, quit() had no running loop to end, and exec() would
    // wait for a signal that does not come again.
    if (!done) {
        loop.exec();
    }
    if (shown) {
        shown->hide();
    }
}
