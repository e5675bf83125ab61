#pragma once
// Keys as the user presses them: through the X server (xdotool) into the
// window that has the keyboard, so that they take the road of real keys
// (and a screen reader listening on the accessibility bus hears them too).

#include "TestSupport.h"
#include "widgets/base/Window.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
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

// A menu of the window's bar opened by its access key, then Down to the item
// and Return. Each key waits for the state it needs: the menu shows before
// Down, the item is current before Return. The window must have the keyboard
// already; holder tells a failure who had it. Answers whether the item was
// chosen.
inline bool ChooseMenuItem(Window* window, const char* accessKey, const QString& item,
                           const std::function<std::string()>& holder) {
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
    Press(accessKey);
    QMenu* menu = nullptr;
    const auto open = [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    };
    if (!qvtest::WaitUntil(open)) {
        ADD_FAILURE() << accessKey << " opened no menu (menus: "
                      << (seen.isEmpty() ? std::string("none shown") : seen.join(QStringLiteral(", ")).toStdString())
                      << "); " << holder();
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
        ADD_FAILURE() << "the menu closed before " << item.toStdString()
                      << " was reached (menus: " << seen.join(QStringLiteral(", ")).toStdString() << "); " << holder();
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

} // namespace xkeys
