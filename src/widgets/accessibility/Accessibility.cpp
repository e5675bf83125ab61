#include "widgets/accessibility/Accessibility.h"

#include "charts/gui/PlotmarkCanvas.h"
#include "runtime/gui/ListBox.h"
#include "widgets/accessibility/ChartAccessible.h"
#include "widgets/accessibility/DrawnAccessible.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/accessibility/ListAccessible.h"

#include <QAccessible>

namespace {

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    Q_UNUSED(className);
    if (auto* list = qobject_cast<ListBox*>(object)) {
        return new ListAccessible(list);
    }
    if (auto* chart = qobject_cast<PlotmarkCanvas*>(object)) {
        return new ChartAccessible(chart);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && DrawnParts::Known(widget)) {
        return new DrawnControlAccessible(widget);
    }
    return nullptr;
}

} // namespace

namespace Accessibility {

void Install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(MakeInterface);
    }
    DrawnKeys::Install();
}

} // namespace Accessibility
