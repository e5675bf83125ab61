/*
 * Checks the parser's page queue and the thread that empties it: pages come back newest first,
 * AddQueue starts the thread when it is idle, and a page that arrives as a run winds down gets a
 * second run. Owner supplies the thread body, and the tests turn the event loop until the state
 * they wait for is reached.
 */
#include "check/ThreadParseSEResult.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A page that answers the query for the keyword.
SearchPage Item(const QString& keyword) {
    auto q = std::make_shared<QKeywords>();
    q->Keyword = keyword;
    SearchPage page;
    page.query = q;
    page.text = QStringLiteral("<html>") + keyword + QStringLiteral("</html>");
    return page;
}

TEST(ParseError, CarriesTheMessageOnly) {
    const ParseError e(QStringLiteral("Could not get parse code for the selected search engine"),
                       QStringLiteral("secret detail"));
    EXPECT_EQ(e.Message(), QStringLiteral("Could not get parse code for the selected search engine"));
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QLatin1String("secret detail")));
    EXPECT_FALSE(e.Trail().contains(QLatin1String("secret detail")));
    EXPECT_EQ(e.ClassName(), QStringLiteral("ParseError"));
}

// The owner's loop, as the rank-check window runs it.
struct Owner {
    ThreadParseSEResult parser;
    QStringList parsed;
    int runs = 0;
    Owner() {
        parser.OnRun = [this] {
            ++runs;
            parser.isWorking = true;
            do {
                if (std::optional<SearchPage> page = parser.NextQueue()) {
                    parsed << page->query->Keyword;
                }
                Thread::Sleep(1);
            } while (parser.HasQueue());
            // From here until the sleep ends the body has left its loop but the thread still runs,
            // so a page added now is not taken by this run.
            parser.isWorking = false;
            Thread::Sleep(20); // end-of-item work that yields
        };
    }
};

TEST(ThreadParseSEResult, LastInFirstOut) {
    ThreadParseSEResult t;
    EXPECT_FALSE(t.NextQueue().has_value());
    EXPECT_FALSE(t.HasQueue());
    // AddQueue starts the thread, so the body must take nothing: the pages stay queued for the
    // direct calls below.
    t.OnRun = [] {};
    t.AddQueue(Item(QStringLiteral("a")));
    t.AddQueue(Item(QStringLiteral("b")));
    t.AddQueue(Item(QStringLiteral("c")));
    const std::optional<SearchPage> last = t.NextQueue();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->query->Keyword, QStringLiteral("c"));
    EXPECT_EQ(last->text, QStringLiteral("<html>c</html>")); // each page keeps its own text
    EXPECT_EQ(t.NextQueue()->query->Keyword, QStringLiteral("b"));
    EXPECT_EQ(t.NextQueue()->query->Keyword, QStringLiteral("a"));
    EXPECT_FALSE(t.NextQueue().has_value());
    EXPECT_FALSE(t.HasQueue());
}

TEST(ThreadParseSEResult, RunningThreadTakesNewItemsAndNoneIsStranded) {
    Owner o;
    o.parser.AddQueue(Item(QStringLiteral("a")));
    EXPECT_TRUE(o.parser.IsRunning());
    o.parser.AddQueue(Item(QStringLiteral("b"))); // running: not started twice
    // Waits on isWorking, not IsRunning(), to land inside the closing sleep. The size check is
    // needed because isWorking may also be false before the body begins.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !o.parser.isWorking && o.parsed.size() == 2; }));
    // Added while the body finishes its end-of-item work: parsed by a new run.
    o.parser.AddQueue(Item(QStringLiteral("late")));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return o.parsed.contains(QStringLiteral("late")) && !o.parser.IsRunning(); }));
    // "b" precedes "a" because both were queued before the body took its first page; "late"
    // accounts for the second run.
    EXPECT_EQ(o.parsed, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("late")}));
    EXPECT_FALSE(o.parser.HasQueue());
    EXPECT_EQ(o.runs, 2);
}

TEST(ThreadParseSEResult, KilledRunIsNotRestarted) {
    Owner o;
    // This body never calls NextQueue(), so "a" is still queued when the kill comes, which is what
    // could prompt a restart.
    o.parser.OnRun = [&o] {
        ++o.runs;
        Thread::Sleep(1000);
    };
    o.parser.AddQueue(Item(QStringLiteral("a")));
    qvtest::Pump(20);
    o.parser.Kill();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !o.parser.IsRunning(); }));
    // Leaves time for a restart to show up as a second run.
    qvtest::Pump(50);
    EXPECT_EQ(o.runs, 1);
    EXPECT_FALSE(o.parser.IsRunning());
}

} // namespace
