/*
 * Draws a raster picture on a page through an image XObject and supplies the bytes of that
 * XObject. In the resource pass AddObjects registers the nested Samples adapter and keeps the
 * XObject it gets back; in the content pass GetPDFCode looks the same XObject up again to name it.
 * When the XObject asks the adapter for format or bytes, the adapter passes the question on to its
 * image. Without an Image nothing is registered or drawn.
 */
#include "pdf/PDFPictureImage.h"

#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentException.h"
#include "pdf/PDFStrings.h"
#include "pdf/PDFUtil.h"
#include "pdf/TGAPicture.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cstring>

using PDFUtil::FStr;
using PDFUtil::kLF;

PDFImageBase::PDFImageBase(double left, double top, double displayWidth, double displayHeight) {
    SetLeft(left);
    SetTop(top);
    SetDisplayWidth(displayWidth);
    SetDisplayHeight(displayHeight);
}

// What the image XObject sees of a page image. It is kept apart from the page
// image so that the XObject is told the colour space of the samples (always
// RGB) while the content object keeps the colour space it was given.
class PDFPictureImage::Samples : public PDFImage {
public:
    explicit Samples(PDFPictureImage* picture) : owner(picture) {}
    int ImageFormat() const override { return owner ? owner->ImageFormat() : 0; }
    int ColorSpace() const override {
        // The qualified call reads the setting stored on the image. 0 and 1 both become 0, because
        // GetImageData converts to RGB whatever the picture held; another value, such as 2, passes
        // through unchanged and is not hidden from the XObject.
        const int cs = owner ? owner->PDFContentBase::ColorSpace() : 0;
        return cs == 0 || cs == 1 ? 0 : cs;
    }
    QByteArray _ImageData() override { return owner ? owner->_ImageData() : QByteArray(); }
    bool _Matches(const PDFImage& other) const override {
        // The cast gives null for another kind of PDFImage, so only two adapters whose images both
        // still exist can match.
        const auto* o = dynamic_cast<const Samples*>(&other);
        return owner && o && o->owner && owner->_Matches(*o->owner);
    }
    void _ClearReferences() override {
        if (owner) {
            owner->_ClearReferences();
        }
    }
    // Not owning: the image holds its Samples by shared pointer, and a shared pointer back would
    // keep both alive for good. Null once the image is destroyed, so each method checks it first.
    PDFPictureImage* owner;
};

PDFPictureImage::PDFPictureImage(PicturePtr picture, double left, double top, double displayWidth, double displayHeight)
    : PDFImageBase(left, top, displayWidth, displayHeight), Image(std::move(picture)),
      mSamples(std::make_shared<Samples>(this)) {
    SetImageFormat(0);
}

PDFPictureImage::~PDFPictureImage() {
    // Other holders of the shared Samples can outlive the image. Clearing the back pointer makes
    // the adapter report format 0 and empty data from here on instead of reaching into a destroyed
    // object.
    mSamples->owner = nullptr;
}

// Width and height fall back to pixels separately, without keeping proportions: a 50 by 40 picture
// with display width 200 and height 0 is drawn 200 by 40. Without an Image the stored value is
// returned even when it is 0 or negative.
double PDFPictureImage::EffectiveWidth() const {
    if (mDisplayWidth > 0 || !Image) {
        return mDisplayWidth;
    }
    return Image->Width();
}

double PDFPictureImage::EffectiveHeight() const {
    if (mDisplayHeight > 0 || !Image) {
        return mDisplayHeight;
    }
    return Image->Height();
}

PDFVectorPtr PDFPictureImage::GetPointTopLeft() {
    return Point(mLeft, mTop);
}

PDFVectorPtr PDFPictureImage::GetPointTopRight() {
    return Point(mLeft + EffectiveWidth(), mTop);
}

PDFVectorPtr PDFPictureImage::GetPointBottomLeft() {
    return Point(mLeft, mTop + EffectiveHeight());
}

PDFVectorPtr PDFPictureImage::GetPointBottomRight() {
    return Point(mLeft + EffectiveWidth(), mTop + EffectiveHeight());
}

PDFVectorPtr PDFPictureImage::GetPointCenter() {
    return Point(mLeft + EffectiveWidth() / 2, mTop + EffectiveHeight() / 2);
}

bool PDFPictureImage::Matches(const PDFImageBase& other) const {
    const auto* o = dynamic_cast<const PDFPictureImage*>(&other);
    // Compares the stored sizes, not the effective ones: display width 0 and display width 50 on
    // the same 50 pixel wide picture do not match. Image is compared by pointer, so equal pixels
    // in two Picture objects do not match either.
    return o && o->mDisplayWidth == mDisplayWidth && o->mDisplayHeight == mDisplayHeight && o->Image == Image;
}

void PDFPictureImage::AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool) {
    if (!Image) {
        return;
    }
    // Registered with the pixel size, which describes the samples; the display size enters only
    // through the transform in GetPDFCode.
    const int index = resources.RegisterImage(objects, mSamples, Image->Width(), Image->Height());
    mXObject = resources.XObjects[static_cast<size_t>(index)];
}

QByteArray PDFPictureImage::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                       PDFGraphicsState&) {
    if (!Image) {
        return {};
    }
    // The position in the list forms the resource name, so it is looked up at writing time: an
    // XObject found third is drawn as /XObj2.
    const auto it = std::find(xobjects.begin(), xobjects.end(), mXObject);
    if (!mXObject || it == xobjects.end()) {
        // Not registered on this page's resources: naming any XObject would be wrong.
        return {};
    }
    const double w = EffectiveWidth();
    const double h = EffectiveHeight();
    const PDFVectorPtr scale = mScale ? mScale : Point(1, 1);
    const PDFVectorPtr scalePivot = mPointOfScale ? mPointOfScale : GetTopLeftPoint();
    // PDF draws an image into a unit square whose origin is its lower left corner. That is why the
    // position passed is the bottom edge, mTop + h, and why the size w by h is part of the
    // transform.
    const QByteArray transform =
        PDFUtil::GetTransformCode(PDFVector(mLeft, mTop + h), pageHeight, mRotation, Opt(RotationPivot()), Opt(scale),
                                  Opt(scalePivot), PDFVector(w, h));
    return "q " + transform + "/XObj" + FStr(static_cast<double>(it - xobjects.begin())) + " Do Q" + kLF;
}

QByteArray PDFPictureImage::GetImageData() {
    if (mImageFormat == 0) {
        return CreateMemoryblockWithBitmapData();
    }
    if (mImageFormat == 1) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // Converting to RGB888 first drops any alpha channel and gives the encoder three colour
        // components, in line with the colour space Samples reports.
        if (!Image || !writer.write(Image->Image().convertToFormat(QImage::Format_RGB888))) {
            // The filter was chosen already; raw bytes under it would be a broken image.
            throw PDFDocumentException(PDFStrings::kNotEncodedAsJPEG().arg(writer.errorString()), 9);
        }
        return jpeg;
    }
    throw PDFDocumentException(PDFStrings::kInvalidImageFormat().arg(QString::fromLatin1(FStr(mImageFormat))), 9);
}

QByteArray PDFPictureImage::CreateMemoryblockWithBitmapData() const {
    if (!Image) {
        return {};
    }
    const QImage rgb = Image->Image().convertToFormat(QImage::Format_RGB888);
    // QImage pads scan lines to a multiple of four bytes, while the stream needs rows without
    // gaps. At a width of 5 pixels a row has 15 sample bytes in a 16 byte line, so rows are copied
    // one by one and the padding is left behind.
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    QByteArray out(rowBytes * rgb.height(), Qt::Uninitialized);
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(out.data() + y * rowBytes, rgb.constScanLine(y), static_cast<size_t>(rowBytes));
    }
    return out;
}

int PDFPictureImage::LoadTGA(const QString& path) {
    TGAPicture reader;
    const int result = reader.LoadFile(path, false);
    if (result != TGAPicture::kLoaded) {
        return result;
    }
    QImage image(reader.Width(), reader.Height(), QImage::Format_RGB32);
    for (int y = 0; y < reader.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < reader.Width(); ++x) {
            // Sets the alpha byte to full, so the pixel is opaque whatever the reader has in those
            // bits.
            line[x] = 0xFF000000u | reader.Pixel(x, y);
        }
    }
    auto picture = Picture::FromImage(image);
    // Image is assigned only after this last check, so a failure at any step leaves the previous
    // picture in place.
    if (!picture) {
        return TGAPicture::kBadSize;
    }
    Image = std::move(picture);
    return TGAPicture::kLoaded;
}
