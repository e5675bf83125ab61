// The unhandled-exception handler: every road an exception escapes by ends in
// one report with its crash text, Keep Open lets the program go on and arms the
// next report, one report runs at a time, and the guard is never left set.

#include "Session.h"
#include "TestSupport.h"
#include "runtime/Dialogs.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "runtime/Unhandled.h"
#include "ui/crash/GlobalMethods.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "widgets/controls/TextAreaUndo.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const Date kBuildDate = Date::FromTotalSeconds(3413445339.0);

// Each test drives the handler and reads what this fixture recorded. SetUp installs GlobalMethods,
// routes unhandled exceptions to the session's handleException slot and scripts both crash
// windows, so no real window needs a click. Exceptions thrown from the event loop add to answers;
// tests that call GlobalMethods::HandleException directly bypass that list and check the returned
// value instead.
class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalMethods::Install(kBuildDate);
        // What the application object does with an unhandled exception.
        Runtime::SetUnhandledExceptionHandler([this](std::exception_ptr e) {
            const bool handled = session.Slots().handleException(e);
            // Reached only when handleException returns. If it throws, answers stays unchanged,
            // which is how a handler that was abandoned differs from one that answered false.
            answers.append(handled);
            return handled;
        });
        session.AnswerModals([this](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
            if (kind == QLatin1String("crash-reporter")) {
                // Recorded before the hook runs, so a report whose hook throws is still counted.
                reports.append(args.value(QStringLiteral("text")).toString());
                if (duringReport) {
                    duringReport();
                }
                // An invalid QVariant is still an answer; only nullopt below means that the window
                // kind is not scripted.
                return QVariant();
            }
            if (kind == QLatin1String("crash-quit")) {
                ++quitQuestions;
                return QVariant(0); // Keep Open
            }
            return std::nullopt;
        });
    }
    void TearDown() override { session.End(); }
    qvtest::Session session;

    QStringList reports;
    QList<bool> answers;
    int quitQuestions = 0;
    // Runs while the first HandleException call is still inside its report. Empty by default,
    // hence the test before the call: calling an empty std::function throws.
    std::function<void()> duringReport;
};

// A menu command, a cooperative thread and a timer, each throwing from the
// event loop.
using Road = std::function<void()>;

} // namespace

TEST_F(CrashHandlerTest, EveryRoadOpensTheReportAndKeepOpenGoesOn) {
    struct Case {
        const char* what;
        std::function<void(Road)> start;
    };
    QAction menuCommand(QStringLiteral("Do Something"));
    Thread fiber;
    const QList<Case> cases = {
        {"menu command",
         [&](Road r) {
             QObject::disconnect(&menuCommand, nullptr, nullptr, nullptr);
             QObject::connect(&menuCommand, &QAction::triggered, &menuCommand, r);
             // Queued, so the throw comes out of the event loop and not through c.start into the
             // test body.
             QMetaObject::invokeMethod(&menuCommand, &QAction::trigger, Qt::QueuedConnection);
         }},
        {"cooperative thread",
         [&](Road r) {
             fiber.OnRun = r;
             fiber.Start();
         }},
        {"timer", [&](Road r) { QTimer::singleShot(0, qApp, r); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        // n is captured by value because the road runs after start has returned. The first pass
        // throws "road 1" with number -1, the second "road 2" with -2.
        c.start([n] {
            InvalidArgumentException e(QStringLiteral("road %1").arg(n), -n);
            e.SetTrail(QStringLiteral("\nWindow.Handler"));
            throw e;
        });
        // The answer is appended last, after the report and the quit question, so once it is there
        // the other counters are final for this pass.
        ASSERT_TRUE(qvtest::WaitUntil([&] { return answers.size() == n; }));
        EXPECT_TRUE(answers.last());
        EXPECT_FALSE(GlobalMethods::AppCrashed());
        ASSERT_EQ(reports.size(), n);
        // The head of the report is checked by index from the front, message and number from the
        // back. value() yields an empty string for a missing line, so a report that is too short
        // fails the comparison instead of reading out of range.
        const QStringList lines = reports.last().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QStringLiteral("Error Type: InvalidArgumentException"));
        EXPECT_EQ(lines.value(2), QStringLiteral("Window.Handler"));
        EXPECT_EQ(lines.value(3), QStringLiteral("-"));
        EXPECT_EQ(lines.value(lines.size() - 2), QStringLiteral("road %1").arg(n));
        EXPECT_EQ(lines.last(), QStringLiteral("Error Number: %1").arg(-n));
        EXPECT_EQ(quitQuestions, n);
    }
}

TEST_F(CrashHandlerTest, SecondExceptionDuringAReportIsLeftToTheRunTime) {
    // Starts as true so that the check below also fails if the hook never ran.
    bool inner = true;
    duringReport = [&] {
        inner = GlobalMethods::HandleException(std::make_exception_ptr(IOException(QStringLiteral("second"))));
    };
    EXPECT_TRUE(GlobalMethods::HandleException(std::make_exception_ptr(IOException(QStringLiteral("first")))));
    EXPECT_FALSE(inner);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(quitQuestions, 1);
}

TEST_F(CrashHandlerTest, ExceptionInsideTheHandlerLeavesTheGuardClear) {
    duringReport = [] { throw NilObjectException(QStringLiteral("the window could not be built")); };
    // Called directly, since an exception thrown from the event loop would not pass through
    // EXPECT_THROW.
    EXPECT_THROW(GlobalMethods::HandleException(std::make_exception_ptr(IOException(QStringLiteral("first")))),
                 NilObjectException);
    EXPECT_FALSE(GlobalMethods::AppCrashed());
    // Without this the next report would throw as well.
    duringReport = nullptr;
    EXPECT_TRUE(GlobalMethods::HandleException(std::make_exception_ptr(IOException(QStringLiteral("next")))));
    // Two: the report that the hook broke off and the whole one after it.
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(CrashHandlerTest, ExceptionWhileTheReportWindowIsBuiltLeavesTheGuardClear) {
    // The report window's construction fails after all its controls exist; the
    // exception that was being reported came from a timer, as in the program.
    int builds = 0;
    // Installing again with a hook replaces the plain setup; the hook throws on the window being
    // built.
    GlobalMethods::Install(kBuildDate, [&builds](WNDCrashReporter&) {
        ++builds;
        throw NilObjectException(QStringLiteral("the report window could not be built"));
    });
    QTimer::singleShot(0, qApp, [] { throw IOException(QStringLiteral("first"), 1); });
    // Waits on builds, because this exception never adds an answer.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return builds == 1; }));
    // Gives a late answer, report or leftover window time to show before the checks that there is
    // none.
    qvtest::Pump(50);
    EXPECT_FALSE(GlobalMethods::AppCrashed());
    EXPECT_TRUE(answers.isEmpty()) << "the handler was left by the exception, it answered nothing";
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(quitQuestions, 0);
    for (Window* w : Window::AllWindows()) {
        EXPECT_EQ(qobject_cast<WNDCrashReporter*>(w), nullptr) << "a half-built report window stayed behind";
    }

    // The next exception opens a whole report.
    GlobalMethods::Install(kBuildDate);
    QTimer::singleShot(0, qApp, [] { throw IOException(QStringLiteral("next"), 2); });
    // One, not two: the failed attempt left no answer behind.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return answers.size() == 1; }));
    EXPECT_TRUE(answers[0]);
    ASSERT_EQ(reports.size(), 1);
    const QStringList lines = reports[0].split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("Error Type: IOException"));
    EXPECT_EQ(lines.value(lines.size() - 2), QStringLiteral("next"));
    EXPECT_EQ(lines.last(), QStringLiteral("Error Number: 2"));
    EXPECT_EQ(quitQuestions, 1);
    EXPECT_FALSE(GlobalMethods::AppCrashed());
}

TEST_F(CrashHandlerTest, RealWindowsDismissThenKeepOpen) {
    // Only the windows themselves answer here.
    session.AnswerModals(nullptr);
    QStringList seen;
    // HandleException blocks while its windows are open, so the clicks must come from timers. This
    // function polls every 20 ms and captures itself by reference to schedule its next run.
    std::function<void()> drive = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* reporter = qobject_cast<WNDCrashReporter*>(w);
            // A dismissed window can still be listed while it closes; skipping it avoids a second
            // click and duplicate entries in seen.
            if (reporter && reporter->isVisible() && !reporter->IsClosing()) {
                seen << QStringLiteral("reporter:") + reporter->Title();
                seen << reporter->txtCrashReport->Text().section(QLatin1Char('\n'), 0, 0);
                EXPECT_TRUE(reporter->btnSubmitReport->isEnabled());
                EXPECT_FALSE(reporter->arwBusy->isVisible());
                reporter->btnQuit->click();
                // Polling goes on after the dismissal because the quit question comes next.
                QTimer::singleShot(20, qApp, drive);
                return;
            }
            auto* quit = qobject_cast<WNDCrashQuit*>(w);
            if (quit && quit->isVisible() && !quit->IsClosing()) {
                seen << QStringLiteral("quit");
                EXPECT_FALSE(quit->btnKeepOpen->isDefault());
                EXPECT_FALSE(quit->btnForceQuit->isDefault());
                quit->btnKeepOpen->click();
                // No new timer here: Keep Open is the last step, and drive must not run after this
                // test's locals are gone.
                return;
            }
        }
        QTimer::singleShot(20, qApp, drive);
    };
    QTimer::singleShot(20, qApp, drive);
    EXPECT_TRUE(GlobalMethods::HandleException(std::make_exception_ptr(XmlException(QStringLiteral("bad")))));
    // The exact list proves order and number: one reporter, which adds its title and first line,
    // then one quit question.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("reporter:Crash Reporter"), QStringLiteral("Error Type: XmlException"),
                                 QStringLiteral("quit")}));
    EXPECT_FALSE(GlobalMethods::AppCrashed());
}
