// Rows a list takes from a model: what the list answers for them, which
// changes the model takes and which the row keeps itself, and sorting,
// selection and removal mixed with rows of the list's own.

#include "db/KeywordStore.h"
#include "runtime/ReadingOrder.h"
#include "runtime/RuntimeException.h"
#include "widgets/base/ListBox.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Keywords with a number each (column 1) and a tag per row that it takes.
class Keywords : public ListBoxModel {
public:
    KeywordStore texts;
    std::vector<int> tags;

    QString CellText(qsizetype row, int column) const override {
        return column == 0 ? texts.At(row) : QString::number(row);
    }
    QVariant CellTag(qsizetype row, int column) const override {
        return column == 0 ? QVariant(tags[size_t(row)]) : QVariant();
    }
    bool SetCellTag(qsizetype row, int column, const QVariant& tag) override {
        if (column != 0 || tag.typeId() != QMetaType::Int) {
            return false;
        }
        tags[size_t(row)] = tag.toInt();
        return true;
    }
    std::optional<int> CompareCells(qsizetype a, qsizetype b, int column) const override {
        ++compared;
        // As the list compares texts: as people read them.
        return column == 0 ? std::optional<int>(ReadingOrder::CompareUtf8(texts.Utf8At(a), texts.Utf8At(b)))
                           : std::nullopt;
    }
    mutable int compared = 0;
};

std::shared_ptr<Keywords> Model(const QStringList& texts) {
    auto m = std::make_shared<Keywords>();
    for (const QString& t : texts) {
        m->texts.Add(t);
        m->tags.push_back(0);
    }
    return m;
}

QStringList Column(const ListBox& l, int column) {
    QStringList out;
    for (int r = 0; r < l.ListCount(); ++r) {
        out << l.Cell(r, column);
    }
    return out;
}

TEST(ListBoxModel, ModelRowsAnswerLikeOwnRowsAndKeepWhatTheModelRefuses) {
    ListBox l;
    l.SetColumnCount(2);
    auto m = Model({"Été", "apple", "Zebra"});
    l.SetModel(m);
    l.AddRow(QStringList{"own", "x"});
    l.AddModelRows(0, 3);
    EXPECT_EQ(l.ListCount(), 4);
    EXPECT_EQ(l.LastIndex(), 3);
    EXPECT_EQ(Column(l, 0), (QStringList{"own", "Été", "apple", "Zebra"}));
    EXPECT_EQ(l.Cell(2, -1), QStringLiteral("apple\t1"));
    EXPECT_EQ(l.ModelRow(0), -1);
    EXPECT_EQ(l.ModelRow(3), 2);

    // A tag the model takes stays in the model; one it refuses stays with the row.
    l.SetCellTag(1, 0, 7);
    EXPECT_EQ(m->tags[0], 7);
    EXPECT_EQ(l.CellTag(1, 0).toInt(), 7);
    l.SetCellTag(2, 0, QStringLiteral("text tag"));
    EXPECT_EQ(m->tags[1], 0);
    EXPECT_EQ(l.CellTag(2, 0).toString(), QStringLiteral("text tag"));
    // That row keeps the model's texts as they were when it took cells of its own.
    EXPECT_EQ(l.Cell(2, 1), QStringLiteral("1"));
    l.SetCell(3, 0, QStringLiteral("zebra, edited"));
    EXPECT_EQ(l.Cell(3, 0), QStringLiteral("zebra, edited"));
    EXPECT_EQ(m->texts.At(2), QStringLiteral("Zebra"));
    l.SetCellState(1, 1, ListBox::CheckedStateChecked);
    EXPECT_TRUE(l.CellCheck(1, 1));
    EXPECT_EQ(l.CellTag(1, 0).toInt(), 7);
    l.SetRowTag(1, 42);
    EXPECT_EQ(l.RowTag(1).toInt(), 42);
    EXPECT_FALSE(l.RowTag(0).isValid());

    EXPECT_THROW(l.Cell(4, 0), OutOfBoundsException);
    EXPECT_THROW(l.ModelRow(-1), OutOfBoundsException);
}

TEST(ListBoxModel, SortingMixedRowsFollowsTheReadingOrderAndKeepsSelections) {
    const QStringList texts = {"delta", "Alpha", "charlie", "ÉCHO", "bravo", "echo2", "Ändern", "alpha 2"};
    auto m = Model(texts);
    ListBox l;
    l.SetSelectionType(ListBox::SelectionMultiple);
    l.SetModel(m);
    l.AddModelRows(0, texts.size());
    l.AddRow(QStringLiteral("Beta (own)"));
    l.SetCell(0, 0, QStringLiteral("Delta edited")); // row 0 now holds its own cells
    l.SetSelected(4, true);                          // "bravo"
    l.SetSelected(8, true);                          // "Beta (own)"
    for (const int direction : {ListBox::SortAscending, ListBox::SortDescending}) {
        SCOPED_TRACE(direction);
        l.SetSortedColumn(0);
        l.SetColumnSortDirection(0, direction);
        m->compared = 0;
        l.Sort();
        EXPECT_GT(m->compared, 0) << "model rows are compared by the model";
        // What a list of own rows with the same texts gives.
        ListBox own;
        for (int r = 0; r < l.ListCount(); ++r) {
            own.AddRow(l.Cell(r, 0));
        }
        own.SetSortedColumn(0);
        own.SetColumnSortDirection(0, direction);
        own.Sort();
        EXPECT_EQ(Column(l, 0), Column(own, 0));
        QStringList selected;
        for (int r = 0; r < l.ListCount(); ++r) {
            if (l.Selected(r)) {
                selected << l.Cell(r, 0);
            }
        }
        selected.sort();
        EXPECT_EQ(selected, (QStringList{"Beta (own)", "bravo"}));
        EXPECT_EQ(l.SelCount(), 2);
    }
    // Removing rows leaves the model alone; the others still show their rows.
    const int bravo = int(Column(l, 0).indexOf(QStringLiteral("bravo")));
    l.RemoveRow(bravo);
    EXPECT_EQ(l.SelCount(), 1);
    EXPECT_FALSE(Column(l, 0).contains(QStringLiteral("bravo")));
    EXPECT_EQ(m->texts.Count(), texts.size());
    l.DeleteAllRows();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.Model(), m.get());
}

TEST(ListBoxModel, ASortThatPausesEndsAsAPlainSortWhateverHappensInItsPauses) {
    enum class During { Nothing, RowRemoved, RowsAdded, DirectionTurned };
    const struct {
        const char* name;
        During during;
    } cases[] = {
        {"nothing", During::Nothing},
        {"a row removed", During::RowRemoved},
        {"rows added", During::RowsAdded},
        {"the direction turned", During::DirectionTurned},
    };
    // A sorted run with a second one appended, as an import leaves the list,
    // and some rows of the list's own.
    QStringList texts;
    for (int i = 0; i < 6000; ++i) {
        texts << QStringLiteral("%1 keyword %2").arg(i % 2 ? "Cheap" : "best").arg((i * 7919) % 6000);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Model(texts);
        ListBox l;
        l.SetSelectionType(ListBox::SelectionMultiple);
        l.SetModel(m);
        l.SetSortedColumn(0);
        l.AddModelRows(0, 3000);
        l.Sort();
        l.AddModelRows(3000, texts.size());
        l.AddRow(QStringLiteral("best keyword 17 (own)"));
        l.SetSelected(4000, true);
        const QString chosen = l.Cell(4000, 0);
        int pauses = 0;
        l.Sort([&] {
            if (pauses++ != 0) {
                return;
            }
            switch (c.during) {
            case During::Nothing:
                break;
            case During::RowRemoved:
                l.RemoveRow(l.ListCount() - 1);
                break;
            case During::RowsAdded:
                l.AddRows({QStringLiteral("zz"), QStringLiteral("aa")});
                break;
            case During::DirectionTurned:
                l.SetColumnSortDirection(0, ListBox::SortDescending);
                break;
            }
        });
        EXPECT_GT(pauses, 1);
        // A plain sort of the same rows changes nothing more.
        const QStringList sorted = Column(l, 0);
        l.Sort();
        EXPECT_EQ(Column(l, 0), sorted);
        ListBox own;
        for (const QString& t : sorted) {
            own.AddRow(t);
        }
        own.SetSortedColumn(0);
        own.SetColumnSortDirection(0, l.ColumnSortDirection(0));
        own.Sort();
        EXPECT_EQ(Column(own, 0), sorted);
        EXPECT_EQ(l.ListCount(), texts.size() + (c.during == During::RowRemoved  ? 0
                                                 : c.during == During::RowsAdded ? 3
                                                                                 : 1));
        ASSERT_EQ(l.SelCount(), 1);
        for (int r = 0; r < l.ListCount(); ++r) {
            if (l.Selected(r)) {
                EXPECT_EQ(l.Cell(r, 0), chosen);
            }
        }
    }
}

} // namespace

// Model rows inserted between rows, and runs of rows removed: the rows
// around them keep their texts, ticks and selection, and the selection count
// follows what was removed.
TEST(ListBoxModel, ModelRowsInsertedAndRemovedBetweenOthersLeaveTheRestAsItWas) {
    ListBox l;
    l.SetColumnCount(1);
    l.SetSelectionType(ListBox::SelectionMultiple);
    auto m = Model({"one", "two", "three", "four", "five"});
    l.SetModel(m);
    l.AddRow(QStringLiteral("head"));
    l.AddRow(QStringLiteral("tail"));
    l.SetCellCheck(1, 0, true);
    l.SetSelected(1, true);
    l.InsertModelRows(1, 2, 5);
    EXPECT_EQ(Column(l, 0), (QStringList{"head", "three", "four", "five", "tail"}));
    EXPECT_EQ(l.LastIndex(), 3);
    EXPECT_EQ(l.ModelRow(1), 2);
    EXPECT_TRUE(l.CellCheck(4, 0));
    EXPECT_TRUE(l.Selected(4));
    EXPECT_EQ(l.SelCount(), 1);
    l.InsertModelRows(0, 0, 2);
    l.InsertModelRows(l.ListCount(), 0, 1);
    EXPECT_EQ(Column(l, 0), (QStringList{"one", "two", "head", "three", "four", "five", "tail", "one"}));

    l.SetSelected(3, true);
    ASSERT_EQ(l.SelCount(), 2);
    l.RemoveRows(2, 4);
    EXPECT_EQ(Column(l, 0), (QStringList{"one", "two", "tail", "one"}));
    EXPECT_EQ(l.SelCount(), 1);
    EXPECT_TRUE(l.Selected(2));
    EXPECT_TRUE(l.CellCheck(2, 0));
    l.RemoveRows(0, 0);
    EXPECT_EQ(l.ListCount(), 4);
    EXPECT_THROW(l.RemoveRows(2, 3), OutOfBoundsException);
    EXPECT_EQ(l.ListCount(), 4);
    l.RemoveRows(0, 4);
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.SelCount(), 0);
}

// A list of hundreds of thousands of a model's rows (freed on a worker thread)
// and one with a row of its own among them (freed where it stands) both
// empty at once, drop their selection, and fill again with the same rows.
TEST(ListBoxModel, AListOfManyRowsEmptiesAndFillsAgain) {
    constexpr int kRows = 300000;
    auto m = std::make_shared<Keywords>();
    for (int i = 0; i < kRows; ++i) {
        m->texts.Add(QStringLiteral("keyword %1").arg(i));
        m->tags.push_back(0);
    }
    for (const bool ownRow : {false, true}) {
        SCOPED_TRACE(ownRow ? "with a row of its own" : "model rows only");
        ListBox l;
        l.SetColumnCount(2);
        l.SetModel(m);
        l.AddModelRows(0, kRows);
        if (ownRow) {
            l.SetCellTag(kRows / 2, 0, QStringLiteral("kept by the row"));
        }
        l.SetSelected(7, true);
        ASSERT_EQ(l.ListCount(), kRows);
        for (int round = 0; round < 2; ++round) {
            l.DeleteAllRows();
            EXPECT_EQ(l.ListCount(), 0);
            EXPECT_EQ(l.SelCount(), 0);
            EXPECT_EQ(l.ListIndex(), -1);
            l.AddModelRows(0, kRows);
            ASSERT_EQ(l.ListCount(), kRows);
            EXPECT_EQ(l.Cell(kRows - 1, 0), QStringLiteral("keyword %1").arg(kRows - 1));
            EXPECT_EQ(l.CellTag(kRows / 2, 0).toInt(), 0);
            EXPECT_FALSE(l.Selected(7));
        }
    }
}

namespace {

// Rows whose texts are read later: the list may read a row's texts only once
// they are at hand, and a read of any other counts.
class ReadLater : public ListBoxModel {
public:
    QStringList texts;
    QSet<qsizetype> atHand;
    mutable int early = 0;

    QString CellText(qsizetype row, int column) const override {
        early += atHand.contains(row) ? 0 : 1;
        return column == 0 ? texts[row] : QStringLiteral("x");
    }
    bool CellTextsAtHand(qsizetype row) const override { return atHand.contains(row); }
};

// Two columns sharing a list's 400 pixels, the first given 60.
void ShareRoom(ListBox& l) {
    l.SetColumnCount(2);
    l.SetColumnWidths(QStringLiteral("60,*"));
    l.resize(400, 200);
    l.SetSharesRoom(true);
}

} // namespace

// Columns sharing their room measure only the rows whose texts are at hand,
// again when more come; texts put away later (far down a long list) leave
// the columns as they were.
TEST(ListBoxModel, RoomIsSharedByTheTextsAtHandOnly) {
    ListBox l;
    ShareRoom(l);
    auto m = std::make_shared<ReadLater>();
    m->texts = {QStringLiteral("a text far too long for sixty pixels"), QStringLiteral("b")};
    l.SetModel(m);
    l.AddModelRows(0, 2);
    EXPECT_EQ(l.WidthActual(0), 60) << "nothing is at hand";

    m->atHand = {0, 1};
    l.ContentTextsChanged();
    const int shared = l.WidthActual(0);
    EXPECT_GT(shared, 100) << "the long text came";

    m->atHand.clear();
    l.ContentTextsChanged();
    EXPECT_EQ(l.WidthActual(0), shared) << "its column stays as it was";
    EXPECT_EQ(m->early, 0) << "a row's texts were read before they were at hand";
}

// A long list filled a part at a time, its widths asked after every part (as
// its scroll bars do): the rows measured for sharing are the first ones, and
// only a part that adds to them has any measured; a long text among them
// still widens its column.
TEST(ListBoxModel, AFillInPartsMeasuresOnlyThePartsAmongTheFirstRows) {
    ListBox l;
    ShareRoom(l);
    auto m = std::make_shared<ReadLater>();
    constexpr int kRows = 20 * ListBox::kShareRoomRows;
    constexpr int kPart = 100;
    const QString longText = QStringLiteral("a text far too long for sixty pixels");
    for (int r = 0; r < kRows; ++r) {
        m->texts << (r == kPart + 3 || r == ListBox::kShareRoomRows + 7 ? longText : QStringLiteral("t"));
        m->atHand.insert(r);
    }
    int measured = 0;
    l.OnCellWidthNeeded = [&](Graphics&, int, int) {
        ++measured;
        return -1; // the list's own measure of the text
    };
    l.SetModel(m);
    int widthAfterFirstPart = 0;
    for (int from = 0; from < kRows; from += kPart) {
        l.AddModelRows(from, from + kPart);
        l.WidthActual(0);
        if (from == 0) {
            widthAfterFirstPart = l.WidthActual(0);
        }
    }
    EXPECT_EQ(widthAfterFirstPart, 60) << "the first part is short";
    EXPECT_GT(l.WidthActual(0), 100) << "the long text of the second part widened its column";
    // Each part among the first rows has them all measured again (to grow
    // only), every later part none: without the bound every one of the 200
    // parts measures 500 rows of two columns.
    const int partsAmongFirst = ListBox::kShareRoomRows / kPart;
    EXPECT_LE(measured, 2 * partsAmongFirst * ListBox::kShareRoomRows) << measured;
}

TEST(ListBoxModel, RowsMadeAheadAreListedInTheirOrderBesideTheRowsThere) {
    struct Case {
        const char* name;
        QStringList before; // rows of the list's own already there
        int selected;       // the row selected before, or -1
    };
    const Case cases[] = {
        {"into an empty list", {}, -1},
        {"after rows of the list's own", {QStringLiteral("own a"), QStringLiteral("own b")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox list;
        list.SetColumnCount(2);
        auto model = Model({QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mu")});
        list.SetModel(model);
        list.AddRows(c.before);
        if (c.selected >= 0) {
            list.SetListIndex(c.selected);
        }
        ListBox::ModelRowsAhead ahead;
        ahead.Reserve(3);
        for (const qsizetype source : {1, 2, 0}) {
            ahead.Add(source);
        }
        EXPECT_EQ(list.ListCount(), int(c.before.size())) << "nothing listed before they are handed over";
        list.AddModelRows(ahead);
        EXPECT_EQ(ahead.Count(), 0);
        EXPECT_EQ(Column(list, 0), c.before + QStringList({"alpha", "mu", "zeta"}));
        EXPECT_EQ(Column(list, 1).mid(int(c.before.size())), QStringList({"1", "2", "0"}));
        EXPECT_EQ(list.ModelRow(list.LastIndex()), 0);
        EXPECT_EQ(list.ListIndex(), c.selected);
        EXPECT_EQ(list.SelCount(), c.selected >= 0 ? 1 : 0);
        // They are rows like any other: selected, sorted, removed.
        list.SetListIndex(int(c.before.size()) + 2);
        EXPECT_EQ(list.Cell(list.ListIndex(), 0), "zeta");
        list.SetSortedColumn(0);
        list.SetColumnSortDirection(0, ListBox::SortDescending);
        list.Sort();
        EXPECT_EQ(list.Cell(list.ListIndex(), 0), "zeta");
        list.RemoveRow(list.ListIndex());
        EXPECT_EQ(list.ListCount(), int(c.before.size()) + 2);
        EXPECT_EQ(list.SelCount(), 0);
    }
    // A model row that a list's row cannot hold is refused as it is made.
    ListBox::ModelRowsAhead ahead;
    EXPECT_THROW(ahead.Add(-1), OutOfBoundsException);
    EXPECT_THROW(ahead.Add(qsizetype(std::numeric_limits<qint32>::max()) + 1), OutOfBoundsException);
    EXPECT_EQ(ahead.Count(), 0);
}
