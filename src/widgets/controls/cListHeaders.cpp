/*
 * Paints a heading bar from the bound list's current columns and turns mouse input on it into
 * resizing, sorting or reorder reports. Column edges are summed in the list's own coordinates, and
 * the horizontal scroll is subtracted to reach the bar's. Hovering in MouseMove chooses the column
 * to resize, MouseDown notes the pressed heading and the column that may be moved, and MouseDrag
 * tries resizing, then reordering, then the pressed look. MouseUp ends the gesture by reporting
 * the drop or sorting the list. These steps share HeaderDown, ColumnToResize, ColumnToMove and
 * columnDragStarted_, so they depend on running in that order.
 */
#include "widgets/controls/cListHeaders.h"

#include "common/Resources.h"
#include "common/StringFunctions.h"
#include "widgets/base/ListBox.h"
#include "widgets/base/ListBoxColumns.h"

#include <algorithm>
#include <cmath>

cListHeaders::cListHeaders(QWidget* parent) : DoubleBufferCanvas(parent) {}

cListHeaders::~cListHeaders() = default;

void cListHeaders::SetEndCaption(int column, const QString& caption) {
    // Inserting replaces an earlier caption of the same column; an empty one stays in the map, and
    // DrawHeaders treats it like none.
    endCaptions_.insert(column, caption);
    update();
}

ListBox* cListHeaders::List() const {
    return list_.data();
}

void cListHeaders::SetList(ListBox* list, bool columnsResizable) {
    // The bar does not own the list: list_ is a QPointer and turns null when the list is
    // destroyed, which is why the handlers test it.
    list_ = list;
    columnsResizable_ = columnsResizable;
    Invalidate();
}

bool cListHeaders::WithinBar(int x, int y) const {
    return x >= 0 && x < Width() && y >= 0 && y <= Height();
}

void cListHeaders::Gradient(Graphics& g, int left, int right, const QColor& top, const QColor& bottom) {
    const int h = Height();
    for (int y = 0; y <= h; ++y) {
        // b runs from 0 on the top row to 1 on the bottom one, and a height of 0 is kept out of
        // the division. With a height of 20, row 10 between 219 and 187 gives 109.5 + 93.5 = 203.
        const double b = h > 0 ? double(y) / h : 0;
        g.SetForeColor(QColor(int(bottom.red() * b + top.red() * (1 - b)),
                              int(bottom.green() * b + top.green() * (1 - b)),
                              int(bottom.blue() * b + top.blue() * (1 - b))));
        g.DrawLine(left, y, right, y);
    }
}

void cListHeaders::Paint(Graphics& g) {
    if (list_) {
        DrawHeaders(g);
    }
    Canvas::Paint(g);
}

void cListHeaders::DrawHeaders(Graphics& g) {
    if (!list_) {
        return;
    }
    const int gw = g.Width();
    const int gh = g.Height();
    const int s = list_->ScrollPositionX();
    Gradient(g, 0, gw, QColor(219, 219, 219), QColor(187, 187, 187));
    int left = 0;
    for (int i = 0; i < list_->ColumnCount(); ++i) {
        const int w = list_->WidthActual(i);
        const int right = left + w;
        // The sorted column has its own blue gradient, darker while pressed. Another column is
        // painted over the grey base only while pressed.
        if (i == list_->SortedColumn()) {
            if (HeaderDown == i) {
                Gradient(g, left - s, right - s - 1, QColor(166, 183, 203), QColor(83, 107, 144));
            } else {
                Gradient(g, left - s, right - s - 1, QColor(194, 207, 221), QColor(125, 147, 178));
            }
            if (!HideSortArrows) {
                // A sort direction of 1 picks the up picture, any other value the down one.
                const QString name = list_->ColumnSortDirection(i) == 1 ? QStringLiteral("header-sort-up.png")
                                                                        : QStringLiteral("header-sort-down.png");
                g.DrawPicture(Resources::GetPNGPicture(name), right - s - 15, 1);
            }
        } else if (HeaderDown == i) {
            Gradient(g, left - s, right - s - 1, QColor(196, 196, 196), QColor(149, 149, 149));
        }
        g.SetForeColor(QColor(150, 150, 150));
        g.DrawLine(right - s - 1, 0, right - s - 1, gh);
        g.SetForeColor(QColor(187, 187, 187));
        g.DrawLine(right - s, 0, right - s, gh);

        g.SetTextFont(QStringLiteral("SmallSystem"));
        g.SetTextSize(0);
        g.SetBold(true);
        const int a = list_->ColumnAlignmentOffset(i);
        int x = left - s + 5;
        int fit = w - a - 10;
        // A column cut off by the left edge keeps its heading in view: the text starts at 5 and
        // gets just the visible remainder. With left 0, right 100, a scroll of 30 and a of 0, fit
        // is 100 - 30 - 10 = 60; without this the text would start at -25.
        if (s >= 1 && left < s && s < right) {
            x = 5;
            fit = right - s - a - 10;
        }
        const int base = (gh - g.TextHeight()) / 2 + g.TextAscent();
        // The light copy one pixel lower goes first, so the dark text lies on top and looks
        // engraved.
        const auto draw = [&](const QString& text, int at) {
            g.SetForeColor(QColor(230, 230, 230));
            g.DrawString(text, at, base + 1);
            g.SetForeColor(QColor(32, 32, 32));
            g.DrawString(text, at, base);
        };
        // The end caption first: the heading keeps a gap before it.
        if (const QString end = endCaptions_.value(i); !end.isEmpty()) {
            const QString shown =
                StringFunctions::TruncString(end, w - 10, false, g.TextFont(), int(g.TextSize()), true);
            // The width is rounded up so that the caption ends at least 5 pixels before the
            // column's edge. For a 200 pixel column at scroll 0 and a caption 40 wide, endX is
            // 155, and a heading at x 5 may take 155 - 8 - 5 = 142.
            const int endX = right - s - int(std::ceil(g.StringWidth(shown))) - 5;
            draw(shown, endX);
            constexpr int kGap = 8;
            fit = std::min(fit, endX - kGap - x);
        }
        draw(StringFunctions::TruncString(list_->Heading(i), fit, false, g.TextFont(), int(g.TextSize()), true), x);
        left = right;
    }
    // The frame comes after the columns, whose gradients would otherwise cover it.
    g.SetForeColor(QColor(154, 154, 154));
    g.DrawLine(gw - 1, 0, gw - 1, gh - 1);
    g.SetForeColor(QColor(85, 85, 85));
    g.DrawLine(0, gh - 1, gw, gh - 1);
    if (!noDrawTopLine) {
        g.DrawLine(0, 0, gw, 0);
    }
}

void cListHeaders::MouseMove(int x, int y) {
    if (!list_) {
        return;
    }
    // Both are cleared before the tests, so a column chosen by an earlier move does not outlast
    // the pointer leaving its boundary.
    ColumnToResize = -1;
    ColumnToMove = -1;
    if (!columnsResizable_ || !WithinBar(x, y)) {
        return;
    }
    const int s = list_->ScrollPositionX();
    int right = 0;
    for (int i = 0; i < list_->ColumnCount(); ++i) {
        right += list_->WidthActual(i);
        if (right - 4 < x + s && x + s < right + 4) {
            setCursor(Qt::SplitHCursor);
            ColumnToResize = i;
            // The boundary's bar position and the width at this moment are the fixed base from
            // which MouseDrag computes each new width.
            DragStartX = right - s;
            dragColumnOriginalWidth_ = list_->WidthActual(i);
            return;
        }
    }
    Invalidate();
    if (cursor().shape() == Qt::SplitHCursor) {
        unsetCursor();
    }
}

bool cListHeaders::MouseDown(int x, int y) {
    Q_UNUSED(y);
    // A contextual click returns before any drag state changes.
    if (IsContextualClick()) {
        return false;
    }
    columnDragStarted_ = false;
    // A plain click sorts: the pressed heading shows at once.
    if (AllowSort && list_) {
        HeaderDown = ColumnAt(x);
        Invalidate();
    }
    if (AllowColumnReorder && list_) {
        const int s = list_->ScrollPositionX();
        int left = 0;
        for (int i = 0; i < list_->ColumnCount(); ++i) {
            const int right = left + list_->WidthActual(i);
            if (left < x + s && x + s < right) {
                ColumnToMove = i;
                // Both values are kept for the whole drag: the heading's left edge, less one
                // pixel, and how far into the heading it was grabbed.
                OriginalMovingColumnLeft = left - s - 1;
                clickX_ = x + s - left;
                break;
            }
            left = right;
        }
    }
    return true;
}

// Needs a bound list; the callers check that first. A column's right edge belongs to the next one:
// with widths 100 and 80 and no scroll, x 99 gives 0, x 100 gives 1 and x 180 gives -1.
int cListHeaders::ColumnAt(int x) const {
    const int s = list_->ScrollPositionX();
    int right = 0;
    for (int i = 0; i < list_->ColumnCount(); ++i) {
        right += list_->WidthActual(i);
        if (x + s < right) {
            return i;
        }
    }
    return -1;
}

void cListHeaders::MouseDrag(int x, int y) {
    if (!list_) {
        return;
    }
    if (columnsResizable_ && ColumnToResize >= 0) {
        // Measured from the start of the drag, not from the last event, so clamping leaves no
        // accumulated error: width 100 with its boundary at 100, dragged to 130, gives 130.
        const int n = x + dragColumnOriginalWidth_ - DragStartX;
        list_->SetWidthActual(ColumnToResize, ListBoxColumns::Clamped(n, MinColumnWidth, MaxColumnWidth));
        list_->SetScrollBarHorizontal(true);
        Invalidate();
        return;
    }
    // Small movements remain a click. A heading at 100 grabbed at 120 stores 99 and 20, so the
    // drag starts at x 125 (125 - 99 - 20 = 6). Once started it goes on even when the pointer
    // returns.
    if (ColumnToMove >= 0 && (std::abs(x - OriginalMovingColumnLeft - clickX_) > 5 || columnDragStarted_)) {
        if (!columnDragStarted_) {
            columnDragStarted_ = true;
            ColumnStartDrag(ColumnToMove);
        }
        // Subtracting clickX_ gives the dragged heading's left edge, keeping the grabbed spot
        // under the pointer.
        ColumnDragging(x, x - clickX_, ColumnToMove, OriginalMovingColumnLeft);
        return;
    }
    if (WithinBar(x, y) && AllowSort) {
        // Right of the last column the heading last shown pressed stays.
        const int column = ColumnAt(x);
        if (column >= 0) {
            HeaderDown = column;
            Invalidate();
        }
    } else if (!WithinBar(x, y) && HeaderDown >= 0) {
        // With no heading pressed, a release outside the bar sorts nothing; coming back in presses
        // the heading under the pointer again.
        HeaderDown = -1;
        Invalidate();
    }
}

void cListHeaders::MouseUp(int x, int y) {
    Q_UNUSED(x);
    Q_UNUSED(y);
    ColumnToResize = -1;
    DragStartX = -1;
    if (!list_) {
        ColumnToMove = -1;
        HeaderDown = -1;
        columnDragStarted_ = false;
        return;
    }
    if (columnDragStarted_) {
        columnDragStarted_ = false;
        // The column is copied and the state reset before the report, so a handler finds the drag
        // finished. Clearing HeaderDown keeps the drop from sorting as well.
        const int column = ColumnToMove;
        ColumnToMove = -1;
        HeaderDown = -1;
        Invalidate();
        ColumnEndDrag(column);
    } else if (HeaderDown >= 0) {
        const int column = HeaderDown;
        HeaderDown = -1;
        // A click on the column already sorted flips its direction, 1 to -1; another column is
        // sorted in the direction it already has. Both settings must be in place before Sort.
        if (column == list_->SortedColumn()) {
            list_->SetColumnSortDirection(column, -list_->ColumnSortDirection(column));
        }
        list_->SetSortedColumn(column);
        list_->Sort();
        Invalidate();
    }
    // Tested again because the drop handler may have unbound or destroyed the list.
    if (list_) {
        list_->SetScrollBarHorizontal(true);
    }
}

void cListHeaders::ColumnStartDrag(int column) {
    // Calling an empty std::function throws, hence the test here and in the two methods below. An
    // override that does not call this one silences the handler.
    if (OnColumnStartDrag) {
        OnColumnStartDrag(column);
    }
}
void cListHeaders::ColumnEndDrag(int column) {
    if (OnColumnEndDrag) {
        OnColumnEndDrag(column);
    }
}
void cListHeaders::ColumnDragging(int x, int left, int column, int originalLeft) {
    if (OnColumnDragging) {
        OnColumnDragging(x, left, column, originalLeft);
    }
}
