// Writing the central directory and moving data inside the archive. Every limit
// of the format is checked before anything is written, so an archive is never
// left with a directory whose counts or offsets wrapped around.

#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "zip/ZipArchive.h"
#include "zip/ZipConfig.h"
#include "zip/ZipProgressNotifier.h"
#include "zip/ZipStrings.h"

using ZipFormat::Get16;
using ZipFormat::Put16;
using ZipFormat::Put32;

namespace {
QV_LOCALIZED(kWouldHoldTooManyEntries, "ZipArchiveWrite", "The archive would hold more than 65,535 entries")
QV_LOCALIZED(kExtraFieldMismatch, "ZipArchiveWrite", "Internal error (extra field length mismatch)")
QV_LOCALIZED(kEntryTextTooLong, "ZipArchiveWrite", "An entry's name or comment is longer than 65,535 bytes")
QV_LOCALIZED(kDirectoryWriteError, "ZipArchiveWrite", "Write error, the archive directory could not be written")
QV_LOCALIZED(kDirectoryException, "ZipArchiveWrite", "Internal error (Exception in z_writeDirectory)")
QV_LOCALIZED(kSequentialNotCompacted, "ZipArchiveWrite", "A sequentially written archive cannot be compacted")
QV_LOCALIZED(kCompactUnexpected, "ZipArchiveWrite", "Compact() encountered an unexpected error")
QV_LOCALIZED(kHeadersMismatchCorrupted, "ZipArchiveWrite",
             "File Headers mismatch (archive appears to be severely corrupted)")
QV_LOCALIZED(kCompactWriteError, "ZipArchiveWrite", "Write error while compacting the archive")
QV_LOCALIZED(kCompactReadWriteError, "ZipArchiveWrite", "Read or write error while compacting the archive")
} // namespace

uint64_t ZipArchive::z_zipStreamPos() const {
    return uint64_t(d->zipStream->Position());
}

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
            errmsg = kWouldHoldTooManyEntries();
            return false;
        }
        if (comment_.size() > 0xFFFF) {
            errmsg = ZipStrings::kCommentTooLong();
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
                errmsg = kExtraFieldMismatch();
                return false;
            }
            if (name.size() > 0xFFFF || comment.size() > 0xFFFF) {
                errmsg = kEntryTextTooLong();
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
            errmsg = ZipStrings::kLargerThan4GB();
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
            errmsg = kDirectoryWriteError();
            return false;
        }
        if (!writeSequentially && !s->SetLength(s->Position())) {
            errmsg = kDirectoryWriteError();
            return false;
        }
        if (!s->Flush()) {
            errmsg = kDirectoryWriteError();
            return false;
        }
        d->dirty = false;
        return true;
    } catch (const RuntimeException&) {
        errmsg = kDirectoryException();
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

bool ZipArchive::Compact() {
    if (!writeMode) {
        z_noWriteMsg();
        return false;
    }
    if (writeSequentially) {
        errmsg = kSequentialNotCompacted();
        return false;
    }
    try {
        return z_compact();
    } catch (const RuntimeException&) {
        errmsg = kCompactUnexpected();
        return false;
    }
}

// Moves every stored item towards the start so no gaps remain. Items are taken in
// the order of their local headers; an entry sharing its predecessor's header (a
// duplicate) shares its new offset too. Every read and write is checked.
bool ZipArchive::z_compact() {
    RequireOpen();
    std::vector<std::pair<int64_t, ZipEntry*>> order;
    for (int32_t i = 1; i <= d->EntryCount(); ++i) {
        ZipEntry* e = d->entries_1[size_t(i)].get();
        order.emplace_back(int64_t(e->LocalHeaderOffset()), e);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    marked = false;
    d->dirty = true;
    BinaryStream* s = d->zipStream.get();
    int64_t position = 0;
    int64_t previousLength = 0;
    int64_t previousOffset = -1;
    uint32_t previousNewOffset = 0;
    for (auto& [offset, e] : order) {
        QByteArray& rec = e->z_Header();
        if (offset == previousOffset) {
            Put32(rec, 42, previousNewOffset);
            continue;
        }
        s->SetPosition(offset);
        QByteArray local = s->Read(ZipFormat::kLocalSize);
        if (local.size() != ZipFormat::kLocalSize || ZipFormat::Get32(local, 0) != ZipFormat::kLocalSig) {
            errmsg = ZipStrings::kInvalidLocalHeader();
            return false;
        }
        const uint16_t localFlags = Get16(local, 6);
        bool rewrite = false;
        if (localFlags & 8) {
            Put32(local, 14, ZipFormat::Get32(rec, 16));
            Put32(local, 18, ZipFormat::Get32(rec, 20));
            Put32(local, 22, ZipFormat::Get32(rec, 24));
            Put16(local, 6, uint16_t(localFlags & 0xFFF7));
            rewrite = true;
        }
        const uint16_t centralFlags = Get16(rec, 8);
        const bool duplicate = (centralFlags & 8) && centralFlags == (localFlags | 8);
        if (Get16(local, 8) != Get16(rec, 10) || ZipFormat::Get32(local, 14) != ZipFormat::Get32(rec, 16) ||
            ZipFormat::Get32(local, 18) != ZipFormat::Get32(rec, 20) ||
            ZipFormat::Get32(local, 22) != ZipFormat::Get32(rec, 24) || (!duplicate && localFlags != centralFlags)) {
            errmsg = kHeadersMismatchCorrupted();
            return false;
        }
        position += previousLength;
        const int64_t length =
            ZipFormat::kLocalSize + Get16(local, 26) + Get16(local, 28) + int64_t(ZipFormat::Get32(rec, 20));
        if (position != offset || rewrite) {
            s->SetPosition(position);
            if (!s->Write(local)) {
                errmsg = kCompactWriteError();
                return false;
            }
        }
        if (position != offset &&
            !z_copy(offset + ZipFormat::kLocalSize, position + ZipFormat::kLocalSize, length - ZipFormat::kLocalSize)) {
            errmsg = kCompactReadWriteError();
            return false;
        }
        Put32(rec, 42, uint32_t(position));
        previousOffset = offset;
        previousNewOffset = uint32_t(position);
        previousLength = length;
        Thread::Yield();
    }
    startOfDirInArchive = position + previousLength;
    return true;
}
