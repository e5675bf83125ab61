#pragma once
// A drawn control that stands for a number the user moves: a divider's place,
// a pane's width, the first row a drawn scroll bar shows. The keyboard and a
// screen reader move it through SetDrawnValue, which takes the road of a drag
// (the same limits, the same controls moved along) and clamps the value.
// Whichever road moves it, the control tells a screen reader the new value
// (TellMoved), once for each change, as a stock slider does.

class QObject;

class DrawnValue {
public:
    virtual ~DrawnValue() = default;
    virtual int DrawnValueNow() const = 0;
    virtual int DrawnValueMinimum() const = 0;
    virtual int DrawnValueMaximum() const = 0;
    // The change of one arrow key.
    virtual int DrawnValueStep() const = 0;
    virtual void SetDrawnValue(int value) = 0;

    // Tells a screen reader that the value of control (the widget this value
    // belongs to) is now DrawnValueNow(), when that differs from before.
    void TellMoved(QObject* control, int before) const;
};
