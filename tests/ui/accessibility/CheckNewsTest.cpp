// A rank check's start and end reach a screen reader as a notification of its
// window, named by the news, which a reader speaks as it shows (the button's
// new caption it does not speak). Orca's own hearing of it is the Orca case
// ACheckSaysItStartedAndEnded.

#include "AccessFixture.h"

#include "widgets/accessibility/ReaderNotice.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>

// Started, then ended by Stop, then started again and ended as the run ends
// it (every query refused: "Finished with 3 failed queries").
TEST_F(AccessFixture, TheCheckButtonTellsTheStartAndTheEnd) {
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    WNDCheckRank* check = OpenCheckWindow();
    QPointer<WNDCheckRank> open(check);
    check->SetWebsiteTicked(alpha, true);
    check->SelectAllEngines(false);
    check->SetEngineTicked(db()->GetSearchEngineIDForName(QStringLiteral("Engine 0")), true);
    EXPECT_EQ(ReaderNotice::Last(check).toStdString(), "");
    // What a reader is given: a notification of the window, named by the news, shown.
    auto told = [](QWidget* window) {
        for (QObject* child : window->children()) {
            if (ReaderNotice::Is(child)) {
                QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(child);
                EXPECT_EQ(notice->role(), QAccessible::Notification);
                EXPECT_FALSE(notice->state().invisible);
                return notice->text(QAccessible::Name).toStdString();
            }
        }
        return std::string("no notice");
    };

    check->CheckRankings();
    ASSERT_TRUE(check->isChecking);
    EXPECT_EQ(told(check), "Checking rankings");
    check->StopCheck();
    EXPECT_EQ(told(check), "Stopped");

    // The end is told in the main window, which closes the check window once
    // it hears of it.
    check->CheckRankings();
    EXPECT_EQ(told(check), "Checking rankings");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return open && !open->isChecking; }));
    const QString status = check->LBLStatus->text();
    EXPECT_TRUE(status.startsWith(QLatin1String("Finished"))) << status.toStdString();
    EXPECT_EQ(told(WNDMain::Peek()), status.toStdString());
}
