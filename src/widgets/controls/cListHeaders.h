#pragma once
// The heading row of a list whose own heading is hidden, drawn above it from
// the bound list: columns, widths, headings, horizontal scroll, the selected
// heading and its sort direction. With AllowSort a click on a heading sorts the
// list; with resizable columns a drag at a column's right boundary (within 3
// pixels) resizes it; with AllowColumnReorder a heading dragged sideways is
// reported through ColumnStartDrag, ColumnDragging and ColumnEndDrag for the
// owner to act on. A column's end caption stands at the right end of its
// heading, and the heading is shortened to leave it room. Paint is raised
// after the bar drew itself.

#include "widgets/controls/DoubleBufferCanvas.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>

class ListBox;

class cListHeaders : public DoubleBufferCanvas {
    Q_OBJECT
public:
    explicit cListHeaders(QWidget* parent = nullptr);
    ~cListHeaders() override;

    // Binds the list (nullptr unbinds). columnsResizable: whether drags at the
    // column boundaries resize the list's columns.
    void SetList(ListBox* list, bool columnsResizable = false);
    ListBox* List() const;
    bool ColumnsResizable() const { return columnsResizable_; }

    // A caption drawn at the right end of the column's heading, in the
    // heading's font ("" for none), such as the name of what the column
    // shows at its right edge.
    void SetEndCaption(int column, const QString& caption);

    // Draws the whole bar into g (nothing without a bound list).
    void DrawHeaders(Graphics& g);

    int HeaderDown = -1;
    int ColumnToResize = -1;
    bool AllowSort = false;
    bool AllowColumnReorder = false;
    int ColumnToMove = -1;
    int OriginalMovingColumnLeft = 0;
    int DragStartX = -1;
    bool noDrawTopLine = false;
    bool HideSortArrows = false;
    // The narrowest and widest a resized column may become (0: no maximum).
    int MinColumnWidth = 16;
    int MaxColumnWidth = 0;

    std::function<void(int column)> OnColumnStartDrag, OnColumnEndDrag;
    std::function<void(int x, int left, int column, int originalLeft)> OnColumnDragging;

protected:
    virtual void ColumnStartDrag(int column);
    virtual void ColumnEndDrag(int column);
    virtual void ColumnDragging(int x, int left, int column, int originalLeft);

    void Paint(Graphics& g) override;
    void MouseMove(int x, int y) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;

private:
    bool WithinBar(int x, int y) const;
    // The column under a bar x (-1 right of the last one).
    int ColumnAt(int x) const;
    void Gradient(Graphics& g, int left, int right, const QColor& top, const QColor& bottom);

    QPointer<ListBox> list_;
    QMap<int, QString> endCaptions_;
    bool columnsResizable_ = false;
    int dragColumnOriginalWidth_ = 0;
    int clickX_ = 0;
    bool columnDragStarted_ = false;
};
