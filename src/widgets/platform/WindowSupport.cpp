/*
 * Decides whether windows animate, changes a window flag in place, and fades out a picture of a
 * closing window. FadeOut asks AnimationsEnabled first, then grabs the window's look into a
 * FadeCopy and lets an animation lower that copy's opacity to zero.
 */
#include "widgets/platform/WindowSupport.h"

#include "runtime/AppContext.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QWidget>

namespace WindowSupport {

namespace {

// A borderless, see-through window that shows a picture and ignores the mouse.
class FadeCopy : public QWidget {
public:
    explicit FadeCopy(const QPixmap& look)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint),
          look_(look) {
        setObjectName(QString::fromLatin1(kFadeObjectName));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Source mode replaces the pixels instead of blending over them, so the picture's own
        // alpha reaches the translucent window unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, look_);
    }

private:
    QPixmap look_;
};

} // namespace

bool AnimationsEnabled() {
    // Tests whether an answer is set, not what it is: a context that holds false switches
    // animations off even on a real display.
    if (const std::optional<bool>& animations = AppContext::Current().animations) {
        return *animations;
    }
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

void ChangeWindowFlag(QWidget* window, Qt::WindowType flag, bool on) {
    if (!window || window->windowFlags().testFlag(flag) == on) {
        return;
    }
    // Read before the flag changes, because setWindowFlag hides the window and isVisible would
    // then be false.
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(flag, on);
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

void FadeOut(QWidget* window, int durationMs) {
    if (!window || !window->isVisible() || !AnimationsEnabled()) {
        return;
    }
    auto* copy = new FadeCopy(window->grab());
    copy->setGeometry(window->geometry());
    copy->setWindowOpacity(window->windowOpacity());
    copy->show();
    // Starts from the window's own opacity, so one at 0.8 fades from 0.8 to 0 without a flash; as
    // the copy's child, the animation cannot outlive it.
    auto* fade = new QPropertyAnimation(copy, "windowOpacity", copy);
    fade->setDuration(durationMs);
    fade->setStartValue(window->windowOpacity());
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, copy, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace WindowSupport
