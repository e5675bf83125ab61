#pragma once
// One data point of a chart series: its values (x, y, a third value, a date),
// the extents of its error bars, and its look (a named shape "circle" or
// "square", an outline polygon or a picture; a colour; outline only; a
// highlight ring).
//
// Left and Top are the node's centre in pixels, except for a "bar" node
// (compared without case), where they are its top-left corner. The series
// places nodes from its axes and draws them through goDraw; the chart
// hit-tests them with IsWithIn for tool-tips and double-clicks.
//
// thePolygon, when present, is the node's shape for drawing and hit testing,
// in absolute pixels; Move carries it along. NodePict, DateX and the
// background picture are shared with clones; the polygon never is.
// Failures are reported to the chart error sink; the node stays usable.

#include "charts/Polygon.h"
#include "charts/cGraphObject.h"
#include "runtime/Date.h"

class cNode;
using cNodePtr = std::shared_ptr<cNode>;

class cNode : public cGraphObject {
public:
    // The point constructor: a filled black 2 x 2 circle with no text.
    cNode(double x, double y);
    // The full constructor. A picture sets the size to its own and is drawn
    // with white see-through; a polygon (kept as it is, not copied) is resized
    // to width x height and gives the size from its edges.
    cNode(const QString& text, double x, double y, int width, int height, const QString& shape,
          const goPolygonPtr& polygon, Charts::Color colour, const PicturePtr& picture, bool transparent);
    ~cNode() override;

    // With a polygon its inside test; a "bar" its rectangle (edges
    // included); otherwise the Width x Height box centred on the node.
    bool IsWithIn(int x, int y) override;
    // Centres the polygon on (x - 1, y - 1), then sets Left and Top.
    void Move(int x, int y) override;
    // A copy with its own polygon (cloned before it is resized); nullptr on a
    // failure.
    cNodePtr Clone();
    // Adds angle to VerticalAngle (360 taken off once at 360 or more) and
    // turns the polygon or picture by that angle.
    void Rotate(int angle);
    void Rotate();
    // Resets the node for reuse: nothing drawn, Transparent on.
    void Close();

    double XValue = 0;
    double YValue = 0;
    double ZValue = 0;
    double XErrorLowerLimit = 0;
    double YErrorUpperLimit = 0;
    double ZError = 0;
    QString Shape;
    goPolygonPtr thePolygon;
    bool Transparent = false;
    double XErrorUpperLimit = 0;
    double YErrorLowerLimit = 0;
    PicturePtr NodePict;
    bool ShowErrorBars = false;
    double piePercentage = 0;
    int ErrorBarCapWidth = -1;
    bool Highlight = false;
    std::shared_ptr<Date> DateX;

protected:
    void Draw(Graphics& g) override;
    // Turns the outline or picture by delta degrees.
    void RotateNode(int delta);

private:
    // No error bars, no highlight, no pie share.
    void ResetMarks();
};

// Draws nodes as goDraw does, in their order, putting runs of plain marks
// (a circle of one size and colour and nothing else) down with one call.
// Whatever else the caller draws into the context between nodes comes after
// Flush; marks still held when it goes (a draw cut short by a failure) are
// put down then. Nodes must not change while it is in use.
class cNodeMarks {
public:
    explicit cNodeMarks(Graphics& g);
    ~cNodeMarks();
    cNodeMarks(const cNodeMarks&) = delete;
    cNodeMarks& operator=(const cNodeMarks&) = delete;

    void Draw(cNode& node);
    void Flush();

private:
    struct StampKey {
        int width = 0, height = 0, penWidth = 0, penHeight = 0;
        Charts::Color colour = 0;
        bool outline = false;
        bool operator==(const StampKey&) const = default;
    };
    bool IsCircle(const QString& shape);

    Graphics& g_;
    PicturePtr stamp_; // of the marks held, drawn at key_
    StampKey key_;
    std::vector<QPoint> at_;
    QString shape_;
    bool circle_ = false;
};
