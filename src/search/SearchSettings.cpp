#include "search/SearchSettings.h"

#include "prefs/Preferences.h"

namespace SearchSettings {

int IntegerValue(const QString& key, int defaultValue) {
    return Preferences::IntegerValue(key, defaultValue);
}
bool BooleanValue(const QString& key, bool defaultValue) {
    return Preferences::BooleanValue(key, defaultValue);
}
QString StringValue(const QString& key, const QString& defaultValue) {
    return Preferences::StringValue(key, defaultValue);
}
double DoubleValue(const QString& key, double defaultValue) {
    return Preferences::DoubleValue(key, defaultValue);
}
void SetStringValue(const QString& key, const QString& value) {
    Preferences::SetStringValue(key, value);
}
void SetDoubleValue(const QString& key, double value) {
    Preferences::SetDoubleValue(key, value);
}

} // namespace SearchSettings
