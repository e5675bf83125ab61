/*
 * Turns mouse events on a label into link behaviour: every colour change goes through
 * SetTextColor, and a release inside the label passes sURL to OpenLink. The first show runs
 * OpenControl, which sets the resting look once and then raises Open. OpenLink asks IsOpenableURL
 * first, then hands mailto addresses to QDesktopServices and the others to Launcher.
 */
#include "widgets/controls/LinkText.h"

#include "common/Launcher.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {
const QColor kResting(0, 0, 255);
const QColor kHover(0, 102, 153);
const QColor kPressed(51, 102, 255);
} // namespace

LinkText::LinkText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void LinkText::OpenControl() {
    // The flag is set before Open runs, so a handler that calls OpenControl again can't raise Open
    // twice.
    if (opened_) {
        return;
    }
    opened_ = true;
    SetTextColor(kResting);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    Open();
}

void LinkText::Open() {
    if (OnOpen) {
        OnOpen();
    }
}

void LinkText::showEvent(QShowEvent* e) {
    OpenControl();
    QLabel::showEvent(e);
}

void LinkText::SetTextColor(const QColor& colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkText::enterEvent(QEnterEvent* e) {
    SetTextColor(kHover);
    QLabel::enterEvent(e);
}

void LinkText::leaveEvent(QEvent* e) {
    SetTextColor(kResting);
    QLabel::leaveEvent(e);
}

void LinkText::mousePressEvent(QMouseEvent* e) {
    SetTextColor(kPressed);
    repaint();
    e->accept();
}

void LinkText::mouseReleaseEvent(QMouseEvent* e) {
    SetTextColor(kHover);
    repaint();
    const int x = int(e->position().x());
    const int y = int(e->position().y());
    // Dragging off the label before letting go cancels the click: on a label 100 wide and 20 high,
    // a release at (120, 10) opens nothing.
    if (x > 0 && x < width() && y > 0 && y < height()) {
        OpenLink(sURL);
    }
    e->accept();
}

bool LinkText::IsOpenableURL(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A mailto address needs something after the scheme, so "mailto:" alone is refused.
    if (scheme == QLatin1String("mailto")) {
        return url.isValid() && !url.path().isEmpty();
    }
    return Launcher::BrowserURL(trimmed).isValid();
}

bool LinkText::OpenLink(const QString& address) {
    if (!IsOpenableURL(address)) {
        return false;
    }
    const QString trimmed = address.trimmed();
    if (QUrl(trimmed).scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0) {
        return QDesktopServices::openUrl(QUrl(trimmed, QUrl::StrictMode));
    }
    return Launcher::OpenURL(trimmed);
}
