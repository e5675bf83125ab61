#include "companions/KeywordImport.h"
#include "CompanionFixtures.h"
#include "companions/CompanionFiles.h"
#include "companions/TermquarryDB.h"
#include "db/RankDB.h"
#include "runtime/Dialogs.h"

#include <utility>
#include <vector>

using namespace companiontest;

namespace {

std::unique_ptr<TermquarryDB> OpenTermquarry() {
    auto db = std::make_unique<TermquarryDB>();
    const QString file = CompanionFiles::TermquarryDatabase();
    EXPECT_FALSE(file.isEmpty());
    EXPECT_TRUE(db->Open(file)) << db->ErrorMessage().toStdString();
    return db;
}

struct Ranks {
    std::unique_ptr<RankDB> db = std::make_unique<RankDB>();
    qint64 a = 0;
    qint64 b = 0;
    Ranks() {
        db->NewDB(QStringLiteral("Ranks"), qvtest::Home());
        a = db->AddURL(QStringLiteral("example.com"));
        b = db->AddURL(QStringLiteral("example.org"));
        db->AddKeywordForURL(QStringLiteral("red widgets"), a);
    }
    QString File() const { return db->DataBaseFile; }
    // What an independent reader finds stored for the website.
    QString Keywords(qint64 site) const {
        return qvtest::SqliteQuery(File(), QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword "
                                                          "FROM keywords WHERE urlid=%1 ORDER BY id)")
                                               .arg(site));
    }
};

} // namespace

TEST(TermquarryDB, ReadsWebsitesAndOnlyExportedKeywords) {
    MakeTermquarry();
    auto db = OpenTermquarry();
    QStringList urls{QStringLiteral("kept")};
    QList<qint64> ids{0};
    db->GetUrls(urls, ids);
    EXPECT_EQ(urls, QStringList({"kept", "http://www.example.com/", "shop.example.org", "nothing-exported.net"}));
    EXPECT_EQ(ids, QList<qint64>({0, 1, 2, 3}));
    QStringList keywords;
    QList<qint64> keywordIds;
    db->GetSelectedKeywordsForUrlID(1, keywords, keywordIds);
    EXPECT_EQ(keywords, QStringList({"blue widgets", "red widgets", "Blue Widgets"}));
    EXPECT_EQ(keywordIds, QList<qint64>({1, 2, 4}));
    EXPECT_EQ(db->GetKeywordCountForURL(1), 3);
    EXPECT_EQ(db->GetKeywordCountForURL(3), 0);
    EXPECT_EQ(db->GetKeywordCountForURL(99), 0);
    QHash<qint64, qint64> counts;
    ASSERT_TRUE(db->GetKeywordCounts(counts));
    EXPECT_EQ(counts, (QHash<qint64, qint64>{{1, 3}, {2, 3}}));
}

TEST(KeywordImport, AddsExportedKeywordsOnceAndSkipsTrackedOnes) {
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback journal");
        const QString file = MakeTermquarry(wal);
        const QByteArray before = Sha256(file);
        const QStringList entries = FolderEntries(file);
        Ranks ranks;
        KeywordImportOutcome outcome;
        {
            auto source = OpenTermquarry();
            outcome = ImportKeywords(*source, *ranks.db, {{1, ranks.a}, {2, ranks.a}, {3, ranks.b}, {2, 0}});
        }
        EXPECT_TRUE(outcome.anyAssigned);
        EXPECT_EQ(outcome.added, 4);
        EXPECT_EQ(outcome.skipped, 2);
        EXPECT_EQ(outcome.failedRows, 0);
        // A keyword in another letter case is another keyword.
        EXPECT_EQ(ranks.Keywords(ranks.a), "red widgets|blue widgets|Blue Widgets|cheap shoes|o'neill boots");
        EXPECT_EQ(ranks.Keywords(ranks.b), "");
        EXPECT_EQ(Sha256(file), before);
        EXPECT_EQ(FolderEntries(file), entries);
        const QString rankFile = ranks.File();
        ranks.db.reset();
        QFile::remove(rankFile);
    }
}

TEST(KeywordImport, NothingAssignedAddsNothing) {
    MakeTermquarry();
    Ranks ranks;
    auto source = OpenTermquarry();
    const KeywordImportOutcome outcome = ImportKeywords(*source, *ranks.db, {{1, 0}, {2, -1}});
    EXPECT_FALSE(outcome.anyAssigned);
    EXPECT_EQ(ranks.Keywords(ranks.a), "red widgets");
}

TEST(KeywordImport, AFailedInsertStopsOnlyItsRow) {
    MakeTermquarry();
    Ranks ranks;
    ASSERT_TRUE(ranks.db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN "
                                                    "NEW.keyword='cheap shoes' BEGIN SELECT RAISE(ABORT,'refused'); "
                                                    "END")));
    ASSERT_TRUE(ranks.db->CommitDB());
    auto source = OpenTermquarry();
    Dialogs::ClearMessageLog();
    std::vector<std::pair<int, int>> steps;
    const KeywordImportOutcome outcome = ImportKeywords(*source, *ranks.db, {{2, ranks.b}, {2, 0}, {1, ranks.b}},
                                                        [&](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_EQ(outcome.failedRows, 1);
    EXPECT_EQ(outcome.added, 3);
    // "blue widgets" comes before the refused keyword in its row and stays;
    // "o'neill boots" follows it and is not added; the next row goes on.
    EXPECT_EQ(ranks.Keywords(ranks.b), "blue widgets|red widgets|Blue Widgets");
    // The refusal is told once, not once more for the row's first attempt.
    EXPECT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The rank database takes the next import as before.
    ASSERT_TRUE(ranks.db->SQLExecute(QStringLiteral("DROP TRIGGER refuse")));
    ASSERT_TRUE(ranks.db->CommitDB());
    EXPECT_EQ(ImportKeywords(*source, *ranks.db, {{2, ranks.b}}).added, 2);
    EXPECT_EQ(ranks.Keywords(ranks.b), "blue widgets|red widgets|Blue Widgets|cheap shoes|o'neill boots");
}

TEST(KeywordImport, DamagedOrForeignFilesGiveNothing) {
    // A file of another shape: every query fails, nothing is appended.
    const QString file = MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
                                  QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);"
                                                 "CREATE TABLE urls (address TEXT);"));
    const QByteArray before = Sha256(file);
    {
        auto db = OpenTermquarry();
        QStringList urls;
        QList<qint64> ids;
        db->GetUrls(urls, ids);
        EXPECT_TRUE(urls.isEmpty());
        EXPECT_EQ(db->GetKeywordCountForURL(1), 0);
        QHash<qint64, qint64> counts;
        EXPECT_FALSE(db->GetKeywordCounts(counts));
        Ranks ranks;
        const KeywordImportOutcome outcome = ImportKeywords(*db, *ranks.db, {{1, ranks.a}});
        EXPECT_EQ(outcome.added, 0);
    }
    EXPECT_EQ(Sha256(file), before);
}
