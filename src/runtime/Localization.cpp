#include "runtime/Localization.h"

#include <QLocale>

namespace {
QHash<QString, QHash<QString, QString>>& Tables() {
    static QHash<QString, QHash<QString, QString>> t;
    return t;
}
} // namespace

QString SystemGetLocalizedString(const QString& key, const QString& englishDefault, const QString& language) {
    const auto& tables = Tables();
    if (tables.isEmpty()) {
        return englishDefault;
    }
    QString lang = language.isEmpty() ? QLocale().name() : language;
    for (const QString& candidate : {lang, lang.section(QLatin1Char('_'), 0, 0), QString()}) {
        auto t = tables.constFind(candidate);
        if (t != tables.constEnd()) {
            auto it = t->constFind(key);
            if (it != t->constEnd()) {
                return it.value();
            }
        }
        if (!language.isEmpty() && candidate == language) {
            continue;
        }
    }
    return englishDefault;
}

namespace Localization {
void InstallTranslations(const QString& language, const QHash<QString, QString>& texts) {
    Tables()[language] = texts;
}
void ClearTranslations() {
    Tables().clear();
}
QString WithCount(const QString& text, qint64 count) {
    QString out = text;
    return out.replace(QStringLiteral("%n"), QString::number(count));
}
} // namespace Localization
