#pragma once
// The condition text of a saved filter: the part of a WHERE clause that the
// filter editor's criteria rows give, and which the results table and every
// report section add to their results query as " AND (" text ") ".
//
// The text is spliced into SQL, so it is only ever made by Write and only ever
// used after Parse accepted it. The grammar is exactly what Write produces:
//
//   condition  := criterion { joiner criterion }     (one joiner kind throughout)
//   joiner     := AND | OR
//   criterion  := textcolumn ( "=" | "!=" ) literal
//               | textcolumn [NOT] LIKE literal [ESCAPE '\']
//               | numbercolumn ( "=" | ">" | "<" ) integer
//   literal    := a single-quoted text, quotes inside doubled, no NUL
//   integer    := an optionally signed run of at most 18 digits
//
// Column names are the ten result columns; names and keywords compare without
// regard to case; blanks between tokens are free. Anything else (parentheses,
// ";", comments, other names or functions) is refused.
//
// Widget-free; called on the main thread by the filter editor and by whoever
// runs a stored filter.

#include "runtime/Result.h"

#include <QList>
#include <QString>
#include <optional>

namespace FilterCondition {

enum class Kind { Text, Number };

// Operator indexes as the operator popup lists them for each kind.
enum TextOperator { kTextEqual = 0, kTextNotEqual, kTextContains, kTextNotContains, kTextBeginsWith, kTextEndsWith };
enum NumberOperator { kNumberEqual = 0, kNumberGreater, kNumberLess };

struct Criterion {
    QString column; // database column name as the column table spells it
    int op = 0;     // operator index for the column's kind
    QString value;  // the value as the user typed it
    bool operator==(const Criterion&) const = default;
};

struct Criteria {
    bool all = false; // joined by AND (true) or OR (false)
    QList<Criterion> rows;
    bool operator==(const Criteria&) const = default;
};

// The kind of a result column (any letter case); nullopt for a name that is
// not a result column.
std::optional<Kind> KindOf(const QString& column);
// The column table's spelling of a result column; "" when it is none.
QString CanonicalColumn(const QString& column);

// True when the text is a value a number column can hold.
bool IsNumberValue(const QString& value);

// The condition text of the criteria. Rows with an empty value take no part.
// Text values have their single quotes doubled and NULs dropped; in the LIKE
// forms "%", "_" and "\" are escaped and ESCAPE '\' is added, so a typed "%"
// matches a "%". Number values must pass IsNumberValue (the editor checks
// before it writes); a row with another value is left out.
QString Write(const Criteria& criteria);

struct ParseResult {
    bool ok = false;
    Criteria criteria;
    // True when Write(criteria) gives back the text unchanged. Older texts may
    // use "%" or "_" as wildcards inside a LIKE value without an ESCAPE
    // clause; they are read with those characters as plain text, so they do
    // not round-trip and a caller must keep the stored text as it is.
    bool exact = false;
    QString error; // why the text was refused, for the log and the user
};

// Reads a condition text. An empty or blank text is refused too: a filter
// without a condition is never run.
ParseResult Parse(const QString& text);

// Success when Parse(text).ok, else the failure with Parse's reason.
[[nodiscard]] Result<void> IsValid(const QString& text);

// True when stored criteria rows stand for the condition text exactly: every
// row names a result column and an operator of its kind, holds a number (or
// nothing) where a number belongs, and Write gives the text, which Parse
// accepts. Rows that fail this are not shown for the text.
bool Agrees(const Criteria& criteria, const QString& text);

} // namespace FilterCondition
