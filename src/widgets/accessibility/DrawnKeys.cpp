#include "widgets/accessibility/DrawnKeys.h"

#include "widgets/accessibility/DrawnParts.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {

const char* const kCurrentPartProperty = "qvCurrentPart";

// The dotted frame around the current button of a focused drawn control; it
// lies over the control and lets every click through.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* control) : QWidget(control) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("qvFocusMark"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(palette().color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

FocusMark* MarkOf(QWidget* control) {
    return control->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly);
}

bool Pressable(const DrawnPart& part) {
    return part.role != QAccessible::StaticText;
}

void ShowMark(QWidget* control) {
    const QList<DrawnPart> parts = DrawnParts::Of(control);
    const int current = DrawnKeys::CurrentPart(control);
    FocusMark* mark = MarkOf(control);
    if (!control->hasFocus() || current >= parts.size()) {
        if (mark) {
            mark->hide();
        }
        return;
    }
    if (!mark) {
        mark = new FocusMark(control);
    }
    mark->setGeometry(parts[current].rect.intersected(control->rect()).adjusted(1, 1, -1, -1));
    mark->raise();
    mark->show();
}

void AnnounceCurrent(QWidget* control) {
    if (!QAccessible::isActive() || !DrawnParts::IsBar(control)) {
        return;
    }
    QAccessibleEvent focus(control, QAccessible::Focus);
    focus.setChild(DrawnKeys::CurrentPart(control));
    QAccessible::updateAccessibility(&focus);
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
    return v.isValid() ? v.toInt() : 0;
}

void DrawnKeys::SetCurrentPart(QWidget* control, int index) {
    control->setProperty(kCurrentPartProperty, index);
    ShowMark(control);
    AnnounceCurrent(control);
}

bool DrawnKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
        if (watched->isWidgetType()) {
            TakeFocusWithTab(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
        if (watched->isWidgetType() && DrawnParts::Known(static_cast<QWidget*>(watched))) {
            ShowMark(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::KeyPress:
        if (watched->isWidgetType() && DrawnParts::Known(static_cast<QWidget*>(watched))) {
            auto* key = static_cast<QKeyEvent*>(event);
            return KeyPressed(static_cast<QWidget*>(watched), key->key(), key->modifiers());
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
