#pragma once
// The small markup of the About box's credits text. Every "<" starts a tag
// that runs to the next ">" (or to the end of the text) and is removed; the
// tag name is the tag text up to its first blank, compared without regard to
// case:
//   b, /b      bold on, off        i, /i     italic on, off
//   font       size = the number at the start of the first double-quoted
//              value ("12" in <font size="12pt">); 0 when there is none
//   /font      size = the size in force when the last "font" tag was read
// Any other name is only removed. A tag is a switch, not an element: it sets
// its attribute from its own position to the end of the text, where a later
// tag may change it again. There is one saved size, not a stack.

#include <QString>
#include <QVector>

namespace CreditsMarkup {

struct Style {
    bool bold = false;
    bool italic = false;
    int size = 0;
    bool operator==(const Style&) const = default;
};

struct Result {
    QString text;         // the text without its tags
    QVector<Style> style; // one entry per character of text
};

// Removes the tags of the text and answers the style of every remaining
// character; the text starts in the given style.
Result Parse(const QString& text, const Style& base);

} // namespace CreditsMarkup
