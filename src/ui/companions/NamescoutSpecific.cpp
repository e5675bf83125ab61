/*
 * Reduces addresses to a comparable key, and passes a chosen domain to the slot connected to one
 * shared object, whose answer comes back through the emit.
 */
#include "ui/companions/NamescoutSpecific.h"

namespace NamescoutSpecific {

WebsiteRequests* WebsiteRequests::Get() {
    static WebsiteRequests* requests = new WebsiteRequests();
    return requests;
}

QString WebsiteKey(const QString& url) {
    QString key = url.trimmed().toLower();
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (key.startsWith(scheme)) {
            key.remove(0, scheme.size());
            break;
        }
    }
    if (key.startsWith(QLatin1String("www."))) {
        key.remove(0, 4);
    }
    while (key.endsWith(QLatin1Char('/'))) {
        key.chop(1);
    }
    return key;
}

bool AddURLPressed(const QString& url) {
    return Q_EMIT WebsiteRequests::Get()->AddURLPressed(url);
}

} // namespace NamescoutSpecific
