#include "pdf/PDFUtil.h"

#include "pdf/PDFGraphicsState.h"
#include "runtime/RuntimeException.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace PDFUtil {

QByteArray FStr(double value, int decimals) {
    if (!std::isfinite(value)) {
        return QByteArrayLiteral("0");
    }
    const int precision = std::clamp(decimals, 0, 10);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, precision);
    if (res.ec != std::errc()) {
        return QByteArrayLiteral("0");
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
    QByteArray out(buf, static_cast<qsizetype>(end - buf));
    if (out.startsWith('-')) {
        bool allZero = true;
        for (qsizetype i = 1; i < out.size(); ++i) {
            if (out[i] != '0' && out[i] != '.') {
                allZero = false;
                break;
            }
        }
        if (allZero) {
            out.remove(0, 1);
        }
    }
    return out;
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

QByteArray GetColorString(uint32_t color, int colorSpace) {
    const double r = (color >> 16) & 0xFF;
    const double g = (color >> 8) & 0xFF;
    const double b = color & 0xFF;
    if (colorSpace == 0) {
        return FStr(r / 255) + ' ' + FStr(g / 255) + ' ' + FStr(b / 255);
    }
    if (colorSpace == 1) {
        const double c = 255 - r, m = 255 - g, y = 255 - b;
        const double k = std::min({c, m, y});
        return FStr((c - k) / 255) + ' ' + FStr((m - k) / 255) + ' ' + FStr((y - k) / 255) + ' ' + FStr(k / 255);
    }
    return {};
}

QByteArray GetPDFColorCode(bool fill, uint32_t fillColor, bool stroke, uint32_t strokeColor, int colorSpace,
                           PDFGraphicsState& state) {
    QByteArray op;
    if (colorSpace == 0) {
        op = "rg";
    } else if (colorSpace == 1) {
        op = "k";
    } else {
        return {};
    }
    QByteArray result;
    if (fill) {
        result += state.Process(GetColorString(fillColor, colorSpace) + ' ' + op, PDFGraphicsState::kFillColor);
    }
    if (stroke) {
        result +=
            state.Process(GetColorString(strokeColor, colorSpace) + ' ' + op.toUpper(), PDFGraphicsState::kStrokeColor);
    }
    return result;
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
    std::vector<PDFMatrix> list;
    const bool rotating = pointOfRotation.has_value() && rotation != 0;
    const bool scaling = scale.has_value() && (scale->X != 1 || scale->Y != 1) && pointOfScale.has_value();
    const PDFVector p = position ? PDFVector(position->X, height - position->Y) : PDFVector(0, height);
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
