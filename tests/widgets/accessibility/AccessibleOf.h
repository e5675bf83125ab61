#pragma once
// The accessibility interface of an object, as a screen reader asks for it,
// with the program's factory in place.

#include "widgets/accessibility/Accessibility.h"

#include <QAccessible>

inline QAccessibleInterface* Of(QObject* o) {
    Accessibility::Install();
    return QAccessible::queryAccessibleInterface(o);
}
