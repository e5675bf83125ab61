#pragma once
// RankDB: the rank database. The tables urls, keywords, checks and
// searchengines (plus cDB's options), the upgrades that bring a file of an
// older version up to date, the seed engine definitions, and every query the
// windows, the rank check and the reports make.
//
// Upgrades: a file records the version that last wrote it. Opening a file of
// an older version runs, in order, each step introduced after that version (and
// not after the running one), then the guarded column and index additions, and
// records the running version, all in one transaction. A file of a newer
// version is opened read-only.

#include "db/KeywordCounts.h"
#include "db/KeywordStore.h"
#include "db/LongDeletes.h"
#include "db/SiteMatch.h"
#include "db/WebsiteChanges.h"
#include "db/cDB.h"

#include "runtime/Date.h"
#include "runtime/Result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

// The ids of one queued query (keyword, website, engine). Any record with the
// fields keywordId, urlId and seId (the rank check's query record) converts.
struct QueryIds {
    qint64 keywordId = 0;
    qint64 urlId = 0;
    qint64 seId = 0;
    QueryIds() = default;
    QueryIds(qint64 keyword, qint64 url, qint64 engine) : keywordId(keyword), urlId(url), seId(engine) {}
    template <class Record> QueryIds(const Record& r) : keywordId(r.keywordId), urlId(r.urlId), seId(r.seId) {}
};

// The pieces of the results query. Names come from the result columns (and the
// other columns of checks, keywords and searchengines); values are bound.
struct ResultsQuery {
    // The columns to select, comma-separated ("foundurl,rank,change,keyword").
    QString columns;
    qint64 urlId = 0;
    // Only these keywords; empty for all.
    QList<qint64> keywordIds;
    // Rows whose searchColumn holds searchText (matched literally, letter case
    // ignored for ASCII); no search when either is empty.
    QString searchColumn;
    QString searchText;
    // A saved filter's condition, as the filter editor writes it; "" for none.
    QString filterCondition;
    // False: only the website's own results (found=1).
    bool allResults = false;
    // A check moment as stored ("2012-03-01 11:15:39").
    QString date;
    QString orderColumn;
    // "ASC" or "DESC".
    QString direction = QStringLiteral("ASC");
    // Further sort columns after the first, such as ",rank" or ",keywordid".
    QString orderSuffix;
};

class RankDB : public cDB {
public:
    RankDB() = default;
    ~RankDB() override = default;

    // The event handlers.
    void Event_CreateTables();
    void Event_SetFileType();
    void Event_VersionUpdated();

    // --- websites and keywords (writes commit on success, undo their own work
    // on failure) ---
    // The new id; -1 after a database error.
    qint64 AddURL(const QString& url);
    qint64 AddKeywordForURL(const QString& keyword, qint64 urlId);
    // (Many keywords at once: KeywordImporter.)
    // Deletes the website with its keywords and checks, all or nothing (see
    // RunLongDelete: on a worker thread, `progress` told between turns;
    // `confirm` asked while the worker holds the file's lock).
    bool DeleteURL(qint64 urlId, const LongDeletes::Progress& progress = {}, const std::function<bool()>& confirm = {});
    bool DeleteKeywordForURL(qint64 keywordId, qint64 urlId);
    // Deletes the keyword's checks; the caller commits.
    bool DeleteChecksForKeywords(qint64 keywordId);
    void EditURL(qint64 urlId, const QString& url);
    bool EditKeyword(qint64 keywordId, const QString& keyword);
    // Append to the lists given (in id order).
    void GetURLS(QStringList& urls, QList<qint64>& ids);
    // The filter keeps keywords holding it (literally, ASCII case ignored).
    void GetkeywordsForURL(qint64 urlId, QStringList& keywords, QList<qint64>& ids, const QString& filter = QString());
    // A part of the website's keywords (those holding the filter, as above):
    // at most `limit` of those whose id is above `afterId`, in id order, each
    // given to `row` with its visitor count as it is read (`row` must not
    // query this file); answers how many were read.
    qsizetype ReadKeywordsForURL(qint64 urlId, const QString& filter, qint64 afterId, qsizetype limit,
                                 const std::function<void(qint64 id, const QString& keyword, int visitors)>& row);
    // Every keyword of the website in id order, each given to `row` as SQLite
    // holds its text (UTF-8, valid during the call only): a list keeping the
    // texts in a store of its own copies nothing else. Answers how many were
    // read.
    qsizetype ReadKeywordTextsForURL(qint64 urlId, const std::function<void(qint64 id, std::string_view utf8)>& row);
    // The same, with each keyword's visitor count (0 when none is stored) read
    // in the same query.
    void GetkeywordsForURL(qint64 urlId, QStringList& keywords, QList<qint64>& ids, QList<int>& visitors,
                           const QString& filter);
    QString GetKeywordForId(qint64 keywordId);
    QString GetURLForID(qint64 urlId);
    // How many keywords the website has. Kept between calls while the file is
    // unchanged (KeywordCounts): the websites list asks at every repaint.
    int GetKeywordsCountForURL(qint64 urlId);
    // The kept count, else the count of a website of fewer than
    // kFewToCount keywords (one statement that reads at most that many index
    // entries, whatever the website holds; kept); nullopt for a website of
    // more, whose count is then not read.
    std::optional<int> KeywordsCountForURLIfFew(qint64 urlId);
    static constexpr qint64 kFewToCount = 2000;
    // The same counted afresh in parts of kCountPart keywords, `pause` called
    // between them (a cooperative thread yields there), and kept, so that the
    // next GetKeywordsCountForURL reads it: after an import of many keywords,
    // whose new count would otherwise be one long statement in a repaint.
    // When the file changed during the pauses the parts do not add up to one
    // state: the count is read again in parts, up to kRecountPasses times in
    // all, and kept from the first pass the file did not change under; when
    // every pass met a change, the last pass's count is answered and nothing
    // kept (the next change's repaint asks again). Never one statement over
    // the website's keywords, whatever the file does meanwhile.
    int RecountKeywordsForURL(qint64 urlId, const std::function<void()>& pause);
    static constexpr qint64 kCountPart = 100000;
    static constexpr int kRecountPasses = 3;
    // Exact, case-sensitive text.
    bool URLHasKeyword(qint64 urlId, const QString& keyword);

    // --- holders of a website or keyword taken earlier ---
    // A window, sheet, worker or queued job that took a website or keyword
    // earlier asks, inside its write's transaction, whether the id still names
    // what it took before writing anything for it: ids are reused (the next
    // website added after the newest is deleted takes its id), so an id alone
    // does not say the website is the same. The website by its exact address;
    // the keyword by its website and exact text. False when the query fails.
    bool WebsiteStillIs(qint64 urlId, const QString& url);
    bool KeywordStillIs(qint64 keywordId, qint64 urlId, const QString& keyword);
    // Raised after each change of a website or its keywords has committed
    // (AddURL, EditURL, DeleteURL, AddKeywordForURL, EditKeyword,
    // DeleteKeywordForURL, RemoveAllForDate; a writer of many keywords raises
    // KeywordsChanged); FiltersChanged is raised by the filters' store. One
    // made inside the caller's operation is raised at its commit, and never
    // when that is refused or the operation undone (cDB::AfterCommit).
    WebsiteChanges& Changes() { return changes_; }

    // --- check results ---
    // Stores one result of a query at the check moment; the previous check date
    // (the website's latest check when this check began, "" for none) gives the
    // last rank, change and visitors. Not committed.
    bool AddSearchResult(const QueryIds& query, const QString& foundURL, const QString& title, int position,
                         const Date& checked, bool found, int visitors, const QString& previousDate);
    bool HasKeywordBeenChecked(quint64 keywordId);
    // Within one rank check: when another website already has this keyword
    // (same text), engine and moment, copies its rows to the website (its own
    // keyword id, its own found flags by the site match of the website address
    // given as sitePattern, its own last rank)
    // and answers true; true at once when the website has those rows already.
    // Not committed.
    bool HasKeywordBeenCheckedInSEForDate(const QString& keyword, const QString& sitePattern, qint64 seId,
                                          const Date& checked, qint64 urlId);
    // The set-wise form of HasKeywordBeenCheckedInSEForDate for many keywords of
    // a website: every pair of the given keyword texts (the website's own) and
    // engines that has an answer at the check moment, either its own rows
    // already or the rows of one of the sources (the websites checked before it
    // in the same check; of several, the lowest id). The sources' rows are
    // copied to the website in one savepoint exactly as the per-pair form copies
    // them. A few indexed queries per call, none per pair. Answers the pairs
    // that need no query (copied now or there already); nullopt when a query or
    // an insert failed, and then nothing was copied. Not committed.
    // A copy holds only the rows the source stored (its top results and its own
    // addresses), not the receiving website's own addresses deeper down: the
    // rank check does not copy, it matches the pages it fetched against every
    // website that shares the keyword (KeywordsWithTexts).
    using AnsweredPairs = QSet<QPair<QString, qint64>>;
    std::optional<AnsweredPairs> CopyAnswersOfCheck(qint64 urlId, const QStringList& keywords,
                                                    const QList<qint64>& seIds, const QList<qint64>& sourceUrlIds,
                                                    const SiteMatch& site, const Date& checked);
    // The keyword rows of the given websites that carry one of the texts, in id
    // order: a rank check asks an engine once per keyword text and engine, and
    // matches the pages against every website of the check with that text. One
    // query per slice of texts; nullopt when a query failed.
    struct KeywordRow {
        qint64 id = 0;
        qint64 urlId = 0;
        QString keyword;
    };
    std::optional<QList<KeywordRow>> KeywordsWithTexts(const QList<qint64>& urlIds, const QStringList& texts);
    // How many different keyword texts the websites have together.
    int CountDistinctKeywords(const QList<qint64>& urlIds);

    // --- the record of each check ---
    // Per website and check moment: the keyword x engine pairs the check set
    // out to answer and how many it answered, so that a check cut short
    // (stopped, failed, killed, a full disk) is recognisable afterwards. The
    // record is a table of its own ("checkRuns", made when first needed), which
    // earlier versions of the program leave alone; a check without a record
    // (made by an earlier version) reads as complete.
    struct CheckRun {
        int planned = 0;
        int done = 0;
        bool Complete() const { return done >= planned; }
    };
    // Records the plan of a check: a row per website with its planned pairs and
    // none answered yet. Not committed.
    bool BeginCheckRun(const QList<QPair<qint64, int>>& plannedByWebsite, const Date& checked);
    // Counts pairs answered for a website; written with the rows of the page
    // that answered them. Not committed.
    bool AddCheckRunAnswers(qint64 urlId, const Date& checked, int pairs);
    // The record of a website's check at a stored moment ("2012-03-01 11:15:39");
    // nullopt when there is none or the query failed.
    std::optional<CheckRun> GetCheckRun(qint64 urlId, const QString& date);
    // Every record of a website's checks, by stored moment; empty when there
    // is none or the query failed.
    QHash<QString, CheckRun> GetCheckRuns(qint64 urlId);
    // How a check cut short is named to the user: a whole sentence ("This check
    // is incomplete: 3 of 12 …") and a short mark for a list of checks ("3 of 12").
    static QString IncompleteCheckText(const CheckRun& run);
    static QString IncompleteCheckMark(const CheckRun& run);
    // Whether one of the websites has rows or a record at this moment already
    // (a check started within the same second as an earlier one).
    bool IsCheckMomentTaken(const QList<qint64>& urlIds, const Date& checked);
    // Newest first; nullopt when the query fails.
    std::optional<QList<Date>> GetAllDates(qint64 urlId);
    QString GetMaxDateForUrl(qint64 urlId);
    std::optional<Date> GetMaxDateForUrlAsDate(qint64 urlId);
    // Deletes the website's checks of the moment, all or nothing (as DeleteURL).
    bool RemoveAllForDate(const QString& date, qint64 urlId, const LongDeletes::Progress& progress = {},
                          const std::function<bool()>& confirm = {});
    std::optional<QStringList> GetKeywordsForDate(const QString& date, qint64 urlId);
    std::optional<QStringList> GetSearchEnginesForDate(const QString& date, qint64 urlId);
    // Deletes other websites' results below the position (urlId < 0: of every
    // website) and commits.
    void RemoveTopResultsGreaterThan(int limit, qint64 urlId);
    // The results query; run it with SQLSelect(BoundSQL). An invalid piece
    // gives a query whose error says which.
    // With a filter's condition the statement may run kFilterTimeLimitMs.
    // The chosen keywords, however many, are one bound value; up to
    // kFewKeywords of them are read by the keyword index, more by the
    // website's rows of the date.
    // Rows whose sort columns are all equal come in the order they were
    // stored (check id), but for a few chosen keywords.
    BoundSQL GetSQLToDisplayResults(const ResultsQuery& query) const;
    // The same rows in the same order, read engine name by engine name so that
    // each part comes from an index in the table's order and the first rows
    // come at once however large the check: `engines` answers a row per
    // engine name in the query's order (how many engines bear it, the lowest
    // id, every id as a JSON array); `one` reads the rows of a name borne by
    // one engine, its id bound at kEngineParam, `several` those of a name
    // several engines bear, the JSON array bound there. nullopt for a query
    // not ordered by the engine's name, for a few chosen keywords (their own
    // index serves them), with a search or a filter's condition (which keep
    // few rows to sort), and for a file without the view's index.
    struct ResultsByEngine {
        QString engines;
        BoundSQL one;
        BoundSQL several;
    };
    static constexpr int kEngineParam = 1;
    // How many rows the query can give at most (every row of the website at
    // the moment), counted in the website-and-date index alone: the results
    // table makes room for its rows at once instead of growing step by step.
    BoundSQL GetSQLToBoundResults(const ResultsQuery& query) const;
    std::optional<ResultsByEngine> GetSQLToDisplayResultsByEngine(const ResultsQuery& query);
    // The indexes that give a check's rows engine by engine in the order
    // the results table shows them: the website's own by rank, all by keyword.
    static constexpr const char* kOwnResultsIndex = "checks_own_urlId_dateChecked_seId_rank";
    static constexpr const char* kAllResultsIndex = "checks_urlId_dateChecked_seId_keywordId";
    static constexpr int kFilterTimeLimitMs = 5000;
    static constexpr qsizetype kFewKeywords = 64;
    // The rows of the check ids given (in no particular order): checks.id
    // first, then the columns (names as for ResultsQuery::columns).
    BoundSQL GetSQLToReadResultRows(const QString& columns, const QList<qint64>& checkIds) const;

    // --- search-engine definitions ---
    // True when an engine of exactly that name exists (the type is not used).
    bool HasSearchEngine(const QString& name, const QString& type = QString());
    // The engine's id; 0 when no engine has that name.
    qint64 GetSearchEngineIDForName(const QString& name);
    // Append each engine of the country ("" for all), ordered by the column
    // (a column of searchengines) descending.
    void GetSearchEngines(QStringList& names, QList<qint64>& ids, const QString& country, const QString& orderColumn);
    void GetSearchEngines(QStringList& names, QList<qint64>& ids, QStringList& countries, const QString& country,
                          const QString& orderColumn);
    void GetSearchEngineCountries(QStringList& countries);
    // Appends the countries, then every engine id (in descending country order).
    void GetSearchEngineCountries(QStringList& countries, QList<qint64>& ids);
    // The engines of the website's checks, in id order.
    void GetSearchEnginesForSite(qint64 urlId, QStringList& names, QList<qint64>& ids);
    QString GetSEURLForId(qint64 seId);
    // Reports nothing and leaves LastErrorCode alone (the parser's use).
    QString GetRegExForSeID(qint64 seId);
    QString GetSearchEngineNameForId(qint64 seId);
    int GetSearchEnginesCount();

    // --- visitor counts and Analytics profiles (the caller commits) ---
    int GetTrafficForKeyword(qint64 keywordId);
    bool SetgaTableIdForURLId(qint64 urlId, const QString& profileId);
    QString GetgaTableIdForURLId(qint64 urlId);
    bool updateKeywordVisitorCountforKeywordandURLid(const QString& keyword, qint64 urlId, int visitors);
    bool updateKeywordVisitorCountforKeywordid(qint64 keywordId, int visitors);

    // The site-match rule (SiteMatch): whether a result address belongs to the
    // website. The rank check makes the matcher once per website; the form with
    // the website's address makes it from the preferences for this one call (an
    // address that names no host matches nothing and is logged).
    static bool UrlIsOurs(const QString& url, const SiteMatch& site);
    static bool UrlIsOurs(const QString& url, const QString& websiteAddress);

    // The indexes a file lacks are made while it opens only when it holds up
    // to kManyChecks rows; a larger file gets every one from AddIndexes, which
    // the application runs with progress shown before it opens the file, so
    // that each answers the end. Until then the results are read as before,
    // by sorting the check.
    static constexpr qint64 kManyChecks = 200000;
    // Whether the file (a rank database) lacks one of them; read-only.
    static bool IndexesMissing(const QString& file);
    // Makes those missing on a connection of its own (any thread; the file
    // must not be open for writing elsewhere), all or none; the reason when
    // they could not be made (a full disk), the file unchanged. `stop`, when
    // set (from any thread), ends the work within SQLite's progress handler's
    // turn with nothing made and no failure: a later start makes them.
    // Every part of it answers the stop: the reading and the sorting of the
    // rows, the commit, and the writing of its log back into the file. `look`,
    // when given, is called on the running thread at each turn of SQLite's
    // progress handler while the indexes are made (made false), and once they
    // are committed, before their log goes back into the file (made true).
    using IndexLook = std::function<void(const std::atomic<bool>& stop, bool made)>;
    static Result<void> AddIndexes(const QString& file, const std::atomic<bool>* stop = nullptr,
                                   const IndexLook& look = {});
    // The page cache of its connection (KiB), which bounds each of those parts.
    static constexpr int kIndexBuildCacheKiB = 4096;

    // The upgrade steps and the version that introduced each, in order.
    struct UpgradeStep {
        const char* name;
        const char* version;
        void (RankDB::*run)();
    };
    static const QList<UpgradeStep>& UpgradeSteps();

protected:
    void CreateTables() override { Event_CreateTables(); }
    void VersionUpdated() override { Event_VersionUpdated(); }
    void SetFileType() override { Event_SetFileType(); }
    bool RefusesNewerVersions() const override { return true; }
    // A file written by this version before an index or a column was added
    // gains it; one whose engines still hold an expression this program seeded
    // once and has replaced since gets its successor.
    void DBOpened() override;

private:
    WebsiteChanges changes_;
    // KeywordsChanged once the change is in the file, once per commit.
    void TellKeywordsChanged(qint64 urlId);
    // CopyAnswersOfCheck's steps, each one lookup of the copy (RankDBReuse.cpp).
    class AnswerCopy;
    qint64 RetiredExpressionCount();
    void ReplaceRetiredExpressions();
    void AddAllTablesForNewVersions();
    void V1InsertSearchEngines();
    void V11InsertSearchEngines();
    void V16Columns();
    void Version17Update();
    void Version18Updates() {}
    void Version181Updates() {}
    void Version19Insert();
    void Version20Update();
    // The guarded additions every version change makes sure of.
    void AddMissingColumns();
    bool ColumnsMissing();
    void AddMissingIndexes();
    QStringList MissingIndexes();

    bool InsertEngine(const QString& name, const QString& url, const QString& country, const QString& parsecode);
    // Inserts the engine unless one of the given names exists.
    void InsertEngineUnless(const QStringList& guardNames, const QString& name, const QString& url,
                            const QString& country, const QString& parsecode);
    // Sets the expression on the engines matching the pattern whose current
    // expression is one this program seeded (or none).
    void ResetSeededExpression(const QString& likePattern, const QString& parsecode);
    // Rewrites each url of the engines matching the pattern.
    void RewriteTemplates(const QString& likePattern, const std::function<QString(const QString&)>& change);
    void Notice(const QString& text);
    enum class EngineTerm { None, One, Several };
    BoundSQL ResultsSQL(const ResultsQuery& query, EngineTerm engine) const;

    // Inserts one check row; visitors only for the website's own rows.
    bool InsertCheck(const QueryIds& query, const QString& foundURL, const QString& title, int position,
                     const Date& checked, bool found, std::optional<int> visitors, const QString& previousDate);
    // Inserts one check row whose previous rank and visitors are known (0: none).
    bool InsertCheckRecord(const QueryIds& query, const QString& foundURL, const QString& title, int position,
                           const Date& checked, bool found, std::optional<int> visitors, int previousRank,
                           int previousVisitors);
    // A delete that may reach millions of rows (LongDeletes), made by a worker
    // thread on a connection of its own in one transaction, so that the event
    // loop runs on while a cooperative thread waits for it (the main context
    // simply waits). What this connection holds pending is committed first;
    // not inside an Operation. The worker's connection takes the file's
    // write lock before anything else: held by another connection, it is
    // waited for as every change of the main context waits (WaitForLockOf:
    // the busy window, Cancel, one limit; refused whole and told once, with
    // nothing deleted). `confirm` then runs here while the worker holds the
    // lock (the delete asks whether its website is still the one the user
    // chose: nothing can change the file between that answer and the
    // delete); it only reads, shows nothing, and its false ends the delete
    // with nothing deleted and nothing told (its caller says why). While
    // the worker writes, this connection's writes from other cooperative
    // threads wait (HoldWriters). `progress` is told on the calling thread
    // between turns. A failure (a full disk) leaves the file as it was, is
    // reported as this connection's own statements' failures are and
    // answers false with LastErrorCode set.
    bool RunLongDelete(const LongDeletes::Request& request, const LongDeletes::Progress& progress,
                       const std::function<bool()>& confirm);
    // Runs a write in its own savepoint; commits when it succeeds and commit is set.
    bool RunWrite(const std::function<bool()>& write, bool commit);
    // The website's kept keyword count, or the one `count` reads after the
    // stamp it is given (kept when the file is still in that state); 0 when
    // the count failed.
    int KeptKeywordCount(qint64 urlId,
                         const std::function<std::optional<qint64>(const KeywordCounts::Stamp& before)>& count);
    std::optional<qint64> CountKeywordsAtOnce(qint64 urlId);
    QString FirstText(const QString& sql, const QVariantList& params);
    // The first column of every row as text; nullopt when the query fails.
    std::optional<QStringList> FirstColumnTexts(const QString& sql, const QVariantList& params);

    double momentSeconds_ = 0;
    QString momentText_;
    KeywordCounts keywordCounts_;
};
