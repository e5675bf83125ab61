/*
 * Keeps a closed outline of whole-pixel points in one flat array and measures, edits and
 * transforms it. Points are numbered from 1: point i has its x at 2i - 1 and its y at 2i of
 * Points, and element 0 only pads the array. X, Y and SetPoint throw on a bad index, while
 * NextPointAfter and PointBefore wrap round the ends. Carve hands its edges to ShiftLine,
 * GetIntersection and LinesIntersect through the shared array Line, so those calls depend on what
 * was last stored there.
 */
#include "charts/Polygon.h"

#include "charts/ChartErrors.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

using Charts::toPixel;

namespace {
// std::round takes halves away from zero before toPixel cuts, so 2.5 becomes 3 and -2.5 becomes
// -3.
int Nearest(double v) {
    return toPixel(std::round(v));
}
} // namespace

Polygon::Polygon() : Points(1, 0) {}

void Polygon::CheckIndex(int i) const {
    if (i < 1 || i > NumberOfPoints()) {
        throw std::out_of_range("polygon point index");
    }
}

int Polygon::X(int i) const {
    CheckIndex(i);
    return Points.at(2 * i - 1);
}

int Polygon::Y(int i) const {
    CheckIndex(i);
    return Points.at(2 * i);
}

void Polygon::SetPoint(int i, int x, int y) {
    CheckIndex(i);
    Points[2 * i - 1] = x;
    Points[2 * i] = y;
}

int Polygon::NumberOfPoints() const {
    return Points.isEmpty() ? 0 : int((Points.size() - 1) / 2);
}

namespace {
// The largest (or smallest) coordinate of one axis over all points; 0 for an
// outline without points. offset 1 reads x, 2 reads y.
template <class Better> int Extreme(const QVector<int>& points, int count, int offset, Better better) {
    if (count == 0) {
        return 0;
    }
    int v = points.at(offset);
    for (int i = 2; i <= count; ++i) {
        const int c = points.at(2 * i - 2 + offset);
        if (better(c, v)) {
            v = c;
        }
    }
    return v;
}
} // namespace

int Polygon::RightEdge() const {
    return Extreme(Points, NumberOfPoints(), 1, std::greater<int>());
}

int Polygon::LeftEdge() const {
    return Extreme(Points, NumberOfPoints(), 1, std::less<int>());
}

int Polygon::BottomEdge() const {
    return Extreme(Points, NumberOfPoints(), 2, std::greater<int>());
}

int Polygon::TopEdge() const {
    return Extreme(Points, NumberOfPoints(), 2, std::less<int>());
}

// Adds in double so that the sum cannot overflow, then cuts the half: edges 3 and 8 give 5.
int Polygon::XCenter() const {
    return toPixel((double(LeftEdge()) + double(RightEdge())) / 2.0);
}

int Polygon::YCenter() const {
    return toPixel((double(TopEdge()) + double(BottomEdge())) / 2.0);
}

// Slope of the edge from point i to the next one. A vertical edge has no finite slope, so its y
// difference times 100000 stands in, which keeps the sign and is 0 for coinciding points.
double Polygon::Ascent(int i) const {
    const int j = NextPointAfter(i);
    if (X(j) == X(i)) {
        return double((qint64(Y(j)) - Y(i)) * 100000);
    }
    return (double(Y(j)) - double(Y(i))) / (double(X(j)) - double(X(i)));
}

double Polygon::HypoAscent(int i) const {
    if (NumberOfPoints() < 3) {
        return 0.0;
    }
    const int b = PointBefore(i);
    const int a = NextPointAfter(i);
    if (X(a) == X(b)) {
        return double((qint64(Y(a)) - Y(b)) * 1000);
    }
    return (double(Y(a)) - double(Y(b))) / (double(X(a)) - double(X(b)));
}

void Polygon::AddPoint(int x, int y) {
    if (Points.isEmpty()) {
        Points.append(0);
    }
    Points.append(x);
    Points.append(y);
}

// Later points move down by one number, so indexes held by a caller go stale. A negative index
// throws, but 0 or one past the end is ignored.
void Polygon::RemovePoint(int i) {
    if (i < 0) {
        throw std::out_of_range("polygon point index");
    }
    if (i == 0 || i > NumberOfPoints()) {
        return;
    }
    Points.remove(2 * i - 1, 2);
}

void Polygon::InsertPoint(int i, int x, int y) {
    if (i < 0) {
        throw std::out_of_range("polygon point index");
    }
    if (i == 0) {
        return;
    }
    if (i > NumberOfPoints()) {
        AddPoint(x, y);
        return;
    }
    // y goes in first; inserting x at the same place then pushes it one further, leaving x before
    // y. The new point takes number i.
    Points.insert(2 * i - 1, y);
    Points.insert(2 * i - 1, x);
}

std::shared_ptr<Polygon> Polygon::Copy() const {
    auto copy = std::make_shared<Polygon>();
    copy->Points = Points;
    if (!copy->Points.isEmpty()) {
        copy->Points[0] = 0;
    }
    return copy;
}

int Polygon::NextPointAfter(int i) const {
    return i + 1 > NumberOfPoints() ? 1 : i + 1;
}

int Polygon::PointBefore(int i) const {
    return i - 1 < 1 ? NumberOfPoints() : i - 1;
}

// Steps may be negative and wrap round: with 5 points, 4 plus 3 gives 2, and 1 minus 3 gives -2,
// raised to 3. An index outside the outline gives 1, which also keeps an empty outline from
// reaching the modulo by zero.
int Polygon::StepPointsAway(int i, int steps) const {
    const int n = NumberOfPoints();
    if (i < 1 || i > n) {
        return 1;
    }
    qint64 r = (qint64(i) + steps) % n;
    if (r < 1) {
        r += n;
    }
    return int(r);
}

void Polygon::SwapPoints(int a, int b) {
    const int n = NumberOfPoints();
    if (n < 2 || a < 1 || b < 1 || a > n || b > n) {
        return;
    }
    const int ax = X(a);
    const int ay = Y(a);
    SetPoint(a, X(b), Y(b));
    SetPoint(b, ax, ay);
}

void Polygon::IterateBackward() {
    const int n = NumberOfPoints();
    const int sx = X(n);
    const int sy = Y(n);
    // Runs from the end so that each point is read before it is overwritten: A, B, C becomes C, A,
    // B. IterateForward runs the other way for the same reason and gives B, C, A.
    for (int k = n; k >= 2; --k) {
        SetPoint(k, X(k - 1), Y(k - 1));
    }
    SetPoint(1, sx, sy);
}

void Polygon::IterateForward() {
    const int n = NumberOfPoints();
    const int sx = X(1);
    const int sy = Y(1);
    for (int k = 1; k <= n - 1; ++k) {
        SetPoint(k, X(k + 1), Y(k + 1));
    }
    SetPoint(n, sx, sy);
}

void Polygon::MoveBy(int dx, int dy) {
    const int n = NumberOfPoints();
    for (int i = 1; i <= n; ++i) {
        SetPoint(i, X(i) + dx, Y(i) + dy);
    }
}

void Polygon::FlipHorizontal() {
    const int n = NumberOfPoints();
    if (n <= 1) {
        return;
    }
    // The centre is taken before the loop, since moving points would shift it. It is a whole
    // pixel, so x values 0 and 5 mirror about 2 and become 4 and -1.
    const int c = XCenter();
    for (int i = 1; i <= n; ++i) {
        SetPoint(i, c - (X(i) - c), Y(i));
    }
}

void Polygon::FlipVertical() {
    const int n = NumberOfPoints();
    if (n <= 1) {
        return;
    }
    const int c = YCenter();
    for (int i = 1; i <= n; ++i) {
        SetPoint(i, X(i), c - (Y(i) - c));
    }
}

void Polygon::Scale(double xPercent, double yPercent) {
    const int n = NumberOfPoints();
    if (n <= 1) {
        return;
    }
    const int cx = XCenter();
    const int cy = YCenter();
    const double fx = xPercent / 100.0;
    const double fy = yPercent / 100.0;
    for (int i = 1; i <= n; ++i) {
        // Each offset from the centre is cut toward zero: at 150 percent an offset of 3 becomes 4,
        // and -3 becomes -4.
        SetPoint(i, cx + toPixel(fx * (X(i) - cx)), cy + toPixel(fy * (Y(i) - cy)));
    }
}

void Polygon::Skew(double xPercent, double yPercent) {
    const int n = NumberOfPoints();
    if (n <= 1) {
        return;
    }
    const int cx = XCenter();
    const int cy = YCenter();
    const int w = RightEdge() - LeftEdge();
    const int h = BottomEdge() - TopEdge();
    if (w == 0 || h == 0) {
        return;
    }
    // A point on the top edge moves sideways by xPercent of the width. With w = 100, h = 50 and 10
    // percent, kx is 0.4, so a point 25 above the centre moves 10 to the right and one 25 below
    // moves 10 to the left.
    const double kx = (xPercent * w * 2) / double(qint64(100) * h);
    const double ky = (yPercent * h * 2) / double(qint64(100) * w);
    for (int i = 1; i <= n; ++i) {
        const int x = X(i);
        const int y = Y(i);
        SetPoint(i, toPixel(x + kx * (cy - y)), toPixel(y + ky * (cx - x)));
    }
}

// Moves one row of Line (x1, y1, x2, y2 in elements 1 to 4) sideways, parallel to itself. Since
// acos loses the sign of dy, mx is turned round for lines that run upward. A positive distance
// moves a rightward line up and a downward line right, which is outward for an outline that runs
// clockwise on screen.
void Polygon::ShiftLine(int row, int distance) {
    if (row < 0 || row > 2) {
        throw std::out_of_range("polygon line row");
    }
    double* l = Line[row];
    const double dx = l[3] - l[1];
    const double dy = l[4] - l[2];
    const double length = std::sqrt(dx * dx + dy * dy);
    const double angle = std::acos(dx / length) - 1.570796326795;
    double mx = std::cos(angle) * distance;
    if (dy < 0) {
        mx = -mx;
    }
    const double my = std::sin(angle) * distance;
    l[1] += mx;
    l[3] += mx;
    l[2] += my;
    l[4] += my;
}

// Stores in row 0 the point where rows 1 and 2 meet when extended without end; t is the fraction
// of the way along row 1. For parallel rows d is 0 and the point is unusable, but LinesIntersect
// then returns false and Carve does not read it.
void Polygon::GetIntersection() {
    const double x1 = Line[1][1], y1 = Line[1][2], x2 = Line[1][3], y2 = Line[1][4];
    const double x3 = Line[2][1], y3 = Line[2][2], x4 = Line[2][3], y4 = Line[2][4];
    const double d = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    const double t = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / d;
    Line[0][1] = x2 * t - x1 * t + x1;
    Line[0][2] = y2 * t - y1 * t + y1;
}

bool Polygon::LinesIntersect() const {
    const double x1 = Line[1][1], y1 = Line[1][2], x2 = Line[1][3], y2 = Line[1][4];
    const double x3 = Line[2][1], y3 = Line[2][2], x4 = Line[2][3], y4 = Line[2][4];
    const double d = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    const double t = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / d;
    const double u = ((y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1)) / d;
    // Both fractions must lie strictly inside their segments, so lines that merely touch at an end
    // do not count.
    return t > 0 && t < 1 && u > 0 && u < 1;
}

// Shifts the two edges that meet at each corner g. If they still cross, the crossing is the new
// corner; otherwise both shifted ends are kept and cut the corner off. For a clockwise square from
// 0 to 10, the corner (10, 0) becomes (8, 2) at distance -2, but (10, -2) and (12, 0) at distance
// 2. Results gather in r because X and Y must go on reading the old outline.
void Polygon::Carve(int distance) {
    QVector<int> r(1, 0);
    const int n = NumberOfPoints();
    for (int i = 1; i <= n; ++i) {
        const int g = NextPointAfter(i);
        const int h = NextPointAfter(g);
        Line[1][1] = X(i);
        Line[1][2] = Y(i);
        Line[1][3] = X(g);
        Line[1][4] = Y(g);
        Line[2][1] = X(g);
        Line[2][2] = Y(g);
        Line[2][3] = X(h);
        Line[2][4] = Y(h);
        ShiftLine(1, distance);
        ShiftLine(2, distance);
        GetIntersection();
        if (LinesIntersect()) {
            r << Nearest(Line[0][1]) << Nearest(Line[0][2]);
        } else {
            r << Nearest(Line[1][3]) << Nearest(Line[1][4]) << Nearest(Line[2][1]) << Nearest(Line[2][2]);
        }
    }
    r << Nearest(Line[2][3]) << Nearest(Line[2][4]);
    Points = r;
}

bool Polygon::IsWithin(int x, int y) const {
    const int n = NumberOfPoints();
    if (n < 2) {
        return false;
    }
    bool inside = false;
    for (int i = 1; i <= n; ++i) {
        const int j = NextPointAfter(i);
        const int xi = X(i), yi = Y(i), xj = X(j), yj = Y(j);
        // Counts the edges crossed to the right of the point; an odd number means inside. Each
        // edge includes its upper end and excludes its lower one, so a shared corner is not
        // counted twice, and level edges are skipped, which keeps the division below from zero.
        // For a square from 0 to 10, x = 0 is inside and x = 10 is not.
        if ((yi <= y && y < yj) || (yj <= y && y < yi)) {
            const double cross = double((qint64(xj) - xi) * (qint64(y) - yi)) / double(qint64(yj) - yi) + xi;
            if (x < cross) {
                inside = !inside;
            }
        }
    }
    return inside;
}

void Polygon::IteratePoints(int steps) {
    const int n = NumberOfPoints();
    if (n < 2) {
        return;
    }
    QVector<int> t(2 * n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        // Every point moves steps places on, so the result is built in t first; writing into
        // Points directly would overwrite points not yet read.
        const int k = StepPointsAway(i, steps);
        t[2 * k - 1] = X(i);
        t[2 * k] = Y(i);
    }
    for (int e = 1; e <= 2 * n; ++e) {
        Points[e] = t.at(e);
    }
}

void Polygon::FlipRange(int first, int steps) {
    if (steps < 2) {
        return;
    }
    CheckIndex(first);
    // Reverses first and the steps points after it by swapping inward from both ends. With first 1
    // and steps 4 it swaps 1 with 5, 2 with 4, and 3 with itself.
    const int last = toPixel(first + steps / 2.0);
    int p = first;
    int q = StepPointsAway(first, steps);
    for (int c = first; c <= last; ++c) {
        SwapPoints(p, q);
        p = NextPointAfter(p);
        q = PointBefore(q);
    }
}

bool Polygon::MergeWith(const Polygon& other) {
    const int n = NumberOfPoints();
    const int m = other.NumberOfPoints();
    if (n < 3 || m < 3) {
        return false;
    }
    int found = 0;
    int k = 0;
    for (int j = 1; j <= n && !found; ++j) {
        const int jn = NextPointAfter(j);
        for (int kk = 1; kk <= m; ++kk) {
            const int kb = other.PointBefore(kk);
            // The shared edge must run in opposite directions in the two outlines, which is the
            // case for neighbours that both go the same way round.
            if (X(j) == other.X(kk) && Y(j) == other.Y(kk) && X(jn) == other.X(kb) && Y(jn) == other.Y(kb)) {
                found = j;
                k = kk;
                break;
            }
        }
    }
    if (!found) {
        return false;
    }
    const int v = NextPointAfter(found);
    int u = other.PointBefore(k);
    // Walks other backward while inserting at one fixed place, so its points end up in forward
    // order. Both ends of the shared edge are then doubled: two squares with a common side make 8
    // points, and the next loop brings them down to 6.
    for (int c = 0; c < m; ++c) {
        InsertPoint(v, other.X(u), other.Y(u));
        u = other.PointBefore(u);
    }
    auto same = [this](int a, int b) { return X(a) == X(b) && Y(a) == Y(b); };
    // Repeated neighbours.
    int j = 1;
    while (j <= NumberOfPoints() && NumberOfPoints() >= 2) {
        const int w = NextPointAfter(j);
        if (same(j, w)) {
            // j stays where it is after a removal, so a longer run of equal points shrinks to one.
            RemovePoint(w);
        } else {
            ++j;
        }
    }
    // Spikes (P, Q, P). Each pass either advances (using up the budget) or
    // removes two points, so the loop ends within the point count.
    int w = 1;
    int budget = NumberOfPoints();
    while (budget > 0 && NumberOfPoints() >= 3) {
        const int q = PointBefore(w);
        const int x = PointBefore(q);
        if (same(x, w)) {
            // The higher index goes first so that the lower one still names the same point; w then
            // drops by one for each removed point that stood before it.
            const int hi = std::max(x, q);
            const int lo = std::min(x, q);
            RemovePoint(hi);
            RemovePoint(lo);
            w -= int(x < w) + int(q < w);
            if (w < 1 || w > NumberOfPoints()) {
                w = 1;
            }
        } else {
            w = NextPointAfter(w);
            --budget;
        }
    }
    return true;
}

QVector<QPoint> Polygon::ToPoints() const {
    QVector<QPoint> out;
    const int n = NumberOfPoints();
    out.reserve(n);
    for (int i = 1; i <= n; ++i) {
        out.append(QPoint(X(i), Y(i)));
    }
    return out;
}

// goPolygon

void goPolygon::MoveTo(int x, int y) {
    try {
        // Both edges are read before the loop because they change as points move.
        const int t = TopEdge();
        const int l = LeftEdge();
        const int n = NumberOfPoints();
        for (int i = 1; i <= n; ++i) {
            SetPoint(i, X(i) + (x - l), Y(i) + (y - t));
        }
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException"));
    }
}

// Leaves this outline untouched and returns a new one, or null after reporting a failure.
std::shared_ptr<goPolygon> goPolygon::ReturnDisplacedPolygon(int dx, int dy) const {
    try {
        auto out = std::make_shared<goPolygon>();
        const int n = NumberOfPoints();
        out->Points.resize(2 * n + 1);
        for (int i = 1; i <= n; ++i) {
            out->Points[2 * i - 1] = X(i) + dx;
            out->Points[2 * i] = Y(i) + dy;
        }
        return out;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException"));
        return nullptr;
    }
}

std::shared_ptr<goPolygon> goPolygon::ClonePoly() const {
    auto out = std::make_shared<goPolygon>();
    out->Points = Points;
    return out;
}

void goPolygon::RotateAroundCentre(double degrees) {
    if (degrees == 0) {
        return;
    }
    try {
        const double cx = XCenter();
        const double cy = YCenter();
        const double theta = degrees * std::numbers::pi / 180.0;
        const int n = NumberOfPoints();
        for (int i = 1; i <= n; ++i) {
            const double dx = X(i) - cx;
            const double dy = Y(i) - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r == 0) {
                continue;
            }
            double a = std::acos(dx / r);
            // acos only covers 0 to 180 degrees, so points above the centre take the negative
            // angle. As y grows downward, positive degrees turn clockwise on screen. A point on
            // the centre was skipped before its zero radius could divide.
            if (Y(i) < cy) {
                a = -a;
            }
            a += theta;
            SetPoint(i, toPixel(cx + r * std::cos(a)), toPixel(cy + r * std::sin(a)));
        }
        // Turning and cutting to whole pixels can move the centre of the bounds; this brings it
        // back towards where it was.
        MoveBy(toPixel(cx - XCenter()), toPixel(cy - YCenter()));
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error: Exception"));
    }
}

// Turns about a given point and, unlike RotateAroundCentre, does not re-centre afterwards. By 90
// degrees about (0, 0), the point (10, 0) goes to (0, 10).
void goPolygon::RotateAround(int px, int py, double degrees) {
    const double theta = degrees * std::numbers::pi / 180.0;
    const int n = NumberOfPoints();
    for (int i = 1; i <= n; ++i) {
        const double dx = double(X(i)) - px;
        const double dy = double(Y(i)) - py;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) {
            continue;
        }
        double a = std::acos(dx / r);
        if (Y(i) < py) {
            a = -a;
        }
        a += theta;
        SetPoint(i, toPixel(px + r * std::cos(a)), toPixel(py + r * std::sin(a)));
    }
}

// The ratios are cut to whole percents before Scale cuts the offsets too, so the size is
// approximate: x from 0 to 30 resized to 20 gives 66 percent and ends up from 6 to 24.
void goPolygon::Resize(double width, double height) {
    const int w = RightEdge() - LeftEdge();
    const int h = BottomEdge() - TopEdge();
    // An outline without extent on one side keeps that side (any percentage
    // leaves points on the centre line where they are).
    const int xp = w == 0 ? 100 : toPixel(width / w * 100);
    const int yp = h == 0 ? 100 : toPixel(height / h * 100);
    Scale(xp, yp);
}

// Uses one factor for both axes, where 1 keeps the size: 2 does the same as Scale with 200 and
// 200.
void goPolygon::ScaleByFactor(double factor) {
    const int n = NumberOfPoints();
    if (n <= 1) {
        return;
    }
    const int cx = XCenter();
    const int cy = YCenter();
    for (int i = 1; i <= n; ++i) {
        SetPoint(i, cx + toPixel(factor * (X(i) - cx)), cy + toPixel(factor * (Y(i) - cy)));
    }
}
