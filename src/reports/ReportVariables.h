#pragma once
// Report variables: named placeholders ("(%URL%)", custom "(%-NAME%)") that
// the rendering replaces by their values in the report's texts.
//
// VariableDictionary keeps names in the order they were first set; names match
// without regard to letter case. Values are texts, except the built-in day,
// month and year, which are numbers; every value is used as text.
//
// VariableSaving stores a dictionary under the preference "Report_Variables"
// (a dictionary of text values) and loads it back. EditFieldExtensions::
// ReplaceAll puts values into styled text without touching the styles around.
// Main thread, and the report rendering's cooperative thread for ReplaceAll.

#include <QList>
#include <QString>
#include <QVariant>

class QTextDocument;
class StyledText;

class VariableDictionary {
public:
    int Count() const { return int(names_.size()); }
    // The name at position 0 … Count() - 1 ("" outside).
    QString Key(int index) const;
    // The value under the name; an invalid QVariant when absent.
    QVariant Value(const QString& name) const;
    // The value as the rendering uses it.
    QString Text(const QString& name) const { return Value(name).toString(); }
    bool HasKey(const QString& name) const;
    // Stores the value, replacing one under the same name (whose spelling stays).
    void SetValue(const QString& name, const QVariant& value);
    void Remove(const QString& name);

private:
    int IndexOf(const QString& name) const;
    QList<QString> names_;
    QList<QVariant> values_;
};

namespace VariableSaving {

inline const QString kPreferenceKey = QStringLiteral("Report_Variables");

// Adds every stored variable to the dictionary; a name already present takes
// the stored value, other entries stay. Nothing stored, or a stored value that
// is not a dictionary, leaves the dictionary as it is; a stored entry that is
// not text is skipped.
void Load(VariableDictionary& variables);
// Stores all entries (as texts) under "Report_Variables", replacing what was
// stored. A null dictionary does nothing.
void Save(const VariableDictionary* variables);

} // namespace VariableSaving

namespace EditFieldExtensions {

// Replaces every occurrence of search (letter case ignored) by replacement.
// The inserted text takes the style of the first character it replaces; the
// search goes on after the inserted text, so a replacement that contains the
// search text ends normally. Nothing happens for a null document or an empty
// search text.
void ReplaceAll(QTextDocument* document, const QString& search, const QString& replacement);
void ReplaceAll(StyledText& text, const QString& search, const QString& replacement);

} // namespace EditFieldExtensions
