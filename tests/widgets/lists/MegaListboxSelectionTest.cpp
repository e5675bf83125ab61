// Selection changes as a MegaListbox reports them (LastSelectedRow,
// SelectionChanged, Change), the Select All command and its menu enabling.

#include "ListFixture.h"

#include "widgets/base/Application.h"
#include "widgets/base/MenuItem.h"

namespace {

struct SelectionLog {
    QStringList events;
    bool refuseLastSelected = false;
    void Attach(MegaListbox& l) {
        l.OnLastSelectedRow = [this](int previous) {
            events << QStringLiteral("last %1").arg(previous);
            return refuseLastSelected;
        };
        l.OnSelectionChanged = [this](int row) { events << QStringLiteral("selchanged %1").arg(row); };
        l.OnChange = [this] { events << QStringLiteral("change"); };
    }
    QStringList Take() {
        QStringList e = events;
        events.clear();
        return e;
    }
};

} // namespace

TEST(MegaListboxSelection, SequencesOfSelectionChanges) {
    auto l = MakeList();
    l->SetSelectionType(ListBox::SelectionMultiple);
    AddRows(*l, {"a", "b", "c", "d"});
    SelectionLog log;
    log.Attach(*l);
    EXPECT_EQ(l->LastRow, -1); // set by Open

    // The first selection after Open always reports SelectionChanged.
    l->SetListIndex(1);
    EXPECT_EQ(log.Take(), (QStringList{"last -1", "selchanged 1", "change"}));
    EXPECT_EQ(l->LastRow, 1);

    // Same row and count as before: no SelectionChanged.
    l->HandleChange();
    EXPECT_EQ(log.Take(), (QStringList{"last 1", "change"}));

    // Another row joins: ListIndex stays, the count changes.
    l->SetSelected(3, true);
    EXPECT_EQ(log.Take(), (QStringList{"last 1", "selchanged 1", "change"}));

    // DontFireChange keeps only Change back; LastRow still follows.
    l->DontFireChange = true;
    l->SetListIndex(0);
    EXPECT_EQ(log.Take(), (QStringList{"last 1", "selchanged 0"}));
    EXPECT_EQ(l->LastRow, 0);
    l->DontFireChange = false;

    // NoChange: nothing at all, and LastRow keeps the value from before.
    l->NoChange = true;
    l->SetListIndex(2);
    EXPECT_TRUE(log.Take().isEmpty());
    EXPECT_EQ(l->LastRow, 0);
    l->NoChange = false;
    l->SetListIndex(3);
    EXPECT_EQ(log.Take(), (QStringList{"last 0", "selchanged 3", "change"}));

    // A LastSelectedRow handler answering true stops the rest and keeps LastRow.
    log.refuseLastSelected = true;
    l->SetListIndex(1);
    EXPECT_EQ(log.Take(), (QStringList{"last 3"}));
    EXPECT_EQ(l->LastRow, 3);
    log.refuseLastSelected = false;
    l->SetListIndex(2);
    EXPECT_EQ(log.Take(), (QStringList{"last 3", "selchanged 2", "change"}));

    // Clearing the selection reports -1.
    l->SetListIndex(-1);
    EXPECT_EQ(log.Take(), (QStringList{"last 2", "selchanged -1", "change"}));
    EXPECT_EQ(l->LastRow, -1);
}

TEST(MegaListboxSelection, SelectAllRaisesChangeOnceAndEditsSelectTheText) {
    auto l = MakeList();
    l->SetSelectionType(ListBox::SelectionMultiple);
    AddRows(*l, {"a", "b", "c"});
    SelectionLog log;
    log.Attach(*l);
    EXPECT_FALSE(l->EditSelectAllAction()); // not reported as handled
    EXPECT_EQ(log.Take(), (QStringList{"change"}));
    EXPECT_EQ(l->SelCount(), 3);
    EXPECT_EQ(l->LastRow, -1);
    EXPECT_FALSE(l->NoChange);

    l->SetColumnType(0, ListBox::TypeEditable);
    l->EditCell(1, 0);
    l->ActiveCell()->SetSelStart(1);
    EXPECT_TRUE(l->EditSelectAllAction());
    EXPECT_EQ(l->ActiveCell()->SelText(), QStringLiteral("b"));
}

TEST(MegaListboxSelection, SelectAllMenuItemFollowsSelectionTypeAndEditing) {
    Application app;
    app.Register();
    MenuBar bar;
    auto* edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
    auto* selectAll = new MenuItem(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"));
    edit->Append(selectAll);
    bar.Append(edit);
    app.SetMenuBar(&bar);

    auto l = MakeList();
    int ownerEnable = 0;
    l->OnEnableMenuItems = [&] { ++ownerEnable; };
    l->RaiseEnableMenuItems();
    EXPECT_FALSE(selectAll->Enabled()); // single selection, nothing edited
    EXPECT_EQ(ownerEnable, 1);
    l->SetSelectionType(ListBox::SelectionMultiple);
    l->RaiseEnableMenuItems();
    EXPECT_TRUE(selectAll->Enabled()); // even while empty
    l->SetSelectionType(ListBox::SelectionSingle);
    l->SetColumnType(0, ListBox::TypeEditable);
    l->AddRow(QStringLiteral("x"));
    l->EditCell(0, 0);
    l->RaiseEnableMenuItems();
    EXPECT_TRUE(selectAll->Enabled());
    app.SetMenuBar(nullptr);
}
