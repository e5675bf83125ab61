/*
 * Arranges page content in groups and tables and writes it as nested PDF coordinate systems. A
 * container with something to write saves the graphics state, moves the origin to its own top left
 * corner, writes its children with page height 0 and restores the state. There are two passes:
 * AddObjects visits the children to register what they need and, in a table, also computes the
 * positions of rows, cells and border lines; AppendPDFCode relies on those positions and so must
 * come second.
 */
#include "pdf/PDFGroup.h"

#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFUtil.h"
#include "runtime/RuntimeException.h"

#include <algorithm>
#include <cmath>

using PDFUtil::kLF;

namespace {

void CheckIndex(int index, size_t size, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= size) {
        throw OutOfBoundsException(
            QStringLiteral("%1 index %2 is outside 0 to %3.").arg(QLatin1String(what)).arg(index).arg(int(size) - 1));
    }
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int WholePoints(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

// ---------------------------------------------------------------------------
// Group

void PDFGroup::Append(std::shared_ptr<PDFPageContentObject> object) {
    // The group shares ownership of the member, which must not be null: the loops that measure and
    // write the members dereference it.
    mContents.push_back(std::move(object));
}

void PDFGroup::Insert(int index, std::shared_ptr<PDFPageContentObject> object) {
    // One past the last member is allowed and appends: with 3 members, index 3 is valid.
    CheckIndex(index, mContents.size() + 1, "Group member");
    mContents.insert(mContents.begin() + index, std::move(object));
}

std::shared_ptr<PDFPageContentObject> PDFGroup::Item(int index) const {
    CheckIndex(index, mContents.size(), "Group member");
    return mContents[static_cast<size_t>(index)];
}

void PDFGroup::Remove(int index) {
    CheckIndex(index, mContents.size(), "Group member");
    mContents.erase(mContents.begin() + index);
}

// Compares pointers and takes out the first match only: a member appended twice stays once, and an
// unknown one changes nothing.
void PDFGroup::Remove(const std::shared_ptr<PDFPageContentObject>& object) {
    const auto it = std::find(mContents.begin(), mContents.end(), object);
    if (it != mContents.end()) {
        mContents.erase(it);
    }
}

// Answers -1 both for an empty group and for mixed members. A nested group that is itself mixed
// answers -1 and so makes this one -1 too.
int PDFGroup::ColorSpace() const {
    if (mContents.empty()) {
        return -1;
    }
    const int first = mContents.front()->ColorSpace();
    for (const auto& member : mContents) {
        if (member->ColorSpace() != first) {
            return -1;
        }
    }
    return first;
}

void PDFGroup::SetColorSpace(int value) {
    for (const auto& member : mContents) {
        if (member) {
            member->SetColorSpace(value);
        }
    }
}

void PDFGroup::AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) {
    // A subclass that returns true has done the whole job, and the members are not visited.
    if (SubOverrideAddObjects(objects, resources, embedFonts)) {
        return;
    }
    for (const auto& member : mContents) {
        member->_AddObjects(objects, resources, embedFonts);
    }
}

void PDFGroup::AdjustLeftEvent(double delta) {
    if (!SubOverrideAdjustLeft(delta)) {
        Left += delta;
    }
}

void PDFGroup::AdjustTopEvent(double delta) {
    if (!SubOverrideAdjustTop(delta)) {
        Top += delta;
    }
}

// The right-most member edge, measured from the group's own left edge, or 0 without members. Left
// 10 with width 50 and left 30 with width 20 give max(60, 50) = 60.
double PDFGroup::GetObjectWidth() {
    double width = 0;
    for (const auto& member : mContents) {
        width = std::max(width, member->GetLeft() + member->GetWidth());
    }
    return width;
}

double PDFGroup::GetObjectHeight() {
    double height = 0;
    for (const auto& member : mContents) {
        height = std::max(height, member->GetTop() + member->GetHeight());
    }
    return height;
}

PDFVectorPtr PDFGroup::GetPointTopLeft() {
    return Point(Left, Top);
}

PDFVectorPtr PDFGroup::GetPointTopRight() {
    return Point(Left + GetWidth(), Top);
}

PDFVectorPtr PDFGroup::GetPointCenter() {
    return Point(Left + GetWidth() / 2, Top + GetHeight() / 2);
}

// Top grows downwards here, so the bottom lies at Top plus the height.
PDFVectorPtr PDFGroup::GetPointBottomRight() {
    return Point(Left + GetWidth(), Top + GetHeight());
}

PDFVectorPtr PDFGroup::GetPointBottomLeft() {
    return Point(Left, Top + GetHeight());
}

void PDFGroup::AppendMembersCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                                 PDFGraphicsState& state) {
    for (const auto& member : mContents) {
        // Page height 0, because the origin is already at the container's top left corner: a
        // member with Top 20 lies at y = -20. The state is passed along so that a setting still in
        // force is not written again.
        member->_AppendPDFCode(out, xobjects, 0.0, state);
    }
}

QByteArray PDFGroup::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFGroup::AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                             double pageHeight, PDFGraphicsState& state) {
    // An override that returns false must not have written to out, as the default code is appended
    // after it.
    if (SubOverrideGetPDFCode(xobjects, pageHeight, state, out)) {
        return;
    }
    out += state.Push();
    out += ' ';
    AppendPlacementCode(out, PDFVector(Left, Top), pageHeight);
    out += kLF;
    AppendMembersCode(out, xobjects, state);
    out += state.Pop();
    out += kLF;
}

// ---------------------------------------------------------------------------
// Cell

void PDFTableCell::_SetDimensions(int left, int width, int height) {
    // The row's AddObjects calls this before any code is written; the cell's position and clip
    // come from these values.
    mCellLeft = left;
    mWidth = width;
    mHeight = height;
}

bool PDFTableCell::SubOverrideGetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                         PDFGraphicsState& state, QByteArray& code) {
    if (mContents.empty()) {
        // True with nothing written: false would make the base class write an empty save and
        // restore pair.
        return true;
    }
    code += state.Push();
    code += ' ';
    // The row has already moved the origin down to its top, so the cell only moves right.
    PDFUtil::GetTransformMatrix(PDFVector(mCellLeft, 0), pageHeight, 0, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt)
        .AppendPDFCode(code, false);
    // Cuts the content at the cell's edges: a cell of 100 by 20 gets 0 0 100 -20 re.
    PDFUtil::Append(code, "0 0 ", mWidth, ' ', -mHeight, " re W n", kLF);
    AppendMembersCode(code, xobjects, state);
    code += state.Pop();
    code += kLF;
    return true;
}

// ---------------------------------------------------------------------------
// Row

std::shared_ptr<PDFTableCell> PDFTableRow::Cell(int index) const {
    CheckIndex(index, mCells.size(), "Cell");
    return mCells[static_cast<size_t>(index)];
}

void PDFTableRow::UpdateColumnCount(int count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    const size_t old = mCells.size();
    // New places hold null pointers until the loop fills them; other methods dereference each
    // cell. Going from 3 to 2 columns drops the last cell with its content.
    mCells.resize(n);
    for (size_t i = old; i < n; ++i) {
        mCells[i] = std::make_shared<PDFTableCell>();
    }
}

void PDFTableRow::SetColorSpace(int value) {
    for (const auto& cell : mCells) {
        cell->SetColorSpace(value);
    }
}

void PDFTableRow::AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) {
    int x = 0;
    for (size_t i = 0; i < mCells.size(); ++i) {
        // Lefts are running sums: widths 100, 50 and 80 put the cells at 0, 100 and 150. The check
        // raises when the row has more cells than there are widths.
        CheckIndex(static_cast<int>(i), ColumnWidths->size(), "Column width");
        const int width = (*ColumnWidths)[i];
        mCells[i]->_SetDimensions(x, width, Height);
        x += width;
        mCells[i]->_AddObjects(objects, resources, embedFonts);
    }
}

QByteArray PDFTableRow::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                   PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFTableRow::AppendPDFCode(QByteArray& code, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                                double pageHeight, PDFGraphicsState& state) {
    // A row without content writes nothing but still takes up its height, as the table has already
    // placed the rows below it.
    const bool anyContent =
        std::any_of(mCells.begin(), mCells.end(), [](const auto& cell) { return cell->Count() > 0; });
    if (!anyContent) {
        return;
    }
    code += state.Push();
    code += ' ';
    PDFUtil::GetTransformMatrix(PDFVector(0, Top), pageHeight, 0, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt)
        .AppendPDFCode(code, false);
    code += kLF;
    for (const auto& cell : mCells) {
        cell->_AppendPDFCode(code, xobjects, 0.0, state);
    }
    code += state.Pop();
    code += kLF;
}

// ---------------------------------------------------------------------------
// Table

PDFTable::PDFTable(int left, int top, int rows, int columns) : Left(left), Top(top) {
    // Columns come first so that SetRowCount can build each row with its full set of cells.
    SetColumnCount(columns);
    SetRowCount(rows);
}

void PDFTable::SetRowCount(int count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    const size_t old = mRows.size();
    mRows.resize(n);
    RowBorder.resize(n + 1);
    if (old >= n) {
        return;
    }
    for (size_t i = old; i < n; ++i) {
        auto row = std::make_shared<PDFTableRow>();
        // The row shares the table's own vector, so later width changes reach it without another
        // call.
        row->ColumnWidths = mColumnWidths;
        row->UpdateColumnCount(ColumnCount());
        mRows[i] = row;
        RowBorder[i] = std::make_shared<PDFLine>();
    }
    RowBorder[n] = std::make_shared<PDFLine>();
}

void PDFTable::SetColumnCount(int count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    const size_t old = mColumnWidths->size();
    mColumnWidths->resize(n);
    ColumnBorder.resize(n + 1);
    if (old < n) {
        for (size_t j = old; j < n; ++j) {
            (*mColumnWidths)[j] = 100;
            ColumnBorder[j] = std::make_shared<PDFLine>();
        }
        ColumnBorder[n] = std::make_shared<PDFLine>();
    }
    for (const auto& row : mRows) {
        row->ColumnWidths = mColumnWidths;
        row->UpdateColumnCount(static_cast<int>(n));
    }
}

int PDFTable::RowHeight(int row) const {
    CheckIndex(row, mRows.size(), "Row");
    return mRows[static_cast<size_t>(row)]->Height;
}

void PDFTable::SetRowHeight(int row, int height) {
    CheckIndex(row, mRows.size(), "Row");
    // Only the height is stored; the rows below move at the next AddObjects.
    mRows[static_cast<size_t>(row)]->Height = height;
}

int PDFTable::ColumnWidth(int column) const {
    CheckIndex(column, mColumnWidths->size(), "Column");
    return (*mColumnWidths)[static_cast<size_t>(column)];
}

void PDFTable::SetColumnWidth(int column, int width) {
    CheckIndex(column, mColumnWidths->size(), "Column");
    (*mColumnWidths)[static_cast<size_t>(column)] = width;
}

std::shared_ptr<PDFTableCell> PDFTable::Cell(int row, int column) const {
    CheckIndex(row, mRows.size(), "Row");
    return mRows[static_cast<size_t>(row)]->Cell(column);
}

int PDFTable::ColorSpace() const {
    if (mRows.empty()) {
        return -1;
    }
    const int first = mRows.front()->ColorSpace();
    for (const auto& row : mRows) {
        if (row->ColorSpace() != first) {
            return -1;
        }
    }
    return first;
}

void PDFTable::SetColorSpace(int value) {
    for (const auto& row : mRows) {
        row->SetColorSpace(value);
    }
}

void PDFTable::AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) {
    int y = 0;
    for (const auto& row : mRows) {
        // Tops are relative to the table: heights 20 and 30 give tops 0 and 20.
        row->Top = y;
        y += row->Height;
        row->_AddObjects(objects, resources, embedFonts);
    }
    const int width = WholePoints(GetWidth());
    int t = 0;
    for (size_t i = 0; i < RowBorder.size(); ++i) {
        // A slot can be empty: SetRowCount(0) on a table without rows makes room for a line but
        // creates none.
        if (const auto& line = RowBorder[i]) {
            line->SetX1(0);
            line->SetX2(width);
            line->SetY1(t);
            line->SetY2(t);
            line->_AddObjects(objects, resources, embedFonts);
        }
        // There is one line more than there are rows, so the last has no height to add: heights 20
        // and 30 put the lines at 0, 20 and 50.
        if (i < mRows.size()) {
            t += mRows[i]->Height;
        }
    }
    const int height = WholePoints(GetHeight());
    t = 0;
    for (size_t j = 0; j < ColumnBorder.size(); ++j) {
        if (const auto& line = ColumnBorder[j]) {
            line->SetX1(t);
            line->SetX2(t);
            line->SetY1(0);
            line->SetY2(height);
            line->_AddObjects(objects, resources, embedFonts);
        }
        if (j < mColumnWidths->size()) {
            t += (*mColumnWidths)[j];
        }
    }
}

void PDFTable::AdjustLeftEvent(double delta) {
    // The position stays in whole points and each move is rounded by itself: from 10, two moves of
    // 0.4 end at 10, while one of 0.8 gives 11.
    Left = WholePoints(Left + delta);
}

void PDFTable::AdjustTopEvent(double delta) {
    Top = WholePoints(Top + delta);
}

QByteArray PDFTable::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFTable::AppendPDFCode(QByteArray& code, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                             double pageHeight, PDFGraphicsState& state) {
    code += state.Push();
    code += ' ';
    AppendPlacementCode(code, PDFVector(Left, Top), pageHeight);
    code += kLF;
    for (const auto& row : mRows) {
        row->_AppendPDFCode(code, xobjects, 0.0, state);
    }
    // The lines follow the rows so that they are painted over the cell content, and they lie
    // outside the cell clips, which would cut into their thickness.
    for (const auto* borders : {&RowBorder, &ColumnBorder}) {
        for (const auto& line : *borders) {
            if (line) {
                line->_AppendPDFCode(code, xobjects, 0.0, state);
            }
        }
    }
    code += state.Pop();
    code += kLF;
}

// Only column widths count; the thickness of the border lines is not added.
double PDFTable::GetObjectWidth() {
    double width = 0;
    for (const int w : *mColumnWidths) {
        width += w;
    }
    return width;
}

double PDFTable::GetObjectHeight() {
    double height = 0;
    for (const auto& row : mRows) {
        height += row->Height;
    }
    return height;
}

PDFVectorPtr PDFTable::GetPointTopLeft() {
    return Point(Left, Top);
}

PDFVectorPtr PDFTable::GetPointTopRight() {
    return Point(Left + GetWidth(), Top);
}

PDFVectorPtr PDFTable::GetPointCenter() {
    // With Left 10 and a width of 150, the centre lies at x = 10 + 75 = 85.
    return Point(Left + GetWidth() / 2, Top + GetHeight() / 2);
}

PDFVectorPtr PDFTable::GetPointBottomRight() {
    return Point(Left + GetWidth(), Top + GetHeight());
}

PDFVectorPtr PDFTable::GetPointBottomLeft() {
    return Point(Left, Top + GetHeight());
}
