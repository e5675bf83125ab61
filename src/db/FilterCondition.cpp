/*
 * Converts a filter between rows of column, operator and value and the condition text that is
 * stored for it. Write turns rows into text; Parse goes the other way, through Tokenize and, for
 * LIKE, ReadPattern and ClassifyPattern, and accepts only a small grammar: comparisons on known
 * result columns, joined by AND alone or by OR alone. Parse then writes its own result again to
 * tell whether the text is exactly what Write would produce. IsValid and Agrees build on the two,
 * so a change to the written form must be made in the reader as well.
 */
#include "db/FilterCondition.h"

#include "db/DBGlobals.h"
#include "runtime/Localization.h"

#include <algorithm>

namespace FilterCondition {

namespace {

// Why a condition text is refused; the filter editor and the results table
// show it to the user.
QV_LOCALIZED(kNulInQuotedValue, "FilterCondition", "a quoted value holds a NUL character")
QV_LOCALIZED(kQuotedValueNotClosed, "FilterCondition", "a quoted value is not closed")
//: Why a filter's condition cannot be used; %1: the text that should be a number.
QV_LOCALIZED(kNotAWholeNumber, "FilterCondition", "\"%1\" is not a whole number")
//: Why a filter's condition cannot be used; %1: the operator as written.
QV_LOCALIZED(kOperatorNotAllowed, "FilterCondition", "the operator \"%1\" is not allowed")
//: Why a filter's condition cannot be used; %1: the character.
QV_LOCALIZED(kCharacterNotAllowed, "FilterCondition", "the character \"%1\" is not allowed")
QV_LOCALIZED(kPatternEndsInEscape, "FilterCondition", "a LIKE pattern ends in its escape character")
QV_LOCALIZED(kPatternEscapesOrdinary, "FilterCondition", "a LIKE pattern escapes an ordinary character")
QV_LOCALIZED(kPatternHasNoValue, "FilterCondition", "a LIKE pattern has no value")
QV_LOCALIZED(kNotLikeOnlyContains, "FilterCondition", "NOT LIKE is only allowed as \"does not contain\"")
QV_LOCALIZED(kPatternWithoutWildcard, "FilterCondition", "a LIKE pattern neither begins nor ends with \"%\"")
QV_LOCALIZED(kConditionTooLong, "FilterCondition", "the condition is too long")
QV_LOCALIZED(kConditionEmpty, "FilterCondition", "the condition is empty")
//: Why a filter's condition cannot be used; %1: the column name as written.
QV_LOCALIZED(kNotAResultColumn, "FilterCondition", "\"%1\" is not a result column")
//: Why a filter's condition cannot be used; %1: the column's name.
QV_LOCALIZED(kNumberColumnNeeds, "FilterCondition", "\"%1\" needs =, > or < and a whole number")
//: Why a filter's condition cannot be used; %1: the column's name.
QV_LOCALIZED(kComparedWithNonNumber, "FilterCondition", "\"%1\" is compared with something other than a whole number")
//: Why a filter's condition cannot be used; %1: the column's name.
QV_LOCALIZED(kComparedWithNonText, "FilterCondition", "\"%1\" is compared with something other than a quoted text")
//: Why a filter's condition cannot be used; %1: the column's name.
QV_LOCALIZED(kTextColumnNeeds, "FilterCondition", "\"%1\" needs =, !=, LIKE or NOT LIKE and a quoted text")
QV_LOCALIZED(kLikeWithoutText, "FilterCondition", "LIKE is followed by something other than a quoted text")
QV_LOCALIZED(kOnlyBackslashEscape, "FilterCondition", "only ESCAPE '\\' is allowed")
//: Why a filter's condition cannot be used; %1: the word found instead of AND or OR.
QV_LOCALIZED(kNotAJoiner, "FilterCondition", "\"%1\" stands where AND or OR belongs")
QV_LOCALIZED(kJoinersMixed, "FilterCondition", "AND and OR are mixed")

// Longer texts are refused outright; the editor never comes near it.
constexpr qsizetype kMaxTextLength = 100000;
// Any number of 18 digits fits a signed 64-bit integer, whose largest value has 19. The sign is
// not counted.
constexpr qsizetype kMaxDigits = 18;

// The result columns compared as whole numbers; KindOf takes every other result column for text.
// The lookup is case-sensitive, so the names must be spelled as in DBGlobals::ResultColumns.
const QStringList& NumberColumns() {
    static const QStringList l = {QStringLiteral("rank"),          QStringLiteral("lastRank"),
                                  QStringLiteral("change"),        QStringLiteral("localSETraffic"),
                                  QStringLiteral("trafficChange"), QStringLiteral("lastTraffic")};
    return l;
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Only ASCII counts, unlike QChar::isLetter: a letter of another script outside quotes is refused
// by Tokenize instead of becoming part of a word.
bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

struct Token {
    enum Type { End, Word, String, Integer, Operator } type = End;
    QString text; // a word or operator as written, a string's decoded content, an integer as written
    qsizetype at = 0;
};

// Splits the text into the grammar's tokens; false (with a reason) on any
// character that no token of the grammar can hold.
bool Tokenize(const QString& s, QList<Token>& out, QString& error) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (true) {
        while (i < n && IsBlank(s[i])) {
            ++i;
        }
        Token t;
        t.at = i;
        if (i >= n) {
            // The end token closes every successful list, even for an empty text, so Parse may
            // look at the first token without checking the size.
            out.append(t);
            return true;
        }
        const QChar c = s[i];
        if (IsAsciiLetter(c) || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (IsAsciiLetter(s[j]) || IsAsciiDigit(s[j]) || s[j] == QLatin1Char('_'))) {
                ++j;
            }
            t.type = Token::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                // Two quotes in a row stand for one inside the value, a single one closes it:
                // 'it''s' is read as it's. This undoes the doubling in QuotedConditionText.
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                // QuotedConditionText drops NULs when writing, so a text that Write made never
                // fails here.
                if (s[j] == QChar(0)) {
                    error = kNulInQuotedValue();
                    return false;
                }
                value += s[j];
                ++j;
            }
            if (!closed) {
                error = kQuotedValueNotClosed();
                return false;
            }
            t.type = Token::String;
            t.text = value;
            i = j;
        } else if (IsAsciiDigit(c) ||
                   ((c == QLatin1Char('+') || c == QLatin1Char('-')) && i + 1 < n && IsAsciiDigit(s[i + 1]))) {
            qsizetype j = i + 1;
            while (j < n && IsAsciiDigit(s[j])) {
                ++j;
            }
            // Without this check 12a would fall apart into a number and a word. The reason shows
            // the text up to and including the offending character: for 1.5 it names "1.".
            if (j < n && (IsAsciiLetter(s[j]) || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.'))) {
                error = kNotAWholeNumber().arg(s.mid(i, j - i + 1));
                return false;
            }
            t.type = Token::Integer;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('!') && i + 1 < n && s[i + 1] == QLatin1Char('=')) {
            t.type = Token::Operator;
            t.text = QStringLiteral("!=");
            i += 2;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            // "==", "<=", "<>" and the like are not the editor's forms.
            if (i + 1 < n && (s[i + 1] == QLatin1Char('=') || s[i + 1] == QLatin1Char('>'))) {
                error = kOperatorNotAllowed().arg(s.mid(i, 2));
                return false;
            }
            t.type = Token::Operator;
            t.text = QString(c);
            ++i;
        } else {
            // Parentheses, semicolons, double quotes, and a sign with no digit right after it all
            // end here, so outside a quoted value none of them gets through.
            error = kCharacterNotAllowed().arg(c);
            return false;
        }
        out.append(t);
    }
}

// Keywords match in any case, but only as bare words: a quoted 'and' is a value and never joins
// two rows.
bool IsWord(const Token& t, const char* word) {
    return t.type == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// One character of a LIKE pattern: whether it is a wildcard or stands for itself.
struct PatternChar {
    QChar c;
    bool wildcard;
};

// Reads a LIKE pattern; with an escape, "\%", "\_" and "\\" stand for the
// character itself. Without one, as older texts were written, every "%" and
// "_" is a wildcard.
bool ReadPattern(const QString& pattern, bool escaped, QList<PatternChar>& out, QString& error) {
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // With an escape, 50\%% is read as 5, 0, an ordinary % and then a wildcard %. Only the
        // last one can decide the operator in ClassifyPattern.
        if (escaped && c == QLatin1Char('\\')) {
            if (i + 1 >= pattern.size()) {
                error = kPatternEndsInEscape();
                return false;
            }
            const QChar next = pattern[++i];
            if (next != QLatin1Char('%') && next != QLatin1Char('_') && next != QLatin1Char('\\')) {
                error = kPatternEscapesOrdinary();
                return false;
            }
            out.append({next, false});
            continue;
        }
        out.append({c, c == QLatin1Char('%') || c == QLatin1Char('_')});
    }
    return true;
}

// The operator of a LIKE form from where its "%" wildcards stand; the value is
// what lies between them, every character taken as itself.
bool ClassifyPattern(const QList<PatternChar>& p, bool negated, int& op, QString& value, QString& error) {
    // For %ab% both ends are wildcards, and the value is ab, from position 1 up to 3. A lone %
    // counts as the leading one only and leaves no value, which is refused below.
    const bool lead = !p.isEmpty() && p.first().wildcard && p.first().c == QLatin1Char('%');
    const bool trail = p.size() >= 2 && p.last().wildcard && p.last().c == QLatin1Char('%');
    const qsizetype from = lead ? 1 : 0;
    const qsizetype to = p.size() - (trail ? 1 : 0);
    value.clear();
    for (qsizetype i = from; i < to; ++i) {
        // A wildcard between the ends loses its meaning here: a%b% without an escape becomes
        // "begins with" and the value a%b. Write would escape that inner %, so Parse reports such
        // a text as not exact.
        value += p[i].c;
    }
    if (value.isEmpty()) {
        error = kPatternHasNoValue();
        return false;
    }
    // There are no operators for "does not begin with" or "does not end with", so NOT LIKE needs
    // the wildcard at both ends.
    if (negated) {
        if (!(lead && trail)) {
            error = kNotLikeOnlyContains();
            return false;
        }
        op = kTextNotContains;
    } else if (lead && trail) {
        op = kTextContains;
    } else if (trail) {
        op = kTextBeginsWith;
    } else if (lead) {
        op = kTextEndsWith;
    } else {
        error = kPatternWithoutWildcard();
        return false;
    }
    return true;
}

// Puts a backslash before each character that ReadPattern would otherwise take for a wildcard or
// an escape: 50% becomes 50\%. The text only means this together with the ESCAPE clause that
// WriteCriterion adds.
QString EscapeLike(const QString& value) {
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
        }
        out += c;
    }
    return out;
}

bool NeedsLikeEscape(const QString& value) {
    return value.contains(QLatin1Char('%')) || value.contains(QLatin1Char('_')) || value.contains(QLatin1Char('\\'));
}

// A text value inside the stored condition's single quotes: quotes doubled,
// NULs dropped. The condition is text of its own grammar, checked against it
// when read back, before it runs.
QString QuotedConditionText(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    out.remove(QChar(0));
    return out;
}

// Gives an empty text for an unknown column or for a number column whose value is not a whole
// number; Write then leaves the row out. The column is written in its canonical spelling, whatever
// case the row has.
QString WriteCriterion(const Criterion& row) {
    const QString column = CanonicalColumn(row.column);
    const std::optional<Kind> kind = KindOf(column);
    if (!kind) {
        return {};
    }
    if (*kind == Kind::Number) {
        if (!IsNumberValue(row.value)) {
            return {};
        }
        static const char* const pieces[] = {" = ", " > ", " < "};
        // An operator out of range is written as the first one, equality. Agrees refuses such a
        // row beforehand, so that this substitution does not pass for agreement.
        const int op = row.op >= 0 && row.op < 3 ? row.op : 0;
        // Two spaces follow the column, one from here and one from the piece. Parse and Agrees
        // compare whole texts, so changing the spacing would make texts stored earlier count as
        // different.
        return column + QLatin1Char(' ') + QLatin1String(pieces[op]) + row.value;
    }
    const QString quoted = QuotedConditionText(row.value);
    const int op = row.op >= 0 && row.op < 6 ? row.op : 0;
    if (op == kTextEqual || op == kTextNotEqual) {
        return column + QLatin1Char(' ') + QLatin1String(op == kTextEqual ? " = '" : " != '") + quoted +
               QLatin1Char('\'');
    }
    // Doubling the quotes adds none of the three special characters, so it doesn't matter that the
    // test runs on the quoted value.
    const bool escape = NeedsLikeEscape(quoted);
    const QString v = escape ? EscapeLike(quoted) : quoted;
    // Both tables are indexed by the operator; the first two entries are empty because equality
    // and inequality have returned above. "Contains" with the value 50% gives LIKE '%50\%%' and
    // then the ESCAPE clause.
    static const char* const before[] = {"", "", " LIKE '%", " NOT LIKE '%", " LIKE '", " LIKE '%"};
    static const char* const after[] = {"", "", "%'", "%'", "%'", "'"};
    QString out = column + QLatin1Char(' ') + QLatin1String(before[op]) + v + QLatin1String(after[op]);
    if (escape) {
        out += QStringLiteral(" ESCAPE '\\'");
    }
    return out;
}

} // namespace

// Empty for a name that is not a result column, which is how Parse, WriteCriterion and Agrees
// recognise an unknown one.
std::optional<Kind> KindOf(const QString& column) {
    const QString name = CanonicalColumn(column);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return NumberColumns().contains(name) ? Kind::Number : Kind::Text;
}

// Finds the column in any case and returns the spelling of DBGlobals::ResultColumns, or an empty
// text. What is written out is therefore the list's own name and never the caller's text.
QString CanonicalColumn(const QString& column) {
    for (const QString& name : DBGlobals::ResultColumns()) {
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return {};
}

bool IsNumberValue(const QString& value) {
    qsizetype i = 0;
    if (!value.isEmpty() && (value[0] == QLatin1Char('+') || value[0] == QLatin1Char('-'))) {
        i = 1;
    }
    // For -5 one digit is left after the sign; a sign alone leaves none and is refused, as is an
    // empty value.
    const qsizetype digits = value.size() - i;
    if (digits < 1 || digits > kMaxDigits) {
        return false;
    }
    for (; i < value.size(); ++i) {
        if (!IsAsciiDigit(value[i])) {
            return false;
        }
    }
    return true;
}

QString Write(const Criteria& criteria) {
    const QString joiner = criteria.all ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    QString out;
    for (const Criterion& row : criteria.rows) {
        // A row without a value sets no condition. When every row is left out the result is empty,
        // which Parse refuses as an empty condition.
        if (row.value.isEmpty()) {
            continue;
        }
        const QString piece = WriteCriterion(row);
        if (piece.isEmpty()) {
            continue;
        }
        // The joiner is added only once something has been written, so rows left out at the start
        // or in between leave no stray AND or OR.
        if (!out.isEmpty()) {
            out += joiner;
        }
        out += piece;
    }
    return out;
}

ParseResult Parse(const QString& text) {
    ParseResult result;
    // Checked before any token is made, so an oversized text costs no further work.
    if (text.size() > kMaxTextLength) {
        result.error = kConditionTooLong();
        return result;
    }
    QList<Token> tokens;
    if (!Tokenize(text, tokens, result.error)) {
        return result;
    }
    qsizetype k = 0;
    // Reading past the end keeps giving the end token.
    auto peek = [&]() -> const Token& { return tokens[std::min(k, tokens.size() - 1)]; };
    // The references handed out stay valid throughout, since the token list no longer changes
    // after Tokenize.
    auto next = [&]() -> const Token& {
        const Token& t = peek();
        ++k;
        return t;
    };
    // Rows read before the failure are cleared, so a refused text never leaves half a filter
    // behind.
    auto fail = [&](const QString& why) {
        result.error = why;
        result.criteria = {};
        return result;
    };
    if (tokens[0].type == Token::End) {
        return fail(kConditionEmpty());
    }
    // Unset until the first joiner is read; each later one must then be the same.
    std::optional<bool> all;
    while (true) {
        const Token& name = next();
        if (name.type != Token::Word || !KindOf(name.text)) {
            return fail(kNotAResultColumn().arg(name.text));
        }
        Criterion row;
        row.column = CanonicalColumn(name.text);
        if (*KindOf(row.column) == Kind::Number) {
            const Token& op = next();
            // Inequality is a valid token, but number columns have no operator for it.
            if (op.type != Token::Operator || op.text == QLatin1String("!=")) {
                return fail(kNumberColumnNeeds().arg(row.column));
            }
            row.op = op.text == QLatin1String("=")   ? kNumberEqual
                     : op.text == QLatin1String(">") ? kNumberGreater
                                                     : kNumberLess;
            const Token& value = next();
            // Tokenize accepts a number of any length; the limit of 18 digits is applied here.
            if (value.type != Token::Integer || !IsNumberValue(value.text)) {
                return fail(kComparedWithNonNumber().arg(row.column));
            }
            // Kept as written, sign included: +5 stays +5, so that writing the row again gives the
            // same text.
            row.value = value.text;
        } else {
            // Only looked at, not taken: if it is no comparison operator, the same token is tested
            // for NOT and LIKE below.
            const Token& op = peek();
            if (op.type == Token::Operator && (op.text == QLatin1String("=") || op.text == QLatin1String("!="))) {
                ++k;
                const Token& value = next();
                if (value.type != Token::String) {
                    return fail(kComparedWithNonText().arg(row.column));
                }
                row.op = op.text == QLatin1String("=") ? kTextEqual : kTextNotEqual;
                row.value = value.text;
            } else {
                bool negated = false;
                if (IsWord(peek(), "NOT")) {
                    negated = true;
                    ++k;
                }
                if (!IsWord(peek(), "LIKE")) {
                    return fail(kTextColumnNeeds().arg(row.column));
                }
                ++k;
                const Token& pattern = next();
                if (pattern.type != Token::String) {
                    return fail(kLikeWithoutText());
                }
                bool escaped = false;
                if (IsWord(peek(), "ESCAPE")) {
                    ++k;
                    const Token& esc = next();
                    // The tokenizer gives a backslash no special meaning, so '\' arrives as a
                    // string of exactly one character.
                    if (esc.type != Token::String || esc.text != QLatin1String("\\")) {
                        return fail(kOnlyBackslashEscape());
                    }
                    escaped = true;
                }
                QList<PatternChar> chars;
                QString why;
                if (!ReadPattern(pattern.text, escaped, chars, why) ||
                    !ClassifyPattern(chars, negated, row.op, row.value, why)) {
                    return fail(why);
                }
            }
        }
        result.criteria.rows.append(row);
        const Token& joiner = next();
        if (joiner.type == Token::End) {
            break;
        }
        const bool isAnd = IsWord(joiner, "AND");
        if (!isAnd && !IsWord(joiner, "OR")) {
            return fail(kNotAJoiner().arg(
                joiner.type == Token::String ? QStringLiteral("'") + joiner.text + QStringLiteral("'") : joiner.text));
        }
        // Criteria has a single flag for all its rows, so a mixture could not be represented, and
        // dropping the difference would change which results match.
        if (all && *all != isAnd) {
            return fail(kJoinersMixed());
        }
        all = isAnd;
    }
    // A single row has no joiner and counts as OR; Write gives the same text for it either way.
    result.criteria.all = all.value_or(false);
    result.ok = true;
    // A text can be valid without being exact: one space before the operator, a keyword in lower
    // case, or a comparison with '', whose row Write leaves out.
    result.exact = Write(result.criteria) == text;
    return result;
}

// Passes on the reason Parse gave as a caution; whether the text is exact plays no part.
Result<void> IsValid(const QString& text) {
    const ParseResult r = Parse(text);
    if (!r.ok) {
        return Failures::Caution(r.error);
    }
    return {};
}

bool Agrees(const Criteria& criteria, const QString& text) {
    for (const Criterion& row : criteria.rows) {
        const std::optional<Kind> kind = KindOf(row.column);
        // Write would quietly replace an operator out of range, and the text could then match a
        // row that means something else.
        if (!kind || row.op < 0 || row.op >= (*kind == Kind::Number ? 3 : 6)) {
            return false;
        }
        // Write would leave such a row out without a word, and the rest could still equal the
        // text. An empty value is allowed, since a row without one sets no condition.
        if (*kind == Kind::Number && !row.value.isEmpty() && !IsNumberValue(row.value)) {
            return false;
        }
    }
    // Parse runs as well because equal texts are not enough: rows that all lack a value write an
    // empty text, which equals an empty condition but is not a valid one.
    return !criteria.rows.isEmpty() && Write(criteria) == text && Parse(text).ok;
}

} // namespace FilterCondition
