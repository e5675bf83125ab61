/*
 * Resolves a key to display text from two process-wide stores, in-memory tables per language and a
 * list of loaded translators, and falls back to the caller's English default. Text found in either
 * store has its caret placeholders renumbered before use, and a count is filled in last, so the
 * default gets it too. LoadTranslation turns a locale into candidate file names and hands them one
 * by one to InstallTranslationFile until one loads. No result is cached, so installing or clearing
 * takes effect at the next lookup.
 */
#include "runtime/Localization.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {
QHash<QString, QHash<QString, QString>>& Tables() {
    static QHash<QString, QHash<QString, QString>> t;
    return t;
}

// The .qm files installed in the application, newest last.
std::vector<std::unique_ptr<QTranslator>>& TranslationFiles() {
    static std::vector<std::unique_ptr<QTranslator>> files;
    return files;
}

QString InstalledText(const QString& key, const QString& language) {
    const auto& tables = Tables();
    if (tables.isEmpty()) {
        return {};
    }
    QString lang = language.isEmpty() ? QLocale().name() : language;
    // For "de_AT" the tables tried are "de_AT", "de" and "". A key stored with an empty text ends
    // the search here, and the caller then treats it as not found.
    for (const QString& candidate : {lang, lang.section(QLatin1Char('_'), 0, 0), QString()}) {
        auto t = tables.constFind(candidate);
        if (t != tables.constEnd()) {
            auto it = t->constFind(key);
            if (it != t->constEnd()) {
                return it.value();
            }
        }
    }
    return {};
}

// The text of the installed .qm files, or "" when none holds the key. The files
// serve the user's language only.
QString TranslatedText(const QString& key, qint64 count) {
    if (TranslationFiles().empty()) {
        return {};
    }
    const QByteArray id = key.toUtf8();
    // The translator takes an int and reads -1 as no count; a count of 3000000000 is capped at
    // 2147483647 instead of wrapping to a negative number.
    const int n = count < 0 ? -1 : int(qMin<qint64>(count, std::numeric_limits<int>::max()));
    for (auto it = TranslationFiles().rbegin(); it != TranslationFiles().rend(); ++it) {
        QString text = (*it)->translate(nullptr, id.constData(), nullptr, n);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}
} // namespace

QString SystemGetLocalizedString(const QString& key, const QString& englishDefault, const QString& language,
                                 qint64 count) {
    QString text = InstalledText(key, language);
    // The name must match exactly: asking for "de" while the locale is "de_AT" skips the .qm
    // files.
    if (text.isEmpty() && (language.isEmpty() || language == QLocale().name())) {
        text = TranslatedText(key, count);
    }
    text = Localization::WithNumberedPlaceholders(text);
    if (text.isEmpty()) {
        text = englishDefault;
    }
    return count < 0 ? text : Localization::WithCount(text, count);
}

namespace Localization {
// Replaces the language's whole table; keys from an earlier call are not merged in.
void InstallTranslations(const QString& language, const QHash<QString, QString>& texts) {
    Tables()[language] = texts;
}
void ClearTranslations() {
    Tables().clear();
}
bool LoadTranslation(const QLocale& locale, const QString& folder) {
    // Every whole language tag before any shortened one: "de_AT" is taken before
    // "de" (Qt's own order shortens the first tag, "de-Latn-AT", to "de" first).
    QStringList names;
    auto add = [&names](QString name) {
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (!name.isEmpty() && !names.contains(name)) {
            names << name;
        }
    };
    add(locale.name());
    const QStringList languages = locale.uiLanguages();
    for (const QString& language : languages) {
        add(language);
    }
    for (QString language : languages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        while (language.contains(QLatin1Char('_'))) {
            // Drops the last part each round: "de_Latn_AT" gives "de_Latn", then "de".
            language = language.section(QLatin1Char('_'), 0, -2);
            add(language);
        }
    }
    for (const QString& name : names) {
        if (InstallTranslationFile(folder + QStringLiteral("/quorvane_") + name + QStringLiteral(".qm"))) {
            return true;
        }
    }
    return false;
}
bool InstallTranslationFile(const QString& path) {
    auto file = std::make_unique<QTranslator>();
    // QTranslator::load tries shortened names by itself, so the exact path is checked first to
    // leave the order of candidates to LoadTranslation.
    if (!QFileInfo(path).isFile() || !file->load(path) || file->isEmpty()) {
        return false;
    }
    TranslationFiles().push_back(std::move(file));
    return true;
}
void RemoveTranslationFiles() {
    TranslationFiles().clear();
}
QString WithNumberedPlaceholders(const QString& text) {
    static const QRegularExpression caret(QStringLiteral("\\^(\\d)"));
    static const QRegularExpression either(QStringLiteral("\\^(\\d)|%(L?)(\\d+)"));
    if (!text.contains(QLatin1Char('^'))) {
        return text;
    }
    int carets = 0;
    for (auto it = caret.globalMatch(text); it.hasNext();) {
        // The highest digit plus one, not the number of carets: "^2" alone gives 3, so a "%1"
        // beside it becomes "%4".
        carets = std::max(carets, it.next().captured(1).toInt() + 1);
    }
    if (carets == 0) {
        return text;
    }
    QString out;
    qsizetype last = 0;
    // One pass over the original text, so a placeholder just written is not renumbered again. "%n"
    // does not match and is left for WithCount.
    for (auto it = either.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        if (m.capturedLength(1) > 0) {
            out += QLatin1Char('%') + QString::number(m.captured(1).toInt() + 1);
        } else {
            out += QLatin1Char('%') + m.captured(2) + QString::number(m.captured(3).toInt() + carets);
        }
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
QString WithCount(const QString& text, qint64 count) {
    QString out = text;
    return out.replace(QStringLiteral("%n"), QString::number(count));
}
} // namespace Localization
