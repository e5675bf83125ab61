// The websites list shows each website's keyword count: repainted again and
// again it counts each website once while nothing changes, and shows the
// file's count after any change (an import, another process).

#include "MainFixture.h"
#include "QueryPlans.h"

namespace {

const QString kWebsiteCount = QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=?");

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
    repaint(30);
    EXPECT_GT(trace.Runs(kWebsiteCount), 0) << "the repaints show the counts";
    EXPECT_LE(trace.Runs(kWebsiteCount), 3);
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
    int before = trace.Runs(kWebsiteCount);
    repaint(30);
    EXPECT_LE(trace.Runs(kWebsiteCount), before + 3);
    expectShown("after another process wrote");

    // An import of many keywords: the website's new count is counted in parts
    // and kept by the import, so no repaint counts its keywords in one go.
    QStringList many;
    for (int i = 0; i < 30000; ++i) {
        many << QStringLiteral("imported %1").arg(i);
    }
    Select(w, gamma);
    before = trace.Runs(kWebsiteCount);
    ASSERT_TRUE(w->LoadKeywords(many, -1));
    repaint(30);
    EXPECT_LE(trace.Runs(kWebsiteCount), before + 2) << "alpha and beta only";
    expectShown("after an import");
    EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(gamma)),
              QStringLiteral("30000"));

    // Keywords deleted in the window.
    Select(w, alpha);
    w->LSTKeyWORDS->SetListIndex(0);
    answerOK = true;
    w->DeleteKeyWord();
    repaint(3);
    expectShown("after a keyword was deleted");
    EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(alpha)), QStringLiteral("2"));
}

// At start the first frame reads no count: the websites show without their
// badges in it, and right after it each count is read in parts (never in one
// statement inside a paint) and shows once known.
TEST_F(MainFixture, TheFirstFrameReadsNoCountAndTheCountsFollowInParts) {
    Seed();
    WNDMain* w = Open();
    const QList<qint64> sites = {alpha, beta, gamma};
    // Another process writes, so no count the window kept is trusted any more.
    QByteArray err;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                           {db()->DataBaseFile,
                            QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (%1,'by hand')").arg(beta)},
                           nullptr, &err),
        0)
        << err.constData();
    w->CountKeywordsAfterFirstFrame();
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    w->LSTWebSites->grab();
    EXPECT_TRUE(trace.Statements().isEmpty())
        << "the first frame read " << trace.Statements().join(u'\n').toStdString();
    for (qint64 site : sites) {
        EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(site)),
                  QStringLiteral("*nobutton*"))
            << "website " << site << " shows no count before it is read";
    }
    auto shownAsInFile = [&] {
        for (qint64 site : sites) {
            if (w->LSTWebSites->getButtonCaptionForRow(w->LSTWebSites->GetWebsiteRowByID(site)) !=
                Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(site))) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(qvtest::WaitUntil(shownAsInFile)) << "the counts follow the first frame";
    EXPECT_EQ(trace.Runs(kWebsiteCount), 0) << "counted in parts, not in one statement";
    // Once every count is known, the list reads them as it always does.
    w->LSTWebSites->grab();
    EXPECT_EQ(trace.Runs(kWebsiteCount), 0);
}

} // namespace
