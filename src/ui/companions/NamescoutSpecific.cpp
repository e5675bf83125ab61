#include "ui/companions/NamescoutSpecific.h"

namespace NamescoutSpecific {

std::function<bool(const QString& url)>& WebsiteAdder() {
    static std::function<bool(const QString& url)> adder;
    return adder;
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
    const auto& adder = WebsiteAdder();
    return adder ? adder(url) : false;
}

} // namespace NamescoutSpecific
