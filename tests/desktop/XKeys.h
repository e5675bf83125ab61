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
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace xkeys {

inline int Xdotool(const QStringList& args) {
    return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")), args);
}

// Runs xdotool to its end while the event loop runs: with a screen reader's
// bus, the program hands each key to it and takes it back when answered.
inline bool RunXdotool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(qvtest::RequireTool(QStringLiteral("xdotool")), args);
    const bool ran = xdotool.waitForStarted(qvtest::kHangMs) &&
                     qvtest::WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; });
    const bool ok = ran && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    EXPECT_TRUE(ok) << args.join(QLatin1Char(' ')).toStdString() << ": "
                    << xdotool.readAllStandardError().toStdString();
    return ok;
}

// Whether a key is one a chord holds down while its last key is pressed.
inline bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// The control the window system gives the next key to: the popup that
// shows, else the control with the keyboard, else the active window.
inline QWidget* KeyReceiver() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    return QApplication::activeWindow();
}

// The keys the program's controls were given since the object was made, and
// whether a shortcut acted. The window system hands a key to the window
// first, which gives it to its control: Qt's accessibility bridge holds it
// at the window until the screen readers have answered, so a key a control
// was given has passed the bridge. Seen by an application filter (which a
// control's own filters, that may take the key, come after) and by a filter
// on the control that will get it (Watch).
class KeysSeen {
public:
    KeysSeen() { qApp->installEventFilter(&app_); }
    KeysSeen(const KeysSeen&) = delete;
    KeysSeen& operator=(const KeysSeen&) = delete;
    void Watch(QWidget* control) {
        if (control) {
            control->installEventFilter(&control_);
        }
    }
    bool Pressed(int key) const { return pressed_.contains(key); }
    bool Released(int key) const { return released_.contains(key); }
    // A key other than the modifiers pressed, or a shortcut acted.
    bool LastKeyIn() const { return shortcut_ || otherPressed_; }

private:
    class Filter : public QObject {
    public:
        explicit Filter(KeysSeen* seen) : seen_(seen) {}

    protected:
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Shortcut) {
                seen_->shortcut_ = true;
            } else if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWidgetType()) {
                const int key = static_cast<const QKeyEvent*>(e)->key();
                if (e->type() == QEvent::KeyPress) {
                    seen_->pressed_ << key;
                    seen_->otherPressed_ = seen_->otherPressed_ || !IsModifierKey(key);
                } else {
                    seen_->released_ << key;
                }
            }
            return false;
        }

    private:
        KeysSeen* seen_;
    };
    Filter app_{this};
    Filter control_{this};
    QSet<int> pressed_, released_;
    bool shortcut_ = false, otherPressed_ = false;
};

// A chord's modifiers by xdotool's names ("ctrl", "alt", "shift", "super")
// and their Qt keys.
struct ChordModifier {
    QString name;
    int key;
};
inline std::optional<ChordModifier> ModifierNamed(const QString& part) {
    const QString name = part.toLower();
    if (name == QLatin1String("alt")) {
        return ChordModifier{name, Qt::Key_Alt};
    }
    if (name == QLatin1String("ctrl") || name == QLatin1String("control")) {
        return ChordModifier{name, Qt::Key_Control};
    }
    if (name == QLatin1String("shift")) {
        return ChordModifier{name, Qt::Key_Shift};
    }
    if (name == QLatin1String("super")) {
        return ChordModifier{name, Qt::Key_Super_L};
    }
    return std::nullopt;
}

// Keys by xdotool's names ("Tab", "ctrl+w", "alt+Down"), while the event
// loop runs. A chord arrives as one however busy the machine: each modifier
// is held down and the program has been given it before the next key goes,
// the last key is pressed and let go once the program has it too (or a
// shortcut acted), and only then are the modifiers let go, last first, each
// waited for while a window of the program has the keyboard. So the program
// never sees a modifier alone (Alt alone opens the menu bar) nor the last key
// without it, whatever the bridge or the scheduler hold back. Answers
// whether every key went.
inline bool Press(const char* keys) {
    const QStringList parts = QString::fromLatin1(keys).split(QLatin1Char('+'));
    std::vector<ChordModifier> held;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const std::optional<ChordModifier> m = ModifierNamed(parts[i]);
        if (!m) {
            break;
        }
        held.push_back(*m);
    }
    if (held.empty() || int(held.size()) != parts.size() - 1 || !KeyReceiver()) {
        return RunXdotool({QStringLiteral("key"), QString::fromLatin1(keys)});
    }
    bool ok = true;
    std::vector<ChordModifier> down;
    const auto letGo = [&] {
        while (!down.empty()) {
            const ChordModifier m = down.back();
            down.pop_back();
            KeysSeen seen;
            seen.Watch(KeyReceiver());
            if (!RunXdotool({QStringLiteral("keyup"), m.name})) {
                ok = false;
            } else {
                qvtest::WaitUntil([&] {
                    return seen.Released(m.key) ||
                           (!QApplication::activeWindow() && !QApplication::activePopupWidget());
                });
            }
        }
    };
    for (const ChordModifier& m : held) {
        KeysSeen seen;
        seen.Watch(KeyReceiver());
        if (!RunXdotool({QStringLiteral("keydown"), m.name})) {
            letGo();
            return false;
        }
        down.push_back(m);
        if (!qvtest::WaitUntil([&] { return seen.Pressed(m.key); })) {
            ADD_FAILURE() << keys << ": the program was never given " << m.name.toStdString();
            letGo();
            return false;
        }
    }
    KeysSeen seen;
    seen.Watch(KeyReceiver());
    if (!RunXdotool({QStringLiteral("key"), parts.last()})) {
        ok = false;
    } else if (!qvtest::WaitUntil([&] { return seen.LastKeyIn(); })) {
        ADD_FAILURE() << keys << ": the program was never given " << parts.last().toStdString();
        ok = false;
    }
    letGo();
    return ok;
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
inline bool ActivateForKeys(QWidget* window);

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
    // The menu shows as the program gets to it; should the window manager,
    // late on a busy machine, give the keyboard elsewhere as the chord came,
    // the window gets it back and the key goes again, once.
    qvtest::WaitUntil([&] { return open() || QApplication::activeWindow() != window; });
    if (!open() && QApplication::activeWindow() != window && ActivateForKeys(window)) {
        Press(accessKey);
        qvtest::WaitUntil([&] { return open() || QApplication::activeWindow() != window; });
    }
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
