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

void PDFContentBase::AppendPlacementCode(QByteArray& out, const std::optional<PDFVector>& origin, double pageHeight) {
    PlacementMatrix(origin, pageHeight).AppendPDFCode(out, false);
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
    QByteArray out;
    AppendCommonPDFCode(out, state);
    return out;
}

void PDFVectorShapeBase::AppendCommonPDFCode(QByteArray& out, PDFGraphicsState& state) const {
    PDFUtil::AppendPDFColorCode(out, mFill, mFillColor, mStroke, mStrokeColor, ColorSpace(), state);
    if (mDashPattern) {
        QByteArray& code = state.CodeBuffer();
        code += mDashPattern->_GetDashPatternString();
        code += " d";
        state.Process(out, code, PDFGraphicsState::kDashPattern);
    } else {
        state.Process(out, "[ ] 0 d", PDFGraphicsState::kDashPattern);
    }
    if (mStroke) {
        QByteArray& width = state.CodeBuffer();
        PDFUtil::Append(width, mStrokeWidth, " w");
        state.Process(out, width, PDFGraphicsState::kLineWidth);
        QByteArray& cap = state.CodeBuffer();
        PDFUtil::Append(cap, mLineCapStyle, " J");
        state.Process(out, cap, PDFGraphicsState::kLineCap);
        QByteArray& join = state.CodeBuffer();
        PDFUtil::Append(join, mLineJoinStyle, " j");
        state.Process(out, join, PDFGraphicsState::kLineJoin);
    }
}

const char* PDFVectorShapeBase::DrawOperator() const {
    const bool evenOdd = mFillRule == 1;
    if (mFill) {
        return mStroke ? (evenOdd ? "B*" : "B") : (evenOdd ? "f*" : "f");
    }
    return mStroke ? "S" : "n";
}
