// The toolbar and special-characters menu items and drag pictures.

#include "TestSupport.h"
#include "widgets/base/Window.h"
#include "widgets/controls/DragImage.h"
#include "widgets/shell/ShellMenuItems.h"

#include <QDrag>
#include <QMimeData>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

TEST(ToolbarMenuItem, FollowsTheFrontWindowsToolbar) {
    // Windows left open by earlier tests would count as the front window and spoil the "no window"
    // case, so they are closed and the loop is turned once first.
    for (Window* w : Window::AllWindows()) {
        w->CloseWindowNow();
    }
    qvtest::Pump(1);
    ShowToolbarMenuItem item;
    // No window: disabled, "Show Toolbar", and the command is not taken.
    item.EnableMenu();
    EXPECT_FALSE(item.Enabled());
    EXPECT_EQ(item.Text(), QStringLiteral("Show Toolbar"));
    EXPECT_EQ(item.KeyboardShortcut(), QStringLiteral("Cmd+Option+T"));
    EXPECT_FALSE(item.ActionEvent());

    // A window without a toolbar.
    auto* plain = new Window();
    plain->ShowWindow();
    item.EnableMenu();
    EXPECT_FALSE(item.Enabled());
    EXPECT_EQ(item.Text(), QStringLiteral("Show Toolbar"));

    // A window with a visible toolbar: hide, then show again.
    auto* window = new Window();
    // The toolbar is a child of the content and is created before ShowWindow, so it becomes
    // visible together with the window.
    auto* bar = new QToolBar(window->Content());
    window->ShowWindow();
    // Closing the plain window leaves the one with the toolbar in front, which the item acts on.
    plain->CloseWindowNow();
    qvtest::Pump(1);
    ASSERT_EQ(Window::FrontWindow(), window);
    item.EnableMenu();
    EXPECT_TRUE(item.Enabled());
    EXPECT_EQ(item.Text(), QStringLiteral("Hide Toolbar"));
    EXPECT_TRUE(item.ActionEvent());
    EXPECT_FALSE(bar->isVisible());
    // The caption is read only after another EnableMenu, which works it out from the toolbar's
    // current visibility.
    item.EnableMenu();
    EXPECT_EQ(item.Text(), QStringLiteral("Show Toolbar"));
    EXPECT_TRUE(item.ActionEvent());
    EXPECT_TRUE(bar->isVisible());
    item.EnableMenu();
    EXPECT_EQ(item.Text(), QStringLiteral("Hide Toolbar"));
    window->CloseWindowNow();
}

// The item keeps its caption but hides itself in EnableMenu and offers no shortcut.
TEST(CharacterPaletteMenuItem, StaysHidden) {
    CharacterPaletteMenuItem item;
    EXPECT_EQ(item.Text(), QStringLiteral("Special Characters..."));
    item.EnableMenu();
    EXPECT_FALSE(item.Visible());
    EXPECT_TRUE(item.KeyboardShortcut().isEmpty());
}

TEST(DragImage, PictureAndPointerOffset) {
    QObject source;
    QDrag drag(&source);
    // The drag takes ownership of the mime data, so it is not deleted here.
    drag.setMimeData(new QMimeData);
    // Without a picture the call reports false and leaves the drag's pixmap null.
    EXPECT_FALSE(DragImage::SetDragImage(&drag, 10, 5, nullptr));
    EXPECT_TRUE(drag.pixmap().isNull());

    PicturePtr picture = Picture::Create(40, 20);
    picture->Graphics()->SetForeColor(QColor(0, 128, 0));
    picture->Graphics()->FillRect(0, 0, 40, 20);
    // White in the mask means transparent. The fill covers x from 20 to 39, so the pixel at x = 30
    // has alpha 0 while the one at x = 5 keeps alpha 255 and its green of 128.
    picture->Mask(true)->Graphics()->SetForeColor(QColor(255, 255, 255));
    picture->Mask(true)->Graphics()->FillRect(20, 0, 20, 20); // right half see-through
    ASSERT_TRUE(DragImage::SetDragImage(&drag, 10, 5, picture));
    EXPECT_EQ(drag.hotSpot(), QPoint(10, 5));
    const QImage image = drag.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 255);
    EXPECT_EQ(image.pixelColor(5, 5).green(), 128);
    EXPECT_EQ(image.pixelColor(30, 5).alpha(), 0);
    EXPECT_FALSE(DragImage::SetDragImage(nullptr, 0, 0, picture));
}

} // namespace
