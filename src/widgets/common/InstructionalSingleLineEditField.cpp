/*
 * Keeps an instruction in the field as real text and tells it from user text by colour and by
 * comparison. Focus and show events lead to GotFocus, LostFocus and SetDefaultText, which swap the
 * text; textChanged leads to TextChange, which sets the colour and then tells the owner.
 * NoTextChange silences that path while the field clears its own instruction.
 */
#include "widgets/common/InstructionalSingleLineEditField.h"

#include "runtime/Localization.h"

#include <QPalette>
#include <QScopeGuard>

namespace {
QV_LOCALIZED(kEnterDataHere, "InstructionalSingleLineEditField", "Enter Data Here...")
} // namespace

InstructionalSingleLineEditField::InstructionalSingleLineEditField(QWidget* parent)
    : QLineEdit(parent), InstructionalText(kEnterDataHere()) {
    SetTextColor(Qt::black);
    connect(this, &QLineEdit::textChanged, this, [this] { TextChange(); });
}

QString InstructionalSingleLineEditField::GetText() const {
    return text().compare(InstructionalText, Qt::CaseInsensitive) == 0 ? QString() : text();
}

QColor InstructionalSingleLineEditField::TextColor() const {
    return palette().color(QPalette::Text);
}

void InstructionalSingleLineEditField::SetTextColor(const QColor& colour) {
    QPalette p = palette();
    // TextColor reads the group in use at the moment, so the active and inactive groups must
    // agree, or the instruction would no longer be recognised when the window changes activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Text, colour);
    }
    setPalette(p);
}

void InstructionalSingleLineEditField::TextChanged() {
    if (OnTextChanged) {
        OnTextChanged();
    }
}

void InstructionalSingleLineEditField::Open() {
    opened_ = true;
    SetDefaultText();
}

void InstructionalSingleLineEditField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    if (!opened_) {
        Open();
    }
}

void InstructionalSingleLineEditField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    GotFocus();
}

void InstructionalSingleLineEditField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    LostFocus();
}

void InstructionalSingleLineEditField::GotFocus() {
    HasFocus = true;
    if (TextColor() == Colinstructions) {
        {
            // Without the flag, removing the instruction would reach the owner as a change, though
            // GetText gives an empty string before and after.
            NoTextChange = true;
            const auto reset = qScopeGuard([this] { NoTextChange = false; });
            setText(QString());
        }
        SetTextColor(Qt::black);
    }
}

void InstructionalSingleLineEditField::LostFocus() {
    HasFocus = false;
    SetDefaultText();
}

void InstructionalSingleLineEditField::SetDefaultText() {
    if (text().isEmpty()) {
        SetTextColor(Colinstructions);
        // This setText runs TextChange again, which raises TextChanged, so the owner also hears of
        // the instruction coming back.
        setText(InstructionalText);
    }
}

void InstructionalSingleLineEditField::TextChange() {
    if (NoTextChange) {
        return;
    }
    const QString t = text();
    // Text cleared by code without the focus gets the instruction at once. The nested change
    // raises TextChanged before the call below does, so handlers should bear being called twice.
    if (t.isEmpty() && !HasFocus) {
        SetDefaultText();
    } else if (t.toUtf8().size() == InstructionalText.toUtf8().size() &&
               t.compare(InstructionalText, Qt::CaseInsensitive) == 0) {
        SetTextColor(Colinstructions);
    } else {
        SetTextColor(Qt::black);
    }
    TextChanged();
}
