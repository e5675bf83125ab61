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

std::optional<RankDB::AnsweredPairs> RankDB::CopyAnswersOfCheck(qint64 urlId, const QStringList& keywords,
                                                                const QList<qint64>& seIds,
                                                                const QList<qint64>& sourceUrlIds,
                                                                const SiteMatch& site, const Date& checked) {
    AnsweredPairs answered;
    QStringList texts = keywords;
    texts.removeDuplicates();
    if (seIds.isEmpty() || texts.isEmpty()) {
        return answered;
    }
    const QString moment = checked.SQLDateTime();
    const QVariantList engines = Values(seIds);
    const QString enginePlaces = Placeholders(seIds.size());
    auto failed = [this](const std::unique_ptr<RecordSet>& rs) { return !rs || LastErrorCode != 0; };

    // The website's keywords of these texts: the first row of each text
    // receives the copies.
    QHash<QString, qint64> ownKeyword;
    QHash<qint64, QString> ownText;
    QList<qint64> ownIds;
    bool ok = ForSlices(texts, [&](const QVariantList& values, const QString& places) {
        std::unique_ptr<RecordSet> rs = SQLSelect(
            QStringLiteral("SELECT id,keyword FROM keywords WHERE urlid=? AND keyword IN (%1) ORDER BY id").arg(places),
            QVariantList{urlId} + values);
        if (failed(rs)) {
            return false;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            const QString text = rs->IdxField(2).StringValue();
            if (!ownKeyword.contains(text)) {
                const qint64 id = rs->IdxField(1).Int64Value();
                ownKeyword.insert(text, id);
                ownText.insert(id, text);
                ownIds << id;
            }
        }
        return true;
    });
    if (!ok) {
        return std::nullopt;
    }
    if (ownIds.isEmpty()) {
        return answered;
    }

    // Pairs the website has at this moment already: never copied twice.
    ok = ForSlices(ownIds, [&](const QVariantList& values, const QString& places) {
        // (The website is tested here, not in the SQL: on the website and date
        // index the lookup would read all its rows of this moment each time.)
        std::unique_ptr<RecordSet> rs =
            SQLSelect(QStringLiteral("SELECT keywordId,seId,urlId FROM checks WHERE keywordId IN (%1) AND seId IN (%2) "
                                     "AND dateChecked=?")
                          .arg(places, enginePlaces),
                      values + engines + QVariantList{moment});
        if (failed(rs)) {
            return false;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            if (rs->IdxField(3).Int64Value() == urlId) {
                answered.insert({ownText.value(rs->IdxField(1).Int64Value()), rs->IdxField(2).Int64Value()});
            }
        }
        return true;
    });
    if (!ok) {
        return std::nullopt;
    }

    // The sources' keyword rows of the same texts, and their answers at this
    // moment on these engines.
    QList<qint64> sources;
    for (qint64 source : sourceUrlIds) {
        if (source != urlId && !sources.contains(source)) {
            sources << source;
        }
    }
    QList<qint64> sharedIds;
    if (!sources.isEmpty()) {
        ok = ForSlices(ownKeyword.keys(), [&](const QVariantList& values, const QString& places) {
            return ForSlices(sources, [&](const QVariantList& sourceValues, const QString& sourcePlaces) {
                std::unique_ptr<RecordSet> rs =
                    SQLSelect(QStringLiteral("SELECT id FROM keywords WHERE urlid IN (%1) AND keyword IN (%2)")
                                  .arg(sourcePlaces, places),
                              sourceValues + values);
                if (failed(rs)) {
                    return false;
                }
                for (; !rs->EndOfFile(); rs->MoveNext()) {
                    sharedIds << rs->IdxField(1).Int64Value();
                }
                return true;
            });
        });
        if (!ok) {
            return std::nullopt;
        }
    }
    QList<SourceRow> rows;
    ok = ForSlices(sharedIds, [&](const QVariantList& values, const QString& places) {
        std::unique_ptr<RecordSet> rs = SQLSelect(
            QStringLiteral("SELECT checks.id,checks.urlId,checks.seId,keywords.keyword,checks.rank,checks.title,"
                           "checks.foundurl FROM checks JOIN keywords ON keywords.id=checks.keywordId WHERE "
                           "checks.keywordId IN (%1) AND checks.seId IN (%2) AND checks.dateChecked=?")
                .arg(places, enginePlaces),
            values + engines + QVariantList{moment});
        if (failed(rs)) {
            return false;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            SourceRow r;
            r.id = rs->IdxField(1).Int64Value();
            r.urlId = rs->IdxField(2).Int64Value();
            if (!sources.contains(r.urlId)) {
                continue;
            }
            r.seId = rs->IdxField(3).Int64Value();
            r.keyword = rs->IdxField(4).StringValue();
            r.rank = rs->IdxField(5).IntegerValue();
            r.title = rs->IdxField(6).StringValue();
            r.foundUrl = rs->IdxField(7).StringValue();
            rows << r;
        }
        return true;
    });
    if (!ok) {
        return std::nullopt;
    }
    // Of several websites with the answer, the lowest id gives it, row by row in
    // the order they were stored.
    std::sort(rows.begin(), rows.end(), [](const SourceRow& a, const SourceRow& b) {
        return std::tie(a.keyword, a.seId, a.urlId, a.id) < std::tie(b.keyword, b.seId, b.urlId, b.id);
    });

    // The website's previous check, for last rank and change.
    const QString previous = FirstText(QStringLiteral("SELECT dateChecked FROM checks WHERE urlId=? AND dateChecked<? "
                                                      "ORDER BY dateChecked DESC LIMIT 1"),
                                       {urlId, moment});
    QHash<QString, int> previousRank; // keyword id, engine id, found URL → rank
    auto previousKey = [](qint64 keywordId, qint64 seId, const QString& url) {
        return QString::number(keywordId) + QLatin1Char(' ') + QString::number(seId) + QLatin1Char(' ') + url;
    };
    if (!previous.isEmpty()) {
        ok = ForSlices(ownIds, [&](const QVariantList& values, const QString& places) {
            std::unique_ptr<RecordSet> rs =
                SQLSelect(QStringLiteral("SELECT keywordId,seId,foundurl,rank FROM checks WHERE keywordId IN (%1) AND "
                                         "seId IN (%2) AND dateChecked=? ORDER BY id")
                              .arg(places, enginePlaces),
                          values + engines + QVariantList{previous});
            if (failed(rs)) {
                return false;
            }
            for (; !rs->EndOfFile(); rs->MoveNext()) {
                const QString key = previousKey(rs->IdxField(1).Int64Value(), rs->IdxField(2).Int64Value(),
                                                rs->IdxField(3).StringValue());
                if (!previousRank.contains(key)) {
                    previousRank.insert(key, rs->IdxField(4).IntegerValue());
                }
            }
            return true;
        });
        if (!ok) {
            return std::nullopt;
        }
    }

    // The copies, in one savepoint; one prepared statement for all rows.
    AnsweredPairs copied;
    const QString insert = QStringLiteral(
        "INSERT INTO checks (urlId,keywordId,seId,rank,title,foundurl,found,lastRank,change,dateChecked) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)");
    ok = RunWrite(
        [&] {
            qint64 sourceOfPair = -1;
            QPair<QString, qint64> pair;
            for (const SourceRow& r : rows) {
                const QPair<QString, qint64> rowPair(r.keyword, r.seId);
                if (rowPair != pair || sourceOfPair == -1) {
                    pair = rowPair;
                    sourceOfPair = answered.contains(pair) ? -2 : r.urlId;
                }
                if (r.urlId != sourceOfPair) {
                    continue; // there already, or a further source of the same pair
                }
                const qint64 keywordId = ownKeyword.value(r.keyword);
                const int last = previousRank.value(previousKey(keywordId, r.seId, r.foundUrl), 0);
                const QVariant lastRank = last > 0 ? QVariant(last) : QVariant();
                const QVariant change = last > 0 ? QVariant(last - r.rank) : QVariant();
                if (!SQLExecute(insert, {urlId, keywordId, r.seId, r.rank, r.title, r.foundUrl,
                                         site.Matches(r.foundUrl) ? 1 : 0, lastRank, change, moment})) {
                    return false;
                }
                copied.insert(pair);
            }
            return true;
        },
        false);
    if (!ok) {
        qCWarning(lcDatabase) << "The answers of this check could not be copied to website" << urlId;
        return std::nullopt;
    }
    answered.unite(copied);
    return answered;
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
