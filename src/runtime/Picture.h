#pragma once
// An off-screen picture: an opaque colour image, an optional grey mask and a
// drawing context of its own.
//
//  - A new picture starts white everywhere and has no mask. Creating one can
//    fail (a size below 1 or too large): Create answers nullptr then.
//  - The mask is a grey picture of the same size with a Graphics of its own. A
//    mask pixel of grey g gives the colour pixel an opacity of (255 - g) / 255:
//    black is opaque, white transparent. Mask(true) gives a picture without a
//    mask a new all-black (fully opaque) one.
//  - Transparent 1 draws the white pixels of a picture without a mask as
//    see-through; 0 (the default) draws it opaque.
//  - Pictures are shared objects (PicturePtr): every holder sees what another
//    draws into it.
//  - Files are read by Qt's image readers (PNG, JPEG, BMP, GIF...). An alpha
//    channel becomes the mask.

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

class Graphics;
class RGBSurface;
class Picture;

using PicturePtr = std::shared_ptr<Picture>;

class Picture {
    struct Token {};

public:
    // Largest side and area a picture may have; larger requests fail.
    static constexpr int kMaxSide = 32767;
    static constexpr qint64 kMaxPixels = qint64(1) << 27;

    // A new picture, white, without a mask; nullptr when it cannot be made.
    // depth is what Depth() reports (8, 16 or 32 bits per pixel); the pixels are
    // always kept as 24-bit colour.
    static PicturePtr Create(int width, int height, int depth = 32);
    // The picture of an image file; nullptr when the file is missing or is not
    // an image Qt can read. A file with an alpha channel gets a mask (grey =
    // 255 - alpha) unless every pixel is opaque.
    static PicturePtr Open(const QString& path);
    // The picture of an image, split the same way as Open does; nullptr for a
    // null image.
    static PicturePtr FromImage(const QImage& image);

    Picture(Token, QImage colour, int depth);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const;
    int Height() const;
    int Depth() const { return depth_; }

    // The picture's drawing context; the same object on every call.
    ::Graphics* Graphics();
    // The picture's pixel access; the same object on every call. Never nullptr
    // (the pointer form keeps callers' "a picture may have none" tests valid).
    ::RGBSurface* RGBSurface();

    // The mask. With create true a picture without one first gets an all-black
    // mask; with false the answer is nullptr then.
    PicturePtr Mask(bool create = true);
    bool HasMask() const { return mask_ != nullptr; }
    // Replaces the mask (nullptr removes it). A mask of another size is used
    // from its top-left corner; pixels it does not cover stay opaque.
    void SetMask(PicturePtr mask);

    int Transparent() const { return transparent_; }
    void SetTransparent(int transparent) { transparent_ = transparent; }

    // The colour pixels, opaque (Format_RGB32), with everything drawn so far.
    QImage Image();
    // The colour with the mask (or Transparent) applied as alpha
    // (Format_ARGB32_Premultiplied). This is what drawing the picture puts down.
    QImage ComposedImage();

    // A new picture with a copy of the pixels, mask and Transparent setting.
    PicturePtr Copy();
    // A new picture of the given size with image and mask scaled smoothly;
    // nullptr when that size cannot be made.
    PicturePtr Scaled(int width, int height);

    // Writes the composed image (PNG unless the suffix says otherwise);
    // answers false when the file could not be written.
    bool Save(const QString& path);

    // The colour image for writing single pixels (RGBSurface); ends pending
    // drawing first and marks the picture changed.
    QImage& RawImage();

private:
    void FlushDrawing();
    // Grows with every change to the pixels, the mask or Transparent.
    quint64 ContentGeneration();

    QImage colour_;
    int depth_ = 32;
    int transparent_ = 0;
    PicturePtr mask_;
    std::unique_ptr<::Graphics> graphics_;
    std::unique_ptr<::RGBSurface> surface_;
    // The last composed image and what it was composed from.
    quint64 stamp_ = 0;
    QImage composed_;
    quint64 composedGeneration_ = 0;
};

// A picture is used through its drawing context and pixel surface: whoever
// includes this header gets both.
#include "runtime/Graphics.h"
#include "runtime/RGBSurface.h"
