#pragma once
// A check box whose value code can set without the owner's Action running
// (SetValueNoAction), so loading stored values raises nothing. Action follows
// every change of the value, by the user or by code, unless DontFireAction.

#include <QCheckBox>
#include <functional>

class EnhancedCheckbox : public QCheckBox {
    Q_OBJECT
public:
    explicit EnhancedCheckbox(QWidget* parent = nullptr);

    bool DontFireAction = false;

    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }
    // Sets the value; Action does not reach the owner.
    void SetValueNoAction(bool value);

    std::function<void()> OnAction;

protected:
    virtual void Action();
};
