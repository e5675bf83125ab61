#pragma once
// What a page asks of the objects drawn on it, and what an image XObject asks of
// the image it writes. Page content (shapes, pictures, text boxes) implements
// these.

#include "pdf/PDFGeometry.h"
#include "pdf/PDFObject.h"

#include <QByteArray>
#include <memory>
#include <vector>

class PDFGraphicsState;
class PDFXObject;

// Points and factor pairs that content objects hold by reference: a caller that
// keeps the vector it handed over (or got back) moves or scales the object.
// None (nullptr) means "not given".
using PDFVectorPtr = std::shared_ptr<PDFVector>;

class PDFPageContentObject {
public:
    virtual ~PDFPageContentObject() = default;
    // Registers fonts and images in the page's resources and appends the objects
    // they need.
    virtual void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) = 0;
    // The content-stream code, lines ended by LF. Coordinates are top-left based
    // in the page's visible area; `pageHeight` turns them upward.
    virtual QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                   PDFGraphicsState& state) = 0;
    // The same code appended to `out`: containers write their members straight
    // into the page's stream instead of each building a copy of the whole.
    virtual void _AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects,
                                double pageHeight, PDFGraphicsState& state) {
        out += _GetPDFCode(xobjects, pageHeight, state);
    }
    virtual void _ClearReferences() {}
    // 0 RGB, 1 CMYK; any other value writes no colour operators.
    virtual int ColorSpace() const { return 0; }
    virtual void SetColorSpace(int) {}

    // Geometry in the top-left system of the area the object is placed in
    // (points, y downwards). Objects that do not measure themselves answer 0
    // and no point; those that cannot move ignore the adjustments.
    virtual void AdjustLeft(double) {}
    virtual void AdjustTop(double) {}
    virtual double GetLeft() { return 0; }
    virtual double GetTop() { return 0; }
    virtual double GetWidth() { return 0; }
    virtual double GetHeight() { return 0; }
    virtual PDFVectorPtr GetTopLeftPoint() { return {}; }
    virtual PDFVectorPtr GetTopRightPoint() { return {}; }
    virtual PDFVectorPtr GetBottomLeftPoint() { return {}; }
    virtual PDFVectorPtr GetBottomRightPoint() { return {}; }
    virtual PDFVectorPtr GetCenterPoint() { return {}; }

    // Radians, counter-clockwise as seen on the page, about PointOfRotation.
    virtual double Rotation() const { return 0; }
    virtual void SetRotation(double) {}
    virtual PDFVectorPtr PointOfRotation() const { return {}; }
    virtual void SetPointOfRotation(PDFVectorPtr) {}
    // Horizontal and vertical factors about PointOfScale.
    virtual PDFVectorPtr Scale() const { return {}; }
    virtual void SetScale(PDFVectorPtr) {}
    virtual PDFVectorPtr PointOfScale() const { return {}; }
    virtual void SetPointOfScale(PDFVectorPtr) {}
};

class PDFImage {
public:
    virtual ~PDFImage() = default;
    // 0 raw 8-bit samples, 1 JPEG data.
    virtual int ImageFormat() const = 0;
    // 0 DeviceRGB, 1 DeviceCMYK.
    virtual int ColorSpace() const = 0;
    // Raw: width × height × (3 or 4) bytes, rows from the top. JPEG: the file's bytes.
    virtual QByteArray _ImageData() = 0;
    // True when `other` may share this image's XObject.
    virtual bool _Matches(const PDFImage& other) const = 0;
    // Drops the image's link to its XObject after a write.
    virtual void _ClearReferences() {}
};
