#pragma once
// The readers of the traffic service's two Atom feeds (docs/traffic-feed.md):
// the account feed, whose entries are the account's profiles, and the visits
// feed, whose entries are one keyword from one source with its visits.
//
// Both read the answer namespace-aware (Atom elements in the Atom namespace,
// the service's own in its "dxp" namespace), refuse a document type
// declaration (so no entity is ever declared or expanded), and refuse elements
// nested deeper than kMaxDepth. A malformed answer is an XmlException with the
// reader's message; nothing of it is kept.

#include "runtime/RuntimeException.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class RankDB;

namespace AnalyticsFeeds {
inline constexpr char kAtomNamespace[] = "http://www.w3.org/2005/Atom";
inline constexpr char kDxpNamespace[] = "http://schemas.google.com/analytics/2009";
constexpr int kMaxDepth = 16;
} // namespace AnalyticsFeeds

// One profile of the account.
struct analyticsProfileInfo {
    QString title;   // the entry's title
    QString tableID; // the entry's dxp:tableId
};

// The profiles of an account answer, in document order.
class googleAccounts {
public:
    googleAccounts() = default;
    // Reads the answer; raises XmlException when it is not a well-formed feed.
    explicit googleAccounts(const QString& answer);

    QList<analyticsProfileInfo> profiles;

    // The first profile whose table id equals the text, ignoring case; none
    // (nullptr) when no profile matches.
    const analyticsProfileInfo* getProfileByTableId(const QString& tableId) const;
    // The table id of the first profile titled so, ignoring case; "" when none.
    QString getTableIdforProfileByTitle(const QString& title) const;
};

// The visits of one website's keywords, by source, as a visits answer gives
// them. Sources are kept in lower case; a keyword's text is kept exactly.
class KeywordVisits {
public:
    // Adds visits of the keyword from the source (a keyword may come several
    // times from one source: the visits add up, never past INT_MAX).
    void Add(const QString& keyword, const QString& source, int visits);
    bool IsEmpty() const { return order_.isEmpty(); }
    // The keywords in the order they first came.
    const QStringList& Keywords() const { return order_; }
    // All visits of the keyword, from every source.
    int Total(const QString& keyword) const;
    // The visits of the keyword from one source (ignoring case); 0 when none.
    int FromSource(const QString& keyword, const QString& source) const;
    // Entries that were skipped: no keyword, or visits that are no whole
    // number from 0 to INT_MAX.
    int skipped = 0;

private:
    struct Counts {
        int total = 0;
        QHash<QString, int> bySource;
    };
    QHash<QString, Counts> counts_;
    QStringList order_;
};

namespace AnalyticsFeeds {
// Reads a visits answer; raises XmlException when it is not a well-formed feed.
KeywordVisits ReadVisits(const QString& answer);
// The source of an engine's visits: the first word of its name, in lower case
// ("Google US" → "google").
QString SourceOfEngine(const QString& engineName);
// Stores each keyword's total visits as the visitor count of the website's
// keywords of exactly that text, in one savepoint, stopping at the first
// failure; commits when all were stored. The savepoint first confirms that
// the id still names the website at `url` (ids are reused): otherwise nothing
// is stored (WebsiteGone).
enum class Stored { All, WebsiteGone, Failed };
Stored StoreVisits(RankDB& db, qint64 urlId, const QString& url, const KeywordVisits& visits);
} // namespace AnalyticsFeeds
