/*
 * Fades a window's old look into its new one. TransitionWindow takes a picture of the content,
 * lets the owner change it through OnChangeApearance, then lays the picture on top in a label and
 * fades that out. The change is made on every path, animated or not, even for a null window.
 * SmoothWindow adds the minimise switch and packs rectangles into bytes.
 */
#include "widgets/controls/WindowTransition.h"

#include "widgets/platform/CarbonDeclares.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <cstring>

WindowTransition::WindowTransition(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void WindowTransition::TransitionWindow(Window* w, double seconds, int type, int option) {
    Q_UNUSED(type);
    Q_UNUSED(option);
    const bool animate =
        w != nullptr && w->isVisible() && seconds > 0 && QGuiApplication::platformName() != QLatin1String("offscreen");
    QPixmap before;
    if (animate) {
        // Has to happen before ChangeApearance, after which the old look is gone.
        before = w->Content()->grab();
    }
    ChangeApearance();
    if (w == nullptr) {
        return;
    }
    w->update();
    if (!animate || before.isNull()) {
        return;
    }
    // The old look lies over the new content and fades away; nothing waits.
    auto* cover = new QLabel(w->Content());
    cover->setPixmap(before);
    cover->setGeometry(0, 0, before.width(), before.height());
    // Clicks reach the new content during the fade.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new QGraphicsOpacityEffect(cover);
    cover->setGraphicsEffect(effect);
    cover->show();
    cover->raise();
    // The label owns the effect and the animation, so deleting it at the end frees all three.
    auto* fade = new QPropertyAnimation(effect, "opacity", cover);
    fade->setDuration(int(seconds * 1000));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, cover, &QObject::deleteLater);
    fade->start();
}

void WindowTransition::ChangeApearance() {
    if (OnChangeApearance) {
        OnChangeApearance();
    }
}

SmoothWindow::SmoothWindow(QWidget* parent, Qt::WindowFlags flags) : WindowMenuWindow(parent, flags) {}

// Left is passed first but top is stored first, and the far edges are sums: left 10, top 20, width
// 100, height 50 are stored as 20, 10, 70, 110. Every stored value must fit a signed 16-bit
// number.
QByteArray SmoothWindow::MakeRect(int left, int top, int width, int height) {
    const qint16 values[4] = {qint16(top), qint16(left), qint16(top + height), qint16(left + width)};
    QByteArray out(sizeof(values), '\0');
    std::memcpy(out.data(), values, sizeof(values));
    return out;
}

void SmoothWindow::SetMinimizeButton(bool on) {
    CarbonDeclares::SetWindowCollapseWidget(this, on);
}
