/*
 * Reads Google Analytics Atom answers into profiles and keyword visit counts, and stores those
 * counts through RankDB. Both readers share one streaming walk: it tracks element depth and calls
 * one handler for elements inside an entry and another at the entry's end, where the collected
 * fields become a profile or a count. XML errors surface as XmlException only after the walk has
 * stopped. Storing is a separate step that takes the finished counts and reports one of three
 * outcomes.
 */
#include "analytics/AnalyticsFeeds.h"

#include "db/RankDB.h"
#include "runtime/Localization.h"

#include <QXmlStreamReader>
#include <climits>

namespace {
QV_LOCALIZED(kTheAnswerDeclaresADocument, "AnalyticsFeeds",
             "The answer declares a document type, which is not accepted.")
//: Why an answer of Google Analytics was refused; %1: the deepest nesting read (a number).
QV_LOCALIZED(kTheAnswerNestsItsElements, "AnalyticsFeeds", "The answer nests its elements deeper than %1.")
//: An XML reading error with its place; %1: the reader's error, %2: the line number, %3: the column number.
QV_LOCALIZED(kLineColumn, "AnalyticsFeeds", "%1 (line %2, column %3)")

using AnalyticsFeeds::kAtomNamespace;
using AnalyticsFeeds::kDxpNamespace;

// Walks a feed's entries. Each entry's elements are handed to `onElement`
// (reader positioned on the start element, depth below the entry); the end of
// each entry calls `onEntryEnd`. Raises XmlException on any reader error.
template <typename OnElement, typename OnEntryEnd>
void WalkEntries(const QString& answer, OnElement onElement, OnEntryEnd onEntryEnd) {
    QXmlStreamReader reader(answer);
    reader.setNamespaceProcessing(true);
    int depth = 0;
    int entryDepth = 0; // depth of the open entry element, 0 outside one
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            reader.raiseError(kTheAnswerDeclaresADocument());
            break;
        case QXmlStreamReader::StartElement:
            // The root has depth 1, so depth 16 still passes and 17 is refused. A raised error
            // makes atEnd() true, which ends the loop after this break.
            if (++depth > AnalyticsFeeds::kMaxDepth) {
                reader.raiseError(kTheAnswerNestsItsElements().arg(AnalyticsFeeds::kMaxDepth));
                break;
            }
            // Only an element met outside an open entry can start one; an "entry" inside another
            // goes to the handler like any other element.
            if (entryDepth == 0) {
                if (reader.name() == QLatin1String("entry") && reader.namespaceUri() == QLatin1String(kAtomNamespace)) {
                    entryDepth = depth;
                }
            } else {
                // The handler gets the depth relative to its entry: with the feed at 1 and the
                // entry at 2, a title at 3 arrives as level 1.
                onElement(reader, depth - entryDepth);
                // The loop never sees that end element itself. Without this step depth would stay
                // one too high, and the entry's own end would no longer match entryDepth.
                if (reader.tokenType() == QXmlStreamReader::EndElement) {
                    --depth; // the handler read the element's text up to its end
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            // Compared before the decrement below, because depth still counts the element that is
            // closing.
            if (entryDepth != 0 && depth == entryDepth) {
                entryDepth = 0;
                onEntryEnd();
            }
            --depth;
            break;
        default:
            break;
        }
    }
    // Entries completed before the error have already reached onEntryEnd; the callers lose them
    // because the exception leaves before their result exists.
    if (reader.hasError()) {
        throw XmlException(kLineColumn().arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber()));
    }
}

bool Is(const QXmlStreamReader& reader, const char* ns, const char* name) {
    return reader.name() == QLatin1String(name) && reader.namespaceUri() == QLatin1String(ns);
}

// A visits value: decimal digits only, 0 to INT_MAX.
bool ReadCount(QStringView text, int& out) {
    // INT_MAX, 2147483647, has ten digits. The limit counts leading zeros too, and keeps the sum
    // below far from overflowing qint64.
    if (text.isEmpty() || text.size() > 10) {
        return false;
    }
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    // Ten digits can still be too large: 2147483648 is refused here, with `out` left untouched.
    if (value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

googleAccounts::googleAccounts(const QString& answer) {
    analyticsProfileInfo current;
    WalkEntries(
        answer,
        [&](QXmlStreamReader& reader, int level) {
            // Only direct children of the entry count, so a title nested in another element can't
            // replace the profile's.
            if (level != 1) {
                return;
            }
            if (Is(reader, kAtomNamespace, "title")) {
                current.title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (Is(reader, kDxpNamespace, "tableId")) {
                current.tableID = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        },
        [&] {
            // An entry lacking a title or table id is still appended, with that field empty. The
            // reset keeps its values out of the next entry.
            profiles.append(current);
            current = analyticsProfileInfo();
        });
}

// The pointer leads into `profiles`, so it holds only while that list is neither changed nor
// destroyed.
const analyticsProfileInfo* googleAccounts::getProfileByTableId(const QString& tableId) const {
    for (const analyticsProfileInfo& p : profiles) {
        if (p.tableID.compare(tableId, Qt::CaseInsensitive) == 0) {
            return &p;
        }
    }
    return nullptr;
}

QString googleAccounts::getTableIdforProfileByTitle(const QString& title) const {
    for (const analyticsProfileInfo& p : profiles) {
        if (p.title.compare(title, Qt::CaseInsensitive) == 0) {
            return p.tableID;
        }
    }
    return QString();
}

void KeywordVisits::Add(const QString& keyword, const QString& source, int visits) {
    auto it = counts_.find(keyword);
    if (it == counts_.end()) {
        // counts_ and order_ gain a keyword together, so each keyword appears once in the order
        // however often it returns.
        it = counts_.insert(keyword, Counts());
        order_.append(keyword);
    }
    // Compares before adding, since signed overflow is undefined; `b` must not be negative. With a
    // = 2147483640 and b = 10, a exceeds 2147483637 and the result is INT_MAX.
    const auto add = [](int a, int b) { return a > INT_MAX - b ? INT_MAX : a + b; };
    it->total = add(it->total, visits);
    int& own = it->bySource[source.toLower()];
    own = add(own, visits);
}

int KeywordVisits::Total(const QString& keyword) const {
    const auto it = counts_.constFind(keyword);
    return it == counts_.constEnd() ? 0 : it->total;
}

int KeywordVisits::FromSource(const QString& keyword, const QString& source) const {
    const auto it = counts_.constFind(keyword);
    return it == counts_.constEnd() ? 0 : it->bySource.value(source.toLower(), 0);
}

namespace AnalyticsFeeds {

KeywordVisits ReadVisits(const QString& answer) {
    KeywordVisits visits;
    QString keyword;
    QString source;
    QString count;
    bool hasKeyword = false;
    bool hasCount = false;
    WalkEntries(
        answer,
        [&](QXmlStreamReader& reader, int level) {
            if (level != 1) {
                return;
            }
            if (Is(reader, kDxpNamespace, "dimension")) {
                const QXmlStreamAttributes a = reader.attributes();
                const QStringView name = a.value(QLatin1String("name"));
                if (name == QLatin1String("ga:keyword")) {
                    keyword = a.value(QLatin1String("value")).toString();
                    hasKeyword = true;
                } else if (name == QLatin1String("ga:source")) {
                    source = a.value(QLatin1String("value")).toString();
                }
            } else if (Is(reader, kDxpNamespace, "metric")) {
                const QXmlStreamAttributes a = reader.attributes();
                if (a.value(QLatin1String("name")) == QLatin1String("ga:visits")) {
                    count = a.value(QLatin1String("value")).toString();
                    hasCount = true;
                }
            }
        },
        [&] {
            int n = 0;
            // A missing source doesn't disqualify an entry: its visits count under the empty
            // source and in the total.
            if (hasKeyword && !keyword.isEmpty() && hasCount && ReadCount(count, n)) {
                visits.Add(keyword, source, n);
            } else {
                ++visits.skipped;
            }
            // Cleared for skipped entries as well, or the next entry could inherit a keyword,
            // source or count it lacks.
            keyword.clear();
            source.clear();
            count.clear();
            hasKeyword = hasCount = false;
        });
    return visits;
}

QString SourceOfEngine(const QString& engineName) {
    // Trimming comes first because a leading space would make the first section empty.
    return engineName.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
}

Stored StoreVisits(RankDB& db, qint64 urlId, const QString& url, const KeywordVisits& visits) {
    bool ok = true;
    bool gone = false;
    {
        cDB::Operation op(db);
        if (!op.Started()) {
            return Stored::Failed; // nothing written: the change could not begin
        }
        // Asked inside the operation, before the first update; when the website is gone the loop
        // body never runs.
        gone = !db.WebsiteStillIs(urlId, url);
        for (qsizetype i = 0; !gone && i < visits.Keywords().size(); ++i) {
            const QString& keyword = visits.Keywords()[i];
            if (!db.updateKeywordVisitorCountforKeywordandURLid(keyword, urlId, visits.Total(keyword))) {
                ok = false;
                break;
            }
        }
        // A failed Finish also turns the outcome to Failed, even if each update succeeded.
        ok = op.Finish(ok) && ok;
    }
    // The lock taken to look at the website is let go even when it was gone
    // and nothing was written: no transaction stays open.
    const bool committed = db.CommitDB();
    // Tested before the commit's result, so a vanished website is reported as such even if the
    // commit failed.
    if (gone) {
        return Stored::WebsiteGone;
    }
    return committed && ok ? Stored::All : Stored::Failed;
}

} // namespace AnalyticsFeeds
