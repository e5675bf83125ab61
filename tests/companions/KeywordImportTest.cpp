/*
 * Reads exported keywords from a Termquarry file and imports them into a rank database, checking
 * both ends. The fixtures write the source file, OpenTermquarry opens it, and ImportKeywords takes
 * triples of source website id, target website id and target address. Results are judged by the
 * returned outcome and by a separate query on the stored rank file. The source must be made before
 * it is opened, and the message log is cleared just before the step whose silence is checked.
 * Where the source's bytes are compared, the hash is taken before opening and again after the
 * connection is closed.
 */
#include "companions/KeywordImport.h"
#include "CompanionFixtures.h"
#include "companions/CompanionFiles.h"
#include "companions/TermquarryDB.h"
#include "db/KeywordStore.h"
#include "db/RankDB.h"
#include "db/WebsiteChanges.h"
#include "runtime/Dialogs.h"

#include <utility>
#include <vector>

using namespace companiontest;

namespace {

// The path comes from CompanionFiles, so the fixture file must exist before this is called. The
// expectations do not stop the test: a failed open is recorded and the unopened object is still
// returned.
std::unique_ptr<TermquarryDB> OpenTermquarry() {
    auto db = std::make_unique<TermquarryDB>();
    const QString file = CompanionFiles::TermquarryDatabase();
    EXPECT_FALSE(file.isEmpty());
    EXPECT_TRUE(db->Open(file)) << db->ErrorMessage().toStdString();
    return db;
}

// A rank database with three websites, of which a alone starts with a keyword, "red widgets". That
// one keyword lets a test tell an added keyword from one already tracked, and shows that a failed
// import left the old keywords alone.
struct Ranks {
    std::unique_ptr<RankDB> db = std::make_unique<RankDB>();
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;
    Ranks() {
        db->NewDB(QStringLiteral("Ranks"), qvtest::Home());
        a = db->AddURL(QStringLiteral("example.com"));
        b = db->AddURL(QStringLiteral("example.org"));
        c = db->AddURL(QStringLiteral("example.net"));
        db->AddKeywordForURL(QStringLiteral("red widgets"), a);
    }
    // Dereferences db, so the path must be copied out before db is reset.
    QString File() const { return db->DataBaseFile; }
    // What an independent reader finds stored for the website.
    QString Keywords(qint64 site) const {
        // The inner query sorts by id, so the joined text shows the keywords in the order they
        // were stored. A website without keywords gives an empty string.
        return qvtest::SqliteQuery(File(), QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword "
                                                          "FROM keywords WHERE urlid=%1 ORDER BY id)")
                                               .arg(site));
    }
};

} // namespace

TEST(TermquarryDB, ReadsWebsitesAndOnlyExportedKeywords) {
    MakeTermquarry();
    auto db = OpenTermquarry();
    // Both lists start with an entry to show that GetUrls appends and does not clear. They must
    // start at equal length, since a website's address and id are matched by position.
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
    // Website 3 has no exported keyword and so no entry here, although GetKeywordCountForURL gives
    // 0 for it. Whoever reads the hash must take a missing id as zero.
    EXPECT_EQ(counts, (QHash<qint64, qint64>{{1, 3}, {2, 3}}));
}

// A website's exported keywords are read in parts, each part one query under
// the bounds, in the order of the rows; a view (no row numbers) is read whole.
TEST(TermquarryDB, ReadsAWebsitesKeywordsInPartsIntoAStore) {
    // The script writes rows 0 to 2 * count. Two thirds belong to website 1 and six sevenths of
    // those are exported, so about 4/7 of some four parts' worth of rows is left, roughly 2.3
    // parts. That makes the read cross two part borders and end on a part that is not full.
    const int count = 2 * TermquarryDB::kKeywordPart + 7;
    const QString rows =
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                       "INSERT INTO suggested (urlid, keyword, export) SELECT 1+(i%3=2), 'keyword '||i, "
                       "1-(i%7=6) FROM k;")
            .arg(count * 2);
    struct Case {
        const char* name;
        QString script;
    };
    // The view gives the same rows under the same name, so both ways of reading must match one
    // expected list.
    const Case cases[] = {
        {"a table", QString::fromUtf8(kTermquarrySchema) + QStringLiteral("DELETE FROM suggested;") + rows},
        {"a view",
         QString::fromUtf8(kTermquarrySchema) + QStringLiteral("DELETE FROM suggested;") + rows +
             QStringLiteral("ALTER TABLE suggested RENAME TO stored; CREATE VIEW suggested AS SELECT * FROM stored;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile(QStringLiteral("Termquarrys/Termquarrys"), c.script);
        auto db = OpenTermquarry();
        Dialogs::ClearMessageLog();
        KeywordStore keywords;
        ASSERT_EQ(db->ReadExportedKeywords(1, keywords), TermquarryDB::KeywordsRead::Read);
        EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
        QStringList expected;
        for (int i = 0; i <= count * 2; ++i) {
            // The same rule as the script's, in C++. Row 5 goes to website 2 (5 % 3 = 2), row 6 is
            // not exported (6 % 7 = 6), and row 7 is kept.
            if (i % 3 != 2 && i % 7 != 6) {
                expected << QStringLiteral("keyword %1").arg(i);
            }
        }
        ASSERT_GT(expected.size(), 2 * TermquarryDB::kKeywordPart) << "more than two parts";
        ASSERT_EQ(keywords.Count(), expected.size());
        for (qsizetype k = 0; k < keywords.Count(); k += 997) {
            EXPECT_EQ(keywords.At(k), expected.at(k));
        }
        EXPECT_EQ(keywords.At(keywords.Count() - 1), expected.last());
        // An unknown website is a successful read of nothing, and the store keeps what it already
        // held.
        EXPECT_EQ(db->ReadExportedKeywords(99, keywords), TermquarryDB::KeywordsRead::Read);
        EXPECT_EQ(keywords.Count(), expected.size());
    }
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
            // The inner block closes the source before its bytes and folder are compared, so a
            // side file left behind by the reader would show up, in WAL mode too.
            auto source = OpenTermquarry();
            outcome = ImportKeywords(*source, *ranks.db,
                                     {{1, ranks.a, "example.com"},
                                      {2, ranks.a, "example.com"},
                                      {3, ranks.b, "example.org"},
                                      {2, 0, QString()}});
        }
        EXPECT_TRUE(outcome.anyAssigned);
        EXPECT_TRUE(outcome.Whole());
        // Four assignments give two outcomes: the two for a are merged into one, and the one with
        // target 0 is left out without making the import incomplete.
        ASSERT_EQ(outcome.websites.size(), 2);
        EXPECT_EQ(outcome.websites[0].siteId, ranks.a);
        // Source 1 brings three keywords, of which "red widgets" is tracked, so two are added.
        // Source 2 brings three, of which "blue widgets" has just been added, so two more are.
        // Added and already make up all six.
        EXPECT_EQ(outcome.websites[0].added, 4);
        // "red widgets" it had, "blue widgets" given twice.
        EXPECT_EQ(outcome.websites[0].already, 2);
        EXPECT_EQ(outcome.websites[1].added, 0);
        EXPECT_EQ(outcome.websites[1].already, 0);
        // A keyword in another letter case is another keyword.
        EXPECT_EQ(ranks.Keywords(ranks.a), "red widgets|blue widgets|Blue Widgets|cheap shoes|o'neill boots");
        EXPECT_EQ(ranks.Keywords(ranks.b), "");
        EXPECT_EQ(Sha256(file), before);
        EXPECT_EQ(FolderEntries(file), entries);
        // The next pass creates a database of the same name in the same folder, so this one is
        // closed and then deleted.
        const QString rankFile = ranks.File();
        ranks.db.reset();
        QFile::remove(rankFile);
    }
}

TEST(KeywordImport, NothingAssignedAddsNothing) {
    MakeTermquarry();
    Ranks ranks;
    auto source = OpenTermquarry();
    // Zero and a negative target id both mean that no website was chosen.
    const KeywordImportOutcome outcome = ImportKeywords(*source, *ranks.db, {{1, 0, QString()}, {2, -1, QString()}});
    EXPECT_FALSE(outcome.anyAssigned);
    EXPECT_TRUE(outcome.websites.isEmpty());
    EXPECT_EQ(ranks.Keywords(ranks.a), "red widgets");
}

// A website refused by the database keeps none of its keywords and ends the
// import there; one whose id no longer names the address chosen gets nothing.
// Nothing is shown: the outcome tells it, with the cause.
TEST(KeywordImport, EachWebsiteIsStoredWholeOrNotAtAll) {
    MakeTermquarry();
    Ranks ranks;
    // "cheap shoes" comes after "blue widgets" in source website 2, so the refusal arrives when
    // one keyword has already been inserted. That insert has to be undone as well.
    ASSERT_TRUE(ranks.db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN "
                                                    "NEW.keyword='cheap shoes' BEGIN SELECT RAISE(ABORT,'refused by "
                                                    "the test'); END")));
    // Committed on its own, so that undoing the refused website cannot take the trigger away too.
    ASSERT_TRUE(ranks.db->CommitDB());
    auto source = OpenTermquarry();
    Dialogs::ClearMessageLog();
    std::vector<std::pair<int, int>> steps;
    int changed = 0;
    // The connection's context object. It is declared after the counter the lambda refers to, so
    // it is destroyed first and the connection ends with it.
    QObject counting;
    QObject::connect(&ranks.db->Changes(), &WebsiteChanges::KeywordsChanged, &counting, [&](qint64) { ++changed; });
    const KeywordImportOutcome outcome =
        ImportKeywords(*source, *ranks.db,
                       {{1, ranks.a, "not the address of a"}, {2, ranks.b, "example.org"}, {1, ranks.c, "example.net"}},
                       [&](int done, int total) { steps.emplace_back(done, total); });
    ASSERT_EQ(outcome.websites.size(), 3);
    EXPECT_FALSE(outcome.Whole());
    EXPECT_EQ(outcome.websites[0].kind, WebsiteImport::Gone);
    EXPECT_EQ(outcome.websites[1].kind, WebsiteImport::Refused);
    EXPECT_EQ(outcome.websites[1].why, QStringLiteral("The database could not carry out the operation."))
        << "in plain words: SQLite's go to the log only";
    EXPECT_EQ(outcome.websites[1].added, 0);
    EXPECT_EQ(outcome.websites[2].kind, WebsiteImport::NotReached);
    EXPECT_EQ(ranks.Keywords(ranks.a), "red widgets");
    EXPECT_EQ(ranks.Keywords(ranks.b), "") << "nothing of the refused website";
    EXPECT_EQ(ranks.Keywords(ranks.c), "");
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // The website that is gone counts as a step done and the import goes on; the refused one is
    // the second step and the last, so {3, 3} is not reported.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(changed, 0);
    // The rank database takes the next import as before, and says so.
    ASSERT_TRUE(ranks.db->SQLExecute(QStringLiteral("DROP TRIGGER refuse")));
    ASSERT_TRUE(ranks.db->CommitDB());
    const KeywordImportOutcome again = ImportKeywords(*source, *ranks.db, {{2, ranks.b, "example.org"}});
    ASSERT_EQ(again.websites.size(), 1);
    EXPECT_EQ(again.websites[0].added, 3);
    EXPECT_EQ(ranks.Keywords(ranks.b), "blue widgets|cheap shoes|o'neill boots");
    // Three keywords were added but the signal came once: it is sent per website, not per keyword.
    EXPECT_EQ(changed, 1);
}

// More keywords than one import takes are refused as too many, before any is
// stored; the websites after it are still imported.
TEST(KeywordImport, AWebsiteOfTooManyKeywordsIsRefusedWhole) {
    MakeTermquarry();
    Ranks ranks;
    auto source = OpenTermquarry();
    // Source website 1 exports three keywords, one over this limit, while website 3 exports none
    // and passes.
    source->mostKeywords = 2;
    KeywordStore keywords;
    EXPECT_EQ(source->ReadExportedKeywords(1, keywords), TermquarryDB::KeywordsRead::TooMany);
    const KeywordImportOutcome outcome =
        ImportKeywords(*source, *ranks.db, {{1, ranks.b, "example.org"}, {3, ranks.c, "example.net"}});
    ASSERT_EQ(outcome.websites.size(), 2);
    EXPECT_EQ(outcome.websites[0].kind, WebsiteImport::TooMany);
    EXPECT_EQ(outcome.websites[1].kind, WebsiteImport::Imported);
    EXPECT_EQ(ranks.Keywords(ranks.b), "");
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
        // A count of 0 can mean a failed query as well as no keywords; GetKeywordCounts tells the
        // two apart by returning false.
        EXPECT_EQ(db->GetKeywordCountForURL(1), 0);
        QHash<qint64, qint64> counts;
        EXPECT_FALSE(db->GetKeywordCounts(counts));
        Ranks ranks;
        // Cleared after the direct reads above, so that the check below speaks for the import
        // alone.
        Dialogs::ClearMessageLog();
        const KeywordImportOutcome outcome = ImportKeywords(*db, *ranks.db, {{1, ranks.a, "example.com"}});
        ASSERT_EQ(outcome.websites.size(), 1);
        EXPECT_EQ(outcome.websites[0].kind, WebsiteImport::Unread);
        // Said in plain words (what the file lacks), never SQLite's.
        EXPECT_EQ(outcome.websites[0].why,
                  QStringLiteral("The file is not a Termquarry keyword file: it has no table “suggested”."));
        EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << "told by the outcome";
        EXPECT_EQ(ranks.Keywords(ranks.a), "red widgets");
    }
    EXPECT_EQ(Sha256(file), before);
}
