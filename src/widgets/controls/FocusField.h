#pragma once
// The spell-checked text field with HasFocus, true exactly while the field
// holds the keyboard focus, so that a window handling Tab itself can find the
// field being edited. The focus events are taken here and do not reach the
// owner.

#include "widgets/controls/SpellCheckEditField.h"

class FocusField : public SpellCheckEditField {
    Q_OBJECT
public:
    explicit FocusField(QWidget* parent = nullptr);
    ~FocusField() override;

    bool HasFocus = false;

protected:
    void GotFocus() override;
    void focusOutEvent(QFocusEvent* e) override;
};
