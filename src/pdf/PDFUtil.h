#pragma once
// Shared helpers of the PDF writer: number and string formatting, colour
// operators and the transforms that place page content.
//
// All PDF text is bytes (QByteArray). The only line end is a single LF (kLF).

#include "pdf/PDFGeometry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class PDFGraphicsState;

namespace PDFUtil {

inline constexpr char kLF = '\n';

// A PDF number: rounded to `decimals` (at most 10, none when 0 or less), "." as
// separator whatever the locale, no exponent, no grouping, no trailing zeros,
// never "-0". NaN and infinities are written as 0.
QByteArray FStr(double value, int decimals = 3);
// FStr appended to `out`, without a temporary.
void AppendNumber(QByteArray& out, double value, int decimals = 3);
inline void AppendPart(QByteArray& out, char c) {
    out.append(c);
}
inline void AppendPart(QByteArray& out, const char* text) {
    out.append(text);
}
inline void AppendPart(QByteArray& out, const QByteArray& text) {
    out.append(text);
}
inline void AppendPart(QByteArray& out, double value) {
    AppendNumber(out, value);
}
inline void AppendPart(QByteArray& out, int value) {
    AppendNumber(out, value);
}
// Content code appended piece by piece: numbers (int, double) as FStr writes
// them with three decimals, characters and texts as they stand.
template <typename... Parts> void Append(QByteArray& out, const Parts&... parts) {
    (AppendPart(out, parts), ...);
}
// The body of a PDF text string: BOM and UTF-16BE, every byte 92, 40 and 41
// preceded by a backslash.
QByteArray EncodeStringForPDF(const QString& text);
// The body of a PDF name (without its "/"): every byte outside "!" … "~", and
// every delimiter and "#", written as "#" and two hexadecimal digits.
QByteArray PDFName(const QByteArray& name);
// Upper-case hexadecimal; with digits > 0 padded with at most ten zeros and cut
// to the rightmost `digits` characters.
QByteArray FHex(qint64 value, int digits);
// Two upper-case hexadecimal digits per byte.
QByteArray HexString(const QByteArray& bytes);
// The largest value (NaN is never taken unless at index 0); an empty list is
// an OutOfBoundsException.
double MaxD(const std::vector<double>& values);

// Colours are 0xRRGGBB; colour space 0 is RGB, 1 CMYK.
QByteArray GetColorString(uint32_t color, int colorSpace);
void AppendColorString(QByteArray& out, uint32_t color, int colorSpace);
// "r g b rg " / "r g b RG " (or k/K), fill first, each through the state.
QByteArray GetPDFColorCode(bool fill, uint32_t fillColor, bool stroke, uint32_t strokeColor, int colorSpace,
                           PDFGraphicsState& state);
void AppendPDFColorCode(QByteArray& out, bool fill, uint32_t fillColor, bool stroke, uint32_t strokeColor,
                        int colorSpace, PDFGraphicsState& state);

// The placement of an object given top-left based geometry in an area of the
// given height (see the class comment of PDFMatrix for the convention): the
// object's own points are stretched by `size`, moved to `position`, scaled about
// `pointOfScale` and turned (radians, counter-clockwise) about `pointOfRotation`.
PDFMatrix GetTransformMatrix(const std::optional<PDFVector>& position, double height, double rotation,
                             const std::optional<PDFVector>& pointOfRotation, const std::optional<PDFVector>& scale,
                             const std::optional<PDFVector>& pointOfScale, const std::optional<PDFVector>& size);
// The same as a "cm " operator, empty for the identity.
QByteArray GetTransformCode(const std::optional<PDFVector>& position, double height, double rotation,
                            const std::optional<PDFVector>& pointOfRotation, const std::optional<PDFVector>& scale,
                            const std::optional<PDFVector>& pointOfScale, const std::optional<PDFVector>& size);
// Building steps; both answer the point (or nothing when they add nothing) and
// raise NilObjectException for a missing operand they need.
std::optional<PDFVector> AppendRotationCode(double rotation, const std::optional<PDFVector>& point,
                                            std::vector<PDFMatrix>& list);
std::optional<PDFVector> AppendScalingCode(const std::optional<PDFVector>& scale, const std::optional<PDFVector>& point,
                                           std::vector<PDFMatrix>& list);

} // namespace PDFUtil
