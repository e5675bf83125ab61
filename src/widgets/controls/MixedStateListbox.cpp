/*
 * Takes presses on a drawn check box out of the list's hands and turns them into changes of the
 * row's cell tag. MouseDown offers the click to the base class first and records whether it was
 * taken; MouseDrag and MouseUp follow that record. Painting reads isPressed_ and pressedRow_, so a
 * change of the pressed look is followed by InvalidateCell on column 0.
 */
#include "widgets/controls/MixedStateListbox.h"

#include "runtime/BundlePictures.h"

MixedStateListbox::MixedStateListbox(QWidget* parent) : FWListbox(parent) {}

int MixedStateListbox::CheckboxValue(int row, int column) const {
    return CellTag(row, column).toInt();
}

void MixedStateListbox::SetCheckboxValue(int row, int column, int value) {
    if (value >= 0 && value <= 2) {
        SetCellTag(row, column, value);
    }
}

void MixedStateListbox::Open() {
    SetColumnAlignmentOffset(0, 20);
    FWListbox::Open();
}

bool MixedStateListbox::MouseDown(int x, int y) {
    subclassHandledMouseDown_ = FWListbox::MouseDown(x, y);
    if (subclassHandledMouseDown_) {
        return true;
    }
    if (!InBoxSpan(x)) {
        return false;
    }
    // Alt is read at the press and kept, so letting go of the key before the button still gives
    // the mixed value.
    isMixedStateClick_ = (CurrentModifiers() & Qt::AltModifier) != 0;
    pressedRow_ = RowOf(y);
    if (pressedRow_ < 0 || pressedRow_ >= ListCount()) {
        return false;
    }
    isPressed_ = true;
    InvalidateCell(pressedRow_, 0);
    return true;
}

void MixedStateListbox::MouseDrag(int x, int y) {
    if (subclassHandledMouseDown_) {
        FWListbox::MouseDrag(x, y);
        return;
    }
    const bool was = isPressed_;
    // pressedRow_ stays set while the pointer is off the box, so coming back to the same row
    // restores the pressed look.
    isPressed_ = InBoxSpan(x) && RowOf(y) == pressedRow_;
    if (isPressed_ != was) {
        InvalidateCell(pressedRow_, 0);
    }
}

void MixedStateListbox::MouseUp(int x, int y) {
    Q_UNUSED(x);
    if (subclassHandledMouseDown_) {
        FWListbox::MouseUp(x, y);
        return;
    }
    // A release after the pointer has left the box finds isPressed_ false and changes no value.
    if (isPressed_) {
        isPressed_ = false;
        if (isMixedStateClick_) {
            SetCheckboxValue(pressedRow_, 0, 2);
            isMixedStateClick_ = false;
        } else {
            SetCheckboxValue(pressedRow_, 0, CheckboxValue(pressedRow_, 0) == 0 ? 1 : 0);
        }
        InvalidateCell(pressedRow_, 0);
        const int under = RowOf(y);
        if (under >= 0) {
            InvalidateCell(under, 0);
        }
    }
    pressedRow_ = -1;
}

bool MixedStateListbox::FWCellBackgroundPaint(Graphics& g, int row, int column) {
    Q_UNUSED(column);
    // The height seen while painting decides the box width used for hit testing: 18 gives 14
    // pixels, 17 gives 12, and so does the initial 0 before the first paint.
    rowHeight_ = g.Height();
    if (row >= ListCount()) {
        return false;
    }
    const bool pressedLook = isPressed_ && row == pressedRow_;
    const bool on = CheckboxValue(row, 0) == 1;
    const QString name = pressedLook
                             ? (on ? QStringLiteral("HUDCheckboxOnP.tiff") : QStringLiteral("HUDCheckboxOffP.tiff"))
                             : (on ? QStringLiteral("HUDCheckboxOnN.tiff") : QStringLiteral("HUDCheckboxOffN.tiff"));
    if (PicturePtr box = BundlePictures::Shared(name)) {
        g.DrawPicture(box, 5, (GetRowHeight() - box->Height()) / 2);
    }
    return true;
}
