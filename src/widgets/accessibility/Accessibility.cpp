#include "widgets/accessibility/Accessibility.h"

#include "widgets/accessibility/ChartAccessible.h"
#include "widgets/accessibility/DrawnAccessible.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/accessibility/ListAccessible.h"
#include "widgets/accessibility/ReaderNotice.h"
#include "widgets/accessibility/ValueAccessible.h"
#include "widgets/base/ListBox.h"
#include "widgets/base/Window.h"
#include "widgets/charts/PlotmarkCanvas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolBar>

namespace {

// The program's windows are plain widgets, which Qt would present as a pane
// without a title: a screen reader names a window by its frame (a dialog
// while it holds the keyboard to itself), so each is presented as one.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    QAccessible::Role role() const override {
        const Qt::WindowType type = widget()->windowType();
        const auto* window = static_cast<const Window*>(widget());
        const bool modalFrame = window->Frame == Window::FrameModal || window->Frame == Window::FrameMovableModal ||
                                window->Frame == Window::FrameSheet;
        return widget()->isModal() || type == Qt::Dialog || type == Qt::Sheet || modalFrame || window->AccessibleDialog
                   ? QAccessible::Dialog
                   : QAccessible::Window;
    }
};

// A stock tool bar is named by its title; a window's own bar, which shows
// none, by the title of its window, read as it is now (a report window's
// title changes with the website it shows).
class ToolBarAccessible : public QAccessibleWidget {
public:
    explicit ToolBarAccessible(QToolBar* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        const QWidget* bar = widget();
        return Window::ShownTitle(bar->windowTitle().isEmpty() ? bar->window() : bar);
    }
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    Q_UNUSED(className);
    if (auto* list = qobject_cast<ListBox*>(object)) {
        return new ListAccessible(list);
    }
    if (auto* chart = qobject_cast<PlotmarkCanvas*>(object)) {
        return new ChartAccessible(chart);
    }
    if (auto* window = qobject_cast<Window*>(object); window && window->isWindow()) {
        return new WindowAccessible(window);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (ReaderNotice::Is(object)) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (auto* bar = qobject_cast<QToolBar*>(object); bar && bar->accessibleName().isEmpty()) {
        return new ToolBarAccessible(bar);
    }
    if (widget && ValueAccessible::Of(widget)) {
        return new ValueAccessible(widget);
    }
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
