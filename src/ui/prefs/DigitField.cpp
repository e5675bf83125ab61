/*
 * A line edit that takes a limited number of ASCII digits and reports the end of an edit through a
 * virtual method to a settable callback.
 */
#include "ui/prefs/DigitField.h"

#include <QRegularExpressionValidator>

DigitField::DigitField(int digits, QWidget* parent) : QLineEdit(parent) {
    setMaxLength(digits);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), this));
    connect(this, &QLineEdit::editingFinished, this, [this] { LostFocus(); });
}

void DigitField::LostFocus() {
    if (OnLostFocus) {
        OnLostFocus();
    }
}
