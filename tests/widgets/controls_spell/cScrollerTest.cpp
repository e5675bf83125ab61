// The list scroll bar: thumb size and value arithmetic (the zero cases too),
// hiding and showing beside a bound list, dragging, the wheel, drawing.

#include "widgets/controls/cScroller.h"
#include "MouseEvents.h"
#include "TestSupport.h"
#include "widgets/base/ListBox.h"
#include "widgets/base/Window.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Recorder {
    QList<QPair<int, int>> values;
    int hides = 0;
    int shows = 0;
    void Attach(cScroller& bar) {
        bar.OnValueChanged = [this](int o, int n) { values.append({o, n}); };
        bar.OnHideScrollBar = [this] { ++hides; };
        bar.OnShowScrollBar = [this] { ++shows; };
    }
};

TEST(ScrollerArithmetic, ValueFromThumbPosition) {
    struct Case {
        int height, maximum, top, value;
    } cases[] = {
        {112, 10, 4, 1},   {112, 10, 14, 2}, {112, 10, 19, 3}, // 1.5 rounds up
        {112, 10, 18, 2},  {112, 0, 54, 2},                    // no rows counts as one
        {112, -10, 14, 2},                                     // stored as its absolute value
        {12, 10, 40, 1},   {5, 10, 40, 1},   {0, 0, 0, 1},     // no room for a track
    };
    for (const Case& c : cases) {
        cScroller bar;
        bar.resize(15, c.height);
        bar.SetMaximum(c.maximum);
        bar.WidgetTop = c.top;
        EXPECT_EQ(bar.ValueFromThumb(), c.value) << c.height << " " << c.maximum << " " << c.top;
    }
}

TEST(ScrollerArithmetic, ThumbHeightAndHiding) {
    struct Case {
        int height, rowHeight, maximum;
        int widgetHeight; // -1: hidden
    } cases[] = {
        {100, 10, 50, 20},  // visible share 10 of 50 rows
        {100, 10, 25, 40},  //
        {100, 10, 100, 20}, // thinner than 20: 20
        {100, 10, 5, -1},   // every row fits
        {100, 0, 50, -1},   // no row height: nothing to scroll
        {100, 10, 0, -1},   // no rows
        {0, 10, 50, -1},    // no height
    };
    for (const Case& c : cases) {
        cScroller bar;
        bar.resize(15, c.height);
        bar.SetRowHeight(c.rowHeight);
        bar.SetMaximum(c.maximum);
        EXPECT_EQ(bar.WidgetHeight, c.widgetHeight) << c.height << " " << c.rowHeight << " " << c.maximum;
    }
}

TEST(Scroller, UnboundBarReportsHidingAndShowingOnce) {
    cScroller bar;
    Recorder r;
    r.Attach(bar);
    bar.resize(15, 100);
    bar.SetRowHeight(10);
    bar.SetMaximum(5); // fits: the fresh bar counts as shown, so it hides
    bar.SetMaximum(6);
    EXPECT_EQ(r.hides, 1);
    EXPECT_EQ(r.shows, 0);
    EXPECT_EQ(bar.WidgetHeight, -1);
    bar.SetMaximum(40);
    bar.SetMaximum(50);
    EXPECT_EQ(r.shows, 1);
    EXPECT_EQ(bar.WidgetHeight, 20);
}

TEST(Scroller, ValueAssignmentAndWheelAlwaysReport) {
    cScroller bar;
    Recorder r;
    r.Attach(bar);
    bar.resize(15, 112);
    bar.SetRowHeight(10);
    bar.SetMaximum(50);
    bar.WidgetTop = 4;
    bar.SetValue(3);
    bar.SetValue(3);
    ASSERT_EQ(r.values.size(), 2);
    EXPECT_EQ(r.values[0], qMakePair(0, 3));
    EXPECT_EQ(r.values[1], qMakePair(3, 3));
    // A wheel delta of 0 keeps the thumb but assigns the value again.
    r.values.clear();
    EXPECT_TRUE(bar.DoMouseWheel(0));
    EXPECT_EQ(bar.WidgetTop, 4);
    ASSERT_EQ(r.values.size(), 1);
    EXPECT_EQ(r.values[0], qMakePair(3, 1));
    // The wheel moves the thumb down by its delta in pixels, clamped.
    mouse::Wheel(&bar, {5, 50}, 3);
    EXPECT_EQ(bar.WidgetTop, 7);
    bar.DoMouseWheel(500);
    EXPECT_EQ(bar.WidgetTop, 112 - 8 - bar.WidgetHeight);
    bar.DoMouseWheel(-500);
    EXPECT_EQ(bar.WidgetTop, 4);
    EXPECT_EQ(bar.Value(), 1);
}

TEST(Scroller, DraggingTheThumb) {
    cScroller bar;
    Recorder r;
    r.Attach(bar);
    bar.resize(15, 112);
    bar.SetRowHeight(10);
    bar.SetMaximum(50); // thumb 25 high
    bar.WidgetTop = 4;
    ASSERT_EQ(bar.WidgetHeight, 25);
    // A press on the track outside the thumb does nothing.
    mouse::Press(&bar, {5, 80});
    mouse::Drag(&bar, {5, 90});
    mouse::Release(&bar, {5, 90});
    EXPECT_EQ(bar.WidgetTop, 4);
    EXPECT_TRUE(r.values.isEmpty());
    // Dragging moves the thumb by the pointer's movement.
    mouse::Press(&bar, {5, 10});
    EXPECT_EQ(bar.OriginalY, 10);
    mouse::Drag(&bar, {5, 30});
    EXPECT_EQ(bar.WidgetTop, 24);
    EXPECT_EQ(r.values.last(), qMakePair(0, bar.ValueFromThumb()));
    // Past the bottom it is pinned, and stays pinned.
    mouse::Drag(&bar, {5, 300});
    EXPECT_EQ(bar.WidgetTop, 112 - 8 - 25);
    const int events = static_cast<int>(r.values.size());
    mouse::Drag(&bar, {5, 310});
    EXPECT_EQ(bar.WidgetTop, 112 - 8 - 25);
    // Every drag event reports, with 0 as the old value.
    EXPECT_EQ(r.values.size(), events + 1);
    EXPECT_EQ(r.values.last().first, 0);
    // Past the top: pinned at 4, value 1.
    mouse::Drag(&bar, {5, -400});
    EXPECT_EQ(bar.WidgetTop, 4);
    EXPECT_EQ(bar.Value(), 1);
    mouse::Release(&bar, {5, -400});
    EXPECT_TRUE(bar.isWithinOriginalY(15));
    EXPECT_FALSE(bar.isWithinOriginalY(16));
}

TEST(Scroller, BoundListHidesAndShowsTheBarAndFollowsTheThumb) {
    Window window;
    auto* list = new ListBox();
    auto* bar = new cScroller();
    window.SetSize(300, 200);
    window.Place(list, 0, 0, 185, 100, Window::LockLeft | Window::LockTop | Window::LockRight);
    window.Place(bar, 185, 0, 15, 100, Window::LockTop | Window::LockRight);
    list->SetDefaultRowHeight(10);
    for (int i = 0; i < 5; ++i) {
        list->AddRow(QStringLiteral("row %1").arg(i));
    }
    Recorder r;
    r.Attach(*bar);
    bar->BindListbox(list);
    EXPECT_EQ(r.values.first(), qMakePair(0, 0));
    EXPECT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(bar->RowHeight(), 10);
    EXPECT_EQ(bar->Maximum(), 6);
    // Every row fits: the bar hides once and the list takes its width.
    EXPECT_EQ(r.hides, 1);
    EXPECT_EQ(bar->WidgetHeight, -1);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(list->width(), 200);
    bar->ListRowsChanged();
    EXPECT_EQ(r.hides, 1);
    // Rows that no longer fit bring it back once.
    for (int i = 5; i < 60; ++i) {
        list->AddRow(QStringLiteral("row %1").arg(i));
    }
    bar->ListRowsChanged();
    bar->ListRowsChanged();
    EXPECT_EQ(r.shows, 1);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(list->width(), 185);
    // The list keeps its width when the window grows.
    window.ShowWindow();
    window.SetSize(400, 200);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return list->width() == 285; })) << list->width();

    // The thumb scrolls the list: its top row is Value - 1.
    bar->SetValueFromTop(50);
    EXPECT_GT(bar->Value(), 1);
    EXPECT_EQ(bar->Value(), 33);
    EXPECT_EQ(list->ScrollPosition(), 32);
    bar->SetValueFromTop(4);
    EXPECT_EQ(bar->Value(), 1);
    EXPECT_EQ(list->ScrollPosition(), 0);
}

TEST(Scroller, Drawing) {
    cScroller bar;
    bar.resize(15, 112);
    bar.SetRowHeight(10);
    bar.SetMaximum(50);
    bar.WidgetTop = 30;
    const QImage look = bar.grab().toImage();
    auto rgb = [&look](int x, int y) { return look.pixelColor(x, y).rgb() & 0xffffff; };
    EXPECT_EQ(rgb(7, 40), 0xdddddd);  // thumb
    EXPECT_EQ(rgb(7, 20), 0x252525);  // track
    EXPECT_EQ(rgb(7, 0), 0xc3c3c3);   // top line
    EXPECT_EQ(rgb(7, 111), 0xc3c3c3); // bottom line
    EXPECT_EQ(rgb(14, 50), 0xc3c3c3); // right line
    EXPECT_EQ(rgb(0, 2), 0x2b2b2b);   // background
    bar.SetMaximum(1);                // hidden: no thumb
    const QImage hidden = bar.grab().toImage();
    EXPECT_EQ(hidden.pixelColor(7, 40).rgb() & 0xffffff, 0x252525u);
}

} // namespace
