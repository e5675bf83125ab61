// Resizing a list's columns by dragging their boundaries in its heading.

#include "widgets/base/ListBox.h"

#include "widgets/base/ListBoxColumns.h"

#include <QCursor>

namespace {

// A boundary answers the pointer this close on either side.
constexpr int kBoundarySlop = 3;
// A drag leaves a column at least this wide, so that its boundary can be found again.
constexpr int kNarrowestDrag = 16;

} // namespace

void ListBox::SetColumnsResizable(bool on) {
    columnsResizable_ = on;
    if (!on) {
        resizeColumn_ = -1;
        if (viewport()->cursor().shape() == Qt::SplitHCursor) {
            viewport()->unsetCursor();
        }
    }
}

bool ListBox::ColumnUserResizable(int column) const {
    return ColumnSetting(column, &Column::userResizable, 1) != 0;
}

void ListBox::SetColumnUserResizable(int column, bool on) {
    SetColumnSetting(column, &Column::userResizable, on ? 1 : 0);
}

int ListBox::ColumnMinWidthActual(int column) const {
    return ColumnSetting(column, &Column::minWidth, 0);
}

void ListBox::SetColumnMinWidthActual(int column, int width) {
    SetColumnSetting(column, &Column::minWidth, std::max(width, 0));
    ColumnsChanged();
}

int ListBox::ColumnMaxWidthActual(int column) const {
    return ColumnSetting(column, &Column::maxWidth, 0);
}

void ListBox::SetColumnMaxWidthActual(int column, int width) {
    SetColumnSetting(column, &Column::maxWidth, width);
    ColumnsChanged();
}

void ListBox::ApplyWidthLimits(QList<int>& widths, bool minimums) const {
    for (int c = 0; c < widths.size() && c < columns_.size(); ++c) {
        const bool floor = minimums || columns_[c].userSized != 0;
        widths[c] = ListBoxColumns::Clamped(widths[c], floor ? columns_[c].minWidth : 0, columns_[c].maxWidth);
    }
}

int ListBox::ResizeBoundaryAt(int x, int y) const {
    if (!columnsResizable_ || !hasHeading_ || y < 0 || y >= HeaderHeight() || x < 0 || x >= viewport()->width()) {
        return -1;
    }
    const int cx = x + ScrollPositionX();
    int right = 0;
    for (int c = 0; c < columnCount_; ++c) {
        const int w = WidthActual(c);
        right += w;
        // A hidden (zero-wide) column stays hidden.
        if (w > 0 && ColumnUserResizable(c) && std::abs(cx - right) <= kBoundarySlop) {
            return c;
        }
    }
    return -1;
}

int ListBox::ResizeRoom(int column) const {
    // With a horizontal scroll bar the columns past the right edge scroll into
    // view (one that takes the rest keeps its minimum all the same). Without
    // one, columns that take the rest keep their minimum and nothing may be
    // pushed past the list's right edge.
    if (scrollBarHorizontal_) {
        return -1;
    }
    const QList<ListBoxColumns::Entry> entries = ListBoxColumns::Parse(widthSpec_);
    int others = 0;
    for (int c = 0; c < columnCount_; ++c) {
        if (c == column) {
            continue;
        }
        const bool star =
            c >= entries.size() || (entries[c].kind == ListBoxColumns::Entry::Star && entries[c].value > 0);
        others += star ? ColumnMinWidthActual(c) : WidthActual(c);
    }
    return viewport()->width() - others;
}

bool ListBox::BeginColumnResize(int x, int y) {
    const int column = ResizeBoundaryAt(x, y);
    if (column < 0) {
        return false;
    }
    resizeColumn_ = column;
    // The boundary keeps its distance from the pointer (grabbed a little off it, it does not jump).
    resizeStartX_ = x;
    resizeStartWidth_ = WidthActual(column);
    viewport()->setCursor(Qt::SplitHCursor);
    return true;
}

bool ListBox::TrackColumnResize(int x, int y, bool buttonDown) {
    if (resizeColumn_ < 0 || resizeColumn_ >= columnCount_) {
        resizeColumn_ = -1;
        if (!buttonDown) {
            if (ResizeBoundaryAt(x, y) >= 0) {
                viewport()->setCursor(Qt::SplitHCursor);
            } else if (viewport()->cursor().shape() == Qt::SplitHCursor) {
                viewport()->unsetCursor();
            }
        }
        return false;
    }
    if (!buttonDown) {
        // The release went elsewhere.
        EndColumnResize(x, y);
        return false;
    }
    const int column = resizeColumn_;
    int width = x + resizeStartWidth_ - resizeStartX_;
    const int room = ResizeRoom(column);
    if (room >= 0) {
        width = std::min(width, room);
    }
    width = ListBoxColumns::Clamped(width, std::max(ColumnMinWidthActual(column), kNarrowestDrag),
                                    ColumnMaxWidthActual(column));
    if (width != WidthActual(column)) {
        SetWidthActual(column, width);
    }
    return true;
}

void ListBox::EndColumnResize(int x, int y) {
    if (resizeColumn_ < 0) {
        return;
    }
    resizeColumn_ = -1;
    if (ResizeBoundaryAt(x, y) < 0) {
        viewport()->unsetCursor();
    }
}
