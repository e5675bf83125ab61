/*
 * Checks the text one block at a time, whenever QSyntaxHighlighter asks for it after an edit or a
 * rehighlight, and sets the misspelt format on each word the shared checker rejects.
 */
#include "widgets/controls/SpellingHighlighter.h"

#include "runtime/SpellChecker.h"

#include <QColor>

SpellingHighlighter::SpellingHighlighter(QTextDocument* document, int spellTag)
    : QSyntaxHighlighter(document), spellTag_(spellTag) {}

QTextCharFormat SpellingHighlighter::MisspeltFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(QColor(0xE0, 0x20, 0x20));
    return format;
}

void SpellingHighlighter::highlightBlock(const QString& text) {
    const SpellChecker& checker = SpellChecker::Shared();
    const QTextCharFormat misspelt = MisspeltFormat();
    for (const SpellChecker::Range& word : SpellChecker::Words(text)) {
        // Word ranges count from the start of the block, as setFormat expects, so they need no
        // offset.
        if (!checker.IsWordCorrect(text.mid(word.start, word.length), spellTag_)) {
            setFormat(word.start, word.length, misspelt);
        }
    }
}
