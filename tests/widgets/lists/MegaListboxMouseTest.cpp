// Clicks, the list's own double-click rule, option cells, in-cell buttons,
// text hit tests, mouse tracking and drag feedback.

#include "ListFixture.h"

#include "Session.h"
#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "widgets/lists/MegaListboxGeometry.h"

#include <QMimeData>
#include <QTest>
#include <QToolTip>

namespace {

// Collects the list's cell events as texts in the order they arrive. The handlers hold a pointer
// to this object, so it must stay alive, and in place, while the list can still report clicks.
// Clicks answer false and double clicks true, which the tests see again in the result of
// HandleCellClick.
struct ClickLog {
    QStringList events;
    void Attach(MegaListbox& l) {
        l.OnCellClick = [this](int r, int c, int, int) {
            events << QStringLiteral("click %1,%2").arg(r).arg(c);
            return false;
        };
        l.OnCellDoubleClick = [this](int r, int c) {
            events << QStringLiteral("double %1,%2").arg(r).arg(c);
            return true;
        };
        l.OnCellOptionChange = [this](int r, int c, const QString& t, int i) {
            events << QStringLiteral("option %1,%2 %3 %4").arg(r).arg(c).arg(t).arg(i);
        };
    }
};

} // namespace

TEST(MegaListboxMouse, DoubleClickRuleWithTheTickClock) {
    FakeTicks ticks;
    struct Step {
        qint64 at;
        int row;
        int column;
        const char* expected;
    };
    // Time is measured from the click that began the sequence, and a double click does not restart
    // it: 1025 is 25 ticks after 1000 and doubles again, while 1031 is 31 ticks after and becomes
    // the new first click. The last two steps come within 5 ticks but change the row, then the
    // column.
    const Step withRule[] = {
        {1000, 0, 0, "click 0,0"},  {1010, 0, 0, "double 0,0"}, // 10 ticks apart
        {1025, 0, 0, "double 0,0"},                             // still within 30 of the first click
        {1031, 0, 0, "click 0,0"},                              // 31 after the first: a single click
        {1035, 1, 0, "click 1,0"},                              // another cell never doubles
        {1040, 1, 1, "click 1,1"},
    };
    auto l = MakeList(2);
    AddRows(*l, {"a|b", "c|d"});
    l->UseDoubleClick = true;
    ClickLog log;
    log.Attach(*l);
    for (const Step& s : withRule) {
        ticks.now = s.at;
        l->HandleCellClick(s.row, s.column, 3, 3);
        // takeLast also removes the entry, so a step cannot pass on the event of an earlier one.
        EXPECT_EQ(log.events.takeLast(), QString::fromLatin1(s.expected)) << s.at;
    }
    l->UseDoubleClick = false;
    ticks.now = 1041;
    // Just 1 tick after the click on the same cell at 1040, which would double if the rule were
    // on.
    l->HandleCellClick(1, 1, 3, 3);
    EXPECT_EQ(log.events.takeLast(), QStringLiteral("click 1,1"));
    // The click was still recorded: switching the rule on makes the next one a double click.
    l->UseDoubleClick = true;
    ticks.now = 1050;
    EXPECT_TRUE(l->HandleCellClick(1, 1, 3, 3));
    EXPECT_EQ(log.events.takeLast(), QStringLiteral("double 1,1"));
}

TEST(MegaListboxMouse, OptionCellsRouteClicksToThePopup) {
    qvtest::Session session;
    auto l = MakeList(2, 200); // columns 100 wide
    AddRows(*l, {"x|Daily", "y|Daily"});
    l->ActivePopupMenu = std::make_shared<MegaListPopup>();
    l->SetColumnOptions(1, std::make_shared<MegaListOptions>(QStringList{"Daily", "Weekly", "Monthly"}));
    ASSERT_EQ(l->WidthActual(1), 100);
    // The modal answer below reads this by reference, so changing it later changes what the popup
    // returns. An empty text becomes an invalid QVariant, which stands for a dismissed popup.
    QString chosen = QStringLiteral("Weekly");
    int shown = 0;
    session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
        EXPECT_EQ(kind, QStringLiteral("MegaListPopup"));
        EXPECT_FALSE(args.value(QStringLiteral("options")).toStringList().isEmpty());
        ++shown;
        return chosen.isEmpty() ? QVariant() : QVariant(chosen);
    });
    bool showMenuHere = false;
    l->OnShowMenuHere = [&](int, int, int, int) { return showMenuHere; };
    ClickLog log;
    log.Attach(*l);

    struct Case {
        const char* name;
        bool editable;
        int x;
        bool refuse; // ShowMenuHere answers true
        int popups;
        const char* event;
    };
    // The column is 100 wide. In an editable cell the popup opens for x above 80, so 81 shows it
    // and 80 is an ordinary click that leaves the rest of the cell for editing. In a cell that is
    // not editable x does not matter.
    const Case cases[] = {
        {"plain cell, anywhere", false, 5, false, 1, "option 0,1 Weekly 1"},
        {"editable cell, option area", true, 81, false, 1, "option 0,1 Weekly 1"},
        {"editable cell, left of the area", true, 80, false, 0, "click 0,1"},
        {"refused by ShowMenuHere", false, 50, true, 0, "click 0,1"},
    };
    for (const Case& c : cases) {
        l->SetColumnType(1, c.editable ? ListBox::TypeEditable : ListBox::TypeDefault);
        showMenuHere = c.refuse;
        shown = 0;
        log.events.clear();
        // Puts back the text that a previous case may have changed to "Weekly", so the check of
        // the cell after the click speaks for this case alone.
        l->SetCell(0, 1, QStringLiteral("Daily"));
        const bool handled = l->HandleCellClick(0, 1, c.x, 5);
        EXPECT_EQ(shown, c.popups) << c.name;
        // A click that opened the popup counts as handled. Otherwise the result is the false that
        // the log's click handler answers.
        EXPECT_EQ(handled, c.popups == 1) << c.name;
        EXPECT_EQ(log.events, QStringList{QString::fromLatin1(c.event)}) << c.name;
        EXPECT_EQ(l->Cell(0, 1), QLatin1String(c.popups ? "Weekly" : "Daily")) << c.name;
    }

    // Dismissing the popup changes nothing; equal texts answer the last of them.
    l->SetColumnType(1, ListBox::TypeDefault);
    showMenuHere = false;
    log.events.clear();
    chosen.clear();
    l->HandleCellClick(1, 1, 5, 5);
    EXPECT_TRUE(log.events.isEmpty());
    l->SetColumnOptions(1, std::make_shared<MegaListOptions>(QStringList{"abc", "ABC"}));
    // The answer is a text here, and it is looked up without regard to case: "abc" fits both
    // options, so the last one, "ABC" at 1, is reported.
    chosen = QStringLiteral("abc");
    l->HandleCellClick(1, 1, 5, 5);
    EXPECT_EQ(log.events.takeLast(), QStringLiteral("option 1,1 ABC 1"));
    // The menu itself answers the row it showed, so alike texts stay apart;
    // a row it never had chooses nothing.
    for (const int row : {0, 1, 2, -1}) {
        // Answers with a number instead of a text, which picks the option by its position. With
        // two options, 0 and 1 are valid while 2 and -1 are outside the list and raise no event.
        session.AnswerModals(
            [row](const QString&, const QVariantMap&) -> std::optional<QVariant> { return QVariant(row); });
        log.events.clear();
        l->HandleCellClick(1, 1, 5, 5);
        const QString expected = row == 0   ? QStringLiteral("option 1,1 abc 0")
                                 : row == 1 ? QStringLiteral("option 1,1 ABC 1")
                                            : QString();
        // value(0) yields an empty string for an empty log, so the two rows that choose nothing
        // can be compared in the same way as the others.
        EXPECT_EQ(log.events.value(0), expected) << row;
    }

    // Column 0 has no options; columns beyond the options list neither.
    l->HandleCellClick(0, 0, 5, 5);
    EXPECT_EQ(log.events.takeLast(), QStringLiteral("click 0,0"));
    EXPECT_EQ(l->ColumnOptions(0), nullptr);
    EXPECT_EQ(l->ColumnOptions(7), nullptr);
    // Passing null takes the options away, and the cell goes back to reporting plain clicks.
    l->SetColumnOptions(1, nullptr);
    l->HandleCellClick(0, 1, 5, 5);
    EXPECT_EQ(log.events.takeLast(), QStringLiteral("click 0,1"));
}

TEST(MegaListboxMouse, OptionCellWithoutPopupMenuBeepsAndTellsTheDeveloper) {
    auto l = MakeList(2, 200);
    l->setObjectName(QStringLiteral("LSTFilters"));
    AddRows(*l, {"x|Daily"});
    l->SetColumnOptions(1, std::make_shared<MegaListOptions>(QStringList{"Daily"}));
    ClickLog log;
    log.Attach(*l);
    // The message log belongs to Dialogs and not to this list, so entries left from elsewhere
    // would upset the count of 2 below.
    Dialogs::ClearMessageLog();
    // The click counts as handled even though no popup could be shown, so no click event follows.
    // The message is repeated for the second click and names the list by its object name.
    EXPECT_TRUE(l->HandleCellClick(0, 1, 5, 5));
    EXPECT_TRUE(l->HandleCellClick(0, 1, 5, 5));
    ASSERT_EQ(Dialogs::MessageLog().size(), 2);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("No popupmenu was set for LSTFilters"));
    EXPECT_TRUE(log.events.isEmpty());
}

TEST(MegaListboxMouse, InCellButtonsAreHitWhereTheyAreDrawn) {
    auto l = MakeList(1, 200, 240, 24);
    AddRows(*l, {"one", "two", "three"});
    auto b0 = std::make_shared<cListButton>();
    auto b1 = std::make_shared<cListButton>();
    b1->Caption = QStringLiteral("Go");
    l->AddButton(b0);
    l->AddButton(b1);
    // This handler supplies the caption of button 0, while button 1 uses its own "Go". The text
    // "*NoButton*" drops button 0 from row 1.
    l->OnGetButtonCaption = [](int row) { return row == 1 ? QStringLiteral("*NoButton*") : QStringLiteral("12"); };

    // The slots of row 0: button 0 ends 5 pixels from the right edge, button 1 5 pixels left of it.
    const auto slots = l->ButtonSlots(0, 200);
    // Slots are laid out from the right edge leftwards, so in a width of 200 button 0 ends at 195
    // and button 1 ends 5 pixels before button 0 begins.
    ASSERT_EQ(slots.size(), 2);
    EXPECT_EQ(slots[0].left + slots[0].width, 195);
    EXPECT_EQ(slots[1].left + slots[1].width, slots[0].left - 5);
    // Row 1 has no caption for button 0: button 1 moves into its place.
    const auto row1 = l->ButtonSlots(1, 200);
    ASSERT_EQ(row1.size(), 1);
    EXPECT_EQ(row1[0].index, 1);
    EXPECT_EQ(row1[0].left + row1[0].width, 195);

    // Rows are 24 high, so 12 is the middle of row 0 and 36 the middle of row 1.
    const int y0 = 12, y1 = 36;
    struct Case {
        int x;
        int y;
        cListButton* expected;
    };
    // A slot covers left up to, but not including, left + width: the last pixel inside hits and
    // the next one is already the gap. The y of 77 would be row 3, which does not exist.
    const Case cases[] = {
        {slots[0].left, y0, b0.get()},
        {slots[0].left + slots[0].width - 1, y0, b0.get()},
        {slots[0].left + slots[0].width, y0, nullptr}, // the gap
        {slots[1].left, y0, b1.get()},
        {slots[1].left - 1, y0, nullptr},
        {row1[0].left + 1, y1, b1.get()},
        {slots[0].left + 1, 24 * 3 + 5, nullptr}, // below the last row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l->InButton(c.x, c.y).get(), c.expected) << c.x << "," << c.y;
    }

    // The pixels: painted rows show button bodies exactly in the hit ranges.
    const QImage img = l->RenderViewport();
    const QColor body(0x88, 0x99, 0xBC);
    const int midY = 12;
    EXPECT_EQ(img.pixelColor(slots[0].left + slots[0].width / 2, midY - 6).rgb(), body.rgb());
    EXPECT_NE(img.pixelColor(slots[0].left + slots[0].width + 2, midY).rgb(), body.rgb());
    EXPECT_EQ(img.pixelColor(slots[1].left + 8, midY - 6).rgb(), body.rgb());
}

TEST(MegaListboxMouse, ButtonActionNeedsAPressOnAButtonAndAShortMove) {
    auto l = MakeList(1, 200, 240, 24);
    AddRows(*l, {"one", "two"});
    auto b = std::make_shared<cListButton>();
    b->Caption = QStringLiteral("Edit");
    b->Tag = 7;
    l->AddButton(b);
    const auto slot = l->ButtonSlots(0, 200).at(0);
    // The slot was computed for row 0 but is used at y 30, in row 1. That works because both rows
    // show the same caption and so have the same layout.
    const int x = slot.left + 10, y = 30; // row 1
    QStringList events;
    l->OnListButtonAction = [&](cListButton& button, int row) {
        events << QStringLiteral("button %1 row %2").arg(button.Tag.toInt()).arg(row);
    };
    l->OnMouseUp = [&](int, int) { events << QStringLiteral("up"); };
    l->OnMouseDown = [&](int, int) {
        events << QStringLiteral("down");
        return false;
    };

    // A press on a button answers true and does not call OnMouseDown, which is why "down" is
    // missing from the events.
    EXPECT_TRUE(l->HandleMouseDown(x, y));
    // A move of 5 pixels still triggers the button and 6 no longer does. The action comes before
    // OnMouseUp, which is called in either case.
    l->HandleMouseUp(x + 5, y);
    EXPECT_EQ(events, (QStringList{"button 7 row 1", "up"}));
    events.clear();
    EXPECT_TRUE(l->HandleMouseDown(x, y));
    l->HandleMouseUp(x - 6, y);
    EXPECT_EQ(events, QStringList{"up"});
    events.clear();
    EXPECT_FALSE(l->HandleMouseDown(10, y)); // not on a button
    // The release is over the button but the press was not, so no action follows.
    l->HandleMouseUp(x, y);
    EXPECT_EQ(events, (QStringList{"down", "up"}));
}

TEST(MegaListboxMouse, CursorOverTextMeasuresFromTheColumnsLeftEdge) {
    auto l = MakeList(2, 400);
    l->SetColumnType(1, ListBox::TypeCheckBox);
    AddRows(*l, {"Keyword|Keyword"});
    // Serves only as a surface for Graphics to measure text on; its size has no effect on the
    // width. The list's own font must be set for the numbers to agree.
    QImage scratch(2, 2, QImage::Format_ARGB32_Premultiplied);
    Graphics g(&scratch);
    g.SetTextFont(l->TextFont());
    const int w = static_cast<int>(g.StringWidth(QStringLiteral("Keyword")));
    // The text area ends between 10 and 12 pixels past the text width. The value 11 is left
    // untested, as the width was cut to a whole number above.
    EXPECT_TRUE(l->CursorOverText(w + 10, 10));
    EXPECT_FALSE(l->CursorOverText(w + 12, 10));
    const int left1 = l->ColumnLeft(1);
    EXPECT_TRUE(l->CursorOverText(left1 + w + 30, 10)); // check-box column: 20 more
    EXPECT_FALSE(l->CursorOverText(left1 + w + 32, 10));
    EXPECT_FALSE(l->CursorOverText(5, 100)); // no row
}

TEST(MegaListboxMouse, DoubleClickTogglesFolderAndReportsTheRow) {
    auto l = MakeList();
    l->SetHierarchical(true);
    l->AddFolder(QStringLiteral("group"));
    l->OnExpandRow = [&](int) { l->AddRow(QStringLiteral("child")); };
    QList<int> rows;
    l->OnDoubleClick = [&](int row) { rows << row; };
    l->HandleDoubleClick();
    EXPECT_EQ(rows, QList<int>{-1}); // no selection
    l->SetListIndex(0);
    // With the folder selected, the double click first expands it, adding the child, and reports
    // row 0.
    l->HandleDoubleClick();
    EXPECT_TRUE(l->Expanded(0));
    EXPECT_EQ(l->ListCount(), 2);
    // Stops the toggle but not the report: the folder stays expanded and row 0 is logged again.
    l->PreventExpandingOnDBClick = true;
    l->HandleDoubleClick();
    EXPECT_TRUE(l->Expanded(0));
    EXPECT_EQ(rows, (QList<int>{-1, 0, 0}));
    // Reports the selected row without toggling the folder. Unlike HandleDoubleClick it stays
    // silent with no selection, so the two calls add a single 0.
    l->CallDoubleClick();
    l->SetListIndex(-1);
    l->CallDoubleClick();
    EXPECT_EQ(rows, (QList<int>{-1, 0, 0, 0}));
}

TEST(MegaListboxMouse, MouseTrackingReportsCellsEnteredAndLeaving) {
    auto l = MakeList(2, 200);
    AddRows(*l, {"a|b", "c|d"});
    QStringList events;
    l->OnCellMouseEnter = [&](int r, int c) { events << QStringLiteral("enter %1,%2").arg(r).arg(c); };
    l->OnCellMouseOut = [&] { events << QStringLiteral("out"); };
    int over = 0;
    l->OnCellMouseOver = [&](int, int) { ++over; };
    QEnterEvent enter(QPointF(10, 5), QPointF(10, 5), QPointF(10, 5));
    QApplication::sendEvent(l.get(), &enter);
    // Entering the widget alone does not set a current row; that takes a mouse move.
    EXPECT_EQ(l->CurrentRow(), -1);
    l->HandleMouseMove(10, 5);
    l->HandleMouseMove(12, 6);
    l->HandleMouseMove(150, 30);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(l.get(), &leave);
    // The first two moves stay in cell 0,0 and raise one enter, though all three count as "over".
    // Going straight to 1,1 raises no "out"; that comes when the mouse leaves the list, which also
    // resets the current row.
    EXPECT_EQ(events, (QStringList{"enter 0,0", "enter 1,1", "out"}));
    EXPECT_EQ(over, 3);
    EXPECT_EQ(l->CurrentRow(), -1);
}

TEST(MegaListboxMouse, DragFeedbackScrollsMarksAndDeliversEveryItem) {
    auto l = MakeList(1, 200, 240, 24); // 10 rows fit
    for (int i = 0; i < 50; ++i) {
        l->AddRow(QString::number(i));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a"), QUrl::fromLocalFile("/tmp/b"), QUrl::fromLocalFile("/tmp/c")});
    DragItem item(&data);
    QList<int> over;
    l->OnDraggingOverRow = [&](int r) { over << r; };

    EXPECT_FALSE(l->HandleDragOver(5, 30, item, DragItem::ActionCopy)); // without feedback: nothing
    EXPECT_EQ(l->dragOverRow, -1);
    EXPECT_TRUE(over.isEmpty());

    // The flag switches on the marking of rows and the scrolling. HandleDragOver still answers
    // false, as true is the answer for a refused row.
    l->EnableDragFeedback = true;
    EXPECT_FALSE(l->HandleDragOver(5, 30, item, DragItem::ActionCopy));
    EXPECT_EQ(l->dragOverRow, 1);
    EXPECT_EQ(l->droppedOnRow, 1);
    const int bottom = l->viewport()->height();
    l->HandleDragOver(5, bottom - 14, item, DragItem::ActionCopy); // 10 pixels deep in the last row band
    // The list scrolls by as many rows as the mouse is pixels deep in the last row band: with 240
    // pixels, y 226 is 10 below the band's start at 216, so the position goes from 0 to 10.
    EXPECT_EQ(l->ScrollPosition(), 10);

    bool refuse = true;
    l->OnPreventHighlightOnDragOver = [&](int, DragItem&) { return refuse; };
    // A refusal answers true and clears both the highlighted row and the drop row, so no earlier
    // target is left behind.
    EXPECT_TRUE(l->HandleDragOver(5, 30, item, DragItem::ActionCopy));
    EXPECT_EQ(l->dragOverRow, -1);
    EXPECT_EQ(l->droppedOnRow, -1);
    refuse = false;
    l->HandleDragOver(5, 30, item, DragItem::ActionCopy);
    const int target = l->droppedOnRow;
    // The point y 30 lies in the second visible row, and the list is scrolled by 10, so the target
    // is row 10 + 1 = 11.
    EXPECT_EQ(target, 11);

    QStringList drops;
    l->OnDroppedOnRow = [&](int row, DragItem& i) { drops << QStringLiteral("%1 %2").arg(row).arg(i.FilePath()); };
    // One call walks through the three files in their order, reporting each for the same row, and
    // clears the two row marks afterwards.
    l->HandleDropObject(item, DragItem::ActionCopy);
    EXPECT_EQ(drops, (QStringList{"11 /tmp/a", "11 /tmp/b", "11 /tmp/c"}));
    EXPECT_EQ(l->dragOverRow, -1);
    EXPECT_EQ(l->droppedOnRow, -1);

    l->HandleDragOver(5, 30, item, DragItem::ActionCopy);
    l->HandleDragExit(item, DragItem::ActionCopy);
    EXPECT_EQ(l->dragOverRow, -1);
    EXPECT_EQ(l->droppedOnRow, 11); // a drag exit leaves the last drop row
}

TEST(MegaListboxMouse, HelpTagShowsTextsWiderThanTheirColumn) {
    auto l = MakeList(2, 200);
    // Column 0 gets 40 pixels, too few for its text, and column 1 takes the rest, where "short"
    // fits.
    l->SetColumnWidths(QStringLiteral("40,*"));
    AddRows(*l, {"a rather long keyword text|short"});
    l->HandleMouseMove(10, 5);
    EXPECT_FALSE(QToolTip::isVisible()); // ShowHelpTag is off
    l->ShowHelpTag = true;
    // Repeats the same position on purpose: the help tag is decided on a move within the same cell
    // too, not just on entering it.
    l->HandleMouseMove(10, 5);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("a rather long keyword text"));
    l->HandleMouseMove(100, 5); // fits its column
    // Qt may hide a tooltip with a short delay, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(qvtest::WaitUntil([] { return !QToolTip::isVisible(); }));
}
