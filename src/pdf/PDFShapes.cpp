#include "pdf/PDFShapes.h"

#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"

#include <algorithm>

using PDFUtil::kLF;

PDFLine::PDFLine(double x1, double y1, double x2, double y2)
    : PDFLine(std::make_shared<PDFVector>(x1, y1), std::make_shared<PDFVector>(x2, y2)) {}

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

QByteArray PDFLine::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                               PDFGraphicsState& state) {
    Ensure(PointA);
    Ensure(PointB);
    const PDFMatrix m = PlacementMatrix(std::nullopt, pageHeight);
    const PDFVector a = PointA->_InvertedY() * m;
    const PDFVector b = PointB->_InvertedY() * m;
    return CommonPDFCode(state) + a._ToString() + " m " + b._ToString() + " l S" + kLF;
}

PDFOval::PDFOval(double left, double top, double width, double height) : PDFBoxShape(left, top, width, height) {}

QByteArray PDFOval::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                               PDFGraphicsState& state) {
    const double k = CurveFactor;
    const double m = 1 - k;
    const double L = Left, T = Top, W = Width, H = Height;
    const PDFMatrix t = PlacementMatrix(std::nullopt, pageHeight);
    const QByteArray p0 = Placed(L, T + H / 2, t);
    QByteArray out = CommonPDFCode(state);
    out += p0 + " m ";
    out += Placed(L, T + k * H, t) + ' ' + Placed(L + k * W, T, t) + ' ' + Placed(L + W / 2, T, t) + " c ";
    out += Placed(L + m * W, T, t) + ' ' + Placed(L + W, T + k * H, t) + ' ' + Placed(L + W, T + H / 2, t) + " c ";
    out += Placed(L + W, T + m * H, t) + ' ' + Placed(L + m * W, T + H, t) + ' ' + Placed(L + W / 2, T + H, t) + " c ";
    out += Placed(L + k * W, T + H, t) + ' ' + Placed(L, T + m * H, t) + ' ' + p0 + " c ";
    return out + DrawCommand() + kLF;
}

PDFRectangle::PDFRectangle(double left, double top, double width, double height)
    : PDFBoxShape(left, top, width, height) {}

QByteArray PDFRectangle::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                                    PDFGraphicsState& state) {
    const PDFMatrix t = PlacementMatrix(std::nullopt, pageHeight);
    QByteArray out = CommonPDFCode(state);
    out += Placed(Left, Top, t) + " m ";
    out += Placed(Left + Width, Top, t) + " l ";
    out += Placed(Left + Width, Top + Height, t) + " l ";
    out += Placed(Left, Top + Height, t) + " l h ";
    return out + DrawCommand() + kLF;
}

PDFPath::PDFPath(QPainterPath path) : Path(std::move(path)) {
    SetFillRule(Path.fillRule() == Qt::OddEvenFill ? 1 : 0);
}

PDFVectorPtr PDFPath::At(const QPointF& p) {
    return Point(p.x(), p.y());
}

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

QByteArray PDFPath::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                               PDFGraphicsState& state) {
    if (Path.isEmpty()) {
        return {};
    }
    const PDFMatrix t = PlacementMatrix(std::nullopt, pageHeight);
    auto placed = [&t](const QPointF& p) { return (PDFVector(p.x(), -p.y()) * t)._ToString(); };
    QByteArray out = CommonPDFCode(state);
    out.reserve(out.size() + Path.elementCount() * 16);
    QPointF start;
    QPointF last;
    for (int i = 0; i < Path.elementCount(); ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0 && last == start) {
                out += "h ";
            }
            start = last = QPointF(e.x, e.y);
            out += placed(last) + " m ";
            break;
        case QPainterPath::LineToElement:
            last = QPointF(e.x, e.y);
            out += placed(last) + " l ";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < Path.elementCount()) {
                const QPainterPath::Element c2 = Path.elementAt(i + 1);
                const QPainterPath::Element to = Path.elementAt(i + 2);
                last = QPointF(to.x, to.y);
                out += placed(QPointF(e.x, e.y)) + ' ' + placed(QPointF(c2.x, c2.y)) + ' ' + placed(last) + " c ";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (Path.elementCount() > 1 && last == start) {
        out += "h ";
    }
    return out + DrawCommand() + kLF;
}
