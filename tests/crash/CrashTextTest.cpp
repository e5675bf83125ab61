// The crash text of an exception: its lines in order for the shapes an
// exception comes in, and a call stack that names the functions it passed.

#include "crash/CrashText.h"
#include "runtime/RuntimeException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Runs the thrower and hands back what it threw, of whatever type, since even an int is caught.
// The returned pointer keeps the exception alive after the handler ends; it is null when nothing
// was thrown.
std::exception_ptr Capture(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

TEST(CrashText, LinesFollowTheExceptionsShape) {
    struct Case {
        const char* what;
        std::function<void()> thrower;
        QString type;
        QStringList trail;
        bool hasStack;
        QString message;
        // The text expected after "Error Number: ", which is "0" for exceptions that carry no
        // number of their own.
        QString number;
    };
    const QList<Case> cases = {
        {"trail, message, stack",
         [] {
             NilObjectException e(QStringLiteral("nothing there"), 12);
             // The trail begins with a newline, yet the case expects just the two names, so that
             // newline must not show up as an empty line.
             e.SetTrail(QStringLiteral("\nInner.Method\nOuter.Method"));
             throw e;
         },
         QStringLiteral("NilObjectException"),
         {QStringLiteral("Inner.Method"), QStringLiteral("Outer.Method")},
         true,
         QStringLiteral("nothing there"),
         QStringLiteral("12")},
        {"empty trail",
         [] { throw IOException(QStringLiteral("disk gone"), 5); },
         QStringLiteral("IOException"),
         {},
         true,
         QStringLiteral("disk gone"),
         QStringLiteral("5")},
        {"empty message, negative number",
         [] { throw RuntimeException(QString(), -43); },
         QStringLiteral("RuntimeException"),
         {},
         true,
         QString(),
         QStringLiteral("-43")},
        {"no stack: a standard exception",
         [] { throw std::out_of_range("vector index"); },
         QStringLiteral("std::out_of_range"),
         {},
         false,
         QStringLiteral("vector index"),
         QStringLiteral("0")},
        {"no stack, no message",
         [] { throw 42; },
         QStringLiteral("unknown exception"),
         {},
         false,
         QString(),
         QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CrashText::Pieces p = CrashText::Build(Capture(c.thrower));
        EXPECT_EQ(p.message.isEmpty(), c.message.isEmpty());
        const QStringList lines = p.Whole().split(QLatin1Char('\n'));
        int i = 0;
        // Past the end of the list, value() gives an empty string, so a text that is too short
        // fails an expectation instead of stopping the program.
        EXPECT_EQ(lines.value(i++), QStringLiteral("Error Type: ") + c.type);
        EXPECT_EQ(lines.value(i++), QString());
        for (const QString& t : c.trail) {
            EXPECT_EQ(lines.value(i++), t);
        }
        EXPECT_EQ(lines.value(i++), QStringLiteral("-"));
        // Lines after the stack: the number alone, or an empty line, the message and the number.
        // This holds for messages of one line; a further line would be counted as stack.
        const int tail = c.message.isEmpty() ? 1 : 3;
        // The stack's depth varies, so its size is what the known lines leave over. For the
        // out_of_range case the text has 7 lines, i is 3 after "-" and the tail is 3, which leaves
        // 1, the empty line.
        const int stackLines = int(lines.size()) - i - tail;
        if (c.hasStack) {
            EXPECT_GE(stackLines, 2);
            for (int s = 0; s < stackLines; ++s) {
                // Each stack line starts with its own index, counted from 0, and a space.
                EXPECT_TRUE(lines.value(i + s).startsWith(QString::number(s) + QLatin1Char(' ')))
                    << lines.value(i + s).toStdString();
            }
        } else {
            // An empty stack leaves one empty line after "-".
            EXPECT_EQ(stackLines, 1);
            EXPECT_EQ(lines.value(i), QString());
        }
        i += stackLines;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(lines.value(i++), QString());
            EXPECT_EQ(lines.value(i++), c.message);
        }
        EXPECT_EQ(lines.value(i++), QStringLiteral("Error Number: ") + c.number);
        EXPECT_EQ(i, lines.size());
    }
}

TEST(CrashText, AddressWithoutSymbolIsWrittenInHex) {
    // The address is only looked up, not read through; with no symbol to name, the line is the
    // index and the address in hex.
    void* addresses[] = {reinterpret_cast<void*>(quintptr(0x10))};
    const QStringList lines = CrashText::StackLines(addresses, 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("0 0x10"));
}

// A named function of this test program, kept out of line so it shows in the stack.
[[gnu::noinline]] void QvCrashTextThrowingFunction() {
    throw IOException(QStringLiteral("from a named function"), 7);
}

TEST(CrashText, StackNamesTheFunctionThatThrew) {
    const CrashText::Pieces p = CrashText::Build(Capture([] { QvCrashTextThrowingFunction(); }));
    // The parentheses are part of the match, so the name must appear in its readable C++ form; a
    // mangled name would not contain them.
    EXPECT_TRUE(p.trailAndStack.contains(QStringLiteral("QvCrashTextThrowingFunction()")))
        << p.trailAndStack.toStdString();
    EXPECT_TRUE(p.trailAndStack.contains(QStringLiteral("test_crash "))) << p.trailAndStack.toStdString();
}
