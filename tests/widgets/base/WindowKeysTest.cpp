// The keys every window answers alike, offscreen: Escape closes a window
// that Close Window closes, modal or not, and nothing else; Return
// presses the focused push button, else the default one, unless a field
// being typed in has the keyboard; a window first
// shows with the keyboard on its opening control; Ctrl+F6 and Ctrl+Shift+F6
// step through the windows the user works in, in the order they were made.

#include "TestSupport.h"

#include "widgets/base/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window as the program's windows are: controls placed in its content.
class Form : public Window {
public:
    explicit Form(Qt::WindowFlags flags = Qt::Window) : Window(nullptr, flags) { SetSize(300, 200); }
    template <class W, class... A> W* Add(A&&... args) {
        auto* w = new W(std::forward<A>(args)..., Content());
        Place(w, 10, 10 + 30 * placed_++, 120, 24);
        return w;
    }
    int closes = 0;

protected:
    void CloseWindow() override { ++closes; }

private:
    int placed_ = 0;
};

void Shown(Window* w) {
    w->ShowWindow();
    ASSERT_TRUE(qvtest::WaitUntil([w] { return w->isVisible(); }));
}

TEST(WindowKeys, EscapeClosesWhatCloseWindowCloses) {
    struct Case {
        const char* what;
        bool closedByCloseWindow;
        Qt::WindowModality modality;
        Qt::WindowFlags flags;
        bool closes;
        // Binds Close Window itself (and leaves itself open).
        bool ownCloseWindow = false;
    };
    const Case cases[] = {
        {"a window", true, Qt::NonModal, Qt::Window, true},
        {"a palette", true, Qt::NonModal, Qt::Tool, true},
        {"the main window", false, Qt::NonModal, Qt::Window, false},
        // A sheet: Close Window closes it, and closing is its Cancel.
        {"a modal dialog", true, Qt::ApplicationModal, Qt::Dialog, true},
        {"a sheet of its window", true, Qt::WindowModal, Qt::Dialog, true},
        // A modal window carries no menu shortcuts: Close Window never reaches
        // a handler of its own, nor does Escape.
        {"a modal dialog with its own Close Window", true, Qt::ApplicationModal, Qt::Dialog, false, true},
        {"a tip that takes no focus", true, Qt::NonModal, Qt::Tool | Qt::WindowDoesNotAcceptFocus, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = new Form(c.flags);
        QPointer<Form> alive(w);
        w->ClosedByCloseWindow = c.closedByCloseWindow;
        w->setWindowModality(c.modality);
        if (c.ownCloseWindow) {
            w->AddMenuHandler(QStringLiteral("FileClose"), [] { return true; });
        }
        QLineEdit* field = w->Add<QLineEdit>();
        Shown(w);
        // Escape that the field leaves alone reaches the window.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(w->IsClosing(), c.closes);
        EXPECT_EQ(w->closes, c.closes ? 1 : 0);
        // With a modifier it is another key.
        if (!c.closes) {
            QTest::keyClick(field, Qt::Key_Escape, Qt::ShiftModifier);
            EXPECT_FALSE(w->IsClosing());
        }
        if (alive) {
            w->CloseWindowWithoutAsking();
        }
    }
}

TEST(WindowKeys, EscapeTakesTheWindowsOwnCloseWindowRoad) {
    auto* w = new Form;
    int handled = 0;
    w->AddMenuHandler(QStringLiteral("FileClose"), [&] {
        ++handled;
        w->CloseWindowNow();
        return true;
    });
    Shown(w);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(w->IsClosing());
}

TEST(WindowKeys, ReturnPressesTheFocusedButtonElseTheDefaultOne) {
    auto w = std::make_unique<Form>();
    auto* notes = w->Add<QPlainTextEdit>();
    notes->setReadOnly(true);
    auto* typed = w->Add<QLineEdit>();
    auto* other = w->Add<QPushButton>(QStringLiteral("Later"));
    auto* install = w->Add<QPushButton>(QStringLiteral("Install"));
    install->setDefault(true);
    int laters = 0, installs = 0;
    QObject::connect(other, &QPushButton::clicked, other, [&] { ++laters; });
    QObject::connect(install, &QPushButton::clicked, install, [&] { ++installs; });
    Shown(w.get());
    struct Case {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int laters, installs;
    };
    const Case cases[] = {
        {notes, Qt::Key_Return, Qt::NoModifier, 0, 1},    // read-only text leaves Return to the window
        {notes, Qt::Key_Enter, Qt::KeypadModifier, 0, 1}, // so does the keypad's Enter
        {other, Qt::Key_Return, Qt::NoModifier, 1, 0},    // a focused button takes it
        {typed, Qt::Key_Return, Qt::NoModifier, 0, 0},    // a typed field's Return is its own
        {notes, Qt::Key_Return, Qt::ShiftModifier, 0, 0}, // another key
    };
    for (const Case& c : cases) {
        laters = installs = 0;
        c.focus->setFocus();
        QTest::keyClick(c.focus, c.key, c.modifiers);
        EXPECT_EQ(laters, c.laters) << c.key;
        EXPECT_EQ(installs, c.installs) << c.key;
    }
    // A disabled default button is no default.
    install->setEnabled(false);
    installs = 0;
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(installs, 0);
}

TEST(WindowKeys, AWindowOpensWithTheKeyboardOnItsOpeningControl) {
    struct Case {
        const char* what;
        std::function<QWidget*(Form&)> build; // answers the control expected
    };
    const Case cases[] = {
        {"the first of the Tab order",
         [](Form& f) -> QWidget* {
             QWidget* name = f.Add<QLineEdit>();
             QWidget* ok = f.Add<QPushButton>(QStringLiteral("OK"));
             static_cast<QPushButton*>(ok)->setDefault(true);
             QWidget* first = f.Add<QLineEdit>();
             f.SetTabOrder({first, name, ok});
             return first;
         }},
        {"the default button past read-only text and other buttons",
         [](Form& f) -> QWidget* {
             f.Add<QPlainTextEdit>()->setReadOnly(true);
             f.Add<QPushButton>(QStringLiteral("Skip"));
             auto* install = f.Add<QPushButton>(QStringLiteral("Install"));
             install->setDefault(true);
             return install;
         }},
        {"the first button where none is the default",
         [](Form& f) -> QWidget* {
             f.Add<QLabel>(QStringLiteral("Nothing to type"));
             return f.Add<QPushButton>(QStringLiteral("Close"));
         }},
        {"the control its opening chose",
         [](Form& f) -> QWidget* {
             f.Add<QLineEdit>();
             QWidget* chosen = f.Add<QLineEdit>();
             chosen->setFocus();
             return chosen;
         }},
        {"the window itself where nothing takes the keyboard",
         [](Form& f) -> QWidget* {
             f.Add<QLabel>(QStringLiteral("Version 1"));
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = std::make_unique<Form>();
        QWidget* expected = c.build(*w);
        Shown(w.get());
        EXPECT_EQ(w->focusWidget(), expected) << (w->focusWidget() ? w->focusWidget()->metaObject()->className() : "");
        // Shown again later, it keeps where the user left it.
        if (expected) {
            QWidget* last = nullptr;
            for (QWidget* c2 : w->Content()->findChildren<QWidget*>()) {
                if ((c2->focusPolicy() & Qt::TabFocus) && c2 != expected) {
                    last = c2;
                }
            }
            if (last) {
                last->setFocus();
                w->hide();
                Shown(w.get());
                EXPECT_EQ(w->focusWidget(), last);
            }
        }
    }
}

TEST(WindowKeys, CtrlF6StepsThroughTheWindowsInTheOrderTheyWereMade) {
    auto main = std::make_unique<Form>();
    auto palette = std::make_unique<Form>(Qt::Tool);
    auto hidden = std::make_unique<Form>();
    auto tip = std::make_unique<Form>(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    auto panel = std::make_unique<Form>();
    for (Form* w : {main.get(), palette.get(), tip.get(), panel.get()}) {
        Shown(w);
    }
    // Activation order is not the order they step in.
    panel->activateWindow();
    main->activateWindow();
    const QList<Window*> order{main.get(), palette.get(), panel.get()};
    EXPECT_EQ(Window::KeyboardWindows(), order);
    struct Case {
        Window* from;
        bool forward;
        Window* to;
    };
    const Case cases[] = {
        {main.get(), true, palette.get()}, {palette.get(), true, panel.get()},  {panel.get(), true, main.get()},
        {main.get(), false, panel.get()},  {panel.get(), false, palette.get()}, {hidden.get(), true, main.get()},
        {tip.get(), false, main.get()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Window::NextForKeyboard(c.from, c.forward), c.to)
            << c.from->objectName().toStdString() << (c.forward ? " forward" : " back");
    }
    // The keys themselves, in the window that has the keyboard.
    main->activateWindow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == main.get(); }));
    QTest::keyClick(main.get(), Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == palette.get(); }));
    QTest::keyClick(palette.get(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == main.get(); }));
    QTest::keyClick(main.get(), Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == palette.get(); }));
}

} // namespace
