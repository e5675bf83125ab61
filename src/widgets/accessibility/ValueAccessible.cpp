#include "widgets/accessibility/ValueAccessible.h"

#include "runtime/Localization.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/DrawnValue.h"
#include "widgets/controls/cScroller.h"

#include <algorithm>

namespace {

//: Name a screen reader says for the grip that widens a pane; %1: the pane's name.
QV_LOCALIZED(kPaneWidth, "DrawnValues", "%1 Width")
//: Name a screen reader says for the divider between two lists.
QV_LOCALIZED(kDivider, "DrawnValues", "Divider")

QAccessible::Role RoleOf(QWidget* control) {
    return qobject_cast<cScroller*>(control) ? QAccessible::ScrollBar : QAccessible::Splitter;
}

} // namespace

ValueAccessible::ValueAccessible(QWidget* control) : QAccessibleWidget(control, RoleOf(control)) {}

DrawnValue* ValueAccessible::Of(QObject* object) {
    return dynamic_cast<DrawnValue*>(object);
}

QString ValueAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    if (!widget()->accessibleName().isEmpty()) {
        return widget()->accessibleName();
    }
    if (auto* grip = qobject_cast<ActionBarGrip*>(widget())) {
        const QString pane = DrawnParts::ControlName(grip->Bar());
        return pane.isEmpty() ? QString() : kPaneWidth().arg(pane);
    }
    if (auto* scroller = qobject_cast<cScroller*>(widget()); scroller && scroller->BoundList()) {
        // Named by its list, as a reader reads the list (by its caption too).
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(scroller->BoundList());
        return list ? list->text(QAccessible::Name) : QString();
    }
    return RoleOf(widget()) == QAccessible::Splitter ? kDivider() : QString();
}

void* ValueAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QVariant ValueAccessible::currentValue() const {
    return Value() ? Value()->DrawnValueNow() : 0;
}

void ValueAccessible::setCurrentValue(const QVariant& value) {
    Move(widget(), value.toInt());
}

// A control placed beyond its limits (a divider laid out off its window) is
// where it is: its range reaches its value, so what is read stays within it.
QVariant ValueAccessible::maximumValue() const {
    return Value() ? std::max(Value()->DrawnValueMaximum(), Value()->DrawnValueNow()) : 0;
}

QVariant ValueAccessible::minimumValue() const {
    return Value() ? std::min(Value()->DrawnValueMinimum(), Value()->DrawnValueNow()) : 0;
}

QAccessible::State ValueAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    // Laid out outside its window, the control is not shown: a reader does not
    // list it, as no one sees it.
    const QWidget* parent = widget()->parentWidget();
    if (parent && !parent->rect().intersects(widget()->geometry())) {
        s.invisible = true;
        s.offscreen = true;
        s.focusable = false;
    }
    return s;
}

QVariant ValueAccessible::minimumStepSize() const {
    return Value() ? Value()->DrawnValueStep() : 1;
}

void ValueAccessible::Move(QWidget* control, int value) {
    DrawnValue* v = Of(control);
    if (!v || !control->isEnabled()) {
        return;
    }
    // The control tells the reader its new value, as it does for a drag.
    v->SetDrawnValue(std::clamp(value, v->DrawnValueMinimum(), v->DrawnValueMaximum()));
}
