/*
 * Draws a scroll thumb and keeps its pixel position, the value and the bound list's top row in
 * step. Dragging and the wheel move the thumb first and derive the value from it through
 * ValueFromThumb, while SetDrawnValue starts from a value and places the thumb. SetValue by itself
 * changes the value and scrolls the list but leaves the thumb where it is. ResizeWidget decides
 * the thumb's height and whether the bar shows, so it has to run when the rows change, which is
 * what ListRowsChanged is for.
 */
#include "widgets/controls/cScroller.h"

#include "widgets/base/ListBox.h"
#include "widgets/base/Window.h"

#include <cmath>
#include <cstdlib>

cScroller::cScroller(QWidget* parent) : Canvas(parent) {
    // Tab gives the bar the focus, a mouse click does not.
    setFocusPolicy(Qt::TabFocus);
}

cScroller::~cScroller() = default;

int cScroller::Maximum() const {
    // While a list is bound the stored maximum is ignored; an empty list counts as 1.
    return MyListBox ? MyListBox->ListCount() + 1 : mMaximum;
}

void cScroller::SetMaximum(int maximum) {
    mMaximum = std::abs(maximum);
    ResizeWidget();
}

int cScroller::RowHeight() const {
    if (MyListBox && MyListBox->DefaultRowHeight() > 0) {
        return MyListBox->DefaultRowHeight();
    }
    if (mRowHeight > 0 || !MyListBox) {
        return mRowHeight;
    }
    return MyListBox->RowHeight();
}

void cScroller::SetValue(int value) {
    const int old = mValue;
    // Read before mValue changes, since TellMoved is given the earlier drawn value.
    const int before = DrawnValueNow();
    mValue = value;
    ValueChanged(old, mValue);
    ScrollList();
    Refresh();
    TellMoved(this, before);
}

double cScroller::PixelsPerValue() const {
    // The 12 pixels are the margins of 4 above and 8 below the track. A bar 212 high with 99 rows
    // (Maximum 100) has 200 / 100 = 2 pixels per value.
    const double track = Height() - 12;
    return track <= 0 ? 0 : track / std::max(Maximum(), 1);
}

int cScroller::ValueFromThumb() const {
    const double perRow = PixelsPerValue();
    if (perRow <= 0) {
        return 1;
    }
    // At 2 pixels per value, a thumb at 24 stands for 20 / 2 + 1 = 11, so row 10 is at the top of
    // the list.
    return static_cast<int>(std::round((WidgetTop - 4) / perRow)) + 1;
}

int cScroller::DrawnValueMaximum() const {
    const double perRow = PixelsPerValue();
    if (perRow <= 0 || WidgetHeight < 0) {
        return 1;
    }
    // The lowest top the thumb can take. With height 212, 2 pixels per value and a thumb of 22 it
    // is 182, which gives 178 / 2 + 1 = 90.
    const int lowest = Height() - 8 - WidgetHeight;
    return std::max(1, static_cast<int>(std::round((lowest - 4) / perRow)) + 1);
}

void cScroller::SetDrawnValue(int value) {
    // DrawnValueMaximum returns at least 1, so the bounds are in the order std::clamp requires.
    value = std::clamp(value, DrawnValueMinimum(), DrawnValueMaximum());
    SetWidgetTop(4 + static_cast<int>(std::round((value - 1) * PixelsPerValue())));
    // The value is set directly and not read back from the thumb: in a long list several values
    // share one pixel, and a step of one row would be lost in the rounding.
    SetValue(value);
}

int cScroller::ThumbHeight() const {
    const double h = Height();
    const int rowHeight = RowHeight();
    const int maximum = Maximum();
    if (rowHeight <= 0 || maximum <= 0) {
        // Nothing to scroll: taller than the bar, so it hides.
        return Height() + 1;
    }
    // The share of rows that fit, applied to the height: 212 high with rows of 20 and Maximum 100
    // gives 10.6 / 100 * 212, cut to 22. The minimum of 20 also means that a bar lower than 20
    // pixels hides.
    return static_cast<int>(std::max(20.0, (h / rowHeight) / maximum * h));
}

void cScroller::ResizeWidget() {
    const int t = ThumbHeight();
    if (Height() < t) {
        // WidgetHeight doubles as the hidden mark, -1. Testing it here and below limits the width
        // change to the moment of hiding or showing; otherwise each call would widen or narrow the
        // list again.
        if (WidgetHeight >= 0) {
            HideScrollBar();
            if (MyListBox) {
                GiveWidthToList(Width());
                setVisible(false);
            }
        }
        WidgetHeight = -1;
    } else {
        if (WidgetHeight == -1) {
            ShowScrollBar();
            if (MyListBox) {
                GiveWidthToList(-Width());
                setVisible(true);
            }
        }
        WidgetHeight = t;
    }
    Refresh();
}

void cScroller::GiveWidthToList(int change) {
    // Needs a bound list; ResizeWidget checks that before both calls.
    ListBox* list = MyListBox.data();
    list->resize(list->width() + change, list->height());
    // A placed list keeps its new width when its window is resized later.
    if (auto* window = qobject_cast<Window*>(list->window()); window && list->parentWidget() == window->Content()) {
        window->SetLocks(list, window->Locks(list));
    }
}

void cScroller::ListRowsChanged() {
    ResizeWidget();
}

void cScroller::BindListbox(ListBox* list) {
    MyListBox = list;
    // The list is assigned first, so this scrolls the new list to its first row. The thumb must be
    // put at the top separately.
    SetValue(0);
    WidgetTop = 4;
    ResizeWidget();
}

void cScroller::SetWidgetTop(int top) {
    if (top == WidgetTop) {
        return;
    }
    if (top <= 4) {
        top = 4;
    } else if (top + WidgetHeight >= Height() - 8) {
        top = Height() - WidgetHeight - 8;
    }
    WidgetTop = top;
}

bool cScroller::SetValueFromTop(int top) {
    SetWidgetTop(top);
    SetValue(ValueFromThumb());
    return true;
}

bool cScroller::DoMouseWheel(int delta) {
    // The delta counts thumb pixels, not rows: 10 pixels at 2 per value move the list 5 rows.
    return SetValueFromTop(WidgetTop + delta);
}

bool cScroller::isWithinOriginalY(int y) const {
    return std::abs(y - OriginalY) <= 5;
}

bool cScroller::InWidget(int, int y) const {
    return WidgetTop <= y && y <= WidgetTop + WidgetHeight;
}

void cScroller::ScrollList() {
    if (MyListBox) {
        // A value of 0 (before any thumb position) shows the first row.
        MyListBox->SetScrollPosition(std::max(0, mValue - 1));
    }
}

void cScroller::redraw(Graphics& g) {
    const int gw = g.Width();
    const int gh = g.Height();
    g.SetForeColor(QColor(43, 43, 43));
    g.FillRect(0, 0, gw, gh);
    g.SetForeColor(QColor(37, 37, 37));
    g.FillRoundRect(1, 4, gw - 2, gh - 8, gw, gw);
    g.SetForeColor(QColor(195, 195, 195));
    g.DrawLine(-1, 0, gw + 2, 0);
    g.DrawLine(-1, gh - 1, gw + 2, gh - 1);
    g.DrawLine(gw - 1, 0, gw - 1, gh);
    if (WidgetHeight >= 0) {
        g.SetForeColor(QColor(221, 221, 221));
        g.FillRoundRect(1, WidgetTop, gw - 3, WidgetHeight, gw - 4, gw - 4);
    }
}

void cScroller::ValueChanged(int oldValue, int newValue) {
    if (OnValueChanged) {
        OnValueChanged(oldValue, newValue);
    }
}

void cScroller::HideScrollBar() {
    if (OnHideScrollBar) {
        OnHideScrollBar();
    }
}

void cScroller::ShowScrollBar() {
    if (OnShowScrollBar) {
        OnShowScrollBar();
    }
}

void cScroller::Paint(Graphics& g) {
    redraw(g);
}

bool cScroller::MouseDown(int x, int y) {
    LastY = y;
    OriginalY = y;
    // A press on the track beside the thumb, or while the thumb is hidden, returns false.
    return WidgetHeight >= 0 && InWidget(x, y);
}

void cScroller::MouseDrag(int, int y) {
    const int delta = y - LastY;
    const bool atTop = WidgetTop <= 4 && y < WidgetTop + OriginalY;
    const bool atBottom = WidgetTop + WidgetHeight >= Height() - 8 && y > WidgetTop + OriginalY;
    if (!atTop && !atBottom) {
        const int n = WidgetTop + delta;
        if (n <= 4) {
            WidgetTop = 4;
        } else if (n + WidgetHeight >= Height() - 8) {
            WidgetTop = Height() - 8 - WidgetHeight;
        } else {
            WidgetTop = n;
        }
    }
    const int before = DrawnValueNow();
    mValue = ValueFromThumb();
    ValueChanged(0, mValue);
    ScrollList();
    // Updated on each event, also when the thumb did not move, so the next delta covers just the
    // latest step.
    LastY = y;
    Refresh();
    TellMoved(this, before);
}

bool cScroller::MouseWheel(int, int, int, int deltaY) {
    DoMouseWheel(deltaY);
    return true;
}
