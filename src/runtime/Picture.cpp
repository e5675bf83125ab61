/*
 * Keeps opaque colour pixels, an optional mask that is itself a Picture, and a cached image
 * combining the two. Drawing through the lazily made Graphics context goes to the colour image and
 * is flushed before the pixels are read or handed out for writing. Changes are tracked by stamps:
 * ComposedImage rebuilds its cache when the highest stamp of picture, context and mask, or the
 * Transparent setting, differs from last time. The factory functions check the size and return
 * null on failure.
 */
#include "runtime/Picture.h"

#include "runtime/Graphics.h"
#include "runtime/RGBSurface.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

bool SizeAllowed(int width, int height) {
    // Side and area limits are both needed: 32767 by 32767 passes the first but has 1073676289
    // pixels, above the 134217728 allowed; 16384 by 8192 is exactly at the limit.
    return width >= 1 && height >= 1 && width <= Picture::kMaxSide && height <= Picture::kMaxSide &&
           qint64(width) * height <= Picture::kMaxPixels;
}

} // namespace

Picture::Picture(Token, QImage colour, int depth) : colour_(std::move(colour)), depth_(depth) {
    stamp_ = DrawingDetail::NextStamp();
}

Picture::~Picture() {
    // The context's painter must let go of the image before it goes.
    graphics_.reset();
}

PicturePtr Picture::Create(int width, int height, int depth) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull()) {
        return nullptr;
    }
    img.fill(Qt::white);
    return std::make_shared<Picture>(Token{}, std::move(img), depth > 0 ? depth : 32);
}

PicturePtr Picture::Open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return nullptr;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The reader gives the size without decoding the pixels, so an oversized image is refused
    // early. When the format gives no size, FromImage checks the decoded image.
    if (size.isValid() && !SizeAllowed(size.width(), size.height())) {
        return nullptr;
    }
    return FromImage(reader.read());
}

PicturePtr Picture::FromImage(const QImage& image) {
    if (image.isNull() || !SizeAllowed(image.width(), image.height())) {
        return nullptr;
    }
    QImage colour = image.convertToFormat(QImage::Format_RGB32);
    if (colour.isNull()) {
        return nullptr;
    }
    auto pic = std::make_shared<Picture>(Token{}, std::move(colour), 32);
    if (image.hasAlphaChannel()) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        QImage mask(argb.width(), argb.height(), QImage::Format_RGB32);
        bool anyTransparent = false;
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                // Alpha 255 gives 0, black in the mask; alpha 64 gives 191.
                const int grey = 255 - qAlpha(src[x]);
                anyTransparent = anyTransparent || grey != 0;
                dst[x] = qRgb(grey, grey, grey);
            }
        }
        if (anyTransparent) {
            pic->mask_ = std::make_shared<Picture>(Token{}, std::move(mask), 8);
        }
    }
    return pic;
}

int Picture::Width() const {
    return colour_.width();
}
int Picture::Height() const {
    return colour_.height();
}

::Graphics* Picture::Graphics() {
    if (!graphics_) {
        graphics_ = std::make_unique<::Graphics>(&colour_, QColor(Qt::white));
    }
    return graphics_.get();
}

::RGBSurface* Picture::RGBSurface() {
    if (!surface_) {
        surface_ = std::make_unique<::RGBSurface>(this);
    }
    return surface_.get();
}

PicturePtr Picture::Mask(bool create) {
    if (!mask_ && create) {
        QImage black(colour_.width(), colour_.height(), QImage::Format_RGB32);
        if (black.isNull()) {
            return nullptr;
        }
        black.fill(Qt::black);
        mask_ = std::make_shared<Picture>(Token{}, std::move(black), 8);
        // Even an all-black mask changes the composed image when Transparent is 1, because a mask
        // takes precedence over that setting.
        stamp_ = DrawingDetail::NextStamp();
    }
    return mask_;
}

void Picture::SetMask(PicturePtr mask) {
    // A picture as its own mask would own itself through the shared pointer and send
    // ContentGeneration into endless recursion, so a copy is used.
    if (mask.get() == this) {
        mask = mask->Copy();
    }
    mask_ = std::move(mask);
    stamp_ = DrawingDetail::NextStamp();
}

void Picture::FlushDrawing() {
    if (graphics_) {
        graphics_->Flush();
    }
}

QImage Picture::Image() {
    FlushDrawing();
    return colour_;
}

QImage& Picture::RawImage() {
    FlushDrawing();
    // The stamp is taken before the caller writes. Writes through a reference kept past a
    // ComposedImage call would not renew the cache, so fetch the reference anew for each round of
    // writes.
    stamp_ = DrawingDetail::NextStamp();
    return colour_;
}

quint64 Picture::ContentGeneration() {
    quint64 g = stamp_;
    if (graphics_) {
        g = qMax(g, graphics_->Generation());
    }
    if (mask_) {
        g = qMax(g, mask_->ContentGeneration());
    }
    return g;
}

// Doubling the generation leaves the lowest bit for Transparent: 7 gives key 14 without it and 15
// with it.
QImage Picture::ComposedImage() {
    // Transparent is a plain field; fold it into the cache key.
    const quint64 generation = ContentGeneration() * 2 + (transparent_ == 1 ? 1 : 0);
    if (!composed_.isNull() && composedGeneration_ == generation) {
        return composed_;
    }
    FlushDrawing();
    QImage out = colour_.convertToFormat(QImage::Format_ARGB32);
    if (mask_) {
        const QImage maskImage = mask_->Image();
        // Only the overlap is masked; pixels beyond it keep the alpha of 255 from the RGB32
        // conversion.
        const int mw = qMin(out.width(), maskImage.width());
        const int mh = qMin(out.height(), maskImage.height());
        for (int y = 0; y < mh; ++y) {
            QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            const QRgb* m = reinterpret_cast<const QRgb*>(maskImage.constScanLine(y));
            for (int x = 0; x < mw; ++x) {
                // Keeps the colour bits and replaces the alpha: mask grey 191 gives alpha 64.
                dst[x] = (dst[x] & 0x00FFFFFFu) | (QRgb(255 - qGray(m[x])) << 24);
            }
        }
    } else if (transparent_ == 1) {
        for (int y = 0; y < out.height(); ++y) {
            QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                // Only exact white matches; 0xFFFFFE stays opaque.
                if ((dst[x] & 0x00FFFFFFu) == 0x00FFFFFFu) {
                    dst[x] = 0;
                }
            }
        }
    }
    composed_ = out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    composedGeneration_ = generation;
    return composed_;
}

PicturePtr Picture::Copy() {
    // Context and pixel surface are not carried over; the new picture makes its own when first
    // asked.
    auto pic = std::make_shared<Picture>(Token{}, Image().copy(), depth_);
    pic->transparent_ = transparent_;
    if (mask_) {
        pic->mask_ = mask_->Copy();
    }
    return pic;
}

PicturePtr Picture::Scaled(int width, int height) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    QImage scaled = Image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) {
        return nullptr;
    }
    // Smooth scaling may return another format, while the code here reads the colour pixels as
    // RGB32.
    auto pic = std::make_shared<Picture>(Token{}, scaled.convertToFormat(QImage::Format_RGB32), depth_);
    pic->transparent_ = transparent_;
    if (mask_) {
        // A mask of another size is stretched over the whole new picture, not kept at the top-left
        // corner.
        pic->mask_ = mask_->Scaled(width, height);
    }
    return pic;
}

bool Picture::Save(const QString& path) {
    return ComposedImage().save(path);
}
