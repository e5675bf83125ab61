/*
 * Keeps named values in two parallel lists, moves them to and from the preferences, and replaces
 * text inside a QTextDocument. Lookups by name go through one linear search that ignores letter
 * case, so SetValue can't add a second entry that differs only in case. Load merges stored texts
 * through SetValue, while Save builds a fresh dictionary and overwrites the stored one.
 */
#include "reports/ReportVariables.h"

#include "prefs/Preferences.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/StyledText.h"

#include <QTextCursor>
#include <QTextDocument>

int VariableDictionary::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString VariableDictionary::Key(int index) const {
    return (index >= 0 && index < names_.size()) ? names_.at(index) : QString();
}

QVariant VariableDictionary::Value(const QString& name) const {
    const int i = IndexOf(name);
    return i < 0 ? QVariant() : values_.at(i);
}

bool VariableDictionary::HasKey(const QString& name) const {
    return IndexOf(name) >= 0;
}

void VariableDictionary::SetValue(const QString& name, const QVariant& value) {
    const int i = IndexOf(name);
    if (i < 0) {
        // Both lists grow and shrink together: position i in one must belong to position i in the
        // other.
        names_.append(name);
        values_.append(value);
    } else {
        values_[i] = value;
    }
}

void VariableDictionary::Remove(const QString& name) {
    const int i = IndexOf(name);
    if (i >= 0) {
        // Later entries move down by one, so an index taken before a removal may then name another
        // entry.
        names_.removeAt(i);
        values_.removeAt(i);
    }
}

namespace VariableSaving {

void Load(VariableDictionary& variables) {
    const TransportableItemPtr stored = Preferences::ObjectValue(kPreferenceKey);
    if (!stored || stored->Type() != TransportableType::Dictionary) {
        return;
    }
    // The type test above is what makes this unchecked cast valid; the same holds for each text
    // below.
    const auto* dict = static_cast<const TransportableDictionary*>(stored.get());
    for (int i = 0; i < dict->Count(); ++i) {
        const QString name = dict->Key(i);
        const TransportableItemPtr value = dict->Value(name);
        if (value && value->Type() == TransportableType::String) {
            variables.SetValue(name, static_cast<const TransportableString*>(value.get())->Value);
        }
    }
}

void Save(const VariableDictionary* variables) {
    if (!variables) {
        return;
    }
    auto dict = std::make_shared<TransportableDictionary>();
    for (int i = 0; i < variables->Count(); ++i) {
        const QString name = variables->Key(i);
        // Types are lost here: a number 7 is stored as "7" and comes back from Load as text.
        dict->SetValue(name, std::make_shared<TransportableString>(variables->Text(name)));
    }
    Preferences::SetObjectValue(kPreferenceKey, dict);
}

} // namespace VariableSaving

namespace EditFieldExtensions {

void ReplaceAll(QTextDocument* document, const QString& search, const QString& replacement) {
    if (!document || search.isEmpty()) {
        return;
    }
    int position = 0;
    for (;;) {
        QTextCursor found = document->find(search, position);
        if (found.isNull()) {
            return;
        }
        const int start = found.selectionStart();
        // The style of the first replaced character: the format before the
        // cursor placed just after it.
        QTextCursor first(document);
        first.setPosition(start + 1);
        const QTextCharFormat format = first.charFormat();
        // The cursor still selects the match, so inserting also deletes it.
        found.insertText(replacement, format);
        // Replacing "a" at 5 by "aa" resumes at 7, past both new letters.
        position = start + int(replacement.size());
    }
}

void ReplaceAll(StyledText& text, const QString& search, const QString& replacement) {
    ReplaceAll(&text.Document(), search, replacement);
}

} // namespace EditFieldExtensions
