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
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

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

// Qt presents the tool buttons itself (its factory answers first for its own
// classes): each is hooked as it is first polished, before it shows.
// A tool button that stands for a checkable action (a pane of a tool bar)
// turns it on by triggering it, which runs its handler. Qt's Toggle action,
// what an assistive tool sends, turns the button, which sets its action's
// state, but triggers nothing: the handler never heard of it. Such a turn is
// told apart by its order: the button changes first, so when its action's
// change reaches it the two agree already, while the action's own change (a
// click triggers the action, the program sets it) reaches a button that does
// not show it yet. A turn of the button's own is told to the action's
// handlers as the trigger a click makes.
class ToolButtonHooks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Polish) {
            if (auto* tool = qobject_cast<QToolButton*>(watched)) {
                Hook(tool);
            }
        } else if (e->type() == QEvent::ActionChanged && watched->property(kHooked).toBool()) {
            auto* tool = static_cast<QToolButton*>(watched);
            QAction* action = static_cast<QActionEvent*>(e)->action();
            if (action == tool->defaultAction()) {
                tool->setProperty(kOwnTurn, action->isCheckable() && tool->isChecked() == action->isChecked());
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    static constexpr const char* kHooked = "qvToggleThroughAction";
    static constexpr const char* kOwnTurn = "qvToggledByItself";

    static void Hook(QToolButton* button) {
        if (button->property(kHooked).toBool()) {
            return;
        }
        button->setProperty(kHooked, true);
        QObject::connect(button, &QAbstractButton::toggled, button, [button](bool checked) {
            const bool own = button->property(kOwnTurn).toBool();
            button->setProperty(kOwnTurn, false);
            QAction* action = button->defaultAction();
            if (own && action && action->isCheckable() && action->isChecked() == checked) {
                Q_EMIT action->triggered(checked);
            }
        });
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
    static QPointer<ToolButtonHooks> hooks;
    if (!hooks && qApp) {
        hooks = new ToolButtonHooks(qApp);
        qApp->installEventFilter(hooks);
    }
    DrawnKeys::Install();
}

} // namespace Accessibility
