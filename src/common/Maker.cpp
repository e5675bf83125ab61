#include "common/Maker.h"

namespace Maker {

namespace {
QString& Override() {
    static QString s;
    return s;
}
} // namespace

QString BaseUrl() {
    return Override().isEmpty() ? QStringLiteral("https://www.tellmoorsoft.com") : Override();
}

void SetBaseUrlForTesting(const QString& base) {
    QString b = base;
    while (b.endsWith(QLatin1Char('/'))) {
        b.chop(1);
    }
    Override() = b;
}

QString Url(const QString& path) {
    return BaseUrl() + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

} // namespace Maker
