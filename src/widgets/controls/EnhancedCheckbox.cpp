/*
 * Passes the check box's toggled signal on to the owner's OnAction unless DontFireAction is set.
 */
#include "widgets/controls/EnhancedCheckbox.h"

EnhancedCheckbox::EnhancedCheckbox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!DontFireAction) {
            Action();
        }
    });
}

void EnhancedCheckbox::SetValueNoAction(bool value) {
    const bool before = DontFireAction;
    DontFireAction = true;
    setChecked(value);
    // Puts back the earlier value, so a suppression the caller already had stays on.
    DontFireAction = before;
}

void EnhancedCheckbox::Action() {
    if (OnAction) {
        OnAction();
    }
}
