/*
 * Compares a value read before the move with the current one, and sends the event only while
 * accessibility is active.
 */
#include "widgets/controls/DrawnValue.h"

#include <QAccessible>

void DrawnValue::TellMoved(QObject* control, int before) const {
    const int now = DrawnValueNow();
    if (now != before && QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(control, now);
        QAccessible::updateAccessibility(&changed);
    }
}
