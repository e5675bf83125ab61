#pragma once
// Raster pictures on a PDF page.
//
// A page image draws an image XObject of the page's resources. The XObject
// asks the image for its encoding and bytes only when the document's objects
// are written; images that show the very same Picture at the same stored
// display size on one set of resources share one XObject.
//
// Samples are always 8-bit RGB (DeviceRGB), three bytes per pixel, opaque;
// format 1 encodes them as JPEG in memory. An image whose colour space is not
// 0 or 1 makes the write fail (code 11), an image format other than 0 or 1 too
// (code 9), and so does a JPEG encoding that fails.

#include "pdf/PDFContentBase.h"
#include "runtime/Picture.h"

class PDFImageXObject;

class PDFImageBase : public PDFContentBase {
public:
    double Left() const { return mLeft; }
    void SetLeft(double value) { mLeft = value; }
    double Top() const { return mTop; }
    void SetTop(double value) { mTop = value; }
    // 0 or less: the picture's own pixel size.
    double DisplayWidth() const { return mDisplayWidth; }
    void SetDisplayWidth(double value) { mDisplayWidth = value; }
    double DisplayHeight() const { return mDisplayHeight; }
    void SetDisplayHeight(double value) { mDisplayHeight = value; }
    // 0 raw samples, 1 JPEG.
    int ImageFormat() const { return mImageFormat; }
    void SetImageFormat(int value) { mImageFormat = value; }

    // The stream bytes the XObject writes.
    QByteArray _ImageData() { return GetImageData(); }
    // Whether the other image may share this one's XObject.
    bool _Matches(const PDFImageBase& other) const { return Matches(other); }

protected:
    PDFImageBase(double left, double top, double displayWidth, double displayHeight);

    void AdjustLeftEvent(double delta) override { mLeft += delta; }
    void AdjustTopEvent(double delta) override { mTop += delta; }
    void ClearReferences() override { mXObject.reset(); }

    virtual QByteArray GetImageData() { return {}; }
    virtual bool Matches(const PDFImageBase&) const { return false; }

    double mLeft = 0;
    double mTop = 0;
    double mDisplayWidth = 0;
    double mDisplayHeight = 0;
    int mImageFormat = 0;
    std::shared_ptr<PDFXObject> mXObject;
};

class PDFPictureImage : public PDFImageBase {
public:
    // A display size of 0 draws the picture at its pixel size (a pixel is a point).
    PDFPictureImage(PicturePtr picture, double left, double top, double displayWidth = 0, double displayHeight = 0);
    ~PDFPictureImage() override;

    // The picture drawn; may be none (then nothing is drawn or registered).
    PicturePtr Image;

    // Replaces Image with the pixels of a Targa file; 0 on success, else the
    // reader's code (TGAPicture::Result), and Image stays as it was.
    int LoadTGA(const QString& path);

protected:
    PDFVectorPtr GetPointBottomLeft() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointCenter() override;
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointTopRight() override;
    void AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override;
    QByteArray GetImageData() override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    double GetObjectHeight() override { return EffectiveHeight(); }
    double GetObjectLeft() override { return mLeft; }
    double GetObjectTop() override { return mTop; }
    double GetObjectWidth() override { return EffectiveWidth(); }
    bool Matches(const PDFImageBase& other) const override;

    // Width × height × 3 bytes, rows from the top, red, green, blue.
    QByteArray CreateMemoryblockWithBitmapData() const;
    double EffectiveWidth() const;
    double EffectiveHeight() const;

private:
    class Samples;
    std::shared_ptr<Samples> mSamples;
};
