// On a real desktop, read from X11 itself:
//  - floating panels opened in turn, none with a place of its own yet, lie
//    apart on the work area: none covers another;
//  - Escape and Ctrl+W, through the X server, close a message as each other
//    does, with the same answer.

#include "KeyRoad.h"

#include "runtime/Dialogs.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace {

using PanelsAndMessages = KeyRoad;

TEST_F(PanelsAndMessages, PanelsOpenedInTurnLieApart) {
    // No panel has a place of the user's yet.
    for (const char* name : {"History", "Legend"}) {
        for (const char* side : {"_Left", "_left"}) {
            Preferences::SetIntegerValue(QString::fromLatin1(name) + QString::fromLatin1(side), -10000);
        }
    }
    ASSERT_TRUE(probe.SettledFrame(main));
    struct Panel {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> find;
    };
    const Panel panels[] = {
        {"History", [this] { app->DoMenuCommand(QStringLiteral("WindowHistory")); },
         [] { return static_cast<QWidget*>(DRWHistory::Peek()); }},
        {"Legend", [this] { main->RefreshLegend(); },
         [] { return WNDLegend::Exists() ? static_cast<QWidget*>(WNDLegend::Get()) : nullptr; }},
    };
    const QRect area = probe.WorkArea();
    struct Seen {
        const char* name;
        QWidget* panel;
        QRect frame;
    };
    QList<Seen> shown;
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        p.open();
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return p.find() && p.find()->isVisible(); })) << "it never showed";
        const std::optional<QRect> frame = probe.SettledFrame(p.find());
        ASSERT_TRUE(frame) << "it was never framed";
        EXPECT_TRUE(area.contains(*frame))
            << qPrintable(Describe(frame)) << " off the work area " << qPrintable(Describe(area));
        for (const Seen& before : shown) {
            // The one before stayed where it was framed: the new one stepped aside.
            EXPECT_EQ(Describe(probe.SettledFrame(before.panel)), Describe(before.frame)) << before.name << " moved";
            EXPECT_FALSE(frame->intersects(before.frame)) << qPrintable(Describe(frame)) << " covers " << before.name
                                                          << " at " << qPrintable(Describe(before.frame));
        }
        shown.append({p.name, p.find(), *frame});
    }
}

// Shows a message from the dialog service, and once it has the keyboard
// presses the key through the X server; answers what the box answered.
// A key that leaves the box open fails, and the test ends the box itself.
std::optional<Dialogs::Button> AnswerByKey(const Dialogs::MessageRequest& request, const char* key,
                                           const std::function<bool(QWidget*)>& hasKeyboard) {
    bool closed = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        QMessageBox* box = nullptr;
        const bool up = X11Probe::WaitUntil([&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible();
        });
        if (!up || !hasKeyboard(box)) {
            ADD_FAILURE() << "the box never took the keyboard";
            if (box) {
                box->defaultButton()->click();
            }
            return;
        }
        QPointer<QMessageBox> alive(box);
        xkeys::Press(key);
        closed = X11Probe::WaitUntil([&] { return !alive || !alive->isVisible(); });
        if (!closed) {
            alive->defaultButton()->click();
        }
    });
    const Dialogs::Button answer = Dialogs::ShowMessage(request);
    return closed ? std::optional<Dialogs::Button>(answer) : std::nullopt;
}

TEST_F(PanelsAndMessages, EscapeAndCtrlWCloseAMessageWithTheSameAnswer) {
    session.AnswerMessages(nullptr); // the real boxes
    struct Case {
        const char* name;
        bool cancel;
        Dialogs::Button answer;
    };
    const Case cases[] = {
        {"a note", false, Dialogs::Button::Action},
        {"a question", true, Dialogs::Button::Cancel},
    };
    for (const Case& c : cases) {
        for (const char* key : {"Escape", "ctrl+w"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + key);
            ASSERT_TRUE(HasKeyboard(main)) << KeyboardHolder();
            Dialogs::MessageRequest request;
            request.message = QStringLiteral("Something happened.");
            request.cancelVisible = c.cancel;
            request.parent = main;
            const std::optional<Dialogs::Button> answer =
                AnswerByKey(request, key, [this](QWidget* box) { return HasKeyboard(box); });
            ASSERT_TRUE(answer) << "the key left the box open";
            EXPECT_EQ(int(*answer), int(c.answer));
            // The main window stays, with the keyboard back.
            EXPECT_TRUE(main->isVisible() && !main->IsClosing());
        }
    }
}

} // namespace
