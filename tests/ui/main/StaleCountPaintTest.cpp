// The websites list beside a website of many keywords whose kept count has
// gone stale (another process wrote, the window's own edit elsewhere, an
// import's end, an import into a website not shown): a repaint reads only
// counts bounded by RankDB::kFewToCount, the large website's count follows in
// parts after it, and a later change starts that again. The recount in parts
// never falls back to one statement over the website, however the file
// changes under it.

#include "MainFixture.h"
#include "QueryPlans.h"
#include "runtime/AppRegistry.h"

#include <functional>

namespace stalecountpaint {

const QString kAtOnce = QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=?");
const QString kBounded = QStringLiteral("SELECT count(*) FROM (SELECT id FROM keywords WHERE urlid=? LIMIT ?)");
const QString kPart =
    QStringLiteral("SELECT count(*),max(id) FROM (SELECT id FROM keywords WHERE urlid=? AND id>? ORDER BY id LIMIT ?)");

// Writes through the sqlite3 tool, a connection of another process.
void WriteElsewhere(const QString& file, const QString& sql) {
    QByteArray err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")), {file, sql}, nullptr, &err), 0)
        << err.constData();
}

// `count` keywords for the website, added by another process.
QString ManyFor(qint64 site, qint64 count, const char* prefix) {
    return QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) INSERT INTO "
                          "keywords (urlid,keyword) SELECT %2, '%3 '||i FROM k")
        .arg(count)
        .arg(site)
        .arg(QString::fromLatin1(prefix));
}

class StaleCounts : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        db()->CommitDB();
        // More than two parts of the recount, so that it pauses between them.
        WriteElsewhere(dbFile(), ManyFor(gamma, 2 * RankDB::kCountPart + 7, "many"));
        w = Open();
        Select(w, alpha);
    }
    QString Shown(qint64 site) const {
        return w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(site));
    }
    QString InFile(qint64 site) {
        return Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(site));
    }
    // One paint of the websites list; every statement it ran (on the trace
    // the test holds: a connection has one), with its values.
    QStringList Paint(const qvtest::StatementTrace& trace) {
        QHash<QString, qsizetype> before;
        for (const QString& sql : trace.Statements()) {
            before.insert(sql, trace.WithValues(sql).size());
        }
        w->LSTWebSites->grab();
        QStringList ran;
        for (const QString& sql : trace.Statements()) {
            ran << trace.WithValues(sql).mid(before.value(sql));
        }
        return ran;
    }
    // The paint counted nothing but a website of fewer than kFewToCount.
    static void ExpectBounded(const QStringList& ran) {
        for (const QString& sql : ran) {
            EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT count(*) FROM (SELECT id FROM keywords WHERE urlid=")) &&
                        sql.endsWith(QStringLiteral(" LIMIT %1)").arg(RankDB::kFewToCount)))
                << "a paint ran " << sql.toStdString();
        }
    }

    WNDMain* w = nullptr;
};

// Each road that leaves the large website's kept count stale, in turn on the
// same window: each repaint is bounded, the count follows in parts, and the
// next change (after the pass before has ended) is counted again.
TEST_F(StaleCounts, ARepaintBesideALargeWebsiteWhoseCountIsStaleReadsOnlyBoundedCounts) {
    struct Road {
        const char* name;
        std::function<void()> change;
    };
    const Road roads[] = {
        {"the window opened, nothing counted yet", [] {}},
        {"another process adds a keyword to the large website",
         [&] {
             WriteElsewhere(dbFile(),
                            QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (%1,'by hand')").arg(gamma));
         }},
        {"a keyword added in the window to another website",
         [&] {
             w->AddNewKeyword();
             TypeAndCommit(w->LSTKeyWORDS, QStringLiteral("typed beside the large one"));
         }},
        {"a Termquarry import into the large website ends",
         [&] {
             WriteElsewhere(dbFile(), ManyFor(gamma, 5000, "from termquarry"));
             ASSERT_TRUE(AppRegistry::Get().keywordsImported);
             AppRegistry::Get().keywordsImported();
         }},
        {"the window imports into the large website while another is shown",
         [&] { ASSERT_TRUE(w->LoadKeywords(ManyKeywords(3000), gamma)); }},
    };
    qvtest::StatementTrace whole(db()->LinksDb->Handle());
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.change();
        const int partsBefore = whole.Runs(kPart);
        const QStringList ran = Paint(whole);
        ExpectBounded(ran);
        EXPECT_TRUE(
            ran.contains(QStringLiteral("SELECT count(*) FROM (SELECT id FROM keywords WHERE urlid=%1 LIMIT %2)")
                             .arg(gamma)
                             .arg(RankDB::kFewToCount)))
            << "the paint found the large website's count stale";
        const QString inFile = InFile(gamma);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return Shown(gamma) == inFile; }))
            << "shown " << Shown(gamma).toStdString() << ", in the file " << inFile.toStdString();
        EXPECT_GE(whole.Runs(kPart), partsBefore + 3) << "counted in parts after the paint";
        for (qint64 site : {alpha, beta}) {
            EXPECT_EQ(Shown(site), InFile(site)) << "website " << site;
        }
        // Kept now: the next paint counts nothing.
        EXPECT_EQ(Paint(whole), QStringList());
    }
    EXPECT_EQ(whole.Runs(kAtOnce), 0) << whole.WithValues(kAtOnce).join('\n').toStdString();
}

// The recount in parts, as the import and the websites list run it: the file
// changed in its pauses (by this connection and by another process) is
// counted again in parts, kept once a pass saw no change, and answered
// without being kept when every pass saw one; never in one statement.
TEST_F(StaleCounts, ARecountThatTheFileChangesUnderCountsAgainInPartsOnly) {
    // A change by this connection runs no event loop, so no other count (the
    // window's own pass) runs meanwhile; another process's write waits for
    // the tool, with the loop turning.
    const auto here = [&](int n, int pause) {
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (?,?)"),
                                     {gamma, QStringLiteral("paused %1 %2").arg(n).arg(pause)}));
        ASSERT_TRUE(db()->CommitDB());
    };
    const auto elsewhere = [&](int n, int pause) {
        WriteElsewhere(dbFile(), QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (%1,'elsewhere %2 %3')")
                                     .arg(gamma)
                                     .arg(n)
                                     .arg(pause));
    };
    struct Case {
        const char* name;
        int changedPauses; // the first pauses that change the file
        std::function<void(int, int)> change;
        bool kept;
    };
    const Case cases[] = {
        {"nothing changes", 0, here, true},
        {"another process writes in the first pass", 1, elsewhere, true},
        {"this connection writes in the first two passes", 5, here, true},
        {"this connection writes in every pause", 1 << 20, here, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        here(n, 0); // the kept count, if any, gone stale
        qvtest::StatementTrace trace(db()->LinksDb->Handle());
        int pauses = 0;
        const int counted = db()->RecountKeywordsForURL(gamma, [&] {
            if (pauses++ < c.changedPauses) {
                c.change(n, pauses);
            }
        });
        EXPECT_EQ(trace.Runs(kAtOnce), 0) << "never one statement over the website";
        // Three parts a pass: two pauses inside it, one before the next.
        EXPECT_LE(pauses, RankDB::kRecountPasses * 3) << "a bounded number of passes";
        if (c.kept) {
            EXPECT_EQ(QString::number(counted), InFile(gamma));
        }
        const int parts = trace.Runs(kPart);
        const std::optional<int> known = db()->KeywordsCountForURLIfFew(gamma);
        EXPECT_EQ(known.has_value(), c.kept);
        if (known) {
            EXPECT_EQ(QString::number(*known), InFile(gamma));
        }
        EXPECT_EQ(trace.Runs(kPart), parts);
        // Whatever the recount left, a paint stays bounded and the count follows.
        ExpectBounded(Paint(trace));
        const QString inFile = InFile(gamma);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return Shown(gamma) == inFile; }));
        EXPECT_EQ(trace.Runs(kAtOnce), 0);
    }
}

} // namespace stalecountpaint
