#pragma once
// The spelling panel: a small floating window with the misspelt word in an
// editable word field, the spell checker's guesses for it, and the buttons
// Correct, Find Next and Ignore, which act on the last focused spell-checking
// text area (CocoaSpellChecker). Choosing a guess puts it into the word field.

#include "runtime/Localization.h"

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
template <class W> class SingleInstance;

namespace SpellingPanelStrings {
//: Title of the spelling window.
QV_LOCALIZED(kTitle, "SpellingPanel", "Spelling")
//: Button of the spelling window: takes the chosen suggestion.
QV_LOCALIZED(kCorrect, "SpellingPanel", "Correct")
QV_LOCALIZED(kFindNext, "SpellingPanel", "Find Next")
//: Button of the spelling window: leaves the word as it is.
QV_LOCALIZED(kIgnore, "SpellingPanel", "Ignore")
} // namespace SpellingPanelStrings

class SpellingPanel : public QWidget {
    Q_OBJECT
public:
    // The one panel, made on first use (not shown).
    static SpellingPanel* Shared();
    // The panel when it exists, else nullptr.
    static SpellingPanel* Peek();

    // Shows the word in the word field and its guesses in the list.
    void UpdateWithMisspelledWord(const QString& word);
    QString WordFieldText() const;
    void SetWordFieldText(const QString& text);
    QStringList Guesses() const;
    // Shows the panel in front without taking the focus from the text.
    void OrderFront();

    QPushButton* CorrectButton() const { return correct_; }
    QPushButton* FindNextButton() const { return findNext_; }
    QPushButton* IgnoreButton() const { return ignore_; }

private:
    friend class SingleInstance<SpellingPanel>;
    SpellingPanel();
    QLineEdit* word_ = nullptr;
    QListWidget* guesses_ = nullptr;
    QPushButton* correct_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* ignore_ = nullptr;
};
