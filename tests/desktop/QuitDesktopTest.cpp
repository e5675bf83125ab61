// Quit on a real desktop, the main window in front of a report that holds
// unsaved changes: Ctrl+Q through the X server asks the report, and its
// Cancel leaves every window as it was; the main window keeps the keyboard
// and answers its keys. The next Quit, answered
// Don't Save, takes every window off the screen.

#include "KeyRoad.h"

#include "ui/main/MainWidgets.h"
#include "ui/reports/WNDReports.h"

namespace {

TEST_F(KeyRoad, ACancelledQuitLeavesEveryWindowAsItWas) {
    QList<Dialogs::Button> answers{Dialogs::Button::Cancel};
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        asked << r.message;
        return answers.isEmpty() ? Dialogs::Button::Cancel : answers.takeFirst();
    });
    main->ShowReportWindow();
    WNDReports* report = WNDReports::Peek();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(probe.SettledFrame(report));
    // Its first preview now, not a second later, so that what follows is an edit.
    report->TMRReDoScan->stop();
    report->TMRReDoScan_Action();
    report->AddNewReportText();
    ASSERT_TRUE(report->templateModified);
    const X11Probe::WindowId mainId = X11Probe::Id(main);
    const X11Probe::WindowId reportId = X11Probe::Id(report);

    main->TakeKeyboard();
    ASSERT_TRUE(HasKeyboard(main)) << KeyboardHolder();
    Key("ctrl+q");
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !asked.isEmpty(); })) << "Ctrl+Q asked nothing";
    EXPECT_EQ(asked, QStringList{"Do you want to save changes to this report template before closing?"});
    EXPECT_FALSE(app->IsClosed());
    ASSERT_EQ(WNDMain::Peek(), main) << "the cancelled quit closed the main window";
    EXPECT_TRUE(HasKeyboard(main)) << "the main window lost the keyboard: " << KeyboardHolder();
    EXPECT_TRUE(probe.Stacking().contains(mainId));
    EXPECT_TRUE(probe.Stacking().contains(reportId));
    EXPECT_TRUE(report->templateModified);

    // Usable: its keys work.
    Key("ctrl+2");
    EXPECT_TRUE(qvtest::WaitUntil([&] { return main->PagePanel1->Value() == 1; })) << "Ctrl+2 did not show the graph";
    Key("ctrl+1");
    EXPECT_TRUE(qvtest::WaitUntil([&] { return main->PagePanel1->Value() == 0; })) << "Ctrl+1 did not show the table";

    answers = {Dialogs::Button::Alternate};
    asked.clear();
    app->DoMenuCommand(QStringLiteral("FileQuit"));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(app->IsClosed()) << "the second quit did not end the program";
    EXPECT_TRUE(X11Probe::WaitUntil([&] {
        const QList<X11Probe::WindowId> shown = probe.Stacking();
        return !shown.contains(mainId) && !shown.contains(reportId);
    })) << "a window stayed on the screen";
    session.End();
}

} // namespace
