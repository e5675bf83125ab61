#include "widgets/base/StandardDialogs.h"

#include "runtime/Localization.h"
#include "widgets/base/Window.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include <functional>

namespace Dialogs {

namespace {
//: Button of a message: closes it.
QV_LOCALIZED(kOK, "Dialogs", "OK")
//: Button of a message or question: closes it without doing anything.
QV_LOCALIZED(kCancel, "Dialogs", "Cancel")

// Close Window's key ends a standard dialog as Escape does (`escape`: by
// default its Cancel), as it closes every other window but the main one.
void CloseWithCloseWindowKey(QDialog* dialog, const std::function<void()>& escape = nullptr) {
    if (const QKeySequence closeKey = Window::CloseWindowKey(); !closeKey.isEmpty()) {
        auto* close = new QShortcut(closeKey, dialog);
        if (escape) {
            QObject::connect(close, &QShortcut::activated, dialog, escape);
        } else {
            QObject::connect(close, &QShortcut::activated, dialog, &QDialog::reject);
        }
    }
}

Button ShowWithMessageBox(const MessageRequest& req) {
    QMessageBox box(req.parent);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setTextFormat(Qt::PlainText);
    box.setText(req.message);
    if (!req.explanation.isEmpty()) {
        box.setInformativeText(req.explanation);
    }
    if (!req.details.isEmpty()) {
        // Plain text in a scrolled field of its own, shown on request: the
        // box stays the size of its message however long the list.
        box.setDetailedText(req.details);
    }
    // Both texts may carry what a server or a file said: shown as they stand,
    // never read as markup (the box's own setTextFormat covers the main text
    // only; the label of the smaller text guesses).
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    switch (req.icon) {
    case Icon::Note:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Caution:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QPushButton* action =
        box.addButton(req.actionCaption.isEmpty() ? kOK() : req.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (req.cancelVisible) {
        cancel = box.addButton(req.cancelCaption.isEmpty() ? kCancel() : req.cancelCaption, QMessageBox::RejectRole);
    }
    QPushButton* alternate = nullptr;
    if (!req.alternateCaption.isEmpty()) {
        alternate = box.addButton(req.alternateCaption, QMessageBox::DestructiveRole);
    }
    box.setDefaultButton(action);
    // Escape answers Cancel, or the one button of a box that has no other;
    // a box of two actions and no Cancel (none is asked so far) waits for
    // the user's choice.
    if (QPushButton* escape = cancel ? cancel : (alternate ? nullptr : action)) {
        box.setEscapeButton(escape);
    }
    // Close Window's key closes a message as Escape does, with the same
    // answer.
    CloseWithCloseWindowKey(&box, [&box] {
        if (QAbstractButton* escape = box.escapeButton()) {
            escape->click();
        }
    });
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == action) {
        return Button::Action;
    }
    if (cancel && clicked == cancel) {
        return Button::Cancel;
    }
    if (alternate && clicked == alternate) {
        return Button::Alternate;
    }
    return cancel ? Button::Cancel : Button::None;
}
} // namespace

void InstallWidgetPresenter() {
    Presenter p;
    p.message = ShowWithMessageBox;
    SetPresenter(p);
    Failures::SetReceiver(&ShowFailure);
}

std::optional<QString> ChooseFile(const FileRequest& request) {
    QVariantMap args{{"kind", request.kind},
                     {"prompt", request.prompt},
                     {"suggestedName", request.suggestedName},
                     {"folder", request.folder},
                     {"filters", request.filters}};
    QVariant answer = RunModal(QStringLiteral("file-") + request.kind, args, [&]() -> QVariant {
        const QString filter = request.filters.join(QStringLiteral(";;"));
        const bool save = request.kind == QLatin1String("save");
        const bool folder = request.kind == QLatin1String("folder");
        QString start = request.folder;
        if (save) {
            start = request.folder.isEmpty() ? request.suggestedName
                                             : request.folder + QLatin1Char('/') + request.suggestedName;
        }
        QFileDialog dialog(request.parent, request.prompt, start, folder ? QString() : filter);
        if (save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else if (folder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        CloseWithCloseWindowKey(&dialog);
        if (dialog.exec() != QDialog::Accepted) {
            return QVariant();
        }
        const QString path = dialog.selectedFiles().value(0);
        return path.isEmpty() ? QVariant() : QVariant(path);
    });
    if (!answer.isValid() || answer.toString().isEmpty()) {
        return std::nullopt;
    }
    return answer.toString();
}

std::optional<QColor> ChooseColor(const QColor& initial, const QString& prompt, QWidget* parent) {
    QVariant answer = RunModal(QStringLiteral("color"), {{"initial", initial}, {"prompt", prompt}}, [&]() -> QVariant {
        QColorDialog dialog(initial, parent);
        if (!prompt.isEmpty()) {
            dialog.setWindowTitle(prompt);
        }
        CloseWithCloseWindowKey(&dialog);
        if (dialog.exec() != QDialog::Accepted) {
            return QVariant();
        }
        const QColor c = dialog.selectedColor();
        return c.isValid() ? QVariant(c) : QVariant();
    });
    if (!answer.isValid()) {
        return std::nullopt;
    }
    return answer.value<QColor>();
}

} // namespace Dialogs
