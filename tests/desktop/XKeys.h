#pragma once
// Keys as the user presses them: through the X server (xdotool) into the
// window that has the keyboard, so that they take the road of real keys
// (and a screen reader listening on the accessibility bus hears them too).

#include "TestSupport.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace xkeys {

inline int Xdotool(const QStringList& args) {
    return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")), args);
}

// Keys by xdotool's names ("Tab", "ctrl+w", "alt+f").
inline void Press(const char* keys) {
    EXPECT_EQ(Xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}), 0) << keys;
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

} // namespace xkeys
