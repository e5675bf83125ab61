// RankDB: tables, upgrade steps and seed engine definitions.

#include "db/RankDB.h"

#include "db/DatabaseWorker.h"
#include "db/SeedEngines.h"

#include "runtime/SQLiteDatabase.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace {

const char* const kCreateStatements[] = {
    "CREATE TABLE urls (id INTEGER PRIMARY KEY, url varchar)",
    "CREATE TABLE keywords (id INTEGER PRIMARY KEY, urlId integer, keyword varchar )",
    "CREATE TABLE checks (id INTEGER PRIMARY KEY, keywordId INTEGER, found smallint, urlId Integer, seId integer, "
    "rank smallInt, title varchar, foundurl varchar, dateChecked Timestamp )",
    "CREATE TABLE searchengines (id INTEGER PRIMARY KEY, name varchar, url varchar, country varchar, parsecode "
    "varchar )",
};

struct ColumnAddition {
    const char* table;
    const char* column;
    const char* type;
};

const ColumnAddition kLaterColumns[] = {
    {"keywords", "traffic", "integer"},
    {"urls", "gaProfileId", "string"},
    {"checks", "localSETraffic", "integer"},
    {"checks", "trafficChange", "integer"},
    {"checks", "lastTraffic", "integer"},
    // The marks of an engine's CAPTCHA page address (SESocket::IsCaptchaPage).
    {"searchengines", "captcha", "varchar"},
};

// The indexes the queries rely on (a file of any version may lack them). On
// a large file each is made with progress (RankDB::AddIndexes), never while
// the file opens.
struct IndexDefinition {
    const char* name;
    const char* sql;
};
const IndexDefinition kIndexes[] = {
    {"checks_urlId_dateChecked", "CREATE INDEX IF NOT EXISTS checks_urlId_dateChecked ON checks (urlId, dateChecked)"},
    {"checks_keywordId_seId_dateChecked",
     "CREATE INDEX IF NOT EXISTS checks_keywordId_seId_dateChecked ON checks (keywordId, seId, dateChecked)"},
    {"keywords_urlId", "CREATE INDEX IF NOT EXISTS keywords_urlId ON keywords (urlId)"},
    // The engines a website was checked on, found by stepping through the
    // index one engine at a time (not by reading every row of its history).
    {"checks_urlId_seId", "CREATE INDEX IF NOT EXISTS checks_urlId_seId ON checks (urlId, seId)"},
    // A keyword's text: finding the same keyword of other websites (reused
    // answers) and of one website (visitor counts, duplicate checks).
    {"keywords_keyword_urlId", "CREATE INDEX IF NOT EXISTS keywords_keyword_urlId ON keywords (keyword, urlId)"},
    // A check's rows engine by engine in the order the results table shows
    // them, so that its first screen needs no sort of the whole check: the
    // website's own rows by rank (only they are in it), every row by keyword.
    // Only a statement that names the engine can take them (SQLite uses a
    // partial index where the statement implies its condition), so that every
    // statement on the website and date alone keeps its own index.
    {RankDB::kOwnResultsIndex,
     "CREATE INDEX IF NOT EXISTS checks_own_urlId_dateChecked_seId_rank ON checks (urlId, dateChecked, seId, rank) "
     "WHERE found=1 AND seId IS NOT NULL"},
    {RankDB::kAllResultsIndex,
     "CREATE INDEX IF NOT EXISTS checks_urlId_dateChecked_seId_keywordId ON checks (urlId, dateChecked, seId, "
     "keywordId) WHERE seId IS NOT NULL"},
};

QString S(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

const QList<RankDB::UpgradeStep>& RankDB::UpgradeSteps() {
    static const QList<UpgradeStep> steps = {
        {"V11InsertSearchEngines", "1.5", &RankDB::V11InsertSearchEngines},
        {"V16Columns", "1.6", &RankDB::V16Columns},
        {"Version17Update", "1.7", &RankDB::Version17Update},
        {"Version18Updates", "1.8", &RankDB::Version18Updates},
        {"Version181Updates", "1.8.1", &RankDB::Version181Updates},
        {"Version19Insert", "1.9", &RankDB::Version19Insert},
        {"Version20Update", "1.9.6", &RankDB::Version20Update},
    };
    return steps;
}

void RankDB::Notice(const QString& text) {
    qCInfo(lcDatabase).noquote() << text;
}

// --- events ---------------------------------------------------------------------

void RankDB::Event_CreateTables() {
    for (const char* sql : kCreateStatements) {
        LinksDb->Execute(S(sql));
        LastErrorCode = LinksDb->ErrorCode();
        if (LastErrorCode != 0) {
            currentSQL = S(sql);
            DisplayError();
            return;
        }
    }
    AddAllTablesForNewVersions();
}

void RankDB::Event_SetFileType() {
    // Nothing to stamp: files carry no type codes here.
}

void RankDB::Event_VersionUpdated() {
    const QString from = OpenedVersion();
    const QString to = ApplicationVersion();
    for (const UpgradeStep& step : UpgradeSteps()) {
        const QString introduced = S(step.version);
        const bool fileIsOlder = from.isEmpty() || CompareVersions(from, introduced) < 0;
        if (fileIsOlder && CompareVersions(introduced, to) <= 0) {
            Notice(QStringLiteral("Upgrading %1 from version \"%2\": %3").arg(DataBaseFile, from, S(step.name)));
            (this->*step.run)();
        }
    }
    AddMissingColumns();
    AddMissingIndexes();
}

void RankDB::AddAllTablesForNewVersions() {
    V1InsertSearchEngines();
    V11InsertSearchEngines();
    V16Columns();
    Version17Update();
    Version18Updates();
    Version181Updates();
    Version19Insert();
    Version20Update();
    AddMissingColumns();
    AddMissingIndexes();
}

void RankDB::AddMissingColumns() {
    for (const ColumnAddition& c : kLaterColumns) {
        if (!HasColumnForTable(S(c.table), S(c.column))) {
            AddColumnToTable(S(c.table), S(c.column), S(c.type));
            if (qstrcmp(c.column, "captcha") == 0) {
                // The Yandex engines came with their CAPTCHA page before their
                // definitions named it.
                SQLExecute(QStringLiteral("UPDATE searchengines SET captcha=? WHERE url LIKE '%yandex%'"),
                           {SeedEngines::YandexCaptchaAddress()});
            }
        }
    }
}

bool RankDB::ColumnsMissing() {
    for (const ColumnAddition& c : kLaterColumns) {
        if (!HasColumnForTable(S(c.table), S(c.column))) {
            return true;
        }
    }
    return false;
}

QStringList RankDB::MissingIndexes() {
    // Every index waits for AddIndexes when the file holds many checks: made
    // here, on the program's own connection, no stop would reach it.
    std::unique_ptr<RecordSet> last = SQLSelect(QStringLiteral("SELECT max(rowid) FROM checks"));
    if (last && !last->EndOfFile() && last->IdxField(1).Int64Value() > kManyChecks) {
        return {};
    }
    QStringList missing;
    for (const IndexDefinition& index : kIndexes) {
        std::unique_ptr<RecordSet> rs =
            SQLSelect(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=?"), {S(index.name)});
        if (rs && rs->RecordCount() == 0) {
            missing << S(index.sql);
        }
    }
    return missing;
}

void RankDB::AddMissingIndexes() {
    for (const QString& sql : MissingIndexes()) {
        SQLExecute(sql);
    }
}

namespace {
// The indexes the file lacks, asked on the connection given.
QStringList MissingIndexesOf(SQLiteDatabase& db) {
    QStringList missing;
    for (const IndexDefinition& index : kIndexes) {
        std::unique_ptr<RecordSet> rs = db.Select(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"), {S(index.name)});
        if (rs && !rs->EndOfFile() && rs->IdxField(1).Int64Value() == 0) {
            missing << S(index.sql);
        }
    }
    return missing;
}

// Whether the file has the tables the indexes are made on.
bool HasChecksTable(SQLiteDatabase& db) {
    std::unique_ptr<RecordSet> rs = db.Select(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('checks', 'keywords')"));
    return rs && !rs->EndOfFile() && rs->IdxField(1).Int64Value() == 2;
}
} // namespace

bool RankDB::IndexesMissing(const QString& file) {
    if (!QFileInfo::exists(file)) {
        return false;
    }
    SQLiteDatabase db(file);
    db.SetReadOnly(true);
    return db.Connect() && HasChecksTable(db) && !MissingIndexesOf(db).isEmpty();
}

namespace {
// A large write's log written back into the file as a stop allows (see
// GiveLogBack). Stopped, the log stays whole beside the file (nothing is
// lost; the next connection writes it back), and the connection must close
// without writing it back itself.
bool WriteLogBack(SQLiteDatabase& db, const std::atomic<bool>* stop) {
    const bool ok = GiveLogBack(db.Handle(), stop);
    if (!ok) {
        sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return ok;
}
} // namespace

Result<void> RankDB::AddIndexes(const QString& file, const std::atomic<bool>* stop, const IndexLook& look) {
    SQLiteDatabase db(file);
    if (!db.Connect()) {
        return Failures::Stop(db.ErrorMessage());
    }
    if (!HasChecksTable(db)) {
        return {};
    }
    const QStringList missing = MissingIndexesOf(db);
    // A small cache: the sorter that orders each index's rows sorts and writes
    // out as much as it holds at once, and the commit writes what it holds,
    // each in one step that no stop reaches; the rest goes to the log as it
    // is made, a stop answered between.
    db.Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kIndexBuildCacheKiB));
    // All or none (the first write opens the transaction): a failure, a full
    // disk, leaves the file as it was.
    bool ok = true;
    {
        StopAnswered::Look turn;
        if (look) {
            turn = [&look](const std::atomic<bool>& asked) { look(asked, false); };
        }
        const StopAnswered answered(db.Handle(), stop, turn);
        for (const QString& sql : missing) {
            ok = ok && !(stop && stop->load()) && db.Execute(sql);
        }
    }
    if (stop && stop->load()) {
        db.Rollback();
        return {};
    }
    ok = ok && db.Commit();
    if (!ok) {
        qCWarning(lcDatabase).noquote() << "The indexes of" << file << "could not be made:" << db.ErrorMessage();
        Failures::Failure failure = Failures::Stop(db.ErrorMessage());
        db.Rollback();
        return failure;
    }
    // Made: the log that holds them goes back into the file (as a stop
    // allows; otherwise the next connection does it).
    if (look && stop) {
        look(*stop, true);
    }
    WriteLogBack(db, stop);
    return {};
}

qint64 RankDB::RetiredExpressionCount() {
    QVariantList texts;
    QStringList marks;
    for (const SeedEngines::RetiredExpression& r : SeedEngines::RetiredExpressions()) {
        texts << r.text;
        marks << QStringLiteral("?");
    }
    std::unique_ptr<RecordSet> rs = SQLSelect(
        QStringLiteral("SELECT count(*) FROM searchengines WHERE parsecode IN (%1)").arg(marks.join(QLatin1Char(','))),
        texts);
    return rs && !rs->EndOfFile() ? rs->IdxField(1).Int64Value() : 0;
}

void RankDB::ReplaceRetiredExpressions() {
    for (const SeedEngines::RetiredExpression& r : SeedEngines::RetiredExpressions()) {
        SQLExecute(QStringLiteral("UPDATE searchengines SET parsecode=? WHERE parsecode=?"),
                   {SeedEngines::Expression(r.successor), r.text});
    }
}

void RankDB::DBOpened() {
    keywordCounts_.Clear(); // counts of another connection's file
    if (!LinksDb || IsReadOnly() || PreventDBWriting) {
        return;
    }
    const bool indexesMissing = !MissingIndexes().isEmpty();
    const bool retired = RetiredExpressionCount() > 0;
    const bool columnsMissing = ColumnsMissing();
    if (!indexesMissing && !retired && !columnsMissing) {
        return;
    }
    if (columnsMissing) {
        Notice(QStringLiteral("Adding the missing columns to %1").arg(DataBaseFile));
    }
    if (indexesMissing) {
        Notice(QStringLiteral("Adding the missing indexes to %1").arg(DataBaseFile));
    }
    if (retired) {
        Notice(QStringLiteral("Replacing retired result expressions in %1").arg(DataBaseFile));
    }
    RunWrite(
        [this] {
            AddMissingColumns();
            AddMissingIndexes();
            ReplaceRetiredExpressions();
            return LastErrorCode == 0;
        },
        true);
}

// --- engine helpers -------------------------------------------------------------

bool RankDB::HasSearchEngine(const QString& name, const QString& type) {
    Q_UNUSED(type)
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT id FROM searchengines WHERE name=? LIMIT 1"), {name});
    return rs && rs->RecordCount() > 0;
}

qint64 RankDB::GetSearchEngineIDForName(const QString& name) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT searchengines.id FROM searchengines WHERE name=? LIMIT 1"), {name});
    if (!rs || LastErrorCode != 0 || rs->EndOfFile()) {
        return 0;
    }
    return rs->IdxField(1).Int64Value();
}

bool RankDB::InsertEngine(const QString& name, const QString& url, const QString& country, const QString& parsecode) {
    return SQLExecute(QStringLiteral("INSERT into searchengines (name, url,country,parsecode) VALUES(?,?,?,?)"),
                      {name, url, country, parsecode});
}

void RankDB::InsertEngineUnless(const QStringList& guardNames, const QString& name, const QString& url,
                                const QString& country, const QString& parsecode) {
    for (const QString& guard : guardNames) {
        if (GetSearchEngineIDForName(guard) >= 1) {
            return;
        }
    }
    InsertEngine(name, url, country, parsecode);
}

void RankDB::ResetSeededExpression(const QString& likePattern, const QString& parsecode) {
    QVariantList params{parsecode, likePattern};
    QStringList marks;
    for (const QString& e : SeedEngines::AllExpressions()) {
        marks << QStringLiteral("?");
        params << e;
    }
    SQLExecute(QStringLiteral("UPDATE searchengines SET parsecode=? WHERE name LIKE ? AND (parsecode IS NULL OR "
                              "parsecode='' OR parsecode IN (%1))")
                   .arg(marks.join(QLatin1Char(','))),
               params);
}

void RankDB::RewriteTemplates(const QString& likePattern, const std::function<QString(const QString&)>& change) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT id,url FROM searchengines WHERE name LIKE ?"), {likePattern});
    if (!rs) {
        Notice(QStringLiteral("No engine templates could be read for %1").arg(likePattern));
        return;
    }
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        const QString url = rs->IdxField(2).StringValue();
        const QString updated = change(url);
        if (updated != url) {
            SQLExecute(QStringLiteral("UPDATE searchengines SET url=? WHERE id=?"),
                       {updated, rs->IdxField(1).Int64Value()});
        }
    }
}

// --- the steps ------------------------------------------------------------------

void RankDB::V1InsertSearchEngines() {
    using namespace SeedEngines;
    SQLExecute(QStringLiteral("INSERT into urls (url) VALUES(?)"), {ExampleWebsite()});
    const qint64 siteId = LastRowID();
    for (const QString& keyword : ExampleKeywords()) {
        SQLExecute(QStringLiteral("INSERT into keywords (urlid,keyword) VALUES(?,?)"), {siteId, keyword});
    }
    struct Google {
        const char* code;
        const char* country;
        const char* language;
        const char* button;
    };
    const Google google[] = {
        {"US", "United States", "en", "Google+Search"}, {"CA", "Canada", "en", "Google+Search"},
        {"IT", "Italy", "it", "Cerca+con+Google"},      {"UK", "United Kingdom", "en", "Google+Search"},
        {"FR", "France", "fr", "Recherche+Google"},     {"DE", "Germany", "de", "Google-Suche"},
        {"ES", "Spain", "es", "Buscar+con+Google"},
    };
    for (const Google& g : google) {
        InsertEngine(QStringLiteral("Google ") + S(g.code),
                     GooglePage(GoogleHost(S(g.code)), S(g.language), S(g.button)), S(g.country), Expression('A'));
    }
    struct Yahoo {
        const char* code;
        const char* country;
        bool live;
        const char* parameter;
    };
    const Yahoo yahoo[] = {
        {"US", "United States", true, "en-US"},
        {"CA", "Canada", true, "en-CA"},
        {"AU", "Australia", false, "au"},
        {"FR", "France", false, "fr"},
        {"RU", "Russian Federation", false, "ru"},
        {"ES", "Spain", false, "es"},
        {"UK", "United Kingdom", true, "en-GB"},
        {"DE", "Germany", false, "de"},
        {"AT", "Austria", false, "at"},
        {"FI", "Finland", false, "fi"},
    };
    for (const Yahoo& y : yahoo) {
        InsertEngine(QStringLiteral("Yahoo ") + S(y.code), y.live ? LiveAPI(S(y.parameter)) : YahooAPI(S(y.parameter)),
                     S(y.country), Expression(y.live ? 'E' : 'F'));
    }
}

void RankDB::V11InsertSearchEngines() {
    using namespace SeedEngines;
    const QString en = QStringLiteral("en");
    const QString nl = QStringLiteral("nl");
    const QString search = QStringLiteral("Google+Search");
    InsertEngineUnless({QStringLiteral("Google BE")}, QStringLiteral("Google BE"),
                       GooglePage(GoogleHost(QStringLiteral("BE")), nl, search), QStringLiteral("Belgium"),
                       Expression('A'));
    // Written only when the Google engine for Belgium could not be.
    InsertEngineUnless({QStringLiteral("Google BE")}, QStringLiteral("MSN BE"), MSNBelgium(), QStringLiteral("Belgium"),
                       Expression('G'));
    InsertEngineUnless({QStringLiteral("Google NL")}, QStringLiteral("Google NL"),
                       GooglePage(GoogleHost(QStringLiteral("NL")), nl, search), QStringLiteral("Netherlands"),
                       Expression('A'));
    InsertEngineUnless({QStringLiteral("Yahoo NL")}, QStringLiteral("Yahoo NL"), YahooAPI(nl),
                       QStringLiteral("Netherlands"), Expression('F'));
    // The MSN engines became Bing engines later: either name means it exists.
    InsertEngineUnless({QStringLiteral("MSN NL"), QStringLiteral("Bing NL")}, QStringLiteral("MSN NL"),
                       MSNPage(QStringLiteral("NL")), QStringLiteral("Netherlands"), Expression('G'));
    InsertEngineUnless({QStringLiteral("ASK Jeeves NL")}, QStringLiteral("ASK Jeeves NL"), AskNetherlands(),
                       QStringLiteral("Netherlands"), Expression('H'));
    InsertEngineUnless({QStringLiteral("MSN NZ"), QStringLiteral("Bing NZ")}, QStringLiteral("MSN NZ"),
                       MSNPage(QStringLiteral("NZ")), QStringLiteral("New Zealand"), Expression('G'));
    InsertEngineUnless({QStringLiteral("Google NZ")}, QStringLiteral("Google NZ"),
                       GooglePage(GoogleHost(QStringLiteral("NZ")), en, search), QStringLiteral("New Zealand"),
                       Expression('A'));
}

void RankDB::V16Columns() {
    using namespace SeedEngines;
    if (!HasColumnForTable(QStringLiteral("checks"), QStringLiteral("lastRank"))) {
        SQLExecute(QStringLiteral("ALTER TABLE checks ADD lastRank Integer"));
    }
    if (!HasColumnForTable(QStringLiteral("checks"), QStringLiteral("change"))) {
        SQLExecute(QStringLiteral("ALTER TABLE checks ADD change Integer"));
    }
    InsertEngineUnless(
        {QStringLiteral("Google AU")}, QStringLiteral("Google AU"),
        GooglePage(GoogleHost(QStringLiteral("AU")), QStringLiteral("en"), QStringLiteral("Google+Search")),
        QStringLiteral("Australia"), Expression('B'));
    SQLExecute(
        QStringLiteral("UPDATE searchengines SET url=? WHERE name='Google ES'"),
        {GooglePage(GoogleHost(QStringLiteral("ES")), QStringLiteral("es"), QStringLiteral("Buscar+con+Google"))});
}

void RankDB::Version17Update() {
    auto replaceFirst = [](const QString& from, const QString& to) {
        return [from, to](const QString& url) {
            const qsizetype at = url.indexOf(from, 0, Qt::CaseInsensitive);
            return at < 0 ? url : QString(url).replace(at, from.size(), to);
        };
    };
    auto appendOnce = [](const QString& tail) {
        return [tail](const QString& url) { return url.contains(tail) ? url : url + tail; };
    };
    RewriteTemplates(QStringLiteral("Google%"), replaceFirst(QStringLiteral("num=[^1]"), QStringLiteral("start=[^4]")));
    RewriteTemplates(QStringLiteral("MSN%"), appendOnce(QStringLiteral("&first=[^3]")));
    RewriteTemplates(QStringLiteral("Altavista%"),
                     replaceFirst(QStringLiteral("nbq=[^1]"), QStringLiteral("stq=[^4]")));
    RewriteTemplates(QStringLiteral("ASK %"), appendOnce(QStringLiteral("&page=[^6]")));
}

void RankDB::Version19Insert() {
    InsertEngineUnless({QStringLiteral("Google UK (Local)")}, QStringLiteral("Google UK (Local)"),
                       SeedEngines::GoogleLocalUK(), QStringLiteral("United Kingdom"), SeedEngines::Expression('C'));
}

void RankDB::Version20Update() {
    using namespace SeedEngines;
    ResetSeededExpression(QStringLiteral("Ask%"), Expression('I'));
    ResetSeededExpression(QStringLiteral("Google%"), Expression('D'));
    if (!HasSearchEngine(QStringLiteral("Altavista CA (French)"))) {
        SQLExecute(QStringLiteral(
            "UPDATE searchengines SET name='Altavista CA (French)', country='Canada' WHERE name='Altavista CA-FR'"));
    }
    ResetSeededExpression(QStringLiteral("Altavista%"), Expression('J'));

    // The MSN engines become Bing engines on the Live API.
    if (std::unique_ptr<RecordSet> rs =
            SQLSelect(QStringLiteral("SELECT id,parsecode,name,url FROM searchengines WHERE name LIKE 'MSN%'"))) {
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            const qint64 id = rs->IdxField(1).Int64Value();
            QString name = rs->IdxField(3).StringValue();
            const qsizetype at = name.indexOf(QStringLiteral("MSN"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                name.replace(at, 3, QStringLiteral("Bing"));
            }
            if (HasSearchEngine(name)) {
                // A Bing engine of that name exists already: keep this one as it
                // is rather than make a second one.
                Notice(QStringLiteral("Engine %1 kept: %2 exists").arg(rs->IdxField(3).StringValue(), name));
                continue;
            }
            const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString market = MarketForCountryCode(words.size() > 1 ? words[1] : QString());
            if (market.isEmpty()) {
                Notice(QStringLiteral("No market for the engine %1; its template is kept").arg(name));
                SQLExecute(QStringLiteral("UPDATE searchengines SET name=? WHERE id=?"), {name, id});
            } else {
                SQLExecute(QStringLiteral("UPDATE searchengines SET name=?, url=? WHERE id=?"),
                           {name, LiveAPI(market), id});
            }
        }
    } else {
        Notice(QStringLiteral("The MSN engines could not be read"));
    }
    ResetSeededExpression(QStringLiteral("BING%"), Expression('E'));

    struct Yandex {
        const char* name;
        const char* country;
        const char* host;
        const char* region;
    };
    const Yandex yandex[] = {
        {"Yandex US", "United States", "yandex.com", "lr=95"},
        {"Yandex RU", "Russian Federation", "yandex.ru", "lr=95"},
        {"Yandex BY", "Belarus", "yandex.by", "tld=by&lr=149"},
        {"Yandex TR", "Turkey", "yandex.com.tr", "tld=com.tr&lr=983"},
        {"Yandex UA", "Ukraine", "yandex.ua", "lr=187"},
    };
    for (const Yandex& y : yandex) {
        if (!HasSearchEngine(S(y.name), QStringLiteral("keyword"))) {
            InsertEngine(S(y.name), YandexPage(S(y.host), S(y.region)), S(y.country), Expression('K'));
        }
    }
}
