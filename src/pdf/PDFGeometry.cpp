/*
 * Does the arithmetic for points and matrices of page content and writes both as PDF number text.
 * Points are rows and stand on the left of a product, so chained matrices take effect from left to
 * right. The methods that return text only wrap the appending ones, which let a caller build a
 * page in one buffer. An absent operand gets a fixed answer instead of an error.
 */
#include "pdf/PDFGeometry.h"

#include "pdf/PDFUtil.h"

#include <cmath>
#include <limits>

PDFMatrix::PDFMatrix() {
    values[0][0] = values[1][1] = values[2][2] = 1;
}

PDFMatrix::PDFMatrix(double a, double b, double c, double d, double e, double f) {
    values[0][0] = a;
    values[0][1] = b;
    values[1][0] = c;
    values[1][1] = d;
    values[2][0] = e;
    values[2][1] = f;
    values[2][2] = 1;
}

PDFMatrix PDFMatrix::operator*(const PDFMatrix& o) const {
    // The volatile products keep the compiler from fusing a multiplication with an addition, which
    // could change the last bits of the result.
    PDFMatrix r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each product stored before the sum, summed left to right.
            volatile double p0 = values[i][0] * o.values[0][j];
            volatile double p1 = values[i][1] * o.values[1][j];
            volatile double p2 = values[i][2] * o.values[2][j];
            r.values[i][j] = (p0 + p1) + p2;
        }
    }
    return r;
}

bool PDFMatrix::IsIdentity() const {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Written as a negated equality so that a NaN element also counts as a difference.
            if (!(values[i][j] == (i == j ? 1.0 : 0.0))) {
                return false;
            }
        }
    }
    return true;
}

QByteArray PDFMatrix::PDFCode(bool textMatrix) const {
    QByteArray out;
    AppendPDFCode(out, textMatrix);
    return out;
}

void PDFMatrix::AppendPDFCode(QByteArray& out, bool textMatrix) const {
    // An identity cm changes nothing, so it is left out. The test uses the unrounded values: an
    // offset of 0.0001 still gets its code.
    if (IsIdentity()) {
        return;
    }
    for (const double v : {values[0][0], values[0][1], values[1][0], values[1][1], values[2][0], values[2][1]}) {
        PDFUtil::AppendNumber(out, v, 3);
        out += ' ';
    }
    out += textMatrix ? "Tm " : "cm ";
}

void PDFVector::Copy(const std::optional<PDFVector>& source) {
    if (source) {
        X = source->X;
        Y = source->Y;
    }
}

bool PDFVector::Equals(const std::optional<PDFVector>& other) const {
    return other && X == other->X && Y == other->Y;
}

int PDFVector::Compare(const std::optional<PDFVector>& other) const {
    if (!other) {
        return 1;
    }
    if (X == other->X && Y == other->Y) {
        return 0;
    }
    // Points that differ are ranked by length: (3, 4) has length 5 and comes after (0, 2).
    const double d = Length() - other->Length();
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

double PDFVector::Length() const {
    return std::sqrt(X * X + Y * Y);
}

PDFVector PDFVector::operator+(const std::optional<PDFVector>& o) const {
    return o ? *this + *o : *this;
}

PDFVector PDFVector::operator-(const std::optional<PDFVector>& o) const {
    return o ? *this - *o : *this;
}

PDFVector PDFVector::operator*(const std::optional<PDFVector>& o) const {
    return o ? *this * *o : PDFVector(0, 0);
}

PDFVector PDFVector::operator/(const std::optional<PDFVector>& o) const {
    const double inf = std::numeric_limits<double>::infinity();
    return o ? *this / *o : PDFVector(inf, inf);
}

// (2, 3) under [1 0 0 1 10 20] gives (2 + 0 + 10, 0 + 3 + 20) = (12, 23).
PDFVector PDFVector::operator*(const PDFMatrix& m) const {
    volatile double ax = X * m.values[0][0];
    volatile double cy = Y * m.values[1][0];
    volatile double bx = X * m.values[0][1];
    volatile double dy = Y * m.values[1][1];
    return {(ax + cy) + m.values[2][0], (bx + dy) + m.values[2][1]};
}

QByteArray PDFVector::_ToString() const {
    QByteArray out;
    AppendTo(out);
    return out;
}

void PDFVector::AppendTo(QByteArray& out) const {
    PDFUtil::Append(out, X, ' ', Y);
}
