// Keys in the list and in edited cells: type-ahead, Tab between editable cells,
// delete, arrows in hierarchical lists.

#include "ListFixture.h"

#include "widgets/lists/MegaListboxGeometry.h"
#include "widgets/lists/MegaListboxTypeAhead.h"

#include <QTest>
#include <algorithm>

namespace {
// Gives "-" when ListIndex() is negative, so Cell is not asked for row -1 and a missing selection
// can be written in the step table like a row text.
QString RowText(MegaListbox& l) {
    return l.ListIndex() < 0 ? QStringLiteral("-") : l.Cell(l.ListIndex(), 0);
}
} // namespace

// One list and one type-ahead buffer run through the whole table, so a step's expected values
// depend on the steps before it. Inserting or reordering steps changes what the later ones must
// expect.
TEST(MegaListboxTypeAhead, KeysSelectRowsByTheirText) {
    FakeTicks ticks;
    auto l = MakeList();
    AddRows(*l, {"beta", "Alpha", "alphabet", "gamma"});
    l->EnableTypeSelection = true;
    struct Step {
        qint64 at;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* selected;
        const char* buffer;
    };
    // The gaps between ticks matter as much as the keys. B at 1045 comes 5 ticks after the last A
    // and extends "alpha" to "alphab", while B at 1075 comes 30 ticks later and starts again with
    // "b". G at 1410 is just 5 ticks after Down, so its fresh buffer comes from Down clearing the
    // text and not from elapsed time.
    const Step steps[] = {
        {1000, Qt::Key_A, {}, "Alpha", "a"},
        {1010, Qt::Key_L, {}, "Alpha", "al"},
        {1020, Qt::Key_P, {}, "Alpha", "alp"},
        {1030, Qt::Key_H, {}, "Alpha", "alph"},
        {1040, Qt::Key_A, {}, "Alpha", "alpha"},
        {1045, Qt::Key_B, {}, "alphabet", "alphab"},
        {1075, Qt::Key_B, {}, "beta", "b"},                       // 30 ticks later: a new burst
        {1200, Qt::Key_C, {}, "gamma", "c"},                      // the first text sorting after c
        {1300, Qt::Key_Z, {}, "gamma", "z"},                      // nothing sorts after z: the selection stays
        {1400, Qt::Key_unknown, Qt::ShiftModifier, "Alpha", "A"}, // typed as the character A
        {1405, Qt::Key_Down, {}, "alphabet", ""},                 // not taken: the list moves down, the text is cleared
        {1410, Qt::Key_G, {}, "gamma", "g"},                      // and a letter right after starts afresh
        {1500, Qt::Key_B, Qt::ControlModifier, "gamma", ""},      // a command key is not taken
    };
    l->setFocus();
    for (const Step& s : steps) {
        // The clock has to be set before the key is sent, because the age of the buffer is judged
        // while the key is handled.
        ticks.now = s.at;
        // Qt::Key_unknown is a marker in the table for the keyClick overload that takes a
        // character. The buffer keeps the capital "A" while the search still finds "Alpha"
        // regardless of case.
        if (s.key == Qt::Key_unknown) {
            QTest::keyClick(l.get(), 'A', s.mods);
        } else {
            QTest::keyClick(l.get(), s.key, s.mods);
        }
        EXPECT_EQ(RowText(*l), QString::fromLatin1(s.selected)) << s.at;
        EXPECT_EQ(l->TypeAhead().Buffer(), QString::fromLatin1(s.buffer)) << s.at;
    }
}

TEST(MegaListboxTypeAhead, IndexOrderEqualTextsAndEmptyLists) {
    MegaListboxTypeAhead t;
    const QStringList texts{"beta", "Alpha", "alphabet", "gamma"};
    auto textOf = [&](int i) { return texts[i]; };
    // Starts at -2, which is neither a row nor the "no row" answer, so the later check for -1
    // shows that Key really wrote the result.
    int row = -2;
    EXPECT_TRUE(t.Key(QStringLiteral("x"), false, 0, texts.size(), textOf, &row));
    // The index holds row numbers ordered by text without regard to case: Alpha (1), alphabet (2),
    // beta (0), gamma (3). Since x sorts after all four, the row is -1, yet Key still answers true
    // because it took the letter.
    EXPECT_EQ(t.IndexRows(), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(row, -1);

    MegaListboxTypeAhead same;
    const QStringList twins{"Same", "same"};
    EXPECT_TRUE(same.Key(
        QStringLiteral("s"), false, 0, 2, [&](int i) { return twins[i]; }, &row));
    EXPECT_EQ(row, 1); // the later row of equal texts comes first

    // Lists already in text order and lists out of it follow the same rules.
    struct Case {
        QStringList texts;
        std::vector<int> index;
    };
    // Rows whose texts differ at most in case are listed from the highest row number down. In the
    // first case rows 1, 2 and 3 all read as b, so they appear as 3, 2, 1 between row 0 (a) and
    // row 4 (c).
    const Case cases[] = {
        {{"a", "B", "b", "b", "c"}, {0, 3, 2, 1, 4}},
        {{"b", "a", "B", "a"}, {3, 1, 2, 0}},
        {{"x", "X"}, {1, 0}},
        {{"a", "b", "a"}, {2, 0, 1}},
        {{"only"}, {0}},
    };
    for (const Case& c : cases) {
        MegaListboxTypeAhead index;
        // The key is sent just to make the index get built; the row it selects is not checked
        // here.
        index.Key(
            QStringLiteral("a"), false, 0, c.texts.size(), [&](int i) { return c.texts[i]; }, &row);
        EXPECT_EQ(index.IndexRows(), c.index) << c.texts.join(QLatin1Char(',')).toStdString();
    }

    MegaListboxTypeAhead empty;
    // With no rows a letter is still taken and buffered, but the row is set to -1.
    EXPECT_TRUE(empty.Key(QStringLiteral("a"), false, 0, 0, textOf, &row));
    EXPECT_EQ(row, -1);
    // Character 30 is not typed text: Key answers false and empties the buffer, even though the
    // "a" before it is only 5 ticks old.
    EXPECT_FALSE(empty.Key(QString(QChar(30)), false, 5, 0, textOf, &row));
    EXPECT_TRUE(empty.Buffer().isEmpty());
}

TEST(MegaListboxTypeAhead, ListsInTextOrderAndOutOfItChooseTheSameTexts) {
    // A list in text order is searched through its own texts, another one
    // through a copy of them: the same text is chosen either way, letters
    // beyond ASCII included.
    // Letters beyond ASCII sort after it, by their code.
    const QStringList inOrder{"apple", "Banana", "banane", "eclipse", "Eclipse", "zebra", "Zürich", "Äpfel", "éclair"};
    QStringList sorted = inOrder;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toCaseFolded().compare(b.toCaseFolded()) < 0; });
    // Stops the test if someone edits the fixture out of order, since both lists would then be
    // unsorted and the comparison below would no longer cover the sorted case.
    ASSERT_EQ(sorted, inOrder) << "the fixture is in text order";
    const QStringList shuffled{"Zürich", "eclipse", "apple", "banane", "zebra", "Eclipse", "Äpfel", "éclair", "Banana"};
    // Besides real beginnings such as "ecli", the inputs include "f", "zz" and "~", with which no
    // text begins, so the choice of a following text is compared as well.
    for (const char* typed : {"a", "ap", "b", "bana", "banane", "e", "ecli", "eclipse", "f", "z", "zz", "~"}) {
        QString chosen[2];
        int k = 0;
        for (const QStringList* texts : {&inOrder, &shuffled}) {
            MegaListboxTypeAhead t;
            int row = -1;
            // Letters are sent one tick apart, so a word like "banane" stays one burst and is
            // searched as a whole.
            qint64 ticks = 100;
            for (const char* c = typed; *c; ++c) {
                t.Key(
                    QString(QLatin1Char(*c)), false, ticks++, int(texts->size()), [&](int i) { return texts->at(i); },
                    &row);
            }
            // Texts are kept instead of row numbers, because the same text sits at different rows
            // in the two lists.
            chosen[k++] = row < 0 ? QStringLiteral("-") : texts->at(row);
        }
        EXPECT_EQ(chosen[0], chosen[1]) << typed;
    }
    // Equal texts in either list: the later row of them.
    MegaListboxTypeAhead t;
    int row = -1;
    t.Key(
        QStringLiteral("e"), false, 0, int(inOrder.size()), [&](int i) { return inOrder.at(i); }, &row);
    t.Key(
        QStringLiteral("c"), false, 1, int(inOrder.size()), [&](int i) { return inOrder.at(i); }, &row);
    t.Key(
        QStringLiteral("l"), false, 2, int(inOrder.size()), [&](int i) { return inOrder.at(i); }, &row);
    t.Key(
        QStringLiteral("i"), false, 3, int(inOrder.size()), [&](int i) { return inOrder.at(i); }, &row);
    // The four keys build "ecli", which fits "eclipse" in row 3 and "Eclipse" in row 4. The two
    // count as equal, so the later row wins.
    EXPECT_EQ(row, 4);
}

// The index is never told that the texts changed; the row count passed to Key, 3 after 2, is the
// sign. The typed text outlives the rebuild: "b" at 100 and "l" at 110 join to "bl", which finds
// "blueberry" in the new row 0.
TEST(MegaListboxTypeAhead, RowCountChangeRebuildsTheIndex) {
    FakeTicks ticks;
    QStringList texts{"apple", "banana"};
    MegaListboxTypeAhead t;
    int row = -1;
    // Captures the list by reference, so the second key reads the texts as they are after the
    // prepend.
    auto textOf = [&](int i) { return texts[i]; };
    t.Key(QStringLiteral("b"), false, 100, texts.size(), textOf, &row);
    EXPECT_EQ(row, 1);
    texts.prepend(QStringLiteral("blueberry"));
    t.Key(QStringLiteral("l"), false, 110, texts.size(), textOf, &row);
    EXPECT_EQ(row, 0);
}

TEST(MegaListboxTab, NextEditableCellTable) {
    using MegaListboxGeometry::CellIndex;
    // Editable cells are given as "row,column" texts.
    struct Case {
        const char* name;
        int rows;
        int columns;
        QStringList editable;
        int row;
        int column;
        bool backward;
        int toRow;
        int toColumn;
    };
    // Row -1 as the start means that no cell is being edited: forward then searches from the first
    // row, backward from the end, which is why shift-tab finds 2,0 before 1,2. An answer of -1,-1
    // means no editable cell lies in that direction, as the search does not wrap round.
    const Case cases[] = {
        {"nothing edited, width column", 3, 2, {"0,1", "1,1", "2,1"}, -1, 0, false, 0, 1},
        {"next row", 3, 2, {"0,1", "1,1", "2,1"}, 0, 1, false, 1, 1},
        {"last editable cell", 3, 2, {"0,1", "1,1", "2,1"}, 2, 1, false, -1, -1},
        {"shift-tab", 3, 2, {"0,1", "1,1", "2,1"}, 1, 1, true, 0, 1},
        {"one column, nothing edited", 2, 1, {"0,0", "1,0"}, -1, 0, false, 0, 0},
        {"only column 0 editable, nothing edited", 2, 3, {"0,0", "1,0"}, -1, 0, false, 0, 0},
        {"shift-tab, nothing edited", 3, 3, {"0,0", "1,2", "2,0"}, -1, 0, true, 2, 0},
        {"shift-tab from the first", 3, 2, {"0,1", "1,1"}, 0, 1, true, -1, -1},
        {"nothing editable", 2, 2, {}, -1, 0, false, -1, -1},
        {"empty list", 0, 2, {}, -1, 0, false, -1, -1},
        {"same row further right", 1, 4, {"0,1", "0,3"}, 0, 1, false, 0, 3},
    };
    for (const Case& c : cases) {
        auto editable = [&](int r, int col) { return c.editable.contains(QStringLiteral("%1,%2").arg(r).arg(col)); };
        const CellIndex next =
            MegaListboxGeometry::NextTabCell(c.row, c.column, c.backward, c.rows, c.columns, editable);
        EXPECT_EQ(next.row, c.toRow) << c.name;
        EXPECT_EQ(next.column, c.toColumn) << c.name;
    }
}

TEST(MegaListboxTab, TabKeysMoveTheEditing) {
    auto l = MakeList(2);
    l->SetColumnType(1, ListBox::TypeEditable);
    AddRows(*l, {"Name|100", "Rank|50"});
    l->EnableTabColumns = true;
    l->setFocus();
    // The first Tab goes to the list itself. Once a cell is open, the following ones go to the
    // editor's own widget, which must be fetched again through ActiveCell() because the edited
    // cell changes.
    QTest::keyClick(l.get(), Qt::Key_Tab);
    ASSERT_NE(l->ActiveCell(), nullptr);
    EXPECT_EQ(l->EditedRow(), 0);
    EXPECT_EQ(l->EditedColumn(), 1);
    // Opening a cell by Tab selects its whole text.
    EXPECT_EQ(l->ActiveCell()->SelText(), QStringLiteral("100"));
    l->ActiveCell()->SetText(QStringLiteral("120"));
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Tab);
    EXPECT_EQ(l->EditedRow(), 1);
    // Leaving the cell by Tab wrote the edited text back to the list.
    EXPECT_EQ(l->Cell(0, 1), QStringLiteral("120"));
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Backtab);
    EXPECT_EQ(l->EditedRow(), 0);
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Tab);
    // Gives the list a selection first, so that the -1 checked below shows that Tab from the last
    // cell cleared it. The editor in row 1 has to stay open through this call.
    l->SetListIndex(1);
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Tab); // the last editable cell
    EXPECT_EQ(l->ActiveCell(), nullptr);
    EXPECT_EQ(l->ListIndex(), -1);

    int cellKeys = 0;
    // Set after the earlier Tabs so that the count starts at zero. Answering true for character 9
    // keeps the list from moving on, so row 0 stays in editing.
    l->OnCellKeyDown = [&](int, int, const QString& key) {
        ++cellKeys;
        return key == QString(QChar(9)); // the owner takes Tab itself
    };
    l->doEditCell(0, 1);
    EXPECT_EQ(l->ActiveCell()->SelText(), QStringLiteral("120"));
    QTest::keyClick(l->ActiveCell()->Widget(), Qt::Key_Tab);
    EXPECT_EQ(cellKeys, 1);
    EXPECT_EQ(l->EditedRow(), 0);
    // Carries out pending deleteLater() calls now, while the list still exists, since no event
    // loop runs in this test to do it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MegaListboxTab, TabWithNothingEditableClearsTheSelectionAndGoesOn) {
    auto l = MakeList(2);
    AddRows(*l, {"a|b"});
    l->EnableTabColumns = true;
    l->SetListIndex(0);
    QStringList keys;
    l->OnKeyDown = [&](const QString& k) {
        keys << QString::number(k[0].unicode());
        return false;
    };
    // False means the key was not used up, although it did clear the selection. Tab still reached
    // OnKeyDown, as character 9.
    EXPECT_FALSE(l->HandleKeyDown(QString(QChar(9))));
    EXPECT_EQ(l->ListIndex(), -1);
    EXPECT_EQ(keys, QStringList{"9"});
}

TEST(MegaListboxKeys, DeleteArrowsAndOwnerKeys) {
    auto l = MakeList();
    l->SetHierarchical(true);
    l->AddFolder(QStringLiteral("group"));
    // The child row is added by this handler during the expansion, so the folder has no rows of
    // its own until then.
    l->OnExpandRow = [&](int) { l->AddRow(QStringLiteral("child")); };
    QStringList events;
    bool deleteHandled = false;
    l->OnDeleteKey = [&] {
        events << QStringLiteral("delete");
        return deleteHandled;
    };
    l->OnKeyDown = [&](const QString& k) {
        events << QStringLiteral("key %1").arg(k[0].unicode());
        return false;
    };
    // Arrows with no row selected reach KeyDown.
    EXPECT_FALSE(l->HandleKeyDown(QString(QChar(29))));
    // Taking the entry out leaves the log empty, so the isEmpty check further down proves that the
    // arrows on a selected folder did not reach KeyDown.
    EXPECT_EQ(events.takeLast(), QStringLiteral("key 29"));
    l->SetListIndex(0);
    // Character 29 expands the selected folder and 28 collapses it; both answer true.
    EXPECT_TRUE(l->HandleKeyDown(QString(QChar(29))));
    EXPECT_TRUE(l->Expanded(0));
    EXPECT_TRUE(l->HandleKeyDown(QString(QChar(28))));
    EXPECT_FALSE(l->Expanded(0));
    EXPECT_TRUE(events.isEmpty());
    // Delete: a handler answering false lets the key go on to KeyDown.
    EXPECT_FALSE(l->HandleKeyDown(QString(QChar(8))));
    EXPECT_EQ(events, (QStringList{"delete", "key 8"}));
    events.clear();
    // The delete handler reads this flag by reference, so the same handler now answers true.
    // Character 127 takes the same path as 8, but the key stops there and KeyDown is not called.
    deleteHandled = true;
    EXPECT_TRUE(l->HandleKeyDown(QString(QChar(127))));
    EXPECT_EQ(events, QStringList{"delete"});
    // A KeyDown handler answering true stops type-ahead.
    l->EnableTypeSelection = true;
    l->OnKeyDown = [](const QString&) { return true; };
    // "g" would otherwise be buffered and match "group", so the empty buffer shows that the
    // owner's answer came first.
    l->HandleKeyDown(QStringLiteral("g"));
    EXPECT_TRUE(l->TypeAhead().Buffer().isEmpty());
}
