// Every window beside the main one reached and left by keys alone, on a real
// desktop: each key goes through the X server (xdotool), and who has the
// keyboard is read from the X server and from Qt. For each window, and for
// each of the two closing keys (Escape, Ctrl+W):
//  - it opens (a palette leaves the keyboard in the main window; any other
//    window takes it, and Ctrl+Shift+F6 gives it back to the main window);
//  - its road gives it the keyboard: its Window menu item chosen again while
//    it shows (History, Namescout), else Ctrl+F6;
//  - its opening control has the keyboard (History: its dates; Software
//    Update: Install Update; Check Rankings: its first control);
//  - the key closes it, and the keyboard is back in the main window.
// Software Update opens over the main window.

#include "KeyRoad.h"

#include "app/App.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/main/WNDMain.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/lists/MegaListbox.h"

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

class WindowKeys : public KeyRoad {
protected:
    // The keyboard is in the window, on one of its controls or on itself.
    bool KeyboardIn(QWidget* w) {
        return HasKeyboard(w) && X11Probe::WaitUntil([&] {
                   QWidget* focus = QApplication::focusWidget();
                   return !focus || focus == w || w->isAncestorOf(focus);
               });
    }
};

struct WindowCase {
    const char* name;
    std::function<void(WNDMain* main, App* app)> open;
    std::function<Window*()> find;
    // The Window menu item that reaches the window; none: Ctrl+F6.
    const char* menuItem;
    // Whether it takes the keyboard as it opens (palettes do not).
    bool takesKeyboard;
    // The control the keyboard starts on; nullptr: any of the window's.
    std::function<QWidget*(Window*)> opening;
};

template <class W> Window* Shown() {
    W* w = SingleInstance<W>::Peek();
    return w && w->isVisible() && !w->IsClosing() ? w : nullptr;
}

TEST_F(WindowKeys, EveryWindowIsReachedByKeysAndClosedByEscapeAndCtrlW) {
    QuickChecks();
    const WindowCase windows[] = {
        {"History", [](WNDMain*, App* a) { a->DoMenuCommand(QStringLiteral("WindowHistory")); },
         [] { return Shown<DRWHistory>(); }, "History Window...", false,
         [](Window* w) -> QWidget* { return static_cast<DRWHistory*>(w)->LSTHistory; }},
        {"Legend", [](WNDMain* m, App*) { m->RefreshLegend(); }, [] { return Shown<WNDLegend>(); }, nullptr, false,
         nullptr},
        {"Namescout", [](WNDMain*, App* a) { a->DoMenuCommand(QStringLiteral("WindowNamescout")); },
         [] { return Shown<WNDNamescout>(); }, "Namescout...", false, nullptr},
        {"About", [](WNDMain*, App* a) { a->DoMenuCommand(QStringLiteral("HelpAbout")); },
         [] { return Shown<AboutWindow>(); }, nullptr, true, nullptr},
        {"Addresses", [](WNDMain* m, App*) { WNDAddressBook::Get()->ShowOver(m); },
         []() -> Window* {
             for (Window* w : Window::AllWindows()) {
                 if (qobject_cast<WNDAddressBook*>(w) && w->isVisible() && !w->IsClosing()) {
                     return w;
                 }
             }
             return nullptr;
         },
         nullptr, true, nullptr},
        {"Software Update",
         [](WNDMain*, App*) {
             WNDCheckNew::Get()->NewVersion(QStringLiteral("99.0"), QStringLiteral("What is new."),
                                            QStringLiteral("https://127.0.0.1:9/"), QString());
         },
         [] { return Shown<WNDCheckNew>(); }, nullptr, true,
         [](Window* w) -> QWidget* { return static_cast<WNDCheckNew*>(w)->PBGetUpdate; }},
        {"Check Rankings", [](WNDMain* m, App*) { m->CheckRankings(); },
         []() -> Window* {
             return WNDCheckRank::Exists() && WNDCheckRank::Get()->isVisible() ? WNDCheckRank::Get() : nullptr;
         },
         nullptr, true, [](Window* w) -> QWidget* { return static_cast<WNDCheckRank*>(w)->BTNSelectEngines; }},
    };
    main->raise();
    main->activateWindow();
    ASSERT_TRUE(HasKeyboard(main)) << "the main window never took the keyboard";
    for (const WindowCase& c : windows) {
        for (const char* key : {"Escape", "ctrl+w"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + key);
            ASSERT_TRUE(HasKeyboard(main)) << KeyboardHolder();
            c.open(main, app);
            Window* w = nullptr;
            ASSERT_TRUE(X11Probe::WaitUntil([&] { return (w = c.find()) != nullptr; })) << "it never opened";
            ASSERT_TRUE(probe.SettledFrame(w)) << "the window manager never framed it";
            if (c.takesKeyboard) {
                ASSERT_TRUE(KeyboardIn(w)) << "it opened without the keyboard: " << KeyboardHolder();
                Key("ctrl+shift+F6");
                ASSERT_TRUE(HasKeyboard(main))
                    << "Ctrl+Shift+F6 left the keyboard away from the main window: " << KeyboardHolder();
            } else {
                EXPECT_EQ(probe.ActiveWindow(), X11Probe::Id(main))
                    << "the palette took the keyboard as it opened: " << KeyboardHolder();
            }
            if (c.menuItem) {
                ASSERT_TRUE(MenuItem(main, "alt+w", QString::fromLatin1(c.menuItem)));
            } else {
                Key("ctrl+F6");
            }
            ASSERT_TRUE(KeyboardIn(w)) << (c.menuItem ? c.menuItem : "Ctrl+F6")
                                       << " did not give it the keyboard: " << KeyboardHolder();
            if (c.opening) {
                QWidget* expected = c.opening(w);
                EXPECT_TRUE(X11Probe::WaitUntil([&] { return QApplication::focusWidget() == expected; }))
                    << "the keyboard is not on " << qPrintable(expected->metaObject()->className()) << ": "
                    << KeyboardHolder();
            }
            Key(key);
            EXPECT_TRUE(X11Probe::WaitUntil([&] { return c.find() == nullptr; })) << "the key left it open";
            EXPECT_TRUE(main->isVisible() && !main->IsClosing()) << "the key closed the main window";
            EXPECT_TRUE(HasKeyboard(main)) << "the keyboard did not come back: " << KeyboardHolder();
            CloseAllBut(main);
            if (!HasKeyboard(main)) {
                main->activateWindow(); // the next case starts from the main window all the same
            }
        }
    }
}

// Software Update opens over the window the user works in, not where the
// screen begins.
TEST_F(WindowKeys, SoftwareUpdateOpensOverTheMainWindow) {
    const std::optional<QRect> owner = probe.SettledFrame(main);
    ASSERT_TRUE(owner);
    main->raise();
    main->activateWindow();
    ASSERT_TRUE(HasKeyboard(main));
    WNDCheckNew* update = WNDCheckNew::Get();
    update->NewVersion(QStringLiteral("99.0"), QStringLiteral("What is new."), QStringLiteral("https://127.0.0.1:9/"),
                       QString());
    // Centred on the main window to within the frame the window manager adds.
    // The window manager frames it and applies its place in steps of its own:
    // the frame is read once it is centred and has stopped moving (or the
    // wait gives up, and the place it took fails below).
    const auto centred = [&](const QRect& at) {
        const QMargins e = probe.FrameExtents(X11Probe::Id(update));
        const QPoint o = at.center() - owner->center();
        return std::abs(o.x()) <= e.left() + e.right() + 1 && std::abs(o.y()) <= e.top() + e.bottom() + 1;
    };
    X11Probe::WaitUntil([&] {
        const X11Probe::WindowId id = X11Probe::Id(update);
        const std::optional<QRect> now = probe.Framed(id) ? probe.Frame(id) : std::nullopt;
        return now && centred(*now);
    });
    const std::optional<QRect> frame = probe.SettledFrame(update);
    ASSERT_TRUE(frame);
    const QMargins extents = probe.FrameExtents(X11Probe::Id(update));
    const QPoint off = frame->center() - owner->center();
    EXPECT_LE(std::abs(off.x()), extents.left() + extents.right() + 1)
        << Describe(frame).toStdString() << " over " << Describe(owner).toStdString();
    EXPECT_LE(std::abs(off.y()), extents.top() + extents.bottom() + 1)
        << Describe(frame).toStdString() << " over " << Describe(owner).toStdString();
    update->CloseWindowNow();
}

} // namespace
