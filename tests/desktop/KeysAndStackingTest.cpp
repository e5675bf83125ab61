// The keys a user closes windows with, and a colour picker's stacking, on a
// real desktop: every key is pressed through the X server (xdotool) into the
// window that has the keyboard, and the stacking order is read from the
// window manager. Escape closes Check Rankings (no check runs) and
// Preferences; Ctrl+W closes every window but the main one; a colour picker
// opened from Preferences keeps Preferences in front of the main window.

#include "DesktopFixture.h"
#include "XKeys.h"

#include "common/MGlobals.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/windows/AboutWindow.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QColorDialog>
#include <QDir>

namespace {

class Keys : public Desktop {
protected:
    static void Key(const char* keys) { xkeys::Press(keys); }
    // The user clicks the window's title bar: from then on it has the keyboard.
    bool TakeKeyboard(QWidget* w) {
        const std::optional<QRect> frame = probe.SettledFrame(w);
        if (!frame) {
            return false;
        }
        const QMargins extents = probe.FrameExtents(X11Probe::Id(w));
        ClickAt(QPoint(frame->left() + frame->width() / 3, frame->top() + std::max(2, extents.top() / 2)));
        return X11Probe::WaitUntil(
            [&] { return probe.ActiveWindow() == X11Probe::Id(w) && QApplication::activeWindow() == w; });
    }
};

// Each window opened afresh, given the keyboard, then the key: the window
// closes, and the main window stays.
TEST_F(Keys, EscapeAndCtrlWCloseTheWindowThatHasTheKeyboard) {
    struct Case {
        const char* window;
        const char* key;
        std::function<Window*()> open;
        std::function<bool()> exists;
    };
    const auto checkRankings = [this]() -> Window* {
        main->CheckRankings();
        return WNDCheckRank::Exists() ? WNDCheckRank::Get() : nullptr;
    };
    const auto preferences = []() -> Window* {
        WNDPreferences* p = WNDPreferences::Get();
        p->Show(0);
        return p;
    };
    const auto competitors = [this]() -> Window* {
        WNDCompareGraph* c = WNDCompareGraph::Get();
        c->Showme(alpha);
        return c;
    };
    const auto about = []() -> Window* {
        AboutWindow* a = AboutWindow::Get();
        a->ShowWindow();
        return a;
    };
    const Case cases[] = {
        {"Check Rankings", "Escape", checkRankings, [] { return WNDCheckRank::Exists(); }},
        {"Check Rankings", "ctrl+w", checkRankings, [] { return WNDCheckRank::Exists(); }},
        {"Preferences", "Escape", preferences, [] { return WNDPreferences::Exists(); }},
        {"Preferences", "ctrl+w", preferences, [] { return WNDPreferences::Exists(); }},
        {"Competitors Analysis", "ctrl+w", competitors, [] { return WNDCompareGraph::Exists(); }},
        {"About", "ctrl+w", about, [] { return AboutWindow::Exists(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", " + c.key);
        Window* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(TakeKeyboard(w)) << "the window never took the keyboard";
        Key(c.key);
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return !c.exists(); })) << "the key left the window open";
        EXPECT_TRUE(main->isVisible() && !main->IsClosing()) << "the key closed the main window";
        CloseAllBut(main);
    }
    // The main window itself is not closed by Ctrl+W.
    ASSERT_TRUE(TakeKeyboard(main));
    Key("ctrl+w");
    qvtest::Pump(200);
    EXPECT_TRUE(main->isVisible() && !main->IsClosing());
}

// The colour picker of Preferences stands in front of Preferences, and
// Preferences stays in front of the main window, while the picker is open and
// after it closes.
TEST_F(Keys, AColourPickerKeepsPreferencesInFrontOfTheMainWindow) {
    if (MGlobals::GraphColors.isEmpty()) {
        MGlobals::GraphColors = MGlobals::DefaultGraphColors();
    }
    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(2); // Colors
    ASSERT_TRUE(TakeKeyboard(prefs));
    prefs->LSTColors->SetListIndex(0);
    const X11Probe::WindowId mainId = X11Probe::Id(main);
    const X11Probe::WindowId prefsId = X11Probe::Id(prefs);
    const auto above = [&](X11Probe::WindowId upper, X11Probe::WindowId lower) {
        const QList<X11Probe::WindowId> stacking = probe.Stacking();
        return stacking.indexOf(upper) > stacking.indexOf(lower) && stacking.indexOf(lower) >= 0;
    };
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return above(prefsId, mainId); }));

    bool seen = false, pickerAbovePrefs = false, prefsAboveMain = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!picker || seen) {
            return;
        }
        // Looked at once: the waits below turn the loop, which must not run
        // this again meanwhile.
        seen = true;
        watch.stop();
        if (!probe.SettledFrame(picker)) {
            ADD_FAILURE() << "the window manager never framed the colour picker";
            picker->reject();
            return;
        }
        // What the window manager stacks once the picker has settled.
        X11Probe::WaitUntil([&] { return above(X11Probe::Id(picker), prefsId) && above(prefsId, mainId); });
        pickerAbovePrefs = above(X11Probe::Id(picker), prefsId);
        prefsAboveMain = above(prefsId, mainId);
        X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(QStringLiteral("colour-picker.png")));
        picker->reject();
    });
    watch.start(50);
    // The user presses Select Color... (the picker's modal wait runs inside the press).
    QWidget* select = prefs->ABSelectColor;
    ClickAt(select->mapToGlobal(select->rect().center()));
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return seen && !QApplication::activeModalWidget(); }))
        << "the colour picker never showed or never closed";
    watch.stop();
    ASSERT_TRUE(seen) << "no colour picker showed";
    EXPECT_TRUE(pickerAbovePrefs) << "the picker stands behind Preferences";
    EXPECT_TRUE(prefsAboveMain) << "Preferences fell behind the main window while the picker was open";
    qvtest::Pump(300);
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return above(prefsId, mainId); }))
        << "Preferences fell behind the main window once the picker closed";
    X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(QStringLiteral("preferences-after-picker.png")));
}

} // namespace
