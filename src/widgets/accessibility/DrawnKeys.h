#pragma once
// The keyboard for the controls that draw themselves (DrawnParts): each takes
// focus with Tab; Space, Return and Enter press it (in a bar, its current
// button), Left and Right move the current button of a bar, and a dotted frame
// marks the current button while the control has focus. One filter on the
// application does this for every such control, so the controls themselves
// need know nothing of it.

#include <QObject>

class QWidget;

class DrawnKeys : public QObject {
    Q_OBJECT
public:
    // Puts the filter on the application (once).
    static void Install();
    // The bar's current button (0 for a single button; before any move, its
    // first part that is not text only).
    static int CurrentPart(const QWidget* control);
    static void SetCurrentPart(QWidget* control, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool KeyPressed(QWidget* control, int key, Qt::KeyboardModifiers modifiers);
};
