/*
 * Sets HasFocus in GotFocus and clears it in focusOutEvent, after the base class has handled the
 * event.
 */
#include "widgets/controls/FocusField.h"

FocusField::FocusField(QWidget* parent) : SpellCheckEditField(parent) {}

FocusField::~FocusField() = default;

void FocusField::GotFocus() {
    HasFocus = true;
}

void FocusField::focusOutEvent(QFocusEvent* e) {
    SpellCheckEditField::focusOutEvent(e);
    HasFocus = false;
}
