/*
 * Holds one target field for the whole program and runs the panel's commands on it. Each command
 * works on the field's selection, moves to the next misspelling and then passes the new selection
 * to the panel.
 */
#include "widgets/controls/CocoaSpellChecker.h"

#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/SpellingPanel.h"

#include <QPointer>

namespace CocoaSpellChecker {

namespace {
// QPointer turns null by itself when the field is destroyed, so Target never answers a dangling
// pointer.
QPointer<SpellCheckEditField>& TargetRef() {
    static QPointer<SpellCheckEditField> target;
    return target;
}
} // namespace

void CocoaSpellCheckerInitialize() {}

void SetTarget(QWidget* control) {
    TargetRef() = qobject_cast<SpellCheckEditField*>(control);
}

void ClearTarget(QWidget* control) {
    // A field that closes after another has become the target must not empty it.
    if (control && TargetRef() == control) {
        TargetRef() = nullptr;
    }
}

SpellCheckEditField* Target() {
    return TargetRef().data();
}

QString WordFieldText() {
    SpellingPanel* panel = SpellingPanel::Peek();
    return panel ? panel->WordFieldText() : QString();
}

void Correct() {
    SpellCheckEditField* target = Target();
    if (!target) {
        return;
    }
    // Replace before searching: the search moves the selection.
    target->SetSelText(WordFieldText());
    target->FindNextMisspelling();
    target->UpdatePanel(target->SelText());
}

void FindNext() {
    if (SpellCheckEditField* target = Target()) {
        target->FindNextMisspelling();
        target->UpdatePanel(target->SelText());
    }
}

void Ignore() {
    if (SpellCheckEditField* target = Target()) {
        target->Ignore(target->SelText());
        target->FindNextMisspelling();
        target->UpdatePanel(target->SelText());
    }
}

} // namespace CocoaSpellChecker
