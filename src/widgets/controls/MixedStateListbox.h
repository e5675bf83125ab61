#pragma once
// A dark panel list whose rows each carry a drawn check box with three values:
// 0 unchecked, 1 checked, 2 mixed (drawn as unchecked). The value lives in the
// cell tag of column 0. A press on a box takes the click (the selection stays);
// the pressed look follows the pointer on and off the box; the release over
// the pressed box sets 0 to 1 and 1 or 2 to 0, or, with Alt (the Option key)
// held at the press, sets 2. When the owner's MouseDown answers true, the
// press, drag and release are the owner's.

#include "widgets/controls/FWListbox.h"

class MixedStateListbox : public FWListbox {
    Q_OBJECT
public:
    explicit MixedStateListbox(QWidget* parent = nullptr);

    // Box widths where the rows are 18 pixels or more, and below that.
    static constexpr int kCheckboxWidth = 14;
    static constexpr int kSmallCheckboxWidth = 12;

    int CheckboxValue(int row, int column) const;
    // Values outside 0 to 2 are ignored. Does not redraw.
    void SetCheckboxValue(int row, int column, int value);

    bool IsPressed() const { return isPressed_; }
    int PressedRow() const { return pressedRow_; }
    // The box span: CheckboxLeft <= x < CheckboxLeft + CheckboxWidth.
    int CheckboxLeft() const { return Hierarchical() ? 20 : 4; }
    int CheckboxWidth() const { return rowHeight_ >= 18 ? kCheckboxWidth : kSmallCheckboxWidth; }

protected:
    void Open() override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    bool FWCellBackgroundPaint(Graphics& g, int row, int column) override;

private:
    bool InBoxSpan(int x) const { return x >= CheckboxLeft() && x < CheckboxLeft() + CheckboxWidth(); }
    int RowOf(int y) const { return RowFromXY(5, y); }

    bool isPressed_ = false;
    int pressedRow_ = 0;
    bool subclassHandledMouseDown_ = false;
    bool isMixedStateClick_ = false;
    int rowHeight_ = 0;
};
