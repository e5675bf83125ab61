// Storing items: the item writer (one entry, stored or deflated, optionally as a
// MacBinary stream carrying the resource fork), the item adder that picks the
// sources for a file, folder or link, the folder walk, and the public adding,
// removing and rolling-back operations.
//
// The format's limits (65,535 entries, 4 GB offsets, 2 GB items) are checked
// before the first byte of an item is written, and every write is checked: an
// item that could not be written whole is not added.

#include "runtime/ForkStore.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "zip/RsrcForkStreams.h"
#include "zip/SeqStreams.h"
#include "zip/ZipArchive.h"
#include "zip/ZipBinaryStream.h"
#include "zip/ZipConfig.h"
#include "zip/ZipProgressNotifier.h"
#include "zip/ZipSeqOutputStream.h"
#include "zip/ZipStrings.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <zlib.h>

using ZipFormat::Get16;
using ZipFormat::Get32;
using ZipFormat::Put16;
using ZipFormat::Put32;

namespace {

// Every item added from disk or from caller streams ends in z_zip, which appends one record where
// the directory starts, moves startOfDirInArchive past it and pushes a ZipEntry onto d->entries_1.
// Paths go through z_addItem, which picks the sources and the metadata; folders go through the two
// z_addFolderContents overloads, which call each other recursively. The same walk with sizeOnly
// set adds up sizes and writes nothing. Entries are numbered from 1, so slot 0 of entries_1 is a
// placeholder that index arithmetic here relies on. Mark and Rollback work by remembering and
// restoring the directory start and the entry count, which is why removing or replacing an entry
// cancels a mark.
QV_LOCALIZED(kUnexpectedStore, "ZipArchiveAdd", "An unexpected error occured while storing an item")
QV_LOCALIZED(kNameMustNotBeEmpty, "ZipArchiveAdd", "Name must not be empty")
QV_LOCALIZED(kTooManyEntries, "ZipArchiveAdd",
             "The archive already holds 65,535 entries, the most a ZIP archive can hold")
QV_LOCALIZED(kItemTooLarge, "ZipArchiveAdd", "The item is 2 GB or larger, which this archive cannot store")
QV_LOCALIZED(kItemNameTooLong, "ZipArchiveAdd", "The item's name is longer than 65,535 bytes")
QV_LOCALIZED(kOpeningDataSourceFailed, "ZipArchiveAdd", "Opening the source data stream failed")
QV_LOCALIZED(kOpeningRsrcSourceFailed, "ZipArchiveAdd", "Opening the source rsrc stream failed")
QV_LOCALIZED(kWriteError, "ZipArchiveAdd", "Write error, the archived item may be corrupted")
QV_LOCALIZED(kReadError, "ZipArchiveAdd", "Read error, the archived item may be corrupted")
QV_LOCALIZED(kInternalStoreError, "ZipArchiveAdd", "Internal error (Store)")
QV_LOCALIZED(kNoFileReference, "ZipArchiveAdd", "no file reference given")
QV_LOCALIZED(kNoFolderReference, "ZipArchiveAdd", "no folder reference given")
QV_LOCALIZED(kFolderContentsException, "ZipArchiveAdd", "Unexpected error (exception) in 'z_addFolderContents'")
QV_LOCALIZED(kNoEntryReference, "ZipArchiveAdd", "no entry reference given")
QV_LOCALIZED(kUnexpectedDuplicate, "ZipArchiveAdd", "An unexpected error occured while adding a duplicate item")
QV_LOCALIZED(kNoOutputStream, "ZipArchiveAdd", "No output stream specified")
constexpr int64_t kMaxItem = int64_t(1) << 31;
// Offsets and sizes in the classic ZIP records are unsigned 32-bit fields, so no record may start
// or end beyond this value.
constexpr int64_t kMaxOffset = 0xFFFFFFFFLL;

// MacBinary pads each fork to a multiple of 128 bytes. For example 0 stays 0, 1 and 128 give 128,
// and 129 gives 256.
int64_t RoundUp128(int64_t n) {
    return (n + 127) / 128 * 128;
}

// lstat reads the time of a link itself rather than of its target. When the path cannot be
// examined the result is nullopt, which DosDateTime turns into zero fields.
std::optional<QDateTime> ModificationDate(const QString& path) {
    struct stat st {};
    if (::lstat(path.toUtf8().constData(), &st) != 0) {
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(st.st_mtime);
}

// Only the leading dot counts. The folder walk uses this to leave items out, and the item adder
// and the MacBinary header use it to set their hidden flags.
bool Invisible(const QString& name) {
    return name.startsWith(QLatin1Char('.'));
}

// Raw deflate (no zlib or gzip framing) of one entry's data.
class Deflater {
public:
    // The negative window size (-15) is what makes zlib emit raw deflate with a 32 KB window. A
    // failed setup is reported as bad_alloc, which z_zip catches and turns into an error code.
    Deflater() {
        if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::bad_alloc();
        }
        out_.resize(64 * 1024);
    }
    ~Deflater() { deflateEnd(&z_); }
    // Compresses the block into the stream; false when a write failed.
    bool Feed(BinaryStream* s, const char* data, int64_t size, bool finish, int64_t& written) {
        // zlib declares its input pointer as non-const but does not write through it, so the cast
        // only satisfies the type.
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = uInt(size);
        int rc;
        // A full output buffer means deflate may hold more output, so it is called again until it
        // leaves room. If the buffer was filled exactly, the extra call produces nothing and the
        // loop ends. With finish set, leftover room is not enough: the loop goes on until
        // Z_STREAM_END, because the closing block may need several rounds.
        do {
            z_.next_out = reinterpret_cast<Bytef*>(out_.data());
            z_.avail_out = uInt(out_.size());
            rc = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
            const int64_t produced = out_.size() - z_.avail_out;
            if (produced > 0) {
                if (!s->Write(out_.constData(), produced)) {
                    return false;
                }
                written += produced;
            }
        } while (z_.avail_out == 0 || (finish && rc != Z_STREAM_END));
        return true;
    }

private:
    z_stream z_{};
    QByteArray out_;
};

} // namespace

// Both results are 0 for a missing or invalid date. Otherwise the fields are packed as DOS does
// it: 13:45:30 becomes 13*2048 + 45*32 + 15 = 28079, and 5 March 2024 becomes 44*512 + 3*32 + 5 =
// 22629. Odd seconds round down, since only half-seconds counts fit, and years before 1980 are
// stored as 1980.
void ZipArchive::DosDateTime(const std::optional<QDateTime>& date, uint16_t& time, uint16_t& day) {
    time = day = 0;
    if (!date || !date->isValid()) {
        return;
    }
    // DOS stamps carry no time zone and are read as local time by convention.
    const QDateTime local = date->toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    time = uint16_t(t.hour() * 2048 + t.minute() * 32 + t.second() / 2);
    day = uint16_t(std::max(d.year() - 1980, 0) * 512 + d.month() * 32 + d.day());
}

// Writes one complete record: local header, data, then the sizes and CRC. It returns the new
// entry's number, 0 when the progress monitor aborted, or a negative code with errmsg set.
// startOfDirInArchive and entries_1 change only after the last write succeeded, so a failed item
// never appears in the directory, and in a seekable archive the next item is written over its
// remains.
int32_t ZipArchive::z_zip(SeqDataInputStream* dataStream, int64_t dataLength, SeqDataInputStream* rsrcStream,
                          int64_t rsrcLength, const QByteArray& macBinaryHeader, const QString& rawPath,
                          std::optional<QDateTime> date, std::shared_ptr<ZipExtraField> extra, bool compress) {
    if (rawPath.isEmpty()) {
        errmsg = kNameMustNotBeEmpty();
        return -50;
    }
    BinaryStream* s = d->zipStream.get();
    const bool withHeader = !macBinaryHeader.isEmpty();
    try {
        const QByteArray storedName = z_pathToEncName(rawPath);
        // A missing source counts as empty whatever length was passed. The resource fork has a
        // place only inside a MacBinary stream, so without a header its length is dropped as well.
        if (!dataStream) {
            dataLength = 0;
        }
        if (!rsrcStream || !withHeader) {
            rsrcLength = 0;
        }
        // The header states both fork lengths, big-endian at offsets 83 and 87. They must match
        // the lengths copied below, or a reader would split the forks at the wrong place.
        if (withHeader &&
            (macBinaryHeader.size() != 128 || ZipFormat::GetBE32(macBinaryHeader, 83) != uint32_t(dataLength) ||
             ZipFormat::GetBE32(macBinaryHeader, 87) != uint32_t(rsrcLength))) {
            errmsg = kUnexpectedStore();
            return -2;
        }
        // The uncompressed size of the entry. With a header, 1000 data bytes and 300 resource
        // bytes give 128 + 1024 + 384 = 1536.
        const int64_t total = withHeader ? 128 + RoundUp128(dataLength) + RoundUp128(rsrcLength) : dataLength;
        // Empty items, folders among them, are stored even when compression is asked for, since
        // deflating nothing would only add bytes.
        const bool deflated = total > 0 && compress;
        // The format's limits, before anything is written.
        if (d->EntryCount() >= 0xFFFF) {
            errmsg = kTooManyEntries();
            return -2;
        }
        if (dataLength < 0 || rsrcLength < 0 || total >= kMaxItem) {
            errmsg = kItemTooLarge();
            return -2;
        }
        if (storedName.size() > 0xFFFF) {
            errmsg = kItemNameTooLong();
            return -2;
        }
        QByteArray extraData;
        if (extra) {
            extraData = extra->AsData();
            extra->Lock();
        }
        const int64_t localLen = ZipFormat::kLocalSize + storedName.size() + extraData.size();
        // The compressed size is unknown until the data has been run through, so the limit is
        // tested against zlib's upper bound. The extra 16 bytes leave room for a data descriptor.
        const int64_t worst = deflated ? int64_t(compressBound(uLong(total))) + 16 : total + 16;
        // The stream position alone does not refuse an item. It must also fail to fit when
        // measured from startOfDirInArchive, because that is where the record is going to be
        // written.
        if (int64_t(z_zipStreamPos()) + localLen + worst > kMaxOffset && !writeSequentially) {
            if (startOfDirInArchive + localLen + worst > kMaxOffset) {
                errmsg = ZipStrings::kLargerThan4GB();
                return -2;
            }
        }
        if (writeSequentially && (startOfDirInArchive + localLen + worst > kMaxOffset)) {
            errmsg = ZipStrings::kLargerThan4GB();
            return -2;
        }
        if (writeSequentially && deflated) {
            // A sequential archive holds stored entries only; refused before its
            // first byte so the output stays a valid archive.
            errmsg = kUnexpectedStore();
            return -2;
        }
        // Sources are opened after the refusals above, so an item turned down for its name, size
        // or position does not touch them.
        if (dataStream && !dataStream->Open()) {
            errmsg = kOpeningDataSourceFailed();
            return -38;
        }
        if (rsrcLength > 0 && !rsrcStream->Open()) {
            errmsg = kOpeningRsrcSourceFailed();
            return -38;
        }
        uint16_t dosTime = 0, dosDate = 0;
        DosDateTime(date, dosTime, dosDate);
        const bool utf8 = d->ArchiveEncoding() == TextEncoding::UTF8;
        // The central record is built first and the local header copied from it, so the two agree.
        // CRC, compressed size and local offset (at 16, 20 and 42) stay zero here and are filled
        // in after the data is written.
        QByteArray rec(ZipFormat::kCentralSize, '\0');
        Put32(rec, 0, ZipFormat::kCentralSig);
        rec[4] = char(20);
        rec[5] = char(d->defaultOSMadeBy);
        Put16(rec, 6, 20);
        // Bit 3 (8) announces a data descriptor after the data; bit 11 (0x800) says the name is
        // UTF-8. A sequential UTF-8 archive therefore gets 0x808.
        Put16(rec, 8, uint16_t((writeSequentially ? 8 : 0) | (utf8 ? 0x800 : 0)));
        Put16(rec, 10, deflated ? 8 : 0);
        Put16(rec, 12, dosTime);
        Put16(rec, 14, dosDate);
        Put32(rec, 24, uint32_t(total));
        Put16(rec, 28, uint16_t(storedName.size()));
        Put16(rec, 30, uint16_t(extraData.size()));
        // The entry exists before its data is written because the progress monitor is handed it.
        // It does not belong to the archive until it is pushed onto entries_1 at the end.
        auto entry = std::make_shared<ZipEntry>(d, rec, storedName, extra, QByteArray());

        // A seekable archive is extended at the start of its directory. A directory already
        // written there is overwritten, so it has to be written again after the last item.
        const int64_t localOffset = writeSequentially ? int64_t(z_zipStreamPos()) : startOfDirInArchive;
        if (!writeSequentially) {
            s->SetPosition(localOffset);
        }
        QByteArray local(ZipFormat::kLocalSize, '\0');
        Put32(local, 0, ZipFormat::kLocalSig);
        // Version needed, flags, method, time and date lie in the same order in both records, at
        // offset 6 in the central one and 4 in the local one.
        for (int i = 0; i < 10; ++i) {
            local[4 + i] = rec[6 + i];
        }
        // A stored item's sizes are known now. For a deflated one the compressed size is a
        // placeholder, corrected together with the CRC once the data is out.
        Put32(local, 18, deflated ? 0 : uint32_t(total));
        Put32(local, 22, uint32_t(total));
        Put16(local, 26, uint16_t(storedName.size()));
        Put16(local, 28, uint16_t(extraData.size()));
        bool writeOk = s->Write(local + storedName + extraData);

        uint32_t crc = 0;
        int64_t done = 0;
        int64_t compressedSize = 0;
        std::unique_ptr<Deflater> deflater = deflated ? std::make_unique<Deflater>() : nullptr;
        bool abort = false;
        // Takes uncompressed bytes: the CRC and done count what goes in, compressedSize what comes
        // out. After a failed write it ignores further blocks, so the first failure is kept in
        // writeOk.
        auto feed = [&](const QByteArray& block) {
            if (block.isEmpty() || !writeOk) {
                return;
            }
            crc = ZipCrc::Crc32(block, crc);
            done += block.size();
            if (deflater) {
                writeOk = deflater->Feed(s, block.constData(), block.size(), false, compressedSize);
            } else {
                writeOk = s->Write(block);
                compressedSize += block.size();
            }
            if (d->monitor) {
                d->monitor->ZipProgress(entry.get(), total, done, abort);
            }
            // Gives other fibers a turn after each block; otherwise a large item would hold them
            // all up.
            Thread::Yield();
        };
        // Copies exactly `length` bytes of a source; false when it ran short.
        auto copy = [&](SeqDataInputStream* src, int64_t length) {
            // A result of true does not mean that everything was copied: the loop also ends on a
            // write failure or an abort. Those are told apart by writeOk and abort, which are
            // examined after the sources are closed.
            int64_t left = length;
            while (left > 0 && writeOk && !abort) {
                const QByteArray block = src->Read(int32_t(std::min<int64_t>(left, d->copyChunkSize)));
                // An empty block means the source ended early, for example a file that shrank
                // after its length was taken.
                if (block.isEmpty()) {
                    return false;
                }
                feed(block);
                left -= block.size();
            }
            return true;
        };
        bool readOk = true;
        if (withHeader) {
            feed(macBinaryHeader);
        }
        if (dataLength > 0) {
            readOk = copy(dataStream, dataLength);
        }
        // Each fork is followed by zeros up to the next multiple of 128: 1000 data bytes get 24. A
        // fork that already fits gives an empty block, which feed ignores. This padding is part of
        // total, so leaving it out would fail the length check below.
        if (withHeader && readOk && !abort) {
            feed(QByteArray(int(RoundUp128(dataLength) - dataLength), '\0'));
            if (rsrcLength > 0) {
                readOk = copy(rsrcStream, rsrcLength);
            }
            if (readOk && !abort) {
                feed(QByteArray(int(RoundUp128(rsrcLength) - rsrcLength), '\0'));
            }
        }
        // Closing comes before the results are judged, so the abort and error returns below need
        // no cleanup of their own.
        if (dataStream) {
            dataStream->Close();
        }
        if (rsrcStream && rsrcLength > 0) {
            rsrcStream->Close();
        }
        // An abort is tested first and answers 0, not a negative code, so callers can tell a
        // user's stop from a failure.
        if (abort) {
            errmsg = ZipStrings::kAborted();
            return 0;
        }
        if (!writeOk) {
            errmsg = kWriteError();
            return -2;
        }
        if (!readOk || done != total) {
            errmsg = kReadError();
            return -2;
        }
        // The compressor still holds data at this point. Only after this finishing call is
        // compressedSize final, so nothing may use it as the entry's size earlier.
        if (deflater) {
            writeOk = deflater->Feed(s, nullptr, 0, true, compressedSize);
        }
        if (!writeOk) {
            errmsg = kWriteError();
            return -2;
        }
        if (!deflated && compressedSize != total) {
            errmsg = kInternalStoreError();
            return -2;
        }
        // The real end of the data, now that the compressed size is known; the limit is tested
        // once more with it.
        const int64_t dataEnd = localOffset + localLen + compressedSize;
        if (dataEnd + (writeSequentially ? 16 : 0) > kMaxOffset) {
            errmsg = ZipStrings::kLargerThan4GB();
            return -2;
        }
        // z_Header() gives a reference, so these writes complete the entry's own central record.
        QByteArray& header = entry->z_Header();
        Put32(header, 16, crc);
        Put32(header, 20, uint32_t(compressedSize));
        Put32(header, 42, uint32_t(localOffset));
        if (writeSequentially) {
            // The data descriptor, with its signature, that flag bit 3 promises.
            QByteArray desc(16, '\0');
            Put32(desc, 0, ZipFormat::kDescriptorSig);
            Put32(desc, 4, crc);
            Put32(desc, 8, uint32_t(compressedSize));
            Put32(desc, 12, uint32_t(total));
            writeOk = s->Write(desc);
        } else {
            // CRC, compressed size and uncompressed size lie side by side in the local header from
            // offset 14, so one 12-byte write corrects all three.
            QByteArray fix(12, '\0');
            Put32(fix, 0, crc);
            Put32(fix, 4, uint32_t(compressedSize));
            Put32(fix, 8, uint32_t(total));
            s->SetPosition(localOffset + 14);
            writeOk = s->Write(fix);
            // The stream must return to the end of the data, because the new directory start is
            // taken from the stream position below. Left at the patched header, the next item
            // would overwrite this one.
            s->SetPosition(dataEnd);
        }
        if (!writeOk || s->HadError()) {
            errmsg = kWriteError();
            return -2;
        }
        // From here on the item counts: the directory start moves behind it and the entry gets the
        // next number, which is also the result.
        startOfDirInArchive = int64_t(z_zipStreamPos());
        d->entries_1.push_back(entry);
        d->dirty = true;
        return d->EntryCount();
    } catch (const RuntimeException&) {
        errmsg = kUnexpectedStore();
        return -2;
    } catch (const std::bad_alloc&) {
        errmsg = kUnexpectedStore();
        return -2;
    }
}

// Chooses data, resource fork and metadata for one path and passes them to z_zip. With sizeOnly it
// opens no source, needs no writable archive and returns the uncompressed size the entry would
// have; otherwise it returns the entry number, 0 or a negative code. A size of 0 is then a valid
// answer, while 0 from a real add means not stored.
int64_t ZipArchive::z_addItem(UnixFolderItem* item, const QString& rawPath, int32_t mb_mode, bool sizeOnly,
                              bool compress) {
    if (!sizeOnly && !writeMode) {
        z_noWriteMsg();
        return 0;
    }
    if (!item || item->UnixPath().isEmpty()) {
        errmsg = kNoFileReference();
        return 0;
    }
    try {
        const QString path = item->UnixPath();
        const bool folder = item->IsFolder();
        int64_t dataLength = 0, rsrcLength = 0;
        std::unique_ptr<SeqDataInputStream> data, rsrc;
        // A folder has no sources and both its lengths stay 0; its entry consists of its name and
        // attributes.
        if (!folder) {
            dataLength = int64_t(item->Length());
            if (!sizeOnly) {
                if (item->IsSymlink()) {
                    data = std::make_unique<SymlinkReader>(path);
                } else {
                    data = std::make_unique<FileReader>(path);
                }
            }
            // A link is stored as its target text, so it is given no resource fork.
            const int64_t fork = item->IsSymlink() ? 0 : ForkStore::Length(path);
            if (mb_mode >= 1 && fork > 0) {
                rsrcLength = fork;
                if (!sizeOnly) {
                    rsrc = std::make_unique<RsrcForkReader>(path);
                }
            }
        }
        // Mode 2 wraps each item in MacBinary, mode 1 only those with a resource fork, and mode 0
        // none. A file of 1000 bytes without a fork counts 1000 in mode 1 and 128 + 1024 = 1152 in
        // mode 2.
        const bool macBinary = mb_mode == 2 || (mb_mode == 1 && rsrcLength >= 1);
        if (sizeOnly) {
            return macBinary ? 128 + RoundUp128(dataLength) + RoundUp128(rsrcLength) : dataLength;
        }
        QByteArray header;
        std::shared_ptr<ZipExtraField> extra;
        if (macBinary) {
            header = MakeMacBinaryHeader(path, uint64_t(dataLength), int32_t(rsrcLength), item->Name());
            extra = MakeZipExtraFieldForItem(path);
        } else if (mAddMacSpecifica) {
            extra = MakeZipExtraFieldForItem(path, QString());
        }
        const int32_t n = z_zip(data.get(), dataLength, rsrc.get(), rsrcLength, header, rawPath, ModificationDate(path),
                                extra, compress);
        if (n <= 0) {
            return n;
        }
        // The number is used directly as the index, since slot 0 holds no entry.
        ZipEntry* e = d->entries_1[size_t(n)].get();
        const uint16_t mode = item->UnixStatMode();
        if (mode != 0) {
            // External attributes exist only in the central record, so they can be set after the
            // item is written. Host code 3 (Unix) tells readers that the upper 16 bits hold the
            // file mode: 0100644, or 0x81A4, becomes 0x81A40000. The lower 16 bits are kept for
            // DOS attributes.
            e->SetOSMadeBy(3);
            e->SetExternalFileAttributes(ZipArchiveData::shiftLeft16(mode) | (e->ExternalFileAttributes() & 0xFFFF));
        }
        if (Invisible(item->Name())) {
            // Bit 1 (value 2) is the DOS hidden attribute, for readers that do not follow the dot
            // convention.
            e->SetExternalFileAttributes(e->ExternalFileAttributes() | 2);
        }
        return n;
    } catch (const RuntimeException&) {
        errmsg = kUnexpectedStore();
        return -1;
    }
}

void ZipArchive::z_getAffectedFolderContents(const QString& folder, MacAliasHandling, bool includeInvisibles,
                                             std::vector<UnixFolderItem>& files, std::vector<UnixFolderItem>& folders) {
    // No Finder aliases exist here, so the alias handling has nothing to act on;
    // links are listed as they are, never followed.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        UnixFolderItem z(folder + QLatin1Char('/') + name);
        if (!includeInvisibles && Invisible(name)) {
            continue;
        }
        (z.IsFolder() ? folders : files).push_back(z);
    }
}

// Lists one folder and hands the lists to the overload below, which calls this one again for each
// subfolder. The result is negative when the walk was stopped; otherwise it is the total size with
// sizeOnly, or 0.
int64_t ZipArchive::z_addFolderContents(const QString& folder, const QString& path, MacAliasHandling aliasHandling,
                                        int32_t mb_mode, bool includeInvisibles, bool sizeOnly, bool compress) {
    if (folder.isEmpty()) {
        errmsg = kNoFolderReference();
        return -1;
    }
    std::vector<UnixFolderItem> files, folders;
    z_getAffectedFolderContents(folder, aliasHandling, includeInvisibles, files, folders);
    return z_addFolderContents(path, aliasHandling, mb_mode, includeInvisibles, sizeOnly, compress, files, folders,
                               folder);
}

// Handles one folder level: files first, then each subfolder with everything in it. When an item
// fails, z_abort decides: true ends the whole walk with -1, false skips the item and goes on.
// Skipped items do not show in the result, so 0 means the walk reached its end, not that
// everything was stored.
int64_t ZipArchive::z_addFolderContents(const QString& path, MacAliasHandling aliasHandling, int32_t mb_mode,
                                        bool includeInvisibles, bool sizeOnly, bool compress,
                                        std::vector<UnixFolderItem>& files, std::vector<UnixFolderItem>& folders,
                                        const QString& folder) {
    int64_t total = 0;
    UnixFolderItem current(folder);
    try {
        for (UnixFolderItem& f : files) {
            if (d->monitor) {
                bool cancel = false;
                d->monitor->ZipFileStarting(&f, cancel);
                if (cancel) {
                    return -1;
                }
            }
            const int64_t r = z_addItem(&f, path + ZipArchiveData::cleanName(f.Name()), mb_mode, sizeOnly, compress);
            // An empty file legitimately measures 0 with sizeOnly, but 0 from a real add means the
            // item was not stored.
            if (r < 0 || (r == 0 && !sizeOnly)) {
                if (z_abort(&f, int32_t(r), errmsg, true)) {
                    return -1;
                }
                continue;
            }
            if (sizeOnly) {
                total += r;
            }
            Thread::Yield();
        }
        // This level's files are done; dropping them keeps the recursion from holding the lists of
        // all the levels above it.
        files.clear();
        for (UnixFolderItem& sub : folders) {
            const QString subPath = path + ZipArchiveData::cleanName(sub.Name()) + QLatin1Char('/');
            // The folder gets an entry of its own, with a trailing slash, before its contents. If
            // that entry cannot be stored and the walk goes on, the whole subtree is skipped.
            if (!sizeOnly) {
                const int64_t r = z_addItem(&sub, subPath, mb_mode, false, compress);
                if (r <= 0) {
                    if (z_abort(&current, int32_t(r), errmsg, true)) {
                        return -1;
                    }
                    continue;
                }
            }
            // Measuring does not use entry names, so no path is built up in that case.
            const int64_t inner = z_addFolderContents(sub.UnixPath(), sizeOnly ? QString() : subPath, aliasHandling,
                                                      mb_mode, includeInvisibles, sizeOnly, compress);
            // A stop further down passes through each level unchanged.
            if (inner < 0) {
                return inner;
            }
            total += inner;
        }
        folders.clear();
        return sizeOnly ? total : 0;
    } catch (const RuntimeException&) {
        errmsg = kFolderContentsException();
        if (d->monitor) {
            bool stop = false;
            // The monitor is told of the failure, but its answer in stop has no effect: the walk
            // ends either way.
            d->monitor->ZipFileError(&current, -1, errmsg, stop);
        }
        return -1;
    }
}

// --- public adding operations

int32_t ZipArchive::AddItemToRoot(const QString& item, int32_t mb_mode, bool compress) {
    UnixFolderItem it(item);
    QString name = ZipArchiveData::cleanName(it.Name());
    // A trailing slash is how ZIP marks a directory entry.
    if (it.IsFolder()) {
        name += QLatin1Char('/');
    }
    return int32_t(z_addItem(&it, name, mb_mode, false, compress));
}

// The raw path is used as given, so the caller supplies the trailing slash for a folder.
// Compression is asked for in each case.
int32_t ZipArchive::AddItemWithRawPath(const QString& item, const QString& rawPath, int32_t mb_mode) {
    UnixFolderItem it(item);
    return int32_t(z_addItem(&it, rawPath, mb_mode, false, true));
}

// Measures without writing, so it also works on an archive opened read-only. The size is before
// compression and leaves out ZIP headers.
int64_t ZipArchive::CalcItemSize(const QString& item, int32_t mb_mode) {
    UnixFolderItem it(item);
    return z_addItem(&it, QString(), mb_mode, true, false);
}

bool ZipArchive::AddFolderContents(const QString& folder, const QString& destPath, int32_t mb_mode,
                                   MacAliasHandling aliasHandling, bool includeInvisibles) {
    if (!writeMode) {
        z_noWriteMsg();
        return false;
    }
    // Brings the destination to the form "a/b/". One pass of replace turns "////" into "//", hence
    // the loop. An empty destination becomes "/" and is then cleared, so items land in the root
    // without a leading slash.
    QString path = destPath + QLatin1Char('/');
    while (path.contains(QLatin1String("//"))) {
        path.replace(QLatin1String("//"), QLatin1String("/"));
    }
    if (path == QLatin1String("/")) {
        path.clear();
    }
    // True means the walk was not stopped; items the monitor let it skip do not make it false.
    return z_addFolderContents(folder, path, aliasHandling, mb_mode, includeInvisibles, false, true) == 0;
}

int64_t ZipArchive::CalcFolderSize(const QString& folder, int32_t mb_mode, MacAliasHandling aliasHandling,
                                   bool includeInvisibles) {
    return z_addFolderContents(folder, QString(), aliasHandling, mb_mode, includeInvisibles, true, false);
}

int32_t ZipArchive::AddItemByStreams(SeqDataInputStream* dataStream, int32_t dataLength, SeqDataInputStream* rsrcStream,
                                     int32_t rsrcLength, const QByteArray& macBinaryHeader, const QString& rawPath,
                                     std::shared_ptr<ZipExtraField> extra, std::optional<QDateTime> date) {
    // This is misuse by the caller rather than an expected failure, so it throws, even before the
    // write mode is looked at.
    if (rsrcStream && macBinaryHeader.isEmpty()) {
        throw RuntimeException(QStringLiteral("A resource stream needs a MacBinary header"));
    }
    if (!writeMode) {
        z_noWriteMsg();
        return 0;
    }
    return z_zip(dataStream, dataLength, rsrcStream, rsrcLength, macBinaryHeader, rawPath, date, std::move(extra),
                 true);
}

// Adds a second directory entry for data already in the archive. The copied record keeps the
// offset, sizes and CRC of the original, so no item data is written; only name, extra field, flags
// and, if given, the date differ. Returns the new number, 0 when not writable or without an entry,
// or -1.
int32_t ZipArchive::AddFakeDuplicate(const std::shared_ptr<ZipEntry>& entry, const QString& name,
                                     std::optional<QDateTime> date, std::shared_ptr<ZipExtraField> extra) {
    if (!writeMode) {
        z_noWriteMsg();
        return 0;
    }
    if (!entry) {
        errmsg = kNoEntryReference();
        return 0;
    }
    try {
        if (d->EntryCount() >= 0xFFFF) {
            errmsg = kTooManyEntries();
            return -1;
        }
        const QByteArray stored = z_pathToEncName(name);
        if (!extra) {
            // Without a field of its own the duplicate shares the original's object. If there is
            // none either, the exception is caught below and answered with -1.
            extra = entry->ExtraField();
            if (!extra) {
                throw RuntimeException();
            }
        }
        // This is a copy, so the changes below leave the original entry's record as it was.
        QByteArray rec = entry->z_Header();
        Put16(rec, 28, uint16_t(stored.size()));
        Put16(rec, 30, uint16_t(extra->AsData().size()));
        if (date) {
            uint16_t t = 0, dt = 0;
            DosDateTime(date, t, dt);
            Put16(rec, 12, t);
            Put16(rec, 14, dt);
        }
        Put16(rec, 8, uint16_t(Get16(rec, 8) | 8));
        extra->Lock();
        d->entries_1.push_back(std::make_shared<ZipEntry>(d, rec, stored, extra, entry->z_origEncodedComment()));
        return d->EntryCount();
    } catch (const RuntimeException&) {
        errmsg = kUnexpectedDuplicate();
        return -1;
    }
}

// Takes the entry out of the directory only; this method does not touch its data in the archive.
// Later entries move down by one, so numbers obtained earlier are no longer valid for them.
bool ZipArchive::RemoveEntry(int32_t index) {
    if (!writeMode) {
        z_noWriteMsg();
        return false;
    }
    RequireOpen();
    if (index < 1 || index > d->EntryCount()) {
        throw OutOfBoundsException();
    }
    // Rollback cuts the list back to a remembered count, which assumes that entries were only
    // appended since the mark. After a removal that count would keep the wrong entries.
    marked = false;
    d->dirty = true;
    // Adding the index without subtracting 1 is correct because of the placeholder in slot 0.
    d->entries_1.erase(d->entries_1.begin() + index);
    return true;
}

// Puts the new entry under the same number and returns the one that was there, so other entries
// keep their numbers. Returns null when the archive is not writable.
std::shared_ptr<ZipEntry> ZipArchive::ReplaceEntry(int32_t index, std::shared_ptr<ZipEntry> newEntry) {
    if (!writeMode) {
        z_noWriteMsg();
        return nullptr;
    }
    RequireOpen();
    if (index < 1 || index > d->EntryCount()) {
        throw OutOfBoundsException();
    }
    marked = false;
    d->dirty = true;
    std::swap(d->entries_1[size_t(index)], newEntry);
    return newEntry;
}

// Remembers where the next item would go and how many entries exist. There is one mark at a time;
// a new call replaces the old one.
void ZipArchive::Mark() {
    markDirStart = startOfDirInArchive;
    markEntries = d->EntryCount();
    marked = true;
}

bool ZipArchive::Rollback() {
    // Items already handed to a forward-only stream cannot be taken back.
    if (marked && !writeSequentially && startOfDirInArchive >= markDirStart && d->EntryCount() >= markEntries) {
        // The next item will start here and overwrite the data of the dropped ones. The extra 1
        // keeps slot 0: a mark at 3 entries resizes to 4, leaving entries 1 to 3. The mark stays
        // set, so it can be rolled back to again, while a refused rollback clears it.
        startOfDirInArchive = markDirStart;
        d->entries_1.resize(size_t(markEntries) + 1);
        d->dirty = true;
        return true;
    }
    marked = false;
    return false;
}

bool ZipArchive::Flush() {
    if (!writeMode) {
        z_noWriteMsg();
        return false;
    }
    RequireOpen();
    return z_writeDirectory();
}

bool ZipArchive::SetComment(const QByteArray& comment) {
    if (!writeMode) {
        z_noWriteMsg();
        return false;
    }
    // The comment's length is a 16-bit field in the end record of the archive.
    if (comment.size() > 0xFFFF) {
        errmsg = ZipStrings::kCommentTooLong();
        return false;
    }
    comment_ = comment;
    d->dirty = true;
    return true;
}

// Prepares this object to write a new archive to a stream that only moves forward. It takes
// ownership of the stream and sets no file. From then on z_zip follows each item with a data
// descriptor instead of going back to its header, and refuses items that would need deflating.
bool ZipArchive::OpenForSequentialWriting(std::unique_ptr<ZipSeqOutputStream> stream,
                                          std::optional<TextEncoding> encoding) {
    errmsg.clear();
    // An object whose directory has already been set up cannot be turned into a sequential writer;
    // its entries would be lost.
    if (entriesRead) {
        errmsg = ZipStrings::kUnexpectedException();
        return false;
    }
    if (!stream) {
        errmsg = kNoOutputStream();
        return false;
    }
    d->theFile.clear();
    d->setArchiveEncoding(encoding);
    d->zipStream = std::move(stream);
    d->zipStream->LittleEndian = true;
    // Leaves just the placeholder in slot 0, so the first item becomes entry 1.
    d->entries_1.resize(1);
    startOfDirInArchive = 0;
    entriesRead = justCreated = writeMode = writeSequentially = true;
    d->dirty = true;
    return true;
}

// --- Mac metadata blocks

QByteArray ZipArchive::z_makeMBHdr(uint64_t dataForkLength, int32_t rsrcForkLength, const QString& name,
                                   const QByteArray& type, const QByteArray& creator, std::optional<QDateTime> created,
                                   std::optional<QDateTime> modified, UnixFolderItem* item) {
    // The format needs a name, so an empty one throws. z_addItem catches that and answers -1.
    if (name.isEmpty()) {
        throw RuntimeException();
    }
    QByteArray h(128, '\0');
    // The name field holds at most 63 bytes, counted after encoding to MacRoman, where each
    // character is one byte. The length byte goes in front of it.
    const QByteArray nm = Encodings::Encode(name, TextEncoding::MacRoman).left(63);
    h[1] = char(nm.size());
    memcpy(h.data() + 2, nm.constData(), size_t(nm.size()));
    // Padding or cutting to exactly 4 bytes keeps memcpy within the value, whatever length the
    // caller passed.
    memcpy(h.data() + 65, type.leftJustified(4, '\0', true).constData(), 4);
    memcpy(h.data() + 69, creator.leftJustified(4, '\0', true).constData(), 4);
    // Seconds since 1904-01-01 in local time, low 32 bits.
    auto macSeconds = [](const QDateTime& dt) {
        const QDateTime local = dt.toLocalTime();
        // toSecsSinceEpoch counts in UTC, so the zone offset is added to get local time, and the
        // constant moves the start from 1970 to 1904. Midnight on 1 January 1970 at offset 0 gives
        // 2082844800.
        const int64_t secs = local.toSecsSinceEpoch() + local.offsetFromUtc() + 2082844800LL;
        return uint32_t(secs & 0xFFFFFFFF);
    };
    if (created && created->isValid()) {
        ZipFormat::PutBE32(h, 91, macSeconds(*created));
    }
    if (modified && modified->isValid()) {
        ZipFormat::PutBE32(h, 95, macSeconds(*modified));
    }
    if (item && Invisible(item->Name())) {
        // The high byte of the Finder flags; 0x40 is the invisible bit.
        h[73] = char(0x40);
    }
    // z_zip compares these two fields with the lengths it is given, so the header must be built
    // from the same lengths that are passed there.
    ZipFormat::PutBE32(h, 83, uint32_t(dataForkLength));
    ZipFormat::PutBE32(h, 87, uint32_t(rsrcForkLength));
    memcpy(h.data() + 102, "mBIN", 4);
    h[122] = char(130);
    h[123] = char(129);
    // The checksum covers the first 124 bytes, so it has to come after every other field is set.
    // It is stored big-endian, like the other numbers in this header.
    const uint16_t crc = ZipCrc::Crc16(h.constData(), 124);
    h[124] = char(crc >> 8);
    h[125] = char(crc & 0xFF);
    return h;
}

QByteArray ZipArchive::MakeMacBinaryHeader(const QString& item) {
    UnixFolderItem it(item);
    return MakeMacBinaryHeader(item, it.IsFolder() ? 0 : it.Length(), int32_t(ForkStore::Length(item)), it.Name());
}

QByteArray ZipArchive::MakeMacBinaryHeader(const QString& item, uint64_t dataForkLength, int32_t rsrcForkLength,
                                           const QString& name) {
    UnixFolderItem it(item);
    const auto date = ModificationDate(item);
    // The one modification date serves for both dates, and type and creator are left zero. The
    // item is passed along only for its invisible flag.
    return z_makeMBHdr(dataForkLength, rsrcForkLength, name, QByteArray(4, '\0'), QByteArray(4, '\0'), date, date, &it);
}

QByteArray ZipArchive::MakeMacBinaryHeader(uint64_t dataForkLength, int32_t rsrcForkLength, const QString& name,
                                           const QByteArray& macType, const QByteArray& macCreator,
                                           std::optional<QDateTime> created, std::optional<QDateTime> modified) {
    // There is no item on disk behind this header, so the invisible flag stays clear.
    return z_makeMBHdr(dataForkLength, rsrcForkLength, name, macType, macCreator, created, modified, nullptr);
}

std::shared_ptr<ZipExtraField> ZipArchive::MakeZipExtraFieldForItem(const QString& item, std::optional<QString> name) {
    UnixFolderItem it(item);
    // Only nullopt falls back to the item's own name. A caller that passes an empty name gets no
    // field at all.
    const QString n = name.value_or(it.Name());
    if (n.isEmpty()) {
        // No type or creator exists here, so an unnamed field would say nothing.
        return nullptr;
    }
    return MakeZipExtraField(QByteArray(4, '\0'), QByteArray(4, '\0'), n);
}

std::shared_ptr<ZipExtraField> ZipArchive::MakeZipExtraField(const QByteArray& macType, const QByteArray& macCreator,
                                                             const QString& name) {
    // The name is encoded the way the archive encodes its names, then wrapped in a ZipIt block and
    // parsed into a field object by the overload that takes bytes.
    return MakeZipExtraField(ZipExtraField::ZipItBlock(macType, macCreator, d->encodeForZip(name)));
}
