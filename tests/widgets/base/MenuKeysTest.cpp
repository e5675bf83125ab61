// A menu of the menu bar opened by its access key, offscreen: Alt+W opens
// the Window menu, and the menu stays open and takes the next keys whatever
// order the chord's keys reach the window in. Where a screen reader listens,
// Qt's accessibility bridge holds each key until the reader has answered and
// then hands it to its window again, while the access key's shortcut acts at
// once: the chord's own Alt press reaches the open menu after it opened. An
// Alt pressed anew still closes the menu, as Alt closes any menu.

#include "TestSupport.h"

#include "widgets/base/MenuItem.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Key {
    QEvent::Type type;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys of Alt+W as the window system reports them: each key's
// modifiers are those held before it.
const Key kAltDown{QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier};
const Key kWDown{QEvent::KeyPress, Qt::Key_W, Qt::AltModifier};
const Key kWUp{QEvent::KeyRelease, Qt::Key_W, Qt::AltModifier};
const Key kAltUp{QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier};

} // namespace

TEST(MenuKeys, AMenuOpenedByItsAccessKeyOutlivesTheChordsLateAlt) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"the keys in the order pressed", {kAltDown, kWDown, kWUp, kAltUp}},
        {"the chord's Alt press held behind the shortcut", {kWDown, kAltDown, kWUp, kAltUp}},
        {"the chord's Alt held, and let go before W", {kWDown, kAltDown, kAltUp, kWUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuBar bar;
        auto* windowMenu = new MenuItem(QStringLiteral("WindowMenu"), QStringLiteral("&Window"));
        bar.Append(windowMenu);
        windowMenu->Append(new MenuItem(QStringLiteral("WindowZoom"), QStringLiteral("Zoom")));
        windowMenu->Append(new MenuItem(QStringLiteral("WindowHistory"), QStringLiteral("History Window...")));
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setMenuBar(bar.CreateWidget(&host));
        auto* field = new QLineEdit(&host);
        layout->addWidget(field);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host, qvtest::kHangMs));
        field->setFocus();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return field->hasFocus(); }));

        // Each key goes to the window, as the window system or the bridge
        // hands it there; the window gives it to the open menu, if any.
        const auto hand = [&](const Key& k) {
            QKeyEvent e(k.type, k.key, k.modifiers);
            QCoreApplication::sendEvent(host.windowHandle(), &e);
        };
        QMenu* menu = windowMenu->Menu();
        for (const Key& k : c.keys) {
            hand(k);
        }
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << "Alt+W left no Window menu open";
        ASSERT_TRUE(menu->isVisible());
        // Opened by its access key, the menu starts on its first item.
        hand({QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier});
        hand({QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier});
        ASSERT_NE(menu->activeAction(), nullptr) << "the open menu took no Down";
        EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("History Window..."));
        EXPECT_TRUE(menu->isVisible());

        hand(kAltDown);
        EXPECT_FALSE(menu->isVisible()) << "Alt pressed anew left the menu open";
        hand(kAltUp);
    }
}
