#include "ui/analytics/WNDGAProgress.h"

#include "common/Messenger.h"
#include "runtime/Localization.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
QV_LOCALIZED(kGoogleAnalytics, "WNDGAProgress", "Google Analytics")
//: Button of the Google Analytics progress window: stops the import.
QV_LOCALIZED(kCancel, "WNDGAProgress", "Cancel")
} // namespace

WNDGAProgress::WNDGAProgress(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(kGoogleAnalytics());
    setFixedSize(360, 82);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    status_ = new QLabel(this);
    status_->setGeometry(14, 12, 332, 20);
    status_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar(this);
    bar_->setGeometry(14, 42, 240, 20);
    bar_->setRange(0, 0); // busy
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(kCancel(), this);
    cancel_->setGeometry(268, 40, 78, 24);
    connect(cancel_, &QPushButton::clicked, this, [this] { SendCancel(); });
}

void WNDGAProgress::Show(messenger* owner, const QString& status) {
    owner_ = owner;
    status_->setText(status);
    show();
}

void WNDGAProgress::SetStatus(const QString& status) {
    status_->setText(status);
}

void WNDGAProgress::Close() {
    owner_ = nullptr;
    closing_ = true;
    close();
}

void WNDGAProgress::SendCancel() {
    messenger* owner = owner_;
    if (!owner) {
        return;
    }
    if (owner->SendMessage(QStringLiteral("Cancel"), QString())) {
        Close();
    }
}

void WNDGAProgress::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Closing the window is Cancel: the socket closes it.
    event->ignore();
    SendCancel();
}

void WNDGAProgress::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier))) {
        SendCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}
