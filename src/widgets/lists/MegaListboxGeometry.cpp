/*
 * Turns pixel positions into rows, columns and button slots, and finds the next cell for Tab,
 * working from the arguments alone with no state kept between calls. Button captions are first
 * laid out into slots, and a click is then looked up in that same list, so drawing and hit testing
 * agree when given equal input.
 */
#include "widgets/lists/MegaListboxGeometry.h"

namespace MegaListboxGeometry {

int RowFromY(int y, bool hasHeading, int rowHeight, int scrollPosition) {
    const int top = hasHeading ? y - kHeadingHeight : y;
    // A y slightly inside the heading still yields the first visible row: with rows 20 high, y 10
    // gives -11 / 20 = 0.
    const int rows = rowHeight == 0 ? 0 : top / rowHeight; // C++ truncates toward zero
    return rows + scrollPosition;
}

int ColumnLeft(const QList<int>& widths, int column) {
    if (column < 0 || column >= widths.size()) {
        return 0;
    }
    int left = 0;
    for (int c = 0; c < column; ++c) {
        left += widths[c];
    }
    return left;
}

int ColumnAt(const QList<int>& widths, int contentX) {
    int right = 0;
    for (int c = 0; c < widths.size(); ++c) {
        right += widths[c];
        // The strict comparison skips columns of zero width; a negative x lands in the first
        // column that has a width.
        if (contentX < right) {
            return c;
        }
    }
    return -1;
}

int WithinColumn(const QList<int>& widths, int x, bool leftHalf) {
    int left = 0;
    for (int c = 0; c < widths.size(); ++c) {
        const double half = widths[c] / 2.0;
        // Edges and the exact middle belong to neither half: in a first column 100 wide, x 0 and x
        // 50 both miss.
        const bool in = leftHalf ? (left < x && x < left + half) : (left + half < x && x < left + widths[c]);
        if (in) {
            return c;
        }
        left += widths[c];
    }
    return -1;
}

CellIndex NextTabCell(int row, int column, bool backward, int rowCount, int columnCount,
                      const std::function<bool(int, int)>& editable) {
    const int last = columnCount - 1;
    if (rowCount <= 0 || columnCount <= 0) {
        return {};
    }
    if (!backward) {
        int startRow = row, firstColumn = column + 1;
        if (row < 0) {
            startRow = 0;
            firstColumn = 0;
        }
        for (int i = startRow; i < rowCount; ++i) {
            // From the last column this loop runs zero times, so the search moves on to the next
            // row; it does not wrap past the last one.
            for (int j = (i == startRow ? firstColumn : 0); j <= last; ++j) {
                if (editable(i, j)) {
                    return {i, j};
                }
            }
        }
    } else {
        int startRow = row, firstColumn = column - 1;
        if (row < 0) {
            startRow = rowCount - 1;
            firstColumn = last;
        }
        for (int i = startRow; i >= 0; --i) {
            for (int j = (i == startRow ? firstColumn : last); j >= 0; --j) {
                if (editable(i, j)) {
                    return {i, j};
                }
            }
        }
    }
    return {};
}

bool IsNoButton(const QString& caption) {
    return caption.compare(QLatin1String("*nobutton*"), Qt::CaseInsensitive) == 0;
}

int ButtonWidth(double captionWidth) {
    return static_cast<int>(captionWidth + kButtonPadding);
}

QList<ButtonSlot> LayoutButtons(const QStringList& captions, int cellWidth,
                                const std::function<double(const QString&)>& measure) {
    QList<ButtonSlot> slots;
    int used = 0;
    for (int i = 0; i < captions.size(); ++i) {
        if (IsNoButton(captions[i])) {
            continue;
        }
        const int width = ButtonWidth(measure(captions[i]));
        used += width + kButtonGap;
        // With cell width 100 and button widths 40 and 30, the lefts are 55 and 20; a narrow cell
        // can make left negative.
        slots << ButtonSlot{i, cellWidth - used, width, captions[i]};
    }
    return slots;
}

const ButtonSlot* ButtonAt(const QList<ButtonSlot>& slots, int x) {
    for (const ButtonSlot& s : slots) {
        if (x >= s.left && x < s.left + s.width) {
            // Points into the caller's list, so it is valid only while that list lives unchanged.
            return &s;
        }
    }
    return nullptr;
}

} // namespace MegaListboxGeometry
