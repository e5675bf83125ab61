// The floating history panel read and pressed through AT-SPI by a real
// client: its Close, Remove Search and Details buttons are enabled and each
// has an action, and a press through the bus does what a click does (the
// removal is pressed, and asks, in the offscreen test of the same buttons).

#include "AtSpiFixture.h"

#include "ui/windows/DRWHistory.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/FWPushbutton.h"

using namespace atspi;

TEST_F(DesktopAtSpi, TheFloatingPanelsButtonsAreEnabledAndPressedOverTheBus) {
    OpenSeeded();
    DRWHistory* history = DRWHistory::Get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history, qvtest::kHangMs));
    ASSERT_GT(history->LSTHistory->ListCount(), 0);
    const QString details = history->FWPDetails->Caption();
    // The client presses before it reads: read first, then press.
    const Reading r = Read();
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QJsonObject panel = Frame(r, history);
    ASSERT_FALSE(panel.isEmpty()) << "no frame named " << history->windowTitle().toStdString();
    for (const QString& name : {QStringLiteral("Close"), QStringLiteral("Remove Search"), details}) {
        const QJsonObject button = Named(panel, QStringLiteral("push button"), name);
        ASSERT_FALSE(button.isEmpty()) << name.toStdString();
        const QStringList states = Strings(button.value("states").toArray());
        EXPECT_TRUE(states.contains("enabled") && states.contains("sensitive"))
            << name.toStdString() << ": " << states.join(' ').toStdString();
        EXPECT_FALSE(Strings(button.value("actions").toArray()).isEmpty()) << name.toStdString();
    }
    const Reading pressed = Read({details});
    ASSERT_EQ(pressed.pressed.size(), 1);
    EXPECT_TRUE(pressed.pressed[0].toObject().value("done").toBool());
    EXPECT_TRUE(qvtest::WaitUntil([&] { return history->FWPDetails->Caption() != details; }))
        << "the details page shows";
    history->CloseWindowNow(true);
}
