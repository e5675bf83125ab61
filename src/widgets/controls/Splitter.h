#pragma once
// A thin bar the user drags to move the border between two groups of
// controls. Vertical (dragged sideways) when narrower than tall, else
// horizontal. Each drag step moves the splitter and, by the same amount,
// resizes or moves every control of the same parent that lies alongside it
// (within its span), except those in AvoidControls; Split reports each step.
// Minimum is the smallest left (top) edge; Maximum the margin that must stay
// between the splitter and the window's right (bottom) edge, which wins when
// the two contradict. Its value is its left (top) edge; the keyboard reaches
// it only while it lies inside its window.

#include "widgets/base/Canvas.h"
#include "widgets/controls/DrawnValue.h"

#include <QPointer>
#include <QVector>
#include <functional>

class Splitter : public Canvas, public DrawnValue {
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

    // The edge along the axis it moves, between Minimum and the window's far
    // edge less Maximum and its own size.
    int DrawnValueNow() const override;
    int DrawnValueMinimum() const override { return Minimum; }
    int DrawnValueMaximum() const override;
    int DrawnValueStep() const override { return 10; }
    // Moves the splitter as a drag to that edge would.
    void SetDrawnValue(int value) override;

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    virtual void Split(int delta);
    void PickCursor();
    void VerticalSplit(int delta);
    void HorizontalSplit(int delta);
    void DrawHandlePoint(Graphics& g, int x, int y);
    // Moves by delta (clamped) and reports the step.
    void MoveBy(int delta);
    // Tab reaches the splitter while some of it shows in its window.
    void UpdateReach();

    int mXAnchor = 0;
    int mYAnchor = 0;
};
