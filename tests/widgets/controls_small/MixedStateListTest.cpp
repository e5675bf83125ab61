/*
 * Checks a list box whose rows carry a box with three values, where 0 is unchecked, 1 checked and
 * 2 mixed. The mouse helpers send events to the list's viewport, and the tests read back the box
 * value, the pressed state and the selection. A box changes only when the press and the release
 * fall on the same one; presses elsewhere go on to ordinary row selection. The fixture renders
 * once before any test because the box positions depend on a row height that is known only after
 * painting.
 */
#include "SmallFixture.h"
#include "TestSupport.h"

#include "widgets/controls/MixedStateListbox.h"

#include <gtest/gtest.h>

using namespace small;

namespace {

class MixedStateListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(200, 200);
        // Three rows of 20 pixels fill 60 of the 200 available, which leaves room below them for
        // the test of presses under the last row.
        list.SetDefaultRowHeight(20);
        for (const char* k : {"alpha", "beta", "gamma"}) {
            list.AddRow(k);
        }
        list.OpenControl();
        list.RenderViewport(); // paints once: the row height is known
    }
    // A point on the box of a row (x inside the box span).
    QPoint Box(int row) const { return QPoint(list.CheckboxLeft() + 2, list.CellRect(row, 0).center().y()); }
    // Only the press carries the modifiers, since Release takes none. The Alt results below
    // therefore rest on what was held at the press.
    void Click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint p = Box(row);
        Press(list.viewport(), p.x(), p.y(), mods);
        Release(list.viewport(), p.x(), p.y());
    }
    MixedStateListbox list;
};

TEST_F(MixedStateListTest, ValuesAndTheirRange) {
    EXPECT_EQ(list.ColumnAlignmentOffset(0), 20);
    EXPECT_EQ(list.CheckboxValue(0, 0), 0);
    for (int bad : {-1, 3}) {
        // The value is set to 1 first so that an ignored write can be told from a reset to 0.
        list.SetCheckboxValue(0, 0, 1);
        list.SetCheckboxValue(0, 0, bad);
        EXPECT_EQ(list.CheckboxValue(0, 0), 1);
    }
    list.SetCheckboxValue(0, 0, 2);
    EXPECT_EQ(list.CheckboxValue(0, 0), 2);
}

TEST_F(MixedStateListTest, ClicksCycleTheBox) {
    struct Case {
        int before;
        Qt::KeyboardModifiers mods;
        int after;
    };
    // A plain click turns 0 into 1 and both other values into 0. An Alt click gives 2 whatever the
    // box held, so repeating it does not toggle.
    const Case cases[] = {{0, Qt::NoModifier, 1},  {1, Qt::NoModifier, 0},  {2, Qt::NoModifier, 0},
                          {0, Qt::AltModifier, 2}, {1, Qt::AltModifier, 2}, {2, Qt::AltModifier, 2}};
    for (const Case& c : cases) {
        list.SetCheckboxValue(1, 0, c.before);
        Click(1, c.mods);
        EXPECT_EQ(list.CheckboxValue(1, 0), c.after) << c.before << " " << int(c.mods);
        // A click on a box leaves the row unselected, and no press remains recorded after the
        // release.
        EXPECT_EQ(list.SelCount(), 0);
        EXPECT_EQ(list.PressedRow(), -1);
    }
}

TEST_F(MixedStateListTest, DragOffAndBack) {
    const QPoint p = Box(0);
    Press(list.viewport(), p.x(), p.y());
    EXPECT_TRUE(list.IsPressed());
    Drag(list.viewport(), p.x() + 60, p.y());
    EXPECT_FALSE(list.IsPressed());
    Release(list.viewport(), p.x() + 60, p.y());
    EXPECT_EQ(list.CheckboxValue(0, 0), 0);

    // Over another row's box: no change either.
    Press(list.viewport(), p.x(), p.y());
    const QPoint other = Box(2);
    // The x position fits the box span here and only the row differs, so the row must match as
    // well.
    Drag(list.viewport(), other.x(), other.y());
    Release(list.viewport(), other.x(), other.y());
    EXPECT_EQ(list.CheckboxValue(0, 0), 0);
    EXPECT_EQ(list.CheckboxValue(2, 0), 0);

    // Back onto the same box before the release: it changes.
    Press(list.viewport(), p.x(), p.y());
    Drag(list.viewport(), p.x() + 60, p.y());
    // Leaving the box does not end the press: the row stays remembered, and IsPressed turns true
    // again on return.
    Drag(list.viewport(), p.x(), p.y());
    EXPECT_TRUE(list.IsPressed());
    Release(list.viewport(), p.x(), p.y());
    EXPECT_EQ(list.CheckboxValue(0, 0), 1);
}

TEST_F(MixedStateListTest, PressesOutsideTheBoxOrBelowTheRowsAreNotTaken) {
    // Moving the last row's rectangle down by three row heights gives a point inside the viewport
    // but below all rows.
    const QRect below = list.CellRect(2, 0).translated(0, 60);
    Press(list.viewport(), list.CheckboxLeft() + 2, below.center().y());
    EXPECT_FALSE(list.IsPressed());
    Release(list.viewport(), list.CheckboxLeft() + 2, below.center().y());
    // Outside the span: the list selects the row as usual.
    const QRect text = list.CellRect(1, 0);
    Press(list.viewport(), text.center().x(), text.center().y());
    Release(list.viewport(), text.center().x(), text.center().y());
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.CheckboxValue(1, 0), 0);
}

TEST_F(MixedStateListTest, OwnerTakesThePress) {
    QStringList events;
    // Returning true hands the whole gesture to the owner: the box stays unchanged, and the drag
    // and release still arrive at the handlers.
    list.OnMouseDown = [&](int, int) {
        events << "down";
        return true;
    };
    list.OnMouseDrag = [&](int, int) { events << "drag"; };
    list.OnMouseUp = [&](int, int) { events << "up"; };
    const QPoint p = Box(0);
    Press(list.viewport(), p.x(), p.y());
    Drag(list.viewport(), p.x() + 1, p.y());
    Release(list.viewport(), p.x() + 1, p.y());
    EXPECT_EQ(list.CheckboxValue(0, 0), 0);
    EXPECT_EQ(events, (QStringList{"down", "drag", "up"}));
}

TEST_F(MixedStateListTest, BoxSpanFollowsRowHeightAndHierarchy) {
    EXPECT_EQ(list.CheckboxLeft(), 4);
    EXPECT_EQ(list.CheckboxWidth(), MixedStateListbox::kCheckboxWidth);
    list.SetDefaultRowHeight(16);
    // The new height takes effect with painting, so the list is rendered before the width is read.
    list.RenderViewport();
    EXPECT_EQ(list.CheckboxWidth(), MixedStateListbox::kSmallCheckboxWidth);
    list.SetHierarchical(true);
    EXPECT_EQ(list.CheckboxLeft(), 20);
}

TEST_F(MixedStateListTest, PaintsCheckedAndUncheckedBoxes) {
    list.SetCheckboxValue(0, 0, 1);
    list.SetCheckboxValue(1, 0, 2);
    const QImage img = list.RenderViewport();
    auto boxPixels = [&](int row) {
        const QRect r = list.CellRect(row, 0);
        // Cuts out the 14 pixel box, centred in the 20 pixel row: it starts (20 - 14) / 2 = 3
        // pixels below the row's top.
        QImage box = img.copy(5, r.top() + (20 - 14) / 2, 14, 14);
        return box;
    };
    // A mixed box looks unchecked; a checked one differs.
    EXPECT_EQ(boxPixels(1), boxPixels(2));
    EXPECT_NE(boxPixels(0), boxPixels(2));
}

} // namespace
