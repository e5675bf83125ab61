/*
 * Writes lines, ovals, rectangles and free paths as PDF path operators. Each AppendPDFCode builds
 * a placement matrix for the given page height, appends the common code, sends the coordinates
 * through the matrix and ends with a painting operator; GetPDFCode reaches the same output through
 * AppendedCode. Shapes keep their coordinates with y growing downward, the opposite of PDF, so y
 * is turned over on the way out. The corner and centre methods answer in the shape's own
 * coordinates, before placement.
 */
#include "pdf/PDFShapes.h"

#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"

#include <algorithm>

using PDFUtil::kLF;

PDFLine::PDFLine(double x1, double y1, double x2, double y2)
    : PDFLine(std::make_shared<PDFVector>(x1, y1), std::make_shared<PDFVector>(x2, y2)) {}

// A missing point becomes the origin. A given point is kept as the same object, so a caller that
// holds on to it shares it with the line.
PDFLine::PDFLine(PDFVectorPtr pointA, PDFVectorPtr pointB)
    : PointA(pointA ? std::move(pointA) : std::make_shared<PDFVector>(0, 0)),
      PointB(pointB ? std::move(pointB) : std::make_shared<PDFVector>(0, 0)) {}

void PDFLine::AdjustLeftEvent(double delta) {
    SetX1(X1() + delta);
    SetX2(X2() + delta);
}

void PDFLine::AdjustTopEvent(double delta) {
    SetY1(Y1() + delta);
    SetY2(Y2() + delta);
}

// The corners are those of the box around both ends, whichever way the line runs; the smaller y is
// the top. A line from (10, 50) to (40, 20) has its top left at (10, 20), which lies on neither
// end.
PDFVectorPtr PDFLine::GetPointTopLeft() {
    return Point(std::min(X1(), X2()), std::min(Y1(), Y2()));
}

PDFVectorPtr PDFLine::GetPointTopRight() {
    return Point(std::max(X1(), X2()), std::min(Y1(), Y2()));
}

PDFVectorPtr PDFLine::GetPointBottomLeft() {
    return Point(std::min(X1(), X2()), std::max(Y1(), Y2()));
}

PDFVectorPtr PDFLine::GetPointBottomRight() {
    return Point(std::max(X1(), X2()), std::max(Y1(), Y2()));
}

PDFVectorPtr PDFLine::GetPointCenter() {
    return Point((X1() + X2()) / 2, (Y1() + Y2()) / 2);
}

QByteArray PDFLine::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFLine::AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                            PDFGraphicsState& state) {
    // Both points are dereferenced below, so each passes through Ensure first.
    Ensure(PointA);
    Ensure(PointB);
    const PDFMatrix m = PlacementMatrix(std::nullopt, pageHeight);
    AppendCommonPDFCode(out, state);
    (PointA->_InvertedY() * m).AppendTo(out);
    out += " m ";
    (PointB->_InvertedY() * m).AppendTo(out);
    // Always stroked, without DrawOperator: a single segment encloses no area to fill.
    out += " l S";
    out += kLF;
}

PDFOval::PDFOval(double left, double top, double width, double height) : PDFBoxShape(left, top, width, height) {}

QByteArray PDFOval::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFOval::AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                            PDFGraphicsState& state) {
    // k places the control points as a fraction of the whole side, measured from the box corner,
    // and m is the same distance from the opposite edge. With L = T = 0, W = 100 and H = 50 the
    // first curve runs from (0, 25) to (50, 0) with controls (0, 50k) and (100k, 0).
    const double k = CurveFactor;
    const double m = 1 - k;
    const double L = Left, T = Top, W = Width, H = Height;
    const PDFMatrix t = PlacementMatrix(std::nullopt, pageHeight);
    // Must come before the first "m": PDF allows no graphics state operators between the start of
    // a path and its painting operator.
    AppendCommonPDFCode(out, state);
    // From the middle of the left side through four curves back to it.
    const double points[13][2] = {
        {L, T + H / 2},     {L, T + k * H},     {L + k * W, T},     {L + W / 2, T},     {L + m * W, T},
        {L + W, T + k * H}, {L + W, T + H / 2}, {L + W, T + m * H}, {L + m * W, T + H}, {L + W / 2, T + H},
        {L + k * W, T + H}, {L, T + m * H},     {L, T + H / 2},
    };
    AppendPlaced(out, points[0][0], points[0][1], t);
    out += " m ";
    for (int i = 1; i < 13; ++i) {
        AppendPlaced(out, points[i][0], points[i][1], t);
        // After the start point, every three points make one curve (two controls and an end), so
        // "c" follows points 3, 6, 9 and 12. Point 12 repeats point 0, which brings the outline
        // back to its start.
        out += i % 3 == 0 ? " c " : " ";
    }
    out += DrawOperator();
    out += kLF;
}

PDFRectangle::PDFRectangle(double left, double top, double width, double height)
    : PDFBoxShape(left, top, width, height) {}

QByteArray PDFRectangle::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                    PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFRectangle::AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                                 PDFGraphicsState& state) {
    const PDFMatrix t = PlacementMatrix(std::nullopt, pageHeight);
    AppendCommonPDFCode(out, state);
    // The four corners are placed one by one, because the "re" operator can only describe a box
    // with sides parallel to the axes and a rotated one would be lost. The closing "h" draws the
    // fourth side and joins the last corner.
    AppendPlaced(out, Left, Top, t);
    out += " m ";
    AppendPlaced(out, Left + Width, Top, t);
    out += " l ";
    AppendPlaced(out, Left + Width, Top + Height, t);
    out += " l ";
    AppendPlaced(out, Left, Top + Height, t);
    out += " l h ";
    out += DrawOperator();
    out += kLF;
}

PDFPath::PDFPath(QPainterPath path) : Path(std::move(path)) {
    // Reads the member, since the parameter has already been moved from. Odd-even filling is
    // stored as 1, winding as 0.
    SetFillRule(Path.fillRule() == Qt::OddEvenFill ? 1 : 0);
}

PDFVectorPtr PDFPath::At(const QPointF& p) {
    return Point(p.x(), p.y());
}

// All five points use the bounding rectangle of the path, which for an empty path is a null
// rectangle, so they fall on the origin.
PDFVectorPtr PDFPath::GetPointTopLeft() {
    return At(Path.boundingRect().topLeft());
}

PDFVectorPtr PDFPath::GetPointTopRight() {
    return At(Path.boundingRect().topRight());
}

PDFVectorPtr PDFPath::GetPointBottomLeft() {
    return At(Path.boundingRect().bottomLeft());
}

PDFVectorPtr PDFPath::GetPointBottomRight() {
    return At(Path.boundingRect().bottomRight());
}

PDFVectorPtr PDFPath::GetPointCenter() {
    return At(Path.boundingRect().center());
}

QByteArray PDFPath::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFPath::AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                            PDFGraphicsState& state) {
    // Qt also counts a path holding just one move as empty. Nothing at all is written then, not
    // even the common code.
    if (Path.isEmpty()) {
        return;
    }
    const PDFMatrix t = PlacementMatrix(std::nullopt, pageHeight);
    auto placed = [&t, &out](const QPointF& p) { (PDFVector(p.x(), -p.y()) * t).AppendTo(out); };
    AppendCommonPDFCode(out, state);
    QPointF start;
    QPointF last;
    for (int i = 0; i < Path.elementCount(); ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new move ends the previous subpath. If that one came back to its start it is
            // closed with "h", so a stroke gets a proper join there instead of two line caps.
            // QPointF compares approximately, so a tiny rounding difference still counts as
            // closed.
            if (i > 0 && last == start) {
                out += "h ";
            }
            start = last = QPointF(e.x, e.y);
            placed(last);
            out += " m ";
            break;
        case QPainterPath::LineToElement:
            last = QPointF(e.x, e.y);
            placed(last);
            out += " l ";
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic curve as three elements: this one is the first control point, the
            // next two are the second control point and the end. A curve at index 1 uses 1 to 3,
            // and i += 2 with the loop's own step goes on at 4. A curve lacking its last elements
            // is skipped.
            if (i + 2 < Path.elementCount()) {
                const QPainterPath::Element c2 = Path.elementAt(i + 1);
                const QPainterPath::Element to = Path.elementAt(i + 2);
                last = QPointF(to.x, to.y);
                placed(QPointF(e.x, e.y));
                out += ' ';
                placed(QPointF(c2.x, c2.y));
                out += ' ';
                placed(last);
                out += " c ";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // The last subpath has no later move to close it, so the same test is made once more here,
    // before painting.
    if (Path.elementCount() > 1 && last == start) {
        out += "h ";
    }
    out += DrawOperator();
    out += kLF;
}
