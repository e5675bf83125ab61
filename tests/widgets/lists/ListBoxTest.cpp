// The run-time list control under MegaListbox: widths text, cells, hierarchy,
// sorting, selection by mouse and keys, in-place editing and drag data.

#include "widgets/base/ListBox.h"
#include "runtime/RuntimeException.h"
#include "widgets/base/ListBoxColumns.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Builds a visible list for a test. The fixed row height of 20 and the fixed size let tests work
// with plain pixel positions: at the default height of 200, with no heading, y 190 falls in the
// tenth row.
std::unique_ptr<ListBox> Shown(int columns, int width = 300, int height = 200) {
    auto l = std::make_unique<ListBox>();
    l->SetColumnCount(columns);
    l->SetDefaultRowHeight(20);
    l->resize(width, height);
    l->show();
    // Resizing and showing may leave events queued; they are delivered here, so that the test
    // starts from a list that has already handled them.
    QApplication::sendPostedEvents();
    return l;
}

// The middle of a cell in viewport coordinates, ready to pass to a mouse click. The list is asked
// at the moment of the call, so the cell must exist by then.
QPoint CellCentre(ListBox& l, int row, int column) {
    return l.CellRect(row, column).center();
}

} // namespace

// Fixed and percentage entries are taken out of the available width first, and the stars divide
// what is left by weight.
TEST(ListBoxColumns, WidthsTextGivesActualWidths) {
    struct Case {
        const char* text;
        int columns;
        int available;
        QList<int> widths;
    };
    // In "173,50,*" the star gets 400 - 173 - 50 = 177. In "50%,*" half of 301 is cut to 150 and
    // the star takes 151, so the odd pixel is not lost.
    const Case cases[] = {
        {"100%", 1, 300, {300}},
        {"173,50,*", 3, 400, {173, 50, 177}},
        {"50%,*", 2, 301, {150, 151}},
        {"", 2, 300, {150, 150}},             // no entries: every column takes a share
        {"2*,*", 2, 300, {200, 100}},         // weighted shares
        {"300,200,*", 3, 400, {300, 200, 0}}, // nothing left for the star
        {"25% 25%", 3, 200, {50, 50, 100}},   // blanks separate too; the missing entry is "*"
        {"abc", 1, 90, {90}},                 // nonsense counts as "*"
        {"*,*,*", 3, 100, {33, 33, 34}},      // the last star takes the rounding
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListBoxColumns::ActualWidths(QString::fromLatin1(c.text), c.columns, c.available), c.widths)
            << c.text;
    }
    // Setting one column to pixels leaves the other entries as they were written. When the text
    // has too few entries, stars fill the places before the column: column 2 of an empty text
    // gives "*,*,10".
    EXPECT_EQ(ListBoxColumns::WithPixelWidth(QStringLiteral("50%,*"), 1, 80), QStringLiteral("50%,80"));
    EXPECT_EQ(ListBoxColumns::WithPixelWidth(QString(), 2, 10), QStringLiteral("*,*,10"));
}

// Room shared by what the columns' texts need: a cut column takes from those
// with room beyond their own need, the total holds, a hidden column stays hidden.
TEST(ListBoxColumns, RoomIsSharedByWhatTheTextsNeed) {
    struct Case {
        const char* what;
        QList<int> widths;
        QList<int> needs;
        QList<int> shared;
    };
    // In the first case the columns lack 130 and 6 pixels, and the third gives those 136 of its
    // 400 spare ones: 500 - 136 = 364. Where room is short it is split by what each column lacks:
    // 20 spare pixels against 100 and 50 missing become 13 and 7. Givers are charged by their
    // spare room in the same way: 60 pixels from 100 and 20 spare are 50 and 10.
    const Case cases[] = {
        {"the found address takes the title's room", {170, 44, 500}, {300, 50, 100}, {300, 50, 364}},
        {"room short: each cut column gets its part", {100, 100, 120}, {200, 150, 100}, {113, 107, 100}},
        {"room short: a roomy column keeps its need", {100, 300}, {400, 250}, {150, 250}},
        {"every text fits: nothing moves", {100, 200}, {80, 150}, {100, 200}},
        {"nothing to give: nothing moves", {100, 200}, {150, 250}, {100, 200}},
        {"a hidden column stays hidden", {0, 100, 300}, {90, 150, 100}, {0, 150, 250}},
        {"two roomy columns give by their room", {50, 200, 100}, {110, 100, 80}, {110, 150, 90}},
    };
    for (const Case& c : cases) {
        const QList<int> shared = ListBoxColumns::Shared(c.widths, c.needs);
        EXPECT_EQ(shared, c.shared) << c.what;
        // Sharing only moves pixels between columns, so the sum must come out exactly as it went
        // in, whatever the rounding did.
        EXPECT_EQ(std::accumulate(shared.begin(), shared.end(), 0),
                  std::accumulate(c.widths.begin(), c.widths.end(), 0))
            << c.what;
    }
}

// Floors (a heading whole, a readable start) are kept before any text: a
// column under its floor takes first what others have beyond their needs,
// then what they have beyond their floors; floors the room cannot hold widen
// the table. A floor counts only as far as the column's texts need it.
TEST(ListBoxColumns, FloorsAreKeptBeforeAnyText) {
    struct Case {
        const char* what;
        QList<int> widths;
        QList<int> needs;
        QList<int> floors;
        QList<int> shared;
    };
    // First case: the third column lacks 30 to its floor of 40, and the second gives them out of
    // the 100 beyond its need. The 70 still spare then go to the first and third columns, which
    // lack 200 and 20, as 63 and 7, making 163 and 47. In the second case nobody has room beyond a
    // need, so the 50 pixels come from what the first column has above its floor.
    const Case cases[] = {
        {"a floor from room beyond a need, then the texts share",
         {100, 200, 10},
         {300, 100, 60},
         {80, 50, 40},
         {163, 100, 47}},
        {"room short: a floor from room beyond another's floor", {200, 100}, {300, 250}, {100, 150}, {150, 150}},
        {"floors the room cannot hold widen the table", {60, 40}, {100, 80}, {70, 60}, {70, 60}},
        {"a zero-wide column with a floor is shown, one without stays hidden",
         {0, 300, 0},
         {90, 100, 50},
         {0, 50, 40},
         {0, 250, 50}},
        {"a floor past the column's need holds only to its need", {300, 10}, {100, 30}, {50, 80}, {280, 30}},
        {"no floors: shared as by the needs alone", {170, 44, 500}, {300, 50, 100}, {0, 0, 0}, {300, 50, 364}},
    };
    for (const Case& c : cases) {
        const QList<int> shared = ListBoxColumns::Shared(c.widths, c.needs, c.floors);
        EXPECT_EQ(shared, c.shared) << c.what;
        int floors = 0;
        for (int i = 0; i < c.widths.size(); ++i) {
            // The widest total the floors can justify: each column at its present width or at its
            // floor, whichever is larger, with the floor capped by the need. For widths 60 and 40
            // with floors 70 and 60 that is 130, so the table may grow from 100 to 130 and no
            // further.
            floors += std::max(c.widths[i], std::min(c.floors[i], c.needs[i]));
        }
        const int total = std::accumulate(shared.begin(), shared.end(), 0);
        EXPECT_GE(total, std::accumulate(c.widths.begin(), c.widths.end(), 0)) << c.what;
        EXPECT_LE(total, floors) << c.what;
    }
}

// Covers reading and writing single cells, the joined texts that an index of -1 asks for, and the
// errors for rows that do not exist.
TEST(ListBox, CellsRowsAndWholeTexts) {
    auto l = Shown(3);
    l->AddRow(QStringList{"a", "b", "c"});
    l->AddRow(QStringList{"d"});
    EXPECT_EQ(l->ListCount(), 2);
    EXPECT_EQ(l->LastIndex(), 1);
    // The second row was given one text for three columns; its other cells read as empty instead
    // of failing.
    EXPECT_EQ(l->Cell(1, 2), QString());
    EXPECT_EQ(l->Cell(0, -1), QStringLiteral("a\tb\tc"));
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("a\rd"));
    // Columns are joined by tabs and rows by carriage returns. A short row still contributes its
    // empty cells, hence the two tabs after "d", so every line has the same number of fields.
    EXPECT_EQ(l->Cell(-1, -1), QStringLiteral("a\tb\tc\rd\t\t"));
    l->SetCellTag(1, 1, 42);
    l->SetRowTag(0, QStringLiteral("tag"));
    EXPECT_EQ(l->CellTag(1, 1).toInt(), 42);
    EXPECT_EQ(l->RowTag(0).toString(), QStringLiteral("tag"));
    l->SetCellState(0, 0, ListBox::CheckedStateIndeterminate);
    // The indeterminate state does not count as checked; only the full checked state makes
    // CellCheck true.
    EXPECT_FALSE(l->CellCheck(0, 0));
    l->SetCellCheck(0, 0, true);
    EXPECT_EQ(l->CellState(0, 0), ListBox::CheckedStateChecked);
    EXPECT_THROW(l->Cell(2, 0), OutOfBoundsException);
    EXPECT_THROW(l->SetListIndex(5), OutOfBoundsException);
    l->InsertRow(0, QStringLiteral("first"));
    EXPECT_EQ(l->List(0), QStringLiteral("first"));
    // LastIndex is the row added most recently, not the bottom one: after the insertion at 0 it is
    // 0, although the list holds three rows.
    EXPECT_EQ(l->LastIndex(), 0);
    l->DeleteAllRows();
    EXPECT_EQ(l->ListCount(), 0);
    EXPECT_EQ(l->LastIndex(), -1);
}

TEST(ListBox, AddRowsAppendsAsAddRowDoesWithItsTags) {
    auto l = Shown(2, 300, 200); // ten rows of 20 pixels fit
    l->AddRow(QStringList{"before", "x"});
    QStringList texts;
    for (int i = 0; i < 500; ++i) {
        texts << QStringLiteral("row %1").arg(i);
    }
    // Tags are matched to texts by position, starting with the first new row. Row 3 holds the
    // third text, which has no tag left, so its tag is invalid.
    l->AddRows(texts, {QVariant(qint64(7)), QVariant(QStringLiteral("t"))}); // fewer tags than texts
    ASSERT_EQ(l->ListCount(), 501);
    EXPECT_EQ(l->LastIndex(), 500);
    EXPECT_EQ(l->List(1), QStringLiteral("row 0"));
    EXPECT_EQ(l->List(500), QStringLiteral("row 499"));
    EXPECT_EQ(l->Cell(1, 1), QString());
    EXPECT_EQ(l->CellTag(1, 0).toLongLong(), 7);
    EXPECT_EQ(l->CellTag(2, 0).toString(), QStringLiteral("t"));
    EXPECT_FALSE(l->CellTag(3, 0).isValid());
    EXPECT_EQ(l->RowDepth(500), 0);
    // The view was brought up to date at the end: the last row can be scrolled to.
    l->ScrollToRow(500);
    EXPECT_GE(l->ScrollPosition() + l->VisibleRowCount(), 501);
    // With 501 rows and about ten in view the scroll range must end near 491; the looser bound
    // leaves room for small differences in how many rows fit.
    EXPECT_GT(l->verticalScrollBar()->maximum(), 480);
    // An empty batch is allowed and changes nothing.
    l->AddRows({});
    EXPECT_EQ(l->ListCount(), 501);

    // Inside ExpandRow the rows are the expanding row's children, in order.
    auto tree = Shown(1);
    tree->SetHierarchical(true);
    tree->AddFolder(QStringLiteral("Fruit"));
    tree->AddFolder(QStringLiteral("Vegetables"));
    // The handler runs inside SetExpanded, and that is what turns rows added here into children
    // placed directly below the folder instead of at the end of the list.
    tree->OnExpandRow = [&](int) { tree->AddRows({QStringLiteral("apple"), QStringLiteral("pear")}); };
    tree->SetExpanded(0, true);
    ASSERT_EQ(tree->ListCount(), 4);
    EXPECT_EQ(tree->Cell(-1, 0), QStringLiteral("Fruit\rapple\rpear\rVegetables"));
    EXPECT_EQ(tree->RowDepth(2), 1);
}

// The list holds no children for a closed folder: the owner supplies them in OnExpandRow each time
// it opens, and collapsing removes them again.
TEST(ListBox, FoldersExpandThroughTheOwnerAndCollapse) {
    auto l = Shown(1);
    l->SetHierarchical(true);
    l->AddFolder(QStringLiteral("Fruit"));
    l->AddFolder(QStringLiteral("Vegetables"));
    // Both rows go in below the expanding one, so its index stays valid and the second call still
    // reads the folder's own text.
    l->OnExpandRow = [&](int row) {
        l->AddRow(l->List(row) + QStringLiteral(" 1"));
        l->AddRow(l->List(row) + QStringLiteral(" 2"));
    };
    int collapsed = -1;
    l->OnCollapseRow = [&](int row) { collapsed = row; };
    l->SetExpanded(0, true);
    ASSERT_EQ(l->ListCount(), 4);
    EXPECT_EQ(l->List(1), QStringLiteral("Fruit 1"));
    EXPECT_EQ(l->RowDepth(1), 1);
    EXPECT_EQ(l->List(3), QStringLiteral("Vegetables"));
    l->AddRow(QStringLiteral("Loose")); // outside ExpandRow: appended at the top level
    EXPECT_EQ(l->RowDepth(4), 0);
    // Collapsing takes away the two children and nothing else: five rows become three, and
    // "Vegetables" moves up from row 3 to row 1.
    l->SetExpanded(0, false);
    EXPECT_EQ(collapsed, 0);
    EXPECT_EQ(l->ListCount(), 3);
    EXPECT_EQ(l->List(1), QStringLiteral("Vegetables"));
}

TEST(ListBox, SortUsesTheCompareHookAndKeepsChildrenAndSelection) {
    auto l = Shown(2);
    for (const char* t : {"10", "9", "100"}) {
        l->AddRow(QStringList{QString::fromLatin1(t), QStringLiteral("x")});
    }
    // The selection belongs to the row, not to the position: "9" moves to index 0 in the first
    // sort and to index 2 once the hook puts the largest first.
    l->SetListIndex(1); // "9"
    l->SetSortedColumn(0);
    l->Sort(); // texts as people read them: numbers by value
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("9\r10\r100"));
    EXPECT_EQ(l->ListIndex(), 0);
    // Returning true tells the list to use the result set here; a negative one places row a first.
    // For 100 against 9 it is 9 - 100 = -91, so 100 leads.
    l->OnCompareRows = [&](int a, int b, int col, int& result) {
        result = l->Cell(b, col).toInt() - l->Cell(a, col).toInt(); // largest first
        return true;
    };
    l->Sort();
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("100\r10\r9"));
    EXPECT_EQ(l->ListIndex(), 2);
    // The direction applies to the hook's answer as well, so descending turns its largest-first
    // order into smallest first.
    l->SetColumnSortDirection(0, ListBox::SortDescending);
    l->Sort();
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("9\r10\r100"));

    auto h = Shown(1);
    h->SetHierarchical(true);
    // The children are inserted in the wrong order under the folder that sorts last, so the result
    // shows both levels at work: folders are ordered among themselves, and each takes its children
    // along, sorted within it.
    h->InsertFolder(0, QStringLiteral("b"));
    h->InsertRow(1, QStringLiteral("b-z"), 1);
    h->InsertRow(2, QStringLiteral("b-a"), 1);
    h->InsertFolder(3, QStringLiteral("a"));
    h->SetSortedColumn(0);
    h->Sort();
    EXPECT_EQ(h->Cell(-1, 0), QStringLiteral("a\rb\rb-a\rb-z"));
}

TEST(ListBox, HeadingClickSortsUnlessSortColumnAnswersTrue) {
    auto l = Shown(1);
    l->SetHasHeading(true);
    l->SetHeading(0, QStringLiteral("Name"));
    for (const char* t : {"b", "C", "a"}) {
        l->AddRow(QString::fromLatin1(t));
    }
    // The handler captures this by reference, so changing it later changes the answer without
    // installing a new handler.
    bool refuse = true;
    int asked = -1;
    l->OnSortColumn = [&](int c) {
        asked = c;
        return refuse;
    };
    // A y of 5 lies in the heading. The owner is asked first, and its true leaves the rows in
    // their original order.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("b\rC\ra"));
    refuse = false;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    // "C" comes after "b", as people read it; comparing plain character codes would put the
    // capital first.
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("a\rb\rC"));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 5)); // again: the other way
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("C\rb\ra"));
}

TEST(ListBox, MouseAndKeysSelectRows) {
    auto l = Shown(1);
    l->SetSelectionType(ListBox::SelectionMultiple);
    for (int i = 0; i < 6; ++i) {
        l->AddRow(QString::number(i));
    }
    int changes = 0;
    l->OnChange = [&] { ++changes; };
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, CellCentre(*l, 1, 0));
    EXPECT_EQ(l->ListIndex(), 1);
    // Shift extends the selection from the row clicked before, giving rows 1 to 3; the control
    // click that follows takes row 2 out and leaves two.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(*l, 3, 0));
    EXPECT_EQ(l->SelCount(), 3);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*l, 2, 0));
    EXPECT_EQ(l->SelCount(), 2);
    EXPECT_FALSE(l->Selected(2));
    // One change per click, even though the shift click selected two more rows at once.
    EXPECT_EQ(changes, 3);
    // Six rows of 20 pixels end at y 120, so this click hits no row and clears the selection.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 190)); // below the rows: none
    EXPECT_EQ(l->SelCount(), 0);
    l->setFocus();
    // With nothing selected, the down arrow starts at the first row.
    QTest::keyClick(l.get(), Qt::Key_Down);
    EXPECT_EQ(l->ListIndex(), 0);
    QTest::keyClick(l.get(), Qt::Key_Down);
    QTest::keyClick(l.get(), Qt::Key_Up);
    EXPECT_EQ(l->ListIndex(), 0);
    int keyAsked = 0;
    // The hook sees the key before the list acts on it, as a one-character string. Returning true
    // uses the key up, so the selection stays on row 0.
    l->OnKeyDown = [&](const QString& key) {
        ++keyAsked;
        return key == QString(QChar(31)); // takes the down arrow
    };
    QTest::keyClick(l.get(), Qt::Key_Down);
    EXPECT_EQ(keyAsked, 1);
    EXPECT_EQ(l->ListIndex(), 0);
}

TEST(ListBox, CheckBoxClicksToggleAndRaiseCellAction) {
    auto l = Shown(2);
    l->SetColumnType(0, ListBox::TypeCheckBox);
    l->AddRow(QStringList{"one", "x"});
    QList<QPair<int, int>> actions;
    l->OnCellAction = [&](int r, int c) { actions << qMakePair(r, c); };
    const QRect cell = l->CellRect(0, 0);
    // Aims 8 pixels in from the cell's left edge, where the check box is drawn; the centre of the
    // cell would hit the text.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    EXPECT_TRUE(l->CellCheck(0, 0));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0], qMakePair(0, 0));
    EXPECT_EQ(l->SelCount(), 0); // the box, not the row
}

TEST(ListBox, EditingCommitsOnReturnAndCancelsOnEscape) {
    auto l = Shown(2);
    l->AddRow(QStringList{"a", "old"});
    QStringList log;
    l->OnCellGotFocus = [&](int r, int c) { log << QStringLiteral("got %1,%2").arg(r).arg(c); };
    // Logs the cell's text at the time of the call, which shows whether the new value was already
    // stored when the focus was lost.
    l->OnCellLostFocus = [&](int r, int c) { log << QStringLiteral("lost %1,%2 %3").arg(r).arg(c).arg(l->Cell(r, c)); };
    l->OnCellAction = [&](int r, int c) { log << QStringLiteral("action %1,%2").arg(r).arg(c); };
    l->EditCell(0, 1);
    ASSERT_NE(l->ActiveCell(), nullptr);
    EXPECT_EQ(l->ActiveCell()->SelText(), QStringLiteral("old"));
    l->ActiveCell()->SetSelStart(1);
    // A length past the end is cut to the text: from position 1 of "old" only "ld" remains.
    l->ActiveCell()->SetSelLength(99);
    EXPECT_EQ(l->ActiveCell()->SelText(), QStringLiteral("ld"));
    QLineEdit* edit = l->ActiveCell()->Widget();
    edit->setText(QStringLiteral("new"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(l->ActiveCell(), nullptr);
    EXPECT_EQ(l->Cell(0, 1), QStringLiteral("new"));
    l->EditCell(0, 1);
    l->ActiveCell()->SetText(QStringLiteral("dropped"));
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Escape);
    EXPECT_EQ(l->Cell(0, 1), QStringLiteral("new"));
    // Return stores the text, then reports the lost focus, then the action. Escape reports the
    // lost focus with the old text kept and raises no action.
    EXPECT_EQ(log, (QStringList{"got 0,1", "lost 0,1 new", "action 0,1", "got 0,1", "lost 0,1 new"}));
    // Carries out any deletions still deferred, since no event loop runs here to do it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ListBox, DragDataCarriesRowsFromOneListToAnother) {
    DragItem out;
    out.AddRow(2, QStringLiteral("alpha"));
    out.AddRow(5, QStringLiteral("beta"));
    // The test owns the data and keeps it alive while the second item reads from it.
    std::unique_ptr<QMimeData> data(out.ToMimeData());
    EXPECT_EQ(data->text(), QStringLiteral("alpha\rbeta"));
    DragItem in(data.get());
    ASSERT_EQ(in.ItemCount(), 2);
    EXPECT_EQ(in.Row(), 2);
    EXPECT_EQ(in.Text(), QStringLiteral("alpha"));
    EXPECT_TRUE(in.NextItem());
    EXPECT_EQ(in.Row(), 5);
    // At the end NextItem answers false and stays on the last row, so its text can still be read.
    EXPECT_FALSE(in.NextItem());
    EXPECT_EQ(in.Text(), QStringLiteral("beta"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))});
    DragItem f(&files);
    EXPECT_EQ(f.FilePath(), QStringLiteral("/tmp/a b.txt"));
    // Files carry no list row, which reads as -1.
    EXPECT_EQ(f.Row(), -1);
}

TEST(ListBox, LostFocusHandlerMayRemoveTheEditedRow) {
    auto l = Shown(1);
    l->AddRow(QStringLiteral("new row"));
    l->AddRow(QStringLiteral("other"));
    int actions = 0;
    l->OnCellAction = [&](int, int) { ++actions; };
    // Runs while the edit is being committed. Once the row is gone, its index 0 belongs to
    // "other", so an action raised afterwards would name the wrong row; the count of zero below
    // guards against that.
    l->OnCellLostFocus = [&](int row, int) { l->RemoveRow(row); }; // a refused new row goes again
    l->EditCell(0, 0);
    l->ActiveCell()->SetText(QStringLiteral("changed"));
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Return);
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("other"));
    EXPECT_EQ(actions, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
