/*
 * Shows unpacking progress in a small window whose work can be cancelled. Update stores the
 * reported name and amounts as pending values, and updateCtrls paints them, called either by a 200
 * ms timer or directly from Update. Button, keys and close box just set the cancelled flag, which
 * the next Update hands back to its caller; the window itself closes through wantToClose.
 */
#include "ui/zip/ZipProgressWin.h"

#include "runtime/Date.h"
#include "runtime/Localization.h"
#include "runtime/Thread.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
//: Title of the unpacking progress window.
QV_LOCALIZED(kExtracting, "ZipProgressWin", "Extracting...")
QV_LOCALIZED(kExtractingUpdate, "ZipProgressWin", "Extracting Update")
//: Button of the unpacking progress window: stops it.
QV_LOCALIZED(kCancel, "ZipProgressWin", "Cancel")
} // namespace

// Divides by ten until the maximum is at most 30000, so 64-bit sizes fit the bar's int range:
// 5,000,000 gives scale 1000 and maximum 5000. SetValue divides by the same scale, so call this
// first.
void BetterProgressBar::SetMaximum(int64_t max) {
    scale_ = 1;
    while (max / scale_ > 30000) {
        scale_ *= 10;
        Thread::Yield();
    }
    const int q = int(max / scale_);
    if (maximum() != q) {
        setMaximum(q);
    }
}

void BetterProgressBar::SetValue(int64_t value) {
    const int v = int(value / std::max<int64_t>(scale_, 1));
    // A value past the maximum is dropped, not clamped, and nothing is set while the range is 0 to
    // 0.
    if (maximum() > 0 && v <= maximum()) {
        setValue(v);
    }
}

ZipProgressWin::ZipProgressWin(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(kExtracting());
    setFixedSize(346, 79);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    name_ = new QLabel(kExtractingUpdate(), this);
    name_->setGeometry(13, 14, 320, 20);
    name_->setTextFormat(Qt::PlainText);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    bar_ = new BetterProgressBar(this);
    bar_->setGeometry(13, 41, 230, 27);
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    cancel_ = new QPushButton(kCancel(), this);
    cancel_->setGeometry(264, 41, 69, 20);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled = true; });
    timer_ = new QTimer(this);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] { updateCtrls(); });
    timer_->start();
}

void ZipProgressWin::Setup(messenger* owner) {
    cancelled = false;
    name_->clear();
    // An empty range makes the bar show a busy state until the first positive maximum arrives.
    bar_->setRange(0, 0);
    bar_->setValue(0);
    m = owner;
    show();
}

void ZipProgressWin::Update(const QString& name, int64_t max, int64_t value, bool& cancel) {
    if (cancelled) {
        cancel = true;
        return;
    }
    bool changed = false;
    if (!setBar && max > 0) {
        newMax = max;
        newVal = value;
        setBar = true;
        changed = true;
    }
    if (name.compare(newName, Qt::CaseInsensitive) != 0) {
        newName = name;
        setName = true;
        changed = true;
    }
    // Repaints at once only if enough ticks have passed; otherwise the pending values wait for the
    // timer.
    if (changed && lastUpdate + 10 < Clock::Ticks()) {
        updateCtrls();
    }
}

void ZipProgressWin::updateCtrls() {
    if (closing) {
        return;
    }
    if (wantToClose) {
        // Set before close(), because closeEvent refuses any close without it.
        closing = true;
        timer_->stop();
        close();
        deleteLater();
        return;
    }
    if (setBar) {
        setBar = false;
        bar_->SetMaximum(newMax);
        bar_->SetValue(newVal);
    }
    if (setName) {
        setName = false;
        name_->setText(newName);
    }
    lastUpdate = Clock::Ticks();
}

void ZipProgressWin::closeEvent(QCloseEvent* event) {
    // A close by the user becomes a cancel request, and the window stays open.
    if (!closing) {
        cancelled = true;
        event->ignore();
        return;
    }
    event->accept();
}

void ZipProgressWin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier))) {
        cancelled = true;
        return;
    }
    QWidget::keyPressEvent(event);
}
