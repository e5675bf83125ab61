#include "search/SearchSettings.h"

#include <QHash>
#include <QVariant>

namespace SearchSettings {

namespace {
QHash<QString, QVariant>& Store() {
    static QHash<QString, QVariant> s;
    return s;
}
template <typename T> T Read(const QString& key, T def, QMetaType::Type type) {
    auto it = Store().constFind(key);
    if (it == Store().constEnd() || it->typeId() != type) {
        return def;
    }
    return it->value<T>();
}
} // namespace

int IntegerValue(const QString& key, int defaultValue) {
    return Read<int>(key, defaultValue, QMetaType::Int);
}
bool BooleanValue(const QString& key, bool defaultValue) {
    return Read<bool>(key, defaultValue, QMetaType::Bool);
}
QString StringValue(const QString& key, const QString& defaultValue) {
    return Read<QString>(key, defaultValue, QMetaType::QString);
}
double DoubleValue(const QString& key, double defaultValue) {
    return Read<double>(key, defaultValue, QMetaType::Double);
}
void SetStringValue(const QString& key, const QString& value) {
    Store().insert(key, value);
}
void SetDoubleValue(const QString& key, double value) {
    Store().insert(key, value);
}

} // namespace SearchSettings
