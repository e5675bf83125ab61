#include "pdf/PDFUtil.h"

#include "pdf/PDFGraphicsState.h"
#include "runtime/RuntimeException.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace PDFUtil {

namespace {

// Room for the longest number FStr writes: 309 digits, a sign, a point and ten decimals.
constexpr int kNumberRoom = 400;

// FStr's characters written into `buf`; answers their count.
qsizetype FormatNumber(char* buf, double value, int decimals) {
    if (!std::isfinite(value)) {
        buf[0] = '0';
        return 1;
    }
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // A whole number has no decimals to trim; -0 becomes 0.
        const auto res = std::to_chars(buf, buf + kNumberRoom, static_cast<long long>(value));
        return static_cast<qsizetype>(res.ptr - buf);
    }
    const int precision = std::clamp(decimals, 0, 10);
    const auto res = std::to_chars(buf, buf + kNumberRoom, value, std::chars_format::fixed, precision);
    if (res.ec != std::errc()) {
        buf[0] = '0';
        return 1;
    }
    char* end = res.ptr;
    if (precision > 0) {
        while (end > buf && end[-1] == '0') {
            --end;
        }
        if (end > buf && end[-1] == '.') {
            --end;
        }
    }
    if (buf[0] == '-' && std::all_of(buf + 1, end, [](char c) { return c == '0' || c == '.'; })) {
        // Rounded to zero: written without its sign.
        std::memmove(buf, buf + 1, static_cast<size_t>(end - buf - 1));
        --end;
    }
    return static_cast<qsizetype>(end - buf);
}

} // namespace

QByteArray FStr(double value, int decimals) {
    char buf[kNumberRoom];
    return QByteArray(buf, FormatNumber(buf, value, decimals));
}

void AppendNumber(QByteArray& out, double value, int decimals) {
    char buf[kNumberRoom];
    out.append(buf, FormatNumber(buf, value, decimals));
}

QByteArray EncodeStringForPDF(const QString& text) {
    QByteArray out;
    out.reserve(2 + text.size() * 2 + 8);
    out.append(char(0xFE)).append(char(0xFF));
    auto put = [&out](char b) {
        if (b == '\\' || b == '(' || b == ')') {
            out.append('\\');
        }
        out.append(b);
    };
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        put(static_cast<char>(u >> 8));
        put(static_cast<char>(u & 0xFF));
    }
    return out;
}

QByteArray PDFName(const QByteArray& name) {
    static const QByteArray kDelimiters = "()<>[]{}/%#";
    QByteArray out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 32 && u < 127 && !kDelimiters.contains(c)) {
            out += c;
        } else {
            out += '#' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        }
    }
    return out;
}

QByteArray FHex(qint64 value, int digits) {
    const QByteArray hex = QByteArray::number(value, 16).toUpper();
    if (digits <= 0) {
        return hex;
    }
    return (QByteArrayLiteral("0000000000") + hex).right(digits);
}

QByteArray HexString(const QByteArray& bytes) {
    return bytes.toHex().toUpper();
}

double MaxD(const std::vector<double>& values) {
    if (values.empty()) {
        throw OutOfBoundsException(QStringLiteral("MaxD of an empty list"));
    }
    double result = values[0];
    for (const double v : values) {
        if (v > result) {
            result = v;
        }
    }
    return result;
}

namespace {

// A colour component n / 255 as FStr writes it, for every n: colours are
// written for nearly every shape.
const QByteArray& ColorFraction(uint32_t n) {
    static const std::array<QByteArray, 256> fractions = [] {
        std::array<QByteArray, 256> table;
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = FStr(static_cast<double>(i) / 255);
        }
        return table;
    }();
    return fractions[n & 0xFF];
}

} // namespace

void AppendColorString(QByteArray& out, uint32_t color, int colorSpace) {
    const uint32_t r = (color >> 16) & 0xFF;
    const uint32_t g = (color >> 8) & 0xFF;
    const uint32_t b = color & 0xFF;
    if (colorSpace == 0) {
        Append(out, ColorFraction(r), ' ', ColorFraction(g), ' ', ColorFraction(b));
    } else if (colorSpace == 1) {
        const uint32_t c = 255 - r, m = 255 - g, y = 255 - b;
        const uint32_t k = std::min({c, m, y});
        Append(out, ColorFraction(c - k), ' ', ColorFraction(m - k), ' ', ColorFraction(y - k), ' ', ColorFraction(k));
    }
}

QByteArray GetColorString(uint32_t color, int colorSpace) {
    QByteArray out;
    AppendColorString(out, color, colorSpace);
    return out;
}

void AppendPDFColorCode(QByteArray& out, bool fill, uint32_t fillColor, bool stroke, uint32_t strokeColor,
                        int colorSpace, PDFGraphicsState& state) {
    if (colorSpace != 0 && colorSpace != 1) {
        return;
    }
    if (fill) {
        QByteArray& code = state.CodeBuffer();
        AppendColorString(code, fillColor, colorSpace);
        code += colorSpace == 0 ? " rg" : " k";
        state.Process(out, code, PDFGraphicsState::kFillColor);
    }
    if (stroke) {
        QByteArray& code = state.CodeBuffer();
        AppendColorString(code, strokeColor, colorSpace);
        code += colorSpace == 0 ? " RG" : " K";
        state.Process(out, code, PDFGraphicsState::kStrokeColor);
    }
}

QByteArray GetPDFColorCode(bool fill, uint32_t fillColor, bool stroke, uint32_t strokeColor, int colorSpace,
                           PDFGraphicsState& state) {
    QByteArray out;
    AppendPDFColorCode(out, fill, fillColor, stroke, strokeColor, colorSpace, state);
    return out;
}

static PDFMatrix Translation(const PDFVector& v) {
    return PDFMatrix(1, 0, 0, 1, v.X, v.Y);
}

std::optional<PDFVector> AppendRotationCode(double rotation, const std::optional<PDFVector>& point,
                                            std::vector<PDFMatrix>& list) {
    if (rotation == 0) {
        return std::nullopt;
    }
    if (!point) {
        throw NilObjectException(QStringLiteral("A rotation needs a point of rotation."));
    }
    const double s = std::sin(rotation);
    const double c = std::cos(rotation);
    if (point->X != 0 || point->Y != 0) {
        list.push_back(Translation(*point));
    }
    list.emplace_back(c, s, -s, c, 0, 0);
    return point;
}

std::optional<PDFVector> AppendScalingCode(const std::optional<PDFVector>& scale, const std::optional<PDFVector>& point,
                                           std::vector<PDFMatrix>& list) {
    if (!scale) {
        throw NilObjectException(QStringLiteral("A scaling needs its factors."));
    }
    if (scale->X == 1 && scale->Y == 1) {
        return std::nullopt;
    }
    if (!point) {
        throw NilObjectException(QStringLiteral("A scaling needs a fixed point."));
    }
    if (point->X != 0 || point->Y != 0) {
        list.push_back(Translation(*point));
    }
    list.emplace_back(scale->X, 0, 0, scale->Y, 0, 0);
    return point;
}

PDFMatrix GetTransformMatrix(const std::optional<PDFVector>& position, double height, double rotation,
                             const std::optional<PDFVector>& pointOfRotation, const std::optional<PDFVector>& scale,
                             const std::optional<PDFVector>& pointOfScale, const std::optional<PDFVector>& size) {
    const bool rotating = pointOfRotation.has_value() && rotation != 0;
    const bool scaling = scale.has_value() && (scale->X != 1 || scale->Y != 1) && pointOfScale.has_value();
    const PDFVector p = position ? PDFVector(position->X, height - position->Y) : PDFVector(0, height);
    if (!rotating && !scaling && !size) {
        // Most content is only moved: the same product without a list.
        return Translation(p) * PDFMatrix();
    }
    std::vector<PDFMatrix> list;
    std::optional<PDFVector> r, s;
    if (pointOfRotation) {
        r = PDFVector(pointOfRotation->X, height - pointOfRotation->Y);
    }
    if (pointOfScale) {
        s = PDFVector(pointOfScale->X, height - pointOfScale->Y);
    }
    std::optional<PDFVector> anchor;
    if (!rotating && !scaling) {
        list.push_back(Translation(p));
    } else if (rotating && !scaling) {
        anchor = AppendRotationCode(rotation, r, list);
    } else if (!rotating && scaling) {
        anchor = AppendScalingCode(scale, s, list);
    } else {
        AppendRotationCode(rotation, r, list);
        AppendScalingCode(scale, *s - *r, list);
        anchor = s;
    }
    if (anchor && !p.Equals(anchor)) {
        list.push_back(Translation(p - *anchor));
    }
    if (size) {
        list.emplace_back(size->X, 0, 0, size->Y, 0, 0);
    }
    PDFMatrix result;
    for (const PDFMatrix& m : list) {
        result = m * result;
    }
    return result;
}

QByteArray GetTransformCode(const std::optional<PDFVector>& position, double height, double rotation,
                            const std::optional<PDFVector>& pointOfRotation, const std::optional<PDFVector>& scale,
                            const std::optional<PDFVector>& pointOfScale, const std::optional<PDFVector>& size) {
    return GetTransformMatrix(position, height, rotation, pointOfRotation, scale, pointOfScale, size).PDFCode(false);
}

} // namespace PDFUtil
