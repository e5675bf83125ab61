/*
 * Shows a modal progress window while a long piece of work runs and notes whether the user asked
 * to stop. The Cancel button and closing the window both set the same flag, and closing counts
 * only while cancelling is allowed.
 */
#include "ui/main/ImportProgress.h"

#include "runtime/Localization.h"
#include "ui/main/MainStrings.h"
#include "widgets/controls/WorkProgress.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
//: Button of the keyword import's progress window: stops the import.
QV_LOCALIZED(kCancel, "ImportProgress", "Cancel")
} // namespace

ImportProgress::ImportProgress(QWidget* parent) : dialog_(new QDialog(parent)) {
    dialog_->setObjectName(QStringLiteral("ImportProgress"));
    dialog_->setWindowTitle(MainStrings::kImportKeywords());
    dialog_->setModal(true);
    label_ = new QLabel(dialog_);
    bar_ = new QProgressBar(dialog_);
    cancel_ = new QPushButton(kCancel(), dialog_);
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    dialog_->setMinimumWidth(360);
    QObject::connect(cancel_, &QPushButton::clicked, dialog_, [this] {
        cancelled_ = true;
        cancel_->setEnabled(false);
    });
    // Closing the window is a Cancel too, while one is offered.
    QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] {
        if (cancellable_) {
            cancelled_ = true;
        } else {
            // The dialog is already hidden when it reports the rejection, so it is shown again to
            // stay up during work that cannot be cancelled.
            dialog_->show();
        }
    });
}

ImportProgress::~ImportProgress() {
    // If the parent has destroyed the dialog first, the pointer is null and the delete does
    // nothing.
    delete dialog_.data();
}

void ImportProgress::Show(const QString& text, qint64 value, qint64 maximum) {
    if (!dialog_) {
        return;
    }
    label_->setText(text);
    WorkProgress::SetBar(bar_, value, maximum);
    if (dialog_->isVisible()) {
        // Paints at once, without waiting for the event loop.
        dialog_->repaint();
    }
}

void ImportProgress::SetCancellable(bool on) {
    cancellable_ = on;
    if (cancel_) {
        // Once Cancel was pressed the button stays disabled, even when cancelling is allowed
        // again.
        cancel_->setEnabled(on && !cancelled_);
    }
}

void ImportProgress::Run(const std::function<void()>& work) {
    WorkProgress::RunShowing(dialog_, work);
}
