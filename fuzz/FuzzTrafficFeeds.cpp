// The readers of the traffic service's answers: the account feed and the
// visits feed, with the look-ups made on what they read.

#include "analytics/AnalyticsFeeds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const googleAccounts account(answer);
        for (const analyticsProfileInfo& p : account.profiles) {
            account.getProfileByTableId(p.tableID);
            account.getTableIdforProfileByTitle(p.title);
        }
    } catch (const XmlException&) {
    }
    try {
        const KeywordVisits visits = AnalyticsFeeds::ReadVisits(answer);
        for (const QString& k : visits.Keywords()) {
            visits.FromSource(k, QStringLiteral("google"));
        }
    } catch (const XmlException&) {
    }
    return 0;
}
