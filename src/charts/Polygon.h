#pragma once
// Closed outlines of integer points in the chart's pixels (y grows downward):
// node shapes, pie slices and polar outlines.
//
// Points is flattened and 1-based: element 0 holds no point, point i (from 1)
// has x at 2i - 1 and y at 2i, so a polygon of n points has elements 0 to 2n.
// Callers may append x, y pairs to Points themselves (the same as AddPoint).
// The outline is closed: the point after the last is the first.
//
// Every real intermediate becomes an integer by dropping the fraction. Point
// indexes outside 1..n where an operation reads a point raise
// std::out_of_range. Products that could leave 32 bits are formed in 64 bits.
//
// goPolygon adds what placing and shaping a node needs: moving to a corner,
// displaced copies and clones, turning in degrees and resizing in pixels.

#include <QPoint>
#include <QVector>
#include <memory>

class Polygon {
public:
    Polygon();
    virtual ~Polygon() = default;

    int NumberOfPoints() const;
    int XCenter() const;
    int YCenter() const;
    int RightEdge() const;
    int LeftEdge() const;
    int BottomEdge() const;
    int TopEdge() const;
    // Slope of the edge leaving point i (dy / dx, y down); a vertical edge
    // gives dy * 100000.
    double Ascent(int i) const;
    void AddPoint(int x, int y);
    // Nothing for i = 0 or i > n.
    void RemovePoint(int i);
    // Nothing for i = 0; appended for i > n; else the new point becomes i.
    void InsertPoint(int i, int x, int y);
    // Slope of the chord from the point before i to the point after it; a
    // vertical chord gives dy * 1000; 0 for fewer than 3 points.
    double HypoAscent(int i) const;
    // A plain Polygon with the same points (also for a goPolygon).
    std::shared_ptr<Polygon> Copy() const;
    int NextPointAfter(int i) const;
    int PointBefore(int i) const;
    int StepPointsAway(int i, int steps) const;
    void SwapPoints(int a, int b);
    void IterateBackward();
    void IterateForward();
    void MoveBy(int dx, int dy);
    void FlipHorizontal();
    void FlipVertical();
    // Scales about the centre in per cent (100 keeps a dimension).
    void Scale(double xPercent, double yPercent);
    // Shears about the centre; a polygon of zero width or height is left alone.
    void Skew(double xPercent, double yPercent);
    // Replaces the points by the outline whose edges are moved sideways by
    // distance (outwards for clockwise points and a positive distance).
    void Carve(int distance);
    // Whether the segments in rows 1 and 2 of Line cross strictly inside both.
    bool LinesIntersect() const;
    // Moves the segment of row 1 or 2 sideways by distance.
    void ShiftLine(int row, int distance);
    // Where the lines through rows 1 and 2 meet, into row 0 (columns 1, 2).
    void GetIntersection();
    // Even-odd rule; the left and top edges belong to the outline, the right
    // and bottom edges do not. False for fewer than 2 points.
    bool IsWithin(int x, int y) const;
    // Rotates the point list: point i moves to place ((i - 1 + steps) mod n) + 1.
    void IteratePoints(int steps);
    // Reverses the steps + 1 points from point first (wrapping); nothing for
    // steps < 2.
    void FlipRange(int first, int steps);
    // Joins other into this outline along an edge the two share in opposite
    // directions; false (and nothing changed) when there is none.
    bool MergeWith(const Polygon& other);

    // The points as the drawing layer takes them.
    QVector<QPoint> ToPoints() const;

    QVector<int> Points;
    double Line[3][5] = {};

protected:
    int X(int i) const;
    int Y(int i) const;
    void SetPoint(int i, int x, int y);
    void CheckIndex(int i) const;
};

class goPolygon : public Polygon {
public:
    // Puts the bounding box's top-left corner at (x, y).
    void MoveTo(int x, int y);
    std::shared_ptr<goPolygon> ReturnDisplacedPolygon(int dx, int dy) const;
    std::shared_ptr<goPolygon> ClonePoly() const;
    // Turns about the centre (clockwise on screen for positive degrees), then
    // moves the outline back so its centre stays; 0 does nothing.
    void RotateAroundCentre(double degrees);
    void RotateAround(int px, int py, double degrees);
    // Scales about the centre toward width x height pixels, in whole per cent.
    void Resize(double width, double height);
    void ScaleByFactor(double factor);
};

using PolygonPtr = std::shared_ptr<Polygon>;
using goPolygonPtr = std::shared_ptr<goPolygon>;
