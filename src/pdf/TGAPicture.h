#pragma once
// Reads Truevision TGA (Targa) files: true-colour images of 24 or 32 bits per
// pixel, stored plainly (image type 2) or run-length encoded (type 10).
//
// The reader is its own pixel buffer: after a successful LoadFile, Data() holds
// Width × Height pixels of 3 or 4 bytes, rows in the order the file stores
// them (FlipVertical tells which), each pixel blue-green-red(-alpha) after a
// plain load and red-green-blue(-alpha) after a run-length encoded one
// (InRGBOrder tells which). Pixel() hides both orders.
//
// Files are outside input: sizes are computed in 64 bits and capped, the file
// must hold the bytes an image needs before any buffer is made, and packets are
// bounded on both their input and their output.

#include <QByteArray>
#include <QString>
#include <cstdint>

class TGAPicture {
public:
    // Result codes of LoadFile.
    enum Result {
        kLoaded = 0,
        kCannotOpen = 1,
        kTruncated = 2, // short header, or pixel data missing or cut short
        kUnsupportedType = 3,
        kBadSize = 4, // width or height 0, a depth other than 24 or 32, or too many pixels
    };
    // The largest image accepted, in pixels.
    static constexpr qint64 kMaxPixels = qint64(1) << 27;

    TGAPicture() = default;

    // With dropAlpha, a 32-bit image is held at 3 bytes per pixel.
    int LoadFile(const QString& path, bool dropAlpha);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool HasAlphaChannel() const { return mBytesPerPixel == 4; }
    int BytesPerPixel() const { return mBytesPerPixel; }
    bool InRGBOrder() const { return mInRGBOrder; }
    bool FlipVertical() const { return mFlipVertical; }
    const QByteArray& Data() const { return mData; }

    // Exchanges the first and third byte of every pixel and turns InRGBOrder over.
    void SwapRedAndBlueBytes();
    // The image's own colour (0xRRGGBB) of column x, row y counted from the top
    // left; 0 outside the image.
    uint32_t Pixel(int x, int y) const;
    // The pixels in blue-green-red(-alpha) order: the buffer itself when it is
    // held so, else a converted copy.
    QByteArray GetBGRMemoryBlock() const;

protected:
    int LoadUncompressedTGA(const QByteArray& data, bool dropAlpha);
    int LoadCompressedTGA(const QByteArray& data, bool dropAlpha);

    QByteArray mData;
    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerPixel = 0;
    bool mInRGBOrder = false;
    bool mFlipVertical = false;
};
