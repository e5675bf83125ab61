#include "widgets/accessibility/DrawnKeys.h"

#include "widgets/accessibility/DrawnParts.h"
#include "widgets/accessibility/FocusMark.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/accessibility/ValueAccessible.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/DrawnValue.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace {

const char* const kCurrentPartProperty = "qvCurrentPart";
const char* const kCheckedPartsProperty = "qvCheckedParts";

bool Pressable(const DrawnPart& part) {
    return part.role != QAccessible::StaticText;
}

void ShowMark(QWidget* control) {
    const QList<DrawnPart> parts = DrawnParts::Of(control);
    const int current = DrawnKeys::CurrentPart(control);
    if (!control->hasFocus() || current >= parts.size()) {
        FocusMark::Place(control, QRect());
        return;
    }
    FocusMark::Place(control, parts[current].rect.intersected(control->rect()).adjusted(1, 1, -1, -1));
}

void AnnounceCurrent(QWidget* control) {
    if (!QAccessible::isActive() || !DrawnParts::IsBar(control)) {
        return;
    }
    QAccessibleEvent focus(control, QAccessible::Focus);
    focus.setChild(DrawnKeys::CurrentPart(control));
    QAccessible::updateAccessibility(&focus);
}

// A drawn button turned on or off tells a screen reader so, as a stock
// checkable button does, when it paints its new state: the click, the key or
// the program's own change alike. The first paint only notes the states.
void AnnounceToggles(QWidget* control) {
    if (!QAccessible::isActive()) {
        return;
    }
    const QList<DrawnPart> parts = DrawnParts::Of(control);
    QString now;
    for (const DrawnPart& part : parts) {
        now += !part.checkable ? QLatin1Char('-') : part.checked ? QLatin1Char('1') : QLatin1Char('0');
    }
    const QString before = control->property(kCheckedPartsProperty).toString();
    if (before == now) {
        return;
    }
    control->setProperty(kCheckedPartsProperty, now);
    if (before.size() != now.size()) {
        return;
    }
    for (int i = 0; i < now.size(); ++i) {
        if (now[i] != before[i] && now[i] != QLatin1Char('-') && before[i] != QLatin1Char('-')) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(control, changed);
            if (DrawnParts::IsBar(control)) {
                event.setChild(i);
            }
            QAccessible::updateAccessibility(&event);
        }
    }
}

// A drawn value moves by its step with the arrows (Left and Up lower it),
// by ten steps with Page Up and Page Down, to its ends with Home and End.
bool ValueKey(QWidget* control, DrawnValue& value, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const int now = value.DrawnValueNow();
    const int step = value.DrawnValueStep();
    int to;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        to = now - step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = now + step;
        break;
    case Qt::Key_PageUp:
        to = now - 10 * step;
        break;
    case Qt::Key_PageDown:
        to = now + 10 * step;
        break;
    case Qt::Key_Home:
        to = value.DrawnValueMinimum();
        break;
    case Qt::Key_End:
        to = value.DrawnValueMaximum();
        break;
    default:
        return false;
    }
    ValueAccessible::Move(control, to);
    return true;
}

ListBox* ListOfViewport(QObject* watched) {
    auto* list = watched->parent() ? qobject_cast<ListBox*>(watched->parent()) : nullptr;
    return list && list->viewport() == watched ? list : nullptr;
}

// The drawn controls, and the buttons of tool bars, which Qt leaves out of
// the Tab chain, are reached with Tab (a click still leaves the keyboard where
// it was).
void TakeFocusWithTab(QWidget* widget) {
    if (widget->focusPolicy() != Qt::NoFocus) {
        return;
    }
    const bool toolButton = qobject_cast<QToolButton*>(widget) && qobject_cast<QToolBar*>(widget->parentWidget());
    if (toolButton || DrawnParts::Known(widget)) {
        widget->setFocusPolicy(Qt::TabFocus);
    }
}

} // namespace

void DrawnKeys::Install() {
    static DrawnKeys* installed = nullptr;
    if (installed || !qApp) {
        return;
    }
    installed = new DrawnKeys(qApp);
    qApp->installEventFilter(installed);
    const QWidgetList existing = QApplication::allWidgets();
    for (QWidget* w : existing) {
        TakeFocusWithTab(w);
    }
}

int DrawnKeys::CurrentPart(const QWidget* control) {
    const QVariant v = control ? control->property(kCurrentPartProperty) : QVariant();
    if (v.isValid()) {
        return v.toInt();
    }
    // Before any move, the first button (a pane's message is only read).
    const QList<DrawnPart> parts = DrawnParts::Of(control);
    const auto first = std::find_if(parts.begin(), parts.end(), Pressable);
    return first == parts.end() ? 0 : int(first - parts.begin());
}

void DrawnKeys::SetCurrentPart(QWidget* control, int index) {
    control->setProperty(kCurrentPartProperty, index);
    ShowMark(control);
    AnnounceCurrent(control);
}

bool DrawnKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* list = qobject_cast<ListBox*>(widget)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (ListKeys::KeyPressed(list, static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::FocusOut:
            ListKeys::Forget(list);
            ListKeys::ShowMark(list);
            break;
        case QEvent::FocusIn:
        case QEvent::Resize:
            ListKeys::ShowMark(list);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    if (DrawnValue* value = ValueAccessible::Of(widget)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return ValueKey(widget, *value, *static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            FocusMark::Place(widget, widget->hasFocus() ? widget->rect().adjusted(1, 1, -1, -1) : QRect());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Polish:
        TakeFocusWithTab(widget);
        break;
    case QEvent::Paint:
        if (DrawnParts::Known(widget)) {
            AnnounceToggles(widget);
        } else if (ListBox* list = ListOfViewport(widget)) {
            // The rows moved or scrolled: the mark follows its cell.
            ListKeys::ShowMark(list);
        }
        break;
    case QEvent::FocusIn:
        if (DrawnParts::Known(widget)) {
            ShowMark(widget);
        }
        if (DrawnParts::IsBar(widget)) {
            // Qt tells a reader of the bar once this event is handled; the
            // part the keyboard is on is told after it, as a table tells its
            // cell, so the reader ends on what Space will press.
            QTimer::singleShot(0, widget, [widget] {
                if (widget->hasFocus()) {
                    AnnounceCurrent(widget);
                }
            });
        }
        break;
    case QEvent::FocusOut:
    case QEvent::Resize:
        if (DrawnParts::Known(widget)) {
            ShowMark(widget);
        }
        break;
    case QEvent::KeyPress:
        if (DrawnParts::Known(widget)) {
            auto* key = static_cast<QKeyEvent*>(event);
            return KeyPressed(widget, key->key(), key->modifiers());
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool DrawnKeys::KeyPressed(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const QList<DrawnPart> parts = DrawnParts::Of(control);
    int current = qBound(0, CurrentPart(control), qMax(0, int(parts.size()) - 1));
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DrawnParts::Press(control, current);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!DrawnParts::IsBar(control)) {
            return false;
        }
        const int step = key == Qt::Key_Left ? -1 : 1;
        for (int i = current + step; i >= 0 && i < parts.size(); i += step) {
            if (Pressable(parts[i])) {
                SetCurrentPart(control, i);
                break;
            }
        }
        return true;
    }
    default:
        return false;
    }
}
