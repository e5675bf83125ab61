#pragma once
// MegaListbox: the list control of the program's windows. On top of ListBox it
// paints striped rows and a gradient behind selected rows, draws buttons inside
// the cells of one column, opens per-column option popups, has its own
// double-click rule, type-ahead selection, Tab between editable cells, row by
// row drag feedback, column width memory and exports (CSV, tab text, XML).
//
// Its events reach the subclass (by overriding the virtual of the event's name)
// or the owning window (through the matching On<Event> handler). Where an event
// has the name of a ListBox event, the MegaListbox event replaces it: the list's
// own handling runs first and raises it at its place. Answers of true mean
// "handled" as in ListBox.

#include "runtime/Picture.h"
#include "widgets/base/ListBox.h"
#include "widgets/lists/MegaListboxGeometry.h"
#include "widgets/lists/MegaListboxPopup.h"
#include "widgets/lists/MegaListboxTypeAhead.h"

#include <QDomDocument>
#include <QHash>
#include <QVariant>
#include <memory>

// A button drawn in the cells of the list's ButtonColumn.
class cListButton {
public:
    // The text; when empty, each row's caption comes from GetButtonCaption.
    QString Caption;
    // A value of the owner's choosing.
    QVariant Tag;
    // The light beveled look instead of the filled one.
    bool Beveled = false;
};
using cListButtonPtr = std::shared_ptr<cListButton>;

class MegaListbox : public ListBox {
    Q_OBJECT
public:
    explicit MegaListbox(QWidget* parent = nullptr);
    ~MegaListbox() override;

    // ---- Settings ----------------------------------------------------------------
    bool UseDoubleClick = false;
    bool UseGradient = false;
    bool UseAlternateRows = false;
    bool ShowHelpTag = false;
    bool DontFireChange = false;
    bool NoChange = false;
    bool EnableDragFeedback = false;
    bool disableHeaders = false;
    bool EnableTypeSelection = false;
    bool EnableTabColumns = false;
    bool PreventExpandingOnDBClick = false;
    int TypeSelectColumn = 0;
    int ButtonColumn = 0;
    quint32 EvenColor = 0xEDF3FE;
    quint32 OddColor = 0xFFFFFF;
    quint32 SelectionGradientStart = 0x5D94D6;
    quint32 SelectionGradientEnd = 0x1956AD;
    quint32 SelectionGradientTop = 0x4580C8;
    std::shared_ptr<MegaListPopup> ActivePopupMenu;

    // ---- State owners read -------------------------------------------------------
    int LastRow = 0;
    int dragOverRow = -1;
    int droppedOnRow = -1;
    bool HasFocus = false;
    int LastClickX = 0;
    int LastClickY = 0;
    int DraggingColumn() const { return mDraggingcolumn_; }
    // Marks a column as being dragged (painted as a grey block) and redraws.
    void SetDraggingColumn(int column);
    int CurrentRow() const { return curRow_; }
    int CurrentColumn() const { return curCol_; }

    // ---- Rows, check boxes, selection -----------------------------------------------
    using ListBox::AddRow;
    // Appends one row with the texts in columns 0, 1, 2, …
    template <class... More> void AddRow(const QString& first, const QString& second, const More&... more) {
        AddRow(QStringList{first, second, QString(more)...});
    }
    int GetRowHeight() const;
    // Removes the row; a single selection stays on the row that takes its place
    // (or the new last row).
    void RemoveSingleRow(int row);
    void RemoveSelectedRows();
    // The first row from first on whose cell equals the text (case ignored); -1 if none.
    int IndexOf(const QString& text, int column, int first) const;
    // The first row whose cell equals the text (case ignored); -1 if none.
    int getRowByText(const QString& text, int column) const;
    int GetRowFromY(int y) const;
    // Appends a row per text in column 0; with unique, texts already there are skipped.
    void AddArray(const QStringList& texts, bool unique);
    bool HasACheckedRow(int column) const;
    int GetNumberOfCheckedRows(int column) const;
    // Sets the check box of the column in every row.
    void SelectAll(int column, bool value);
    void DeselectAllCheckedItems(int column);
    // Appends the column's text of every selected row, bottom row first.
    void GetSelectedRows(int column, QStringList& texts) const;

    // ---- In-cell buttons -----------------------------------------------------------
    void AddButton(const cListButtonPtr& button);
    const QList<cListButtonPtr>& Buttons() const { return buts_; }
    // The button at a point of the control (as drawn), or nullptr.
    cListButtonPtr InButton(int x, int y);
    QString getButtonCaptionForRow(int row);
    int getButtonWidthForRow(int row);
    // Where the buttons of a row lie in a cell of the given width (shared by the
    // painter and the hit test).
    QList<MegaListboxGeometry::ButtonSlot> ButtonSlots(int row, int cellWidth);
    // The room a cell's text from left has before the buttons drawn in it
    // (with a gap) or the cell's end: the text is elided within it, so no
    // badge covers it.
    int TextRoom(int row, int column, int left);

    // ---- Mouse -----------------------------------------------------------------------
    bool CursorOverText(int x, int y);
    // Raises DoubleClick(ListIndex) when a row is selected.
    void CallDoubleClick();

    // ---- Option popups ---------------------------------------------------------------
    void SetColumnOptions(int column, const MegaListOptionsPtr& options);
    MegaListOptionsPtr ColumnOptions(int column) const;
    // The first column with options, or -1.
    int FirstOptionsColumn() const;
    // Opens the cell's options menu below the cell, the keyboard on the
    // option the cell shows (else the first), as the keys and an assistive
    // tool open it, and returns while it shows; a choice is applied as a
    // click's is. False, and nothing done, for a cell without options or a
    // list that is not enabled.
    bool OpenOptionsMenu(int row, int column);

    // ---- Keyboard ----------------------------------------------------------------------
    // Opens the cell for editing with its whole text selected.
    void doEditCell(int row, int column);
    // The Select All command: selects every row, raising Change once.
    bool EditSelectAllAction();
    const MegaListboxTypeAhead& TypeAhead() const { return typeAhead_; }

    // ---- Columns -------------------------------------------------------------------------
    int GetActualColumnWidths() const;
    int ColumnLeft(int column) const;
    // The first column whose heading equals the text (case ignored), or -1.
    int GetColumnFromHeader(const QString& heading) const;
    void ColumnWidthsSave();
    void ColumnWidthsApply(int defaultWidth);
    void SwapColumn(int first, int second);
    int isWithinColumn(int x, int y, bool leftHalf) const;
    bool HorizontalScrollBarVisible() const;

    // ---- Export and clipboard ------------------------------------------------------------
    // The list as an XML document ("results" with "header" and "result"
    // elements); a null document after an XML error (which is shown).
    QDomDocument AsXML();
    QString AsTabDelimited() const;
    QString AsCSV() const;
    QStringList GetColumnAsArray(int column) const;
    QVariantList GetColumnTagsAsArray(int column) const;
    // The column as the window shows it, with `above` pixels of the window above
    // the list, drawn from the widgets (nothing covering the window is in it).
    PicturePtr GetColumnAsPicture(int column, int above);
    QStringList GetCheckedRowsAsText(int column) const;
    void CopyColumnToClipboard(int column) const;
    void PastClipboardtoColumn(int column);

    // ---- Painting helpers --------------------------------------------------------------------
    // The option arrows of a row whose top is at `top`.
    void DrawPopup(Graphics& g, int top);
    // True while the window paints the list (not while RenderViewport draws
    // it): a model whose rows are read later may then show what it has.
    bool InPaintEvent() const { return inPaintEvent_; }

    // ---- Events ------------------------------------------------------------------------------
    virtual bool CellDoubleClick(int row, int column) { return Ask(OnCellDoubleClick, row, column); }
    virtual void CellOptionChange(int row, int column, const QString& text, int index) {
        if (OnCellOptionChange) {
            OnCellOptionChange(row, column, text, index);
        }
    }
    virtual void CellMouseOver(int row, int column) { Call(OnCellMouseOver, row, column); }
    virtual void CellMouseOut() { Call(OnCellMouseOut); }
    virtual void CellMouseEnter(int row, int column) { Call(OnCellMouseEnter, row, column); }
    virtual void CellMouseExit(int row, int column) { Call(OnCellMouseExit, row, column); }
    virtual bool LastSelectedRow(int previousRow) { return Ask(OnLastSelectedRow, previousRow); }
    virtual bool ShowMenuHere(int row, int column, int x, int y) { return Ask(OnShowMenuHere, row, column, x, y); }
    virtual void DroppedOnRow(int row, DragItem& item) {
        if (OnDroppedOnRow) {
            OnDroppedOnRow(row, item);
        }
    }
    virtual void ListButtonAction(cListButton& button, int row) {
        if (OnListButtonAction) {
            OnListButtonAction(button, row);
        }
    }
    virtual void DraggingOverRow(int row) { Call(OnDraggingOverRow, row); }
    virtual bool PreventHighlightOnDragOver(int row, DragItem& item) {
        return OnPreventHighlightOnDragOver ? OnPreventHighlightOnDragOver(row, item) : false;
    }
    virtual void PreBackGroundPaint(Graphics& g, int row, int column) {
        if (OnPreBackGroundPaint) {
            OnPreBackGroundPaint(g, row, column);
        }
    }
    virtual QString GetButtonCaption(int row) { return OnGetButtonCaption ? OnGetButtonCaption(row) : QString(); }
    virtual bool AddRowToXML(int row, QDomElement& root, QDomDocument& document, QDomElement& currentParent) {
        return OnAddRowToXML ? OnAddRowToXML(row, root, document, currentParent) : false;
    }
    virtual void DoubleClick(int row) { Call(OnDoubleClick, row); }
    virtual bool DeleteKey() { return Ask(OnDeleteKey); }
    virtual void SelectionChanged(int row) { Call(OnSelectionChanged, row); }
    virtual void scrolledX(int delta) { Call(OnScrolledX, delta); }
    using ListBox::DoubleClick;

    std::function<bool(int, int)> OnCellDoubleClick;
    std::function<void(int, int, const QString&, int)> OnCellOptionChange;
    std::function<void(int, int)> OnCellMouseOver, OnCellMouseEnter, OnCellMouseExit;
    std::function<void()> OnCellMouseOut;
    std::function<bool(int)> OnLastSelectedRow;
    std::function<bool(int, int, int, int)> OnShowMenuHere;
    std::function<void(int, DragItem&)> OnDroppedOnRow;
    std::function<void(cListButton&, int)> OnListButtonAction;
    std::function<void(int)> OnDraggingOverRow;
    std::function<bool(int, DragItem&)> OnPreventHighlightOnDragOver;
    std::function<void(Graphics&, int, int)> OnPreBackGroundPaint;
    std::function<QString(int)> OnGetButtonCaption;
    std::function<bool(int, QDomElement&, QDomDocument&, QDomElement&)> OnAddRowToXML;
    // Hides ListBox's OnDoubleClick: a MegaListbox's DoubleClick carries the row.
    std::function<void(int)> OnDoubleClick;
    std::function<bool()> OnDeleteKey;
    std::function<void(int)> OnSelectionChanged;
    std::function<void(int)> OnScrolledX;

    // The selection colours of a list that is not focused, enabled or active.
    static constexpr quint32 kInactiveGradientStart = 0xA1B0CF;
    static constexpr quint32 kInactiveGradientEnd = 0x7185AB;
    static constexpr quint32 kInactiveGradientTop = 0x91A0C0;

protected:
    void HandleOpen() override;
    void HandleChange() override;
    bool HandleCellClick(int row, int column, int x, int y) override;
    void HandleMouseEnter() override;
    void HandleMouseExit() override;
    void HandleMouseMove(int x, int y) override;
    bool HandleMouseDown(int x, int y) override;
    void HandleMouseUp(int x, int y) override;
    void HandleDoubleClick() override;
    bool HandleKeyDown(const QString& key) override;
    bool HandleCellKeyDown(int row, int column, const QString& key) override;
    bool HandleCellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool HandleCellBackgroundPaint(Graphics& g, int row, int column) override;
    bool HandleSortColumn(int column) override;
    bool HandleDragOver(int x, int y, DragItem& item, int action) override;
    void HandleDragExit(DragItem& item, int action) override;
    void HandleDropObject(DragItem& item, int action) override;
    void HandleGotFocus() override;
    void HandleLostFocus() override;
    void HandleEnableMenuItems() override;
    void paintEvent(QPaintEvent* e) override;

Q_SIGNALS:
    // A choice of a cell's options menu was applied (after CellOptionChange),
    // whichever road opened the menu.
    void CellOptionChosenSignal(int row, int column);

protected:
    // The user's double-click interval in ticks.
    virtual int DoubleClickTime() const;
    // The cell's options menu at the mouse (a click's).
    void DisplayOptionsMenu(int row, int column);
    bool DoTabKey(int row, int column);
    bool TypeSelect(const QString& key);
    bool IsEditableCell(int row, int column) const;
    // Redraws every cell of a row (-1: the whole list).
    void InvalidateRow(int row);

private:
    template <class F, class... A> static void Call(const F& f, A... a) {
        if (f) {
            f(a...);
        }
    }
    template <class F, class... A> static bool Ask(const F& f, A... a) { return f ? f(a...) : false; }
    QList<int> ActualWidths() const;
    // The message of a list whose owner gave it no popup menu.
    void NoPopupMenu();
    // Applies the option `v` of the menu of options shown (none for -1).
    void ApplyOption(int row, int column, const MegaListOptionsPtr& options, int v);
    QStringList ButtonCaptions(int row);
    double MeasureButtonCaption(const QString& caption) const;
    void DrawButton(Graphics& g, const MegaListboxGeometry::ButtonSlot& slot, const cListButton& button, bool selected);
    void PaintSelectionGradient(Graphics& g);
    double MeasureInListFont(const QString& text) const;

    int mLastClickColumn_ = 0;
    int mLastClickRow_ = 0;
    qint64 mLastClickTicks_ = 0;
    QList<MegaListOptionsPtr> mPopupOptions_;
    int curCol_ = 0;
    int curRow_ = 0;
    QList<cListButtonPtr> buts_;
    MegaListboxTypeAhead typeAhead_;
    std::unique_ptr<QHash<QString, int>> savedColumnWidths_;
    int mDraggingcolumn_ = -1;
    int OldSelCount_ = -1;
    int lastScrollX_ = 0;
    bool buttonPress_ = false;
    bool inPaintEvent_ = false;
    mutable std::unique_ptr<QImage> scratchImage_;
    mutable std::unique_ptr<Graphics> scratch_;
};
