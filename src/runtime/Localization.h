#pragma once
// Localised texts: the one way user-visible text is written. Every message,
// caption and label meant for the user is a constant (QV_LOCALIZED below)
// looked up at every use by its key "module.constant" with its English default;
// no user text is written as a bare literal or through tr().
//
// The keys are the ids of Qt's id-based translations: scripts/update-translations
// extracts every constant into translations/quorvane.ts (id = key, source = the
// English default), lrelease builds the .qm files, and the program installs the
// one for the system locale at start (LoadTranslation). A lookup answers, in this
// order: a text installed with InstallTranslations, the installed .qm files, the
// English default.

#include <QHash>
#include <QLocale>
#include <QString>

// The lookup: the text for the key in the language ("" = the user's language),
// or the English default when no translation is installed. A count (-1 = none)
// picks the plural form of a text written with "%n" and fills it in.
QString SystemGetLocalizedString(const QString& key, const QString& englishDefault, const QString& language = {},
                                 qint64 count = -1);

namespace Localization {
// Installs translations (key → text) for a language; "" is the user's language.
void InstallTranslations(const QString& language, const QHash<QString, QString>& texts);
void ClearTranslations();
// Installs the translation file "quorvane_<language>.qm" of the folder that best
// matches the locale's interface languages (a Qt resource folder such as
// ":/translations" or a folder on disk); false when the folder has none for it,
// and the English defaults stay.
bool LoadTranslation(const QLocale& locale, const QString& folder);
// Installs one .qm file above those installed before; false when it cannot be read.
bool InstallTranslationFile(const QString& path);
// Removes every .qm file installed by the two calls above.
void RemoveTranslationFiles();
// A translation made for an earlier version, whose placeholders were "^0",
// "^1" ..., with the placeholders of today's texts: "^0" becomes "%1", "^1"
// "%2" and so on, and a "%1" the text also had moves up past them (with "^0"
// and "%1", "%1" becomes "%2"). A text without "^" and a digit is returned
// as it is. Every lookup reads the translations through this.
QString WithNumberedPlaceholders(const QString& text);
// The text with every "%n" replaced by the count: a constant that counts
// things ("%n keyword(s)") is written with "%n" and filled in by this.
QString WithCount(const QString& text, qint64 count);
} // namespace Localization

// Declares a localised constant: QV_LOCALIZED(kCancel, "kCommonStrings", "Cancel")
// inside a namespace gives kCancel(language = "") returning the looked-up text.
#define QV_LOCALIZED(Name, Module, English)                                                                            \
    inline QString Name(const QString& language = QString()) {                                                         \
        return SystemGetLocalizedString(QStringLiteral(Module "." #Name), QStringLiteral(English), language);          \
    }

// Declares a localised constant that counts things, written with "%n":
// QV_LOCALIZED_COUNT(kLines, "Module", "%n line(s) skipped") gives kLines(count,
// language = "") returning the plural form for the count with "%n" filled in.
#define QV_LOCALIZED_COUNT(Name, Module, English)                                                                      \
    inline QString Name(qint64 count, const QString& language = QString()) {                                           \
        return SystemGetLocalizedString(QStringLiteral(Module "." #Name), QStringLiteral(English), language, count);   \
    }
