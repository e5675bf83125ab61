#include "pdf/TGAPicture.h"

#include <QFile>

namespace {

constexpr int kHeaderSize = 18;

} // namespace

int TGAPicture::LoadFile(const QString& path, bool dropAlpha) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return kCannotOpen;
    }
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize) {
        return kTruncated;
    }
    const auto byte = [&header](int i) { return static_cast<uint8_t>(header[i]); };
    const int type = byte(2);
    if (type != 2 && type != 10) {
        return kUnsupportedType;
    }
    mWidth = byte(12) + 256 * byte(13);
    mHeight = byte(14) + 256 * byte(15);
    mBytesPerPixel = byte(16) / 8;
    mFlipVertical = (byte(17) & 32) == 0;
    if (mWidth < 1 || mHeight < 1 || (mBytesPerPixel != 3 && mBytesPerPixel != 4) ||
        qint64(mWidth) * mHeight > kMaxPixels) {
        return kBadSize;
    }
    qint64 skip = byte(0);
    if (byte(1) == 1) {
        const qint64 entries = byte(5) + 256 * byte(6);
        skip += (entries * byte(7) + 7) / 8;
    }
    if (skip > file.size() - kHeaderSize) {
        return kTruncated;
    }
    file.seek(kHeaderSize + skip);
    // What the pixels need is checked against the file's size before anything
    // is read or allocated, so a header that claims a huge image costs nothing.
    const qint64 available = file.size() - file.pos();
    const qint64 pixels = qint64(mWidth) * mHeight;
    const qint64 needed = type == 2 ? pixels * mBytesPerPixel
                                    // a packet of 1 + bpp bytes gives at most 128 pixels
                                    : (pixels + 127) / 128 * (1 + mBytesPerPixel);
    if (available < needed) {
        return kTruncated;
    }
    const QByteArray data = file.read(type == 2 ? needed : available);
    if (data.size() < needed) {
        return kTruncated;
    }
    return type == 2 ? LoadUncompressedTGA(data, dropAlpha) : LoadCompressedTGA(data, dropAlpha);
}

int TGAPicture::LoadUncompressedTGA(const QByteArray& data, bool dropAlpha) {
    const qint64 pixels = qint64(mWidth) * mHeight;
    if (dropAlpha && mBytesPerPixel == 4) {
        mBytesPerPixel = 3;
        mData = QByteArray(pixels * 3, Qt::Uninitialized);
        char* out = mData.data();
        const char* in = data.constData();
        for (qint64 i = 0; i < pixels; ++i, out += 3, in += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    } else {
        mData = data.left(pixels * mBytesPerPixel);
    }
    mInRGBOrder = false;
    return kLoaded;
}

int TGAPicture::LoadCompressedTGA(const QByteArray& data, bool dropAlpha) {
    const int inSize = mBytesPerPixel;
    const int outSize = dropAlpha ? 3 : mBytesPerPixel;
    const qint64 pixels = qint64(mWidth) * mHeight;
    mBytesPerPixel = outSize;
    mData = QByteArray(pixels * outSize, '\0');
    char* out = mData.data();
    const auto* in = reinterpret_cast<const uint8_t*>(data.constData());
    const qint64 end = data.size();
    qint64 pos = 0;
    qint64 written = 0;
    const auto put = [&](const uint8_t* value) {
        char* p = out + written * outSize;
        p[0] = static_cast<char>(value[2]);
        p[1] = static_cast<char>(value[1]);
        p[2] = static_cast<char>(value[0]);
        if (outSize == 4) {
            p[3] = static_cast<char>(value[3]);
        }
        ++written;
    };
    // Output stops at the last pixel of the image (a file may carry more after
    // it); a packet cut short by the end of the data is a truncated file.
    while (written < pixels) {
        if (pos >= end) {
            return kTruncated;
        }
        const int h = in[pos++];
        if (h >= 128) {
            if (pos + inSize > end) {
                return kTruncated;
            }
            for (int n = h - 127; n > 0 && written < pixels; --n) {
                put(in + pos);
            }
            pos += inSize;
        } else {
            const qint64 count = h + 1;
            if (pos + count * inSize > end) {
                return kTruncated;
            }
            for (qint64 n = 0; n < count && written < pixels; ++n) {
                put(in + pos + n * inSize);
            }
            pos += count * inSize;
        }
    }
    mInRGBOrder = true;
    return kLoaded;
}

void TGAPicture::SwapRedAndBlueBytes() {
    if (mBytesPerPixel >= 3) {
        char* p = mData.data();
        for (qint64 i = 0; i + 2 < mData.size(); i += mBytesPerPixel) {
            std::swap(p[i], p[i + 2]);
        }
    }
    mInRGBOrder = !mInRGBOrder;
}

uint32_t TGAPicture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return 0;
    }
    const qint64 row = mFlipVertical ? mHeight - 1 - y : y;
    const qint64 offset = (row * mWidth + x) * mBytesPerPixel;
    if (offset + 3 > mData.size()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(mData.constData() + offset);
    const uint32_t r = mInRGBOrder ? p[0] : p[2];
    const uint32_t g = p[1];
    const uint32_t b = mInRGBOrder ? p[2] : p[0];
    return (r << 16) | (g << 8) | b;
}

QByteArray TGAPicture::GetBGRMemoryBlock() const {
    if (!mInRGBOrder) {
        return mData;
    }
    TGAPicture copy(*this);
    copy.SwapRedAndBlueBytes();
    return copy.mData;
}
