#pragma once
// The list control of the run-time layer: rows of cells in columns, with an
// optional heading, single or multiple selection, check boxes, editable cells,
// hierarchical rows, sorting and drag and drop of rows. It paints itself through
// Graphics, cell by cell, and lets its subclass or owner take over each cell's
// background and text.
//
// Events. Every event is a virtual member named after it (CellClick, Change, …);
// its default body calls the owner's handler, the std::function member named
// On<Event> (OnCellClick, OnChange, …), and answers false (or nothing) when no
// handler is set. Events that answer a Boolean answer "handled": true stops the
// list's own handling of that click, key, paint or drag.
//
// The list's own reaction to what happens (a click, a key, a paint) starts in a
// protected Handle<Event> member whose default body raises the event. A subclass
// that adds behaviour of its own to an event overrides Handle<Event> and raises
// the event itself, so that its users still see an event of the same name.
//
// Rows and columns count from 0; -1 means no row or no column. Cell texts,
// headings and the whole-list text (Cell(-1, -1)) use carriage returns between
// lines, as the program's text exchange does.

#include "widgets/base/Application.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Graphics;
class QLineEdit;
class QMimeData;
class QTimer;

// The field that edits a cell in place (ListBox::ActiveCell).
class ListBoxEditField {
public:
    explicit ListBoxEditField(QLineEdit* edit) : edit_(edit) {}
    QString Text() const;
    void SetText(const QString& text);
    // The insertion point (0 = before the first character) and the length of
    // the selection from it; lengths beyond the text select to its end.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    QLineEdit* Widget() const { return edit_; }

private:
    QLineEdit* edit_;
};

// What is dragged onto or out of a list: one or more items (rows of a list,
// files, or a text). NextItem moves to the next item.
class DragItem {
public:
    enum Action { ActionDefault = 0, ActionCopy = 1, ActionMove = 2, ActionLink = 3 };

    DragItem() = default;
    // The items of a drag's data.
    explicit DragItem(const QMimeData* data);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    int Index() const { return index_; }
    // Moves to the next item; false when there is none (the item stays).
    bool NextItem();
    // The current item's text: the row's first cell, the file's path, the text.
    QString Text() const;
    // The current item's row in the list the drag came from, or -1.
    int Row() const;
    // The current item's file path, or an empty text.
    QString FilePath() const;
    bool TextAvailable() const { return !items_.empty(); }
    // The list the drag came from, when it came from a ListBox of this program.
    QObject* Source() const { return source_; }

    // Building a drag of rows (the list does this before DragRow).
    void AddRow(int row, const QString& text);
    void SetSource(QObject* source) { source_ = source; }
    // The drag's data for the system.
    QMimeData* ToMimeData() const;

private:
    struct Item {
        QString text;
        int row = -1;
        QString path;
    };
    std::vector<Item> items_;
    int index_ = 0;
    QPointer<QObject> source_;
};

// Where a list of very many rows takes their cells from. For a row of the
// model the list keeps only its place, its selection and the model's row
// number, and asks the model for the row's texts and tags; such a row gets
// cells of its own only when one is set that the model does not take.
class ListBoxModel {
public:
    virtual ~ListBoxModel() = default;
    virtual QString CellText(qsizetype row, int column) const = 0;
    virtual QVariant CellTag(qsizetype row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return {};
    }
    // Pixels the cell's text starts further right (as CellAlignmentOffset of
    // a row of the list's own).
    virtual int CellAlignmentOffset(qsizetype row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return 0;
    }
    // Each answers true when the model took the value, false to leave it to
    // the list's row.
    // Whether the row's texts are at hand without reading them (a model that
    // reads its rows later answers false until then): room sharing measures
    // only such rows, and is told by ContentTextsChanged when more come.
    virtual bool CellTextsAtHand(qsizetype row) const {
        Q_UNUSED(row);
        return true;
    }
    virtual bool SetCellText(qsizetype row, int column, const QString& text) {
        Q_UNUSED(row);
        Q_UNUSED(column);
        Q_UNUSED(text);
        return false;
    }
    virtual bool SetCellTag(qsizetype row, int column, const QVariant& tag) {
        Q_UNUSED(row);
        Q_UNUSED(column);
        Q_UNUSED(tag);
        return false;
    }
    // For sorting: negative, 0 or positive as the two rows' texts in the column,
    // folded to one letter case, compare; nullopt lets the list fold and
    // compare the texts itself.
    virtual std::optional<int> CompareCells(qsizetype a, qsizetype b, int column) const {
        Q_UNUSED(a);
        Q_UNUSED(b);
        Q_UNUSED(column);
        return std::nullopt;
    }
};

class ListBox : public QAbstractScrollArea, public MenuCommandTarget {
    Q_OBJECT
public:
    enum SelectionTypes { SelectionSingle = 0, SelectionMultiple = 1 };
    enum CellTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckBox = 2, TypeEditable = 3 };
    enum CheckedStates { CheckedStateUnchecked = 0, CheckedStateChecked = 1, CheckedStateIndeterminate = 2 };
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
    enum SortDirections { SortDescending = -1, SortNone = 0, SortAscending = 1 };

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // Raises Open once (the list does so itself when it is first shown).
    void OpenControl();
    bool IsOpen() const { return opened_; }

    // ---- Rows --------------------------------------------------------------
    int ListCount() const { return static_cast<int>(rows_.size()); }
    // The row most recently added or inserted; -1 before any.
    int LastIndex() const { return lastIndex_; }
    // Appends a row (inside ExpandRow: below the expanding row, one level deeper)
    // with the given texts in columns 0, 1, …
    void AddRow(const QString& text);
    void AddRow(const QStringList& cells);
    // Appends a row per text, as AddRow(text) does one by one, with one
    // relayout for all; each row's column 0 gets the tag at the same place in
    // tags (when there is one).
    void AddRows(const QStringList& texts, const QVariantList& tags = {});
    // Appends a row as AddRow(text) does, with the tag on column 0; inside a
    // LayoutHold a caller reading rows one by one fills the list as cheaply
    // as AddRows does, without gathering them in lists first.
    void AddTaggedRow(const QString& text, const QVariant& tag);
    // Appends a row that can be expanded (hierarchical lists).
    void AddFolder(const QString& text);
    void InsertRow(int row, const QString& text, int depth = 0);
    void InsertFolder(int row, const QString& text, int depth = 0);
    void RemoveRow(int row);
    // Removes `count` rows from `row` on (a folder's rows below it stay unless
    // they are among them).
    void RemoveRows(int row, int count);
    void DeleteAllRows();
    // The model the list's model rows show (one per list; the rows already
    // there stay as they are). DeleteAllRows keeps it.
    void SetModel(std::shared_ptr<ListBoxModel> model);
    ListBoxModel* Model() const { return model_.get(); }
    // Appends rows showing the model's rows from to to - 1, in that order.
    void AddModelRows(qsizetype from, qsizetype to);
    // The same rows inserted before the list's row `at` (at the end for
    // ListCount()).
    void InsertModelRows(int at, qsizetype from, qsizetype to);
    // Makes room for this many more rows (a list filled a part at a time).
    void ReserveRows(qsizetype more);
    // Rows of the model made ahead of their listing, a part at a time (a fill
    // of millions of rows spread over turns of the event loop), then listed
    // all at once by AddModelRows(ModelRowsAhead&), which takes them in
    // constant time when the list is empty.
    class ModelRowsAhead;
    // Appends the rows made ahead, in their order, and leaves `rows` empty.
    void AddModelRows(ModelRowsAhead& rows);
    // The model's row that the row shows; -1 for a row of the list's own.
    qsizetype ModelRow(int row) const;
    // While one is alive, adding and removing rows leaves the scroll bars and
    // the view alone; they are brought up to date once, when the last ends.
    // For filling a list of many thousand rows.
    class LayoutHold {
    public:
        explicit LayoutHold(ListBox& list);
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        QPointer<ListBox> list_;
    };

    // Cell texts. Cell(row, -1) is the row's texts joined by tabs, Cell(-1, col)
    // the column's texts joined by carriage returns, Cell(-1, -1) all rows
    // joined by carriage returns (no line end after the last row).
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // The first cell's text.
    QString List(int row) const { return Cell(row, 0); }
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    int CellState(int row, int column) const;
    void SetCellState(int row, int column, int state);
    int CellType(int row, int column) const;
    void SetCellType(int row, int column, int type);
    // Pixels the cell's text starts further right, on top of the column's own
    // offset (a grouped list indents its member rows this way).
    int CellAlignmentOffset(int row, int column) const;
    void SetCellAlignmentOffset(int row, int column, int offset);
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);
    // The type a cell behaves as: its own type, else its column's.
    int EffectiveCellType(int row, int column) const;
    // A group heading is a row that names the rows below it, up to the next
    // heading, and is never selected: the keys that move the selection step
    // over it, and a screen reader hears it as the group of each row below.
    // No row is one unless a subclass says so.
    virtual bool IsGroupHeading(int row) const {
        Q_UNUSED(row);
        return false;
    }
    // The heading of the group the row is in; -1 for a heading or a row
    // above every heading.
    int GroupHeadingOf(int row) const;

    // ---- Hierarchical rows ---------------------------------------------------
    bool Hierarchical() const { return hierarchical_; }
    void SetHierarchical(bool h);
    bool Expanded(int row) const;
    // Expanding raises ExpandRow, in which the owner adds the children; collapsing
    // removes the rows below that are deeper and raises CollapseRow.
    void SetExpanded(int row, bool expanded);
    int RowDepth(int row) const;
    bool RowIsFolder(int row) const;

    // ---- Columns -------------------------------------------------------------
    int ColumnCount() const { return columnCount_; }
    void SetColumnCount(int count);
    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);
    bool HasHeading() const { return hasHeading_; }
    void SetHasHeading(bool h);
    // The heading's height in pixels (0 without heading).
    int HeaderHeight() const;
    QString ColumnWidths() const { return widthSpec_; }
    // Sets every column's width anew: no column is user-sized after it.
    void SetColumnWidths(const QString& widths);
    int WidthActual(int column) const;
    // Fixes the column at a pixel width (its entry in ColumnWidths becomes it),
    // as a drag of its boundary does: the column is user-sized.
    void SetWidthActual(int column, int width);
    int ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, int alignment);
    int ColumnAlignmentOffset(int column) const;
    void SetColumnAlignmentOffset(int column, int offset);
    int ColumnType(int column) const;
    void SetColumnType(int column, int type);
    // The content x of a column's left edge (before horizontal scrolling).
    int ColumnContentLeft(int column) const;
    // The sum of the columns' actual widths.
    int ContentWidth() const;

    // ---- Column resizing by the user -----------------------------------------
    // With ColumnsResizable (off by default) and the heading shown, a press
    // within 3 pixels of a column's right boundary in the heading drags that
    // boundary; the pointer shows the east-west splitter there. A column marked
    // not user-resizable keeps its width (its boundary does not answer). A
    // heading sorts on a click (press and release on the same heading, no drag
    // between them), never on a press or a drag at a boundary.
    bool ColumnsResizable() const { return columnsResizable_; }
    void SetColumnsResizable(bool on);
    bool ColumnUserResizable(int column) const;
    void SetColumnUserResizable(int column, bool on);
    // The narrowest and widest the column is shown, however its width is given;
    // a maximum below 1 means none. A drag also leaves at least 16 pixels; in a
    // list without a horizontal scroll bar it never squeezes a column that takes
    // the rest below its minimum nor pushes columns past the list's right edge
    // (with one, the columns past the edge scroll into view).
    int ColumnMinWidthActual(int column) const;
    void SetColumnMinWidthActual(int column, int width);
    int ColumnMaxWidthActual(int column) const;
    void SetColumnMaxWidthActual(int column, int width);
    // With room sharing on, the widths the widths text gives are shared out
    // (ListBoxColumns::Shared) so that no heading or text is cut while another
    // column has room beyond its own: each column needs its heading with the
    // sort arrow's room and the widest cell of its first kShareRoomRows rows;
    // its heading, and its minimum as far as its texts need it, are floors
    // kept first (the last column's included). Off by default.
    // A cell is measured as it is painted (OnCellWidthNeeded), and only in
    // rows whose texts are at hand (ListBoxModel::CellTextsAtHand): the needs
    // are measured before a paint, never inside one. A user-sized column
    // (SetWidthActual, a drag of its boundary) keeps its width: it neither
    // gives room nor takes it.
    static constexpr int kShareRoomRows = 500;
    bool SharesRoom() const { return shareRoom_; }
    void SetSharesRoom(bool on);
    // The width that shows the column's heading whole beside the sort arrow
    // (0 without heading).
    int HeadingWidthNeeded(int column) const;
    // The width the widths text gives the column (within its limits; with
    // room sharing, its maximum only), before any sharing: what the user set,
    // to be remembered.
    int WidthGiven(int column) const;
    // Whether the column's width was given by SetWidthActual (a drag) since the
    // widths were last set as a whole; SetColumnUserSized marks it so or not,
    // keeping its width.
    bool ColumnUserSized(int column) const;
    void SetColumnUserSized(int column, bool on);
    // The model has texts at hand that it had not: the columns' needs are
    // measured again before the next paint (never inside one).
    void ContentTextsChanged();
    // The column whose boundary is being dragged, or -1.
    int ColumnBeingResized() const { return resizeColumn_; }

    // ---- Geometry and scrolling ---------------------------------------------------
    // -1 leaves the height to the list (RowHeight).
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h);
    int RowHeight() const;
    // Row and column at a point of the control; -1 outside rows or columns.
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    // The first visible row.
    int ScrollPosition() const;
    void SetScrollPosition(int row);
    // The horizontal scroll in pixels.
    int ScrollPositionX() const;
    void SetScrollPositionX(int x);
    bool ScrollBarVertical() const { return scrollBarVertical_; }
    void SetScrollBarVertical(bool on);
    bool ScrollBarHorizontal() const { return scrollBarHorizontal_; }
    void SetScrollBarHorizontal(bool on);
    bool VerticalScrollBarShown() const;
    bool HorizontalScrollBarShown() const;
    // The control's size (the program's Width and Height).
    int Width() const { return width(); }
    int Height() const { return height(); }
    // The rows that fit in the viewport (the last one may be cut).
    int VisibleRowCount() const;
    void ScrollToRow(int row);

    // ---- Selection ----------------------------------------------------------
    int SelectionType() const { return selectionType_; }
    void SetSelectionType(int type);
    // The lowest selected row, or -1.
    int ListIndex() const;
    // Selects only this row (-1 selects none).
    void SetListIndex(int row);
    int SelCount() const { return selCount_; }
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    void DeselectAll();

    // ---- Sorting --------------------------------------------------------------
    int SortedColumn() const { return sortedColumn_; }
    void SetSortedColumn(int column);
    int ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, int direction);
    // Sorts the rows by SortedColumn in its direction (CompareRows first, then
    // the model's CompareCells, then the texts in the order people read them,
    // ReadingOrder); folders keep their children below them.
    void Sort();
    // The same, calling `pause` every thousand comparisons or so (a cooperative
    // thread gives the event loop its turn there, so a list of a million rows
    // sorts without holding it). The rows stay where they are until the order
    // is known; should rows come or go, or the sort change, during a pause,
    // the list is sorted again at once.
    void Sort(const std::function<void()>& pause);

    // ---- Editing ---------------------------------------------------------------
    // Opens the cell for editing, its whole text selected.
    void EditCell(int row, int column);
    // The field of the cell being edited, or nullptr.
    ListBoxEditField* ActiveCell() const { return activeCell_.get(); }
    int EditedRow() const { return editRow_; }
    int EditedColumn() const { return editColumn_; }
    // Ends the editing: commit keeps the field's text, else the cell keeps its own.
    void EndEditing(bool commit = true);

    // ---- Look --------------------------------------------------------------------
    QString TextFont() const { return textFont_; }
    void SetTextFont(const QString& font);
    // Text size in pixels; 0 is the system size.
    int TextSize() const { return textSize_; }
    void SetTextSize(int size);
    bool Bold() const { return bold_; }
    void SetBold(bool b);
    bool EnableDrag = false;
    // True while the list's window is the active window.
    bool IsActive() const;
    // Redraws a cell at the next update; -1 stands for every row or column.
    void InvalidateCell(int row, int column);
    void Refresh();
    // The cell's rectangle in control coordinates.
    QRect CellRect(int row, int column) const;

    // Lets rows, files and texts be dropped on the list.
    void SetAcceptDrops(bool on);

    // ---- Reordering rows by dragging ------------------------------------------------
    // With EnableDragReorder on (off by default), pressing a row and dragging
    // it within the list moves it: a line marks the gap it would land in, the
    // list scrolls while the pointer is above or below its rows, and releasing
    // the button moves the row there (cells, tags, check states, row tag and
    // selection go with it) unless DragReorderRows answers true. Escape ends
    // the drag without a move. Flat lists only; it takes precedence over
    // EnableDrag.
    bool EnableDragReorder = false;
    // The gap a reorder drag would drop into (0 above the first row,
    // ListCount() below the last), or -1 while no reorder drag runs.
    int DragReorderGap() const { return reorderGap_; }
    // Moves row from so that it becomes row to (both in the list as it is),
    // as a reorder drop does, without raising DragReorderRows.
    void MoveRow(int from, int to);

    // Paints the viewport into an image (as it is shown once the texts it
    // reads are at hand: columns that share room are shared by them); for
    // tests and pictures.
    QImage RenderViewport();
    // Paints the visible cells onto g, whose origin is the viewport's top-left
    // and which is white where it paints (cells are not cleared first).
    void PaintContent(Graphics& g, const QRect& clip);

    // The key text for a key event (one character: Chr(8) delete, Chr(9) tab,
    // Chr(13) return, Chr(27) escape, 28 to 31 the arrows, else the typed text).
    static QString KeyText(const QKeyEvent* event);
    // The modifiers of the key or mouse event being handled (else the keyboard's).
    Qt::KeyboardModifiers CurrentModifiers() const;

    // ---- MenuCommandTarget -------------------------------------------------------
    bool HandleMenuCommand(const QString& name) override { return menuHandlers_.Call(name); }
    bool HasMenuHandler(const QString& name) const override { return menuHandlers_.Has(name); }
    void AddMenuHandler(const QString& name, MenuHandlerTable::Handler h) { menuHandlers_.Add(name, std::move(h)); }
    void RaiseEnableMenuItems() override { HandleEnableMenuItems(); }

    // ---- Events ----------------------------------------------------------------
    virtual void Open() { Raise(OnOpen); }
    virtual void Change() { Raise(OnChange); }
    virtual void CellAction(int row, int column) { Raise(OnCellAction, row, column); }
    virtual bool CellClick(int row, int column, int x, int y) { return Ask(OnCellClick, row, column, x, y); }
    virtual void MouseEnter() { Raise(OnMouseEnter); }
    virtual void MouseExit() { Raise(OnMouseExit); }
    virtual void MouseMove(int x, int y) { Raise(OnMouseMove, x, y); }
    virtual bool MouseDown(int x, int y) { return Ask(OnMouseDown, x, y); }
    virtual void MouseUp(int x, int y) { Raise(OnMouseUp, x, y); }
    virtual void MouseDrag(int x, int y) { Raise(OnMouseDrag, x, y); }
    virtual void DoubleClick() { Raise(OnDoubleClick); }
    virtual bool KeyDown(const QString& key) { return Ask(OnKeyDown, key); }
    virtual bool CellKeyDown(int row, int column, const QString& key) { return Ask(OnCellKeyDown, row, column, key); }
    virtual void CellGotFocus(int row, int column) { Raise(OnCellGotFocus, row, column); }
    virtual void CellLostFocus(int row, int column) { Raise(OnCellLostFocus, row, column); }
    virtual bool CellTextPaint(Graphics& g, int row, int column, int x, int y) {
        return OnCellTextPaint ? OnCellTextPaint(g, row, column, x, y) : false;
    }
    virtual bool CellBackgroundPaint(Graphics& g, int row, int column) {
        return OnCellBackgroundPaint ? OnCellBackgroundPaint(g, row, column) : false;
    }
    virtual bool SortColumn(int column) { return Ask(OnSortColumn, column); }
    // Answers true when it set result (negative: row1 first, positive: row2 first).
    virtual bool CompareRows(int row1, int row2, int column, int& result) {
        return OnCompareRows ? OnCompareRows(row1, row2, column, result) : false;
    }
    virtual void ExpandRow(int row) { Raise(OnExpandRow, row); }
    virtual void CollapseRow(int row) { Raise(OnCollapseRow, row); }
    // Answers true to let the rows in drag be dragged.
    virtual bool DragRow(DragItem& drag, int row) { return OnDragRow ? OnDragRow(drag, row) : false; }
    // Answers true to refuse the drop here.
    virtual bool DragOver(int x, int y, DragItem& item, int action) {
        return OnDragOver ? OnDragOver(x, y, item, action) : false;
    }
    virtual void DragExit(DragItem& item, int action) {
        if (OnDragExit) {
            OnDragExit(item, action);
        }
    }
    virtual void DropObject(DragItem& item, int action) {
        if (OnDropObject) {
            OnDropObject(item, action);
        }
    }
    // A reorder drag is about to move its row to newPosition (the index it will
    // have); parentRow is -1 in a flat list. Answers true to refuse the move.
    virtual bool DragReorderRows(int newPosition, int parentRow) {
        return Ask(OnDragReorderRows, newPosition, parentRow);
    }
    virtual void GotFocus() { Raise(OnGotFocus); }
    virtual void LostFocus() { Raise(OnLostFocus); }
    void EnableMenuItems() override { Raise(OnEnableMenuItems); }

    std::function<void()> OnOpen, OnChange, OnMouseEnter, OnMouseExit, OnDoubleClick, OnGotFocus, OnLostFocus,
        OnEnableMenuItems;
    std::function<void(int, int)> OnCellAction, OnMouseMove, OnMouseUp, OnMouseDrag, OnCellGotFocus, OnCellLostFocus;
    std::function<void(int)> OnExpandRow, OnCollapseRow;
    std::function<bool(int, int, int, int)> OnCellClick;
    std::function<bool(int, int)> OnMouseDown, OnDragReorderRows;
    std::function<bool(const QString&)> OnKeyDown;
    std::function<bool(int, int, const QString&)> OnCellKeyDown;
    std::function<bool(Graphics&, int, int, int, int)> OnCellTextPaint;
    std::function<bool(Graphics&, int, int)> OnCellBackgroundPaint;
    // What a screen reader reads for a cell whose OnCellTextPaint draws other
    // text than the cell holds (row, column); unset or empty: the cell's text.
    std::function<QString(int, int)> OnCellSpokenText;
    // The width a cell needs to paint whole, for room sharing, where
    // OnCellTextPaint paints it otherwise than the list would (g, row, column):
    // g is set as for the cell's paint and may be set on as that paint sets
    // it; below 0 (or unset): the cell's text measured in g's font as the list
    // paints it.
    std::function<int(Graphics&, int, int)> OnCellWidthNeeded;
    // What a screen reader adds to a cell for what its look alone tells (row,
    // column): a row drawn bold for what it stands for; unset or empty: nothing.
    std::function<QString(int, int)> OnCellSpokenDescription;
    // What a screen reader reads for a heading its owner paints over the
    // list's own (column to text); other columns read their headings.
    QHash<int, QString> SpokenHeadings;
    std::function<bool(int)> OnSortColumn;
    std::function<bool(int, int, int, int&)> OnCompareRows;
    std::function<bool(DragItem&, int)> OnDragRow;
    std::function<bool(int, int, DragItem&, int)> OnDragOver;
    std::function<void(DragItem&, int)> OnDragExit, OnDropObject;

Q_SIGNALS:
    // The selection changed (for any number of listeners; owners use Change).
    void SelectionChangedSignal();
    // The user ticked or cleared a check box cell (a click, Space).
    void CellToggledSignal(int row, int column);

protected:
    // The list's own handling of what happens; each default raises the event.
    virtual void HandleOpen() { Open(); }
    virtual void HandleChange() { Change(); }
    virtual void HandleCellAction(int row, int column) { CellAction(row, column); }
    virtual bool HandleCellClick(int row, int column, int x, int y) { return CellClick(row, column, x, y); }
    virtual void HandleMouseEnter() { MouseEnter(); }
    virtual void HandleMouseExit() { MouseExit(); }
    virtual void HandleMouseMove(int x, int y) { MouseMove(x, y); }
    virtual bool HandleMouseDown(int x, int y) { return MouseDown(x, y); }
    virtual void HandleMouseUp(int x, int y) { MouseUp(x, y); }
    virtual void HandleMouseDrag(int x, int y) { MouseDrag(x, y); }
    virtual void HandleDoubleClick() { DoubleClick(); }
    virtual bool HandleKeyDown(const QString& key) { return KeyDown(key); }
    virtual bool HandleCellKeyDown(int row, int column, const QString& key) { return CellKeyDown(row, column, key); }
    virtual void HandleCellGotFocus(int row, int column) { CellGotFocus(row, column); }
    virtual void HandleCellLostFocus(int row, int column) { CellLostFocus(row, column); }
    virtual bool HandleCellTextPaint(Graphics& g, int row, int column, int x, int y) {
        return CellTextPaint(g, row, column, x, y);
    }
    virtual bool HandleCellBackgroundPaint(Graphics& g, int row, int column) {
        return CellBackgroundPaint(g, row, column);
    }
    virtual bool HandleSortColumn(int column) { return SortColumn(column); }
    virtual bool HandleDragReorderRows(int newPosition, int parentRow) {
        return DragReorderRows(newPosition, parentRow);
    }
    virtual bool HandleDragOver(int x, int y, DragItem& item, int action) { return DragOver(x, y, item, action); }
    virtual void HandleDragExit(DragItem& item, int action) { DragExit(item, action); }
    virtual void HandleDropObject(DragItem& item, int action) { DropObject(item, action); }
    virtual void HandleGotFocus() { GotFocus(); }
    virtual void HandleLostFocus() { LostFocus(); }
    virtual void HandleEnableMenuItems() { EnableMenuItems(); }

    // Qt events.
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

    // The base list's own reaction to a key nobody took (arrows, Home/End,
    // page keys, Return on an editable cell, space on a check box).
    bool DefaultKeyHandling(const QString& key);
    // The first row from `from` on, going by `step` (1 or -1), that is no
    // group heading; -1 when there is none that way.
    int SelectableRowFrom(int from, int step) const;

private:
    struct CellData {
        QString text;
        QVariant tag;
        int state = CheckedStateUnchecked;
        int type = TypeDefault;
        int alignmentOffset = 0;
    };
    // What a row holds of its own (a model's row holds nothing until a cell
    // the model does not take is set).
    struct RowData {
        // The first cell lives in the row's own allocation: most rows have one.
        QVarLengthArray<CellData, 1> cells;
        QVariant tag;
    };
    // Small, as a list may hold millions of model rows.
    struct Row {
        std::unique_ptr<RowData> own;
        qint32 source = -1; // the model's row
        qint16 depth = 0;
        bool folder : 1 = false;
        bool expanded : 1 = false;
        bool selected : 1 = false;
    };
    struct Column {
        QString heading;
        int alignment = AlignDefault;
        int alignmentOffset = 0;
        int type = TypeDefault;
        int sortDirection = SortAscending;
        int minWidth = 0;
        int maxWidth = 0;
        int userResizable = 1;
        int userSized = 0;
    };

    template <class F, class... A> static void Raise(const F& f, A... a) {
        if (f) {
            f(a...);
        }
    }
    template <class F, class... A> static bool Ask(const F& f, A... a) { return f ? f(a...) : false; }

    int ColumnSetting(int column, int Column::*field, int fallback) const;
    void SetColumnSetting(int column, int Column::*field, int value);
    const CellData* CellAt(int row, int column) const;
    CellData& CellRef(int row, int column);
    void CheckRow(int row) const;
    // The row's own data, made from the model's texts and tags when it has none.
    RowData& OwnData(int row);
    // True when the model answers for the row's cells.
    bool FromModel(int row) const { return !rows_[size_t(row)].own && model_; }
    void InsertRowData(int row, Row r);
    // Removes the rows from `row` up to `end` - 1.
    void RemoveRange(int row, int end);
    void ColumnsChanged();
    void LayoutChanged();
    // LayoutChanged for rows added after the others (AddModelRows): the rows
    // measured for room sharing stay as they were, and rows among the first
    // kShareRoomRows are only texts that came, so a fill's every part does not
    // measure the list anew.
    void RowsAppended(int before);
    // What LayoutChanged does but mark the texts to be measured again.
    void RowsChanged();
    static Qt::KeyboardModifiers KeyModifiers(const QKeyEvent* event);
    // Makes the modifiers of the event being handled those CurrentModifiers answers.
    struct ModifierScope {
        ModifierScope(ListBox* list, Qt::KeyboardModifiers m) : l(list), saved(list->haveEventModifiers_) {
            l->eventModifiers_ = m;
            l->haveEventModifiers_ = true;
        }
        ~ModifierScope() { l->haveEventModifiers_ = saved; }
        ListBox* l;
        bool saved;
    };
    void UpdateScrollBars();
    void SelectionDidChange();
    void ClickRow(int row, Qt::KeyboardModifiers mods);
    void ToggleCheck(int row, int column);
    int DefaultTextX(int row, int column) const;
    int CheckBoxLeft(int row, int column) const;
    void StartRowDrag(int row);
    void TrackReorder(int y);
    void EndReorder(bool drop);
    void HeadingClicked(int column);
    void PaintHeading(Graphics& g);
    void PaintCellDefaultBackground(Graphics& g, int row, int column);
    void PaintCellDefaultText(Graphics& g, int row, int column, int x, int y);
    void PaintCellWidgets(Graphics& g, int row, int column);
    std::unique_ptr<DragItem> DragFrom(const QMimeData* data, QObject* source) const;
    // Column resizing (ListBoxColumnResize.cpp).
    // Keeps the widths to the columns' maximums and minimums; without
    // `minimums`, only the user-sized columns to their minimums.
    void ApplyWidthLimits(QList<int>& widths, bool minimums = true) const;
    int ResizeBoundaryAt(int x, int y) const;
    int ResizeRoom(int column) const;
    bool BeginColumnResize(int x, int y);
    bool TrackColumnResize(int x, int y, bool buttonDown);
    void EndColumnResize(int x, int y);

    std::vector<Row> rows_;
    std::shared_ptr<ListBoxModel> model_;
    QList<Column> columns_;
    int columnCount_ = 1;
    QString widthSpec_;
    mutable QList<int> actualWidths_;
    mutable bool widthsDirty_ = true;
    bool shareRoom_ = false;
    // What each column needs (room sharing), measured outside paints only.
    mutable QList<int> givenWidths_;
    mutable QList<int> needs_;
    mutable bool needsDirty_ = true;  // to be measured anew
    mutable bool needsGrown_ = false; // texts came: measured again, only to grow
    bool NeedsMeasure() const { return shareRoom_ && (needsDirty_ || needsGrown_); }
    bool painting_ = false;
    mutable bool measuring_ = false;
    bool repaintQueued_ = false;
    mutable bool scrollBarsQueued_ = false;
    void SettleWidths() const;
    // What each column needs to show its heading and texts whole (SharesRoom).
    QList<int> ContentNeeds() const;
    int lastIndex_ = -1;
    int selCount_ = 0;
    int layoutHolds_ = 0;
    // Counts the changes of the rows' number and order (see Sort).
    quint64 rowsChanged_ = 0;
    bool layoutPending_ = false;
    int selectionType_ = SelectionSingle;
    int sortedColumn_ = -1;
    bool hierarchical_ = false;
    bool hasHeading_ = false;
    int defaultRowHeight_ = -1;
    bool scrollBarVertical_ = true;
    bool scrollBarHorizontal_ = false;
    QString textFont_ = QStringLiteral("System");
    int textSize_ = 0;
    bool bold_ = false;
    bool opened_ = false;
    int expanding_ = -1; // the row whose ExpandRow is running
    int expandInsert_ = -1;
    std::unique_ptr<ListBoxEditField> activeCell_;
    int editRow_ = -1;
    int editColumn_ = -1;
    QString editOriginal_;
    bool endingEdit_ = false;
    int anchorRow_ = -1;
    QPoint pressPos_;
    int pressRow_ = -1;
    bool pressTaken_ = false;
    // The heading pressed outside its columns' boundaries, until the release
    // (-1 for none, or once the pointer has dragged).
    int headingPress_ = -1;
    bool dragStarted_ = false;
    int reorderRow_ = -1; // the row a reorder drag carries
    int reorderGap_ = -1;
    int reorderY_ = 0;
    QTimer* reorderScroll_ = nullptr;
    std::unique_ptr<DragItem> currentDrop_;
    Qt::KeyboardModifiers eventModifiers_ = Qt::NoModifier;
    bool haveEventModifiers_ = false;
    MenuHandlerTable menuHandlers_;
    bool columnsResizable_ = false;
    int resizeColumn_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;
};

// Rows of a list's model made ahead (ListBox::AddModelRows(ModelRowsAhead&)).
class ListBox::ModelRowsAhead {
public:
    // Room for this many rows in all, so that adding them never copies the
    // rows made so far.
    void Reserve(qsizetype count) { rows_.reserve(size_t(std::max<qsizetype>(count, 0))); }
    // The next row shows the model's row `source`.
    void Add(qsizetype source);
    qsizetype Count() const { return qsizetype(rows_.size()); }
    void swap(ModelRowsAhead& other) noexcept { rows_.swap(other.rows_); }

private:
    friend class ListBox;
    std::vector<Row> rows_;
};
