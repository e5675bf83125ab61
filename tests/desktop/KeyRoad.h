#pragma once
// The desktop tests that walk by keys alone: every key goes through the X
// server (xdotool) into the window that has the keyboard, and every step
// waits for the state it needs (the window has the keyboard, the menu shows
// and stays, the item is current), never for a time.

#include "DesktopFixture.h"
#include "XKeys.h"

#include <string>

class KeyRoad : public Desktop {
protected:
    static void Key(const char* keys) { xkeys::Press(keys); }
    static void Type(const QString& text) { xkeys::Type(text); }
    static bool TabTo(QWidget* control) { return xkeys::TabTo(control); }

    // The window has the keyboard, from the X server's view and Qt's.
    bool HasKeyboard(QWidget* w) {
        return X11Probe::WaitUntil(
            [&] { return probe.ActiveWindow() == X11Probe::Id(w) && QApplication::activeWindow() == w; });
    }

    // Who has the keyboard, for a failure's message: the active window by Qt
    // and by the X server, and the focused control.
    std::string KeyboardHolder() {
        QWidget* active = QApplication::activeWindow();
        QWidget* focus = QApplication::focusWidget();
        return QStringLiteral("Qt's active window %1, the X server's \"%2\", the focus on %3")
            .arg(active ? QStringLiteral("\"%1\"").arg(active->windowTitle()) : QStringLiteral("none"),
                 probe.Name(probe.ActiveWindow()),
                 focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') +
                             focus->accessibleName()
                       : QStringLiteral("nothing"))
            .toStdString();
    }

    // A menu of the window's bar opened by its access key, then Down to the
    // item and Return. Each key waits for the state it needs: the window has
    // the keyboard before the access key, the menu shows and stays once the
    // whole chord has reached the program before Down, the item is current
    // before Return. Answers whether the item was chosen.
    bool MenuItem(Window* window, const char* accessKey, const QString& item) {
        if (!HasKeyboard(window)) {
            ADD_FAILURE() << qPrintable(window->windowTitle()) << " never took the keyboard for " << accessKey << ": "
                          << KeyboardHolder();
            return false;
        }
        return xkeys::ChooseMenuItem(window, accessKey, item, [this] { return KeyboardHolder(); });
    }
};
