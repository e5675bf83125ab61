/*
 * Breaks a curve name at its first separator alone: "a - b - c" becomes "a" and "b - c".
 */
#include "charts/LegendEntry.h"

namespace LegendEntry {

namespace {

constexpr QLatin1String kSeparator(" - ");

} // namespace

QString Joined(const QString& curveName) {
    QString text = curveName;
    const qsizetype at = text.indexOf(kSeparator);
    if (at >= 0) {
        text.replace(at, kSeparator.size(), QLatin1Char('\r'));
    }
    return text;
}

} // namespace LegendEntry
