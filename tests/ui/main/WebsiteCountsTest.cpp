// The websites list shows each website's keyword count: repainted again and
// again it counts each website once while nothing changes, and shows the
// file's count after any change (an import, another process).

#include "MainFixture.h"
#include "QueryPlans.h"
#include "runtime/SQLiteCheckpoints.h"

#include <QTimer>

namespace {

const QString kWebsiteCount = QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=?");
// A website of few keywords is counted by the statement bounded by RankDB::kFewToCount.
const QString kFewCount = QStringLiteral("SELECT count(*) FROM (SELECT id FROM keywords WHERE urlid=? LIMIT ?)");

// The website's keywords counted in one statement, as the trace writes it.
QString CountedAtOnce(qint64 site) {
    return QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=%1").arg(site);
}

TEST_F(MainFixture, TheWebsitesListCountsEachWebsiteOnceWhileNothingChanges) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    const QList<qint64> sites = {alpha, beta, gamma};
    // What the list shows for each website against what the file holds now.
    auto expectShown = [&](const char* when) {
        for (qint64 site : sites) {
            EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(site)),
                      Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(site)))
                << when << ", website " << site;
        }
    };
    auto repaint = [&](int times) {
        for (int i = 0; i < times; ++i) {
            w->LSTWebSites->grab();
        }
    };
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    const auto counts = [&] { return trace.Runs(kWebsiteCount) + trace.Runs(kFewCount); };
    repaint(30);
    EXPECT_GT(counts(), 0) << "the repaints show the counts";
    EXPECT_LE(counts(), 3);
    expectShown("at first");

    // Another process adds a keyword: counted again once.
    QByteArray err;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                           {db()->DataBaseFile,
                            QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (%1,'by hand')").arg(beta)},
                           nullptr, &err),
        0)
        << err.constData();
    int before = counts();
    repaint(30);
    EXPECT_LE(counts(), before + 3);
    expectShown("after another process wrote");

    // An import of many keywords: the website's new count is counted in parts
    // and kept by the import, so no repaint counts its keywords in one go
    // (however many repaints the import's own window caused: the case below).
    const QStringList many = ManyKeywords(30000);
    Select(w, gamma);
    const QString gammaAtOnce = CountedAtOnce(gamma);
    const auto gammaCounts = [&] { return trace.WithValues(kWebsiteCount).count(gammaAtOnce); };
    const qsizetype gammaBefore = gammaCounts();
    ASSERT_TRUE(w->LoadKeywords(many, -1));
    // However late the checkpoint thread's passes come after the import (on a
    // busy machine, after the count was kept), they leave the count trusted.
    const int passes = SQLiteCheckpoints::Done(*db()->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SQLiteCheckpoints::Done(*db()->LinksDb) > passes + 1; }));
    before = counts();
    repaint(30);
    EXPECT_LE(counts(), before + 2) << "alpha and beta only";
    EXPECT_EQ(gammaCounts(), gammaBefore) << "the imported website is never counted in one go";
    expectShown("after an import");
    EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(gamma)),
              QStringLiteral("30000"));

    // Keywords deleted in the window.
    Select(w, alpha);
    w->LSTKeyWORDS->SetListIndex(0);
    answerOK = true;
    w->DeleteKeyWord();
    repaint(3);
    // The imported website's count follows in parts, after the repaint.
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        return w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(gamma)) ==
               QStringLiteral("30000");
    }));
    expectShown("after a keyword was deleted");
    EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(alpha)), QStringLiteral("2"));
}

// However often the list repaints while an import runs (here on every turn of
// the event loop, from before its first keyword is stored to after its count
// is read), the website being imported is never counted in one statement.
TEST_F(MainFixture, TheWebsiteUnderImportIsNeverCountedInOneGoWhateverTheRepaints) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    const QStringList many = ManyKeywords(30000);
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    int paints = 0;
    QTimer everyTurn;
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, w, [&] {
        w->LSTWebSites->grab();
        ++paints;
    });
    everyTurn.start();
    ASSERT_TRUE(w->LoadKeywords(many, -1));
    everyTurn.stop();
    ASSERT_GT(paints, 2) << "the list repainted while the import ran";
    const QString gammaAtOnce = CountedAtOnce(gamma);
    EXPECT_FALSE(trace.WithValues(kWebsiteCount).contains(gammaAtOnce))
        << trace.WithValues(kWebsiteCount).join('\n').toStdString();
    w->LSTWebSites->grab();
    EXPECT_FALSE(trace.WithValues(kWebsiteCount).contains(gammaAtOnce));
    EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(gamma)),
              QStringLiteral("30000"));
    for (qint64 site : {alpha, beta}) {
        EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(site)),
                  Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(site)))
            << "website " << site;
    }
}

// At start the first frame counts no website of many keywords: a website of
// few shows its count (read by one bounded statement), one of many shows no
// badge in that frame, and right after it its count is read in parts (never
// in one statement inside a paint) and shows once known.
TEST_F(MainFixture, TheFirstFrameCountsNoLargeWebsiteAndItsCountFollowsInParts) {
    Seed();
    WNDMain* w = Open();
    // Another process gives gamma many keywords, so no count the window kept
    // is trusted any more.
    QByteArray err;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                           {db()->DataBaseFile, QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT "
                                                               "i+1 FROM k WHERE i<%1) INSERT INTO keywords "
                                                               "(urlid,keyword) SELECT %2, 'many '||i FROM k")
                                                    .arg(RankDB::kFewToCount)
                                                    .arg(gamma)},
                           nullptr, &err),
        0)
        << err.constData();
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    w->LSTWebSites->grab();
    const QString bounded = QStringLiteral("SELECT count(*) FROM (SELECT id FROM keywords WHERE urlid=? LIMIT ?)");
    for (const QString& sql : trace.Statements()) {
        EXPECT_EQ(sql, bounded) << "the first frame read only bounded counts";
    }
    auto shown = [&](qint64 site) {
        return w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(site));
    };
    auto inFile = [&](qint64 site) {
        return Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(site));
    };
    EXPECT_EQ(shown(alpha), inFile(alpha)) << "a website of few keywords is counted for the first frame";
    EXPECT_EQ(shown(beta), inFile(beta));
    EXPECT_EQ(shown(gamma), QStringLiteral("*nobutton*")) << "a website of many shows no count before it is read";
    ASSERT_TRUE(qvtest::WaitUntil([&] { return shown(gamma) == inFile(gamma); })) << "its count follows the frame";
    EXPECT_EQ(trace.Runs(kWebsiteCount), 0) << "counted in parts, not in one statement";
    // Once every count is known, the list reads them as it always does.
    w->LSTWebSites->grab();
    EXPECT_EQ(trace.Runs(kWebsiteCount), 0);
}

} // namespace
