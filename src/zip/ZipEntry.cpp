#include "zip/ZipEntry.h"

#include "runtime/RuntimeException.h"
#include "zip/ZipArchiveData.h"
#include "zip/ZipConfig.h"
#include "zip/ZipStrings.h"

#include <QDate>
#include <QTime>
#include <ctime>

using ZipFormat::Get16;
using ZipFormat::Get32;

namespace {
QV_LOCALIZED(kDamaged, "ZipEntry", "Damaged")
QV_LOCALIZED(kDeflationError, "ZipEntry", "Deflation error: ")
} // namespace

ZipEntry::ZipEntry(std::shared_ptr<ZipArchiveData> data, QByteArray hdr, QByteArray encName,
                   std::shared_ptr<ZipExtraField> extraField, QByteArray encComment)
    : d(std::move(data)), extra(std::move(extraField)), header(std::move(hdr)), zipEncComment(std::move(encComment)),
      zipEncName(std::move(encName)) {
    if (!d) {
        throw NilObjectException();
    }
    if (header.size() != ZipFormat::kCentralSize) {
        header = header.leftJustified(ZipFormat::kCentralSize, '\0', true);
    }
    // General purpose bit 11 says the name and comment are UTF-8 whatever the
    // archive's encoding is.
    if (Flags() & 0x800) {
        sysEncName = QString::fromUtf8(zipEncName);
        sysEncComment = QString::fromUtf8(zipEncComment);
    } else {
        sysEncName = d->decodeFromZip(zipEncName);
        sysEncComment = d->decodeFromZip(zipEncComment);
    }
    if (!extra) {
        extra = std::make_shared<ZipExtraField>(QByteArray(), d->ArchiveEncoding());
        extra->Lock();
    }
    z_checkRawPath();
}

void ZipEntry::z_checkRawPath() {
    path.clear();
    isFolder = false;
    QString current;
    const QChar colonTo = ZipConfig::EmulateOSXRenaming ? QLatin1Char('/') : QLatin1Char('-');
    for (int i = 0; i < sysEncName.size(); ++i) {
        const QChar ch = sysEncName[i];
        if (ch == QLatin1Char('/')) {
            if (i == sysEncName.size() - 1) {
                isFolder = true;
            }
            if (current != QLatin1String(".")) {
                path.append(current);
            }
            current.clear();
        } else {
            current.append(ch == QLatin1Char(':') ? colonTo : ch);
        }
    }
    if (!current.isEmpty()) {
        path.append(current);
    }
    if (current.startsWith(QLatin1String("._"))) {
        z_hasDittoName = true;
    } else if (!path.isEmpty() && path.first() == QLatin1String("__MACOSX")) {
        z_hasDittoName = true;
    }
}

void ZipEntry::z_setAppleDoubleEntry(std::shared_ptr<ZipEntry> e) {
    appleDoubleEntry = e;
    if (!e) {
        throw NilObjectException();
    }
    e->thisIsTheAppleDoubleEntry = true;
}

void ZipEntry::z_setError(int32_t code) {
    if (code == -1) {
        errmsg = ZipStrings::kIncomplete();
    } else if (code == -3) {
        errmsg = kDamaged();
    } else {
        errmsg = kDeflationError() + QString::number(code);
    }
}

bool ZipEntry::CanExtract() const {
    const int32_t m = CompressionMethod();
    return (m == 0 || m == 8) && !IsEncrypted() && !IsDirectory();
}

bool ZipEntry::IsTextFile() const { return Get16(header, 36) & 1; }
uint32_t ZipEntry::CompressedSize() const { return Get32(header, 20); }
int32_t ZipEntry::CompressionMethod() const { return Get16(header, 10); }
int32_t ZipEntry::ExternalFileAttributes() const { return int32_t(Get32(header, 38)); }
int32_t ZipEntry::OSMadeBy() const { return uint8_t(header[5]); }
uint32_t ZipEntry::Size() const { return Get32(header, 24); }
uint32_t ZipEntry::Crc() const { return Get32(header, 16); }
uint32_t ZipEntry::LocalHeaderOffset() const { return Get32(header, 42); }
uint16_t ZipEntry::Flags() const { return Get16(header, 8); }

void ZipEntry::SetComment(const QString& comment) {
    sysEncComment = comment;
    zipEncComment = (Flags() & 0x800) ? comment.toUtf8() : d->encodeForZip(comment);
    d->dirty = true;
}

void ZipEntry::SetExternalFileAttributes(int32_t value) { ZipFormat::Put32(header, 38, uint32_t(value)); }

void ZipEntry::SetOSMadeBy(int32_t value) { header[5] = char(value & 0xFF); }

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
    const int64_t saved = s->Position();
    s->SetPosition(LocalHeaderOffset());
    if (s->ReadUInt32() != ZipFormat::kLocalSig) {
        s->SetPosition(saved);
        errmsg = ZipStrings::kInvalidLocalHeader();
        return nullptr;
    }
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
    const QDate date((dt & 0xFE00) / 512 + 1980, (dt & 0x01E0) / 32, dt & 0x1F);
    const QTime time((t & 0xF800) / 2048, (t & 0x07E0) / 32, (t & 0x1F) * 2);
    // A field out of range (month 0, second 60) is no date at all.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::LocalTime);
}

int32_t ZipEntry::UTCOffsetInMinutes() {
    time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return int32_t(local.tm_gmtoff / 60);
}
