#pragma once
// The screen reader's view of a drawn control that stands for a number
// (DrawnValue): a divider or a pane's grip as a splitter, a drawn scroll bar
// as a scroll bar, each with its value, its limits and its step, and moved
// through the value as the keyboard moves it. The value always lies within
// the limits read with it; a control laid out off its window is not shown.

#include <QAccessibleWidget>

class DrawnValue;

class ValueAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueAccessible(QWidget* control);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The control's value interface, nullptr for another control.
    static DrawnValue* Of(QObject* object);
    // Moves the control to value (clamped); the control tells a screen reader.
    static void Move(QWidget* control, int value);

private:
    DrawnValue* Value() const { return Of(object()); }
};
