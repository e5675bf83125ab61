#pragma once
// Points, displacements and factor pairs (PDFVector) and affine matrices
// (PDFMatrix) of the PDF writer. A point is the row vector [x y 1]; the six PDF
// numbers [a b c d e f] sit at (0,0) (0,1) (1,0) (1,1) (2,0) (2,1).
// Vectors and matrices are plain values; an absent vector (an optional point,
// scale or size) is a std::optional.

#include <QByteArray>
#include <optional>

class PDFMatrix {
public:
    // The identity.
    PDFMatrix();
    PDFMatrix(double a, double b, double c, double d, double e, double f);

    // The full 3×3 product, this matrix being the left factor: a point moved by
    // the result is moved by this matrix first, then by `other`.
    PDFMatrix operator*(const PDFMatrix& other) const;
    // Exact comparison of all nine elements with the identity (-0 counts as 0).
    bool IsIdentity() const;
    // "a b c d e f Tm " (textMatrix) or "a b c d e f cm "; empty for the identity.
    QByteArray PDFCode(bool textMatrix) const;
    // The same appended to `out`.
    void AppendPDFCode(QByteArray& out, bool textMatrix) const;

    double values[3][3] = {};
};

class PDFVector {
public:
    PDFVector() = default;
    PDFVector(double x, double y) : X(x), Y(y) {}

    double X = 0;
    double Y = 0;

    // An absent source leaves the vector unchanged.
    void Copy(const std::optional<PDFVector>& source);
    bool Equals(const std::optional<PDFVector>& other) const;
    // 1 for an absent other; 0 when both parts are equal; else the sign of the
    // difference of the lengths.
    int Compare(const std::optional<PDFVector>& other) const;
    double Length() const;

    // Componentwise arithmetic, new vectors.
    PDFVector operator+(const PDFVector& o) const { return {X + o.X, Y + o.Y}; }
    PDFVector operator-(const PDFVector& o) const { return {X - o.X, Y - o.Y}; }
    PDFVector operator*(const PDFVector& o) const { return {X * o.X, Y * o.Y}; }
    PDFVector operator/(const PDFVector& o) const { return {X / o.X, Y / o.Y}; }
    PDFVector operator*(double s) const { return {s * X, s * Y}; }
    PDFVector operator/(double s) const { return {X / s, Y / s}; }
    // With an absent operand: + and - give a copy, * gives (0, 0), / gives (+inf, +inf).
    PDFVector operator+(const std::optional<PDFVector>& o) const;
    PDFVector operator-(const std::optional<PDFVector>& o) const;
    PDFVector operator*(const std::optional<PDFVector>& o) const;
    PDFVector operator/(const std::optional<PDFVector>& o) const;
    // The point mapped by the matrix (column 2 is not read).
    PDFVector operator*(const PDFMatrix& m) const;
    bool operator==(const PDFVector& o) const { return Compare(o) == 0; }

    PDFVector Plus(const PDFVector& o) const { return *this + o; }
    PDFVector Minus(const PDFVector& o) const { return *this - o; }
    PDFVector Times(const PDFVector& o) const { return *this * o; }
    PDFVector DividedBy(const PDFVector& o) const { return *this / o; }
    // In place.
    void Add(const PDFVector& o) { X += o.X, Y += o.Y; }
    void Subtract(const PDFVector& o) { X -= o.X, Y -= o.Y; }
    void MultiplyBy(const PDFVector& o) { X *= o.X, Y *= o.Y; }
    void DivideBy(const PDFVector& o) { X /= o.X, Y /= o.Y; }

    // (X, -Y).
    PDFVector _InvertedY() const { return {X, -Y}; }
    // "x y" with at most three decimals.
    QByteArray _ToString() const;
    // The same appended to `out`.
    void AppendTo(QByteArray& out) const;
};

inline PDFVector operator*(double s, const PDFVector& v) {
    return {s * v.X, s * v.Y};
}
