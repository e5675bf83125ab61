/*
 * Fades the visible balloons at once and leaves their closing to a timer, so the caller returns
 * before either has finished.
 */
#include "widgets/controls/TipsManager.h"

#include "widgets/controls/TipsWindow.h"
#include "widgets/platform/WindowSupport.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QTimer>

namespace TipsManager {

std::shared_ptr<WindowGroup> TipsGroup;

namespace {
// Leaves out balloons already closing, so none is closed twice; the separate list also lets
// callers close windows while looping.
QList<TipsWindow*> AllTips() {
    QList<TipsWindow*> tips;
    const QList<Window*> windows = Window::AllWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (auto* tip = qobject_cast<TipsWindow*>(*it); tip && !tip->IsClosing()) {
            tips << tip;
        }
    }
    return tips;
}
} // namespace

void CloseAllTipsWithFade() {
    for (TipsWindow* tip : AllTips()) {
        if (!tip->isVisible()) {
            continue;
        }
        if (!WindowSupport::AnimationsEnabled()) {
            tip->hide();
            continue;
        }
        // The balloon owns its fade, so destroying the balloon early also ends the animation.
        auto* fade = new QPropertyAnimation(tip, "windowOpacity", tip);
        fade->setDuration(kFadeMs);
        fade->setStartValue(tip->windowOpacity());
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, tip, &QWidget::hide);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    QTimer::singleShot(kCloseAfterMs, qApp, [] {
        // The list is taken afresh, since balloons may have gone or appeared since the call;
        // hidden ones are included.
        for (TipsWindow* tip : AllTips()) {
            tip->CloseWindowNow();
        }
        TipsGroup.reset();
    });
}

} // namespace TipsManager
