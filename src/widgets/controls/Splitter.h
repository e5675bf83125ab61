#pragma once
// A thin bar the user drags to move the border between two groups of
// controls. Vertical (dragged sideways) when narrower than tall, else
// horizontal. Each drag step moves the splitter and, by the same amount,
// resizes or moves every control of the same parent that lies alongside it
// (within its span), except those in AvoidControls; Split reports each step.
// Minimum is the smallest left (top) edge; Maximum the margin that must stay
// between the splitter and the window's right (bottom) edge, which wins when
// the two contradict.

#include "widgets/base/Canvas.h"

#include <QPointer>
#include <QVector>
#include <functional>

class Splitter : public Canvas {
    Q_OBJECT
public:
    explicit Splitter(QWidget* parent = nullptr);
    ~Splitter() override;

    int Minimum = 0;
    int Maximum = 0;
    QVector<QPointer<QWidget>> AvoidControls;
    bool DrawTransparent = false;
    bool drawAsSingleLine = false;

    std::function<void(int delta)> OnSplit;

    bool IsVertical() const { return Width() < Height(); }
    bool IsAvoidControl(const QWidget* c) const;
    // Whether the splitter counts its window as active (the grip is drawn only
    // then); by default the window's own activity.
    std::function<bool()> ActiveQuery;

    // The handlers of the mouse, public so that a window can forward to them.
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseEnter() override;

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    virtual void Split(int delta);
    void PickCursor();
    void VerticalSplit(int delta);
    void HorizontalSplit(int delta);
    void DrawHandlePoint(Graphics& g, int x, int y);

    int mXAnchor = 0;
    int mYAnchor = 0;
};
