#include "pdf/PDFContentBase.h"

#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"

using PDFUtil::FStr;

PDFMatrix PDFContentBase::PlacementMatrix(const std::optional<PDFVector>& origin, double pageHeight) {
    // A pivot counts only for a rotation or a scale; the object's centre (a
    // measurement of the whole object) is found only when one is in force.
    const bool rotating = mRotation != 0;
    const bool scaling = mScale && (mScale->X != 1 || mScale->Y != 1);
    return PDFUtil::GetTransformMatrix(origin, pageHeight, mRotation, rotating ? Opt(RotationPivot()) : std::nullopt,
                                       Opt(mScale), scaling ? Opt(ScalePivot()) : std::nullopt, std::nullopt);
}

QByteArray PDFContentBase::PlacementCode(const std::optional<PDFVector>& origin, double pageHeight) {
    return PlacementMatrix(origin, pageHeight).PDFCode(false);
}

QByteArray PDFDashPattern::_GetDashPatternString() const {
    if (OnLength == 0 && OffLength == 0) {
        return QByteArrayLiteral("[ ] 0");
    }
    return "[ " + FStr(OnLength) + ' ' + FStr(OffLength) + " ] " + FStr(Offset);
}

int PDFDashPattern::Compare(const PDFDashPattern* other) const {
    if (!other) {
        return 1;
    }
    return OnLength == other->OnLength && OffLength == other->OffLength && Offset == other->Offset ? 0 : 1;
}

QByteArray PDFVectorShapeBase::CommonPDFCode(PDFGraphicsState& state) const {
    QByteArray out = PDFUtil::GetPDFColorCode(mFill, mFillColor, mStroke, mStrokeColor, ColorSpace(), state);
    out += state.Process(mDashPattern ? mDashPattern->_GetDashPatternString() + " d" : QByteArray("[ ] 0 d"),
                         PDFGraphicsState::kDashPattern);
    if (mStroke) {
        out += state.Process(FStr(mStrokeWidth) + " w", PDFGraphicsState::kLineWidth);
        out += state.Process(QByteArray::number(mLineCapStyle) + " J", PDFGraphicsState::kLineCap);
        out += state.Process(QByteArray::number(mLineJoinStyle) + " j", PDFGraphicsState::kLineJoin);
    }
    return out;
}

QByteArray PDFVectorShapeBase::DrawCommand() const {
    const char* star = mFillRule == 1 ? "*" : "";
    if (mFill) {
        return QByteArray(mStroke ? "B" : "f") + star;
    }
    return mStroke ? "S" : "n";
}
