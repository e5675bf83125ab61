#include "widgets/base/DatabaseWaitWindow.h"

#include "widgets/base/ScreenPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QKeySequence QuitKeys() {
    return QKeySequence(Qt::ControlModifier | Qt::Key_Q);
}
} // namespace

DatabaseWaitWindow::DatabaseWaitWindow(const WaitWindow::Request& request, QWidget* owner)
    : QDialog(owner), request_(request) {
    setObjectName(QStringLiteral("DatabaseWait"));
    setWindowTitle(request.title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(request.message, this);
    message_->setObjectName(QStringLiteral("DatabaseWaitMessage"));
    message_->setTextFormat(Qt::PlainText);
    QFont bold = message_->font();
    bold.setBold(true);
    message_->setFont(bold);
    layout->addWidget(message_);
    explanation_ = new QLabel(request.explanation, this);
    explanation_->setObjectName(QStringLiteral("DatabaseWaitExplanation"));
    explanation_->setTextFormat(Qt::PlainText);
    explanation_->setWordWrap(true);
    layout->addWidget(explanation_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(request.cancelCaption, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("DatabaseWaitCancel"));
    // Escape and the close box are its keys: the user who goes on typing
    // meanwhile (a keyword and its Return) must not cancel the change.
    cancel->setAutoDefault(false);
    cancel->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The menu bar's Quit (Ctrl+Q on every platform the program runs on)
    // belongs to the windows this one blocks: its keys work here too.
    auto* quit = new QShortcut(QuitKeys(), this);
    connect(quit, &QShortcut::activated, this, &DatabaseWaitWindow::Quit);
    resize(440, sizeHint().height());
}

void DatabaseWaitWindow::Stop() {
    if (!stopped_) {
        stopped_ = true;
        if (request_.cancel) {
            request_.cancel();
        }
    }
}

void DatabaseWaitWindow::Quit() {
    if (!stopped_) {
        stopped_ = true;
        if (request_.quit) {
            request_.quit();
        }
    }
}

void DatabaseWaitWindow::keyPressEvent(QKeyEvent* event) {
    // Where the shortcut has not taken them (the window not yet active).
    if (QKeySequence(event->keyCombination()) == QuitKeys()) {
        Quit();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DatabaseWaitWindow::reject() {
    Stop();
}

void DatabaseWaitWindow::closeEvent(QCloseEvent* event) {
    // The wait takes the window away as it ends; until then the close box is Cancel.
    Stop();
    event->ignore();
}

void DatabaseWaitWindow::Install() {
    WaitWindow::SetQuitKeys([](const QEvent* event) {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        return QKeySequence(static_cast<const QKeyEvent*>(event)->keyCombination()) == QuitKeys();
    });
    WaitWindow::SetPresenter([](const WaitWindow::Request& request) {
        // Over the window the user works in.
        QWidget* owner = QApplication::activeWindow();
        auto* window = new DatabaseWaitWindow(request, owner);
        ScreenPlacement::Place(window);
        window->show();
        window->raise();
        window->activateWindow();
        WaitWindow::Shown shown;
        shown.window.reset(window);
        shown.handle = window->windowHandle();
        return shown;
    });
}
