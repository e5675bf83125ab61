#pragma once
// The common base of everything drawn on a PDF page, and of the shapes drawn
// with a stroke and a fill.
//
// PDFContentBase keeps what every object has (rotation, scale, their pivots and
// the colour space) and turns every other operation of PDFPageContentObject
// into a protected hook that a concrete class supplies. A hook nobody supplies
// yields a fixed default: nothing, 0 or no point. So a line answers GetWidth
// with 0 while a group or a table measures itself.
//
// PDFVectorShapeBase adds the stroke, fill, dash and line settings and writes
// them through the page's PDFGraphicsState, so that a setting already in force
// is not written again.
//
// Objects are built and written on whichever thread renders the report; they
// keep no locks. Nothing is validated: odd values are written as given.

#include "pdf/PDFContent.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <optional>

class PDFContentBase : public PDFPageContentObject {
public:
    double Rotation() const override { return mRotation; }
    void SetRotation(double value) override { mRotation = value; }
    int ColorSpace() const override { return mColorSpace; }
    void SetColorSpace(int value) override { mColorSpace = value; }
    PDFVectorPtr PointOfRotation() const override { return mPointOfRotation; }
    void SetPointOfRotation(PDFVectorPtr value) override { mPointOfRotation = std::move(value); }
    PDFVectorPtr Scale() const override { return mScale; }
    void SetScale(PDFVectorPtr value) override { mScale = std::move(value); }
    PDFVectorPtr PointOfScale() const override { return mPointOfScale; }
    void SetPointOfScale(PDFVectorPtr value) override { mPointOfScale = std::move(value); }

    void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override {
        AddObjects(objects, resources, embedFonts);
    }
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                           PDFGraphicsState& state) override {
        return GetPDFCode(xobjects, pageHeight, state);
    }
    void _AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                        PDFGraphicsState& state) override {
        AppendPDFCode(out, xobjects, pageHeight, state);
    }
    void _ClearReferences() override { ClearReferences(); }
    void AdjustLeft(double delta) override { AdjustLeftEvent(delta); }
    void AdjustTop(double delta) override { AdjustTopEvent(delta); }
    PDFVectorPtr GetTopLeftPoint() override { return GetPointTopLeft(); }
    PDFVectorPtr GetTopRightPoint() override { return GetPointTopRight(); }
    PDFVectorPtr GetBottomLeftPoint() override { return GetPointBottomLeft(); }
    PDFVectorPtr GetBottomRightPoint() override { return GetPointBottomRight(); }
    PDFVectorPtr GetCenterPoint() override { return GetPointCenter(); }
    double GetWidth() override { return GetObjectWidth(); }
    double GetHeight() override { return GetObjectHeight(); }
    double GetLeft() override { return GetObjectLeft(); }
    double GetTop() override { return GetObjectTop(); }

protected:
    PDFContentBase() = default;

    // The hooks. Defaults: nothing happens, the empty code, no point, 0.
    virtual void AddObjects(PDFObjectArray&, PDFResourcesDictionary&, bool) {}
    virtual void AdjustLeftEvent(double) {}
    virtual void AdjustTopEvent(double) {}
    virtual PDFVectorPtr GetPointTopRight() { return {}; }
    virtual PDFVectorPtr GetPointTopLeft() { return {}; }
    virtual PDFVectorPtr GetPointBottomLeft() { return {}; }
    virtual PDFVectorPtr GetPointBottomRight() { return {}; }
    virtual PDFVectorPtr GetPointCenter() { return {}; }
    virtual QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState&) {
        return {};
    }
    // GetPDFCode appended to `out`. Containers and the objects written most
    // often override it and answer GetPDFCode with AppendedCode.
    virtual void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                               double pageHeight, PDFGraphicsState& state) {
        out += GetPDFCode(xobjects, pageHeight, state);
    }
    // What AppendPDFCode appends to an empty code.
    QByteArray AppendedCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                            PDFGraphicsState& state) {
        QByteArray code;
        AppendPDFCode(code, xobjects, pageHeight, state);
        return code;
    }
    virtual void ClearReferences() {}
    virtual double GetObjectHeight() { return 0; }
    virtual double GetObjectWidth() { return 0; }
    virtual double GetObjectLeft() { return 0; }
    virtual double GetObjectTop() { return 0; }

    // The pivots a drawing uses: the ones set, else the object's centre.
    PDFVectorPtr RotationPivot() { return mPointOfRotation ? mPointOfRotation : GetCenterPoint(); }
    PDFVectorPtr ScalePivot() { return mPointOfScale ? mPointOfScale : GetCenterPoint(); }
    // The object's rotation and scale about those pivots, placed in an area of
    // the given height, with the origin at `origin` (none: the area's corner).
    PDFMatrix PlacementMatrix(const std::optional<PDFVector>& origin, double pageHeight);
    QByteArray PlacementCode(const std::optional<PDFVector>& origin, double pageHeight);
    void AppendPlacementCode(QByteArray& out, const std::optional<PDFVector>& origin, double pageHeight);

    static std::optional<PDFVector> Opt(const PDFVectorPtr& v) {
        return v ? std::optional<PDFVector>(*v) : std::nullopt;
    }
    static PDFVectorPtr Point(double x, double y) { return std::make_shared<PDFVector>(x, y); }

    double mRotation = 0;
    int mColorSpace = 0;
    PDFVectorPtr mPointOfRotation;
    PDFVectorPtr mScale = std::make_shared<PDFVector>(1.0, 1.0);
    PDFVectorPtr mPointOfScale;
};

// One dash and one gap, and where in that pattern the line starts.
class PDFDashPattern {
public:
    PDFDashPattern(double onLength = 0, double offLength = 0, double offset = 0)
        : OnLength(onLength), OffLength(offLength), Offset(offset) {}

    double OnLength = 0;
    double OffLength = 0;
    double Offset = 0;

    // "[ on off ] offset", or "[ ] 0" (solid) when both lengths are 0.
    QByteArray _GetDashPatternString() const;
    // 0 when all three values are equal, 1 otherwise or for none.
    int Compare(const PDFDashPattern* other) const;
    bool operator==(const PDFDashPattern& other) const { return Compare(&other) == 0; }
};

using PDFDashPatternPtr = std::shared_ptr<PDFDashPattern>;

class PDFVectorShapeBase : public PDFContentBase {
public:
    PDFDashPatternPtr DashPattern() const { return mDashPattern; }
    void SetDashPattern(PDFDashPatternPtr value) { mDashPattern = std::move(value); }
    bool Fill() const { return mFill; }
    void SetFill(bool value) { mFill = value; }
    uint32_t FillColor() const { return mFillColor; }
    void SetFillColor(uint32_t value) { mFillColor = value; }
    // 1 is the even-odd rule; anything else the nonzero winding rule.
    int FillRule() const { return mFillRule; }
    void SetFillRule(int value) { mFillRule = value; }
    int LineCapStyle() const { return mLineCapStyle; }
    void SetLineCapStyle(int value) { mLineCapStyle = value; }
    int LineJoinStyle() const { return mLineJoinStyle; }
    void SetLineJoinStyle(int value) { mLineJoinStyle = value; }
    bool Stroke() const { return mStroke; }
    void SetStroke(bool value) { mStroke = value; }
    uint32_t StrokeColor() const { return mStrokeColor; }
    void SetStrokeColor(uint32_t value) { mStrokeColor = value; }
    double StrokeWidth() const { return mStrokeWidth; }
    void SetStrokeWidth(double value) { mStrokeWidth = value; }

protected:
    PDFVectorShapeBase() = default;

    // Colours, dash and (when stroked) width, cap and join, each only where the
    // page's state does not hold it already. No "q", no path, no line end.
    QByteArray CommonPDFCode(PDFGraphicsState& state) const;
    void AppendCommonPDFCode(QByteArray& out, PDFGraphicsState& state) const;
    // "B", "f", "S" or "n"; "B*" and "f*" for the even-odd rule.
    QByteArray DrawCommand() const { return DrawOperator(); }
    const char* DrawOperator() const;

    PDFDashPatternPtr mDashPattern;
    int mLineCapStyle = 0;
    int mLineJoinStyle = 0;
    uint32_t mStrokeColor = 0x000000;
    double mStrokeWidth = 1.0;
    bool mStroke = true;
    bool mFill = false;
    uint32_t mFillColor = 0xFFFFFF;
    int mFillRule = 0;
};
