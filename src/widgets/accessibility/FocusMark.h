#pragma once
// The dotted frame that marks where the keyboard is in a control that draws
// itself (a bar's current button, a list's current cell); it lies over the
// control and lets every click through.

#include <QPainter>
#include <QWidget>

class FocusMark : public QWidget {
public:
    static inline const QString kName = QStringLiteral("qvFocusMark");

    explicit FocusMark(QWidget* control) : QWidget(control) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(kName);
    }

    // The control's mark, or nullptr before it first needed one.
    // (Found by its name: the class has no meta-object of its own, so a
    // search by type would take any child widget, such as a cell's editor.)
    static FocusMark* Of(QWidget* control) {
        return static_cast<FocusMark*>(control->findChild<QWidget*>(kName, Qt::FindDirectChildrenOnly));
    }
    // Shows the mark over rect of the control (its own coordinates); an empty
    // rect hides it.
    static void Place(QWidget* control, const QRect& rect) {
        FocusMark* mark = Of(control);
        if (rect.isEmpty()) {
            if (mark) {
                mark->hide();
            }
            return;
        }
        if (!mark) {
            mark = new FocusMark(control);
        }
        if (mark->geometry() != rect) {
            mark->setGeometry(rect);
        }
        mark->raise();
        mark->show();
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
