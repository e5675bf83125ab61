#include "search/SearchEngineLookup.h"

namespace SearchEngineLookup {
QString Name(qint64 seId) {
    Q_UNUSED(seId);
    return QString();
}
} // namespace SearchEngineLookup
