// What an operation that can fail answers, and the words a window shows of it.

#include "runtime/Result.h"
#include "runtime/Dialogs.h"

#include <QDebug>
#include <gtest/gtest.h>

namespace {

// The number and the failure both convert to the result, so either can be returned directly: 8
// gives 4, 7 gives the caution "7 is odd."
Result<int> Half(int n) {
    if (n % 2 != 0) {
        return Failures::Caution(QStringLiteral("%1 is odd.").arg(n), QStringLiteral("Only even numbers halve."));
    }
    return n / 2;
}

// Kept outside the test because Qt takes a plain function as message handler, and that cannot
// capture a local variable.
QStringList logged;
void Capture(QtMsgType, const QMessageLogContext&, const QString& text) {
    logged << text;
}

} // namespace

TEST(Result, AnswersTheValueOrTheFailureAndShowsNothing) {
    // Emptied first, so that the check for an empty log further down speaks for this test alone.
    Dialogs::ClearMessageLog();
    const Result<int> four = Half(8);
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, 4);
    Result<int> odd = Half(7);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.valueOr(-1), -1);
    EXPECT_EQ(odd.failure().message, QStringLiteral("7 is odd."));
    EXPECT_EQ(odd.failure().severity, Failures::Severity::Caution);
    // The trail grows on the way up and stays out of the words shown.
    odd.Through(QStringLiteral("Halver::Run")).Through(QStringLiteral("Window::Halve"));
    // Each Through adds its name at the end, so the innermost place comes first.
    EXPECT_EQ(odd.failure().trail, (QStringList{"Halver::Run", "Window::Halve"}));
    EXPECT_EQ(odd.failure().Text(), QStringLiteral("7 is odd.\n\nOnly even numbers halve."));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << "a result is never shown by itself";

    // The log names the trail.
    logged.clear();
    qInstallMessageHandler(Capture);
    Failures::Log(odd.failure());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("Halver::Run < Window::Halve"))) << logged[0].toStdString();

    Result<void> done;
    EXPECT_TRUE(done);
    // The call must be accepted on a success too, so callers can pass a result on without testing
    // it first.
    done.Through(QStringLiteral("nowhere")); // a success has no trail to grow
    const Result<void> refused = Failures::Stop(QStringLiteral("Refused."));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().severity, Failures::Severity::Stop);
    EXPECT_EQ(refused.failure().Text(), QStringLiteral("Refused."));
}

// Two carriage returns or two CR LF pairs count as a blank line like two line feeds. Only the
// first one splits; a later one stays in the explanation as line feeds, and a single line break
// does not split.
TEST(Result, AProgramTextSplitsAtItsFirstBlankLine) {
    struct Case {
        const char* text;
        const char* message;
        const char* explanation;
    };
    const Case cases[] = {
        {"Saved.", "Saved.", ""},
        {"Not saved\n\nThe disk is full.", "Not saved", "The disk is full."},
        {"Not saved\r\rThe disk is full.\r\rTry another disk.", "Not saved", "The disk is full.\n\nTry another disk."},
        {"Not saved\r\n\r\nThe disk is full.", "Not saved", "The disk is full."},
        {"One line\nand another", "One line\nand another", ""},
    };
    for (const Case& c : cases) {
        const Failures::Failure f = Failures::FromText(QString::fromUtf8(c.text));
        EXPECT_EQ(f.message, QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(f.explanation, QString::fromUtf8(c.explanation)) << c.text;
        // The text carries no severity, so each of these failures comes out as Stop.
        EXPECT_EQ(f.severity, Failures::Severity::Stop);
    }
}
