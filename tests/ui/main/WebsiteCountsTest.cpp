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

} // namespace
