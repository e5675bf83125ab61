// The keyboard alone works each main window: Tab goes through every control
// that takes input, in the order the eye reads the window, and comes back to
// the first; every tool-bar and drawn button is pressed with Space.

#include "AccessFixture.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReports.h"
#include "widgets/accessibility/DrawnKeys.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

// Counts the releases of the mouse a control is given (a drawn button's key
// press is delivered as the click it stands for).
class ReleaseCounter : public QObject {
public:
    explicit ReleaseCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            ++count;
        }
        return false;
    }
};

class KeyboardFixture : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        answerOK = false; // a press that asks is answered Cancel
    }

    void Activate(QWidget* window) {
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        qvtest::WaitUntil([&] { return QApplication::activeWindow() == window; });
    }

    // Closes what a press opened, so that the window under test keeps the keyboard.
    static void CloseOthers(QWidget* window) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window && modal != WNDMain::Peek() && !qobject_cast<Window*>(modal)) {
            modal->close();
        }
        for (Window* w : Window::AllWindows()) {
            if (w != window && w != WNDMain::Peek() && w->isVisible()) {
                w->CloseWindowNow();
            }
        }
    }

    // Sends the key to the control; a menu, dialog or window the press opens
    // and waits on is dismissed as a user would (the press returns then).
    void PressKey(QWidget* window, QWidget* control, Qt::Key key) {
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, &answer, [window] { CloseOthers(window); });
        answer.start();
        QTest::keyClick(control, key);
        answer.stop();
        CloseOthers(window);
        qvtest::Pump(5);
    }

    void CheckTabCycle(QWidget* window) {
        Activate(window);
        const QList<QWidget*> inputs = InputControls(window);
        ASSERT_FALSE(inputs.isEmpty()) << window->windowTitle().toStdString();
        const QList<QWidget*> expected = ScreenOrder(inputs, window);
        const QList<QWidget*> cycle = TabCycle(expected.first(), int(inputs.size()) * 2 + 5);
        EXPECT_EQ(Describe(cycle).join('\n').toStdString(), Describe(expected).join('\n').toStdString())
            << window->windowTitle().toStdString();
    }

    // Each tool-bar and drawn button: reached by Tab, and pressed (each
    // button of a bar in turn) by Space.
    void CheckPresses(QWidget* window) {
        Activate(window);
        const QList<QWidget*> inputs = InputControls(window);
        const QList<QWidget*> pressable = PressableControls(window);
        for (const QPointer<QWidget> w : pressable) {
            if (!w || !w->isVisible() || !w->isEnabled()) {
                continue;
            }
            const std::string what = Describe({w.data()}).join(QString()).toStdString();
            EXPECT_TRUE(inputs.contains(w.data())) << what << " is not reached by Tab";
            Activate(window);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(w->hasFocus()) << what;
            if (auto* tool = qobject_cast<QToolButton*>(w.data())) {
                QSignalSpy clicked(tool, &QToolButton::clicked);
                PressKey(window, tool, Qt::Key_Space);
                EXPECT_EQ(clicked.count(), 1) << what;
                continue;
            }
            const QList<DrawnPart> parts = DrawnParts::Of(w);
            int pressableParts = 0;
            ReleaseCounter releases(w);
            DrawnKeys::SetCurrentPart(w, 0);
            for (int i = 0; i < parts.size() && w; ++i) {
                if (parts[i].enabled && parts[i].role != QAccessible::StaticText) {
                    ++pressableParts;
                    DrawnKeys::SetCurrentPart(w, i);
                    Activate(window);
                    w->setFocus(Qt::TabFocusReason);
                    PressKey(window, w, Qt::Key_Space);
                }
            }
            if (w) {
                EXPECT_EQ(releases.count, pressableParts) << what;
            }
        }
    }
};

} // namespace

TEST_F(KeyboardFixture, MainWindow) {
    WNDMain* w = OpenSeeded();
    CheckTabCycle(w);
    CheckPresses(w);
    // The graph page has its own controls.
    w->_ViewShowGraph_Action();
    CheckTabCycle(w);
}

TEST_F(KeyboardFixture, CheckWindow) {
    WNDCheckRank* w = OpenCheckWindow();
    CheckTabCycle(w);
    CheckPresses(w);
}

TEST_F(KeyboardFixture, PreferencesWindow) {
    WNDPreferences* w = WNDPreferences::Get();
    for (int pane = 0; pane < w->PagePanel1->count(); ++pane) {
        w->Show(pane);
        CheckTabCycle(w);
    }
    CheckPresses(w);
}

TEST_F(KeyboardFixture, ReportsWindow) {
    OpenSeeded();
    WNDReports* w = WNDReports::Get();
    w->ShowMe(alpha);
    CheckTabCycle(w);
    CheckPresses(w);
}

TEST_F(KeyboardFixture, CompetitorsWindow) {
    OpenSeeded();
    WNDCompareGraph* w = WNDCompareGraph::Get();
    w->Showme(alpha);
    CheckTabCycle(w);
    CheckPresses(w);
}
