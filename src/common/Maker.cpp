/*
 * Joins the maker's host and a path, adding the slash only when missing: "pads" gives the host
 * plus "/pads".
 */
#include "common/Maker.h"

#include "runtime/AppContext.h"

namespace Maker {

QString BaseUrl() {
    return AppContext::BaseOr(AppContext::Current().makerBase, QStringLiteral("https://www.tellmoorsoft.com"));
}

QString Url(const QString& path) {
    return BaseUrl() + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

} // namespace Maker
