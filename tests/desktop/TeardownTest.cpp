// A case that fails leaves no window asking: the fixtures' teardown ends
// every window without a question, so the failure is reported at once and
// the next case runs. The cases that fail on purpose are disabled; the test
// runs them in a child copy of this program on the same desktop.

#include "MainFixture.h"

#include "ui/reports/WNDReports.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QWindow>

#include <cstdio>

namespace {

// The windows show for real, as on the desktop runs, and a question is
// answered as a user saving the report would: Save, then the report-name
// sheet, which nobody answers.
class FailedCase : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        session.AnswerModals(nullptr);
        session.AnswerMessages([](const Dialogs::MessageRequest& r) {
            std::printf("asked: %s\n", r.message.toUtf8().constData());
            std::fflush(stdout);
            return Dialogs::Button::Action;
        });
        Seed();
        // A check of the website, so that there is a report to make.
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {QStringLiteral("Engine"), QStringLiteral("http://127.0.0.1:9/?q=%KEYWORD%"),
                          QStringLiteral("Test"), QStringLiteral("<a href=\"(.*?)\">")});
        db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                           "VALUES(?,?,?,1,3,'http://www.alpha.test/a','T','2026-12-01 10:00:00')"),
            {alpha, kw[QStringLiteral("red shoes")], db()->GetSearchEngineIDForName(QStringLiteral("Engine"))});
        db()->CommitDB();
        main = Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main, qvtest::kHangMs));
    }
    WNDMain* main = nullptr;
};

} // namespace

// The report window left with its template changed, and a popup menu of the
// main window's bar left open over it.
TEST_F(FailedCase, DISABLED_FailsWithTheReportModified) {
    WNDReports::Get()->ShowMe(alpha);
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reports, qvtest::kHangMs));
    reports->SetUnsaved();
    ASSERT_TRUE(reports->templateModified);
    QMenu* file = main->MenuBarWidget() ? main->MenuBarWidget()->actions().value(0)->menu() : nullptr;
    ASSERT_NE(file, nullptr);
    file->popup(main->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(qvtest::WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    std::printf("failing now\n");
    std::fflush(stdout);
    FAIL() << "made to fail with the report modified";
}

// Runs after the failed case, in the same process.
TEST_F(FailedCase, DISABLED_TheNextCaseRuns) {
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the popup menu of the failed case is still open";
    EXPECT_EQ(WNDReports::Peek(), nullptr) << "the report window of the failed case is still open";
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        EXPECT_FALSE(w->isVisible() && w->modality() != Qt::NonModal) << "a modal window is still up";
    }
    std::printf("next case ran\n");
    std::fflush(stdout);
}

// The two cases above, run as a test run runs them: the first fails at once
// and asks nothing as it ends, and the second runs and passes.
TEST(Teardown, ACaseThatFailsWithAWindowLeftModifiedEndsAtOnce) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FailedCase.DISABLED_FailsWithTheReportModified:"
                                "FailedCase.DISABLED_TheNextCaseRuns")});
    ASSERT_TRUE(child.waitForStarted(qvtest::kHangMs));
    // A teardown that waits for an answer never ends: the hang guard tells it.
    const bool ended = qvtest::WaitUntil([&] { return child.state() == QProcess::NotRunning; });
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    ASSERT_TRUE(ended) << "the failed case's teardown never ended:\n" << out.toStdString() << err.toStdString();
    EXPECT_EQ(child.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("failing now"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  FAILED  ] FailedCase.DISABLED_FailsWithTheReportModified")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("next case ran"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] FailedCase.DISABLED_TheNextCaseRuns"))) << out.toStdString();
    // Nothing was asked after the failure: the teardown closed the
    // report window without its save question.
    const QString afterFailure = out.mid(out.indexOf(QStringLiteral("failing now")));
    EXPECT_FALSE(afterFailure.contains(QStringLiteral("asked: "))) << out.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("showed as the test's windows closed"))) << err.toStdString();
}
