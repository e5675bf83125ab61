/*
 * Answers a screen reader's questions about drawn buttons and bars from the parts DrawnParts lists
 * at that moment, so no name or state is kept here. A single button speaks for its first part; a
 * bar hands out one child interface per part, made on first request and remembered by id. Such a
 * child holds just the bar and an index, and turns invalid once the bar is gone or has too few
 * parts. An action is checked against the names offered now, then queued for DrawnParts to press;
 * DrawnKeys tells which part has the keyboard.
 */
#include "widgets/accessibility/DrawnAccessible.h"

#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/controls/ActionBar.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The caller decides focus, since a part has none of its own. A disabled part is never focusable,
// even on a control that takes the keyboard.
QAccessible::State PartState(const DrawnPart& part, bool focusable, bool focused, bool visible) {
    QAccessible::State s;
    s.disabled = !part.enabled;
    s.focusable = focusable && part.enabled;
    s.focused = focused;
    s.pressed = part.pressed;
    s.checkable = part.checkable;
    s.checked = part.checked;
    s.hasPopup = part.hasPopup;
    s.invisible = !visible;
    return s;
}

// A drawn button that stays on or off reads as a stock checkable button does
// (Qt reports one as a check box): the reader says its state and its change.
QAccessible::Role PartRole(const DrawnPart& part) {
    return part.checkable && part.role == QAccessible::Button ? QAccessible::CheckBox : part.role;
}

// The order matters: a part that is both checkable and has a popup offers its menu, not a toggle.
// Disabled parts and plain text offer nothing, which also makes doAction refuse them.
QStringList PressActions(const DrawnPart& part) {
    if (!part.enabled || part.role == QAccessible::StaticText) {
        return {};
    }
    if (part.hasPopup) {
        return {QAccessibleActionInterface::showMenuAction()};
    }
    if (part.checkable) {
        return {QAccessibleActionInterface::toggleAction()};
    }
    return {QAccessibleActionInterface::pressAction()};
}

// Presses after the screen reader's call has returned: a popup button's menu
// must not open inside it.
void PressLater(QWidget* control, int index) {
    // The control is the timer's context, so a control destroyed before the event loop runs again
    // drops the press.
    QTimer::singleShot(0, control, [control, index] { DrawnParts::Press(control, index); });
}

// The grip a bar that resizes holds, a child of its own after the buttons.
QWidget* GripOf(const QWidget* bar) {
    auto* actionBar = qobject_cast<const ActionBar*>(bar);
    return actionBar ? actionBar->Grip() : nullptr;
}

} // namespace

DrawnControlAccessible::DrawnControlAccessible(QWidget* control) : QAccessibleWidget(control) {}

DrawnControlAccessible::~DrawnControlAccessible() {
    // The children were registered with Qt, which holds them by id; deleting through the id also
    // clears Qt's entry, so no stale id leads to a freed child.
    for (QAccessible::Id id : std::as_const(children_)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

bool DrawnControlAccessible::IsBar() const {
    return DrawnParts::IsBar(widget());
}

QAccessible::Role DrawnControlAccessible::role() const {
    if (IsBar()) {
        return DrawnParts::IsPane(widget()) ? QAccessible::Pane : QAccessible::ToolBar;
    }
    const QList<DrawnPart> parts = DrawnParts::Of(widget());
    return parts.isEmpty() ? QAccessible::Button : PartRole(parts.first());
}

QAccessible::State DrawnControlAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (IsBar()) {
        return s;
    }
    const QList<DrawnPart> parts = DrawnParts::Of(widget());
    if (!parts.isEmpty()) {
        const QAccessible::State own = PartState(parts.first(), widget()->focusPolicy() != Qt::NoFocus,
                                                 widget()->hasFocus(), widget()->isVisible());
        // Only what the part knows better than the widget is copied over; focus and visibility
        // stay as Qt's base state reports them.
        s.disabled = own.disabled;
        s.pressed = own.pressed;
        s.checkable = own.checkable;
        s.checked = own.checked;
        s.hasPopup = own.hasPopup;
    }
    return s;
}

QString DrawnControlAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        return DrawnParts::ControlName(widget());
    }
    // A tool tip equal to the name is not given as the description, or the reader would say the
    // same words twice.
    if (t == QAccessible::Description && !IsBar() && widget()->toolTip() != DrawnParts::ControlName(widget())) {
        return widget()->toolTip();
    }
    return QAccessibleWidget::text(t);
}

int DrawnControlAccessible::childCount() const {
    return IsBar() ? int(DrawnParts::Of(widget()).size()) + (GripOf(widget()) ? 1 : 0) : 0;
}

QAccessibleInterface* DrawnControlAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // The grip takes the index after the last part: with three parts and a grip, 0 to 2 are parts
    // and 3 is the grip. It is a real widget with its own interface in Qt, so it stays out of
    // children_ and the destructor leaves it alone.
    if (QWidget* grip = GripOf(widget()); grip && index == childCount() - 1) {
        return QAccessible::queryAccessibleInterface(grip);
    }
    if (auto found = children_.constFind(index); found != children_.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    auto* part = new DrawnPartAccessible(widget(), index);
    // Registering hands the part to Qt under an id; later calls for this index find the same
    // interface again.
    children_.insert(index, QAccessible::registerAccessibleInterface(part));
    return part;
}

int DrawnControlAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (QWidget* grip = GripOf(widget()); grip && child && child->object() == grip) {
        return childCount() - 1;
    }
    auto* part = dynamic_cast<const DrawnPartAccessible*>(child);
    // Parents are compared by their widget, so a part of another bar gives -1 even when its index
    // would fit here.
    return part && part->parent() && part->parent()->object() == object() ? part->Index() : -1;
}

QAccessibleInterface* DrawnControlAccessible::childAt(int x, int y) const {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const QList<DrawnPart> parts = DrawnParts::Of(widget());
    for (int i = 0; i < parts.size(); ++i) {
        if (IsBar() && parts[i].rect.contains(local)) {
            return child(i);
        }
    }
    return nullptr;
}

QAccessibleInterface* DrawnControlAccessible::focusChild() const {
    if (!IsBar() || !widget()->hasFocus()) {
        return QAccessibleWidget::focusChild();
    }
    const int current = DrawnKeys::CurrentPart(widget());
    // The current index may be left from a time with more parts: a stored 4 on a bar that now has
    // three gives no child.
    return current < int(DrawnParts::Of(widget()).size()) ? child(current) : nullptr;
}

QStringList DrawnControlAccessible::actionNames() const {
    const QList<DrawnPart> parts = DrawnParts::Of(widget());
    return parts.isEmpty() || IsBar() ? QStringList() : PressActions(parts.first());
}

void DrawnControlAccessible::doAction(const QString& actionName) {
    if (actionNames().contains(actionName)) {
        // Index 0 matches actionNames, which describes the first part. A bar offers no names of
        // its own, so its requests go on to Qt's base class.
        PressLater(widget(), 0);
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

// A drawn button has no access key of its own. Space and Return press it as
// they press any focused button, which a reader does not announce as the
// button's shortcut (it would say "return" after every name).
QStringList DrawnControlAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

DrawnPartAccessible::DrawnPartAccessible(QWidget* bar, int index) : bar_(bar), index_(index) {}

bool DrawnPartAccessible::isValid() const {
    // The index is checked against the present count, so the same child can become valid again
    // when the bar regains parts. The methods that read a part check this before calling at(),
    // which needs an index in range.
    return bar_ && index_ < DrawnParts::Of(bar_).size();
}

QWindow* DrawnPartAccessible::window() const {
    return bar_ ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* DrawnPartAccessible::parent() const {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_) : nullptr;
}

QString DrawnPartAccessible::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    const DrawnPart part = DrawnParts::Of(bar_).at(index_);
    return t == QAccessible::Name ? part.name : t == QAccessible::Description ? part.description : QString();
}

QRect DrawnPartAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect r = DrawnParts::Of(bar_).at(index_).rect;
    // Parts are measured from the bar's corner, readers ask in screen positions: a part at (10, 2)
    // in a bar at (100, 50) is reported at (110, 52), its size unchanged.
    return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role DrawnPartAccessible::role() const {
    return isValid() ? PartRole(DrawnParts::Of(bar_).at(index_)) : QAccessible::NoRole;
}

QAccessible::State DrawnPartAccessible::state() const {
    if (!isValid()) {
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    const bool current = DrawnKeys::CurrentPart(bar_) == index_;
    // Both conditions are needed: the bar keeps a current part even without the keyboard, and that
    // part must not then read as focused.
    return PartState(DrawnParts::Of(bar_).at(index_), bar_->focusPolicy() != Qt::NoFocus, current && bar_->hasFocus(),
                     bar_->isVisible());
}

void* DrawnPartAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast to the action base must come before the pointer turns into void*, because with two
    // base classes that base may lie at another address than the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList DrawnPartAccessible::actionNames() const {
    return isValid() ? PressActions(DrawnParts::Of(bar_).at(index_)) : QStringList();
}

void DrawnPartAccessible::doAction(const QString& actionName) {
    if (actionNames().contains(actionName)) {
        PressLater(bar_, index_);
    }
}

QStringList DrawnPartAccessible::keyBindingsForAction(const QString&) const {
    return {};
}
