#pragma once
// Containers of page content: groups, and the tables built from rows of cells.
//
// A container writes "q", its own placement as "cm", its members' code with a
// page height of 0 (so members lie relative to its top-left corner) and "Q".
// Members are held by reference, never copied: a caller that keeps one changes
// the container's own object.
//
// A table lays itself out in the resource pass (row tops, cell boxes, border
// end points) from whole-point column widths and row heights; the content pass
// only writes what that pass placed, so settings changed after the table was
// appended to a page, but before the page is written, count.

#include "pdf/PDFContentBase.h"

#include <vector>

class PDFLine;

class PDFGroup : public PDFContentBase {
public:
    PDFGroup() = default;

    double Left = 0;
    double Top = 0;

    void Append(std::shared_ptr<PDFPageContentObject> object);
    // 0 … Count; OutOfBoundsException elsewhere.
    void Insert(int index, std::shared_ptr<PDFPageContentObject> object);
    std::shared_ptr<PDFPageContentObject> Item(int index) const; // OutOfBoundsException outside
    void Remove(int index);                                      // OutOfBoundsException outside
    // The first entry that is this very object; nothing when absent.
    void Remove(const std::shared_ptr<PDFPageContentObject>& object);
    int Count() const { return static_cast<int>(mContents.size()); }

    // -1 for an empty group or members that differ.
    int ColorSpace() const override;
    // Sets every present member's colour space; the group keeps none itself.
    void SetColorSpace(int value) override;

protected:
    void AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override;
    void AdjustLeftEvent(double delta) override;
    void AdjustTopEvent(double delta) override;
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointTopRight() override;
    PDFVectorPtr GetPointCenter() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointBottomLeft() override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;
    // From the group's own left (top) edge to the furthest member's right
    // (bottom) edge; members left of (above) the origin do not widen it.
    double GetObjectWidth() override;
    double GetObjectHeight() override;
    double GetObjectLeft() override { return Left; }
    double GetObjectTop() override { return Top; }

    // Where a subclass takes over: true means it did the work itself (the
    // code override appends to its last argument).
    virtual bool SubOverrideAddObjects(PDFObjectArray&, PDFResourcesDictionary&, bool) { return false; }
    virtual bool SubOverrideAdjustLeft(double) { return false; }
    virtual bool SubOverrideAdjustTop(double) { return false; }
    virtual bool SubOverrideGetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState&,
                                       QByteArray&) {
        return false;
    }

    // The members' code, each given a page height of 0, appended to `out`.
    void AppendMembersCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                           PDFGraphicsState& state);

    std::vector<std::shared_ptr<PDFPageContentObject>> mContents;
};

// One cell of a table row: members relative to the cell's top-left corner,
// clipped to the cell's box. The row sizes it in the resource pass; it never
// moves, turns or scales by itself. An empty cell writes nothing.
class PDFTableCell : public PDFGroup {
public:
    PDFTableCell() = default;
    void _SetDimensions(int left, int width, int height);

protected:
    bool SubOverrideAddObjects(PDFObjectArray&, PDFResourcesDictionary&, bool) override { return false; }
    bool SubOverrideAdjustLeft(double) override { return true; }
    bool SubOverrideAdjustTop(double) override { return true; }
    bool SubOverrideGetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state, QByteArray& code) override;

    double mWidth = 0;
    double mHeight = 0;
    double mCellLeft = 0;
};

// One row of a table: a cell per column, side by side from the table's widths,
// shifted down by the row's Top. Reached only through its table.
class PDFTableRow : public PDFContentBase {
public:
    PDFTableRow() = default;

    int Top = 0;
    int Height = 20;
    // The owning table's width array itself.
    std::shared_ptr<std::vector<int>> ColumnWidths = std::make_shared<std::vector<int>>();

    std::shared_ptr<PDFTableCell> Cell(int index) const; // OutOfBoundsException outside
    int CellCount() const { return static_cast<int>(mCells.size()); }
    // Keeps the first cells (with their contents), drops the rest, appends empty ones.
    void UpdateColumnCount(int count);

    // A row reports 0; setting hands the value to every cell.
    int ColorSpace() const override { return 0; }
    void SetColorSpace(int value) override;

protected:
    void AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;

    std::vector<std::shared_ptr<PDFTableCell>> mCells;
};

// A grid of rows and columns with a border line above every row and below the
// last, and left of every column and right of the last. New columns are 100
// points wide, new rows 20 high.
class PDFTable : public PDFContentBase {
public:
    PDFTable(int left, int top, int rows, int columns);

    int Left = 0;
    int Top = 0;
    // RowCount + 1 lines (element i along the top of row i, the last along the
    // bottom); ColumnCount + 1 likewise. An element may be nil: no line there.
    // The table sets the end points at every resource pass; the style stays.
    std::vector<std::shared_ptr<PDFLine>> RowBorder;
    std::vector<std::shared_ptr<PDFLine>> ColumnBorder;

    int RowCount() const { return static_cast<int>(mRows.size()); }
    // Growing creates only the new rows (and their border lines); shrinking
    // keeps the first rows with their cells and heights.
    void SetRowCount(int count);
    int ColumnCount() const { return static_cast<int>(mColumnWidths->size()); }
    void SetColumnCount(int count);
    // OutOfBoundsException for an index outside the rows or columns.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    std::shared_ptr<PDFTableCell> Cell(int row, int column) const;

    // -1 without rows or when rows differ.
    int ColorSpace() const override;
    void SetColorSpace(int value) override;

protected:
    void AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override;
    void AdjustLeftEvent(double delta) override;
    void AdjustTopEvent(double delta) override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointTopRight() override;
    PDFVectorPtr GetPointCenter() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointBottomLeft() override;
    double GetObjectHeight() override;
    double GetObjectWidth() override;
    double GetObjectTop() override { return Top; }
    double GetObjectLeft() override { return Left; }

    std::vector<std::shared_ptr<PDFTableRow>> mRows;
    std::shared_ptr<std::vector<int>> mColumnWidths = std::make_shared<std::vector<int>>();
};
