#pragma once
// A narrow vertical scroll bar drawn in dark greys, placed beside a list.
//
// Bound to a list box (BindListbox), it sizes its thumb from the rows that fit
// against the list's rows, scrolls the list when the thumb is dragged or the
// wheel turns, and hides itself, giving its width to the list, when every row
// fits. Unbound, it only reports its value and its hide and show decisions to
// its owner (ValueChanged, HideScrollBar, ShowScrollBar).
//
// Geometry: the track runs from 4 to Height - 8; the thumb (WidgetHeight
// pixels, at least 20; -1 while hidden) lies between WidgetTop = 4 and
// Height - 8 - WidgetHeight. Value = round((WidgetTop - 4) / ((Height - 12) /
// max(Maximum, 1))) + 1, so the thumb at the top is Value 1 and a bound list's
// top row is Value - 1. Without rows, a row height or room for a track (a bar
// of 12 pixels or less) there is nothing to scroll: the bar counts every row
// as fitting and its value as 1. Tab reaches it and the arrows move it a row
// (DrawnValue), as the wheel does.

#include "widgets/base/Canvas.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/DrawnValue.h"

#include <QPointer>
#include <algorithm>
#include <functional>

class cScroller : public Canvas, public DrawnValue {
    Q_OBJECT
public:
    explicit cScroller(QWidget* parent = nullptr);
    ~cScroller() override;

    // Owner handlers.
    std::function<void(int oldValue, int newValue)> OnValueChanged;
    std::function<void()> OnHideScrollBar;
    std::function<void()> OnShowScrollBar;

    int WidgetHeight = 40; // -1 while hidden
    int WidgetTop = 0;
    int OriginalY = 0;

    // The bound list's row count + 1, or the stored maximum. Assigning stores
    // the absolute value and resizes the thumb.
    int Maximum() const;
    void SetMaximum(int maximum);
    int Value() const { return mValue; }
    // Raises ValueChanged (also for an unchanged value), scrolls a bound list
    // and redraws.
    void SetValue(int value);
    // The bound list's default row height when it has one, else the stored
    // height, else the height the bound list uses.
    int RowHeight() const;
    void SetRowHeight(int height) { mRowHeight = height; }

    void BindListbox(ListBox* list);
    ListBox* BoundList() const { return MyListBox.data(); }
    void ListRowsChanged();
    void ResizeWidget();
    // Moves the thumb to top (clamped) and sets Value from it; always true.
    bool SetValueFromTop(int top);
    void SetWidgetTop(int top);
    // Moves the thumb by delta pixels (positive down).
    bool DoMouseWheel(int delta);
    void redraw(Graphics& g);
    bool isWithinOriginalY(int y) const;

    // The value the thumb position stands for.
    int ValueFromThumb() const;
    // The thumb height for the current rows (before hiding).
    int ThumbHeight() const;

    // Value, from 1 to the value of the thumb at the bottom of the track.
    int DrawnValueNow() const override { return std::max(1, mValue); }
    int DrawnValueMinimum() const override { return 1; }
    int DrawnValueMaximum() const override;
    int DrawnValueStep() const override { return 1; }
    // Sets the value (clamped) and puts the thumb where it stands for it.
    void SetDrawnValue(int value) override;

protected:
    virtual void ValueChanged(int oldValue, int newValue);
    virtual void HideScrollBar();
    virtual void ShowScrollBar();

    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool MouseWheel(int x, int y, int deltaX, int deltaY) override;

private:
    bool InWidget(int x, int y) const;
    void ScrollList();
    // The track's pixels per value (0 without a track).
    double PixelsPerValue() const;
    void GiveWidthToList(int change);

    int mMaximum = 0;
    int mValue = 0;
    int LastY = 0;
    int mRowHeight = 0;
    QPointer<ListBox> MyListBox;
};
