#pragma once
// Localised texts: the one way user-visible text is written. Every message,
// caption and label meant for the user is a constant (QV_LOCALIZED below)
// looked up at every use by its key "module.constant" with its English default;
// no user text is written as a bare literal or through tr().

#include <QHash>
#include <QString>

// The lookup: the text for the key in the language ("" = the user's language),
// or the English default when no translation is installed.
QString SystemGetLocalizedString(const QString& key, const QString& englishDefault, const QString& language = {});

namespace Localization {
// Installs translations (key → text) for a language; "" is the user's language.
void InstallTranslations(const QString& language, const QHash<QString, QString>& texts);
void ClearTranslations();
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
