/*
 * Places controls and looks up their surroundings by walking the parent chain. A control inside a
 * Window is treated through that Window, and others fall back on plain Qt geometry.
 */
#include "widgets/controls/ControlGeometry.h"

#include "widgets/base/Window.h"

namespace ControlGeometry {

namespace {
Window* OwningWindow(const QWidget* control) {
    // Starts at the parent, so a Window passed in is not taken as its own owner.
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (Window* window = qobject_cast<Window*>(w)) {
            return window;
        }
    }
    return nullptr;
}
} // namespace

void SetBounds(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, qMax(0, width), qMax(0, height));
    Window* window = OwningWindow(control);
    // Setting the same locks again makes the window take over the new place. This applies to
    // direct children of the content, not to deeper ones.
    if (window && control->parentWidget() == window->Content()) {
        window->SetLocks(control, window->Locks(control));
    }
}

QList<QWidget*> Siblings(const QWidget* control) {
    QList<QWidget*> result;
    if (!control || !control->parentWidget()) {
        return result;
    }
    for (QObject* o : control->parentWidget()->children()) {
        QWidget* w = qobject_cast<QWidget*>(o);
        // Dialogs and other top-level widgets can share the parent too, but have no place in its
        // layout.
        if (w && w != control && !w->isWindow()) {
            result.append(w);
        }
    }
    return result;
}

QSize WindowSize(const QWidget* control) {
    if (Window* window = OwningWindow(control)) {
        return QSize(window->Width(), window->Height());
    }
    const QWidget* top = control ? control->window() : nullptr;
    return top ? top->size() : QSize();
}

} // namespace ControlGeometry
