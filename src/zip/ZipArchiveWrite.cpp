// Writing the central directory and moving data inside the archive. Every limit
// of the format is checked before anything is written, so an archive is never
// left with a directory whose counts or offsets wrapped around.

#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "zip/ZipArchive.h"
#include "zip/ZipConfig.h"
#include "zip/ZipProgressNotifier.h"

using ZipFormat::Get16;
using ZipFormat::Put16;
using ZipFormat::Put32;

uint64_t ZipArchive::z_zipStreamPos() const { return uint64_t(d->zipStream->Position()); }

bool ZipArchive::z_writeDirectory() {
    if (!d->dirty) {
        return true;
    }
    BinaryStream* s = d->zipStream.get();
    if (!s || s->IsReadOnly()) {
        z_noWriteMsg();
        return false;
    }
    try {
        const int32_t count = d->EntryCount();
        if (count > 0xFFFF) {
            errmsg = QStringLiteral("The archive would hold more than 65,535 entries");
            return false;
        }
        if (comment_.size() > 0xFFFF) {
            errmsg = QStringLiteral("The archive comment is longer than 65,535 bytes");
            return false;
        }
        QByteArray dir;
        for (int32_t i = 1; i <= count; ++i) {
            ZipEntry* e = d->entries_1[size_t(i)].get();
            QByteArray& rec = e->z_Header();
            const QByteArray name = e->z_origEncodedName();
            const QByteArray comment = e->z_origEncodedComment();
            const QByteArray x = e->ExtraFieldInCentralDir()->AsData();
            if (x.size() != Get16(rec, 30)) {
                errmsg = QStringLiteral("Internal error (extra field length mismatch)");
                return false;
            }
            if (name.size() > 0xFFFF || comment.size() > 0xFFFF) {
                errmsg = QStringLiteral("An entry's name or comment is longer than 65,535 bytes");
                return false;
            }
            Put16(rec, 28, uint16_t(name.size()));
            Put16(rec, 30, uint16_t(x.size()));
            Put16(rec, 32, uint16_t(comment.size()));
            dir += rec.left(ZipFormat::kCentralSize);
            dir += name;
            dir += x;
            dir += comment;
        }
        if (startOfDirInArchive + int64_t(dir.size()) > int64_t(0xFFFFFFFF)) {
            errmsg = QStringLiteral("The archive would be larger than 4 GB, which the ZIP format cannot record");
            return false;
        }
        QByteArray end(ZipFormat::kEndSize, '\0');
        Put32(end, 0, ZipFormat::kEndSig);
        Put16(end, 8, uint16_t(count));
        Put16(end, 10, uint16_t(count));
        Put32(end, 12, uint32_t(dir.size()));
        Put32(end, 16, uint32_t(startOfDirInArchive));
        Put16(end, 20, uint16_t(comment_.size()));
        dir += end;
        dir += comment_;
        if (!writeSequentially) {
            s->SetPosition(startOfDirInArchive);
        }
        if (!s->Write(dir)) {
            errmsg = QStringLiteral("Write error, the archive directory could not be written");
            return false;
        }
        if (!writeSequentially && !s->SetLength(s->Position())) {
            errmsg = QStringLiteral("Write error, the archive directory could not be written");
            return false;
        }
        if (!s->Flush()) {
            errmsg = QStringLiteral("Write error, the archive directory could not be written");
            return false;
        }
        d->dirty = false;
        return true;
    } catch (const RuntimeException&) {
        errmsg = QStringLiteral("Internal error (Exception in z_writeDirectory)");
        return false;
    }
}

bool ZipArchive::z_copy(int64_t from, int64_t to, int64_t count) {
    if (from == to) {
        return true;
    }
    BinaryStream* s = d->zipStream.get();
    while (count > 0) {
        const int64_t n = std::min<int64_t>(count, d->copyChunkSize);
        s->SetPosition(from);
        const QByteArray block = s->Read(n);
        if (block.size() != n) {
            return false;
        }
        s->SetPosition(to);
        if (!s->Write(block)) {
            return false;
        }
        count -= n;
        from += n;
        to += n;
        Thread::Yield();
    }
    return true;
}

bool ZipArchive::z_abort(const UnixFolderItem* item, int32_t code, const QString& message, bool canContinue) {
    errmsg = message;
    bool stop = true;
    if (d->monitor) {
        stop = false;
        d->monitor->ZipFileError(item, code, message, stop);
    }
    return !canContinue || stop;
}
