#pragma once
// The spelling panel's Correct, Find Next and Ignore act on the spell-checking
// text area that last received the focus (the target). An area makes itself the
// target when it gets the focus and withdraws when it closes; focus moving to a
// control of another kind leaves the target as it is.

#include <QString>

class QWidget;
class SpellCheckEditField;

namespace CocoaSpellChecker {

// Start-up step of the spelling panel's routing; the panel here is the
// program's own (SpellingPanel), so there is nothing to register.
void CocoaSpellCheckerInitialize();

// A SpellCheckEditField becomes the target; any other control (or nullptr)
// empties it.
void SetTarget(QWidget* control);
// Empties the target when the control is the target.
void ClearTarget(QWidget* control);
// The target, or nullptr.
SpellCheckEditField* Target();

// The text of the panel's word field ("" without a panel).
QString WordFieldText();

// The panel's buttons. Without a target they do nothing.
// Correct: the word field's text replaces the target's selection, then the
// next misspelt word is found and shown in the panel.
void Correct();
// The next misspelt word is found and shown in the panel.
void FindNext();
// The selected word is ignored in the target's spell document, then the next
// misspelt word is found and shown.
void Ignore();

} // namespace CocoaSpellChecker
