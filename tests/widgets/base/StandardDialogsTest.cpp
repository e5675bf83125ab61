// The real message box behind the dialog service: texts that came from a
// server or a file are shown as they stand, never read as markup; Escape and
// Close Window's key give the same answer, and end the file and colour
// dialogs alike.

#include "Session.h"
#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "widgets/base/Application.h"
#include "widgets/base/MenuItem.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/base/Window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

TEST(StandardDialogs, MessageBoxShowsBothTextsAsPlainText) {
    qvtest::Session session;
    const QString message = QStringLiteral("<b>Server said</b> <a href=\"http://127.0.0.1:9/\">click</a>");
    const QString explanation =
        QStringLiteral("<html><img src=\"/etc/hostname\"><h1>Login failed</h1><a href=\"file:///\">here</a></html>");
    Dialogs::InstallWidgetPresenter(); // as the application has it
    session.AnswerMessages(nullptr);
    QStringList shown;
    QList<Qt::TextFormat> formats;
    bool sawBox = false;
    // Reads the box once it is up, then closes it with its default button.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        sawBox = true;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                shown << label->text();
                formats << label->textFormat();
            }
        }
        box->defaultButton()->click();
    });
    poll.start();
    Dialogs::MessageRequest request;
    request.message = message;
    request.explanation = explanation;
    request.icon = Dialogs::Icon::Caution;
    const Dialogs::Button answer = Dialogs::ShowMessage(request);
    ASSERT_TRUE(sawBox);
    EXPECT_EQ(answer, Dialogs::Button::Action);
    EXPECT_TRUE(shown.contains(message)) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(explanation)) << shown.join('|').toStdString();
    for (const Qt::TextFormat format : formats) {
        EXPECT_EQ(format, Qt::PlainText);
    }
}

namespace {

// The menu bar's Close Window, as the program has it, for the boxes to read
// their closing key from.
class CloseWindowBar {
public:
    CloseWindowBar() {
        app_.Register();
        auto* file = new MenuItem(QStringLiteral("FileMenu"), QStringLiteral("File"));
        file->Append(
            new MenuItem(QStringLiteral("FileClose"), QStringLiteral("Close Window"), QStringLiteral("Cmd+W")));
        bar_.Append(file);
        app_.SetMenuBar(&bar_);
    }
    ~CloseWindowBar() { app_.SetMenuBar(nullptr); }

private:
    Application app_;
    MenuBar bar_;
};

// Presses the key in the modal dialog that shows next, as soon as it is the
// active window; where the key leaves it open, ends it with `end`.
class KeyInDialog {
public:
    KeyInDialog(const QKeySequence& key, std::function<void(QDialog*)> end) : end_(std::move(end)) {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, key] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            if (pressed) {
                // The key left it open: the test ends it.
                poll_.stop();
                stayed = true;
                end_(dialog);
                return;
            }
            // Close Window's key is the window's shortcut: it reaches the
            // dialog once the dialog is the active window, as the user's does.
            if (QApplication::activeWindow() != dialog) {
                dialog->activateWindow();
                return;
            }
            pressed = true;
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        });
        poll_.start();
    }
    bool pressed = false;
    bool stayed = false;

private:
    std::function<void(QDialog*)> end_;
    QTimer poll_;
};

} // namespace

// Close Window's key (Ctrl+W) closes a message as Escape does, with the
// answer Escape gives: Cancel where there is one, else the one button; a box
// of two actions without Cancel waits for a choice, whichever key.
TEST(StandardDialogs, CloseWindowsKeyAnswersAMessageAsEscapeDoes) {
    qvtest::Session session;
    Dialogs::InstallWidgetPresenter();
    session.AnswerMessages(nullptr);
    const CloseWindowBar bar;
    ASSERT_EQ(Window::CloseWindowKey(), QKeySequence(Qt::CTRL | Qt::Key_W));
    struct Case {
        const char* name;
        bool cancel;
        const char* alternate;
        const char* details;
        std::optional<Dialogs::Button> answer; // none: the keys leave it open
    };
    const Case cases[] = {
        {"a note", false, nullptr, nullptr, Dialogs::Button::Action},
        {"a note with details", false, nullptr, "line 1\nline 2", Dialogs::Button::Action},
        {"a question", true, nullptr, nullptr, Dialogs::Button::Cancel},
        {"save, don't save or cancel", true, "Don't Save", nullptr, Dialogs::Button::Cancel},
        {"a question with details", true, nullptr, "line 1\nline 2", Dialogs::Button::Cancel},
        {"two actions, no cancel", false, "Other", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + key.toString().toStdString());
            KeyInDialog press(key, [](QDialog* d) { static_cast<QMessageBox*>(d)->defaultButton()->click(); });
            Dialogs::MessageRequest request;
            request.message = QStringLiteral("Something happened.");
            request.cancelVisible = c.cancel;
            request.alternateCaption = c.alternate ? QString::fromLatin1(c.alternate) : QString();
            request.details = c.details ? QString::fromLatin1(c.details) : QString();
            const Dialogs::Button answer = Dialogs::ShowMessage(request);
            ASSERT_TRUE(press.pressed);
            if (c.answer) {
                EXPECT_FALSE(press.stayed) << "the key left the box open";
                EXPECT_EQ(answer, *c.answer);
            } else {
                EXPECT_TRUE(press.stayed) << "the key closed a box that asks for a choice";
            }
        }
    }
}

// The file and colour dialogs end by Close Window's key (Ctrl+W) as by
// Escape: the dialog closes and nothing is chosen.
TEST(StandardDialogs, CloseWindowsKeyEndsTheFileAndColourDialogsAsEscapeDoes) {
    qvtest::Session session;
    session.AnswerModals(nullptr);
    const CloseWindowBar bar;
    ASSERT_EQ(Window::CloseWindowKey(), QKeySequence(Qt::CTRL | Qt::Key_W));
    const QString folder = QDir::homePath();
    struct Case {
        const char* name;
        std::function<bool()> choose; // answers whether anything was chosen
    };
    const Case cases[] = {
        {"open a file",
         [&] {
             Dialogs::FileRequest r;
             r.kind = QStringLiteral("open");
             r.folder = folder;
             return Dialogs::ChooseFile(r).has_value();
         }},
        {"save a file",
         [&] {
             Dialogs::FileRequest r;
             r.kind = QStringLiteral("save");
             r.folder = folder;
             r.suggestedName = QStringLiteral("report.pdf");
             return Dialogs::ChooseFile(r).has_value();
         }},
        {"choose a folder",
         [&] {
             Dialogs::FileRequest r;
             r.kind = QStringLiteral("folder");
             r.folder = folder;
             return Dialogs::ChooseFile(r).has_value();
         }},
        {"choose a colour",
         [] { return Dialogs::ChooseColor(Qt::red, QStringLiteral("Header Text"), nullptr).has_value(); }},
    };
    for (const Case& c : cases) {
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + key.toString().toStdString());
            KeyInDialog press(key, [](QDialog* d) { d->reject(); });
            const bool chosen = c.choose();
            ASSERT_TRUE(press.pressed) << "no dialog showed";
            EXPECT_FALSE(press.stayed) << "the key left the dialog open";
            EXPECT_FALSE(chosen);
        }
    }
}
