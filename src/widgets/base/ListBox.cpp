/*
 * Implements a scrolling list of rows and columns that turns Qt events into selection, editing,
 * sorting, column sizing, reordering and drag and drop. Rows sit in one flat vector: an entry
 * names a model row by number or holds cells of its own, and a folder's children follow it with a
 * greater depth. Inserting or removing rows ends in RowsChanged, which updates the scroll bars and
 * asks for a paint, while widths are settled later, when something reads them. Row numbers kept
 * aside (edited row, anchor, last index) and the selected count must follow each change of the
 * vector. Many events go to an overridable hook first and reach the built-in behaviour if it
 * declines.
 */
#include "widgets/base/ListBox.h"

#include "runtime/FontTable.h"
#include "runtime/Graphics.h"
#include "runtime/ReadingOrder.h"
#include "runtime/Release.h"
#include "runtime/RuntimeException.h"
#include "widgets/base/ListBoxColumns.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {
// ToMimeData writes this format and the DragItem constructor reads it, so both must keep one
// layout: records separated by 0x1E, each a row number, a tab and the text.
const QString kRowsMime = QStringLiteral("application/x-quorvane-listbox-rows");
// Separates rows wherever several are handed out as one text: in Cell with row -1 and in the plain
// text of a drag.
const QChar kEndOfLine(0x0D);
constexpr int kHeaderHeight = 21;
// Bounds the column index for cells and column settings, so a wild number is refused instead of
// growing a vector to match it.
constexpr int kMaxColumns = 256;
constexpr int kTextPad = 4;
// The room the sort arrow takes at a heading's right end.
constexpr int kSortArrowRoom = 12;
// One level of depth. A folder's triangle takes one more such step, so at depth 2 a check box
// starts at 4 + 2 * 16 + 16 = 52.
constexpr int kIndent = 16;
constexpr int kCheckBoxSize = 12;
// Wider than the box itself, which leaves 8 pixels between the box and the text after it.
constexpr int kCheckBoxRoom = 20;
constexpr quint32 kHighlightActive = 0x3875D7;
constexpr quint32 kHighlightInactive = 0xD4D4D4;
constexpr quint32 kHeadingFill = 0xEDEDED;
constexpr quint32 kHeadingLine = 0xB4B4B4;

// Actions without a code of their own, such as Qt::IgnoreAction, come out as ActionDefault.
int DragActionCode(Qt::DropAction a) {
    switch (a) {
    case Qt::CopyAction:
        return DragItem::ActionCopy;
    case Qt::MoveAction:
        return DragItem::ActionMove;
    case Qt::LinkAction:
        return DragItem::ActionLink;
    default:
        return DragItem::ActionDefault;
    }
}
} // namespace

// ---- ListBoxEditField ---------------------------------------------------------

QString ListBoxEditField::Text() const {
    return edit_->text();
}
void ListBoxEditField::SetText(const QString& text) {
    edit_->setText(text);
}

// QLineEdit reports a selection start of -1 when nothing is selected; the cursor position stands
// in, so callers get a usable insertion point.
int ListBoxEditField::SelStart() const {
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

// Moving the cursor drops any selection, so a caller that sets both start and length must set the
// start first.
void ListBoxEditField::SetSelStart(int start) {
    edit_->setCursorPosition(std::clamp(start, 0, static_cast<int>(edit_->text().size())));
}

int ListBoxEditField::SelLength() const {
    return edit_->hasSelectedText() ? edit_->selectionLength() : 0;
}

// Extends from the current start and stops at the end of the text: with 10 characters and the
// start at 7, a length of 9 becomes 3.
void ListBoxEditField::SetSelLength(int length) {
    const int start = SelStart();
    const int len = std::clamp(length, 0, static_cast<int>(edit_->text().size()) - start);
    if (len == 0) {
        // Placing the cursor clears the old selection, so a length of 0 leaves a bare insertion
        // point.
        edit_->setCursorPosition(start);
    } else {
        edit_->setSelection(start, len);
    }
}

QString ListBoxEditField::SelText() const {
    return edit_->selectedText();
}

// ---- DragItem -----------------------------------------------------------------

DragItem::DragItem(const QMimeData* data) {
    // Without data the item stays empty, ready for AddRow to fill it.
    if (!data) {
        return;
    }
    // The list's own format is looked for first because ToMimeData sets plain text beside it, and
    // taking that text would lose the row numbers.
    if (data->hasFormat(kRowsMime)) {
        const QStringList lines = QString::fromUtf8(data->data(kRowsMime)).split(QChar(0x1E));
        for (const QString& line : lines) {
            const int tab = line.indexOf(QLatin1Char('\t'));
            // A record needs a number before its first tab, else it is dropped. Later tabs belong
            // to the text: 3, tab, A, tab, B gives row 3 with the text A, tab, B.
            if (tab > 0) {
                items_.push_back(Item{line.mid(tab + 1), line.left(tab).toInt(), {}});
            }
        }
    } else if (data->hasUrls()) {
        for (const QUrl& u : data->urls()) {
            // A URL that is not a local file leaves the path empty and shows whole as the text.
            // Row -1 marks an item that came from no list row.
            const QString path = u.isLocalFile() ? u.toLocalFile() : QString();
            items_.push_back(Item{path.isEmpty() ? u.toString() : path, -1, path});
        }
    } else if (data->hasText()) {
        items_.push_back(Item{data->text(), -1, {}});
    }
}

// Steps forward and stops on the last item: from index 0 of three items it returns true twice,
// then false, with the index left on the third.
bool DragItem::NextItem() {
    if (index_ + 1 >= ItemCount()) {
        return false;
    }
    ++index_;
    return true;
}

// The range test lets an empty item answer with an empty text instead of reading past the vector.
QString DragItem::Text() const {
    return index_ < ItemCount() ? items_[index_].text : QString();
}
int DragItem::Row() const {
    return index_ < ItemCount() ? items_[index_].row : -1;
}
QString DragItem::FilePath() const {
    return index_ < ItemCount() ? items_[index_].path : QString();
}

void DragItem::AddRow(int row, const QString& text) {
    items_.push_back(Item{text, row, {}});
}

// The caller owns the result; StartRowDrag passes it on to QDrag, which takes it over.
QMimeData* DragItem::ToMimeData() const {
    auto* data = new QMimeData;
    QStringList rows, texts;
    for (const Item& i : items_) {
        rows << QString::number(i.row) + QLatin1Char('\t') + i.text;
        texts << i.text;
    }
    // Two forms of the same rows: one with row numbers for a list that reads them back, and plain
    // text for targets that know nothing of rows.
    data->setData(kRowsMime, rows.join(QChar(0x1E)).toUtf8());
    data->setText(texts.join(kEndOfLine));
    return data;
}

// ---- ListBox: construction ---------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is down, and HandleMouseMove would
    // not hear of a pointer that just passes over.
    viewport()->setMouseTracking(true);
    // paintEvent covers the exposed area with an image of its own, so a background filled
    // beforehand would be wasted.
    viewport()->setAutoFillBackground(false);
    // The vertical bar counts rows, not pixels, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columns_.resize(1);
    UpdateScrollBars();
}

// The edit field is a child of the viewport. Deleting it here takes it off the viewport's
// children, so it is not deleted a second time with them.
ListBox::~ListBox() {
    if (activeCell_) {
        delete activeCell_->Widget();
    }
}

// showEvent calls this at every show, but HandleOpen runs once. The flag is set before the hook,
// so a hook that leads back here does nothing.
void ListBox::OpenControl() {
    if (opened_) {
        return;
    }
    opened_ = true;
    HandleOpen();
}

// ---- Rows ------------------------------------------------------------------------

void ListBox::CheckRow(int row) const {
    // Row -1 throws as well, so methods that give -1 a meaning must deal with it before they come
    // here.
    if (row < 0 || row >= ListCount()) {
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list (%2 rows)").arg(row).arg(ListCount()));
    }
}

// Null means the row has no cell of its own at this column: it still reads from the model, or its
// cells end earlier. Callers then ask the model or use a default. The pointer must not be kept, as
// it goes stale when the row's cells grow.
const ListBox::CellData* ListBox::CellAt(int row, int column) const {
    CheckRow(row);
    if (column < 0 || column >= kMaxColumns) {
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list").arg(column));
    }
    const Row& r = rows_[row];
    if (!r.own) {
        return nullptr;
    }
    return column < static_cast<int>(r.own->cells.size()) ? &r.own->cells[column] : nullptr;
}

// Gives a row its own data at the first write. A model row first copies its texts, tags and
// offsets: otherwise writing column 3 would create empty cells for columns 0 to 2, and those would
// hide the model's texts.
ListBox::RowData& ListBox::OwnData(int row) {
    Row& r = rows_[row];
    if (!r.own) {
        r.own = std::make_unique<RowData>();
        if (model_ && r.source >= 0) {
            for (int c = 0; c < columnCount_; ++c) {
                r.own->cells.push_back(CellData{model_->CellText(r.source, c), model_->CellTag(r.source, c),
                                                CheckedStateUnchecked, TypeDefault,
                                                model_->CellAlignmentOffset(r.source, c)});
            }
        }
    }
    return *r.own;
}

// The writing counterpart of CellAt: it creates what is missing up to the column asked for. Use
// the reference at once, since a later call may grow the vector and move its cells.
ListBox::CellData& ListBox::CellRef(int row, int column) {
    CheckRow(row);
    // Tested before OwnData, so a bad column throws without first turning a model row into one
    // with its own cells.
    if (column < 0 || column >= kMaxColumns) {
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list").arg(column));
    }
    auto& cells = OwnData(row).cells;
    if (column >= static_cast<int>(cells.size())) {
        cells.resize(column + 1);
    }
    return cells[column];
}

// The rows stay as they are, and their source numbers are read from the new model from now on.
// Adding the model's rows is a separate step, see AddModelRows.
void ListBox::SetModel(std::shared_ptr<ListBoxModel> model) {
    model_ = std::move(model);
    viewport()->update();
}

// Appends entries for the model rows from `from` up to but not including `to`. Only the numbers
// are stored and no text is read, so even a long range is cheap. An empty or reversed range does
// nothing.
void ListBox::AddModelRows(qsizetype from, qsizetype to) {
    if (!model_ || to <= from) {
        return;
    }
    // A source number is kept in 32 bits and list rows are counted in int, so both the model's
    // range and the new total have to fit before anything is added.
    if (from < 0 || to > std::numeric_limits<qint32>::max() ||
        qsizetype(rows_.size()) + (to - from) > std::numeric_limits<int>::max()) {
        throw OutOfBoundsException(QStringLiteral("Model rows %1 to %2 do not fit in the list").arg(from).arg(to));
    }
    // Grown by doubling: a list filled a part at a time must not copy its rows
    // at every part.
    const size_t needed = rows_.size() + size_t(to - from);
    if (needed > rows_.capacity()) {
        rows_.reserve(std::max(needed, rows_.capacity() * 2));
    }
    // RowsAppended needs the old count to tell whether the new rows fall among those that are
    // measured for column widths.
    const int before = ListCount();
    for (qsizetype i = from; i < to; ++i) {
        Row r;
        r.source = qint32(i);
        rows_.push_back(std::move(r));
    }
    lastIndex_ = ListCount() - 1;
    RowsAppended(before);
}

void ListBox::InsertModelRows(int at, qsizetype from, qsizetype to) {
    if (!model_ || to <= from) {
        return;
    }
    if (from < 0 || to > std::numeric_limits<qint32>::max() ||
        qsizetype(rows_.size()) + (to - from) > std::numeric_limits<int>::max()) {
        throw OutOfBoundsException(QStringLiteral("Model rows %1 to %2 do not fit in the list").arg(from).arg(to));
    }
    // A place outside the list means its nearer end.
    at = std::clamp(at, 0, ListCount());
    const int count = int(to - from);
    // The entries are made apart and inserted in one go, so the rows behind them are shifted once
    // rather than once for each new row.
    std::vector<Row> added(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        added[size_t(i)].source = qint32(from + i);
    }
    rows_.insert(rows_.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    lastIndex_ = at + count - 1;
    // Row numbers at or behind the insertion move along: with three rows inserted at 5, an editor
    // in row 5 is now in row 8. The value -1 for none stays, since `at` is not negative.
    if (editRow_ >= at) {
        editRow_ += count;
    }
    if (anchorRow_ >= at) {
        anchorRow_ += count;
    }
    LayoutChanged();
}

// Fills this object's own vector and touches no list. The entries join one when AddModelRows takes
// them over.
void ListBox::ModelRowsAhead::Add(qsizetype source) {
    if (source < 0 || source > std::numeric_limits<qint32>::max() ||
        rows_.size() >= size_t(std::numeric_limits<int>::max())) {
        throw OutOfBoundsException(QStringLiteral("Model row %1 does not fit in the list").arg(source));
    }
    Row r;
    r.source = qint32(source);
    rows_.push_back(std::move(r));
}

// Once the rows are taken, `ahead` is left empty with its memory given back. If the list has no
// model, or the total would not fit, `ahead` keeps what it holds.
void ListBox::AddModelRows(ModelRowsAhead& ahead) {
    if (!model_ || ahead.rows_.empty()) {
        return;
    }
    if (qsizetype(rows_.size()) + ahead.Count() > std::numeric_limits<int>::max()) {
        throw OutOfBoundsException(QStringLiteral("%1 model rows do not fit in the list").arg(ahead.Count()));
    }
    const int before = ListCount();
    if (rows_.empty()) {
        // Taken whole: the rows were made (and their memory touched) already.
        rows_.swap(ahead.rows_);
        // After the swap `ahead` holds the list's former vector, which has no rows but may have
        // reserved memory; this frees it.
        std::vector<Row>().swap(ahead.rows_);
    } else {
        // The entries are moved, not copied, because each one may own its data through a
        // unique_ptr.
        rows_.insert(rows_.end(), std::make_move_iterator(ahead.rows_.begin()),
                     std::make_move_iterator(ahead.rows_.end()));
        std::vector<Row>().swap(ahead.rows_);
    }
    lastIndex_ = ListCount() - 1;
    RowsAppended(before);
}

// Adds no rows, only room for them. A negative number counts as zero.
void ListBox::ReserveRows(qsizetype more) {
    rows_.reserve(rows_.size() + size_t(std::max<qsizetype>(more, 0)));
}

// The number stays even after the row has been given cells of its own. OwnData takes a negative
// one as no model row.
qsizetype ListBox::ModelRow(int row) const {
    CheckRow(row);
    return rows_[row].source;
}

// Single rows enter the list here. The row must come in unselected, because selCount_ is not
// adjusted. lastIndex_ is where the callers find the row afterwards, with its clamped position.
void ListBox::InsertRowData(int row, Row r) {
    row = std::clamp(row, 0, ListCount());
    const bool anySelected = selCount_ > 0;
    rows_.insert(rows_.begin() + row, std::move(r));
    lastIndex_ = row;
    if (editRow_ >= row) {
        ++editRow_;
    }
    if (anchorRow_ >= row) {
        ++anchorRow_;
    }
    LayoutChanged();
    Q_UNUSED(anySelected);
}

// While SetExpanded runs ExpandRow, a new row is a child of the opening folder and takes the other
// overload, which knows its place and depth. At other times it goes to the end at depth 0.
void ListBox::AddRow(const QString& text) {
    if (expanding_ >= 0) {
        AddRow(QStringList{text});
    } else {
        InsertRow(ListCount(), text, 0);
    }
}

void ListBox::AddRows(const QStringList& texts, const QVariantList& tags) {
    // Each added row would update the scroll bars and ask for a paint; the hold turns all of that
    // into one update when it ends.
    const LayoutHold hold(*this);
    rows_.reserve(rows_.size() + static_cast<size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The tags may be fewer than the texts: with three texts and two tags, the third row is
        // added without one.
        if (i < tags.size()) {
            AddTaggedRow(texts.at(i), tags.at(i));
        } else {
            AddRow(texts.at(i));
        }
    }
}

void ListBox::AddTaggedRow(const QString& text, const QVariant& tag) {
    if (expanding_ >= 0) {
        AddRow(text);
        // The insertion has just set lastIndex_ to the new child, which need not be the last row
        // of the list.
        CellRef(lastIndex_, 0).tag = tag;
        return;
    }
    Row r;
    r.own = std::make_unique<RowData>();
    r.own->cells.push_back(CellData{text, tag, CheckedStateUnchecked, TypeDefault, 0});
    InsertRowData(ListCount(), std::move(r));
}

void ListBox::AddRow(const QStringList& cells) {
    Row r;
    r.own = std::make_unique<RowData>();
    for (const QString& c : cells) {
        r.own->cells.push_back(CellData{c, {}, CheckedStateUnchecked, TypeDefault, 0});
    }
    // An empty list of cells still makes a row, with one empty cell.
    if (r.own->cells.empty()) {
        r.own->cells.resize(1);
    }
    if (expanding_ >= 0) {
        // A child is one level deeper than its folder, held at the largest depth that 16 bits can
        // store.
        r.depth = qint16(std::min(rows_[expanding_].depth + 1, int(std::numeric_limits<qint16>::max())));
        // Advancing the place after each child keeps them in the order added: under a folder in
        // row 4 they land in rows 5, 6 and 7.
        InsertRowData(expandInsert_++, std::move(r));
    } else {
        InsertRowData(ListCount(), std::move(r));
    }
}

// Relies on AddRow leaving the new row's number in lastIndex_, wherever that row was put.
void ListBox::AddFolder(const QString& text) {
    AddRow(text);
    rows_[lastIndex_].folder = true;
}

// The depth is not compared with the rows around it. A row deeper than the folder above it counts
// as that folder's child and goes when the folder is closed or removed, so the caller must give a
// depth that fits.
void ListBox::InsertRow(int row, const QString& text, int depth) {
    Row r;
    r.own = std::make_unique<RowData>();
    r.own->cells.push_back(CellData{text, {}, CheckedStateUnchecked, TypeDefault, 0});
    r.depth = qint16(std::clamp(depth, 0, int(std::numeric_limits<qint16>::max())));
    InsertRowData(row, std::move(r));
}

void ListBox::InsertFolder(int row, const QString& text, int depth) {
    InsertRow(row, text, depth);
    rows_[lastIndex_].folder = true;
}

// A folder takes everything below it along. For a folder at depth 1 followed by depths 2, 3, 2, 1,
// four rows go and the last one stays.
void ListBox::RemoveRow(int row) {
    CheckRow(row);
    int end = row + 1;
    if (rows_[row].folder) {
        while (end < ListCount() && rows_[end].depth > rows_[row].depth) {
            ++end;
        }
    }
    RemoveRange(row, end);
}

// Removes exactly the rows counted and does not reach on to the children of a folder at the end.
// Both ends are checked before anything is changed.
void ListBox::RemoveRows(int row, int count) {
    if (count <= 0) {
        return;
    }
    CheckRow(row);
    CheckRow(row + count - 1);
    RemoveRange(row, row + count);
}

// Takes the rows from `row` up to but not including `end`; the callers have checked the range.
void ListBox::RemoveRange(int row, int end) {
    // The edited cell is about to go, so its editing ends without writing the text back. This has
    // to happen while the row still exists.
    if (editRow_ >= row && editRow_ < end) {
        EndEditing(false);
    }
    bool selectionChanged = false;
    // Selected rows are counted before the erase, as their marks go with them.
    for (int i = row; i < end; ++i) {
        if (rows_[i].selected) {
            --selCount_;
            selectionChanged = true;
        }
    }
    rows_.erase(rows_.begin() + row, rows_.begin() + end);
    const int removed = end - row;
    if (editRow_ >= end) {
        editRow_ -= removed;
    }
    // An anchor behind the range moves up, one inside it is given up, and one before it stays.
    if (anchorRow_ >= end) {
        anchorRow_ -= removed;
    } else if (anchorRow_ >= row) {
        anchorRow_ = -1;
    }
    if (lastIndex_ >= ListCount()) {
        lastIndex_ = ListCount() - 1;
    }
    // The list is put in order before the selection hook runs, because that hook may read rows or
    // change them.
    LayoutChanged();
    if (selectionChanged) {
        SelectionDidChange();
    }
}

void ListBox::DeleteAllRows() {
    EndEditing(false);
    const bool hadSelection = selCount_ > 0;
    // Millions of a model's rows are freed on a worker thread: freeing them
    // here would hold the event loop for tens of milliseconds. Rows with cells
    // of their own are freed here (their values may be this thread's alone).
    constexpr size_t kManyRows = size_t(1) << 18;
    // The cheap size test comes first, so short lists are not searched for rows with cells of
    // their own.
    if (rows_.size() >= kManyRows &&
        std::none_of(rows_.begin(), rows_.end(), [](const Row& r) { return bool(r.own); })) {
        Release::OnWorker(rows_);
    }
    // Swapping with a temporary gives the vector's memory back, which clear() would keep.
    std::vector<Row>().swap(rows_);
    selCount_ = 0;
    lastIndex_ = -1;
    anchorRow_ = -1;
    LayoutChanged();
    if (hadSelection) {
        SelectionDidChange();
    }
}

// A -1 widens the question: row -1 joins all rows with carriage returns, and column -1 joins a
// row's cells with tabs. Two rows of two cells read with -1, -1 give A, tab, B, carriage return,
// C, tab, D.
QString ListBox::Cell(int row, int column) const {
    if (row == -1 && column == -1) {
        QStringList lines;
        lines.reserve(ListCount());
        for (int r = 0; r < ListCount(); ++r) {
            lines << Cell(r, -1);
        }
        return lines.join(kEndOfLine);
    }
    if (row == -1) {
        QStringList lines;
        for (int r = 0; r < ListCount(); ++r) {
            lines << Cell(r, column);
        }
        return lines.join(kEndOfLine);
    }
    if (column == -1) {
        QStringList cells;
        for (int c = 0; c < columnCount_; ++c) {
            cells << Cell(row, c);
        }
        return cells.join(QLatin1Char('\t'));
    }
    // A cell of the row's own wins, then the model is asked, and an empty text is the last resort.
    const CellData* c = CellAt(row, column);
    if (!c && FromModel(row)) {
        return model_->CellText(rows_[row].source, column);
    }
    return c ? c->text : QString();
}

void ListBox::SetCell(int row, int column, const QString& text) {
    // Column -1 spreads a text over the row at its tabs. Columns beyond the last part keep what
    // they have.
    if (row >= 0 && column == -1) {
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (int c = 0; c < parts.size(); ++c) {
            SetCell(row, c, parts[c]);
        }
        return;
    }
    // The model is offered the text first. If it declines, the row gets its own copy of its cells
    // and the text is kept there.
    if (row >= 0 && row < ListCount() && column >= 0 && FromModel(row) &&
        model_->SetCellText(rows_[row].source, column, text)) {
        InvalidateCell(row, column);
        return;
    }
    // Indices that the test above let through unhandled are checked here, and those outside the
    // list throw.
    CellRef(row, column).text = text;
    InvalidateCell(row, column);
}

QVariant ListBox::CellTag(int row, int column) const {
    const CellData* c = CellAt(row, column);
    if (!c && FromModel(row)) {
        return model_->CellTag(rows_[row].source, column);
    }
    return c ? c->tag : QVariant();
}

// The model is offered the tag first, as in SetCell. The built-in painting shows no tags, so no
// repaint is asked for.
void ListBox::SetCellTag(int row, int column, const QVariant& tag) {
    if (row >= 0 && row < ListCount() && column >= 0 && FromModel(row) &&
        model_->SetCellTag(rows_[row].source, column, tag)) {
        return;
    }
    CellRef(row, column).tag = tag;
}

int ListBox::CellAlignmentOffset(int row, int column) const {
    const CellData* c = CellAt(row, column);
    if (!c && FromModel(row)) {
        return model_->CellAlignmentOffset(rows_[row].source, column);
    }
    return c ? c->alignmentOffset : 0;
}

// The model is not asked to store an offset, so setting one gives a model row cells of its own at
// once.
void ListBox::SetCellAlignmentOffset(int row, int column, int offset) {
    CellRef(row, column).alignmentOffset = offset;
    InvalidateCell(row, column);
}

bool ListBox::CellCheck(int row, int column) const {
    return CellState(row, column) == CheckedStateChecked;
}

void ListBox::SetCellCheck(int row, int column, bool checked) {
    SetCellState(row, column, checked ? CheckedStateChecked : CheckedStateUnchecked);
}

// Check states live in the list alone. A model row without cells of its own reads as unchecked.
int ListBox::CellState(int row, int column) const {
    const CellData* c = CellAt(row, column);
    return c ? c->state : CheckedStateUnchecked;
}

void ListBox::SetCellState(int row, int column, int state) {
    // States run from 0 to 2, and others are brought into that range: 5 is stored as 2.
    CellRef(row, column).state = std::clamp(state, 0, 2);
    InvalidateCell(row, column);
}

int ListBox::CellType(int row, int column) const {
    const CellData* c = CellAt(row, column);
    return c ? c->type : TypeDefault;
}

void ListBox::SetCellType(int row, int column, int type) {
    CellRef(row, column).type = type;
    InvalidateCell(row, column);
}

// A type set on the cell beats its column's; TypeDefault on the cell means that the column
// decides.
int ListBox::EffectiveCellType(int row, int column) const {
    const int own = CellType(row, column);
    return own != TypeDefault ? own : ColumnType(column);
}

QVariant ListBox::RowTag(int row) const {
    CheckRow(row);
    return rows_[row].own ? rows_[row].own->tag : QVariant();
}

// The row's tag is kept with its own cells, so tagging a model row copies its cells as well.
void ListBox::SetRowTag(int row, const QVariant& tag) {
    CheckRow(row);
    OwnData(row).tag = tag;
}

// ---- Hierarchy -------------------------------------------------------------------

void ListBox::SetHierarchical(bool h) {
    // Depths and folder marks stay in the rows. The switch governs the indent and triangles, the
    // left and right keys, and whether rows can be reordered.
    hierarchical_ = h;
    viewport()->update();
}

bool ListBox::Expanded(int row) const {
    CheckRow(row);
    return rows_[row].expanded;
}

// The children of a closed folder are not kept: opening has ExpandRow add them again, and closing
// removes them.
void ListBox::SetExpanded(int row, bool expanded) {
    CheckRow(row);
    Row& r = rows_[row];
    // Rows that are no folders, and folders already in the wanted state, are left alone without
    // calling a hook.
    if (!r.folder || r.expanded == expanded) {
        return;
    }
    if (expanded) {
        // Set before ExpandRow, because the rows it adds may move the vector's memory and leave
        // `r` dangling.
        r.expanded = true;
        // ExpandRow may open another folder in turn. The guard puts the outer folder's values back
        // on the way out, also when an exception passes through.
        const int savedExpanding = expanding_, savedInsert = expandInsert_;
        const auto restore = qScopeGuard([this, savedExpanding, savedInsert] {
            expanding_ = savedExpanding;
            expandInsert_ = savedInsert;
        });
        expanding_ = row;
        expandInsert_ = row + 1;
        ExpandRow(row);
    } else {
        r.expanded = false;
        const int depth = r.depth;
        // RemoveRow takes a child folder together with its own children, so the row just below
        // stands for the next child each time round.
        while (row + 1 < ListCount() && rows_[row + 1].depth > depth) {
            RemoveRow(row + 1);
        }
        // The hook runs when the children have gone already.
        CollapseRow(row);
    }
    LayoutChanged();
}

int ListBox::RowDepth(int row) const {
    CheckRow(row);
    return rows_[row].depth;
}

bool ListBox::RowIsFolder(int row) const {
    CheckRow(row);
    return rows_[row].folder;
}

// ---- Columns ---------------------------------------------------------------------

void ListBox::SetColumnCount(int count) {
    // A list has at least one column. The settings vector only grows here, so headings and
    // alignments of columns that are cut off are still there if the count rises again.
    columnCount_ = std::max(count, 1);
    if (columns_.size() < columnCount_) {
        columns_.resize(columnCount_);
    }
    ColumnsChanged();
}

QString ListBox::Heading(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].heading : QString();
}

void ListBox::SetHeading(int column, const QString& text) {
    if (column < 0) {
        // -1: the texts of every column, separated by tabs.
        const QStringList parts = text.split(QLatin1Char('\t'));
        // Texts beyond the column count are dropped, and columns without a text keep their old
        // heading.
        for (int c = 0; c < parts.size() && c < columnCount_; ++c) {
            SetHeading(c, parts[c]);
        }
        return;
    }
    if (column >= columns_.size()) {
        columns_.resize(column + 1);
    }
    columns_[column].heading = text;
    // The heading's width is part of what its column needs, so the needs must be measured again.
    needsDirty_ = true;
    viewport()->update();
}

void ListBox::SetHasHeading(bool h) {
    hasHeading_ = h;
    LayoutChanged();
}

int ListBox::HeaderHeight() const {
    return hasHeading_ ? kHeaderHeight : 0;
}

void ListBox::SetColumnWidths(const QString& widths) {
    widthSpec_ = widths;
    for (Column& column : columns_) {
        // A new specification replaces the widths a user has dragged, so the columns share room
        // again like the others.
        column.userSized = 0;
    }
    ColumnsChanged();
}

// Brings the widths up to date in up to three steps: the given widths from the specification and
// the viewport, the needs from headings and texts, then the actual widths from sharing the room by
// need. Flags say which steps are due, so calls with nothing due return at once.
void ListBox::SettleWidths() const {
    // A paint shares with the needs measured before it (PaintContent settles
    // first): measuring inside one could read texts, change widths halfway
    // and ask for another paint.
    const bool measure = NeedsMeasure() && !painting_;
    if (!widthsDirty_ && !measure) {
        return;
    }
    if (widthsDirty_) {
        givenWidths_ = ListBoxColumns::ActualWidths(widthSpec_, columnCount_, viewport()->width());
        // Columns that share keep their minimums as floors of the sharing
        // (where their texts need them), so the widths given stay the user's
        // and the total the list's.
        ApplyWidthLimits(givenWidths_, !shareRoom_);
        widthsDirty_ = false;
    }
    if (measure) {
        // Texts the measure itself reads are measured by it.
        const QScopedValueRollback measuring(measuring_, true);
        QList<int> needs = ContentNeeds();
        if (!needsDirty_ && needs.size() == needs_.size()) {
            // Texts that came only add to what was measured: rows whose texts
            // were put away since (far down a long list) keep their columns.
            for (int c = 0; c < needs.size(); ++c) {
                // A column that needed 80 and now measures 60 stays at 80. A change that may
                // shrink needs sets needsDirty_ and so skips this.
                needs[c] = std::max(needs[c], needs_[c]);
            }
        }
        needs_ = needs;
        needsDirty_ = needsGrown_ = false;
    }
    // Without sharing, or when the needs belong to another number of columns, the given widths are
    // used with their limits applied.
    if (!shareRoom_ || needs_.size() != givenWidths_.size()) {
        actualWidths_ = givenWidths_;
        ApplyWidthLimits(actualWidths_);
        return;
    }
    // Each shown column keeps its heading whole and, where its texts need
    // that much, its minimum; a user-sized column needs just what it was
    // given: it neither gives nor takes.
    const QList<ListBoxColumns::Entry> entries = ListBoxColumns::Parse(widthSpec_);
    QList<int> needs = needs_;
    QList<int> floors(needs.size(), 0);
    for (int c = 0; c < needs.size(); ++c) {
        // A column past the end of the specification counts as a star column. Such a column may
        // have been given 0 merely because no room was left, so a width of 0 does not mean that it
        // is hidden.
        const bool star =
            c >= entries.size() || (entries[c].kind == ListBoxColumns::Entry::Star && entries[c].value > 0);
        if (givenWidths_[c] <= 0 && !star) {
            needs[c] = 0; // hidden
        } else if (ColumnUserSized(c)) {
            needs[c] = floors[c] = givenWidths_[c];
        } else {
            // The minimum holds as far as the texts need it: a heading of 50, a minimum of 120 and
            // texts needing 80 give a floor of 80. With a heading of 90 the floor would be 90.
            floors[c] = std::max(HeadingWidthNeeded(c), std::min(ColumnMinWidthActual(c), needs[c]));
        }
    }
    const int before = std::accumulate(actualWidths_.begin(), actualWidths_.end(), 0);
    actualWidths_ = ListBoxColumns::Shared(givenWidths_, needs, floors);
    if (std::accumulate(actualWidths_.begin(), actualWidths_.end(), 0) != before && !scrollBarsQueued_) {
        // Floors the room could not hold widened the table (or it narrows
        // again): its scroll bar comes up to date after this turn, never
        // inside a paint.
        scrollBarsQueued_ = true;
        // With the list as the receiver, Qt drops the queued call if the list is destroyed first.
        QMetaObject::invokeMethod(
            const_cast<ListBox*>(this),
            [this] {
                // Cleared before the update, because UpdateScrollBars settles the widths again and
                // may have to queue another call.
                scrollBarsQueued_ = false;
                const_cast<ListBox*>(this)->UpdateScrollBars();
            },
            Qt::QueuedConnection);
    }
}

int ListBox::WidthActual(int column) const {
    SettleWidths();
    // Tested after settling, since that is what gives the vector its size.
    if (column < 0 || column >= actualWidths_.size()) {
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list").arg(column));
    }
    return actualWidths_[column];
}

// The width before the columns share their room, in contrast to WidthActual.
int ListBox::WidthGiven(int column) const {
    SettleWidths();
    if (column < 0 || column >= givenWidths_.size()) {
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list").arg(column));
    }
    return givenWidths_[column];
}

bool ListBox::ColumnUserSized(int column) const {
    return ColumnSetting(column, &Column::userSized, 0) != 0;
}

void ListBox::SetColumnUserSized(int column, bool on) {
    if (ColumnUserSized(column) != on) {
        SetColumnSetting(column, &Column::userSized, on ? 1 : 0);
        ColumnsChanged();
    }
}

void ListBox::ContentTextsChanged() {
    if (!shareRoom_ || measuring_) {
        return;
    }
    // Marked as grown rather than dirty, so SettleWidths keeps the larger of the old and new
    // needs. Many texts arriving in one turn lead to one repaint.
    needsGrown_ = true;
    if (!repaintQueued_) {
        // After the paint that read them, if one does: one more paint, with
        // the columns shared by the new needs.
        repaintQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                repaintQueued_ = false;
                viewport()->update();
            },
            Qt::QueuedConnection);
    }
}

// Writes the pixel width into the specification, so it outlives the next resize, and marks the
// column as the user's, so sharing leaves it alone.
void ListBox::SetWidthActual(int column, int width) {
    if (column < 0 || column >= columnCount_) {
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list").arg(column));
    }
    widthSpec_ = ListBoxColumns::WithPixelWidth(widthSpec_, column, width);
    SetColumnSetting(column, &Column::userSized, 1);
    ColumnsChanged();
}

// The integer settings of columns are read through this one method by pointer to member. A column
// without an entry answers with the fallback.
int ListBox::ColumnSetting(int column, int Column::*field, int fallback) const {
    return column >= 0 && column < columns_.size() ? columns_[column].*field : fallback;
}

void ListBox::SetColumnSetting(int column, int Column::*field, int value) {
    // A column outside the limits is ignored here, where the cell methods throw. One beyond the
    // current count is stored and waits until the count reaches it.
    if (column < 0 || column >= kMaxColumns) {
        return;
    }
    if (column >= columns_.size()) {
        columns_.resize(column + 1);
    }
    columns_[column].*field = value;
    viewport()->update();
}

int ListBox::ColumnAlignment(int column) const {
    return ColumnSetting(column, &Column::alignment, AlignDefault);
}

void ListBox::SetColumnAlignment(int column, int alignment) {
    SetColumnSetting(column, &Column::alignment, alignment);
}

int ListBox::ColumnAlignmentOffset(int column) const {
    return ColumnSetting(column, &Column::alignmentOffset, 0);
}

void ListBox::SetColumnAlignmentOffset(int column, int offset) {
    SetColumnSetting(column, &Column::alignmentOffset, offset);
}

int ListBox::ColumnType(int column) const {
    return ColumnSetting(column, &Column::type, TypeDefault);
}

void ListBox::SetColumnType(int column, int type) {
    SetColumnSetting(column, &Column::type, type);
}

// Adds up the widths to the left, before horizontal scrolling: with widths of 100, 60 and 40,
// column 2 starts at 160. A column past the last gives the full width, which ContentWidth uses.
int ListBox::ColumnContentLeft(int column) const {
    int left = 0;
    for (int c = 0; c < column && c < columnCount_; ++c) {
        left += WidthActual(c);
    }
    return left;
}

int ListBox::ContentWidth() const {
    return ColumnContentLeft(columnCount_);
}

// The widest of the change notices: the specification is worked out again, the needs are measured
// again, and the rows are laid out.
void ListBox::ColumnsChanged() {
    widthsDirty_ = true;
    LayoutChanged();
}

void ListBox::LayoutChanged() {
    // New texts may need other widths.
    needsDirty_ = true;
    RowsChanged();
}

void ListBox::RowsAppended(int before) {
    // Only the first kShareRoomRows rows are measured, so rows appended behind them cannot change
    // what a column needs. Earlier rows keep their texts, hence grown and not dirty.
    if (before < kShareRoomRows) {
        needsGrown_ = true;
    }
    RowsChanged();
}

void ListBox::RowsChanged() {
    // Counted even while a hold is on, because a paused Sort compares this number to learn whether
    // rows changed under it.
    ++rowsChanged_;
    if (layoutHolds_ > 0) {
        layoutPending_ = true;
        return;
    }
    UpdateScrollBars();
    viewport()->update();
    // A screen reader reads the rows again (nothing is made when none listens).
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
}

// Holds may be nested; the count keeps updates back until the last one ends.
ListBox::LayoutHold::LayoutHold(ListBox& list) : list_(&list) {
    ++list.layoutHolds_;
}

ListBox::LayoutHold::~LayoutHold() {
    // An update follows only if something changed during the hold.
    if (list_ && --list_->layoutHolds_ == 0 && list_->layoutPending_) {
        list_->layoutPending_ = false;
        list_->RowsChanged(); // the held changes marked what to measure
    }
}

// ---- Geometry ----------------------------------------------------------------------

void ListBox::SetDefaultRowHeight(int h) {
    // A height of 0 or less leaves it to the font, see RowHeight.
    defaultRowHeight_ = h;
    LayoutChanged();
}

int ListBox::RowHeight() const {
    if (defaultRowHeight_ > 0) {
        return defaultRowHeight_;
    }
    const QFontMetrics fm(FontTable::MakeFont(textFont_, textSize_, bold_));
    // Leaves 4 pixels around the text and no less than 16 in all: a font 15 high gives 19, one 10
    // high gives 16.
    return std::max(16, fm.height() + 4);
}

// Returns -1 outside the viewport, on the heading and below the last row. With a 21 pixel heading,
// rows of 20 and row 10 at the top, y = 65 gives 44 / 20 = 2, so row 12.
int ListBox::RowFromXY(int x, int y) const {
    if (x < 0 || x >= viewport()->width() || y < HeaderHeight() || y >= viewport()->height()) {
        return -1;
    }
    const int row = (y - HeaderHeight()) / RowHeight() + ScrollPosition();
    return row < ListCount() ? row : -1;
}

// Unlike RowFromXY this also answers on the heading, which heading clicks rely on. A column of
// width 0 is not found, since the sum does not grow past the point there.
int ListBox::ColumnFromXY(int x, int y) const {
    if (x < 0 || x >= viewport()->width() || y < 0 || y >= viewport()->height()) {
        return -1;
    }
    const int cx = x + ScrollPositionX();
    int left = 0;
    for (int c = 0; c < columnCount_; ++c) {
        left += WidthActual(c);
        if (cx < left) {
            return c;
        }
    }
    return -1;
}

int ListBox::ScrollPosition() const {
    return verticalScrollBar()->value();
}

// The scroll bar keeps the value within its range, so a row too far down shows the last full page.
void ListBox::SetScrollPosition(int row) {
    verticalScrollBar()->setValue(row);
    viewport()->update();
}

int ListBox::ScrollPositionX() const {
    return horizontalScrollBar()->value();
}

void ListBox::SetScrollPositionX(int x) {
    horizontalScrollBar()->setValue(x);
    viewport()->update();
}

void ListBox::SetScrollBarVertical(bool on) {
    scrollBarVertical_ = on;
    UpdateScrollBars();
}

void ListBox::SetScrollBarHorizontal(bool on) {
    scrollBarHorizontal_ = on;
    UpdateScrollBars();
}

// Tells whether a bar is both wanted and has something to scroll.
bool ListBox::VerticalScrollBarShown() const {
    return scrollBarVertical_ && verticalScrollBar()->maximum() > 0;
}

bool ListBox::HorizontalScrollBarShown() const {
    return scrollBarHorizontal_ && horizontalScrollBar()->maximum() > 0;
}

// Rounds up, so a row cut off at the bottom counts and gets painted: 105 pixels hold 6 rows of 20.
int ListBox::VisibleRowCount() const {
    const int h = viewport()->height() - HeaderHeight();
    const int rh = RowHeight();
    return h <= 0 ? 0 : (h + rh - 1) / rh;
}

void ListBox::ScrollToRow(int row) {
    // Rounds down, unlike VisibleRowCount, so that the row asked for shows whole. With room for 5
    // rows and row 3 at the top, going to row 12 puts row 8 at the top.
    const int full = std::max(1, (viewport()->height() - HeaderHeight()) / RowHeight());
    if (row < ScrollPosition()) {
        SetScrollPosition(row);
    } else if (row >= ScrollPosition() + full) {
        SetScrollPosition(row - full + 1);
    }
}

void ListBox::UpdateScrollBars() {
    setVerticalScrollBarPolicy(scrollBarVertical_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(scrollBarHorizontal_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int full = std::max(1, (viewport()->height() - HeaderHeight()) / RowHeight());
    QScrollBar* v = verticalScrollBar();
    // The last value puts the last row at the bottom edge: 100 rows with room for 5 give a range
    // of 0 to 95.
    v->setRange(0, std::max(0, ListCount() - full));
    v->setPageStep(full);
    QScrollBar* h = horizontalScrollBar();
    const int content = ContentWidth();
    h->setRange(0, std::max(0, content - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(16);
}

// ---- Selection -------------------------------------------------------------------

void ListBox::SetSelectionType(int type) {
    // Values other than SelectionMultiple count as single.
    selectionType_ = type == SelectionMultiple ? SelectionMultiple : SelectionSingle;
    if (selectionType_ == SelectionSingle && selCount_ > 1) {
        // Going back to single selection keeps the topmost selected row and drops the others.
        const int keep = ListIndex();
        for (int r = 0; r < ListCount(); ++r) {
            rows_[r].selected = r == keep;
        }
        selCount_ = 1;
        SelectionDidChange();
    }
}

int ListBox::ListIndex() const {
    // The count spares a list without a selection the search through its rows.
    if (selCount_ == 0) {
        return -1;
    }
    for (int r = 0; r < ListCount(); ++r) {
        if (rows_[r].selected) {
            return r;
        }
    }
    return -1;
}

// Selects this row alone, or nothing for -1. When that is the state already, no hook or signal is
// raised, so handlers may call it again without going round in circles.
void ListBox::SetListIndex(int row) {
    if (row < -1 || row >= ListCount()) {
        throw OutOfBoundsException(QStringLiteral("Row %1 is outside the list (%2 rows)").arg(row).arg(ListCount()));
    }
    const bool already = row >= 0 ? (selCount_ == 1 && rows_[row].selected) : selCount_ == 0;
    if (already) {
        return;
    }
    for (Row& r : rows_) {
        r.selected = false;
    }
    selCount_ = 0;
    if (row >= 0) {
        rows_[row].selected = true;
        selCount_ = 1;
        anchorRow_ = row;
        ScrollToRow(row);
    }
    // The selection is complete by now, so a handler that reads or changes it finds marks and
    // count in agreement.
    viewport()->update();
    SelectionDidChange();
}

bool ListBox::Selected(int row) const {
    CheckRow(row);
    return rows_[row].selected;
}

void ListBox::SetSelected(int row, bool selected) {
    CheckRow(row);
    if (rows_[row].selected == selected) {
        return;
    }
    if (selected && selectionType_ == SelectionSingle) {
        // In a single selection the other row has to be deselected too, which SetListIndex does.
        SetListIndex(row);
        return;
    }
    rows_[row].selected = selected;
    selCount_ += selected ? 1 : -1;
    InvalidateCell(row, -1);
    SelectionDidChange();
}

void ListBox::DeselectAll() {
    SetListIndex(-1);
}

// The overridable hook comes first, then the signal for outside listeners.
void ListBox::SelectionDidChange() {
    HandleChange();
    Q_EMIT SelectionChangedSignal();
}

// Control toggles one row and makes it the anchor. Shift selects from the anchor to the row, drops
// everything else and leaves the anchor, so the next Shift click stretches from the same place.
// Without these, the row is selected alone.
void ListBox::ClickRow(int row, Qt::KeyboardModifiers mods) {
    if (selectionType_ == SelectionMultiple && (mods & Qt::ControlModifier)) {
        anchorRow_ = row;
        SetSelected(row, !rows_[row].selected);
        return;
    }
    if (selectionType_ == SelectionMultiple && (mods & Qt::ShiftModifier) && anchorRow_ >= 0 &&
        anchorRow_ < ListCount()) {
        const int lo = std::min(anchorRow_, row), hi = std::max(anchorRow_, row);
        bool changed = false;
        for (int r = 0; r < ListCount(); ++r) {
            const bool want = r >= lo && r <= hi;
            if (rows_[r].selected != want) {
                rows_[r].selected = want;
                changed = true;
            }
        }
        if (changed) {
            // Just the rows between the two ends are selected now, so the count follows from them:
            // anchor 3 and row 6 give 4.
            selCount_ = hi - lo + 1;
            viewport()->update();
            SelectionDidChange();
        }
        return;
    }
    SetListIndex(row);
}

// ---- Sorting ---------------------------------------------------------------------

void ListBox::SetSortedColumn(int column) {
    // Only names the column and redraws the heading's arrow; the rows move when Sort is called.
    sortedColumn_ = column;
    viewport()->update();
}

int ListBox::ColumnSortDirection(int column) const {
    return ColumnSetting(column, &Column::sortDirection, SortAscending);
}

void ListBox::SetColumnSortDirection(int column, int direction) {
    SetColumnSetting(column, &Column::sortDirection, direction);
}

void ListBox::Sort() {
    Sort({});
}

// Sorts a list of row numbers first and moves the rows at the end, so the rows stay in place while
// they are compared. `pause`, if given, is called now and then during the comparisons and may let
// the rows change.
void ListBox::Sort(const std::function<void()>& pause) {
    const int col = sortedColumn_;
    if (col < 0 || ListCount() < 2) {
        return;
    }
    const int dir = ColumnSortDirection(col) == SortDescending ? -1 : 1;
    if (ColumnSortDirection(col) == SortNone) {
        return;
    }
    // The text being typed has to be in its cell before cells are compared, and an open editor
    // would not follow its row to the new place.
    EndEditing(true);
    // A sort of many thousand rows makes millions of comparisons: each text's
    // sort key (the order people read texts in) is made once, when the text is
    // first compared, and the keys are compared as they are. Rows of a model
    // are compared by the model when it can, without a text of their own.
    const bool viaModel = model_ != nullptr;
    const QCollator& collator = ReadingOrder::Collator();
    // Without a model there is a slot for each row. With one, the map holds keys just for rows
    // whose texts had to be compared, so a long list that the model compares costs nothing here.
    std::vector<std::optional<QCollatorSortKey>> keys(viaModel ? 0 : rows_.size());
    std::unordered_map<int, QCollatorSortKey> someKeys;
    auto key = [&](int row) -> const QCollatorSortKey& {
        if (viaModel) {
            auto it = someKeys.find(row);
            if (it == someKeys.end()) {
                // A comparison holds the key of one row while the other's is made. References into
                // an unordered_map outlast its growth, and the vector above is not resized, so the
                // first key stays valid.
                it = someKeys.emplace(row, collator.sortKey(Cell(row, col))).first;
            }
            return it->second;
        }
        if (!keys[row]) {
            const Row& r = rows_[row];
            keys[row] = collator.sortKey(r.own && col < static_cast<int>(r.own->cells.size()) ? r.own->cells[col].text
                                                                                              : QString());
        }
        return *keys[row];
    };
    // After a pause in which the rows changed, the comparisons no longer read
    // them (any consistent answer does): the order is thrown away.
    const quint64 changesBefore = rowsChanged_;
    const int dirBefore = ColumnSortDirection(col);
    bool stale = false;
    unsigned compared = 0;
    auto less = [&](int a, int b) {
        // Calls `pause` at every 1024th comparison. Once stale, the flag stays set.
        if (pause && (++compared & 0x3FF) == 0) {
            pause();
            stale =
                stale || rowsChanged_ != changesBefore || sortedColumn_ != col || ColumnSortDirection(col) != dirBefore;
        }
        if (stale) {
            return a < b;
        }
        int result = 0;
        // CompareRows, the owner's hook, decides first, then the model, and the sort keys of the
        // texts decide last.
        if (!CompareRows(a, b, col, result)) {
            std::optional<int> byModel;
            if (viaModel && FromModel(a) && FromModel(b)) {
                byModel = model_->CompareCells(rows_[a].source, rows_[b].source, col);
            }
            if (byModel) {
                result = *byModel;
            } else {
                result = key(a).compare(key(b));
            }
        }
        // A result of 0 is not less in either direction, so equal rows keep their order in
        // descending sorts too.
        return dir * result < 0;
    };
    // Sorts the siblings of [begin, end) at depth, keeping each one's children
    // below it, and their children in turn.
    std::function<void(int, int, std::vector<int>&)> sortRange = [&](int begin, int end, std::vector<int>& out) {
        std::vector<std::pair<int, int>> blocks; // head, end
        int i = begin;
        while (i < end) {
            // A block is a row with the deeper rows after it: depths 0, 1, 1, 0 make the blocks 0
            // to 3 and 3 to 4, each end not included.
            int j = i + 1;
            while (j < end && rows_[j].depth > rows_[i].depth) {
                ++j;
            }
            blocks.emplace_back(i, j);
            i = j;
        }
        std::stable_sort(blocks.begin(), blocks.end(),
                         [&](const auto& x, const auto& y) { return less(x.first, y.first); });
        for (const auto& [head, blockEnd] : blocks) {
            out.push_back(head);
            if (blockEnd > head + 1) {
                sortRange(head + 1, blockEnd, out);
            }
        }
    };
    std::vector<int> order;
    if (std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.depth > 0; })) {
        order.reserve(rows_.size());
        sortRange(0, ListCount(), order);
    } else {
        // A flat list: every row is a block of its own. Rows in order already,
        // or in two runs in order (rows appended in order to a sorted list),
        // are only merged: the same order as a stable sort, in one pass.
        order.resize(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        // For the texts A, C, E, B, D the first run ends before B. B and D are in order as well,
        // so the two runs are merged. If the first run reaches the end, the rows are in order and
        // stay.
        const auto firstRunEnd = std::is_sorted_until(order.begin(), order.end(), less);
        if (firstRunEnd != order.end() && std::is_sorted(firstRunEnd, order.end(), less)) {
            std::inplace_merge(order.begin(), firstRunEnd, order.end(), less);
        } else if (firstRunEnd != order.end()) {
            std::stable_sort(order.begin(), order.end(), less);
        }
    }
    if (stale) {
        // This round runs without pauses, so it cannot go stale again.
        Sort();
        return;
    }
    // Tells a sort that is paused while this one runs that its rows have moved.
    ++rowsChanged_;
    // order[k] is the old number of the row that goes to k, so the kept row numbers are looked up
    // in it. This must come first, as the moves below overwrite it.
    int newAnchor = -1, newLast = -1;
    for (int k = 0; k < static_cast<int>(order.size()); ++k) {
        if (order[k] == anchorRow_) {
            newAnchor = k;
        }
        if (order[k] == lastIndex_) {
            newLast = k;
        }
    }
    // Row k takes the row order[k] was, cycle by cycle, without a second list
    // of rows; a place done is marked by order[k] == k.
    for (int k = 0; k < static_cast<int>(order.size()); ++k) {
        if (order[k] == k) {
            continue;
        }
        // With order 2, 0, 1: row 0 is held, row 2 moves to 0, row 1 moves to 2, and the held row
        // goes to 1. The marks of selected rows travel inside the rows, so the selection needs no
        // update.
        Row held = std::move(rows_[k]);
        int j = k;
        while (order[j] != k) {
            const int from = order[j];
            rows_[j] = std::move(rows_[from]);
            order[j] = j;
            j = from;
        }
        rows_[j] = std::move(held);
        order[j] = j;
    }
    anchorRow_ = newAnchor;
    lastIndex_ = newLast;
    viewport()->update();
}

void ListBox::HeadingClicked(int column) {
    if (column < 0) {
        return;
    }
    // An owner that sorts in its own way returns true, and neither the arrow nor the rows are
    // changed here.
    if (HandleSortColumn(column)) {
        return;
    }
    // A second click on the sorted column turns its direction round. Another column keeps the
    // direction it had last, and one set to SortNone starts ascending.
    if (sortedColumn_ == column) {
        SetColumnSortDirection(column, ColumnSortDirection(column) == SortDescending ? SortAscending : SortDescending);
    } else {
        sortedColumn_ = column;
        if (ColumnSortDirection(column) == SortNone) {
            SetColumnSortDirection(column, SortAscending);
        }
    }
    Sort();
}

// ---- Editing ------------------------------------------------------------------------

void ListBox::EditCell(int row, int column) {
    CheckRow(row);
    if (column < 0 || column >= columnCount_) {
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list").arg(column));
    }
    // One cell is edited at a time, so the text of the previous one is written back first.
    if (activeCell_) {
        EndEditing(true);
    }
    // Scrolls before the field exists: scrolling ends an open edit (see scrollContentsBy), and the
    // cell's place is known only afterwards.
    ScrollToRow(row);
    auto* edit = new QLineEdit(viewport());
    edit->setFrame(true);
    edit->setFont(FontTable::MakeFont(textFont_, textSize_, bold_));
    edit->setText(Cell(row, column));
    // Named as a reader names the cell's column (the heading painted over it),
    // else as the list is named.
    QString name = SpokenHeadings.value(column, Heading(column)).trimmed();
    if (name.isEmpty()) {
        name = !accessibleName().isEmpty() ? accessibleName() : toolTip();
    }
    edit->setAccessibleName(name);
    const QRect r = CellRect(row, column);
    const int x = r.x() + DefaultTextX(row, column) - 2;
    // The field starts 2 pixels left of the painted text and reaches the cell's right edge, with
    // at least 20 pixels to type in. QRect::right() is the last pixel inside, hence the + 1.
    edit->setGeometry(x, r.y(), std::max(20, r.right() + 1 - x), r.height());
    // Through the filter the list sees the field's keys and its loss of focus before the field
    // handles them.
    edit->installEventFilter(this);
    activeCell_ = std::make_unique<ListBoxEditField>(edit);
    editRow_ = row;
    editColumn_ = column;
    // Read back from the field, not from the cell, so that anything the field itself changes in a
    // text is not taken for an edit.
    editOriginal_ = edit->text();
    edit->selectAll();
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    HandleCellGotFocus(row, column);
}

// Closes the field and writes its text back if `commit` is set. Does nothing without an editor, or
// when called again while it is closing.
void ListBox::EndEditing(bool commit) {
    if (!activeCell_ || endingEdit_) {
        return;
    }
    // Moving the focus and hiding the field can lead back here, and the flag stops the second
    // round.
    endingEdit_ = true;
    QLineEdit* edit = activeCell_->Widget();
    const QString text = edit->text();
    // Copied because the members are reset before the hooks run, so a hook may start editing
    // another cell.
    const int row = editRow_, column = editColumn_;
    edit->removeEventFilter(this);
    // The list takes the keyboard back before the field goes: a focused field
    // that hides hands the keyboard to the next control of the window first.
    if (edit->hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    edit->hide();
    // This may be running inside the field's own key event, so the field must live until control
    // is back in the event loop.
    edit->deleteLater();
    activeCell_.reset();
    editRow_ = editColumn_ = -1;
    const bool changed = commit && text != editOriginal_;
    // The row may have gone since editing began, and SetCell would throw for it.
    if (commit && row >= 0 && row < ListCount()) {
        SetCell(row, column, text);
    }
    endingEdit_ = false;
    if (row >= 0 && row < ListCount()) {
        const int countBefore = ListCount();
        HandleCellLostFocus(row, column);
        // The handler may have removed rows: the action only for the cell as it was.
        if (changed && ListCount() == countBefore) {
            HandleCellAction(row, column);
        }
    }
}

// ---- Look ---------------------------------------------------------------------------

void ListBox::SetTextFont(const QString& font) {
    textFont_ = font;
    LayoutChanged();
}

void ListBox::SetTextSize(int size) {
    textSize_ = size;
    LayoutChanged();
}

void ListBox::SetBold(bool b) {
    bold_ = b;
    // Bold texts are wider, so the columns' needs must be measured again.
    needsDirty_ = true;
    viewport()->update();
}

bool ListBox::IsActive() const {
    return isActiveWindow();
}

// Marks as little as possible for repainting. A row of -1 means the whole column, a column of -1
// the whole row, and both the whole list.
void ListBox::InvalidateCell(int row, int column) {
    if (row < 0 && column < 0) {
        viewport()->update();
        return;
    }
    if (row < 0) {
        const int x = ColumnContentLeft(column) - ScrollPositionX();
        viewport()->update(QRect(x, 0, WidthActual(column), viewport()->height()));
        return;
    }
    const int first = ScrollPosition();
    if (row < first || row > first + VisibleRowCount()) {
        return; // not on screen: nothing to redraw
    }
    const int y = HeaderHeight() + (row - first) * RowHeight();
    if (column < 0) {
        viewport()->update(QRect(0, y, viewport()->width(), RowHeight()));
    } else {
        viewport()->update(CellRect(row, column));
    }
}

void ListBox::Refresh() {
    // Paints at once, where update() waits for the event loop and merges requests.
    viewport()->repaint();
}

// In viewport coordinates after scrolling, so a row above the first shown one has a y less than
// the heading's height.
QRect ListBox::CellRect(int row, int column) const {
    const int y = HeaderHeight() + (row - ScrollPosition()) * RowHeight();
    const int x = ColumnContentLeft(column) - ScrollPositionX();
    return QRect(x, y, WidthActual(column), RowHeight());
}

void ListBox::SetAcceptDrops(bool on) {
    setAcceptDrops(on);
    // The pointer is over the viewport during a drag, so the viewport must accept drops as well.
    viewport()->setAcceptDrops(on);
}

// ---- Painting -------------------------------------------------------------------------

int ListBox::CheckBoxLeft(int row, int column) const {
    int x = kTextPad;
    if (column == 0 && hierarchical_) {
        // The indent belongs to the first column alone. The extra step keeps the triangle's place
        // free on rows that are no folders, so siblings line up.
        x += rows_[row].depth * kIndent + kIndent;
    }
    return x;
}

// Painting, measuring and the edit field all take the text's left edge from here, which keeps them
// aligned. At depth 1 with a check box and no offsets it is 4 + 16 + 16 + 20 = 56.
int ListBox::DefaultTextX(int row, int column) const {
    int x = CheckBoxLeft(row, column);
    if (EffectiveCellType(row, column) == TypeCheckBox) {
        x += kCheckBoxRoom;
    }
    return x + ColumnAlignmentOffset(column) + CellAlignmentOffset(row, column);
}

void ListBox::PaintCellDefaultBackground(Graphics& g, int row, int column) {
    Q_UNUSED(column);
    // PaintContent also paints the empty space below the last row, so the row may not exist.
    if (row < ListCount() && rows_[row].selected) {
        // While a cell of this row is edited the keyboard is in the field, not in the list, yet
        // the row keeps its active colour.
        g.SetForeColor(hasFocus() || (activeCell_ && editRow_ == row) ? kHighlightActive : kHighlightInactive);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
}

void ListBox::PaintCellWidgets(Graphics& g, int row, int column) {
    const Row& r = rows_[row];
    if (column == 0 && hierarchical_ && r.folder) {
        // The triangle lies within the 16 pixels that mousePressEvent takes as its click zone;
        // move both together.
        const int cx = kTextPad + r.depth * kIndent + 4;
        const int cy = g.Height() / 2;
        g.SetForeColor(0x6E6E6E);
        if (r.expanded) {
            g.FillPolygon({QPoint(cx - 1, cy - 3), QPoint(cx + 8, cy - 3), QPoint(cx + 3, cy + 3)});
        } else {
            g.FillPolygon({QPoint(cx, cy - 5), QPoint(cx, cy + 4), QPoint(cx + 6, cy)});
        }
    }
    if (EffectiveCellType(row, column) == TypeCheckBox) {
        const int x = CheckBoxLeft(row, column);
        const int y = (g.Height() - kCheckBoxSize) / 2;
        g.SetForeColor(0xFFFFFF);
        g.FillRect(x, y, kCheckBoxSize, kCheckBoxSize);
        g.SetForeColor(0x8C8C8C);
        g.DrawRect(x, y, kCheckBoxSize, kCheckBoxSize);
        const int state = CellState(row, column);
        g.SetForeColor(0x202020);
        if (state == CheckedStateChecked) {
            g.SetPenWidth(2);
            g.SetPenHeight(2);
            g.DrawLine(x + 2, y + 5, x + 4, y + 8);
            g.DrawLine(x + 4, y + 8, x + 8, y + 2);
            // The same Graphics goes on to paint the cell's text, so the thicker pen is put back.
            g.SetPenWidth(1);
            g.SetPenHeight(1);
        } else if (state == CheckedStateIndeterminate) {
            g.FillRect(x + 3, y + 5, kCheckBoxSize - 6, 2);
        }
    }
}

void ListBox::PaintCellDefaultText(Graphics& g, int row, int column, int x, int y) {
    const QString text = Cell(row, column);
    if (text.isEmpty()) {
        return;
    }
    const int room = g.Width() - x - kTextPad;
    int tx = x;
    const int align = ColumnAlignment(column);
    if (align == AlignCenter || align == AlignRight) {
        const int w = static_cast<int>(g.StringWidth(text));
        // In a cell 100 wide with text starting at 4, a text of 30 starts at 100 - 4 - 30 = 66
        // when right-aligned and at 4 + (92 - 30) / 2 = 35 when centred.
        tx = align == AlignRight ? g.Width() - kTextPad - w : x + (room - w) / 2;
        // A text wider than its room would start left of the cell's content; starting at x shows
        // its beginning instead.
        tx = std::max(tx, x);
    }
    g.DrawString(text, tx, y, std::max(room, 1), true);
}

void ListBox::SetSharesRoom(bool on) {
    shareRoom_ = on;
    ColumnsChanged();
}

// A list without headings, or a column with an empty one, asks for nothing. A heading 60 wide
// needs 60 + 8 + 12 = 80. The font settings must match those in PaintHeading, or headings would be
// measured in one font and painted in another.
int ListBox::HeadingWidthNeeded(int column) const {
    if (!hasHeading_ || Heading(column).isEmpty()) {
        return 0;
    }
    // The heading with the room PaintHeading keeps for the sort arrow, in its font.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    Graphics g(&scratch);
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetBold(false);
    return int(std::ceil(g.StringWidth(Heading(column)))) + 2 * kTextPad + kSortArrowRoom;
}

QList<int> ListBox::ContentNeeds() const {
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    Graphics g(&scratch);
    QList<int> needs;
    // Just the first rows are measured, so the cost does not grow with the length of the list.
    const int rows = std::min(ListCount(), kShareRoomRows);
    for (int c = 0; c < columnCount_; ++c) {
        int need = HeadingWidthNeeded(c);
        for (int r = 0; r < rows; ++r) {
            // Texts the model would have to fetch are passed over rather than loaded for the sake
            // of a width.
            if (FromModel(r) && !model_->CellTextsAtHand(rows_[size_t(r)].source)) {
                continue;
            }
            // As PaintContent sets a cell's font before its text is painted.
            g.SetTextFont(textFont_);
            g.SetTextSize(textSize_);
            g.SetBold(bold_);
            g.SetItalic(false);
            // The owner may give a cell's width when it paints the cell itself. A negative answer,
            // or no handler, leaves it to the text.
            if (const int width = OnCellWidthNeeded ? OnCellWidthNeeded(g, r, c) : -1; width >= 0) {
                need = std::max(need, width);
            } else if (const QString text = Cell(r, c); !text.isEmpty()) {
                need = std::max(need, DefaultTextX(r, c) + int(std::ceil(g.StringWidth(text))) + kTextPad);
            }
        }
        needs << need;
    }
    return needs;
}

void ListBox::PaintHeading(Graphics& g) {
    const int h = HeaderHeight();
    g.SetForeColor(kHeadingFill);
    g.FillRect(0, 0, g.Width(), h);
    g.SetForeColor(kHeadingLine);
    g.DrawLine(0, h - 1, g.Width(), h - 1);
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetBold(false);
    // Centres the line of text: with a height of 21, a text height of 13 and an ascent of 10, the
    // baseline is at 4 + 10 = 14.
    const int baseline = (h - g.TextHeight()) / 2 + g.TextAscent();
    // The heading moves sideways together with the cells but stays in place when the rows scroll.
    int x = -ScrollPositionX();
    for (int c = 0; c < columnCount_; ++c) {
        const int w = WidthActual(c);
        if (w > 0 && x + w > 0 && x < g.Width()) {
            // The clip ends one pixel above the bottom, so the line under the headings stays
            // whole. Coordinates inside it start at the column's left edge.
            auto cg = g.Clip(x, 0, w, h - 1);
            cg->SetForeColor(kHeadingLine);
            cg->DrawLine(w - 1, 3, w - 1, h - 5);
            int room = w - 2 * kTextPad;
            if (c == sortedColumn_ && ColumnSortDirection(c) != SortNone) {
                room -= kSortArrowRoom;
                const int ax = w - kTextPad - 8, cy = h / 2;
                cg->SetForeColor(0x505050);
                if (ColumnSortDirection(c) == SortAscending) {
                    cg->FillPolygon({QPoint(ax, cy + 2), QPoint(ax + 7, cy + 2), QPoint(ax + 3, cy - 3)});
                } else {
                    cg->FillPolygon({QPoint(ax, cy - 2), QPoint(ax + 7, cy - 2), QPoint(ax + 3, cy + 3)});
                }
            }
            cg->SetForeColor(0x000000);
            cg->DrawString(Heading(c), kTextPad, baseline, std::max(room, 1), true);
        }
        x += w;
    }
}

void ListBox::PaintContent(Graphics& g, const QRect& clip) {
    // Has to come before painting_ is set, because no measuring takes place during a paint.
    SettleWidths();
    const QScopedValueRollback painting(painting_, true);
    const int rh = RowHeight();
    const int top = HeaderHeight();
    const int first = ScrollPosition();
    const int scrollX = ScrollPositionX();
    const int rowsShown = VisibleRowCount();
    // The columns' places are worked out once, so all rows of a paint use the same ones and a cell
    // costs no new sum.
    QList<int> lefts, widths;
    int left = 0;
    for (int c = 0; c < columnCount_; ++c) {
        lefts << left - scrollX;
        widths << WidthActual(c);
        left += widths.back();
    }
    for (int i = 0; i < rowsShown; ++i) {
        const int row = first + i;
        const int y = top + i * rh;
        if (y + rh <= clip.top() || y > clip.bottom()) {
            continue;
        }
        for (int c = 0; c < columnCount_; ++c) {
            const int x = lefts[c], w = widths[c];
            if (w <= 0 || x + w <= clip.left() || x > clip.right()) {
                continue;
            }
            // g is white here (see PaintContent): the cell needs no clearing.
            auto cg = g.Clip(x, y, w, rh);
            // The hook is asked for the empty places below the last row too, so an owner can carry
            // a pattern such as stripes down to the bottom. Such a place gets no widgets or text.
            if (!HandleCellBackgroundPaint(*cg, row, c)) {
                PaintCellDefaultBackground(*cg, row, c);
            }
            if (row >= ListCount()) {
                continue;
            }
            PaintCellWidgets(*cg, row, c);
            cg->SetTextFont(textFont_);
            cg->SetTextSize(textSize_);
            cg->SetBold(bold_);
            // White text goes with the darker fill the list shows while it has the keyboard
            // itself.
            const bool highlighted = rows_[row].selected && hasFocus();
            cg->SetForeColor(highlighted ? 0xFFFFFF : 0x000000);
            const int tx = DefaultTextX(row, c);
            const int ty = (rh - cg->TextHeight()) / 2 + cg->TextAscent();
            if (!HandleCellTextPaint(*cg, row, c, tx, ty)) {
                PaintCellDefaultText(*cg, row, c, tx, ty);
            }
        }
    }
    if (reorderGap_ >= 0) {
        // The gap a reorder drag would drop into, as a line two pixels high.
        const int y = std::clamp(top + (reorderGap_ - first) * rh - 1, top, std::max(top, g.Height() - 2));
        g.SetForeColor(kHighlightActive);
        g.FillRect(0, y, g.Width(), 2);
    }
    if (hasHeading_ && clip.top() < top) {
        PaintHeading(g);
    }
}

// Paints the list into an image without a paint event, through the same PaintContent as the
// window. An image of at least 1 by 1 pixel is made even when the viewport has no size.
QImage ListBox::RenderViewport() {
    QImage image(viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A paint that read texts the columns' room was not shared by is painted
    // again, as the window paints it again: the second reads none.
    for (int pass = 0; pass < 2 && (pass == 0 || NeedsMeasure()); ++pass) {
        image.fill(Qt::white);
        Graphics g(&image);
        PaintContent(g, image.rect());
        g.Flush();
    }
    return image;
}

void ListBox::paintEvent(QPaintEvent* e) {
    QImage image(viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        Graphics g(&image);
        // The image is as large as the viewport so that coordinates agree, but just the exposed
        // part is painted and copied.
        PaintContent(g, e->rect());
        g.Flush();
    }
    QPainter p(viewport());
    p.drawImage(e->rect().topLeft(), image, e->rect());
}

void ListBox::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Star columns depend on the viewport's width, so widths are marked stale before
    // UpdateScrollBars reads them.
    widthsDirty_ = true;
    UpdateScrollBars();
    if (activeCell_) {
        // An open editor is fitted to its cell again, since both widths and scroll position may
        // have changed.
        const QRect r = CellRect(editRow_, editColumn_);
        activeCell_->Widget()->setGeometry(r);
    }
}

void ListBox::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    if (activeCell_) {
        // The field does not move with the rows, so scrolling writes its text back and closes it.
        EndEditing(true);
    }
    viewport()->update();
}

void ListBox::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    OpenControl();
}

// ---- Mouse ------------------------------------------------------------------------------

bool ListBox::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Resize) {
        // The viewport also changes size when a scroll bar comes or goes, and the widths must
        // follow that as well.
        widthsDirty_ = true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

// Tries the meanings of a press in a fixed order: the owner's hook, a column border, a heading, a
// folder's triangle, a check box, the cell click hook, and last selection and editing. The first
// that takes the press ends the search.
void ListBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    // While the scope lives, CurrentModifiers answers with the modifiers of this event rather than
    // the keyboard's present state.
    ModifierScope scope(this, e->modifiers());
    const int x = static_cast<int>(e->position().x());
    const int y = static_cast<int>(e->position().y());
    pressPos_ = QPoint(x, y);
    pressRow_ = -1;
    dragStarted_ = false;
    // A press outside the field finishes the editing before it gets a meaning of its own.
    if (activeCell_ && !activeCell_->Widget()->geometry().contains(x, y)) {
        EndEditing(true);
    }
    setFocus(Qt::MouseFocusReason);
    pressTaken_ = HandleMouseDown(x, y);
    if (pressTaken_) {
        return;
    }
    headingPress_ = -1;
    // Borders between columns lie in the reach of the headings, so they are tried before a press
    // counts as one on a heading.
    if (BeginColumnResize(x, y)) {
        return;
    }
    if (hasHeading_ && y < HeaderHeight()) {
        // A heading sorts when it is clicked: pressed and released on it
        // without a drag (see mouseReleaseEvent).
        headingPress_ = ColumnFromXY(x, y);
        return;
    }
    const int row = RowFromXY(x, y);
    const int column = ColumnFromXY(x, y);
    if (row < 0 || column < 0) {
        // A press below the rows clears the selection, except with Control or Shift, where the
        // user is adding to it.
        if (row < 0 && !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            SetListIndex(-1);
        }
        return;
    }
    const QRect cell = CellRect(row, column);
    const int cx = x - cell.x(), cy = y - cell.y();
    if (column == 0 && hierarchical_ && rows_[row].folder) {
        const int tl = kTextPad + rows_[row].depth * kIndent;
        // At depth 1 the zone runs from 20 to 35. Opening or closing a folder this way leaves the
        // selection as it is.
        if (cx >= tl && cx < tl + kIndent) {
            SetExpanded(row, !rows_[row].expanded);
            return;
        }
    }
    if (EffectiveCellType(row, column) == TypeCheckBox) {
        const int bx = CheckBoxLeft(row, column);
        // The zone is a little larger than the box, 2 pixels to the left and 4 to the right, to
        // make it easier to hit.
        if (cx >= bx - 2 && cx < bx + kCheckBoxSize + 4) {
            ToggleCheck(row, column);
            return;
        }
    }
    if (HandleCellClick(row, column, cx, cy)) {
        return;
    }
    // The row may have gone while the owner handled the click.
    if (row >= ListCount()) {
        return;
    }
    ClickRow(row, e->modifiers());
    // Marks the row as one that a later move may drag. It stays -1 when the press was used for
    // something else.
    pressRow_ = row;
    // The selection handlers called by ClickRow may have removed rows, so the row is checked once
    // more.
    if (row < ListCount() && EffectiveCellType(row, column) == TypeEditable &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        EditCell(row, column);
    }
}

// An indeterminate box becomes checked. The new state is stored before the signal and the hook go
// out, so both can read it.
void ListBox::ToggleCheck(int row, int column) {
    SetCellState(row, column,
                 CellState(row, column) == CheckedStateChecked ? CheckedStateUnchecked : CheckedStateChecked);
    Q_EMIT CellToggledSignal(row, column);
    HandleCellAction(row, column);
}

void ListBox::mouseMoveEvent(QMouseEvent* e) {
    const int x = static_cast<int>(e->position().x());
    const int y = static_cast<int>(e->position().y());
    if (TrackColumnResize(x, y, e->buttons() & Qt::LeftButton)) {
        return;
    }
    if (headingPress_ >= 0 && (QPoint(x, y) - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        headingPress_ = -1; // a drag on a heading is no click
    }
    if (e->buttons() & Qt::LeftButton) {
        // If the hook took the press, the whole drag belongs to the owner, and the list starts no
        // drag of its own.
        if (pressTaken_) {
            HandleMouseDrag(x, y);
            return;
        }
        if (reorderRow_ >= 0) {
            TrackReorder(y);
            return;
        }
        // Reordering is tried before an ordinary drag, so with both enabled a flat list reorders.
        // dragStarted_ allows one drag for each press.
        if (EnableDragReorder && !hierarchical_ && pressRow_ >= 0 && pressRow_ < ListCount() && !dragStarted_ &&
            (QPoint(x, y) - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            dragStarted_ = true;
            reorderRow_ = pressRow_;
            TrackReorder(y);
            return;
        }
        if (EnableDrag && pressRow_ >= 0 && pressRow_ < ListCount() && !dragStarted_ &&
            (QPoint(x, y) - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            dragStarted_ = true;
            StartRowDrag(pressRow_);
        }
        return;
    }
    HandleMouseMove(x, y);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    ModifierScope scope(this, e->modifiers());
    const int x = static_cast<int>(e->position().x());
    const int y = static_cast<int>(e->position().y());
    pressTaken_ = false;
    pressRow_ = -1;
    if (reorderRow_ >= 0) {
        // Takes the gap from where the button was let go, which may differ from the last move
        // seen.
        TrackReorder(y);
        EndReorder(true);
    }
    // Read before EndColumnResize, so that letting go of a border is not taken for a click on the
    // heading.
    const bool resized = resizeColumn_ >= 0;
    EndColumnResize(x, y);
    const int heading = std::exchange(headingPress_, -1);
    // A click counts when the button comes up on the same heading it went down on, away from a
    // column border.
    if (!resized && heading >= 0 && hasHeading_ && y >= 0 && y < HeaderHeight() && ResizeBoundaryAt(x, y) < 0 &&
        ColumnFromXY(x, y) == heading) {
        HeadingClicked(heading);
    }
    HandleMouseUp(x, y);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        return;
    }
    // Qt sends this event in place of the second press, so the press is carried out first and its
    // result decides whether a double click is reported.
    mousePressEvent(e);
    const int y = static_cast<int>(e->position().y());
    if (pressTaken_ || (hasHeading_ && y < HeaderHeight()) || activeCell_) {
        return;
    }
    HandleDoubleClick();
}

void ListBox::enterEvent(QEnterEvent* e) {
    QAbstractScrollArea::enterEvent(e);
    HandleMouseEnter();
}

void ListBox::leaveEvent(QEvent* e) {
    QAbstractScrollArea::leaveEvent(e);
    HandleMouseExit();
}

// Dragging a selected row takes all selected rows along, while an unselected one goes alone. The
// text is that of the first column.
void ListBox::StartRowDrag(int row) {
    auto drag = std::make_unique<DragItem>();
    drag->SetSource(this);
    if (rows_[row].selected) {
        for (int r = 0; r < ListCount(); ++r) {
            if (rows_[r].selected) {
                drag->AddRow(r, Cell(r, 0));
            }
        }
    } else {
        drag->AddRow(row, Cell(row, 0));
    }
    // The owner may change the item or call the drag off by returning false.
    if (!DragRow(*drag, row)) {
        return;
    }
    auto* qdrag = new QDrag(this);
    qdrag->setMimeData(drag->ToMimeData());
    // Runs until the drop or a cancel, with events still being handled, so the rows may be
    // different afterwards.
    qdrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// ---- Reordering rows ------------------------------------------------------------------

void ListBox::TrackReorder(int y) {
    // Kept for the timer below, which repeats the step at the same place.
    reorderY_ = y;
    const int rh = RowHeight();
    const int top = HeaderHeight();
    const int bottom = viewport()->height();
    const bool outside = y < top || y >= bottom;
    if (y < top && ScrollPosition() > 0) {
        SetScrollPosition(ScrollPosition() - 1);
    } else if (y >= bottom && ScrollPosition() < verticalScrollBar()->maximum()) {
        SetScrollPosition(ScrollPosition() + 1);
    }
    // Only gaps that can be seen: the pointer above or below the rows stands
    // for the first or last shown gap while the list scrolls on.
    const int first = ScrollPosition();
    const int last = std::min(ListCount(), first + std::max(1, (bottom - top) / rh));
    // Gap n lies before row n, and half a row is added to round to the nearer one. With a 21 pixel
    // heading, rows of 20 and row 10 at the top, y = 72 gives (51 + 10) / 20 = 3, so gap 13.
    const int gap = std::clamp(first + (std::max(y - top, 0) + rh / 2) / rh, first, last);
    if (gap != reorderGap_) {
        reorderGap_ = gap;
        viewport()->update();
    }
    if (outside) {
        // A pointer held still outside the rows sends no moves, so a timer goes on scrolling. It
        // is made at the first need and belongs to the list.
        if (!reorderScroll_) {
            reorderScroll_ = new QTimer(this);
            reorderScroll_->setInterval(60);
            connect(reorderScroll_, &QTimer::timeout, this, [this] {
                if (reorderRow_ >= 0) {
                    TrackReorder(reorderY_);
                }
            });
        }
        if (!reorderScroll_->isActive()) {
            reorderScroll_->start();
        }
    } else if (reorderScroll_) {
        reorderScroll_->stop();
    }
}

void ListBox::EndReorder(bool drop) {
    // The drag's state is copied and cleared first, so the hook below finds no reorder under way.
    const int row = reorderRow_;
    const int gap = reorderGap_;
    reorderRow_ = -1;
    reorderGap_ = -1;
    if (reorderScroll_) {
        reorderScroll_->stop();
    }
    viewport()->update();
    if (!drop || row < 0 || row >= ListCount() || gap < 0) {
        return;
    }
    // Gaps are counted with the row still in its place, and taking it out moves later ones up: row
    // 2 dropped in gap 5 ends up as row 4. Gaps 2 and 3 both leave it where it is.
    const int to = gap > row ? gap - 1 : gap;
    if (to == row || HandleDragReorderRows(to, -1)) {
        return;
    }
    // The owner may have changed the rows while it was asked.
    if (row < ListCount() && to < ListCount()) {
        MoveRow(row, to);
    }
}

void ListBox::MoveRow(int from, int to) {
    CheckRow(from);
    CheckRow(to);
    // In a hierarchy a row moved alone could leave its folder or its children behind, so only flat
    // lists are changed.
    if (from == to || hierarchical_) {
        return;
    }
    EndEditing(true);
    const int lo = std::min(from, to), hi = std::max(from, to);
    auto selectedIn = [this, lo, hi] {
        std::vector<int> s;
        for (int r = lo; r <= hi; ++r) {
            if (rows_[r].selected) {
                s.push_back(r);
            }
        }
        return s;
    };
    // Selected marks move with their rows. Comparing the selected row numbers before and after
    // tells whether listeners have to hear of a change.
    const std::vector<int> before = selectedIn();
    if (from < to) {
        // Moves one row and shifts those between: in A, B, C, D, moving row 1 to 3 gives A, C, D,
        // B, and the other branch moves row 3 to 1 as A, D, B, C.
        std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
    } else {
        std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
    }
    if (anchorRow_ == from) {
        anchorRow_ = to;
    } else if (anchorRow_ >= lo && anchorRow_ <= hi) {
        // An anchor on a row that was shifted goes one place with it, against the direction of the
        // move.
        anchorRow_ += from < to ? -1 : 1;
    }
    viewport()->update();
    if (selectedIn() != before) {
        SelectionDidChange();
    }
}

// ---- Drops ----------------------------------------------------------------------------

std::unique_ptr<DragItem> ListBox::DragFrom(const QMimeData* mime, QObject* source) const {
    auto item = std::make_unique<DragItem>(mime);
    // The source is noted only when it is a list of this program. Qt reports a null source for
    // drags from elsewhere, which fails the cast.
    if (qobject_cast<ListBox*>(source)) {
        item->SetSource(source);
    }
    return item;
}

void ListBox::dragEnterEvent(QDragEnterEvent* e) {
    dragMoveEvent(e);
}

void ListBox::dragMoveEvent(QDragMoveEvent* e) {
    // Built anew at each move and kept, because the event for leaving carries no data that
    // HandleDragExit could be given.
    currentDrop_ = DragFrom(e->mimeData(), e->source());
    const int x = static_cast<int>(e->position().x());
    const int y = static_cast<int>(e->position().y());
    // True from the hook refuses the drop at this place; false accepts the action proposed.
    if (HandleDragOver(x, y, *currentDrop_, DragActionCode(e->proposedAction()))) {
        e->ignore();
    } else {
        e->acceptProposedAction();
    }
}

void ListBox::dragLeaveEvent(QDragLeaveEvent* e) {
    Q_UNUSED(e);
    DragItem none;
    HandleDragExit(currentDrop_ ? *currentDrop_ : none, DragItem::ActionDefault);
    currentDrop_.reset();
}

void ListBox::dropEvent(QDropEvent* e) {
    auto item = DragFrom(e->mimeData(), e->source());
    currentDrop_.reset();
    e->acceptProposedAction();
    HandleDropObject(*item, DragActionCode(e->dropAction()));
}

// ---- Keys and focus -------------------------------------------------------------------

QString ListBox::KeyText(const QKeyEvent* event) {
    // Turns a key into one character, with control codes for keys that have no printable text.
    // Return gives 13 and the keypad's Enter 3, so handlers can tell them apart. Keys without any
    // text, such as Shift alone, give an empty string.
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    default:
        break;
    }
    return event->text().left(1);
}

Qt::KeyboardModifiers ListBox::KeyModifiers(const QKeyEvent* event) {
    // Shift-Tab arrives as Backtab, sometimes without the Shift flag.
    return event->key() == Qt::Key_Backtab ? event->modifiers() | Qt::ShiftModifier : event->modifiers();
}

Qt::KeyboardModifiers ListBox::CurrentModifiers() const {
    // Outside an event that set them, the keyboard is asked directly.
    return haveEventModifiers_ ? eventModifiers_ : QGuiApplication::queryKeyboardModifiers();
}

bool ListBox::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Qt would use Tab to move the focus before keyPressEvent saw it. Sending it there first
        // gives the owner's hook a chance; with Control or Alt it goes Qt's way.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    const QString key = KeyText(e);
    if (key.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // Escape calls off a reorder before hooks see the key.
    if (reorderRow_ >= 0 && key == QString(QChar(27))) {
        EndReorder(false);
        e->accept();
        return;
    }
    ModifierScope scope(this, KeyModifiers(e));
    if (HandleKeyDown(key) || DefaultKeyHandling(key)) {
        e->accept();
        return;
    }
    // A Tab that nobody used moves the focus after all, backward with Shift.
    if (key == QString(QChar(9))) {
        QWidget::focusNextPrevChild(!(eventModifiers_ & Qt::ShiftModifier));
        e->accept();
        return;
    }
    e->ignore();
}

// Finds the nearest heading above a row. Returns -1 for a heading itself, for a row above the
// first heading and for a row outside the list.
int ListBox::GroupHeadingOf(int row) const {
    if (row < 0 || row >= ListCount() || IsGroupHeading(row)) {
        return -1;
    }
    while (--row >= 0) {
        if (IsGroupHeading(row)) {
            return row;
        }
    }
    return -1;
}

// Walks in steps of 1 or -1 until it meets a row that is no heading, and returns -1 when it runs
// off the list.
int ListBox::SelectableRowFrom(int from, int step) const {
    for (int row = from; row >= 0 && row < ListCount(); row += step) {
        if (!IsGroupHeading(row)) {
            return row;
        }
    }
    return -1;
}

// Returns true when the key is used up, even if the selection could not move, such as Up in the
// first row.
bool ListBox::DefaultKeyHandling(const QString& key) {
    const QChar k = key.isEmpty() ? QChar() : key[0];
    const int count = ListCount();
    const int current = ListIndex();
    // One row less than fits, so a row of the old page stays in view: with room for 5 rows, a page
    // moves 4.
    const int page = std::max(1, (viewport()->height() - HeaderHeight()) / RowHeight() - 1);
    // Where a page key lands: a heading there gives way to the row after it
    // (before it, at the list's end).
    const auto landing = [this](int row, int step) {
        const int found = SelectableRowFrom(row, step);
        return found >= 0 ? found : SelectableRowFrom(row, -step);
    };
    // Negative means that there is nowhere to go, whether from here or from a search that found no
    // row.
    int target = -2;
    switch (k.unicode()) {
    case 30: // up
        // Without a selection, Up starts at the last row and Down at the first.
        target = count == 0 ? -2 : SelectableRowFrom(current < 0 ? count - 1 : current - 1, -1);
        break;
    case 31: // down
        target = count == 0 ? -2 : SelectableRowFrom(current < 0 ? 0 : current + 1, 1);
        break;
    case 1: // home
        if (count == 0) {
            return true;
        }
        target = SelectableRowFrom(0, 1);
        // The first group's heading shows above its first row.
        SetScrollPosition(0);
        break;
    case 4: // end
        target = count == 0 ? -2 : SelectableRowFrom(count - 1, -1);
        break;
    case 11: // page up
        target = count == 0 ? -2 : landing(std::max(0, current < 0 ? 0 : current - page), -1);
        break;
    case 12: // page down
        target = count == 0 ? -2 : landing(std::min(count - 1, current < 0 ? 0 : current + page), 1);
        break;
    case 28:
    case 29:
        if (hierarchical_ && current >= 0) {
            // Right opens the folder and left closes it; SetExpanded ignores rows that are no
            // folders.
            SetExpanded(current, k.unicode() == 29);
            return true;
        }
        return false;
    case 32:
        if (current >= 0) {
            // The space bar toggles the first check box in the row. Without one the key is left
            // for others.
            for (int c = 0; c < columnCount_; ++c) {
                if (EffectiveCellType(current, c) == TypeCheckBox) {
                    ToggleCheck(current, c);
                    return true;
                }
            }
        }
        return false;
    default:
        return false;
    }
    if (target >= 0) {
        // Shift stretches the selection from the anchor, just as a click with Shift does.
        if (selectionType_ == SelectionMultiple && (CurrentModifiers() & Qt::ShiftModifier)) {
            ClickRow(target, Qt::ShiftModifier);
        } else {
            SetListIndex(target);
        }
        ScrollToRow(target);
    }
    return true;
}

bool ListBox::eventFilter(QObject* watched, QEvent* e) {
    if (activeCell_ && watched == activeCell_->Widget()) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString key = KeyText(k);
            // False lets the field handle the key itself.
            if (key.isEmpty()) {
                return false;
            }
            ModifierScope scope(this, KeyModifiers(k));
            // Noted before the hook, which may close this editor or open another one.
            const int row = editRow_, column = editColumn_;
            if (HandleCellKeyDown(row, column, key)) {
                return true;
            }
            const ushort code = key[0].unicode();
            if (code == 13 || code == 3 || code == 9) {
                // Only end the editing this key began with (a handler may have moved it).
                if (activeCell_ && editRow_ == row && editColumn_ == column) {
                    EndEditing(true);
                }
                // The key is used up even if the handler has moved the editing on, so that it does
                // not act on the new field as well.
                return true;
            }
            if (code == 27) {
                EndEditing(false);
                return true;
            }
            return false;
        }
        if (e->type() == QEvent::FocusOut && !endingEdit_) {
            QLineEdit* edit = activeCell_->Widget();
            // Looks again once the event loop has turned, since the focus may have come straight
            // back. The field is compared with the current one before it is used, because it may
            // have been deleted by then.
            QTimer::singleShot(0, this, [this, edit] {
                if (activeCell_ && activeCell_->Widget() == edit && !edit->hasFocus()) {
                    EndEditing(true);
                }
            });
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

void ListBox::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // The highlight's colour depends on the focus, so selected rows are painted again here and
    // when the focus goes.
    viewport()->update();
    HandleGotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // Without the keyboard Escape would no longer reach the list, so a reorder under way is called
    // off and no row moves.
    if (reorderRow_ >= 0) {
        EndReorder(false);
    }
    viewport()->update();
    HandleLostFocus();
}
