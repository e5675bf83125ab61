#pragma once
// Keys as the user presses them: through the X server (xdotool) into the
// window that has the keyboard, so that they take the road of real keys
// (and a screen reader listening on the accessibility bus hears them too).

#include "TestSupport.h"
#include "widgets/base/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace xkeys {

inline int Xdotool(const QStringList& args) {
    return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")), args);
}

// Keys by xdotool's names ("Tab", "ctrl+w", "alt+f"), while the event loop
// runs: with a screen reader's bus, the program hands each key to it and
// takes it back when answered.
inline void Press(const char* keys) {
    QProcess xdotool;
    xdotool.start(qvtest::RequireTool(QStringLiteral("xdotool")), {QStringLiteral("key"), QString::fromLatin1(keys)});
    const bool ran = xdotool.waitForStarted(qvtest::kHangMs) &&
                     qvtest::WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; });
    EXPECT_TRUE(ran && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0)
        << keys << ": " << xdotool.readAllStandardError().toStdString();
}

// Text as typed, one key after the other.
inline void Type(const QString& text) {
    EXPECT_EQ(Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}), 0)
        << text.toStdString();
}

// Tab until the control has the keyboard; each press waits for the focus to
// move. Answers whether the control has it.
inline bool TabTo(QWidget* control, int limit = 60) {
    for (int i = 0; i < limit && !control->hasFocus(); ++i) {
        QWidget* before = QApplication::focusWidget();
        Press("Tab");
        if (!qvtest::WaitUntil([&] { return QApplication::focusWidget() != before; })) {
            return false;
        }
    }
    return control->hasFocus();
}

// Whether the keys xdotool presses go to the window: the X server's input
// focus is on it, and Qt holds it as the active window.
inline bool KeysGoTo(const QWidget* window) {
    if (QApplication::activeWindow() != window) {
        return false;
    }
    QByteArray out;
    return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")),
                              {QStringLiteral("getwindowfocus"), QStringLiteral("-f")}, &out) == 0 &&
           out.trimmed().toULongLong() == window->winId();
}

// The Qt keys of a chord by xdotool's names ("alt+w": Alt and W).
inline QSet<int> ChordKeys(const char* chord) {
    QSet<int> keys;
    for (const QString& part : QString::fromLatin1(chord).split(QLatin1Char('+'))) {
        const QString name = part.toLower();
        if (name == QLatin1String("alt")) {
            keys << Qt::Key_Alt;
        } else if (name == QLatin1String("ctrl")) {
            keys << Qt::Key_Control;
        } else if (name == QLatin1String("shift")) {
            keys << Qt::Key_Shift;
        } else {
            keys << QKeySequence::fromString(part)[0].key();
        }
    }
    return keys;
}

// The keys the program's controls were handed: which were let go, and what
// each menu got. Where a screen reader listens, Qt's accessibility bridge
// holds each key until the reader answers, while a shortcut acts at once, so
// a chord's keys may reach its menu after it opened; once its every key was
// let go at a control, nothing of it is still to come.
class KeysHanded : public QObject {
public:
    KeysHanded() { qApp->installEventFilter(this); }
    QSet<int> released;
    QStringList menusGot;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWidgetType()) {
            const auto* key = static_cast<const QKeyEvent*>(e);
            if (e->type() == QEvent::KeyRelease) {
                released << key->key();
            }
            if (const auto* menu = qobject_cast<const QMenu*>(o)) {
                menusGot << QStringLiteral("%1 %2 %3")
                                .arg(menu->title().remove(QLatin1Char('&')),
                                     QKeySequence(key->key()).toString(QKeySequence::PortableText),
                                     e->type() == QEvent::KeyPress ? QStringLiteral("pressed")
                                                                   : QStringLiteral("let go"));
            }
        }
        return false;
    }
};

// A menu of the window's bar opened by its access key, then Down to the item
// and Return. Each key waits for the state it needs: the keys go to the
// window before the access key; the menu shows, and stays once every key of
// the chord has reached the program, before Down; the item is current before
// Return. holder tells a failure who had the keyboard. Answers whether the
// item was chosen.
inline bool ChooseMenuItem(Window* window, const char* accessKey, const QString& item,
                           const std::function<std::string()>& holder) {
    if (!qvtest::WaitUntil([&] { return KeysGoTo(window); })) {
        ADD_FAILURE() << "the keys never went to " << window->windowTitle().toStdString() << " for " << accessKey
                      << ": " << holder();
        return false;
    }
    // Which of the bar's menus showed and hid after the key, so that a
    // failure tells a menu that never opened from one that closed again.
    QStringList seen;
    QObject watch;
    if (QMenuBar* bar = window->MenuBarWidget()) {
        for (QAction* top : bar->actions()) {
            if (QMenu* m = top->menu()) {
                const QString title = m->title().remove(QLatin1Char('&'));
                QObject::connect(m, &QMenu::aboutToShow, &watch,
                                 [&seen, title] { seen << title + QStringLiteral(" shown"); });
                QObject::connect(m, &QMenu::aboutToHide, &watch,
                                 [&seen, title] { seen << title + QStringLiteral(" hidden"); });
            }
        }
    }
    const QSet<int> chord = ChordKeys(accessKey);
    KeysHanded handed;
    Press(accessKey);
    const bool chordIn = qvtest::WaitUntil([&] { return handed.released.contains(chord); });
    QMenu* menu = nullptr;
    const auto open = [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    };
    const auto told = [&] {
        return " (menus: " +
               (seen.isEmpty() ? std::string("none shown") : seen.join(QStringLiteral(", ")).toStdString()) +
               "; keys a menu got: " +
               (handed.menusGot.isEmpty() ? std::string("none")
                                          : handed.menusGot.join(QStringLiteral(", ")).toStdString()) +
               "); " + holder();
    };
    if (!open()) {
        ADD_FAILURE() << accessKey << (chordIn ? " opened no menu" : " never reached the program") << told();
        return false;
    }
    const auto at = [&] {
        QAction* a = menu->activeAction();
        return a && a->text().remove(QLatin1Char('&')) == item;
    };
    for (int i = 0; i <= menu->actions().size() && open() && !at(); ++i) {
        QAction* before = menu->activeAction();
        Press("Down");
        qvtest::WaitUntil([&] { return !open() || menu->activeAction() != before; });
    }
    if (!open()) {
        ADD_FAILURE() << "the menu closed before " << item.toStdString() << " was reached" << told();
        return false;
    }
    if (!at()) {
        ADD_FAILURE() << "Down never reached " << item.toStdString();
        Press("Escape");
        return false;
    }
    Press("Return");
    return true;
}

// Gives the window the keyboard until done() holds, asking again while the
// window manager, late on a busy machine, maps it or gives the keyboard
// elsewhere meanwhile (or a closing window still moves it).
inline bool ActivateUntil(QWidget* window, const std::function<bool()>& done) {
    return qvtest::WaitUntil([window, &done] {
        if (QApplication::activeWindow() != window) {
            window->raise();
            window->activateWindow();
            qvtest::Pump(2);
        }
        return done();
    });
}

// Makes the window the active one.
inline bool Activate(QWidget* window) {
    return ActivateUntil(window, [window] { return QApplication::activeWindow() == window; });
}

// Makes the window the active one until the keys xdotool presses go to it.
inline bool ActivateForKeys(QWidget* window) {
    return ActivateUntil(window, [window] { return KeysGoTo(window); });
}

} // namespace xkeys
