#pragma once
// The desktop tests that walk by keys alone: every key goes through the X
// server (xdotool) into the window that has the keyboard, and every step
// waits for the state it needs (the window has the keyboard, the menu shows,
// the item is current), never for a time.

#include "DesktopFixture.h"
#include "XKeys.h"

#include <QMenu>
#include <QMenuBar>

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
    // the keyboard before the access key, the menu shows before Down, the
    // item is current before Return. Answers whether the item was chosen.
    bool MenuItem(Window* window, const char* accessKey, const QString& item) {
        if (!HasKeyboard(window)) {
            ADD_FAILURE() << qPrintable(window->windowTitle()) << " never took the keyboard for " << accessKey << ": "
                          << KeyboardHolder();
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
        Key(accessKey);
        QMenu* menu = nullptr;
        const auto open = [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        };
        if (!qvtest::WaitUntil(open)) {
            ADD_FAILURE() << accessKey << " opened no menu (menus: "
                          << (seen.isEmpty() ? std::string("none shown")
                                             : seen.join(QStringLiteral(", ")).toStdString())
                          << "); " << KeyboardHolder();
            return false;
        }
        const auto at = [&] {
            QAction* a = menu->activeAction();
            return a && a->text().remove(QLatin1Char('&')) == item;
        };
        for (int i = 0; i <= menu->actions().size() && open() && !at(); ++i) {
            QAction* before = menu->activeAction();
            Key("Down");
            qvtest::WaitUntil([&] { return !open() || menu->activeAction() != before; });
        }
        if (!open()) {
            ADD_FAILURE() << "the menu closed before " << item.toStdString()
                          << " was reached (menus: " << seen.join(QStringLiteral(", ")).toStdString() << "); "
                          << KeyboardHolder();
            return false;
        }
        if (!at()) {
            ADD_FAILURE() << "Down never reached " << item.toStdString();
            Key("Escape");
            return false;
        }
        Key("Return");
        return true;
    }
};
