#pragma once
// Marks the misspelt words of a text document with a red wavy underline, as
// the text areas that check spelling as the user types show them. Words are
// checked by the shared SpellChecker against the given spell document (its
// ignored words count as correct). Main thread only; the document owns it.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellingHighlighter(QTextDocument* document, int spellTag);

    // The look of a misspelt word.
    static QTextCharFormat MisspeltFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    int spellTag_;
};
