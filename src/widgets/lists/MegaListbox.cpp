/*
 * Extends the base list box with in-cell buttons, option popups, gradient selection, drag
 * feedback, keyboard editing, column bookkeeping and export. The Handle methods receive the base's
 * events, do the list's own part and pass on to hooks such as Change, CellClick or KeyDown.
 * Painting, hit testing and text room all take button positions from ButtonSlots, so a button is
 * clickable where it is drawn. State carries over between events: a mouse down leaves buttonPress_
 * for the mouse up, and a drag leaves dragOverRow for the painter and droppedOnRow for the drop.
 * In these fields -1 stands for no row or column.
 */
#include "widgets/lists/MegaListbox.h"

#include "runtime/Localization.h"
#include "runtime/mGraphics.h"

#include "common/MegaListboxExport.h"
#include "common/StringFunctions.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Graphics.h"
#include "runtime/RuntimeException.h"
#include "widgets/base/MenuItem.h"
#include "widgets/common/HelpTags.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <cmath>

namespace {
// A developer's notice of a list left without its menu, kept word for word and
// left out of the translations.
const char* const kNoPopupMenu = "No popupmenu was set for %1";
const char* const kNoPopupMenuExplanation =
    "Set the ActivePopupmenu in the open event of the list box to a new MegaListPopup instance.";
//: Message when a list's rows could not be read from XML; %1: the XML reader's error.
QV_LOCALIZED(kXMLError, "MegaListbox", "XML Error %1")

const QChar kChrDelete(8);
const QChar kChrTab(9);
const QChar kChrLeft(28);
const QChar kChrRight(29);

// The mask drops whatever sits above the low 24 bits, so a plain 0xRRGGBB number gives an opaque
// colour.
QColor Rgb(quint32 rgb) {
    return QColor::fromRgb(rgb & 0xFFFFFF);
}
} // namespace

MegaListbox::MegaListbox(QWidget* parent) : ListBox(parent) {
    // The name must match the menu item that HandleEnableMenuItems looks up, or the item would be
    // enabled without reaching this handler.
    AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return EditSelectAllAction(); });
}

MegaListbox::~MegaListbox() = default;

// ---- Class: open, selection, menus, focus ----------------------------------------------

void MegaListbox::HandleOpen() {
    // The click and selection memory is cleared before Open runs, so that rows filled or selected
    // there are compared with a clean start. Row -1 also keeps the first click from being taken
    // for a double click.
    mLastClickColumn_ = -1;
    mLastClickRow_ = -1;
    LastRow = -1;
    Open();
}

// Filters the base's change event. SelectionChanged is raised when the current row or the number
// of selected rows differs from last time, while Change is raised for each event that gets this
// far, unless DontFireChange mutes it.
void MegaListbox::HandleChange() {
    if (NoChange) {
        return;
    }
    // LastSelectedRow gets the row that was current before. Its true ends the handling here and
    // leaves LastRow and OldSelCount_ as they were, so the next change is still compared with the
    // old selection.
    if (LastSelectedRow(LastRow)) {
        return;
    }
    if (ListIndex() != LastRow || SelCount() != OldSelCount_) {
        SelectionChanged(ListIndex());
        OldSelCount_ = SelCount();
    }
    if (!DontFireChange) {
        Change();
    }
    // Stored last, so that SelectionChanged and Change can still read the former row from LastRow.
    LastRow = ListIndex();
}

void MegaListbox::HandleEnableMenuItems() {
    if (Application* app = Application::Instance()) {
        if (MenuBar* bar = app->GetMenuBar()) {
            if (MenuItem* item = bar->FindItem(QStringLiteral("EditSelectAll"))) {
                // Select All makes sense in a list that takes several rows, or while a cell is
                // edited, when it applies to the cell's text.
                item->SetEnabled(SelectionType() == SelectionMultiple || ActiveCell() != nullptr);
            }
        }
    }
    EnableMenuItems();
}

// Returns true when the command went to the edited cell and false when it selected the rows.
bool MegaListbox::EditSelectAllAction() {
    if (ListBoxEditField* field = ActiveCell()) {
        // Select All while a cell is edited selects the cell's text.
        field->Widget()->selectAll();
        return true;
    }
    {
        // Each SetSelected may come back through HandleChange; NoChange silences these, so that
        // selecting 500 rows raises one Change instead of 500. The guard ends with the inner
        // block, before Change runs, so that a selection made by its handler is noticed again.
        NoChange = true;
        const auto reset = qScopeGuard([this] { NoChange = false; });
        for (int r = ListCount() - 1; r >= 0; --r) {
            SetSelected(r, true);
        }
    }
    Change();
    return false;
}

void MegaListbox::HandleGotFocus() {
    HasFocus = true;
    GotFocus();
}

void MegaListbox::HandleLostFocus() {
    HasFocus = false;
    LostFocus();
}

// ---- Rows ------------------------------------------------------------------------------

int MegaListbox::GetRowHeight() const {
    // A default height of -1 means that none was set, and the base's own row height counts then.
    return DefaultRowHeight() != -1 ? DefaultRowHeight() : RowHeight();
}

// Removes the row and, when one row was selected, moves the selection to a neighbour so that the
// user can go on deleting. With several rows selected, or none, the selection is left to the base.
void MegaListbox::RemoveSingleRow(int row) {
    if (SelCount() == 1) {
        RemoveRow(row);
        // After the last row is gone its index is past the end: removing row 4 of 5 leaves 4 rows,
        // 3 < 4, and row 3 is selected. Removing the sole row 0 selects -1, which is nothing.
        if (ListCount() - 1 < row) {
            SetListIndex(row - 1);
        } else {
            // The next row has moved up to the same index. Going through -1 first makes selecting
            // it a real change of index.
            SetListIndex(-1);
            SetListIndex(row);
        }
    } else {
        RemoveRow(row);
    }
}

void MegaListbox::RemoveSelectedRows() {
    // Counted before the loop, because the number of selected rows falls as they are removed. It
    // lets the loop stop once the last selected row is gone.
    const int count = SelCount();
    if (count == 0) {
        return;
    }
    int removed = 0;
    // Runs from the bottom up, so that a removal does not shift the rows still to be looked at.
    for (int r = ListCount() - 1; r >= 0 && removed < count; --r) {
        if (Selected(r)) {
            RemoveRow(r);
            ++removed;
        }
    }
}

// Compares the whole cell text without regard to case and returns the first match at or after the
// given row, or -1. A negative start counts as row 0.
int MegaListbox::IndexOf(const QString& text, int column, int first) const {
    for (int r = std::max(first, 0); r < ListCount(); ++r) {
        if (Cell(r, column).compare(text, Qt::CaseInsensitive) == 0) {
            return r;
        }
    }
    return -1;
}

int MegaListbox::getRowByText(const QString& text, int column) const {
    return IndexOf(text, column, 0);
}

// The result can lie outside the rows, above the first or past the last, so callers check it
// against ListCount before they use it.
int MegaListbox::GetRowFromY(int y) const {
    return MegaListboxGeometry::RowFromY(y, HasHeading(), GetRowHeight(), ScrollPosition());
}

void MegaListbox::AddArray(const QStringList& texts, bool unique) {
    try {
        for (const QString& t : texts) {
            // The test runs against the list as it grows, so duplicates within the given texts are
            // left out too. It compares column 0 without regard to case: after "Home", a later
            // "home" is skipped.
            if (unique && IndexOf(t, 0, 0) >= 0) {
                continue;
            }
            ListBox::AddRow(t);
        }
    } catch (const std::exception&) {
        // The rows added so far stay; the caller is not troubled.
    }
}

bool MegaListbox::HasACheckedRow(int column) const {
    for (int r = 0; r < ListCount(); ++r) {
        if (CellCheck(r, column)) {
            return true;
        }
    }
    return false;
}

int MegaListbox::GetNumberOfCheckedRows(int column) const {
    int n = 0;
    for (int r = 0; r < ListCount(); ++r) {
        n += CellCheck(r, column) ? 1 : 0;
    }
    return n;
}

// Sets the check boxes of the column; the row selection is not touched.
void MegaListbox::SelectAll(int column, bool value) {
    for (int r = 0; r < ListCount(); ++r) {
        SetCellCheck(r, column, value);
    }
}

void MegaListbox::DeselectAllCheckedItems(int column) {
    for (int r = ListCount() - 1; r >= 0; --r) {
        SetCellCheck(r, column, false);
    }
}

// Appends to the texts already given, and in reverse order: with rows 1 and 4 selected, row 4's
// text comes first.
void MegaListbox::GetSelectedRows(int column, QStringList& texts) const {
    const int count = SelCount();
    int found = 0;
    for (int r = ListCount() - 1; r >= 0 && found < count; --r) {
        if (Selected(r)) {
            texts << Cell(r, column);
            ++found;
        }
    }
}

// ---- In-cell buttons ----------------------------------------------------------------------

void MegaListbox::AddButton(const cListButtonPtr& button) {
    // Null buttons are dropped here, which lets the painter dereference the entries of buts_
    // without a test.
    if (button) {
        buts_ << button;
    }
}

// Gives one caption per button, in the order of buts_, so that a slot's index leads back to its
// button. A button without a fixed caption asks GetButtonCaption, so its text and width can differ
// from row to row.
QStringList MegaListbox::ButtonCaptions(int row) {
    QStringList captions;
    for (const cListButtonPtr& b : buts_) {
        captions << (b->Caption.isEmpty() ? GetButtonCaption(row) : b->Caption);
    }
    return captions;
}

double MegaListbox::MeasureButtonCaption(const QString& caption) const {
    if (!scratch_) {
        // Measuring needs a graphics object but no painting. A tiny image made on first use serves
        // for it and is kept, so that measuring also works outside a paint event.
        scratchImage_ = std::make_unique<QImage>(2, 2, QImage::Format_ARGB32_Premultiplied);
        scratch_ = std::make_unique<Graphics>(scratchImage_.get());
    }
    // The font is set on each call, since MeasureInListFont uses the same scratch object with
    // another font. It has to be the font DrawButton writes the caption in, or the captions would
    // not fit their badges.
    scratch_->SetTextFont(QStringLiteral("SmallSystem"));
    scratch_->SetTextSize(0);
    scratch_->SetBold(true);
    return scratch_->StringWidth(caption);
}

double MegaListbox::MeasureInListFont(const QString& text) const {
    if (!scratch_) {
        // Called for its side effect of creating the scratch graphics; the font it sets is
        // replaced just below.
        MeasureButtonCaption(QString());
    }
    scratch_->SetTextFont(TextFont());
    scratch_->SetTextSize(TextSize());
    scratch_->SetBold(Bold());
    return scratch_->StringWidth(text);
}

// Works out where the buttons of a row stand within a cell of the given width. Nothing is cached,
// so changed captions or widths count from the next call on.
QList<MegaListboxGeometry::ButtonSlot> MegaListbox::ButtonSlots(int row, int cellWidth) {
    if (buts_.isEmpty()) {
        return {};
    }
    return MegaListboxGeometry::LayoutButtons(ButtonCaptions(row), cellWidth,
                                              [this](const QString& c) { return MeasureButtonCaption(c); });
}

// Returns the button under a point in list coordinates, or null over the heading, outside the
// rows, beside a button, or when ButtonColumn is not an existing column.
cListButtonPtr MegaListbox::InButton(int x, int y) {
    if (buts_.isEmpty() || (HasHeading() && y <= HeaderHeight()) || ButtonColumn < 0 || ButtonColumn >= ColumnCount()) {
        return nullptr;
    }
    const int row = GetRowFromY(y);
    if (row < 0 || row >= ListCount()) {
        return nullptr;
    }
    // Turns the list position into one within the cell. With the button column starting at 100 and
    // the list scrolled by 30, x = 90 gives 90 + 30 - 100 = 20.
    const int cellX = x + ScrollPositionX() - ColumnLeft(ButtonColumn);
    const auto slots = ButtonSlots(row, WidthActual(ButtonColumn));
    const MegaListboxGeometry::ButtonSlot* slot = MegaListboxGeometry::ButtonAt(slots, cellX);
    return slot ? buts_[slot->index] : nullptr;
}

// Returns the width left for text that starts at left. It ends 4 pixels before the cell's edge, or
// a gap before the leftmost button: a 100 pixel cell with text from 5 leaves 91. The result is at
// least 1, even when the buttons fill the cell.
int MegaListbox::TextRoom(int row, int column, int left) {
    const int width = WidthActual(column);
    int end = width - 4;
    if (column == ButtonColumn) {
        for (const MegaListboxGeometry::ButtonSlot& slot : ButtonSlots(row, width)) {
            end = std::min(end, slot.left - MegaListboxGeometry::kButtonGap);
        }
    }
    return std::max(1, end - left);
}

QString MegaListbox::getButtonCaptionForRow(int row) {
    return GetButtonCaption(row);
}

int MegaListbox::getButtonWidthForRow(int row) {
    return MegaListboxGeometry::ButtonWidth(MeasureButtonCaption(GetButtonCaption(row)));
}

// ---- Painting ------------------------------------------------------------------------------

void MegaListbox::paintEvent(QPaintEvent* e) {
    // The flag is set for the length of the base's painting and put back on leaving, also when a
    // paint handler throws.
    const QScopedValueRollback painting(inPaintEvent_, true);
    ListBox::paintEvent(e);
}

void MegaListbox::PaintSelectionGradient(Graphics& g) {
    // The strong colours need an active window, an enabled list and the keyboard focus; otherwise
    // the grey set of constants marks the selection as inactive.
    const bool live = IsActive() && isEnabled() && HasFocus;
    const QColor top = Rgb(live ? SelectionGradientTop : kInactiveGradientTop);
    mGraphics::gradient(g, -1, g.Width(), 0, GetRowHeight(), live ? SelectionGradientStart : kInactiveGradientStart,
                        live ? SelectionGradientEnd : kInactiveGradientEnd);
    // Drawn after the gradient, which would otherwise cover this line along the top edge.
    g.SetForeColor(top);
    g.DrawLine(0, 0, g.Width(), 0);
}

void MegaListbox::DrawButton(Graphics& g, const MegaListboxGeometry::ButtonSlot& slot, const cListButton& button,
                             bool selected) {
    using namespace MegaListboxGeometry;
    const int width = slot.width;
    PicturePtr pic = Picture::Create(width, kButtonHeight, 32);
    if (!pic) {
        return;
    }
    Graphics* pg = pic->Graphics();
    if (button.Beveled) {
        const QColor a = Rgb(0xF6F6F6), b = Rgb(0xE2E2E2);
        const int h = kButtonHeight;
        for (int i = 0; i <= h; ++i) {
            // The two weights add up to 1, so the colour goes from a at the top to b at the
            // bottom. Halfway, 0xF6 (246) and 0xE2 (226) mix to 236.
            const double wEnd = static_cast<double>(i) / h, wStart = static_cast<double>(h - i) / h;
            pg->SetForeColor(QColor(static_cast<int>(b.red() * wEnd + a.red() * wStart),
                                    static_cast<int>(b.green() * wEnd + a.green() * wStart),
                                    static_cast<int>(b.blue() * wEnd + a.blue() * wStart)));
            pg->DrawLine(0, i, width, i);
        }
        pg->SetForeColor(0xA0A0A0);
        pg->DrawRoundRect(0, 0, width, kButtonHeight, 16, 16);
    } else {
        pg->SetForeColor(selected ? 0xFFFFFF : 0x8899BC);
        pg->FillRoundRect(0, 0, width, kButtonHeight, 16, 16);
    }
    // The mask decides what shows: white is transparent and black opaque. Filling it white and
    // then drawing the black round rectangle cuts the badge's corners out, so the cell's
    // background shows through there.
    Graphics* mg = pic->Mask()->Graphics();
    mg->SetForeColor(0xFFFFFF);
    mg->FillRect(0, 0, width, kButtonHeight);
    mg->SetForeColor(0x000000);
    mg->FillRoundRect(0, 0, width, kButtonHeight, 16, 16);
    const int top = (GetRowHeight() - kButtonHeight) / 2;
    g.DrawPicture(pic, slot.left, top);
    // The caption goes straight into the cell, over its badge: what is drawn
    // there is the text a reader is given for it.
    const QColor colour = g.ForeColor();
    const QString font = g.TextFont();
    const double size = g.TextSize();
    const bool bold = g.Bold();
    g.SetForeColor(button.Beveled ? 0x222222 : (selected ? 0x88A0C6 : 0xFFFFFF));
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetBold(true);
    const int textX = (width - static_cast<int>(g.StringWidth(slot.caption))) / 2 + 1;
    // Text is drawn from its baseline, so the ascent is added to the top of the vertically centred
    // line.
    const int textY = (kButtonHeight - g.TextHeight()) / 2 + g.TextAscent();
    g.DrawString(slot.caption, slot.left + textX, top + textY);
    g.SetForeColor(colour);
    g.SetTextFont(font);
    g.SetTextSize(size);
    g.SetBold(bold);
}

// Draws the up and down arrow heads that mark a cell with an options menu, at the right edge. In a
// row 20 high with top 0 the centre is 10: the upper head runs from 8 up to 5, the lower from 12
// down to 15.
void MegaListbox::DrawPopup(Graphics& g, int top) {
    const QColor saved = g.ForeColor();
    g.SetForeColor(0x000000);
    const int centre = top + GetRowHeight() / 2;
    const int w = g.Width();
    g.FillPolygon({QPoint(w - 8, centre - 2), QPoint(w - 4, centre - 2), QPoint(w - 6, centre - 5)});
    g.FillPolygon({QPoint(w - 8, centre + 2), QPoint(w - 4, centre + 2), QPoint(w - 6, centre + 5)});
    g.SetForeColor(saved);
}

// Paints a cell's background in layers: row colour, selection gradient, buttons, popup mark, the
// owner's painting, drop outline. Later layers cover earlier ones, so their order matters.
bool MegaListbox::HandleCellBackgroundPaint(Graphics& g, int row, int column) {
    const int scrollX = ScrollPositionX();
    // Horizontal scrolling is noticed here, when cells are repainted. The new position is stored
    // before scrolledX is called, so that a repaint started from that hook does not report the
    // same move again.
    if (scrollX != lastScrollX_) {
        const int delta = scrollX - lastScrollX_;
        lastScrollX_ = scrollX;
        scrolledX(delta);
    }
    lastScrollX_ = scrollX;
    // The column being dragged is shown as a plain grey strip; HandleCellTextPaint leaves its text
    // out to match.
    if (mDraggingcolumn_ >= 0 && column == mDraggingcolumn_) {
        g.SetForeColor(0xB0B0B0);
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    }
    PreBackGroundPaint(g, row, column);
    if (UseAlternateRows) {
        g.SetForeColor(row % 2 == 0 ? EvenColor : OddColor);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    // The background is also painted for the empty area below the last row, where Selected must
    // not be asked and no button or popup mark belongs.
    const bool exists = row < ListCount();
    const bool selected = exists && Selected(row);
    if (UseGradient && selected) {
        PaintSelectionGradient(g);
    }
    if (column == ButtonColumn && exists) {
        for (const auto& slot : ButtonSlots(row, g.Width())) {
            DrawButton(g, slot, *buts_[slot.index], selected);
        }
    }
    if (exists && ColumnOptions(column)) {
        DrawPopup(g, 0);
    }
    if (CellBackgroundPaint(g, row, column)) {
        return true;
    }
    // The outline of the drop target is drawn in the first column. The pen goes back to 1
    // afterwards, because the cell's graphics is used further.
    if (row == dragOverRow && column == 0) {
        const int h = GetRowHeight();
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        g.SetForeColor(selected ? 0xFFFFFF : 0x3E54DE);
        g.DrawRoundRect(0, 0, g.Width() - 3, h, h / 2, h / 2);
        g.SetPenWidth(1);
        g.SetPenHeight(1);
    }
    if (UseGradient) {
        return true;
    }
    return CellBackgroundPaint(g, row, column);
}

bool MegaListbox::HandleCellTextPaint(Graphics& g, int row, int column, int x, int y) {
    if (mDraggingcolumn_ >= 0 && column == mDraggingcolumn_) {
        return true;
    }
    if (UseGradient) {
        // The gradient replaces the usual selection colours, so the matching text colour is chosen
        // here. It is set before CellTextPaint, which may still pick another.
        g.SetForeColor(Selected(row) ? 0xFFFFFF : 0x000000);
    }
    if (ColumnOptions(column)) {
        DrawPopup(g, 0);
    }
    return CellTextPaint(g, row, column, x, y);
}

void MegaListbox::InvalidateRow(int row) {
    // A column of -1 stands for the whole row, as a row of -1 does for a whole column elsewhere in
    // this class.
    InvalidateCell(row, -1);
}

// ---- Mouse ----------------------------------------------------------------------------------

int MegaListbox::DoubleClickTime() const {
    // Converts the system's interval from milliseconds to ticks, 60 to the second, to compare with
    // Clock::Ticks: 500 ms give 30 ticks, 400 ms give 24.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() * 60 / 1000;
}

bool MegaListbox::IsEditableCell(int row, int column) const {
    // A cell can be editable by its own type or through its column's type; either is enough.
    return CellType(row, column) == TypeEditable || ColumnType(column) == TypeEditable;
}

bool MegaListbox::HandleCellClick(int row, int column, int x, int y) {
    // In a column with options a click opens the menu, unless ShowMenuHere returns true; the click
    // is then handled like one in an ordinary cell.
    if (ColumnOptions(column) && !ShowMenuHere(row, column, x, y)) {
        // An editable cell keeps its text area for editing and gives the last 20 pixels to the
        // menu: in a cell 120 wide, x = 101 opens it and x = 100 does not.
        if (!IsEditableCell(row, column) || x > WidthActual(column) - 20) {
            DisplayOptionsMenu(row, column);
            return true;
        }
    }
    const qint64 now = Clock::Ticks();
    // A second click counts as double when it hits the same cell within the double click time. The
    // stored click is not renewed then, so the time runs from the last single click.
    if (UseDoubleClick && now - mLastClickTicks_ <= DoubleClickTime() && row == mLastClickRow_ &&
        column == mLastClickColumn_) {
        return CellDoubleClick(row, column);
    }
    mLastClickTicks_ = now;
    mLastClickRow_ = row;
    mLastClickColumn_ = column;
    return CellClick(row, column, x, y);
}

void MegaListbox::HandleMouseEnter() {
    // Forgetting the cell makes the next move report CellMouseEnter, even when the pointer comes
    // back to the cell it left.
    curRow_ = -1;
    curCol_ = -1;
}

void MegaListbox::HandleMouseExit() {
    curRow_ = -1;
    curCol_ = -1;
    CellMouseOut();
    HelpTags::HideTag();
}

void MegaListbox::HandleMouseMove(int x, int y) {
    // Kept before the fields are overwritten below; the comparison at the end of the method needs
    // the cell of the move before.
    const int previousRow = curRow_, previousColumn = curCol_;
    MouseMove(x, y);
    curRow_ = RowFromXY(x, y);
    curCol_ = ColumnFromXY(x, y);
    if (curRow_ >= 0 && curCol_ >= 0) {
        CellMouseOver(curRow_, curCol_);
    }
    if (HasHeading() && y < HeaderHeight()) {
        return;
    }
    const int row = RowFromXY(x, y);
    if (row > ListCount() - 1) {
        return;
    }
    const QList<int> widths = ActualWidths();
    const int column = MegaListboxGeometry::ColumnAt(widths, x + ScrollPositionX());
    if (column < 0) {
        return;
    }
    if (ShowHelpTag && row >= 0) {
        const QString text = Cell(row, column);
        // The tag appears for text wider than its column, which would be cut off, and goes away
        // over text that fits.
        if (widths[column] < MeasureInListFont(text)) {
            // Below the cell as it is shown (scrolled), where the text would go on.
            const QRect cell = CellRect(row, column);
            const QPoint at = viewport()->mapToGlobal(QPoint(std::max(cell.left(), 0), cell.bottom() + 1));
            HelpTags::ShowTag(at.x(), at.y(), text);
        } else {
            HelpTags::HideTag();
        }
    }
    // A move into another cell than the one reported before.
    if (row != previousRow || column != previousColumn) {
        curRow_ = row;
        curCol_ = column;
        CellMouseEnter(row, column);
    }
}

// A press on a button is kept from MouseDown and answered with true; the action itself waits for
// the mouse up. The flag is cleared first, so that a press elsewhere does not inherit an older
// one.
bool MegaListbox::HandleMouseDown(int x, int y) {
    buttonPress_ = false;
    if (!buts_.isEmpty() && InButton(x, y)) {
        LastClickX = x;
        LastClickY = y;
        buttonPress_ = true;
        return true;
    }
    return MouseDown(x, y);
}

void MegaListbox::HandleMouseUp(int x, int y) {
    const bool pressed = buttonPress_;
    buttonPress_ = false;
    const int row = GetRowFromY(y);
    // The release has to be near the press, less than 6 pixels away in both directions: pressed at
    // x = 50, a release at 55 still counts and one at 56 does not.
    if (pressed && row < ListCount() && std::abs(x - LastClickX) < 6 && std::abs(y - LastClickY) < 6) {
        // The shared pointer keeps the button alive while its action runs, even if the action
        // takes it off the list.
        if (cListButtonPtr b = InButton(x, y)) {
            ListButtonAction(*b, row);
        }
    }
    MouseUp(x, y);
}

void MegaListbox::HandleDoubleClick() {
    const int row = ListIndex();
    if (Hierarchical() && !PreventExpandingOnDBClick && row >= 0) {
        SetExpanded(row, !Expanded(row));
    }
    // The index is read again, because expanding or collapsing the row may have changed it.
    DoubleClick(ListIndex());
}

// Raises DoubleClick for the current row without expanding or collapsing it, unlike a real double
// click.
void MegaListbox::CallDoubleClick() {
    if (ListIndex() >= 0) {
        DoubleClick(ListIndex());
    }
}

bool MegaListbox::CursorOverText(int x, int y) {
    const int row = RowFromXY(x, y);
    const int column = ColumnFromXY(x, y);
    if (row < 0 || column < 0) {
        return false;
    }
    // Ten pixels of slack follow the text, and a check box column adds 20 for the box: text 50
    // wide without an offset reaches to 60, or to 80 with a box.
    double limit = MeasureInListFont(Cell(row, column)) + ColumnAlignmentOffset(column) + 10;
    if (ColumnType(column) == TypeCheckBox) {
        limit += 20;
    }
    const int cellX = x + ScrollPositionX() - ColumnLeft(column);
    return cellX <= limit;
}

// ---- Drag feedback -------------------------------------------------------------------------

bool MegaListbox::HandleDragOver(int x, int y, DragItem& item, int action) {
    Q_UNUSED(x);
    Q_UNUSED(action);
    if (!EnableDragFeedback) {
        return false;
    }
    const int h = GetRowHeight();
    int r = GetRowFromY(y);
    if (r < 0 || r > ListCount() - 1) {
        droppedOnRow = -1;
        dragOverRow = -1;
        r = -1;
    }
    if (PreventHighlightOnDragOver(r, item)) {
        droppedOnRow = -1;
        InvalidateRow(r);
        InvalidateRow(dragOverRow);
        dragOverRow = -1;
        return true;
    }
    // Remembered for HandleDropObject, which is not told where the drop happens.
    droppedOnRow = r;
    if (r != dragOverRow) {
        InvalidateRow(dragOverRow);
    }
    const int height = viewport()->height();
    // Within one row height of the bottom the list scrolls on, faster towards the edge. With a
    // height of 200 and rows of 20, y = 185 adds 5 and y = 199 adds 19.
    if (y > height - h) {
        SetScrollPosition(ScrollPosition() + std::abs(height - y - h));
    } else if (y < HeaderHeight()) {
        // Above the rows the difference is negative and scrolls back: y = 15 under a heading of 20
        // gives -5.
        SetScrollPosition(ScrollPosition() + y - HeaderHeight());
    }
    DraggingOverRow(r);
    InvalidateRow(r);
    dragOverRow = r;
    return false;
}

void MegaListbox::HandleDragExit(DragItem& item, int action) {
    Q_UNUSED(item);
    Q_UNUSED(action);
    const int old = dragOverRow;
    // Cleared before the repaint, or the outline would be drawn again. droppedOnRow stays, so a
    // drop reported after the exit still finds its row.
    dragOverRow = -1;
    Refresh();
    InvalidateRow(old);
}

void MegaListbox::HandleDropObject(DragItem& item, int action) {
    Q_UNUSED(action);
    // Copied once, so that the items of one drag go to the same row even if a DroppedOnRow handler
    // changes the field. It is -1 for a drop outside the rows.
    const int row = droppedOnRow;
    do {
        DroppedOnRow(row, item);
    } while (item.NextItem());
    droppedOnRow = -1;
    dragOverRow = -1;
    InvalidateRow(-1);
}

// ---- Option popups -----------------------------------------------------------------------------

void MegaListbox::SetColumnOptions(int column, const MegaListOptionsPtr& options) {
    if (column < 0) {
        throw OutOfBoundsException(QStringLiteral("Column %1 cannot have options").arg(column));
    }
    while (mPopupOptions_.size() <= column) {
        mPopupOptions_ << nullptr;
    }
    mPopupOptions_[column] = options;
    if (column < ColumnCount()) {
        InvalidateCell(-1, column);
    }
}

// Null for a column without options and for a column out of range, so callers can ask without
// checking the index first.
MegaListOptionsPtr MegaListbox::ColumnOptions(int column) const {
    return column >= 0 && column < mPopupOptions_.size() ? mPopupOptions_[column] : nullptr;
}

int MegaListbox::FirstOptionsColumn() const {
    for (int c = 0; c < mPopupOptions_.size() && c < ColumnCount(); ++c) {
        if (mPopupOptions_[c]) {
            return c;
        }
    }
    return -1;
}

void MegaListbox::DisplayOptionsMenu(int row, int column) {
    if (!ActivePopupMenu) {
        NoPopupMenu();
        return;
    }
    const MegaListOptionsPtr options = ColumnOptions(column);
    if (!options) {
        return;
    }
    // The popup (and the owner's handler) may take the list's window away.
    const std::shared_ptr<MegaListPopup> popup = ActivePopupMenu;
    const int v = popup->Show(*options);
    ApplyOption(row, column, options, v);
}

// The keyboard's way to the menu. False means that there is nothing to open here and the key may
// serve something else; true also covers the case where the notice about the missing menu was
// shown.
bool MegaListbox::OpenOptionsMenu(int row, int column) {
    const MegaListOptionsPtr options = ColumnOptions(column);
    if (row < 0 || row >= ListCount() || !options || !isEnabled()) {
        return false;
    }
    if (!ActivePopupMenu) {
        NoPopupMenu();
        return true;
    }
    QRect cell = CellRect(row, column);
    const QRect shown = viewport()->geometry();
    // A cell scrolled out of view has no part in common with the viewport; the menu then opens at
    // the viewport's top left corner.
    cell = cell.intersected(shown).isEmpty() ? QRect(shown.topLeft(), QSize(1, 1)) : cell.intersected(shown);
    // The keyboard starts on the option the cell shows.
    const int current = std::max(0, int(options->Options.indexOf(Cell(row, column))));
    const std::shared_ptr<MegaListPopup> popup = ActivePopupMenu;
    // The choice arrives later through the callback. It holds the options by shared pointer, so
    // the index still refers to the same texts if the column's options were replaced meanwhile.
    popup->Open(*options, mapToGlobal(cell.bottomLeft() + QPoint(0, 1)), current, this,
                [this, row, column, options](int v) { ApplyOption(row, column, options, v); });
    return true;
}

void MegaListbox::NoPopupMenu() {
    QApplication::beep();
    Dialogs::MessageRequest m;
    m.message = QString::fromLatin1(kNoPopupMenu).arg(objectName());
    m.explanation = QString::fromLatin1(kNoPopupMenuExplanation);
    m.parent = this;
    Dialogs::ShowMessage(m);
}

void MegaListbox::ApplyOption(int row, int column, const MegaListOptionsPtr& options, int v) {
    // A negative v means that nothing was chosen. The row is checked again because rows may have
    // been removed while the menu was open.
    if (v < 0 || v >= options->Options.size() || row >= ListCount()) {
        return;
    }
    // CellOptionChange may delete the list, so the signal is sent only if this pointer is still
    // set afterwards.
    const QPointer<MegaListbox> self(this);
    const QString text = options->Options[v];
    SetCell(row, column, text);
    InvalidateCell(row, column);
    CellOptionChange(row, column, text, v);
    if (self) {
        Q_EMIT CellOptionChosenSignal(row, column);
    }
}

// ---- Keyboard ------------------------------------------------------------------------------------

bool MegaListbox::HandleKeyDown(const QString& key) {
    const QChar k = key.isEmpty() ? QChar() : key[0];
    if (Hierarchical() && ListIndex() >= 0 && (k == kChrLeft || k == kChrRight)) {
        // Right expands the current row and left collapses it. In a hierarchical list with a
        // current row both keys are used up here.
        SetExpanded(ListIndex(), k == kChrRight);
        return true;
    }
    // The backspace key and the forward delete key both ask to delete.
    if ((k == kChrDelete || k == QChar(127)) && DeleteKey()) {
        return true;
    }
    // Row -1 says that no cell is being edited yet, so the search for an editable cell starts from
    // outside the rows.
    if (EnableTabColumns && k == kChrTab && DoTabKey(-1, 0)) {
        return true;
    }
    if (KeyDown(key)) {
        return true;
    }
    if (EnableTypeSelection) {
        return TypeSelect(key);
    }
    return false;
}

bool MegaListbox::TypeSelect(const QString& key) {
    // With Alt, Control or Meta held the key is likely a shortcut, so the type-ahead is told about
    // them. Shift is left out, as it belongs to typing capitals.
    const bool modifier =
        (CurrentModifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::NoModifier;
    int row = -1;
    const bool taken = typeAhead_.Key(
        key, modifier, Clock::Ticks(), ListCount(), [this](int r) { return Cell(r, TypeSelectColumn); }, &row);
    // A key can be taken without a match; the row is still -1 then and the selection stays.
    if (taken && row >= 0) {
        SetListIndex(row);
    }
    return taken;
}

bool MegaListbox::HandleCellKeyDown(int row, int column, const QString& key) {
    if (CellKeyDown(row, column, key)) {
        return true;
    }
    if (EnableTabColumns && key == QString(kChrTab)) {
        return DoTabKey(row, column);
    }
    return false;
}

// Moves the editing to the next editable cell, or to the previous one with Shift. False is
// returned when there is none and no cell was being edited, which leaves the Tab key to others.
bool MegaListbox::DoTabKey(int row, int column) {
    const bool backward = CurrentModifiers() & Qt::ShiftModifier;
    const auto next = MegaListboxGeometry::NextTabCell(row, column, backward, ListCount(), ColumnCount(),
                                                       [this](int r, int c) { return IsEditableCell(r, c); });
    if (next.Valid()) {
        EditCell(next.row, next.column);
        // EditCell need not have opened a field, so it is tested. The oversized length is meant to
        // take in the whole text.
        if (ActiveCell()) {
            ActiveCell()->SetSelLength(1000000);
        }
        return true;
    }
    SetListIndex(-1);
    if (row >= 0 && ActiveCell()) {
        // Past the last editable cell (or before the first) from an edited
        // one: the editing ends and the keyboard goes on to the window's next
        // control, or back to the one before the list; ended in the list
        // alone, the next Tab would start over at its first cell for good.
        EndEditing(true);
        focusNextPrevChild(!backward);
        return true;
    }
    return false;
}

void MegaListbox::doEditCell(int row, int column) {
    EditCell(row, column);
    if (ActiveCell()) {
        ActiveCell()->SetSelStart(0);
        ActiveCell()->SetSelLength(10000);
    }
}

// ---- Columns ------------------------------------------------------------------------------------------

QList<int> MegaListbox::ActualWidths() const {
    QList<int> widths;
    for (int c = 0; c < ColumnCount(); ++c) {
        widths << WidthActual(c);
    }
    return widths;
}

int MegaListbox::GetActualColumnWidths() const {
    int sum = 0;
    for (int w : ActualWidths()) {
        sum += w;
    }
    return sum;
}

// The column's left edge in unscrolled coordinates; callers that need the place on screen subtract
// ScrollPositionX.
int MegaListbox::ColumnLeft(int column) const {
    return MegaListboxGeometry::ColumnLeft(ActualWidths(), column);
}

int MegaListbox::GetColumnFromHeader(const QString& heading) const {
    for (int c = 0; c < ColumnCount(); ++c) {
        if (Heading(c).compare(heading, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}

// Marks the column that is painted grey and without text; -1 ends this. The repaint also removes
// the strip from the former column.
void MegaListbox::SetDraggingColumn(int column) {
    mDraggingcolumn_ = column;
    InvalidateCell(-1, -1);
    Refresh();
}

void MegaListbox::ColumnWidthsSave() {
    if (!savedColumnWidths_) {
        savedColumnWidths_ = std::make_unique<QHash<QString, int>>();
    }
    for (int c = 0; c < ColumnCount(); ++c) {
        const int w = WidthActual(c);
        if (w > 0) {
            // Widths are kept by heading, so they follow a column that changes place. Columns with
            // equal headings share one entry, and the last one's width stays. Hidden columns, of
            // width 0, do not overwrite an earlier width.
            savedColumnWidths_->insert(Heading(c), w);
        }
    }
}

// Does nothing until ColumnWidthsSave has run. A heading without a saved width gets defaultWidth,
// and when that is below 1, the width of its own heading text. The result goes to the base as a
// list such as "80,120,60".
void MegaListbox::ColumnWidthsApply(int defaultWidth) {
    if (!savedColumnWidths_) {
        return;
    }
    QStringList parts;
    for (int c = 0; c < ColumnCount(); ++c) {
        int w = savedColumnWidths_->value(Heading(c), defaultWidth);
        if (w < 1) {
            w = static_cast<int>(StringFunctions::GetStringWidth(Heading(c), TextFont(), TextSize()));
        }
        parts << QString::number(w);
    }
    SetColumnWidths(parts.join(QLatin1Char(',')));
}

void MegaListbox::SwapColumn(int first, int second) {
    if (first == second) {
        return;
    }
    const int count = ListCount();
    // The widths given (not as shared) move with their columns, user-sized or not.
    const int w1 = WidthGiven(first), w2 = WidthGiven(second);
    const bool sized1 = ColumnUserSized(first), sized2 = ColumnUserSized(second);
    SetWidthActual(first, w2);
    SetWidthActual(second, w1);
    SetColumnUserSized(first, sized2);
    SetColumnUserSized(second, sized1);
    const QString h1 = Heading(first);
    SetHeading(first, Heading(second));
    SetHeading(second, h1);
    // The dragged column has changed its index with the swap; the mark follows it, so the grey
    // strip stays on the same content.
    if (mDraggingcolumn_ == first) {
        mDraggingcolumn_ = second;
    } else if (mDraggingcolumn_ == second) {
        mDraggingcolumn_ = first;
    }
    for (int r = 0; r < count; ++r) {
        const QString t = Cell(r, first);
        SetCell(r, first, Cell(r, second));
        SetCell(r, second, t);
        const QVariant tag = CellTag(r, first);
        SetCellTag(r, first, CellTag(r, second));
        SetCellTag(r, second, tag);
    }
    // The sort mark moves with its column: when column 1 is sorted and swapped with 3, column 3
    // takes over the mark and the direction.
    const int sorted = SortedColumn();
    if (sorted >= 0) {
        const int direction = ColumnSortDirection(sorted);
        if (sorted == first) {
            SetSortedColumn(second);
            SetColumnSortDirection(second, direction);
        } else if (sorted == second) {
            SetSortedColumn(first);
            SetColumnSortDirection(first, direction);
        }
    }
}

int MegaListbox::isWithinColumn(int x, int y, bool leftHalf) const {
    Q_UNUSED(y);
    return MegaListboxGeometry::WithinColumn(ActualWidths(), x, leftHalf);
}

bool MegaListbox::HorizontalScrollBarVisible() const {
    const int last = ColumnCount() - 1;
    // The bar is needed when the last column ends beyond the control: starting at 250 and 80 wide
    // it ends at 330, too far for a width of 300.
    return ScrollBarHorizontal() && Width() < ColumnLeft(last) + WidthActual(last);
}

bool MegaListbox::HandleSortColumn(int column) {
    if (disableHeaders) {
        // With the headers disabled a click on one is answered with true, and SortColumn is not
        // asked.
        return true;
    }
    return SortColumn(column);
}

// ---- Export and clipboard -------------------------------------------------------------------------------

QDomDocument MegaListbox::AsXML() {
    using MegaListboxExport::XmlName;
    using MegaListboxExport::XmlText;
    QDomDocument doc;
    try {
        QDomElement root = doc.createElement(QStringLiteral("results"));
        doc.appendChild(root);
        const int rows = ListCount(), columns = ColumnCount();
        for (int c = 0; c < columns; ++c) {
            QDomElement header = doc.createElement(QStringLiteral("header"));
            root.appendChild(header);
            header.appendChild(doc.createTextNode(XmlText(Heading(c).remove(QLatin1Char(' ')))));
        }
        QStringList names;
        for (int c = 0; c < columns; ++c) {
            // Element names come from the headings in lower case without spaces, "Page Title"
            // becoming "pagetitle" before XmlName. They are made once, as each row uses them
            // again.
            names << XmlName(Heading(c).toLower().remove(QLatin1Char(' ')));
        }
        QDomElement currentParent;
        for (int r = 0; r < rows; ++r) {
            // AddRowToXML may write a row in its own form and return true to skip the standard
            // one. currentParent lives outside the loop, so it can nest a row under an element
            // made for an earlier one.
            if (AddRowToXML(r, root, doc, currentParent)) {
                continue;
            }
            QDomElement result = doc.createElement(QStringLiteral("result"));
            root.appendChild(result);
            for (int c = 0; c < columns; ++c) {
                QDomElement e = doc.createElement(names[c]);
                result.appendChild(e);
                e.appendChild(doc.createTextNode(XmlText(Cell(r, c))));
            }
        }
    } catch (const XmlException& e) {
        Dialogs::MessageRequest m;
        m.message = kXMLError().arg(e.Message());
        m.parent = this;
        Dialogs::ShowMessage(m);
        return QDomDocument();
    }
    return doc;
}

namespace {
MegaListboxExport::Table TableOf(const MegaListbox& list) {
    MegaListboxExport::Table t;
    t.rows = list.ListCount();
    t.columns = list.ColumnCount();
    // The functions read the list when called and hold it by reference, so the table must not
    // outlive the list. Both callers use it up within one expression.
    t.heading = [&list](int c) { return list.Heading(c); };
    t.cell = [&list](int r, int c) { return list.Cell(r, c); };
    return t;
}
} // namespace

QString MegaListbox::AsTabDelimited() const {
    return MegaListboxExport::TabDelimited(TableOf(*this));
}

QString MegaListbox::AsCSV() const {
    return MegaListboxExport::CSV(TableOf(*this));
}

QStringList MegaListbox::GetColumnAsArray(int column) const {
    QStringList out;
    for (int r = 0; r < ListCount(); ++r) {
        out << Cell(r, column);
    }
    return out;
}

QVariantList MegaListbox::GetColumnTagsAsArray(int column) const {
    QVariantList out;
    for (int r = 0; r < ListCount(); ++r) {
        out << CellTag(r, column);
    }
    return out;
}

QStringList MegaListbox::GetCheckedRowsAsText(int column) const {
    QStringList out;
    for (int r = 0; r < ListCount(); ++r) {
        // The check is read from column 0, whichever column the text comes from. A box in a mixed
        // state does not count.
        if (CellState(r, 0) == CheckedStateChecked) {
            out << Cell(r, column);
        }
    }
    return out;
}

PicturePtr MegaListbox::GetColumnAsPicture(int column, int above) {
    // The picture covers the list's height plus the strip above it, without the horizontal scroll
    // bar when that shows.
    const int height = above + Height() - (HorizontalScrollBarVisible() ? horizontalScrollBar()->height() : 0);
    const QPoint listTopLeft(ColumnLeft(column) - ScrollPositionX(), 0);
    // Grabbing from the window rather than the list brings in what lies above the list. A list
    // without a parent can grab just itself.
    QWidget* host = parentWidget() ? window() : this;
    const QPoint origin = mapTo(host, listTopLeft) - QPoint(0, above);
    const QRect rect(origin, QSize(WidthActual(column), std::max(height, 1)));
    return Picture::FromImage(host->grab(rect).toImage());
}

void MegaListbox::CopyColumnToClipboard(int column) const {
    QGuiApplication::clipboard()->setText(GetColumnAsArray(column).join(QLatin1Char('\n')));
}

void MegaListbox::PastClipboardtoColumn(int column) {
    const QString text = QGuiApplication::clipboard()->text();
    if (column < 0 || column >= ColumnCount() || text.isEmpty()) {
        return;
    }
    // Each line becomes a new row at the end with its text in the given column; existing rows are
    // not overwritten. LastIndex is the row just added, so SetCell has to follow AddRow directly.
    for (const QString& line : MegaListboxExport::SplitLines(text)) {
        ListBox::AddRow(QString());
        SetCell(LastIndex(), column, line);
    }
}
