#pragma once
// The small borderless panel that shows a data node's information beside the
// pointer: rounded corners, nearly opaque, a light vertical gradient and bold
// dark text with a white engraved edge, 250 pixels wide and as tall as the
// wrapped text plus 20, kept inside the available area of the pointer's
// screen. It takes no input. The chart canvas owns one and drives it.

#include "runtime/Picture.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

class NodeTip : public QWidget {
public:
    explicit NodeTip(QWidget* parent = nullptr);

    // Takes the text, sizes and places the panel beside the pointer (global
    // coordinates) and shows it; an empty text hides it (after sizing).
    void showText(const QString& s, const QPoint& pointer);
    // Rebuilds the panel picture from the text and size and repaints.
    void DoRefresh();

    QString text() const { return text_; }
    // The panel as last built (for tests and the look of the window).
    PicturePtr Panel() const { return p_; }

    // Where a panel of size lands for a pointer on a screen whose available
    // area is available.
    static QRect Placement(const QPoint& pointer, const QSize& size, const QRect& available);
    // The panel's height for a text (wrapped at 210 pixels).
    static int PanelHeight(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void redrawBackground();

    QString text_;
    PicturePtr p_;
};
