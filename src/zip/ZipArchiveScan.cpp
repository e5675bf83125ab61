// Gathering the entries of a damaged or unterminated archive by walking its local
// headers from the start. The walk is bounded by the file and by an entry cap, and
// the repair that drops entries read from inside another entry's data looks the
// earlier entry up by its data start instead of walking the list.

#include "runtime/Thread.h"
#include "zip/ZipArchive.h"
#include "zip/ZipConfig.h"
#include "zip/ZipProgressNotifier.h"

using ZipFormat::Get16;
using ZipFormat::Get32;
using ZipFormat::Put32;

namespace {
constexpr int64_t kWindow = 0x40000;
int64_t DataStart(const QByteArray& rec) {
    return int64_t(int32_t(Get32(rec, 42) + 30 + Get16(rec, 28) + Get16(rec, 30) + Get16(rec, 32)));
}
} // namespace

void ZipArchive::z_scanLocalHeaders(bool mergeDitto, bool& abort) {
    BinaryStream* s = d->zipStream.get();
    centralDirCorrupted = true;
    d->entries_1.resize(1);
    scanGuessed_.clear();
    const int64_t length = s->Length();
    if (d->monitor) {
        d->monitor->ZipProgress(nullptr, length, 0, abort);
    }
    s->SetPosition(0);
    while (s->Position() + ZipFormat::kLocalSize < length && d->EntryCount() < kScanEntryCap) {
        const int64_t p = s->Position();
        const QByteArray local = s->Read(ZipFormat::kLocalSize);
        QByteArray rec = z_convertShortToLongHeader(local);
        Put32(rec, 42, uint32_t(p));
        if (Get32(rec, 0) != ZipFormat::kLocalSig || Get16(rec, 6) > 20) {
            break;
        }
        const QByteArray name = s->Read(Get16(rec, 28));
        const QByteArray extra = s->Read(Get16(rec, 30));
        auto field = MakeZipExtraField(extra);
        field->Lock();
        auto entry = std::make_shared<ZipEntry>(d, rec, name, field, QByteArray());
        d->entries_1.push_back(entry);
        QByteArray* current = &entry->z_Header();
        if (Get32(rec, 20) == 0 && (Get16(rec, 8) & 8)) {
            if (!z_findEndOfData(s, current, abort)) {
                break;
            }
        } else {
            s->SetPosition(s->Position() + Get32(rec, 20));
        }
        if (d->monitor) {
            d->monitor->ZipProgress(nullptr, length, s->Position(), abort);
        }
        Thread::Yield();
    }
    scanGuessed_.clear();
    if (mergeDitto) {
        d->mergeDittoEntries();
    }
    entriesRead = true;
}

bool ZipArchive::z_findEndOfData(BinaryStream* stream, QByteArray*& entryHeader, bool& abort) {
    const int64_t start = stream->Position();
    const int64_t length = stream->Length();
    const QByteArray sig("PK\x07\x08", 4);
    for (;;) {
        const int64_t w = stream->Position();
        const QByteArray buf = stream->Read(kWindow);
        if (buf.size() < 16) {
            break;
        }
        for (qsizetype off = buf.indexOf(sig); off >= 0; off = buf.indexOf(sig, off + 1)) {
            const int64_t q = w + off;
            if (buf.size() - off < 16) {
                continue;
            }
            const bool accepted =
                length < q + 20 || (buf.size() - off >= 20 && (Get32(buf, int(off) + 16) == ZipFormat::kLocalSig ||
                                                               Get32(buf, int(off) + 16) == ZipFormat::kCentralSig));
            if (!accepted) {
                continue;
            }
            const uint32_t crc = Get32(buf, int(off) + 4);
            const uint32_t csize = Get32(buf, int(off) + 8);
            const uint32_t usize = Get32(buf, int(off) + 12);
            if (int64_t(int32_t(csize)) == q - start) {
                Put32(*entryHeader, 16, crc), Put32(*entryHeader, 20, csize), Put32(*entryHeader, 24, usize);
            } else if (z_findPreviousEntry(csize, q, entryHeader)) {
                Put32(*entryHeader, 16, crc), Put32(*entryHeader, 20, csize), Put32(*entryHeader, 24, usize);
            } else {
                Put32(*entryHeader, 20, uint32_t(q - start));
                Put32(*entryHeader, 24, 0xFFFFFFFF);
                scanGuessed_.insert(DataStart(*entryHeader), d->EntryCount());
            }
            stream->SetPosition(q + 16);
            return true;
        }
        if (stream->IsEOF()) {
            break;
        }
        stream->SetPosition(stream->Position() - 20);
        if (d->monitor) {
            d->monitor->ZipProgress(nullptr, length, stream->Position(), abort);
        }
        Thread::Yield();
    }
    Put32(*entryHeader, 20, uint32_t(stream->Position() - start));
    Put32(*entryHeader, 24, 0xFFFFFFFF);
    return false;
}

bool ZipArchive::z_findPreviousEntry(int64_t dataSize, int64_t descriptorPos, QByteArray*& entryHeader) {
    auto it = scanGuessed_.find(descriptorPos - dataSize);
    if (it == scanGuessed_.end()) {
        return false;
    }
    const int32_t n = it.value();
    if (n < 1 || n > d->EntryCount() || int32_t(Get32(d->entries_1[size_t(n)]->z_Header(), 24)) != -1) {
        return false;
    }
    // The entries after n were read from inside entry n's data.
    d->entries_1.resize(size_t(n) + 1);
    for (auto g = scanGuessed_.begin(); g != scanGuessed_.end();) {
        g = g.value() >= n ? scanGuessed_.erase(g) : std::next(g);
    }
    entryHeader = &d->entries_1[size_t(n)]->z_Header();
    return true;
}
