// Reading result pages within a budget: the same captures as Qt's own regular
// expressions on the engines' pages, and a page that makes an expression
// backtrack without end is given up instead of freezing the check.

#include "TestSupport.h"
#include "check/PageMatcher.h"
#include "check/ResultPage.h"
#include "db/SeedEngines.h"
#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString Fixture(const QString& name) {
    QFile f(qvtest::Fixture(QStringLiteral("db/engine-pages/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// An earlier form of a seeded expression: its open ".+?" parts run to the end
// of the page from every result that almost matches.
const char* kBacktracking =
    R"re(<h2 class="b-serp-item__title">\n<b class="b-serp-item__number">\d+</b>\n<a class="b-serp-item__title-link" tabindex="\d+" href="([^"]+)" onmousedown=".+?><span>(.+?)</span></a>)re";

// About 2.8 MB of results that match all but their end.
QString AlmostMatchingPage() {
    const QString block = QStringLiteral("<h2 class=\"b-serp-item__title\">\n<b class=\"b-serp-item__number\">1</b>\n"
                                         "<a class=\"b-serp-item__title-link\" tabindex=\"1\" href=\"http://x.test/\" "
                                         "onmousedown=\"x\"><span>title</span></b>\n");
    return block.repeated(16000);
}

} // namespace

TEST(PageMatcher, FindsWhatQtFindsOnEveryEnginePage) {
    QFile manifestFile(qvtest::Fixture(QStringLiteral("db/engine-pages/manifest.json")));
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
    for (char label = 'A'; label <= 'K'; ++label) {
        SCOPED_TRACE(std::string(1, label));
        const QString page = Fixture(manifest.value(QString(QLatin1Char(label))).toObject().value("page").toString());
        const QString expression = SeedEngines::Expression(label);
        const QRegularExpression qt(expression, QRegularExpression::DotMatchesEverythingOption);
        QList<QStringList> expected;
        for (auto it = qt.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            expected.append({m.captured(1), m.captured(2)});
        }
        PageMatcher ours(expression);
        ASSERT_TRUE(ours.IsValid()) << ours.ErrorString().toStdString();
        QList<QStringList> found;
        EXPECT_EQ(ours.MatchAll(page, &found), PageMatcher::Outcome::Done);
        EXPECT_EQ(found, expected);
        EXPECT_FALSE(found.isEmpty());
    }
}

TEST(PageMatcher, EdgeCasesOfExpressionsAndPages) {
    struct Case {
        const char* name;
        QString expression;
        QString page;
        PageMatcher::Outcome outcome;
        QList<QStringList> matches;
    };
    const Case cases[] = {
        {"empty matches move on",
         QStringLiteral("(x?)(y?)"),
         QStringLiteral("ab"),
         PageMatcher::Outcome::Done,
         {{"", ""}, {"", ""}, {"", ""}}},
        {"an unset group reads empty",
         QStringLiteral("(a)|(b)"),
         QStringLiteral("b"),
         PageMatcher::Outcome::Done,
         {{"", "b"}}},
        {"dot crosses lines",
         QStringLiteral("<a>(.*?)</a>(.)"),
         QStringLiteral("<a>x\ny</a>\n"),
         PageMatcher::Outcome::Done,
         {{"x\ny", "\n"}}},
        {"text beyond the basic plane",
         QStringLiteral("(\\S)(\\S)"),
         QStringLiteral("\U0001F600\u00e9"),
         PageMatcher::Outcome::Done,
         {{QStringLiteral("\U0001F600"), QStringLiteral("\u00e9")}}},
        {"nested repeats on a long run",
         QStringLiteral("((a+)+)+(b)"),
         QString(40, QLatin1Char('a')) + QStringLiteral("!b"),
         PageMatcher::Outcome::OverBudget,
         {}},
        {"half a surrogate pair",
         QStringLiteral("(a)(b)"),
         QString(QChar(0xD800)) + QStringLiteral("ab"),
         PageMatcher::Outcome::Failed,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageMatcher m(c.expression);
        ASSERT_TRUE(m.IsValid()) << m.ErrorString().toStdString();
        QList<QStringList> found;
        EXPECT_EQ(m.MatchAll(c.page, &found), c.outcome);
        if (c.outcome == PageMatcher::Outcome::Done) {
            EXPECT_EQ(found, c.matches);
        }
    }
    PageMatcher broken(QStringLiteral("(unclosed"));
    EXPECT_FALSE(broken.IsValid());
    EXPECT_FALSE(broken.ErrorString().isEmpty());
}

TEST(ResultPageBudget, APageThatMakesTheExpressionBacktrackIsGivenUp) {
    const QString page = AlmostMatchingPage();
    const auto given = ResultPage::Parse(page, QString::fromLatin1(kBacktracking));
    ASSERT_FALSE(given);
    EXPECT_TRUE(ResultPage::IsOverBudget(given.failure()));
    EXPECT_FALSE(given.failure().message.isEmpty());

    // The seeded expression of that engine reads the same page to its end, and
    // its own page as before.
    const auto read = ResultPage::Parse(page, SeedEngines::Expression('K'));
    EXPECT_TRUE(read) << (read ? std::string() : read.failure().message.toStdString());
    const auto own = ResultPage::Parse(Fixture(QStringLiteral("K.html")), SeedEngines::Expression('K'));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->size(), 2);
}

// A hostile engine's 30 MB page of cheap matches, read on a cooperative thread
// as the rank check's parser reads it: the event loop runs throughout. Links
// the check can use (read as far as the depth's 50 results), and links that
// come out empty once cleaned (read to the end or to the page's time budget).
TEST(ResultPageBudget, AHugePageOfCheapMatchesNeverHoldsUpTheEventLoop) {
    struct Case {
        const char* name;
        QString unit;
        qsizetype results;
    };
    const Case cases[] = {
        {"usable links", QStringLiteral("<a class=\"r\" href=\"http://cheap.example/\">x</a>"), 50},
        {"links that clean to nothing", QStringLiteral("<a class=\"r\" href=\"<b>\">x</a>"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = c.unit.repeated(30 * 1024 * 1024 / c.unit.size());
        QList<ResultPage::Result> results;
        bool done = false;
        Thread parser;
        parser.OnRun = [&] {
            results =
                ResultPage::Parse(page, QStringLiteral("<a class=\"r\" href=\"([^\"]+)\">(.*?)</a>"), 50).valueOr({});
            done = true;
        };
        qvtest::EventLoopGaps gaps;
        parser.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return done; }));
        EXPECT_LE(gaps.Longest(), qvtest::kTurningLoopMs) << "longest event-loop gap in ms";
        EXPECT_EQ(results.size(), c.results);
    }
}

// The budget counts the processor time the page takes, not the time the
// machine takes from it: matches whose handling waits (here it sleeps, as a
// thread waits for a processor on a busy machine) are read to the end however
// long that takes on the clock.
TEST(ResultPageBudget, TheBudgetCountsTheWorkNotTheWaits) {
    PageMatcher m(QStringLiteral("<i>(\\d+)</i>"));
    ASSERT_TRUE(m.IsValid());
    QString page;
    for (int i = 0; i < 60; ++i) {
        page += QStringLiteral("<i>%1</i>").arg(i);
    }
    int seen = 0;
    const auto outcome = m.MatchEach(
        page,
        [&](const QStringList& captures) {
            EXPECT_EQ(captures.value(0), QString::number(seen));
            ++seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return true;
        },
        300); // 600 ms of waits
    EXPECT_EQ(outcome, PageMatcher::Outcome::Done);
    EXPECT_EQ(seen, 60);
}
