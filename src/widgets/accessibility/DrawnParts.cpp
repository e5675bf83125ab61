/*
 * Builds a fresh list of the parts a self-drawn control shows, and presses one by sending the
 * control a left click at that part's centre. Of() tests for each kind of bar in turn and hands it
 * to its own builder, asks a DrawnPartsSource for its list, and treats a remaining known button as
 * a single part. Press() calls Of() again, so its index counts the parts returned, not the
 * control's own segments or columns. Nothing is stored between calls; a bar without a name of its
 * own borrows that of the list it serves.
 */
#include "widgets/accessibility/DrawnParts.h"

#include "runtime/Localization.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/controls/canvasbutton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

//: Name a screen reader says for a list's add button.
QV_LOCALIZED(kAddPart, "DrawnParts", "Add")
//: Name a screen reader says for a list's remove button.
QV_LOCALIZED(kRemovePart, "DrawnParts", "Remove")

// The control's own name for itself: what its window set, else its tool-tip.
QString OwnName(const QWidget* control) {
    if (!control->accessibleName().isEmpty()) {
        return control->accessibleName();
    }
    return control->toolTip();
}

// The order of the texts is the order of preference. Blank ones are skipped and the winner is
// trimmed, so the result is empty only when every candidate is blank.
QString FirstOf(std::initializer_list<QString> texts) {
    for (const QString& t : texts) {
        if (!t.trimmed().isEmpty()) {
            return t.trimmed();
        }
    }
    return {};
}

// A list as a screen reader names it.
QString ListName(const ListBox& list) {
    // Qt takes a non-const object here, hence the cast. The interface belongs to Qt's cache and
    // must not be deleted.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<ListBox*>(&list));
    return FirstOf({iface ? iface->text(QAccessible::Name) : QString(), list.Heading(0)});
}

// The list a bar serves: a heading row's own list, else the list of the
// window that lies nearest above or below the bar across most of its width
// (the bar under a list, the view bar over the results).
const ListBox* ServedList(const QWidget* bar) {
    if (auto* heading = qobject_cast<const cListHeaders*>(bar); heading && heading->List()) {
        return heading->List();
    }
    const QWidget* window = bar->window();
    // Bar and lists are compared in the window's coordinates, since they may have different
    // parents.
    const QRect at(bar->mapTo(window, QPoint(0, 0)), bar->size());
    const ListBox* nearest = nullptr;
    int nearestGap = 40; // no farther: a search field may lie between
    const QList<ListBox*> lists = window->findChildren<ListBox*>();
    for (const ListBox* list : lists) {
        // Skips a list hidden within the window, such as one on a page not shown, but still finds
        // lists while the window itself is not yet on screen.
        if (!list->isVisibleTo(window)) {
            continue;
        }
        const QRect r(list->mapTo(window, QPoint(0, 0)), list->size());
        const int across = std::min(r.right(), at.right()) - std::max(r.left(), at.left());
        // Only one of the two differences can be positive: the first for a list below the bar, the
        // second for one above. With a bar from y 300 to 321 and a list ending at 299, they are
        // far below zero and 1, so the gap is 1.
        const int gap = std::max(r.top() - at.bottom(), at.top() - r.bottom());
        // The shared width must be at least half the bar's, and an overlap of up to 2 pixels is
        // still accepted. On equal gaps the list found first stays.
        if (across * 2 >= at.width() && gap >= -2 && gap < nearestGap) {
            nearest = list;
            nearestGap = gap;
        }
    }
    return nearest;
}

QList<DrawnPart> ActionBarParts(const ActionBar& bar) {
    QList<DrawnPart> parts;
    // The bar keeps its buttons to itself; they are found by position, as a click finds them.
    QList<const ActionButton*> seen;
    // Walking the pixels from left to right also puts the parts in the order they are drawn, which
    // callers rely on when they step through them by index.
    for (int x = 0; x < bar.width(); ++x) {
        const ActionButton* b = bar.InTab(x);
        // A pixel between buttons gives none, and a button already seen is met again at each
        // further pixel of its width.
        if (!b || seen.contains(b)) {
            continue;
        }
        seen.append(b);
        DrawnPart p;
        p.name = FirstOf({b->AccessibleName, b->helptag, b->Identifier});
        p.rect = QRect(b->Left(), 0, b->GetWidth() + 1, bar.height());
        p.checkable = b->Toggle;
        p.checked = b->Toggle && b->VALUE();
        p.pressed = bar.ButtonPressed() == b;
        p.enabled = bar.isEnabled();
        parts.append(p);
    }
    return parts;
}

QList<DrawnPart> GradientParts(const GradientCanvas& bar) {
    // Each segment's zone as the bar's own hit test finds it.
    const int mid = bar.height() / 2;
    // One zone per segment, null until a pixel hits it; the index here is the segment's own, as
    // IsOnButton returns it.
    QList<QRect> zones(bar.Count());
    for (int x = 0; x < bar.width(); ++x) {
        const int i = bar.IsOnButton(x, mid);
        if (i >= 0) {
            // The first hit starts a zone one pixel wide and later hits widen it: hits at x 10 to
            // 59 give a zone from 10 to 59.
            zones[i] = zones[i].isNull() ? QRect(x, 0, 1, bar.height()) : zones[i].united(QRect(x, 0, 1, bar.height()));
        }
    }
    QList<DrawnPart> parts;
    for (int i = 0; i < bar.Count(); ++i) {
        const GradientButton* b = bar.Button(i);
        // Spaces, separators and segments no pixel hit are left out, so a part's index can be
        // lower than its segment's: with segments A, "-", B, the part for B has index 1.
        if (!b || b->IsFlexSpace || b->Caption == QStringLiteral("-") || zones[i].isNull()) {
            continue;
        }
        DrawnPart p;
        p.name = b->Caption;
        p.rect = zones[i];
        // Plain text is listed so that it can be read, but Press() refuses its role.
        if (b->isText) {
            p.role = QAccessible::StaticText;
            p.enabled = bar.isEnabled();
        } else {
            p.role = b->Popup ? QAccessible::ButtonMenu : QAccessible::Button;
            p.checkable = b->Toggle || b->Sticky;
            p.checked = p.checkable && b->Pressed();
            p.pressed = b->Pressed();
            p.hasPopup = b->Popup;
            p.enabled = bar.isEnabled() && !b->Disabled;
        }
        parts.append(p);
    }
    return parts;
}

QList<DrawnPart> AddRemoveParts(const AddRemoveButtons& bar) {
    DrawnPart add, remove;
    add.name = kAddPart();
    // The add half covers x 1 to 22 and the remove half starts at 23, taking whatever width is
    // left but never less than one pixel.
    add.rect = QRect(1, 0, 22, bar.height());
    add.enabled = bar.isEnabled() && bar.AddEnabled();
    add.pressed = bar.PressedHalf() == 1;
    remove.name = kRemovePart();
    remove.rect = QRect(23, 0, qMax(1, bar.width() - 23), bar.height());
    remove.enabled = bar.isEnabled() && bar.RemoveEnabled();
    remove.pressed = bar.PressedHalf() == 2;
    return {add, remove};
}

QList<DrawnPart> HeadingParts(const cListHeaders& bar) {
    QList<DrawnPart> parts;
    const ListBox* list = bar.List();
    if (!list) {
        return parts;
    }
    // Headings move with the list's sideways scrolling, so the first column starts left of the bar
    // by the scrolled distance and its rectangle may be partly or wholly outside it.
    int left = -list->ScrollPositionX();
    for (int c = 0; c < list->ColumnCount(); ++c) {
        const int w = list->WidthActual(c);
        DrawnPart p;
        // A heading given for speech wins over the drawn one, which may be blank or only a symbol.
        p.name = list->SpokenHeadings.value(c, list->Heading(c));
        p.role = QAccessible::ColumnHeader;
        p.rect = QRect(left, 0, qMax(1, w), bar.height());
        p.enabled = bar.isEnabled() && bar.AllowSort;
        p.pressed = bar.HeaderDown == c;
        left += w;
        // A column without width yields no part unless it has a spoken heading and a part stands
        // before it, so part indexes need not match column numbers.
        if (w > 0) {
            parts.append(p);
        } else if (list->SpokenHeadings.contains(c) && !parts.isEmpty()) {
            // A heading its owner paints over the column before it (at its
            // right end): the right half of that column's heading is its own.
            QRect& before = parts.last().rect;
            // For a column before it from x 100 to 179 the centre is 139: this part gets 140 to
            // 179 and the other keeps 100 to 139. The new rectangle must be computed before the
            // old one is cut, and the append comes last because it may move the list's storage and
            // leave the reference dangling.
            p.rect = QRect(before.center().x() + 1, 0, before.right() - before.center().x(), bar.height());
            before.setRight(before.center().x());
            // Disabled, so that Press() sends no click there.
            p.enabled = false;
            parts.append(p);
        }
    }
    return parts;
}

DrawnPart WholeControl(const QWidget* control) {
    DrawnPart p;
    p.rect = control->rect();
    p.enabled = control->isEnabled();
    p.name = OwnName(control);
    // Each branch only overrides what its class knows better; the defaults set above stand for the
    // rest. For captioned buttons a name set by the window comes before the caption, and the
    // tool-tip is the last resort.
    if (auto* b = qobject_cast<const TigerButton*>(control)) {
        p.name = FirstOf({control->accessibleName(), b->text, control->toolTip()});
        p.pressed = b->Value();
        p.hasPopup = b->HasMenu;
        p.role = b->HasMenu ? QAccessible::ButtonMenu : QAccessible::Button;
    } else if (auto* c = qobject_cast<const canvasbutton*>(control)) {
        // FWPushbutton is tested inside this branch because it adds only a caption; its state is
        // read as any canvasbutton's.
        if (auto* f = qobject_cast<const FWPushbutton*>(control)) {
            p.name = FirstOf({control->accessibleName(), f->Caption(), control->toolTip()});
        }
        p.enabled = control->isEnabled() && c->EnablePress();
        p.checkable = c->Type() != canvasbutton::TypePush;
        p.checked = p.checkable && c->Value();
    } else if (auto* a = qobject_cast<const AquaButton*>(control)) {
        p.name = FirstOf({control->accessibleName(), a->Caption(), control->toolTip()});
        p.enabled = control->isEnabled() && a->GetIsEnabled();
        p.pressed = a->State() == 1;
    } else if (auto* e = qobject_cast<const AddRemoveExtension*>(control)) {
        p.pressed = e->PressedState() == 1;
    }
    return p;
}

void ClickAt(QWidget* control, const QPoint& at) {
    // sendEvent runs the control's handlers before it returns, so the pointer must be guarded
    // before the press is sent.
    QPointer<QWidget> guard(control);
    const QPointF local(at);
    const QPointF global(control->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    // The press may have closed the control's window (a popup button's menu
    // picked a command that did).
    if (!guard) {
        return;
    }
    // The button is already up when a release arrives, so the set of held buttons is empty, unlike
    // in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

} // namespace

namespace DrawnParts {

bool Known(const QWidget* control) {
    return IsBar(control) || qobject_cast<const TigerButton*>(control) || qobject_cast<const canvasbutton*>(control) ||
           qobject_cast<const AquaButton*>(control) || qobject_cast<const AddRemoveExtension*>(control);
}

bool IsPane(const QWidget* control) {
    // This cast finds the interface only in classes that list it in Q_INTERFACES; inheriting it
    // alone is not enough.
    return qobject_cast<const DrawnPartsSource*>(control) != nullptr;
}

bool IsBar(const QWidget* control) {
    return IsPane(control) || qobject_cast<const ActionBar*>(control) || qobject_cast<const GradientCanvas*>(control) ||
           qobject_cast<const AddRemoveButtons*>(control) || qobject_cast<const cListHeaders*>(control);
}

QList<DrawnPart> Of(const QWidget* control) {
    if (!control) {
        return {};
    }
    if (auto* a = qobject_cast<const ActionBar*>(control)) {
        return ActionBarParts(*a);
    }
    if (auto* g = qobject_cast<const GradientCanvas*>(control)) {
        return GradientParts(*g);
    }
    if (auto* r = qobject_cast<const AddRemoveButtons*>(control)) {
        return AddRemoveParts(*r);
    }
    if (auto* h = qobject_cast<const cListHeaders*>(control)) {
        return HeadingParts(*h);
    }
    if (auto* source = qobject_cast<const DrawnPartsSource*>(control)) {
        return source->PaintedParts();
    }
    // Every bar kind has returned by now, so Known() can only be true here for a single button.
    if (Known(control)) {
        return {WholeControl(control)};
    }
    return {};
}

void Press(QWidget* control, int index) {
    // The parts are read anew because the control may have changed since the caller got its index;
    // the checks below then apply to its present state.
    const QList<DrawnPart> parts = Of(control);
    if (index < 0 || index >= parts.size() || !parts[index].enabled || parts[index].role == QAccessible::StaticText) {
        return;
    }
    ClickAt(control, parts[index].rect.center());
}

QString ControlName(const QWidget* control) {
    if (IsBar(control)) {
        // Named as the pane it serves is headed, unless its window named it.
        const QString own = OwnName(control);
        // The search through the window's lists runs only when the bar has no name of its own.
        const ListBox* list = own.isEmpty() ? ServedList(control) : nullptr;
        return list ? ListName(*list) : own;
    }
    const QList<DrawnPart> parts = Of(control);
    // A single button's only part already carries its best name, caption included.
    return parts.isEmpty() ? OwnName(control) : parts.first().name;
}

} // namespace DrawnParts
