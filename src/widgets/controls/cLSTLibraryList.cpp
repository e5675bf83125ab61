/*
 * Shows a list whose rows are headers or items, told apart by a tag in the header's first cell.
 * Nothing else links an item to its group: it belongs to the header above it, so the order of rows
 * is the grouping. Change moves the selection back off a header and reports a single selected item
 * through OnItemClicked. The paint methods use the same header test to choose offset, colours and
 * weight.
 */
#include "widgets/controls/cLSTLibraryList.h"

#include "runtime/Graphics.h"

#include <QScopeGuard>

namespace {
const QString kHeaderTag = QStringLiteral("header");
const QColor kItemBackground(230, 237, 247);
const QColor kHeaderText(99, 67, 81);
} // namespace

cLSTLibraryList::cLSTLibraryList(QWidget* parent) : MegaListbox(parent) {}

void cLSTLibraryList::Open() {
    SetTextSize(0);
    SetTextFont(QStringLiteral("SmallSystem"));
    SetDefaultRowHeight(22);
    MegaListbox::Open();
}

void cLSTLibraryList::AddHeader(const QString& title) {
    AddRow(title.toUpper());
    const int row = LastIndex();
    SetCellType(row, 0, TypeNormal);
    SetCellTag(row, 0, kHeaderTag);
}

void cLSTLibraryList::InsertHeader(int row, const QString& title) {
    // A row at or past the end means appending.
    if (row >= ListCount()) {
        AddHeader(title);
        return;
    }
    InsertRow(row, title.toUpper(), 0);
    const int at = LastIndex();
    SetCellType(at, 0, TypeNormal);
    SetCellTag(at, 0, kHeaderTag);
}

void cLSTLibraryList::InsertItem(int row, const QString& text) {
    InsertRow(row, text, 0);
}

void cLSTLibraryList::addItem(const QString& text, bool toFirstGroup) {
    if (!toFirstGroup) {
        AddRow(text);
        return;
    }
    int at = ListCount();
    // Starts at 1 because row 0 is taken as the first group's own header. With the rows A, a1, B,
    // b1, where A and B are headers, the item goes in at 2, the end of the first group. Without a
    // second header it goes to the end of the list.
    for (int row = 1; row < ListCount(); ++row) {
        if (IsHeader(row)) {
            at = row;
            break;
        }
    }
    InsertItem(at, text);
}

// Headers are stored in upper case, so ignoring letter case lets callers pass the title as they
// first wrote it. Of equal headers the first is found; -1 means none.
int cLSTLibraryList::FindHeader(const QString& title) const {
    for (int row = 0; row < ListCount(); ++row) {
        if (IsHeader(row) && Cell(row, 0).compare(title, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

void cLSTLibraryList::AddToHeader(const QString& header, const QString& item) {
    AddToHeader(header, QStringList{item});
}

void cLSTLibraryList::AddToHeader(const QString& header, const QStringList& items) {
    const int row = FindHeader(header);
    if (row < 0) {
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        // The items keep their order and go in above those already in the group: with the header
        // at row 3, two items take rows 4 and 5. An unknown header adds nothing.
        InsertItem(row + 1 + i, items.at(i));
    }
}

void cLSTLibraryList::removeItem(int row) {
    if (row >= 0 && row < ListCount()) {
        RemoveRow(row);
    }
}

// Answers false for a row out of range, so callers can pass one unchecked. The type test keeps
// tags that merely convert to a string from counting.
bool cLSTLibraryList::IsHeader(int row) const {
    if (row < 0 || row >= ListCount()) {
        return false;
    }
    const QVariant tag = CellTag(row, 0);
    return tag.typeId() == QMetaType::QString && tag.toString().compare(kHeaderTag, Qt::CaseInsensitive) == 0;
}

int cLSTLibraryList::RowOffset(int row) const {
    return IsHeader(row) ? kHeaderOffset : kItemOffset;
}

void cLSTLibraryList::Change() {
    MegaListbox::Change();
    if (reverting_ || SelCount() != 1) {
        return;
    }
    const int row = ListIndex();
    if (IsHeader(row)) {
        // Setting the index back can raise Change again; the flag makes that inner call stop
        // before it reports a click the user did not make.
        reverting_ = true;
        const auto reset = qScopeGuard([this] { reverting_ = false; });
        SetListIndex(lastSelectedIndex_);
        return;
    }
    // Remembered before the handler runs, so a handler that selects another row does not have its
    // newer index overwritten here.
    lastSelectedIndex_ = row;
    ItemClicked(row);
}

bool cLSTLibraryList::MouseDown(int x, int y) {
    return IsHeader(RowFromXY(x, y));
}

void cLSTLibraryList::DoubleClick(int row) {
    if (row >= 0 && !IsHeader(row)) {
        ItemDoubleClicked(row);
    }
}

void cLSTLibraryList::PreBackGroundPaint(Graphics& g, int row, int column) {
    Q_UNUSED(column);
    // Rows past the end are the empty area below the list and get the item background. Selected is
    // not asked about them.
    if (row >= ListCount() || !Selected(row)) {
        g.SetForeColor(kItemBackground);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
}

bool cLSTLibraryList::CellBackgroundPaint(Graphics& g, int row, int column) {
    Q_UNUSED(g);
    Q_UNUSED(column);
    return row < ListCount() && Selected(row) && IsHeader(row);
}

bool cLSTLibraryList::CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (row < 0 || row >= ListCount()) {
        return true;
    }
    const QString text = Cell(row, 0);
    const int offset = RowOffset(row);
    const int w = WidthActual(column);
    if (IsHeader(row)) {
        g.SetBold(true);
        // Centres the text vertically and adds one pixel for the lower copy. With a height of 22,
        // a text height of 14 and an ascent of 11 this gives 16, and the main text goes on 15.
        const int base = (g.Height() - g.TextHeight()) / 2 + g.TextAscent() + 1;
        // The white copy must be drawn first: the coloured text then covers it except for a light
        // edge one pixel below.
        g.SetForeColor(QColor(255, 255, 255));
        g.DrawString(text, offset, base, w - offset - 10, true);
        g.SetForeColor(kHeaderText);
        g.DrawString(text, offset, base - 1, w - offset - 10, true);
    } else if (Selected(row)) {
        g.SetBold(true);
        const int base = (GetRowHeight() - g.TextHeight()) / 2 + g.TextAscent() + 1;
        // The same two-layer drawing with a dark edge under white text. Item text stops 42 pixels
        // before the right edge, header text 10.
        g.SetForeColor(QColor(0, 0, 0));
        g.DrawString(text, offset, base, w - offset - 42, true);
        g.SetForeColor(QColor(255, 255, 255));
        g.DrawString(text, offset, base - 1, w - offset - 42, true);
    } else {
        // No extra pixel here, as there is no second copy; with equal font metrics the text sits
        // on the same line as the main copy of a selected row.
        const int base = (GetRowHeight() - g.TextHeight()) / 2 + g.TextAscent();
        g.DrawString(text, offset, base, w - offset - 42, true);
    }
    return true;
}

void cLSTLibraryList::ItemDoubleClicked(int row) {
    if (OnItemDoubleClicked) {
        OnItemDoubleClicked(row);
    }
}

void cLSTLibraryList::ItemClicked(int row) {
    if (OnItemClicked) {
        OnItemClicked(row);
    }
}
