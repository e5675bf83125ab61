// RankDB: websites and keywords, check results, engine lookups, visitor counts.

#include "db/DBGlobals.h"
#include "db/FilterCondition.h"
#include "db/RankDB.h"
#include "runtime/Localization.h"
#include "runtime/ReadingOrder.h"

#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <limits>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace {

// Why a query the results table or a report asks for is refused; the
// database's error message shows it.
//: Why results cannot be shown; %1: the column's name.
QV_LOCALIZED(kColumnCannotBeShown, "RankDB", "The column \"%1\" cannot be shown.")
//: Why results cannot be shown; %1: the column's name.
QV_LOCALIZED(kResultsCannotBeSorted, "RankDB", "The results cannot be sorted by \"%1\".")
//: Why results cannot be shown; %1: the direction as stored.
QV_LOCALIZED(kBadSortDirection, "RankDB", "The sort direction \"%1\" is neither ASC nor DESC.")
//: Why results cannot be shown; %1: the column's name.
QV_LOCALIZED(kColumnCannotBeSearched, "RankDB", "The column \"%1\" cannot be searched.")
QV_LOCALIZED(kConditionNotValid, "RankDB", "The filter's condition is not valid.")
//: Why the search engines cannot be listed; %1: the column's name.
QV_LOCALIZED(kEnginesCannotBeSorted, "RankDB", "The engines cannot be sorted by \"%1\".")

// The tables every results query reads.
const QString kResultsJoin = QStringLiteral(
    "checks JOIN searchengines ON checks.seId=searchengines.id JOIN keywords ON checks.keywordId=keywords.id");
// The same for a statement that reads every row of the website and date and
// sorts them: they come by the website-and-date index, in the order they were
// stored, so that fetching each row walks the table from page to page. The
// plain join would imply "seId IS NOT NULL" and so let SQLite read them
// through a partial index in engine and keyword order instead, each row then
// on a page of its own (likely() hides the implication and changes nothing
// else).
const QString kWholeDateJoin = QStringLiteral(
    "checks JOIN searchengines ON likely(checks.seId)=searchengines.id JOIN keywords ON checks.keywordId=keywords.id");

// Ids as one JSON array, the form json_each reads.
QString IdArray(const QList<qint64>& ids) {
    QString text;
    text.reserve(ids.size() * 8 + 2);
    text += QLatin1Char('[');
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
        }
        text += QString::number(ids[i]);
    }
    text += QLatin1Char(']');
    return text;
}

QString NoNul(QString text) {
    text.remove(QChar(0));
    return text;
}

// The columns a results query may name: those of the three joined tables,
// alone or with their table.
const QSet<QString>& QueryColumns() {
    static const QSet<QString> columns = [] {
        QSet<QString> s;
        const QStringList checks = {"id",     "keywordId",      "found",         "urlId",       "seId",
                                    "rank",   "title",          "foundurl",      "dateChecked", "lastRank",
                                    "change", "localSETraffic", "trafficChange", "lastTraffic"};
        const QStringList keywords = {"id", "urlId", "keyword", "traffic"};
        const QStringList engines = {"id", "name", "url", "country", "parsecode"};
        for (const auto& [table, list] :
             {std::pair{QStringLiteral("checks"), checks}, std::pair{QStringLiteral("keywords"), keywords},
              std::pair{QStringLiteral("searchengines"), engines}}) {
            for (const QString& c : list) {
                s.insert(c.toLower());
                s.insert(table + QLatin1Char('.') + c.toLower());
            }
        }
        for (const QString& c : DBGlobals::ResultColumns()) {
            s.insert(c.toLower());
        }
        return s;
    }();
    return columns;
}

bool IsQueryColumn(const QString& name) {
    return QueryColumns().contains(name.trimmed().toLower());
}

// A query column to sort by, in a direction ("ASC", "DESC" or "" for the
// default): words as people read them, texts that read the same (differing
// in letter case only) then by their stored text, so that the order is total
// and identical texts stay together; numbers and dates by their values.
QString SortTerm(const QString& column, const QString& direction) {
    static const QSet<QString> words = {"title", "foundurl", "keyword", "name", "url", "country"};
    const QString name = column.trimmed();
    const QString plain = direction.isEmpty() ? name : name + QLatin1Char(' ') + direction;
    if (!words.contains(name.section(QLatin1Char('.'), -1).toLower())) {
        return plain;
    }
    return name + QStringLiteral(" COLLATE ") + QLatin1String(ReadingOrder::kSqlCollation) +
           (direction.isEmpty() ? QString() : QLatin1Char(' ') + direction) + QLatin1Char(',') + plain;
}

} // namespace

// --- helpers --------------------------------------------------------------------

bool RankDB::RunWrite(const std::function<bool()>& write, bool commit) {
    Operation op(*this);
    if (!op.Started()) {
        DisplayError();
        return false;
    }
    const bool ok = write();
    const int code = LastErrorCode;
    op.Finish(ok);
    if (!ok) {
        LastErrorCode = code;
        return false;
    }
    return !commit || CommitDB();
}

QString RankDB::FirstText(const QString& sql, const QVariantList& params) {
    std::unique_ptr<RecordSet> rs = SQLSelect(sql, params);
    return rs ? rs->IdxField(1).StringValue() : QString();
}

bool RankDB::UrlIsOurs(const QString& url, const SiteMatch& site) {
    return site.Matches(url);
}

bool RankDB::UrlIsOurs(const QString& url, const QString& websiteAddress) {
    const SiteMatch site = SiteMatch::ForWebsite(websiteAddress);
    if (!site.IsValid()) {
        qCWarning(lcDatabase) << site.Problem();
    }
    return site.Matches(url);
}

// --- websites and keywords ------------------------------------------------------

// The windows hear of a change once it is in the file (cDB::AfterCommit): a
// change inside the caller's operation is told at its commit, and not at all
// when it is refused there.
void RankDB::TellKeywordsChanged(qint64 urlId) {
    AfterCommit([this, urlId] { Q_EMIT changes_.KeywordsChanged(urlId); },
                QStringLiteral("KeywordsChanged:") + QString::number(urlId));
}

qint64 RankDB::AddURL(const QString& url) {
    qint64 id = -1;
    RunWrite(
        [&] {
            if (!SQLExecute(QStringLiteral("INSERT INTO urls (url) VALUES(?)"), {NoNul(url)})) {
                return false;
            }
            id = LastRowID();
            return true;
        },
        true);
    if (LastErrorCode != 0) {
        return -1;
    }
    AfterCommit([this, id, stored = NoNul(url)] { Q_EMIT changes_.WebsiteAdded(id, stored); });
    return id;
}

qint64 RankDB::AddKeywordForURL(const QString& keyword, qint64 urlId) {
    qint64 id = -1;
    RunWrite(
        [&] {
            if (!SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES(?,?)"),
                            {urlId, NoNul(keyword)})) {
                return false;
            }
            id = LastRowID();
            return true;
        },
        true);
    if (LastErrorCode != 0) {
        return -1;
    }
    TellKeywordsChanged(urlId);
    return id;
}

bool RankDB::DeleteKeywordForURL(qint64 keywordId, qint64 urlId) {
    bool found = false;
    const bool deleted = RunWrite(
        [&] {
            if (!SQLExecute(QStringLiteral("DELETE FROM keywords WHERE id=? AND urlid=?"), {keywordId, urlId})) {
                return false;
            }
            found = LinksDb->Changes() > 0;
            // Only the keyword's own checks: another website's keyword that
            // took the id is not this one.
            return !found || DeleteChecksForKeywords(keywordId);
        },
        true);
    if (deleted && found) {
        AfterCommit([this, keywordId, urlId] { Q_EMIT changes_.KeywordDeleted(keywordId, urlId); });
        TellKeywordsChanged(urlId);
    }
    return deleted;
}

bool RankDB::DeleteChecksForKeywords(qint64 keywordId) {
    return RunWrite([&] { return SQLExecute(QStringLiteral("DELETE FROM checks WHERE keywordId=?"), {keywordId}); },
                    false);
}

void RankDB::EditURL(qint64 urlId, const QString& url) {
    const bool edited = RunWrite(
        [&] {
            return SQLExecute(QStringLiteral("UPDATE urls SET url =? WHERE id =?"), {NoNul(url), urlId});
        },
        true);
    if (edited) {
        AfterCommit([this, urlId, stored = NoNul(url)] { Q_EMIT changes_.WebsiteEdited(urlId, stored); });
    }
}

bool RankDB::EditKeyword(qint64 keywordId, const QString& keyword) {
    const bool edited = RunWrite(
        [&] {
            return SQLExecute(QStringLiteral("UPDATE keywords SET keyword =? WHERE id =?"),
                              {NoNul(keyword), keywordId});
        },
        true);
    if (edited) {
        bool known = false;
        const qint64 urlId =
            FirstText(QStringLiteral("SELECT urlId FROM keywords WHERE id=?"), {keywordId}).toLongLong(&known);
        if (known) {
            TellKeywordsChanged(urlId);
        }
    }
    return edited;
}

bool RankDB::WebsiteStillIs(qint64 urlId, const QString& url) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT 1 FROM urls WHERE id=? AND url=? LIMIT 1"), {urlId, NoNul(url)});
    return rs && !rs->EndOfFile();
}

bool RankDB::KeywordStillIs(qint64 keywordId, qint64 urlId, const QString& keyword) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT 1 FROM keywords WHERE id=? AND urlId=? AND keyword=? LIMIT 1"),
                  {keywordId, urlId, NoNul(keyword)});
    return rs && !rs->EndOfFile();
}

void RankDB::GetURLS(QStringList& urls, QList<qint64>& ids) {
    std::unique_ptr<RecordSet> rs = SQLSelect(QStringLiteral("SELECT id,url FROM urls ORDER BY id"));
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        urls << rs->IdxField(2).StringValue();
        ids << rs->IdxField(1).Int64Value();
    }
}

void RankDB::GetkeywordsForURL(qint64 urlId, QStringList& keywords, QList<qint64>& ids, const QString& filter) {
    QList<int> visitors;
    GetkeywordsForURL(urlId, keywords, ids, visitors, filter);
}

void RankDB::GetkeywordsForURL(qint64 urlId, QStringList& keywords, QList<qint64>& ids, QList<int>& visitors,
                               const QString& filter) {
    std::unique_ptr<RecordSet> rs =
        filter.isEmpty()
            ? SQLSelect(QStringLiteral("SELECT id,keyword,traffic FROM keywords WHERE urlid=? ORDER BY id"), {urlId})
            : SQLSelect(QStringLiteral("SELECT id,keyword,traffic FROM keywords WHERE urlid=? AND "
                                       "folded_contains(keyword,?) ORDER BY id"),
                        {urlId, filter});
    if (!rs) {
        return;
    }
    const qsizetype count = rs->RecordCount();
    keywords.reserve(keywords.size() + count);
    ids.reserve(ids.size() + count);
    visitors.reserve(visitors.size() + count);
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        keywords << rs->TextAt(2);
        ids << rs->Int64At(1);
        visitors << static_cast<int>(rs->Int64At(3));
    }
}

qsizetype RankDB::ReadKeywordsForURL(qint64 urlId, const QString& filter, qint64 afterId, qsizetype limit,
                                     const std::function<void(qint64, const QString&, int)>& row) {
    // The rows go straight to the caller: a website's keywords are not copied
    // into a record set first.
    qsizetype read = 0;
    auto each = [&](const RowReader& r) {
        ++read;
        row(r.Int64At(1), r.TextAt(2), static_cast<int>(r.Int64At(3)));
    };
    if (filter.isEmpty()) {
        SQLForEachRow(QStringLiteral("SELECT id,keyword,traffic FROM keywords WHERE urlid=? AND id>? "
                                     "ORDER BY id LIMIT ?"),
                      {urlId, afterId, limit}, each);
    } else {
        SQLForEachRow(QStringLiteral("SELECT id,keyword,traffic FROM keywords WHERE urlid=? AND id>? "
                                     "AND folded_contains(keyword,?) ORDER BY id LIMIT ?"),
                      {urlId, afterId, filter, limit}, each);
    }
    return read;
}

qsizetype RankDB::ReadKeywordTextsForURL(qint64 urlId,
                                         const std::function<void(qint64 id, std::string_view utf8)>& row) {
    qsizetype read = 0;
    SQLForEachRow(QStringLiteral("SELECT id,keyword FROM keywords WHERE urlid=? ORDER BY id"), {urlId},
                  [&](const RowReader& r) {
                      ++read;
                      row(r.Int64At(1), r.Utf8At(2));
                  });
    return read;
}

QString RankDB::GetKeywordForId(qint64 keywordId) {
    return FirstText(QStringLiteral("SELECT keyword FROM keywords WHERE id=? LIMIT 1"), {keywordId});
}

QString RankDB::GetURLForID(qint64 urlId) {
    return FirstText(QStringLiteral("SELECT url FROM urls WHERE id=? LIMIT 1"), {urlId});
}

int RankDB::KeptKeywordCount(qint64 urlId,
                             const std::function<std::optional<qint64>(const KeywordCounts::Stamp&)>& count) {
    if (!LinksDb) {
        return 0;
    }
    KeywordCounts::Stamp before;
    if (const std::optional<qint64> kept = keywordCounts_.Kept(*LinksDb, urlId, before)) {
        LastErrorCode = 0;
        return int(*kept);
    }
    const std::optional<qint64> counted = count(before);
    if (!counted) {
        return 0;
    }
    keywordCounts_.Keep(*LinksDb, before, urlId, *counted);
    return int(*counted);
}

std::optional<qint64> RankDB::CountKeywordsAtOnce(qint64 urlId) {
    std::unique_ptr<RecordSet> rs = SQLSelect(QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=?"), {urlId});
    if (!rs || LastErrorCode != 0) {
        return std::nullopt;
    }
    return rs->IdxField(1).Int64Value();
}

int RankDB::GetKeywordsCountForURL(qint64 urlId) {
    return KeptKeywordCount(urlId, [&](const KeywordCounts::Stamp&) { return CountKeywordsAtOnce(urlId); });
}

std::optional<int> RankDB::KeywordsCountForURLIfFew(qint64 urlId) {
    if (!LinksDb) {
        return std::nullopt;
    }
    KeywordCounts::Stamp before;
    if (const std::optional<qint64> kept = keywordCounts_.Kept(*LinksDb, urlId, before)) {
        return int(*kept);
    }
    std::unique_ptr<RecordSet> rs = SQLSelect(
        QStringLiteral("SELECT count(*) FROM (SELECT id FROM keywords WHERE urlid=? LIMIT ?)"), {urlId, kFewToCount});
    if (!rs || LastErrorCode != 0) {
        return std::nullopt;
    }
    const qint64 count = rs->IdxField(1).Int64Value();
    if (count >= kFewToCount) {
        return std::nullopt;
    }
    keywordCounts_.Keep(*LinksDb, before, urlId, count);
    return int(count);
}

int RankDB::RecountKeywordsForURL(qint64 urlId, const std::function<void()>& pause) {
    if (!LinksDb) {
        return 0;
    }
    qint64 count = 0;
    for (int pass = 0; pass < kRecountPasses; ++pass) {
        KeywordCounts::Stamp before;
        if (const std::optional<qint64> kept = keywordCounts_.Kept(*LinksDb, urlId, before)) {
            LastErrorCode = 0;
            return int(*kept);
        }
        if (pass > 0) {
            pause();
        }
        // Each part reads the index from the last id of the one before.
        count = 0;
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            std::unique_ptr<RecordSet> rs =
                SQLSelect(QStringLiteral("SELECT count(*),max(id) FROM (SELECT id FROM keywords WHERE urlid=? AND id>? "
                                         "ORDER BY id LIMIT ?)"),
                          {urlId, after, kCountPart});
            if (!rs || LastErrorCode != 0) {
                return 0;
            }
            const qint64 part = rs->IdxField(1).Int64Value();
            count += part;
            if (part < kCountPart) {
                break;
            }
            after = rs->IdxField(2).Int64Value();
            pause();
        }
        // Parts read in different states of the file do not add up: counted
        // again, in parts as well (one statement over millions of keywords
        // would hold the caller's event loop).
        if (KeywordCounts::Now(*LinksDb) == before) {
            keywordCounts_.Keep(*LinksDb, before, urlId, count);
            return int(count);
        }
    }
    return int(count);
}

bool RankDB::URLHasKeyword(qint64 urlId, const QString& keyword) {
    std::unique_ptr<RecordSet> rs = SQLSelect(
        QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=? AND keyword=? LIMIT 1"), {urlId, NoNul(keyword)});
    return rs && rs->IdxField(1).Int64Value() > 0;
}

// --- check results --------------------------------------------------------------

bool RankDB::InsertCheck(const QueryIds& query, const QString& foundURL, const QString& title, int position,
                         const Date& checked, bool found, std::optional<int> visitors, const QString& previousDate) {
    int previousRank = 0;
    int previousVisitors = 0;
    // The row's read and its insert run with the write lock held, so neither
    // can be refused because another connection writes the file: on the
    // check's thread the lock is waited for for as long as that takes.
    if (!TakeWriteLock()) {
        return false;
    }
    if (!previousDate.isEmpty()) {
        std::unique_ptr<RecordSet> rs =
            SQLSelect(QStringLiteral("SELECT rank,localSETraffic FROM checks WHERE keywordid=? AND seid=? AND "
                                     "dateChecked=? AND foundurl =? LIMIT 1"),
                      {query.keywordId, query.seId, previousDate, foundURL});
        if (LastErrorCode != 0 || !rs) {
            qCWarning(lcDatabase) << "The previous result could not be read; nothing stored";
            return false;
        }
        if (rs->RecordCount() == 1) {
            previousRank = rs->IdxField(1).IntegerValue();
            previousVisitors = rs->IdxField(2).IntegerValue();
        }
    }
    return InsertCheckRecord(query, foundURL, title, position, checked, found, visitors, previousRank,
                             previousVisitors);
}

bool RankDB::InsertCheckRecord(const QueryIds& query, const QString& foundURL, const QString& title, int position,
                               const Date& checked, bool found, std::optional<int> visitors, int previousRank,
                               int previousVisitors) {
    DatabaseRecord record;
    record.Int64Column(QStringLiteral("urlId"), query.urlId);
    record.Int64Column(QStringLiteral("keywordId"), query.keywordId);
    record.Int64Column(QStringLiteral("seId"), query.seId);
    record.IntegerColumn(QStringLiteral("rank"), position);
    record.Column(QStringLiteral("title"), title);
    record.Column(QStringLiteral("foundurl"), foundURL);
    record.IntegerColumn(QStringLiteral("found"), found ? 1 : 0);
    if (found && visitors) {
        record.IntegerColumn(QStringLiteral("localSETraffic"), *visitors);
        if (previousVisitors > 0) {
            record.IntegerColumn(QStringLiteral("trafficChange"), *visitors - previousVisitors);
            record.IntegerColumn(QStringLiteral("lastTraffic"), previousVisitors);
        }
    }
    if (previousRank > 0) {
        record.IntegerColumn(QStringLiteral("lastRank"), previousRank);
        record.IntegerColumn(QStringLiteral("change"), previousRank - position);
    }
    // One check stores many rows of the same moment: its text is made once.
    if (momentText_.isEmpty() || momentSeconds_ != checked.TotalSeconds()) {
        momentSeconds_ = checked.TotalSeconds();
        momentText_ = checked.SQLDateTime();
    }
    record.Column(QStringLiteral("dateChecked"), momentText_);
    return InsertRecord(QStringLiteral("checks"), record);
}

bool RankDB::AddSearchResult(const QueryIds& query, const QString& foundURL, const QString& title, int position,
                             const Date& checked, bool found, int visitors, const QString& previousDate) {
    return InsertCheck(query, foundURL, title, position, checked, found, visitors, previousDate);
}

bool RankDB::HasKeywordBeenChecked(quint64 keywordId) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT id FROM checks WHERE keywordid=? LIMIT 1"), {static_cast<qint64>(keywordId)});
    return LastErrorCode == 0 && rs && rs->RecordCount() > 0;
}

bool RankDB::HasKeywordBeenCheckedInSEForDate(const QString& keyword, const QString& sitePattern, qint64 seId,
                                              const Date& checked, qint64 urlId) {
    const QString moment = checked.SQLDateTime();
    const QString text = NoNul(keyword);
    // The receiving website's own keyword of that text.
    std::unique_ptr<RecordSet> own = SQLSelect(
        QStringLiteral("SELECT id FROM keywords WHERE urlId=? AND keyword=? ORDER BY id LIMIT 1"), {urlId, text});
    if (!own || own->EndOfFile()) {
        return false;
    }
    const qint64 keywordId = own->IdxField(1).Int64Value();
    // Copied (or checked) already: never twice.
    std::unique_ptr<RecordSet> done = SQLSelect(
        QStringLiteral("SELECT id FROM checks WHERE keywordId=? AND seId=? AND dateChecked=? AND urlId=? LIMIT 1"),
        {keywordId, seId, moment, urlId});
    if (!done) {
        return false;
    }
    if (done->RecordCount() > 0) {
        return true;
    }
    // One other website that has the answer.
    std::unique_ptr<RecordSet> source = SQLSelect(
        QStringLiteral(
            "SELECT checks.urlId FROM checks JOIN keywords ON checks.keywordid=keywords.id WHERE "
            "keyword=? AND dateChecked=? AND checks.seid=? AND checks.urlId<>? ORDER BY checks.urlId LIMIT 1"),
        {text, moment, seId, urlId});
    if (!source || source->EndOfFile()) {
        return false;
    }
    const qint64 sourceId = source->IdxField(1).Int64Value();
    std::unique_ptr<RecordSet> rows =
        SQLSelect(QStringLiteral("SELECT checks.rank,checks.title,checks.foundurl FROM checks JOIN keywords ON "
                                 "checks.keywordid=keywords.id WHERE keyword=? AND dateChecked=? AND checks.seid=? AND "
                                 "checks.urlId=? ORDER BY checks.id"),
                  {text, moment, seId, sourceId});
    if (!rows || LastErrorCode != 0 || rows->EndOfFile()) {
        return false;
    }
    // The receiving website's previous check, for its last rank and change.
    const QString previous = FirstText(
        QStringLiteral("SELECT Max(dateChecked) FROM checks WHERE urlId=? AND dateChecked<?"), {urlId, moment});
    const QueryIds ids(keywordId, urlId, seId);
    const SiteMatch site = SiteMatch::ForWebsite(sitePattern);
    return RunWrite(
        [&] {
            for (; !rows->EndOfFile(); rows->MoveNext()) {
                const QString url = rows->IdxField(3).StringValue();
                if (!InsertCheck(ids, url, rows->IdxField(2).StringValue(), rows->IdxField(1).IntegerValue(), checked,
                                 site.Matches(url), std::nullopt, previous)) {
                    return false;
                }
            }
            return true;
        },
        false);
}

std::optional<QList<Date>> RankDB::GetAllDates(qint64 urlId) {
    // The distinct dates newest first, found by stepping down the index one
    // date at a time: a few dozen index lookups where a DISTINCT would read
    // every row of the website (SQLite skips duplicates by itself only when
    // the file holds statistics).
    std::unique_ptr<RecordSet> rs = SQLSelect(
        QStringLiteral("WITH RECURSIVE dates(d) AS (SELECT Max(dateChecked) FROM checks WHERE urlId=?1 UNION ALL "
                       "SELECT (SELECT Max(dateChecked) FROM checks WHERE urlId=?1 AND dateChecked<dates.d) FROM dates "
                       "WHERE dates.d IS NOT NULL) SELECT d FROM dates WHERE d IS NOT NULL"),
        {urlId});
    if (!rs) {
        return std::nullopt;
    }
    QList<Date> dates;
    dates.reserve(rs->RecordCount());
    Date d = Date::FromTotalSeconds(0);
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        if (rs->IdxField(1).DateValue(d)) {
            dates << d;
        }
    }
    return dates;
}

QString RankDB::GetMaxDateForUrl(qint64 urlId) {
    return FirstText(QStringLiteral("SELECT Max(dateChecked) FROM checks WHERE urlId=?"), {urlId});
}

std::optional<Date> RankDB::GetMaxDateForUrlAsDate(qint64 urlId) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT Max(dateChecked) FROM checks WHERE urlId=?"), {urlId});
    Date d = Date::FromTotalSeconds(0);
    if (!rs || !rs->IdxField(1).DateValue(d)) {
        return std::nullopt;
    }
    return d;
}

std::optional<QStringList> RankDB::FirstColumnTexts(const QString& sql, const QVariantList& params) {
    std::unique_ptr<RecordSet> rs = SQLSelect(sql, params);
    if (!rs || LastErrorCode != 0) {
        return std::nullopt;
    }
    QStringList list;
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        list << rs->IdxField(1).StringValue();
    }
    return list;
}

std::optional<QStringList> RankDB::GetKeywordsForDate(const QString& date, qint64 urlId) {
    return FirstColumnTexts(QStringLiteral("SELECT DISTINCT keyword FROM checks JOIN keywords ON "
                                           "checks.keywordid=keywords.id WHERE dateChecked=? and checks.urlId=?"),
                            {NoNul(date), urlId});
}

std::optional<QStringList> RankDB::GetSearchEnginesForDate(const QString& date, qint64 urlId) {
    return FirstColumnTexts(QStringLiteral("SELECT DISTINCT name FROM checks JOIN searchengines ON "
                                           "checks.seid=searchengines.id WHERE dateChecked=? and checks.urlId=?"),
                            {NoNul(date), urlId});
}

void RankDB::RemoveTopResultsGreaterThan(int limit, qint64 urlId) {
    const bool ok = urlId >= 0 ? SQLExecute(QStringLiteral("DELETE FROM checks WHERE found=0 AND urlid=? AND rank>?"),
                                            {urlId, limit})
                               : SQLExecute(QStringLiteral("DELETE FROM checks WHERE found=0 AND rank>?"), {limit});
    if (ok) {
        CommitDB();
    }
}

BoundSQL RankDB::GetSQLToDisplayResults(const ResultsQuery& q) const {
    return ResultsSQL(q, EngineTerm::None);
}

BoundSQL RankDB::ResultsSQL(const ResultsQuery& q, EngineTerm engine) const {
    BoundSQL out;
    auto fail = [&](const QString& why) {
        out.sql.clear();
        out.params.clear();
        out.error = why;
        return out;
    };
    // Columns, order column, suffix and direction come from the fixed list.
    QStringList columns;
    for (const QString& c : q.columns.split(QLatin1Char(','))) {
        if (!IsQueryColumn(c)) {
            return fail(kColumnCannotBeShown().arg(c.trimmed()));
        }
        columns << c.trimmed();
    }
    if (!IsQueryColumn(q.orderColumn)) {
        return fail(kResultsCannotBeSorted().arg(q.orderColumn));
    }
    const QString direction = q.direction.trimmed().toUpper();
    if (direction != QLatin1String("ASC") && direction != QLatin1String("DESC")) {
        return fail(kBadSortDirection().arg(q.direction));
    }
    QStringList suffix;
    for (const QString& part : q.orderSuffix.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const bool withDirection =
            words.size() == 2 && (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0 ||
                                  words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
        if (part.trimmed().isEmpty()) {
            continue;
        }
        if (!IsQueryColumn(words[0]) || (words.size() > 1 && !withDirection) || words.size() > 2) {
            return fail(kResultsCannotBeSorted().arg(part.trimmed()));
        }
        suffix << SortTerm(words[0], words.size() > 1 ? words[1] : QString());
    }
    // The plan must not depend on statistics. A few chosen keywords (a click)
    // read their own rows by the keyword index, the website's term kept out
    // of the choice of index by the unary plus; many, or all, read the
    // website's rows of the date, the keyword set only tested per row. The
    // set is one bound value however large (SQLite limits the number of
    // bound values, not their size).
    const bool fewKeywords =
        engine == EngineTerm::None && !q.keywordIds.isEmpty() && q.keywordIds.size() <= kFewKeywords;
    const QString& join = engine == EngineTerm::None && !fewKeywords ? kWholeDateJoin : kResultsJoin;
    QString sql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + join +
                  (fewKeywords ? QStringLiteral(" WHERE +checks.urlId=?") : QStringLiteral(" WHERE checks.urlId=?"));
    out.params << q.urlId;
    // One engine's rows (or those of the engines sharing a name), bound later
    // at kEngineParam.
    if (engine == EngineTerm::One) {
        sql += QStringLiteral(" AND checks.seId=?");
        out.params << qint64(0);
    } else if (engine == EngineTerm::Several) {
        sql += QStringLiteral(" AND checks.seId IN (SELECT value FROM json_each(?))");
        out.params << QStringLiteral("[]");
    }
    if (!q.keywordIds.isEmpty()) {
        sql += (fewKeywords ? QStringLiteral(" AND checks.keywordId") : QStringLiteral(" AND +checks.keywordId")) +
               QStringLiteral(" IN (SELECT value FROM json_each(?))");
        out.params << IdArray(q.keywordIds);
    }
    if (!q.searchText.isEmpty() && !q.searchColumn.isEmpty()) {
        if (!IsQueryColumn(q.searchColumn)) {
            return fail(kColumnCannotBeSearched().arg(q.searchColumn));
        }
        sql += QStringLiteral(" AND folded_contains(") + q.searchColumn.trimmed() + QStringLiteral(",?)");
        out.params << q.searchText;
    }
    if (!q.filterCondition.trimmed().isEmpty()) {
        // Checked here as well as by every caller: the text is spliced into the SQL.
        if (!FilterCondition::IsValid(q.filterCondition)) {
            return fail(kConditionNotValid());
        }
        sql += QStringLiteral(" AND (") + q.filterCondition.trimmed() + QStringLiteral(")");
        out.timeLimitMs = kFilterTimeLimitMs;
    }
    if (!q.allResults) {
        sql += QStringLiteral(" AND Found=1");
    }
    sql += QStringLiteral(" AND dateChecked=datetime(?) ORDER BY ");
    out.params << NoNul(q.date);
    // Within an engine's part the engine's name is the same on every row.
    QStringList order;
    if (engine == EngineTerm::None) {
        order << SortTerm(q.orderColumn, direction);
    }
    order << suffix;
    // Rows equal in every sort column come in the order they were stored,
    // whichever index reads them.
    if (!fewKeywords) {
        order << QStringLiteral("checks.id");
    }
    out.sql = sql + order.join(QLatin1Char(','));
    return out;
}

BoundSQL RankDB::GetSQLToBoundResults(const ResultsQuery& q) const {
    BoundSQL out;
    out.sql = QStringLiteral("SELECT count(*) FROM checks INDEXED BY checks_urlId_dateChecked WHERE urlId=? AND "
                             "dateChecked=datetime(?)");
    out.params << q.urlId << NoNul(q.date);
    return out;
}

std::optional<RankDB::ResultsByEngine> RankDB::GetSQLToDisplayResultsByEngine(const ResultsQuery& q) {
    const QString order = q.orderColumn.trimmed().toLower();
    if (order != QLatin1String("name") && order != QLatin1String("searchengines.name")) {
        return std::nullopt;
    }
    if (!q.keywordIds.isEmpty() && q.keywordIds.size() <= kFewKeywords) {
        return std::nullopt;
    }
    // A search or a filter keeps few of the check's rows: reading the check in
    // stored order and sorting what they keep is quicker than reading it in
    // the index's order.
    if ((!q.searchText.isEmpty() && !q.searchColumn.isEmpty()) || !q.filterCondition.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Without the index of the view each part would read the whole date.
    const char* index = q.allResults ? kAllResultsIndex : kOwnResultsIndex;
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"),
                  {QString::fromLatin1(index)});
    if (!rs || rs->EndOfFile() || rs->IdxField(1).Int64Value() == 0) {
        return std::nullopt;
    }
    ResultsByEngine parts;
    parts.one = ResultsSQL(q, EngineTerm::One);
    parts.several = ResultsSQL(q, EngineTerm::Several);
    if (!parts.one.IsValid() || !parts.several.IsValid()) {
        return std::nullopt;
    }
    const QString direction =
        q.direction.trimmed().toUpper() == QLatin1String("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    parts.engines = QStringLiteral("SELECT count(*),min(id),json_group_array(id) FROM searchengines GROUP BY name "
                                   "ORDER BY ") +
                    SortTerm(QStringLiteral("name"), direction);
    return parts;
}

BoundSQL RankDB::GetSQLToReadResultRows(const QString& columns, const QList<qint64>& checkIds) const {
    BoundSQL out;
    QStringList list{QStringLiteral("checks.id")};
    for (const QString& c : columns.split(QLatin1Char(','))) {
        if (!IsQueryColumn(c)) {
            out.error = kColumnCannotBeShown().arg(c.trimmed());
            return out;
        }
        list << c.trimmed();
    }
    out.sql = QStringLiteral("SELECT ") + list.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kResultsJoin +
              QStringLiteral(" WHERE checks.id IN (SELECT value FROM json_each(?))");
    out.params << IdArray(checkIds);
    return out;
}

// --- search-engine lookups ------------------------------------------------------

void RankDB::GetSearchEngines(QStringList& names, QList<qint64>& ids, const QString& country,
                              const QString& orderColumn) {
    QStringList countries;
    GetSearchEngines(names, ids, countries, country, orderColumn);
}

void RankDB::GetSearchEngines(QStringList& names, QList<qint64>& ids, QStringList& countries, const QString& country,
                              const QString& orderColumn) {
    static const QStringList orderable = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("url"),
                                          QStringLiteral("country"), QStringLiteral("parsecode")};
    BoundSQL query;
    if (!orderable.contains(orderColumn.trimmed(), Qt::CaseInsensitive)) {
        query.error = kEnginesCannotBeSorted().arg(orderColumn);
    } else if (country.isEmpty()) {
        query.sql =
            QStringLiteral("SELECT id,name,country FROM searchengines Order BY %1 DESC").arg(orderColumn.trimmed());
    } else {
        query.sql = QStringLiteral("SELECT id,name,country FROM searchengines WHERE country=? Order BY %1 DESC")
                        .arg(orderColumn.trimmed());
        query.params << NoNul(country);
    }
    std::unique_ptr<RecordSet> rs = SQLSelect(query);
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        ids << rs->IdxField(1).Int64Value();
        names << rs->IdxField(2).StringValue();
        countries << rs->IdxField(3).StringValue();
    }
}

void RankDB::GetSearchEngineCountries(QStringList& countries) {
    countries << FirstColumnTexts(QStringLiteral("SELECT DISTINCT country FROM searchengines Order BY country DESC"),
                                  {})
                     .value_or(QStringList());
}

void RankDB::GetSearchEngineCountries(QStringList& countries, QList<qint64>& ids) {
    GetSearchEngineCountries(countries);
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT DISTINCT id FROM searchengines Order BY country DESC"));
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        ids << rs->IdxField(1).Int64Value();
    }
}

void RankDB::GetSearchEnginesForSite(qint64 urlId, QStringList& names, QList<qint64>& ids) {
    // One index lookup per engine, as the check dates are found: a DISTINCT
    // would read every row of the website's history.
    std::unique_ptr<RecordSet> rs = SQLSelect(
        QStringLiteral("WITH RECURSIVE e(id) AS (SELECT (SELECT min(seId) FROM checks WHERE urlId=?1) UNION ALL "
                       "SELECT (SELECT min(seId) FROM checks WHERE urlId=?1 AND seId>e.id) FROM e WHERE e.id IS NOT "
                       "NULL) SELECT name,searchengines.id FROM e JOIN searchengines ON searchengines.id=e.id"),
        {urlId});
    if (!rs || LastErrorCode != 0) {
        return;
    }
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        names << rs->IdxField(1).StringValue();
        ids << rs->IdxField(2).Int64Value();
    }
}

QString RankDB::GetSEURLForId(qint64 seId) {
    return FirstText(QStringLiteral("SELECT url FROM searchengines WHERE id=? LIMIT 1"), {seId});
}

QString RankDB::GetRegExForSeID(qint64 seId) {
    if (!LinksDb) {
        return QString();
    }
    std::unique_ptr<RecordSet> rs =
        LinksDb->Select(QStringLiteral("SELECT parsecode FROM searchengines WHERE id=? LIMIT 1"), {seId});
    return rs ? rs->IdxField(1).StringValue() : QString();
}

QString RankDB::GetSearchEngineNameForId(qint64 seId) {
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT searchengines.name FROM searchengines WHERE id=? LIMIT 1"), {seId});
    return rs && LastErrorCode == 0 ? rs->IdxField(1).StringValue() : QString();
}

int RankDB::GetSearchEnginesCount() {
    std::unique_ptr<RecordSet> rs = SQLSelect(QStringLiteral("SELECT count(id) FROM searchengines"));
    return rs ? rs->IdxField(1).IntegerValue() : 0;
}

// --- visitor counts and Analytics profiles --------------------------------------

int RankDB::GetTrafficForKeyword(qint64 keywordId) {
    std::unique_ptr<RecordSet> rs = SQLSelect(QStringLiteral("SELECT traffic FROM keywords WHERE id=?"), {keywordId});
    return rs ? rs->IdxField(1).IntegerValue() : 0;
}

bool RankDB::SetgaTableIdForURLId(qint64 urlId, const QString& profileId) {
    return SQLExecute(QStringLiteral("UPDATE urls SET gaProfileId=? WHERE id = ?"), {NoNul(profileId), urlId});
}

QString RankDB::GetgaTableIdForURLId(qint64 urlId) {
    return FirstText(QStringLiteral("SELECT gaProfileId FROM urls WHERE id=?"), {urlId});
}

bool RankDB::updateKeywordVisitorCountforKeywordandURLid(const QString& keyword, qint64 urlId, int visitors) {
    return SQLExecute(QStringLiteral("UPDATE keywords SET traffic=? WHERE urlid=? AND keyword = ?"),
                      {visitors, urlId, NoNul(keyword)});
}

bool RankDB::updateKeywordVisitorCountforKeywordid(qint64 keywordId, int visitors) {
    return SQLExecute(QStringLiteral("UPDATE keywords SET traffic=? WHERE id = ?"), {visitors, keywordId});
}
