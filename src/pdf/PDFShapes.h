#pragma once
// The vector shapes of a page: lines, ovals, rectangles and free paths. They fold their
// rotation, scale and the flip to PDF's upward y axis into the coordinates
// they write (no "q", "Q" or "cm"), so a shape inside a group or a table, where
// the page height is 0, only negates its y values.
//
// Shapes need no page resources and do not measure themselves: GetWidth,
// GetHeight, GetLeft and GetTop answer 0; the corner points are the true ones.

#include "pdf/PDFContentBase.h"

#include <QPainterPath>

// One straight segment, always stroked ("S"). The end points are held by
// reference: a caller that changes a vector it handed over moves the line.
class PDFLine : public PDFVectorShapeBase {
public:
    PDFLine(double x1, double y1, double x2, double y2);
    // A missing point becomes a new (0, 0).
    PDFLine(PDFVectorPtr pointA = {}, PDFVectorPtr pointB = {});

    PDFVectorPtr PointA;
    PDFVectorPtr PointB;

    // An absent point reads 0; setting a coordinate creates it.
    double X1() const { return PointA ? PointA->X : 0; }
    double Y1() const { return PointA ? PointA->Y : 0; }
    double X2() const { return PointB ? PointB->X : 0; }
    double Y2() const { return PointB ? PointB->Y : 0; }
    void SetX1(double v) { Ensure(PointA).X = v; }
    void SetY1(double v) { Ensure(PointA).Y = v; }
    void SetX2(double v) { Ensure(PointB).X = v; }
    void SetY2(double v) { Ensure(PointB).Y = v; }

protected:
    void AdjustLeftEvent(double delta) override;
    void AdjustTopEvent(double delta) override;
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointTopRight() override;
    PDFVectorPtr GetPointBottomLeft() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointCenter() override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;

private:
    static PDFVector& Ensure(PDFVectorPtr& p) {
        if (!p) {
            p = std::make_shared<PDFVector>(0, 0);
        }
        return *p;
    }
};

// A box-based shape: left, top, width and height in the top-left system.
class PDFBoxShape : public PDFVectorShapeBase {
public:
    double Width = 0;
    double Top = 0;
    double Left = 0;
    double Height = 0;

protected:
    PDFBoxShape(double left, double top, double width, double height)
        : Width(width), Top(top), Left(left), Height(height) {}
    void AdjustLeftEvent(double delta) override { Left += delta; }
    void AdjustTopEvent(double delta) override { Top += delta; }
    PDFVectorPtr GetPointTopLeft() override { return Point(Left, Top); }
    PDFVectorPtr GetPointTopRight() override { return Point(Left + Width, Top); }
    PDFVectorPtr GetPointBottomLeft() override { return Point(Left, Top + Height); }
    PDFVectorPtr GetPointBottomRight() override { return Point(Left + Width, Top + Height); }
    PDFVectorPtr GetPointCenter() override { return Point(Left + Width / 2, Top + Height / 2); }
    // A point of the box, placed by the shape's matrix, as "x y", appended to `out`.
    static void AppendPlaced(QByteArray& out, double x, double y, const PDFMatrix& m) {
        (PDFVector(x, -y) * m).AppendTo(out);
    }
};

// The ellipse inscribed in the box, as four Bézier curves from the middle of
// the left side clockwise (as seen on the page) back to it.
class PDFOval : public PDFBoxShape {
public:
    PDFOval(double left, double top, double width, double height);

    // Control points lie on the box's edges, this fraction of the box's extent
    // away from the nearest corner.
    double CurveFactor = 0.225;

protected:
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;
};

// Four explicit corners, closed ("h") and painted.
class PDFRectangle : public PDFBoxShape {
public:
    PDFRectangle(double left, double top, double width, double height);

protected:
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;
};

// Any outline: the sub-paths of a QPainterPath (lines and cubic curves) in the
// top-left system, painted as the stroke and fill settings say. A path whose
// fill rule is Qt::OddEvenFill is filled with the even-odd rule.
class PDFPath : public PDFVectorShapeBase {
public:
    explicit PDFPath(QPainterPath path);

    QPainterPath Path;

protected:
    void AdjustLeftEvent(double delta) override { Path.translate(delta, 0); }
    void AdjustTopEvent(double delta) override { Path.translate(0, delta); }
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointTopRight() override;
    PDFVectorPtr GetPointBottomLeft() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointCenter() override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;

private:
    static PDFVectorPtr At(const QPointF& p);
};
