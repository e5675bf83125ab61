// RankDB: the answers a rank check reuses between websites that share keywords,
// found for a whole website at once.

#include "db/RankDB.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace {

// Bound values per statement stay well below SQLite's limit on variables.
constexpr int kIdsPerStatement = 400;

QString Placeholders(qsizetype count) {
    QString text;
    text.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return text;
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

std::optional<RankDB::AnsweredPairs> RankDB::CopyAnswersOfCheck(qint64 urlId, const QList<qint64>& seIds,
                                                                const QList<qint64>& sourceUrlIds,
                                                                const SiteMatch& site, const Date& checked) {
    AnsweredPairs answered;
    if (seIds.isEmpty()) {
        return answered;
    }
    const QString moment = checked.SQLDateTime();
    const QVariantList engines(seIds.begin(), seIds.end());

    // The website's keywords: the first row of each text receives the copies.
    QHash<QString, qint64> ownKeyword;
    {
        std::unique_ptr<RecordSet> rs =
            SQLSelect(QStringLiteral("SELECT id,keyword FROM keywords WHERE urlid=? ORDER BY id"), {urlId});
        if (!rs || LastErrorCode != 0) {
            return std::nullopt;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            const QString text = rs->IdxField(2).StringValue();
            if (!ownKeyword.contains(text)) {
                ownKeyword.insert(text, rs->IdxField(1).Int64Value());
            }
        }
    }
    if (ownKeyword.isEmpty()) {
        return answered;
    }
    QHash<qint64, QString> ownText;
    for (auto it = ownKeyword.cbegin(); it != ownKeyword.cend(); ++it) {
        ownText.insert(it.value(), it.key());
    }

    // Pairs the website has at this moment already: never copied twice.
    {
        std::unique_ptr<RecordSet> rs = SQLSelect(
            QStringLiteral("SELECT DISTINCT keywordId,seId FROM checks WHERE urlId=? AND dateChecked=?"),
            {urlId, moment});
        if (!rs || LastErrorCode != 0) {
            return std::nullopt;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            const auto text = ownText.constFind(rs->IdxField(1).Int64Value());
            const qint64 seId = rs->IdxField(2).Int64Value();
            if (text != ownText.cend() && seIds.contains(seId)) {
                answered.insert({*text, seId});
            }
        }
    }

    // The sources' keyword rows that share a text with the website's.
    QList<qint64> sharedKeywordIds;
    QList<qint64> sources;
    for (qint64 source : sourceUrlIds) {
        if (source != urlId && !sources.contains(source)) {
            sources << source;
        }
    }
    for (qsizetype from = 0; from < sources.size(); from += kIdsPerStatement) {
        const QList<qint64> part = sources.mid(from, kIdsPerStatement);
        std::unique_ptr<RecordSet> rs =
            SQLSelect(QStringLiteral("SELECT id,keyword FROM keywords WHERE urlid IN (%1)").arg(Placeholders(part.size())),
                      QVariantList(part.begin(), part.end()));
        if (!rs || LastErrorCode != 0) {
            return std::nullopt;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            if (ownKeyword.contains(rs->IdxField(2).StringValue())) {
                sharedKeywordIds << rs->IdxField(1).Int64Value();
            }
        }
    }

    // Their answers at this moment, on the engines of the check.
    QList<SourceRow> rows;
    for (qsizetype from = 0; from < sharedKeywordIds.size(); from += kIdsPerStatement) {
        const QList<qint64> part = sharedKeywordIds.mid(from, kIdsPerStatement);
        QVariantList params(part.begin(), part.end());
        params += engines;
        params << moment;
        std::unique_ptr<RecordSet> rs = SQLSelect(
            QStringLiteral("SELECT checks.id,checks.urlId,checks.seId,keywords.keyword,checks.rank,checks.title,"
                           "checks.foundurl FROM checks JOIN keywords ON keywords.id=checks.keywordId WHERE "
                           "checks.keywordId IN (%1) AND checks.seId IN (%2) AND checks.dateChecked=?")
                .arg(Placeholders(part.size()), Placeholders(engines.size())),
            params);
        if (!rs || LastErrorCode != 0) {
            return std::nullopt;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            SourceRow r;
            r.id = rs->IdxField(1).Int64Value();
            r.urlId = rs->IdxField(2).Int64Value();
            if (r.urlId == urlId || !sources.contains(r.urlId)) {
                continue;
            }
            r.seId = rs->IdxField(3).Int64Value();
            r.keyword = rs->IdxField(4).StringValue();
            r.rank = rs->IdxField(5).IntegerValue();
            r.title = rs->IdxField(6).StringValue();
            r.foundUrl = rs->IdxField(7).StringValue();
            rows << r;
        }
    }
    // Of several websites with the answer, the lowest id gives it, row by row in
    // the order they were stored.
    std::sort(rows.begin(), rows.end(), [](const SourceRow& a, const SourceRow& b) {
        return std::tie(a.keyword, a.seId, a.urlId, a.id) < std::tie(b.keyword, b.seId, b.urlId, b.id);
    });

    // The website's previous check, for last rank and change.
    const QString previous = FirstText(
        QStringLiteral("SELECT Max(dateChecked) FROM checks WHERE urlId=? AND dateChecked<?"), {urlId, moment});
    QHash<QString, int> previousRank; // keyword id, engine id, found URL → rank
    auto previousKey = [](qint64 keywordId, qint64 seId, const QString& url) {
        return QString::number(keywordId) + QLatin1Char(' ') + QString::number(seId) + QLatin1Char(' ') + url;
    };
    if (!previous.isEmpty()) {
        std::unique_ptr<RecordSet> rs = SQLSelect(
            QStringLiteral("SELECT keywordId,seId,foundurl,rank FROM checks WHERE urlId=? AND dateChecked=? ORDER BY id"),
            {urlId, previous});
        if (!rs || LastErrorCode != 0) {
            return std::nullopt;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            const QString key = previousKey(rs->IdxField(1).Int64Value(), rs->IdxField(2).Int64Value(),
                                            rs->IdxField(3).StringValue());
            if (!previousRank.contains(key)) {
                previousRank.insert(key, rs->IdxField(4).IntegerValue());
            }
        }
    }

    AnsweredPairs copied;
    const bool ok = RunWrite(
        [&] {
            qint64 sourceOfPair = -1;
            QPair<QString, qint64> pair;
            for (const SourceRow& r : rows) {
                const QPair<QString, qint64> rowPair(r.keyword, r.seId);
                if (rowPair != pair || sourceOfPair < 0) {
                    pair = rowPair;
                    sourceOfPair = answered.contains(pair) ? -2 : r.urlId;
                }
                if (r.urlId != sourceOfPair) {
                    continue; // there already, or a further source of the same pair
                }
                const qint64 keywordId = ownKeyword.value(r.keyword);
                const QueryIds ids(keywordId, urlId, r.seId);
                if (!InsertCheckRecord(ids, r.foundUrl, r.title, r.rank, checked, site.Matches(r.foundUrl),
                                       std::nullopt, previousRank.value(previousKey(keywordId, r.seId, r.foundUrl)),
                                       0)) {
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
