/*
 * Represents one archive member on top of its raw 46-byte central record: the getters and setters
 * read and patch that record at fixed offsets instead of keeping decoded copies. The constructor
 * first brings the record to full size, then decodes name and comment, then classifies the name.
 * Path(), Name() and the classification share one element walker that runs over views of the
 * stored name. The archive data object is shared with the entry and supplies the text encoding,
 * the open stream and the dirty mark.
 */
#include "zip/ZipEntry.h"

#include "runtime/RuntimeException.h"
#include "zip/ZipArchiveData.h"
#include "zip/ZipConfig.h"
#include "zip/ZipStrings.h"

#include <QDate>
#include <QLatin1StringView>
#include <QTime>
#include <algorithm>
#include <ctime>

using ZipFormat::Get16;
using ZipFormat::Get32;

namespace {
//: Why a file of an archive could not be unpacked.
QV_LOCALIZED(kDamaged, "ZipEntry", "Damaged")
//: Why a file of an archive could not be unpacked; %1: the error number.
QV_LOCALIZED(kDeflationError, "ZipEntry", "Deflation error: %1")
} // namespace

ZipEntry::ZipEntry(std::shared_ptr<ZipArchiveData> data, QByteArray hdr, QByteArray encName,
                   std::shared_ptr<ZipExtraField> extraField, QByteArray encComment)
    : d(std::move(data)), extra(std::move(extraField)), header(std::move(hdr)), zipEncComment(std::move(encComment)),
      zipEncName(std::move(encName)) {
    if (!d) {
        throw NilObjectException();
    }
    // Padding with zeros or cutting to 46 bytes comes before the first Flags() call, and it is
    // what lets the setters index header directly.
    if (header.size() != ZipFormat::kCentralSize) {
        header = header.leftJustified(ZipFormat::kCentralSize, '\0', true);
    }
    // General purpose bit 11 says the name and comment are UTF-8 whatever the
    // archive's encoding is.
    const bool utf8 = Flags() & 0x800;
    const TextEncoding encoding = d->ArchiveEncoding();
    // UTF-16 is excluded because its bytes can all be below 0x80 without being ASCII text: "a" is
    // stored as 61 00. An empty name counts as ASCII.
    nameIsAscii = (utf8 || (encoding != TextEncoding::UTF16LE && encoding != TextEncoding::UTF16BE)) &&
                  std::all_of(zipEncName.cbegin(), zipEncName.cend(), [](char c) { return uchar(c) < 0x80; });
    if (utf8) {
        sysEncName = nameIsAscii ? QString() : QString::fromUtf8(zipEncName);
        sysEncComment = QString::fromUtf8(zipEncComment);
    } else {
        sysEncName = nameIsAscii ? QString() : d->decodeFromZip(zipEncName);
        sysEncComment = d->decodeFromZip(zipEncComment);
    }
    // A locked empty field stands in for a missing one, so ExtraFieldInCentralDir() has something
    // to return and does not throw.
    if (!extra) {
        extra = std::make_shared<ZipExtraField>(QByteArray(), d->ArchiveEncoding());
        extra->Lock();
    }
    z_checkRawPath();
}

namespace {

// Calls visit(element) for each element Path() holds, in order, until it
// answers false. The elements are views of the name with ":" still in them.
template <typename View, typename Visit> void ForEachPathElement(View name, Visit&& visit) {
    // The loop runs one step past the end so that the last element is closed too. "a/./b/" gives
    // "a" and "b", "a//b" gives "a", an empty element and "b", and a final "." as in "a/." is
    // kept.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != QLatin1Char('/')) {
            continue;
        }
        const View element = name.mid(start, i - start);
        start = i + 1;
        // An element ended by "/" counts unless it is "."; the last one unless
        // it is empty.
        const bool kept = i < name.size() ? element != QLatin1String(".") : !element.isEmpty();
        if (kept && !visit(element)) {
            return;
        }
    }
}

template <typename View> QString WithColonsShown(View element) {
    QString out;
    out.append(element);
    out.replace(QLatin1Char(':'), ZipConfig::EmulateOSXRenaming ? QLatin1Char('/') : QLatin1Char('-'));
    return out;
}

} // namespace

// The two branches pass different view types, so a visitor must be generic. The views point into
// the entry's own members and must not be kept after the name changes.
template <typename Visit> void ZipEntry::VisitName(Visit&& visit) const {
    if (nameIsAscii) {
        visit(QLatin1StringView(zipEncName.constData(), zipEncName.size()));
    } else {
        visit(QStringView(sysEncName));
    }
}

void ZipEntry::z_checkRawPath() {
    // Read from the name in place: an archive of 65,535 entries makes no
    // strings here.
    VisitName([this](auto name) {
        isFolder = name.endsWith(QLatin1Char('/'));
        // Without a "/" lastIndexOf gives -1, so the whole name is tested; for a folder name
        // ending in "/" this is empty.
        const auto last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (last.startsWith(QLatin1String("._"))) {
            z_hasDittoName = true;
            return;
        }
        ForEachPathElement(name, [this](auto first) {
            z_hasDittoName = z_hasDittoName || first == QLatin1String("__MACOSX");
            // Only the first element matters, so the walk stops here.
            return false;
        });
    });
}

QStringList ZipEntry::Path() const {
    QStringList out;
    VisitName([&out](auto name) {
        ForEachPathElement(name, [&out](auto element) {
            out.append(WithColonsShown(element));
            return true;
        });
    });
    return out;
}

QString ZipEntry::Name() const {
    QString out;
    VisitName([&out](auto name) {
        using View = decltype(name);
        // Only the last element is turned into a string, which spares the list Path() would build:
        // "a/b/" gives "b".
        View lastKept;
        bool any = false;
        ForEachPathElement(name, [&](View element) {
            lastKept = element;
            any = true;
            return true;
        });
        if (any) {
            out = WithColonsShown(lastKept);
        }
    });
    return out;
}

void ZipEntry::z_setAppleDoubleEntry(std::shared_ptr<ZipEntry> e) {
    appleDoubleEntry = e;
    if (!e) {
        throw NilObjectException();
    }
    // The companion gets a mark but no pointer back, so the two shared pointers form no cycle.
    e->thisIsTheAppleDoubleEntry = true;
}

void ZipEntry::z_setError(int32_t code) {
    if (code == -1) {
        errmsg = ZipStrings::kIncomplete();
    } else if (code == -3) {
        errmsg = kDamaged();
    } else {
        errmsg = kDeflationError().arg(code);
    }
}

bool ZipEntry::CanExtract() const {
    const int32_t m = CompressionMethod();
    // Method 0 is stored data and 8 is deflate; entries with other methods, encrypted ones and
    // folders are turned down.
    return (m == 0 || m == 8) && !IsEncrypted() && !IsDirectory();
}

bool ZipEntry::IsTextFile() const {
    return Get16(header, 36) & 1;
}
uint32_t ZipEntry::CompressedSize() const {
    return Get32(header, 20);
}
int32_t ZipEntry::CompressionMethod() const {
    return Get16(header, 10);
}
int32_t ZipEntry::ExternalFileAttributes() const {
    return int32_t(Get32(header, 38));
}
int32_t ZipEntry::OSMadeBy() const {
    // The high byte of the "version made by" field at offset 4; the low byte holds the format
    // version and SetOSMadeBy leaves it alone.
    return uint8_t(header[5]);
}
uint32_t ZipEntry::Size() const {
    return Get32(header, 24);
}
uint32_t ZipEntry::Crc() const {
    return Get32(header, 16);
}
uint32_t ZipEntry::LocalHeaderOffset() const {
    return Get32(header, 42);
}
uint16_t ZipEntry::Flags() const {
    return Get16(header, 8);
}

void ZipEntry::SetComment(const QString& comment) {
    sysEncComment = comment;
    // The bytes must follow flag bit 11 just as the constructor does when decoding, or the comment
    // would read back garbled.
    zipEncComment = (Flags() & 0x800) ? comment.toUtf8() : d->encodeForZip(comment);
    d->dirty = true;
}

void ZipEntry::SetExternalFileAttributes(int32_t value) {
    ZipFormat::Put32(header, 38, uint32_t(value));
}

void ZipEntry::SetOSMadeBy(int32_t value) {
    header[5] = char(value & 0xFF);
}

void ZipEntry::SetTextFileFlag(bool on) {
    uint16_t v = Get16(header, 36);
    ZipFormat::Put16(header, 36, on ? uint16_t(v | 1) : uint16_t(v & 0xFFFE));
}

void ZipEntry::SetExtraFieldInCentralDir(std::shared_ptr<ZipExtraField> field) {
    if (!field) {
        field = std::make_shared<ZipExtraField>(QByteArray(), d->ArchiveEncoding());
    }
    field->Lock();
    extra = std::move(field);
    // The record's length field has to match the bytes of the field that will follow it.
    ZipFormat::Put16(header, 30, uint16_t(extra->AsData().size()));
    d->dirty = true;
}

std::shared_ptr<ZipExtraField> ZipEntry::ExtraFieldInCentralDir() const {
    if (!extra->IsLocked()) {
        throw RuntimeException(QStringLiteral("extra field not locked"));
    }
    return extra;
}

std::shared_ptr<ZipExtraField> ZipEntry::ExtraField() {
    BinaryStream* s = d->zipStream.get();
    if (!s) {
        errmsg = ZipStrings::kArchiveIsClosed();
        return nullptr;
    }
    // The stream is shared with the rest of the archive, so its position is put back on the
    // failure return below as well as on success.
    const int64_t saved = s->Position();
    s->SetPosition(LocalHeaderOffset());
    if (s->ReadUInt32() != ZipFormat::kLocalSig) {
        s->SetPosition(saved);
        errmsg = ZipStrings::kInvalidLocalHeader();
        return nullptr;
    }
    // From offset 4, after the signature, this goes to the two lengths at 26 and 28. For a header
    // at 1000 with a 5-byte name the extra field then starts at 1035.
    s->SetPosition(s->Position() + 22);
    const uint16_t n = s->ReadUInt16();
    const uint16_t x = s->ReadUInt16();
    s->SetPosition(s->Position() + n);
    auto field = std::make_shared<ZipExtraField>(s->Read(x), d->ArchiveEncoding());
    field->Lock();
    s->SetPosition(saved);
    return field;
}

std::optional<QDateTime> ZipEntry::Time() const {
    const uint16_t t = Get16(header, 12);
    const uint16_t dt = Get16(header, 14);
    if (t == 0 && dt == 0) {
        return std::nullopt;
    }
    // DOS packs year, month and day into 7, 4 and 5 bits, and the time into 5, 6 and 5 bits with
    // seconds halved. Date 0x5A21 gives 45 + 1980, 1, 1, so 1 January 2025; time 0x6C2F gives
    // 13:33 and 15 * 2 = 30 seconds.
    const QDate date((dt & 0xFE00) / 512 + 1980, (dt & 0x01E0) / 32, dt & 0x1F);
    const QTime time((t & 0xF800) / 2048, (t & 0x07E0) / 32, (t & 0x1F) * 2);
    // A field out of range (month 0, second 60) is no date at all.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::LocalTime);
}

int32_t ZipEntry::UTCOffsetInMinutes() {
    // The offset is the one in force now, daylight saving included, not the one at an entry's
    // date. It is positive east of UTC: -12600 seconds gives -210.
    time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return int32_t(local.tm_gmtoff / 60);
}
