// Windows with attributes: what the properties answer, what they do to the
// window, the parent of sheets and drawers, and drawers docked to an edge.

#include "widgets/platform/OSXWindow.h"
#include "runtime/RuntimeException.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ProbeWindow : public OSXWindow {
public:
    using OSXWindow::OSXWindow;
    using OSXWindow::TestWindowStyle;
    using OSXWindow::TestWindowStyleEx;
};

} // namespace

TEST(OSXWindow, ANewWindowAnswersFalseAndZeroWhateverItsLook) {
    OSXWindow w;
    EXPECT_EQ(w.Transparency(), 0.0f);
    EXPECT_FALSE(w.HideTitleBar());
    EXPECT_FALSE(w.IsMetalWindow());
    EXPECT_FALSE(w.IsUnified());
    EXPECT_FALSE(w.HasShadow());
    EXPECT_FALSE(w.IncludeInWindowMenu());
    EXPECT_EQ(w.LastErrorCode, 0);
    EXPECT_EQ(w.windowOpacity(), 1.0);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(OSXWindow, AttributesChangeTheWindowAndReadBackAsGiven) {
    OSXWindow w;
    w.SetBounds(40, 50, 200, 100);
    w.show();
    w.SetHideTitleBar(true);
    EXPECT_TRUE(w.HideTitleBar());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w.isVisible()); // still shown after the change
    EXPECT_EQ(w.Width(), 200);
    w.SetHideTitleBar(false);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::FramelessWindowHint));

    w.SetHasShadow(true);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    w.SetHasShadow(false);
    EXPECT_FALSE(w.HasShadow());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::NoDropShadowWindowHint));

    // Looks the desktop does not have are kept and answered.
    w.SetIsMetalWindow(true);
    w.SetIsUnified(true);
    w.SetIncludeInWindowMenu(true);
    EXPECT_TRUE(w.IsMetalWindow());
    EXPECT_TRUE(w.IsUnified());
    EXPECT_TRUE(w.IncludeInWindowMenu());
    EXPECT_EQ(w.LastErrorCode, 0);

    w.SetTransparency(0.5f);
    EXPECT_EQ(w.Transparency(), 0.5f);
    EXPECT_NEAR(w.windowOpacity(), 0.5, 0.01);
    // Not clamped when kept; the window takes what it can.
    w.SetTransparency(1.5f);
    EXPECT_EQ(w.Transparency(), 1.5f);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);

    w.SetAlternateTitle(QStringLiteral("History"));
    EXPECT_EQ(w.windowIconText(), QStringLiteral("History"));
    w.DisableScreenUpdates();
    EXPECT_FALSE(w.updatesEnabled());
    w.EnableScreenUpdates();
    EXPECT_TRUE(w.updatesEnabled());
}

TEST(OSXWindow, StyleTestsAnswerFalse) {
    ProbeWindow w;
    for (int style : {0, 1, 8, 0x200, -1}) {
        EXPECT_FALSE(w.TestWindowStyle(style));
        EXPECT_FALSE(w.TestWindowStyleEx(style));
    }
}

TEST(OSXWindow, GetWindowParentAnswersOnlyForSheetsAndDrawersOfOpenWindows) {
    auto* parent = new OSXWindow;
    parent->ShowWindow();
    auto* sheet = new OSXWindow(parent);
    sheet->Frame = Window::FrameSheet;
    auto* drawer = new OSXWindow(parent);
    drawer->Frame = Window::FrameDrawer;
    auto* document = new OSXWindow(parent);

    document->LastErrorCode = 7;
    EXPECT_EQ(document->GetWindowParent(), nullptr);
    EXPECT_EQ(document->LastErrorCode, 7);

    drawer->LastErrorCode = 7;
    EXPECT_EQ(drawer->GetWindowParent(), parent);
    EXPECT_EQ(drawer->LastErrorCode, 7);

    sheet->LastErrorCode = 7;
    EXPECT_EQ(sheet->GetWindowParent(), parent);
    EXPECT_EQ(sheet->LastErrorCode, 0);

    OSXWindow lonely;
    lonely.Frame = Window::FrameSheet;
    EXPECT_EQ(lonely.GetWindowParent(), nullptr);
    EXPECT_EQ(lonely.LastErrorCode, OSXWindow::kParamErr);

    // A parent that is not one of the program's windows.
    QWidget plain;
    OSXWindow onPlain(&plain);
    onPlain.Frame = Window::FrameDrawer;
    EXPECT_EQ(onPlain.GetWindowParent(), nullptr);
    delete parent;
}

TEST(OSXWindow, DrawersDockToTheEdgeOfTheirParentAndFollowIt) {
    // The drawer (150 x 80 of its own) lies against the parent's outer frame
    // and spans the parent's content along that edge.
    struct Case {
        int edge;
        std::function<QRect(const QRect& outer, const QRect& inner)> expected;
    } cases[] = {
        {OSXWindow::FacingLeft, [](QRect o, QRect i) { return QRect(o.left() - 150, i.top(), 150, i.height()); }},
        {OSXWindow::FacingRight, [](QRect o, QRect i) { return QRect(o.right() + 1, i.top(), 150, i.height()); }},
        {OSXWindow::FacingTop, [](QRect o, QRect i) { return QRect(i.left(), o.top() - 80, i.width(), 80); }},
        {OSXWindow::FacingBottom, [](QRect o, QRect i) { return QRect(i.left(), o.bottom() + 1, i.width(), 80); }},
    };
    for (const Case& c : cases) {
        OSXWindow parent;
        parent.SetBounds(300, 200, 400, 300);
        parent.ShowWindow();
        auto* drawer = new OSXWindow(&parent);
        drawer->SetSize(150, 80);
        parent.ShowDrawer(drawer, c.edge);
        EXPECT_EQ(parent.LastErrorCode, 0);
        EXPECT_TRUE(drawer->isVisible());
        EXPECT_EQ(drawer->Frame, Window::FrameDrawer);
        EXPECT_TRUE(drawer->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(drawer->geometry(), c.expected(parent.frameGeometry(), parent.geometry())) << "edge " << c.edge;
        EXPECT_EQ(drawer->GetWindowParent(), &parent);
        // It follows its parent.
        parent.SetPosition(parent.Left() + 10, parent.Top() + 20);
        EXPECT_EQ(drawer->geometry(), c.expected(parent.frameGeometry(), parent.geometry())) << "edge " << c.edge;
    }
}

TEST(OSXWindow, AnOpenDrawerStaysOnItsEdge) {
    OSXWindow parent;
    parent.SetBounds(300, 200, 400, 300);
    parent.ShowWindow();
    auto* drawer = new OSXWindow(&parent);
    drawer->SetSize(150, 80);
    parent.ShowDrawer(drawer, OSXWindow::FacingLeft);
    const QPoint onLeft(drawer->Left(), drawer->Top());
    // Asked for another edge while open: it stays (with a beep).
    parent.ShowDrawer(drawer, OSXWindow::FacingRight);
    EXPECT_EQ(QPoint(drawer->Left(), drawer->Top()), onLeft);
    // Closed and shown again: the new edge.
    drawer->hide();
    parent.ShowDrawer(drawer, OSXWindow::FacingRight);
    EXPECT_GT(drawer->Left(), parent.Left());
}

TEST(OSXWindow, ShowDrawerNeedsADrawerWithAParent) {
    OSXWindow w;
    EXPECT_THROW(w.ShowDrawer(nullptr, OSXWindow::FacingLeft), NilObjectException);
    OSXWindow orphan;
    w.ShowDrawer(&orphan, OSXWindow::FacingLeft);
    EXPECT_EQ(w.LastErrorCode, OSXWindow::kParamErr);
    EXPECT_FALSE(orphan.isVisible());
}
