#pragma once
// The preference values the search access reads and writes, in one place:
// result limits, the application identifiers some engine templates name, the
// CAPTCHA cookies and the time of the last definitions update.

#include <QString>

namespace SearchSettings {

int IntegerValue(const QString& key, int defaultValue);
bool BooleanValue(const QString& key, bool defaultValue);
QString StringValue(const QString& key, const QString& defaultValue = QString());
double DoubleValue(const QString& key, double defaultValue);
void SetStringValue(const QString& key, const QString& value);
void SetDoubleValue(const QString& key, double value);

// Keys of the application identifiers that "[^YID]" and "[^BID]" stand for.
inline QString YahooApplicationIdKey() {
    return QStringLiteral("Yahoo_Application_ID");
}
inline QString BingApplicationIdKey() {
    return QStringLiteral("Bing_Application_ID");
}

} // namespace SearchSettings
