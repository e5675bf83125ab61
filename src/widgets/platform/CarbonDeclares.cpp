#include "widgets/platform/CarbonDeclares.h"

#include "runtime/SystemColors.h"

#include "runtime/AppContext.h"

#include "runtime/RuntimeException.h"
#include "widgets/base/Window.h"
#include "widgets/platform/WindowSupport.h"
#include "widgets/shell/WindowMenu.h"

#include <QGuiApplication>
#include <QPalette>

namespace CarbonDeclares {

namespace {

// What the system-version query answers on a current system: the packed form
// stops at 10.9.9 and stays there on every later version.
constexpr quint32 kCurrentSystemVersion = 0x1099;
constexpr quint32 kTigerVersion = 0x1040;
constexpr quint32 kLeopardVersion = 0x1050;

} // namespace

void SetWindowCollapseWidget(Window* window, bool show) {
    if (!window) {
        throw NilObjectException(QStringLiteral("CarbonDeclares.SetWindowCollapseWidget was given no window."));
    }
    window->MinimizeButton = show;
    WindowSupport::ChangeWindowFlag(window, Qt::WindowMinimizeButtonHint, show);
}

void SmoothResize(Window* window, int newWidth, int newHeight, int anchor) {
    if (!window) {
        throw NilObjectException(QStringLiteral("CarbonDeclares.SmoothResize was given no window."));
    }
    const QRect frame(window->Left(), window->Top(), window->Width(), window->Height());
    const QRect target = WindowMenuWindow::SmoothResizeTarget(frame, newWidth, newHeight, anchor);
    if (auto* menuWindow = qobject_cast<WindowMenuWindow*>(window)) {
        // The base class's own animation; called by its qualified name so that a
        // subclass whose movement resizes through here cannot loop.
        menuWindow->WindowMenuWindow::SmoothMovementPlix(target.top(), target.left(), target.width(), target.height());
        return;
    }
    window->SetBounds(target.left(), target.top(), target.width(), target.height());
    window->update();
}

QColor SelectedBkgColor() {
    return SystemColors::SelectedBackground();
}

quint32 SystemVersion() {
    return AppContext::Current().systemVersion.value_or(kCurrentSystemVersion);
}

bool IsTiger() {
    return SystemVersion() >= kTigerVersion;
}

bool IsLeopard() {
    return SystemVersion() >= kLeopardVersion;
}

} // namespace CarbonDeclares
