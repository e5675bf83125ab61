/*
 * Tests how a rank database file is created, upgraded and reopened across application versions.
 * Each test gets a file from OpenRankDB or MakeOldDatabase, sometimes alters it from outside with
 * the sqlite3 program or a raw connection, and opens it again, which is when the upgrade runs. The
 * results are then read back in two ways: through the open database for engine rows, and by path
 * for tables, indexes, options and hashes. Checks by path mostly come after the handle is reset,
 * so they see what the file itself holds. Messages are counted through the Dialogs log, which has
 * to be cleared wherever an earlier step may have filled it.
 */
#include "DbTestSupport.h"
#include "common/Maker.h"
#include "db/SeedEngines.h"

#include <QFileInfo>

namespace {

using SeedEngines::Expression;

// The definitions of a new file, in id order, with their expression labels.
const QList<QPair<QString, char>>& NewFileEngines() {
    // The position is part of the expectation: entry 0, "Google US", must have id 1 and the last,
    // "Yandex UA", id 31. A new engine put in the middle shifts the id expected of each one after
    // it. The letter is passed to Expression() to get the parse expression.
    static const QList<QPair<QString, char>> engines = {
        {"Google US", 'D'},         {"Google CA", 'D'},     {"Google IT", 'D'}, {"Google UK", 'D'}, {"Google FR", 'D'},
        {"Google DE", 'D'},         {"Google ES", 'D'},     {"Yahoo US", 'E'},  {"Yahoo CA", 'E'},  {"Yahoo AU", 'F'},
        {"Yahoo FR", 'F'},          {"Yahoo RU", 'F'},      {"Yahoo ES", 'F'},  {"Yahoo UK", 'E'},  {"Yahoo DE", 'F'},
        {"Yahoo AT", 'F'},          {"Yahoo FI", 'F'},      {"Google BE", 'D'}, {"Google NL", 'D'}, {"Yahoo NL", 'F'},
        {"Bing NL", 'E'},           {"ASK Jeeves NL", 'I'}, {"Bing NZ", 'E'},   {"Google NZ", 'D'}, {"Google AU", 'D'},
        {"Google UK (Local)", 'D'}, {"Yandex US", 'K'},     {"Yandex RU", 'K'}, {"Yandex BY", 'K'}, {"Yandex TR", 'K'},
        {"Yandex UA", 'K'},
    };
    return engines;
}

// One row of searchengines as the tests compare it. The captcha column is left out here because
// ExpectYandexCaptchaPages checks it directly in the file.
struct EngineRow {
    qint64 id;
    QString name, url, country, parsecode;
};

// Reads the whole table in id order, so that two results can be compared position by position. The
// field indexes count from 1 and follow the SELECT list; a column added there has to be added in
// the same place below.
QList<EngineRow> Engines(cDB& db) {
    QList<EngineRow> rows;
    auto rs = db.SQLSelect(QStringLiteral("SELECT id,name,url,country,parsecode FROM searchengines ORDER BY id"));
    // A select that gives no result set ends the loop at once and leaves the list empty, which the
    // size assertions of the callers then report.
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        rows.append({rs->IdxField(1).Int64Value(), rs->IdxField(2).StringValue(), rs->IdxField(3).StringValue(),
                     rs->IdxField(4).StringValue(), rs->IdxField(5).StringValue()});
    }
    return rows;
}

// Finds an engine by its exact name, case included. The table is read afresh on each call, so the
// answer reflects the database at that moment; of two rows with one name, the lower id wins.
EngineRow EngineNamed(cDB& db, const QString& name) {
    for (const EngineRow& e : Engines(db)) {
        if (e.name == name) {
            return e;
        }
    }
    // An unknown name gives id 0 and empty strings, so a missing engine shows up as a failed
    // comparison in the test and not as a crash.
    return {};
}

// Joins the column names in table order, so a comparison also catches a column in the wrong place.
// The table name goes into the SQL as it stands and is meant to be a plain literal.
QString Columns(const QString& file, const QString& table) {
    return dbtest::Sqlite3(file,
                           QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('%1')").arg(table));
}

// The full column lists, in order. ALTER TABLE can only append a column, so the later ones stand
// at the end in new and upgraded files alike, and one list serves for both.
const char* const kUrlsColumns = "id,url,gaProfileId";
const char* const kKeywordsColumns = "id,urlId,keyword,traffic";
const char* const kChecksColumns = "id,keywordId,found,urlId,seId,rank,title,foundurl,dateChecked,lastRank,change,"
                                   "localSETraffic,trafficChange,lastTraffic";
const char* const kEnginesColumns = "id,name,url,country,parsecode,captcha";

// The engines that name a CAPTCHA page: the Yandex ones, with the marks of
// theirs, and no other.
void ExpectYandexCaptchaPages(const QString& file) {
    // Counts the offenders: an engine outside Yandex with any mark, or a mark with a different
    // text. ifnull makes NULL and the empty string both mean "no CAPTCHA page".
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE ifnull(captcha,'')<>'' "
                                                   "AND (url NOT LIKE '%yandex%' OR captcha<>'yandex showcaptcha?')")),
              QStringLiteral("0"));
    // The opposite direction: a Yandex engine whose mark is absent or different.
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE url LIKE '%yandex%' AND "
                                                   "ifnull(captcha,'')<>'yandex showcaptcha?'")),
              QStringLiteral("0"));
    // Without a single Yandex row the two counts above would be 0 and prove nothing, so at least
    // one has to exist.
    EXPECT_NE(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE url LIKE '%yandex%'")),
              QStringLiteral("0"));
}

// Shared by the tests of new and of upgraded files: whichever way a file came about, it must end
// with the same columns and indexes.
void ExpectCompleteColumns(const QString& file) {
    EXPECT_EQ(Columns(file, QStringLiteral("urls")), QString::fromLatin1(kUrlsColumns));
    EXPECT_EQ(Columns(file, QStringLiteral("keywords")), QString::fromLatin1(kKeywordsColumns));
    EXPECT_EQ(Columns(file, QStringLiteral("checks")), QString::fromLatin1(kChecksColumns));
    EXPECT_EQ(Columns(file, QStringLiteral("searchengines")), QString::fromLatin1(kEnginesColumns));
    // The names are sorted first, so the order in which the indexes were created does not matter.
    // The comparison is with the whole list: a missing index fails, and so does an extra one.
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                                   "WHERE type='index' ORDER BY name)")),
              QStringLiteral("checks_keywordId_seId_dateChecked,checks_own_urlId_dateChecked_seId_rank,"
                             "checks_urlId_dateChecked,checks_urlId_dateChecked_seId_keywordId,checks_urlId_seId,"
                             "keywords_keyword_urlId,keywords_urlId"));
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace

// Follows one file from its creation through three later versions. The first half fixes the exact
// content of a new file, the second shows that reopening changes only the stored version.
TEST(RankDBSchema, NewFileHoldsTheSchemaTheSeedEnginesAndTheExample) {
    auto db = dbtest::OpenRankDB();
    ASSERT_EQ(db->LastErrorCode, 0);
    EXPECT_EQ(dbtest::Messages(), 0);
    const QString file = db->DataBaseFile;

    // The tables as the CREATE statements wrote them, with the later columns
    // appended by ALTER TABLE, and the query indexes.
    const QString schema = dbtest::Sqlite3(file, QStringLiteral(".schema"));
    // Compared character by character. SQLite keeps the text of a CREATE statement and splices
    // added columns in before the closing bracket, which is why "varchar , captcha" has a space
    // before its comma. Tidying the spacing or the case of a type in the schema code breaks this
    // list.
    const QStringList expected = {
        "CREATE TABLE urls (id INTEGER PRIMARY KEY, url varchar, gaProfileId string);",
        "CREATE TABLE keywords (id INTEGER PRIMARY KEY, urlId integer, keyword varchar , traffic integer);",
        "CREATE TABLE checks (id INTEGER PRIMARY KEY, keywordId INTEGER, found smallint, urlId Integer, seId integer, "
        "rank smallInt, title varchar, foundurl varchar, dateChecked Timestamp , lastRank Integer, change Integer, "
        "localSETraffic integer, trafficChange integer, lastTraffic integer);",
        "CREATE TABLE searchengines (id INTEGER PRIMARY KEY, name varchar, url varchar, country varchar, parsecode "
        "varchar , captcha varchar);",
        "CREATE INDEX checks_urlId_dateChecked ON checks (urlId, dateChecked);",
        "CREATE INDEX checks_keywordId_seId_dateChecked ON checks (keywordId, seId, dateChecked);",
        "CREATE INDEX keywords_urlId ON keywords (urlId);",
        "CREATE INDEX checks_urlId_seId ON checks (urlId, seId);",
        "CREATE INDEX keywords_keyword_urlId ON keywords (keyword, urlId);",
        "CREATE INDEX checks_own_urlId_dateChecked_seId_rank ON checks (urlId, dateChecked, seId, rank) WHERE "
        "found=1 AND seId IS NOT NULL;",
        "CREATE INDEX checks_urlId_dateChecked_seId_keywordId ON checks (urlId, dateChecked, seId, keywordId) WHERE "
        "seId IS NOT NULL;",
        "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);",
    };
    EXPECT_EQ(schema, expected.join(QLatin1Char('\n')));
    ExpectCompleteColumns(file);
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT keyvalue FROM options WHERE key='version'")),
              QStringLiteral("2.2"));

    // The 31 definitions, ids 1 to 31 in order.
    const QList<EngineRow> engines = Engines(*db);
    // Must stop the test on a mismatch, since the loop uses one index for both lists and would run
    // past the end of the shorter one.
    ASSERT_EQ(engines.size(), NewFileEngines().size());
    for (int i = 0; i < engines.size(); ++i) {
        SCOPED_TRACE(engines[i].name.toStdString());
        EXPECT_EQ(engines[i].id, i + 1);
        EXPECT_EQ(engines[i].name, NewFileEngines()[i].first);
        EXPECT_EQ(engines[i].parsecode, Expression(NewFileEngines()[i].second));
        EXPECT_FALSE(engines[i].url.contains(QStringLiteral("num=[^1]")));
        if (engines[i].name.startsWith(QStringLiteral("Google")) &&
            !engines[i].name.contains(QStringLiteral("Local"))) {
            // Google's web engines page by start=[^4] and no longer hold num=[^1]. The Local
            // engine has a template of its own, compared in full further down.
            EXPECT_TRUE(engines[i].url.contains(QStringLiteral("/search?start=[^4]&hl=")));
        }
    }
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("Bing NL")).url, SeedEngines::LiveAPI(QStringLiteral("nl-NL")));
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("Bing NZ")).country, QStringLiteral("New Zealand"));
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("ASK Jeeves NL")).url,
              SeedEngines::AskNetherlands() + QStringLiteral("&page=[^6]"));
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("Google UK (Local)")).url, SeedEngines::GoogleLocalUK());
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("Yandex TR")).url,
              QStringLiteral("http://yandex.com.tr/yandsearch?p=[^9]&text=[^0]&tld=com.tr&lr=983&numdoc=50"));
    ExpectYandexCaptchaPages(file);

    // The example website and its keywords.
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT id||'|'||url FROM urls")),
              QStringLiteral("1|") + Maker::WebSite());
    // Ids 1 to 4, all belonging to website 1. The inner ORDER BY fixes the order in which
    // group_concat meets the rows.
    EXPECT_EQ(
        dbtest::Sqlite3(file, QStringLiteral("SELECT group_concat(id||':'||urlId||':'||keyword, ';') FROM (SELECT * "
                                             "FROM keywords ORDER BY id)")),
        QStringLiteral("1:1:tellmoor software;2:1:mac seo software;3:1:mac web development software;"
                       "4:1:pagewright software"));
    // The database is closed before the loop opens the same file again.
    db.reset();

    // Opening it again under other versions adds nothing.
    for (const char* version : {"2.3", "2.10", "3.0.1"}) {
        // "2.10" is newer than "2.3" only when the parts are compared as numbers; as text it would
        // be older and the file would open read-only. "3.0.1" adds a third part. Each round starts
        // from the version the round before has stored.
        SCOPED_TRACE(version);
        auto again = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QString::fromLatin1(version));
        EXPECT_EQ(again->LastErrorCode, 0);
        EXPECT_FALSE(again->IsReadOnly());
        EXPECT_EQ(dbtest::Count(*again, QStringLiteral("SELECT count(*) FROM searchengines")), 31);
        // 31 rows with 31 different names: no engine was seeded a second time.
        EXPECT_EQ(dbtest::Count(*again, QStringLiteral("SELECT count(DISTINCT name) FROM searchengines")), 31);
        again.reset();
        ExpectCompleteColumns(file);
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT keyvalue FROM options WHERE key='version'")),
                  QString::fromLatin1(version));
    }
    EXPECT_EQ(dbtest::Messages(), 0);
}

// The first call creates the file and closes it at once. Equal hashes before and after the second
// opening mean that not one byte was written, the version option included.
TEST(RankDBSchema, SameVersionOpensWithoutChange) {
    dbtest::OpenRankDB().reset();
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    const QByteArray before = dbtest::Sha256(file);
    auto db = dbtest::OpenRankDB();
    EXPECT_EQ(db->LastErrorCode, 0);
    db.reset();
    EXPECT_EQ(dbtest::Sha256(file), before);
}

// A file of this version written before the engines named their CAPTCHA page
// gains the column on opening, with the page of the engines that had one.
TEST(RankDBSchema, AFileWithoutTheCaptchaColumnGainsItOnOpening) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    dbtest::OpenRankDB().reset();
    QByteArray err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                 {file, QStringLiteral("ALTER TABLE searchengines DROP COLUMN captcha")}, nullptr,
                                 &err),
              0)
        << err.constData();
    // Makes sure the column is really gone; otherwise the opening below would have nothing to add
    // and the test would pass for no reason.
    ASSERT_EQ(Columns(file, QStringLiteral("searchengines")), QStringLiteral("id,name,url,country,parsecode"));
    // The stored version is already the current one, so the column has to be added because it is
    // missing and not as part of a version step.
    auto db = dbtest::OpenRankDB();
    EXPECT_EQ(db->LastErrorCode, 0);
    EXPECT_EQ(dbtest::Messages(), 0);
    db.reset();
    ExpectCompleteColumns(file);
    ExpectYandexCaptchaPages(file);
}

TEST(RankDBSchema, RetiredSeededExpressionsAreReplacedOnOpening) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    dbtest::OpenRankDB().reset();
    // A file of this version written before K was replaced, and one engine
    // whose expression the user (or a definitions download) set.
    const QString retired = SeedEngines::RetiredExpressions().first().text;
    // The order of the two updates matters: the first gives all five Yandex engines the retired
    // text, the second then takes "Yandex TR" out again, which leaves the four counted below.
    QString sql = QStringLiteral("UPDATE searchengines SET parsecode='%1' WHERE name LIKE 'Yandex%';"
                                 "UPDATE searchengines SET parsecode='(own)(expression)' WHERE name='Yandex TR';")
                      .arg(retired);
    QByteArray err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")), {file, sql}, nullptr, &err), 0)
        << err.constData();
    ASSERT_EQ(
        dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE parsecode='%1'").arg(retired)),
        QStringLiteral("4"));
    {
        std::unique_ptr<RankDB> db = dbtest::OpenRankDB();
        EXPECT_EQ(EngineNamed(*db, QStringLiteral("Yandex US")).parsecode, Expression('K'));
    }
    // The count includes "Yandex US" itself, so 4 means that US, RU, BY and UA share the new
    // expression while TR is not among them.
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE parsecode=(SELECT "
                                                   "parsecode FROM searchengines WHERE name='Yandex US')")),
              QStringLiteral("4"));
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT parsecode FROM searchengines WHERE name='Yandex TR'")),
              QStringLiteral("(own)(expression)"));
    EXPECT_EQ(
        dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE parsecode='%1'").arg(retired)),
        QStringLiteral("0"));
}

TEST(RankDBSchema, OlderFilesAreBroughtUpToDate) {
    // The engines a new file has, for comparison.
    QList<EngineRow> fresh;
    {
        // The version is set before the file is created, because NewDB takes no version of its
        // own. It has to equal the one the upgraded files are opened with, or the comparison would
        // be between different versions.
        cDB::SetApplicationVersion(QStringLiteral("2.2"));
        RankDB db;
        db.NewDB(QStringLiteral("fresh"), dbtest::Folder());
        fresh = Engines(db);
    }
    // Compares by position and leaves the ids out: an upgraded file must list the same engines in
    // the same order, but its ids are not checked here.
    auto sameAsFresh = [&](cDB& db) {
        const QList<EngineRow> engines = Engines(db);
        // In a lambda this assertion leaves only the lambda. The loop over the cases goes on with
        // its file checks even when the sizes differ.
        ASSERT_EQ(engines.size(), fresh.size());
        for (int i = 0; i < engines.size(); ++i) {
            EXPECT_EQ(engines[i].name, fresh[i].name);
            EXPECT_EQ(engines[i].url, fresh[i].url) << engines[i].name.toStdString();
            EXPECT_EQ(engines[i].country, fresh[i].country);
            EXPECT_EQ(engines[i].parsecode, fresh[i].parsecode) << engines[i].name.toStdString();
        }
    };
    // An old file to build, by the name MakeOldDatabase knows it by, and the check of its engines,
    // run while the upgraded database is still open.
    struct Case {
        const char* variant;
        std::function<void(RankDB&)> check;
    };
    const QList<Case> cases = {
        {"v10", sameAsFresh},
        {"no-version", sameAsFresh},
        {"no-options", sameAsFresh},
        {"bing-present",
         [](RankDB& db) {
             EXPECT_EQ(dbtest::Count(db, QStringLiteral("SELECT count(*) FROM searchengines WHERE name LIKE '%NL'")),
                       4); // Google, Yahoo, ASK and Bing once each
             // An engine already in the old file under its new name must not be joined by a second
             // one.
             EXPECT_EQ(dbtest::Count(db, QStringLiteral("SELECT count(*) FROM searchengines WHERE name='Bing NL'")), 1);
             EXPECT_EQ(dbtest::Count(db, QStringLiteral("SELECT count(*) FROM searchengines WHERE name LIKE 'MSN%'")),
                       0);
         }},
        {"v15",
         [](RankDB& db) {
             // Steps of 1.5 and before do not run again; the later ones do.
             EXPECT_EQ(dbtest::Count(db, QStringLiteral("SELECT count(*) FROM searchengines")), 33);
             // Two more than a new file has: "Bing JP" and "Altavista CA (French)", checked below,
             // are not among the 31 seeded engines. The equal count of distinct names rules out
             // duplicates.
             EXPECT_EQ(dbtest::Count(db, QStringLiteral("SELECT count(DISTINCT name) FROM searchengines")), 33);
             const EngineRow jp = EngineNamed(db, QStringLiteral("Bing JP"));
             EXPECT_EQ(jp.url, SeedEngines::LiveAPI(QStringLiteral("ja-JP")));
             EXPECT_EQ(jp.parsecode, Expression('E'));
             EXPECT_EQ(EngineNamed(db, QStringLiteral("Bing NZ")).url, SeedEngines::LiveAPI(QStringLiteral("en-NZ")));
             const EngineRow alta = EngineNamed(db, QStringLiteral("Altavista CA (French)"));
             EXPECT_EQ(alta.country, QStringLiteral("Canada"));
             EXPECT_EQ(alta.parsecode, Expression('J'));
             EXPECT_EQ(alta.url, QStringLiteral("http://ca-fr.altavista.com/web/results?q=[^0]&stq=[^4]"));
             // An expression from a newer definitions download is kept.
             EXPECT_EQ(EngineNamed(db, QStringLiteral("Google NZ")).parsecode,
                       QStringLiteral("<div class=\"g\"><a href=\"([^\"]+)\"[^>]*>(.+?)</a>"));
             EXPECT_EQ(EngineNamed(db, QStringLiteral("Google NL")).parsecode, Expression('D'));
             EXPECT_EQ(EngineNamed(db, QStringLiteral("ASK Jeeves NL")).parsecode, Expression('I'));
             for (const char* added : {"Google AU", "Google UK (Local)", "Yandex US", "Yandex UA"}) {
                 // An id above 26 shows that the upgrade appended the engine. A missing engine has
                 // id 0 here and fails as well.
                 EXPECT_GT(EngineNamed(db, QString::fromLatin1(added)).id, 26) << added;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const QString file = dbtest::MakeOldDatabase(QString::fromLatin1(c.variant));
        // Cleared after the old file is built, so that the count below covers the opening alone.
        Dialogs::ClearMessageLog();
        auto db = dbtest::OpenRankDB();
        EXPECT_EQ(db->LastErrorCode, 0);
        EXPECT_EQ(dbtest::Messages(), 0);
        c.check(*db);
        db.reset();
        ExpectCompleteColumns(file);
        ExpectYandexCaptchaPages(file);
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT keyvalue FROM options WHERE key='version'")),
                  QStringLiteral("2.2"));
        // The user's data is untouched, the new columns empty.
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT group_concat(url) FROM urls")),
                  QStringLiteral("http://www.old-site.example/"));
        EXPECT_EQ(
            dbtest::Sqlite3(
                file, QStringLiteral("SELECT group_concat(keyword) FROM (SELECT keyword FROM keywords ORDER BY id)")),
            QStringLiteral("old keyword,second keyword"));
        // Each item is rank, last rank and local traffic, with "-" for NULL: "3:-:-" is a check at
        // rank 3 whose two added columns are still empty.
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT group_concat(rank||':'||ifnull(lastRank,'-')||':'||"
                                                       "ifnull(localSETraffic,'-')) FROM checks")),
                  QStringLiteral("3:-:-,1:-:-,7:-:-"));
        // That variant has no options table to start with, so there is no earlier note that could
        // have been kept. The doubled quote in the query stands for one in the key.
        if (QString::fromLatin1(c.variant) != QStringLiteral("no-options")) {
            EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT keyvalue FROM options WHERE key='owner''s note'")),
                      QStringLiteral("kept"));
        }
    }
}

TEST(RankDBSchema, FailedUpgradeLeavesTheFileAsItWas) {
    const QString file = dbtest::MakeOldDatabase(QStringLiteral("v15"));
    {
        SQLiteDatabase raw(file);
        ASSERT_TRUE(raw.Connect());
        // Lets the upgrade run until it inserts "Yandex TR" and makes SQLite abort that statement,
        // so the failure comes from inside the upgrade and not from opening the file.
        ASSERT_TRUE(
            raw.Execute(QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON searchengines "
                                       "WHEN NEW.name='Yandex TR' BEGIN SELECT RAISE(ABORT, 'injected'); END")));
        raw.Commit();
    }
    // Taken after the trigger is committed and its connection closed, so the trigger belongs to
    // the state that must come back.
    const QByteArray before = dbtest::Sha256(file);
    {
        auto db = dbtest::OpenRankDB();
        EXPECT_NE(db->LastErrorCode, 0);
        ASSERT_EQ(dbtest::Messages(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message,
                  QStringLiteral("The database could not be brought up to date."));
        // The user is told that the upgrade failed, but the raw text of the SQLite error is kept
        // out of the explanation.
        EXPECT_FALSE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("injected")));
        // The old version must still be stored. If it were raised despite the failure, the next
        // start would take the steps as done and skip them.
        EXPECT_EQ(db->GetOption(QStringLiteral("version")), QStringLiteral("1.5"));
    }
    EXPECT_EQ(dbtest::Sha256(file), before);
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // None of the five later columns, lastRank to lastTraffic, remains: changes to the tables are
    // undone together with the rows.
    EXPECT_EQ(Columns(file, QStringLiteral("checks")),
              QStringLiteral("id,keywordId,found,urlId,seId,rank,title,foundurl,dateChecked"));

    // Once the cause is gone, the next start upgrades it.
    {
        SQLiteDatabase raw(file);
        ASSERT_TRUE(raw.Connect());
        ASSERT_TRUE(raw.Execute(QStringLiteral("DROP TRIGGER injected")));
        raw.Commit();
    }
    // The failed attempt left a message in the log, which would otherwise be counted against this
    // opening.
    Dialogs::ClearMessageLog();
    auto db = dbtest::OpenRankDB();
    EXPECT_EQ(db->LastErrorCode, 0);
    EXPECT_EQ(dbtest::Messages(), 0);
    db.reset();
    ExpectCompleteColumns(file);
}

// The file is written as 2.4 and opened as 2.2. Opening must warn once, allow reading and leave
// the file unchanged byte for byte, with 2.4 still stored as its version.
TEST(RankDBSchema, NewerFileIsOpenedReadOnly) {
    dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.4")).reset();
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    const QByteArray before = dbtest::Sha256(file);
    {
        auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"));
        EXPECT_TRUE(db->IsReadOnly());
        ASSERT_EQ(dbtest::Messages(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message,
                  QStringLiteral("This database was written by a newer version of the application."));
        // It can still be read.
        EXPECT_EQ(dbtest::Count(*db, QStringLiteral("SELECT count(*) FROM searchengines")), 31);
    }
    EXPECT_EQ(dbtest::Sha256(file), before);
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT keyvalue FROM options WHERE key='version'")),
              QStringLiteral("2.4"));
}

TEST(RankDBSchema, UpgradeStepsFollowTheVersions) {
    // From 1.5 to 1.7: only the steps of 1.6 and 1.7 run (Google AU appears,
    // the templates change, but no MSN engine becomes a Bing engine yet).
    dbtest::MakeOldDatabase(QStringLiteral("v15"));
    auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("1.7"));
    EXPECT_EQ(db->LastErrorCode, 0);
    // The lookup returns 0 for a name it does not find, so a result above 0 means the engine
    // exists.
    EXPECT_GT(db->GetSearchEngineIDForName(QStringLiteral("Google AU")), 0);
    EXPECT_GT(db->GetSearchEngineIDForName(QStringLiteral("MSN NL")), 0);
    EXPECT_EQ(db->GetSearchEngineIDForName(QStringLiteral("Yandex US")), 0);
    // The MSN engine keeps its name at 1.7 but already has the paging part "&first=[^3]" added to
    // its template.
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("MSN NL")).url,
              SeedEngines::MSNPage(QStringLiteral("NL")) + QStringLiteral("&first=[^3]"));
    EXPECT_TRUE(EngineNamed(*db, QStringLiteral("Google US")).url.contains(QStringLiteral("start=[^4]")));
}

TEST(RankDBSchema, TemplateEditsAndEngineNames) {
    // A template holding "num=[^1]" twice loses only the first; one without it
    // is unchanged.
    const QString file = dbtest::MakeOldDatabase(QStringLiteral("v10"));
    {
        SQLiteDatabase raw(file);
        ASSERT_TRUE(raw.Connect());
        // Traced through the upgrade, "?num=[^1]&n=num=[^1]" becomes "?start=[^4]&n=num=[^1]": the
        // first occurrence is replaced and the second stays as it was.
        ASSERT_TRUE(raw.Execute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES "
                                               "('Google Twice','http://g.example/?num=[^1]&n=num=[^1]','X','')")));
        ASSERT_TRUE(raw.Execute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES "
                                               "('Google None','http://g.example/?q=[^0]','X','')")));
        ASSERT_TRUE(raw.Execute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES "
                                               "('Engine O''Neil','http://o.example/','X','')")));
        raw.Commit();
    }
    auto db = dbtest::OpenRankDB();
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("Google Twice")).url,
              QStringLiteral("http://g.example/?start=[^4]&n=num=[^1]"));
    EXPECT_EQ(EngineNamed(*db, QStringLiteral("Google None")).url, QStringLiteral("http://g.example/?q=[^0]"));
    EXPECT_TRUE(db->HasSearchEngine(QStringLiteral("Engine O'Neil")));
    // The second argument matches nothing stored for this engine, yet the name alone is enough for
    // it to be found.
    EXPECT_TRUE(db->HasSearchEngine(QStringLiteral("Engine O'Neil"), QStringLiteral("anything")));
    // A name is compared as plain text, quote and dashes included. No engine is called this, so
    // the answer has to be no.
    EXPECT_FALSE(db->HasSearchEngine(QStringLiteral("' OR 1=1 --")));
    EXPECT_GT(db->GetSearchEngineIDForName(QStringLiteral("Engine O'Neil")), 0);
    EXPECT_EQ(db->GetSearchEngineIDForName(QStringLiteral("Nobody")), 0);
}
