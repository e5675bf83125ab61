#pragma once
// Small page content, images and checks shared by the PDF tests.

#include "TestSupport.h"
#include "pdf/PDFContent.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentException.h"
#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace pdftest {

// Bytes from their values.
inline QByteArray ByteValues(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

// Content that writes fixed code (through the graphics state for its colour).
class CodeContent : public PDFPageContentObject {
public:
    explicit CodeContent(QByteArray code, uint32_t fill = 0x000000) : mCode(std::move(code)), mFill(fill) {}
    void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary&, bool) override {
        if (onAdd) {
            onAdd(objects);
        }
    }
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState& state) override {
        return PDFUtil::GetPDFColorCode(true, mFill, false, 0, 0, state) + mCode;
    }
    std::function<void(PDFObjectArray&)> onAdd;

private:
    QByteArray mCode;
    uint32_t mFill;
};

// An image with given samples.
class TestImage : public PDFImage {
public:
    TestImage(QByteArray samples, int imageFormat = 0, int imageColorSpace = 0)
        : data(std::move(samples)), format(imageFormat), colorSpace(imageColorSpace) {}
    int ImageFormat() const override { return format; }
    int ColorSpace() const override { return colorSpace; }
    QByteArray _ImageData() override { return data; }
    bool _Matches(const PDFImage& other) const override { return &other == this; }
    QByteArray data;
    int format;
    int colorSpace;
};

// Draws an image stretched over a rectangle of the visible area.
class ImageContent : public PDFPageContentObject {
public:
    ImageContent(std::shared_ptr<PDFImage> image, int pxWidth, int pxHeight, double left, double top, double w,
                 double h)
        : mImage(std::move(image)), mPxW(pxWidth), mPxH(pxHeight), mLeft(left), mTop(top), mW(w), mH(h) {}
    void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool) override {
        mIndex = resources.RegisterImage(objects, mImage, mPxW, mPxH);
    }
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                           PDFGraphicsState&) override {
        return "q " +
               PDFUtil::GetTransformCode(PDFVector(mLeft, mTop + mH), pageHeight, 0, std::nullopt, std::nullopt,
                                         std::nullopt, PDFVector(mW, mH)) +
               "/XObj" + PDFUtil::FStr(mIndex) + " Do Q\n";
    }

private:
    std::shared_ptr<PDFImage> mImage;
    int mPxW, mPxH;
    double mLeft, mTop, mW, mH;
    int mIndex = -1;
};

// Writes bytes to a file in the test's home and answers its path.
QString WriteTemp(const QString& name, const QByteArray& bytes);
// qpdf --check, pdfinfo (page count, page size) and a Ghostscript rendering that
// stops on any error; each failure is reported with the tool's output.
void ExpectValidPdf(const QString& path, int pages);
// The text pdftotext extracts (raw order).
QString ExtractText(const QString& path);

// One page of 612 × 792 points (visible height 752 with the default margins
// of 20 on every side) holding the given content, written to a file in the
// test's home; answers its path, empty when the write failed.
QString WriteContentPage(const QString& name, const std::vector<std::shared_ptr<PDFPageContentObject>>& contents,
                         int margin = 20);
// The page's content stream as a reader sees it (qpdf --qdf, streams decoded).
QByteArray QdfText(const QString& path);
// The first page rendered by pdftoppm at 72 dpi (one pixel per point).
QImage RenderPage(const QString& path);
// True when the pixel's colour is within `tolerance` of the wanted one.
::testing::AssertionResult PixelNear(const QImage& image, int x, int y, QRgb wanted, int tolerance = 40);

} // namespace pdftest
