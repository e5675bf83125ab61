// RankDB: the answers a rank check reuses between websites that share keywords,
// found and copied for many keyword and engine pairs at once.

#include "db/RankDB.h"

#include "runtime/Localization.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <tuple>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace {

// Bound values per IN list stay well below SQLite's limit on variables.
constexpr qsizetype kValuesPerList = 300;

QString Placeholders(qsizetype count) {
    QString text;
    text.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return text;
}

template <class T> QVariantList Values(const QList<T>& list) {
    QVariantList values;
    values.reserve(list.size());
    for (const T& v : list) {
        values << QVariant::fromValue(v);
    }
    return values;
}

// Runs `select` for each slice of `list` (the slice's values and placeholders).
template <class T, class F> bool ForSlices(const QList<T>& list, F select) {
    for (qsizetype from = 0; from < list.size(); from += kValuesPerList) {
        const QList<T> slice = list.mid(from, kValuesPerList);
        if (!select(Values(slice), Placeholders(slice.size()))) {
            return false;
        }
    }
    return true;
}

struct SourceRow {
    qint64 id = 0;
    qint64 urlId = 0;
    qint64 seId = 0;
    QString keyword;
    int rank = 0;
    QString title;
    QString foundUrl;
};

} // namespace

// One copy of a check's answers to a website: what each step finds is kept for
// the steps after it. Each step answers false when one of its queries failed.
class RankDB::AnswerCopy {
public:
    AnswerCopy(RankDB& db, qint64 urlId, const QList<qint64>& seIds, const Date& checked)
        : db_(db), urlId_(urlId), moment_(checked.SQLDateTime()), engines_(Values(seIds)),
          enginePlaces_(Placeholders(seIds.size())) {}

    // The website's keywords of these texts: the first row of each text
    // receives the copies.
    bool FindOwnKeywords(const QStringList& texts) {
        return ForSlices(texts, [&](const QVariantList& values, const QString& places) {
            std::unique_ptr<RecordSet> rs =
                db_.SQLSelect(QStringLiteral("SELECT id,keyword FROM keywords WHERE urlid=? AND keyword IN (%1) "
                                             "ORDER BY id")
                                  .arg(places),
                              QVariantList{urlId_} + values);
            if (Failed(rs)) {
                return false;
            }
            for (; !rs->EndOfFile(); rs->MoveNext()) {
                const QString text = rs->IdxField(2).StringValue();
                if (!ownKeyword_.contains(text)) {
                    const qint64 id = rs->IdxField(1).Int64Value();
                    ownKeyword_.insert(text, id);
                    ownText_.insert(id, text);
                    ownIds_ << id;
                }
            }
            return true;
        });
    }
    bool HasOwnKeywords() const { return !ownIds_.isEmpty(); }

    // Pairs the website has at this moment already: never copied twice.
    bool FindPairsThere() {
        return ForSlices(ownIds_, [&](const QVariantList& values, const QString& places) {
            // (The website is tested here, not in the SQL: on the website and
            // date index the lookup would read all its rows of this moment each
            // time.)
            std::unique_ptr<RecordSet> rs = db_.SQLSelect(
                QStringLiteral("SELECT keywordId,seId,urlId FROM checks WHERE keywordId IN (%1) AND seId IN (%2) "
                               "AND dateChecked=?")
                    .arg(places, enginePlaces_),
                values + engines_ + QVariantList{moment_});
            if (Failed(rs)) {
                return false;
            }
            for (; !rs->EndOfFile(); rs->MoveNext()) {
                if (rs->IdxField(3).Int64Value() == urlId_) {
                    there_.insert({ownText_.value(rs->IdxField(1).Int64Value()), rs->IdxField(2).Int64Value()});
                }
            }
            return true;
        });
    }

    // The sources' keyword rows of the same texts (the website itself and
    // repeats left out).
    bool FindSourceKeywords(const QList<qint64>& sourceUrlIds) {
        for (qint64 source : sourceUrlIds) {
            if (source != urlId_ && !sources_.contains(source)) {
                sources_ << source;
            }
        }
        if (sources_.isEmpty()) {
            return true;
        }
        return ForSlices(ownKeyword_.keys(), [&](const QVariantList& values, const QString& places) {
            return ForSlices(sources_, [&](const QVariantList& sourceValues, const QString& sourcePlaces) {
                std::unique_ptr<RecordSet> rs =
                    db_.SQLSelect(QStringLiteral("SELECT id FROM keywords WHERE urlid IN (%1) AND keyword IN (%2)")
                                      .arg(sourcePlaces, places),
                                  sourceValues + values);
                if (Failed(rs)) {
                    return false;
                }
                for (; !rs->EndOfFile(); rs->MoveNext()) {
                    sharedIds_ << rs->IdxField(1).Int64Value();
                }
                return true;
            });
        });
    }

    // The sources' answers at this moment on these engines, in the order they
    // are copied: of several websites with the answer, the lowest id gives
    // it, row by row in the order they were stored.
    bool ReadSourceAnswers() {
        const bool ok = ForSlices(sharedIds_, [&](const QVariantList& values, const QString& places) {
            std::unique_ptr<RecordSet> rs = db_.SQLSelect(
                QStringLiteral("SELECT checks.id,checks.urlId,checks.seId,keywords.keyword,checks.rank,checks.title,"
                               "checks.foundurl FROM checks JOIN keywords ON keywords.id=checks.keywordId WHERE "
                               "checks.keywordId IN (%1) AND checks.seId IN (%2) AND checks.dateChecked=?")
                    .arg(places, enginePlaces_),
                values + engines_ + QVariantList{moment_});
            if (Failed(rs)) {
                return false;
            }
            for (; !rs->EndOfFile(); rs->MoveNext()) {
                SourceRow r;
                r.id = rs->IdxField(1).Int64Value();
                r.urlId = rs->IdxField(2).Int64Value();
                if (!sources_.contains(r.urlId)) {
                    continue;
                }
                r.seId = rs->IdxField(3).Int64Value();
                r.keyword = rs->IdxField(4).StringValue();
                r.rank = rs->IdxField(5).IntegerValue();
                r.title = rs->IdxField(6).StringValue();
                r.foundUrl = rs->IdxField(7).StringValue();
                rows_ << r;
            }
            return true;
        });
        std::sort(rows_.begin(), rows_.end(), [](const SourceRow& a, const SourceRow& b) {
            return std::tie(a.keyword, a.seId, a.urlId, a.id) < std::tie(b.keyword, b.seId, b.urlId, b.id);
        });
        return ok;
    }

    // The ranks of the website's previous check, for last rank and change (none
    // before its first check).
    bool ReadPreviousRanks() {
        const QString previous =
            db_.FirstText(QStringLiteral("SELECT dateChecked FROM checks WHERE urlId=? AND dateChecked<? "
                                         "ORDER BY dateChecked DESC LIMIT 1"),
                          {urlId_, moment_});
        if (previous.isEmpty()) {
            return true;
        }
        return ForSlices(ownIds_, [&](const QVariantList& values, const QString& places) {
            std::unique_ptr<RecordSet> rs = db_.SQLSelect(
                QStringLiteral("SELECT keywordId,seId,foundurl,rank FROM checks WHERE keywordId IN (%1) AND "
                               "seId IN (%2) AND dateChecked=? ORDER BY id")
                    .arg(places, enginePlaces_),
                values + engines_ + QVariantList{previous});
            if (Failed(rs)) {
                return false;
            }
            for (; !rs->EndOfFile(); rs->MoveNext()) {
                const QString key = PreviousKey(rs->IdxField(1).Int64Value(), rs->IdxField(2).Int64Value(),
                                                rs->IdxField(3).StringValue());
                if (!previousRank_.contains(key)) {
                    previousRank_.insert(key, rs->IdxField(4).IntegerValue());
                }
            }
            return true;
        });
    }

    // The copies, in one savepoint, one prepared statement for all rows: of
    // each pair not there already, the rows of its first source. Answers the
    // pairs copied; nullopt when an insert failed, and then none was.
    std::optional<AnsweredPairs> InsertCopies(const SiteMatch& site) {
        AnsweredPairs copied;
        const QString insert = QStringLiteral(
            "INSERT INTO checks (urlId,keywordId,seId,rank,title,foundurl,found,lastRank,change,dateChecked) "
            "VALUES (?,?,?,?,?,?,?,?,?,?)");
        const bool ok = db_.RunWrite(
            [&] {
                qint64 sourceOfPair = -1;
                QPair<QString, qint64> pair;
                for (const SourceRow& r : rows_) {
                    const QPair<QString, qint64> rowPair(r.keyword, r.seId);
                    if (rowPair != pair || sourceOfPair == -1) {
                        pair = rowPair;
                        sourceOfPair = there_.contains(pair) ? -2 : r.urlId;
                    }
                    if (r.urlId != sourceOfPair) {
                        continue; // there already, or a further source of the same pair
                    }
                    const qint64 keywordId = ownKeyword_.value(r.keyword);
                    const int last = previousRank_.value(PreviousKey(keywordId, r.seId, r.foundUrl), 0);
                    const QVariant lastRank = last > 0 ? QVariant(last) : QVariant();
                    const QVariant change = last > 0 ? QVariant(last - r.rank) : QVariant();
                    if (!db_.SQLExecute(insert, {urlId_, keywordId, r.seId, r.rank, r.title, r.foundUrl,
                                                 site.Matches(r.foundUrl) ? 1 : 0, lastRank, change, moment_})) {
                        return false;
                    }
                    copied.insert(pair);
                }
                return true;
            },
            false);
        if (!ok) {
            return std::nullopt;
        }
        return copied;
    }

    // The pairs the website had at this moment before the copy.
    const AnsweredPairs& There() const { return there_; }

private:
    bool Failed(const std::unique_ptr<RecordSet>& rs) const { return !rs || db_.LastErrorCode != 0; }
    // Keyword id, engine id, found URL.
    static QString PreviousKey(qint64 keywordId, qint64 seId, const QString& url) {
        return QString::number(keywordId) + QLatin1Char(' ') + QString::number(seId) + QLatin1Char(' ') + url;
    }

    RankDB& db_;
    const qint64 urlId_;
    const QString moment_;
    const QVariantList engines_;
    const QString enginePlaces_;
    QHash<QString, qint64> ownKeyword_;
    QHash<qint64, QString> ownText_;
    QList<qint64> ownIds_;
    AnsweredPairs there_;
    QList<qint64> sources_;
    QList<qint64> sharedIds_;
    QList<SourceRow> rows_;
    QHash<QString, int> previousRank_;
};

std::optional<RankDB::AnsweredPairs> RankDB::CopyAnswersOfCheck(qint64 urlId, const QStringList& keywords,
                                                                const QList<qint64>& seIds,
                                                                const QList<qint64>& sourceUrlIds,
                                                                const SiteMatch& site, const Date& checked) {
    QStringList texts = keywords;
    texts.removeDuplicates();
    if (seIds.isEmpty() || texts.isEmpty()) {
        return AnsweredPairs();
    }
    AnswerCopy copy(*this, urlId, seIds, checked);
    if (!copy.FindOwnKeywords(texts)) {
        return std::nullopt;
    }
    if (!copy.HasOwnKeywords()) {
        return AnsweredPairs();
    }
    if (!copy.FindPairsThere() || !copy.FindSourceKeywords(sourceUrlIds) || !copy.ReadSourceAnswers() ||
        !copy.ReadPreviousRanks()) {
        return std::nullopt;
    }
    std::optional<AnsweredPairs> copied = copy.InsertCopies(site);
    if (!copied) {
        qCWarning(lcDatabase) << "The answers of this check could not be copied to website" << urlId;
        return std::nullopt;
    }
    copied->unite(copy.There());
    return copied;
}

// --- the keywords a check shares between websites -------------------------------

std::optional<QList<RankDB::KeywordRow>> RankDB::KeywordsWithTexts(const QList<qint64>& urlIds,
                                                                   const QStringList& texts) {
    QList<KeywordRow> rows;
    QStringList distinct = texts;
    distinct.removeDuplicates();
    if (urlIds.isEmpty() || distinct.isEmpty()) {
        return rows;
    }
    const bool ok = ForSlices(distinct, [&](const QVariantList& values, const QString& places) {
        return ForSlices(urlIds, [&](const QVariantList& sites, const QString& sitePlaces) {
            std::unique_ptr<RecordSet> rs = SQLSelect(
                QStringLiteral("SELECT id,urlId,keyword FROM keywords WHERE keyword IN (%1) AND urlId IN (%2)")
                    .arg(places, sitePlaces),
                values + sites);
            if (!rs || LastErrorCode != 0) {
                return false;
            }
            for (; !rs->EndOfFile(); rs->MoveNext()) {
                rows.append(
                    {rs->IdxField(1).Int64Value(), rs->IdxField(2).Int64Value(), rs->IdxField(3).StringValue()});
            }
            return true;
        });
    });
    if (!ok) {
        return std::nullopt;
    }
    std::sort(rows.begin(), rows.end(), [](const KeywordRow& a, const KeywordRow& b) { return a.id < b.id; });
    return rows;
}

int RankDB::CountDistinctKeywords(const QList<qint64>& urlIds) {
    if (urlIds.isEmpty()) {
        return 0;
    }
    // (Few websites: one list of ids is enough.)
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT COUNT(DISTINCT keyword) FROM keywords WHERE urlId IN (%1)")
                      .arg(Placeholders(urlIds.size())),
                  Values(urlIds));
    return rs && LastErrorCode == 0 && !rs->EndOfFile() ? rs->IdxField(1).IntegerValue() : 0;
}

// --- the record of each check ----------------------------------------------------

namespace {
const char* const kCheckRunsTable = "checkRuns";
//: Tip of a check in the history; %1: pairs checked, %2: pairs planned.
QV_LOCALIZED(kCheckIsIncomplete, "RankDB",
             "This check is incomplete: %1 of %2 keyword and search engine pairs were checked.")
//: Mark of an incomplete check in the history list; %1: pairs checked, %2: pairs planned.
QV_LOCALIZED(kIncompleteMark, "RankDB", "%1 of %2")
} // namespace

QString RankDB::IncompleteCheckText(const CheckRun& run) {
    return kCheckIsIncomplete().arg(run.done).arg(run.planned);
}

QString RankDB::IncompleteCheckMark(const CheckRun& run) {
    return kIncompleteMark().arg(run.done).arg(run.planned);
}

QHash<QString, RankDB::CheckRun> RankDB::GetCheckRuns(qint64 urlId) {
    QHash<QString, CheckRun> runs;
    std::unique_ptr<RecordSet> table = SQLSelect(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {QLatin1String(kCheckRunsTable)});
    if (!table || table->EndOfFile()) {
        return runs;
    }
    std::unique_ptr<RecordSet> rs = SQLSelect(
        QStringLiteral("SELECT dateChecked,planned,done FROM %1 WHERE urlId=?").arg(QLatin1String(kCheckRunsTable)),
        {urlId});
    if (!rs || LastErrorCode != 0) {
        return runs;
    }
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        CheckRun run;
        run.planned = rs->IdxField(2).IntegerValue();
        run.done = rs->IdxField(3).IntegerValue();
        runs.insert(rs->IdxField(1).StringValue(), run);
    }
    return runs;
}

bool RankDB::BeginCheckRun(const QList<QPair<qint64, int>>& plannedByWebsite, const Date& checked) {
    // Made here rather than by an upgrade step: a file written by this version
    // before the record existed gets it with its next check.
    if (!SQLExecute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (urlId INTEGER, dateChecked Timestamp, "
                                   "planned INTEGER, done INTEGER, PRIMARY KEY (urlId, dateChecked))")
                        .arg(QLatin1String(kCheckRunsTable)))) {
        return false;
    }
    const QString moment = checked.SQLDateTime();
    for (const auto& [urlId, planned] : plannedByWebsite) {
        if (!SQLExecute(QStringLiteral("INSERT OR REPLACE INTO %1 (urlId,dateChecked,planned,done) VALUES (?,?,?,0)")
                            .arg(QLatin1String(kCheckRunsTable)),
                        {urlId, moment, planned})) {
            return false;
        }
    }
    return true;
}

bool RankDB::AddCheckRunAnswers(qint64 urlId, const Date& checked, int pairs) {
    return SQLExecute(
        QStringLiteral("UPDATE %1 SET done=done+? WHERE urlId=? AND dateChecked=?").arg(QLatin1String(kCheckRunsTable)),
        {pairs, urlId, checked.SQLDateTime()});
}

std::optional<RankDB::CheckRun> RankDB::GetCheckRun(qint64 urlId, const QString& date) {
    // A file no check of this version has written to has no record at all.
    std::unique_ptr<RecordSet> table = SQLSelect(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {QLatin1String(kCheckRunsTable)});
    if (!table || table->EndOfFile()) {
        return std::nullopt;
    }
    std::unique_ptr<RecordSet> rs =
        SQLSelect(QStringLiteral("SELECT planned,done FROM %1 WHERE urlId=? AND dateChecked=?")
                      .arg(QLatin1String(kCheckRunsTable)),
                  {urlId, date});
    if (!rs || LastErrorCode != 0 || rs->EndOfFile()) {
        return std::nullopt;
    }
    CheckRun run;
    run.planned = rs->IdxField(1).IntegerValue();
    run.done = rs->IdxField(2).IntegerValue();
    return run;
}

bool RankDB::IsCheckMomentTaken(const QList<qint64>& urlIds, const Date& checked) {
    const QString moment = checked.SQLDateTime();
    std::unique_ptr<RecordSet> table = SQLSelect(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {QLatin1String(kCheckRunsTable)});
    const bool hasRecord = table && !table->EndOfFile();
    for (qint64 urlId : urlIds) {
        std::unique_ptr<RecordSet> rows =
            SQLSelect(QStringLiteral("SELECT 1 FROM checks WHERE urlId=? AND dateChecked=? LIMIT 1"), {urlId, moment});
        if (rows && !rows->EndOfFile()) {
            return true;
        }
        if (hasRecord) {
            std::unique_ptr<RecordSet> run = SQLSelect(
                QStringLiteral("SELECT 1 FROM %1 WHERE urlId=? AND dateChecked=?").arg(QLatin1String(kCheckRunsTable)),
                {urlId, moment});
            if (run && !run->EndOfFile()) {
                return true;
            }
        }
    }
    return false;
}
