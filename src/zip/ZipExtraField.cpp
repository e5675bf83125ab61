/*
 * Parses one entry's extra field once, in the constructor, which leaves either the position of a
 * ZipIt block in zpit_rec or the two Unix times; the getters then read what it found. ZipItBlock
 * builds the layout that GetTypeCreatorName takes apart, so the two must change together.
 */
#include "zip/ZipExtraField.h"

#include "zip/ZipConfig.h"

using ZipFormat::Get16;
using ZipFormat::Get32;

ZipExtraField::ZipExtraField(const QByteArray& bytes, TextEncoding nameEncoding) : data(bytes), encoding(nameEncoding) {
    const int n = int(data.size());
    if (n == 0) {
        return;
    }
    int pos = 0;
    while (pos + 4 < n) {
        const int size = Get16(data, pos + 2);
        const int next = pos + size + 4;
        if (size == 0 || next > n) {
            break;
        }
        const uint16_t id = Get16(data, pos);
        // A later matching block replaces an earlier one. Twelve bytes are the least that hold the
        // ZPIT mark, the type and the creator.
        if (size >= 12 && (id == 0x2605 || id == 0x2705) && data.mid(pos + 4, 4) == "ZPIT") {
            zpit_rec = pos;
        }
        pos = next;
    }
    // Id 0x5855 and size 8 are compared in one read; with n == 12 that block must fill the whole
    // field.
    if (zpit_rec < 0 && n == 12 && Get32(data, 0) == 0x00085855) {
        hasUXonly = true;
        accTime = int32_t(Get32(data, 4));
        modTime = int32_t(Get32(data, 8));
    }
}

bool ZipExtraField::GetTypeCreatorName(QByteArray& type, QByteArray& creator, QString& name) const {
    if (data.isEmpty() || zpit_rec < 0) {
        return false;
    }
    const uint16_t id = Get16(data, zpit_rec);
    const int size = Get16(data, zpit_rec + 2);
    const int blockEnd = zpit_rec + 4 + size;
    int k = 0;
    QByteArray rawName;
    if (id == 0x2605 && size >= 13) {
        // The cast keeps a length above 127 from turning negative where char is signed.
        const int len = uint8_t(data[zpit_rec + 8]);
        // The name, type and creator must all lie inside the block.
        if (zpit_rec + 9 + len + 8 > blockEnd) {
            return false;
        }
        rawName = data.mid(zpit_rec + 9, len);
        k = len + 1;
    } else if (!(id == 0x2705 && size >= 12)) {
        return false;
    }
    // k is the room the name and its length byte take. A 5-byte name gives size 18 and k = 6: type
    // at +14, creator at +18, end at +22.
    if (zpit_rec + 16 + k > blockEnd) {
        return false;
    }
    type = data.mid(zpit_rec + 8 + k, 4);
    creator = data.mid(zpit_rec + 12 + k, 4);
    name = Encodings::Decode(rawName, encoding);
    return true;
}

bool ZipExtraField::GetUnixTimes(int32_t& access, int32_t& modification) const {
    if (accTime == 0) {
        return false;
    }
    access = accTime;
    modification = modTime;
    return true;
}

QByteArray ZipExtraField::ZipItBlock(const QByteArray& type, const QByteArray& creator, const QByteArray& encodedName) {
    QByteArray block;
    const QByteArray t = type.leftJustified(4, '\0', true);
    const QByteArray c = creator.leftJustified(4, '\0', true);
    if (encodedName.isEmpty()) {
        block = ZipFormat::LE16(0x2705) + ZipFormat::LE16(12) + "ZPIT" + t + c;
    } else {
        // The length is stored in a single byte, so 255 is the most it can record.
        QByteArray nm = encodedName.left(255);
        block =
            ZipFormat::LE16(0x2605) + ZipFormat::LE16(uint16_t(13 + nm.size())) + "ZPIT" + char(nm.size()) + nm + t + c;
    }
    return block;
}
