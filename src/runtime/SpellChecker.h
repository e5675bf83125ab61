#pragma once
// The spell checker the text areas use (enchant with the hunspell dictionary of
// the language, American English unless told otherwise).
//
//  - Words are what QTextBoundaryFinder calls words; a word is checked only
//    when it holds a letter and no digit ("MP3", "2nd" and plain numbers are
//    never misspelt).
//  - Spell documents: each text area opens one and gets a tag (never 0). Words
//    ignored in a document count as correct there only, until it closes. Tag 0
//    means no document.
//  - Learned words go into the personal dictionary, the word list the desktop's
//    other spell-checking programs share ($XDG_CONFIG_HOME/enchant/<language>.dic,
//    or $ENCHANT_CONFIG_DIR when set), so they survive a restart.
//  - Without the dictionary nothing is misspelt and there are no guesses
//    (IsAvailable tells). enchant itself is loaded when the first word is
//    checked, not at start; without the library it is as without the
//    dictionary, and the log says which library could not be loaded.
//
// Main thread only.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class SpellChecker {
public:
    // A part of a text: start and length in QString positions; length 0 when
    // nothing was found.
    struct Range {
        int start = 0;
        int length = 0;
        bool operator==(const Range& o) const { return start == o.start && length == o.length; }
    };

    // personalDictionary "" uses DefaultPersonalDictionary(language).
    explicit SpellChecker(const QString& language = QStringLiteral("en_US"), const QString& personalDictionary = {});
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The checker the program shares. It is made again when the personal
    // dictionary's place has changed since (another HOME), so it always learns
    // into the current user's dictionary.
    static SpellChecker& Shared();
    static QString DefaultPersonalDictionary(const QString& language);

    bool IsAvailable() const;
    QString Language() const { return language_; }
    QString PersonalDictionary() const { return personalPath_; }

    // Spell documents.
    int OpenDocument();
    void CloseDocument(int tag);
    void IgnoreWord(const QString& word, int tag);
    // The words ignored in the document, in the order they were ignored.
    QStringList IgnoredWords(int tag) const;

    // True when the word is in the dictionary, the personal dictionary or the
    // document's ignored words (or is not a word that gets checked).
    bool IsWordCorrect(const QString& word, int tag = 0) const;
    // The first misspelt word that ends after start; with wrap, the search goes
    // on from the start of the text up to start. Nothing found: length 0.
    Range CheckSpelling(const QString& text, int start, bool wrap, int tag = 0) const;
    // Suggestions for the word, best first.
    QStringList Guesses(const QString& word) const;
    // Adds the word to the personal dictionary; false when it could not be.
    bool Learn(const QString& word);

    // The words of a text and their number.
    static QList<Range> Words(const QString& text);
    static int CountWords(const QString& text);

private:
    struct Engine;
    // The engine, set up on the first call that needs the dictionaries.
    const Engine& Ready() const;
    QString language_;
    QString personalPath_;
    mutable std::unique_ptr<Engine> engine_;
    QHash<int, QStringList> ignored_;
};
