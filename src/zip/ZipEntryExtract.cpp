// Extracting an entry: finding and checking its local header, inflating or
// copying its data in chunks with CRC-32 and length checks, splitting MacBinary
// data and AppleDouble companions into data and resource forks, and creating the
// file, folder or link it becomes.
//
// Extraction takes archives from the network, so nothing it writes may land
// outside the destination: a path that climbs above the base or passes through a
// link is refused, files are created without following links, a link's target
// must stay inside the base as resolved on disk (UnixFolderItem::LinkStaysInside),
// modes are masked to 0755, and no entry yields more bytes than it declares (nor
// declares an implausible size for its data).

#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "zip/RsrcForkStreams.h"
#include "zip/SeqStreams.h"
#include "zip/UnixFolderItem.h"
#include "zip/ZipArchiveData.h"
#include "zip/ZipBinaryStream.h"
#include "zip/ZipConfig.h"
#include "zip/ZipEntry.h"
#include "zip/ZipProgressNotifier.h"
#include "zip/ZipStrings.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using ZipFormat::Get16;
using ZipFormat::Get32;

namespace {

// Turns one archive entry into bytes or into an item on disk, with z_unzip as the single decoding
// path behind both stream-based and path-based extraction, verification and the MacBinary header
// query. Callers select its behaviour through which outputs are null and through the headerOnly
// and decodeMac flags. It reads from the archive stream shared through d, so each run seeks to its
// own local header first, and a companion is decoded only after the main data is finished.
// MakeDestination builds the parent folders and remembers the base that the path-based Extract
// later checks link targets against. That Extract then decodes, and applies dates, Mac names and
// permissions last. Failures return false with the reason in errmsg.
QV_LOCALIZED(kHeadersMismatch, "ZipEntryExtract", "File Headers mismatch")
QV_LOCALIZED(kEncrypted, "ZipEntryExtract", "Unsupported format (encrypted)")
//: Why a file of an archive could not be unpacked; %1: the method's number.
QV_LOCALIZED(kUnsupportedMethod, "ZipEntryExtract", "Unsupported compression method (%1)")
//: Why a file of an archive could not be unpacked; %1: bytes declared, %2: compressed bytes.
QV_LOCALIZED(kPossibleZipBomb, "ZipEntryExtract",
             "The entry declares %1 bytes for %2 compressed bytes (possible zip bomb)")
QV_LOCALIZED(kOpeningDestinationFailed, "ZipEntryExtract", "Opening destination file failed")
QV_LOCALIZED(kOpeningRsrcForkFailed, "ZipEntryExtract", "Opening destination rsrc fork failed")
QV_LOCALIZED(kFileCorrupted, "ZipEntryExtract", "File corrupted")
//: Why a file of an archive could not be unpacked; %1: what is damaged.
QV_LOCALIZED(kMacMetaDataDamaged, "ZipEntryExtract", "Mac meta data is damaged: %1")
QV_LOCALIZED(kDataCorrupted, "ZipEntryExtract", "Data appears to be corrupted")
QV_LOCALIZED(kFileWriteError, "ZipEntryExtract", "File write error (disk full?)")

// Why an entry's output failed: the cause and place where the stream that
// failed knows them, the general words otherwise.
QString WriteErrorWords(const SeqDataOutputStream* first, const SeqDataOutputStream* second) {
    // Null outputs are skipped, so a caller may pass whichever it has. The first stream with words
    // of its own wins, which puts the data fork's cause ahead of the resource fork's.
    for (const SeqDataOutputStream* out : {first, second}) {
        if (out) {
            if (const QString words = out->FailureWords(); !words.isEmpty()) {
                return words;
            }
        }
    }
    return kFileWriteError();
}
QV_LOCALIZED(kAppleDoubleTooLarge, "ZipEntryExtract", "The AppleDouble data is too large")
QV_LOCALIZED(kAppleDoubleTooShort, "ZipEntryExtract", "The AppleDouble header is too short (<26 bytes)")
QV_LOCALIZED(kInvalidAppleDoubleHeader, "ZipEntryExtract", "Invalid AppleDouble header")
QV_LOCALIZED(kInvalidAppleDoubleEntry, "ZipEntryExtract", "Invalid AppleDouble entry (outside the data)")
QV_LOCALIZED(kInvalidAppleDoubleFInfo, "ZipEntryExtract", "Invalid AppleDouble FInfo entry")
QV_LOCALIZED(kInternalException, "ZipEntryExtract", "Internal error (exception)")
QV_LOCALIZED(kNameHoldsNul, "ZipEntryExtract", "The entry's name holds a NUL character")
QV_LOCALIZED(kPathNamesDestination, "ZipEntryExtract", "The entry's path names the destination folder itself")
QV_LOCALIZED(kPathThroughLink, "ZipEntryExtract", "The entry's path passes through a symbolic link")
QV_LOCALIZED(kNoDestination, "ZipEntryExtract", "No destination given")
QV_LOCALIZED(kFileInTheWay, "ZipEntryExtract",
             "Archive entry is a folder but a file exists at the destination already. Won't replace that.")
QV_LOCALIZED(kFolderInTheWay, "ZipEntryExtract",
             "Archive entry is a file but a folder exists at the destination already. Won't replace that.")
QV_LOCALIZED(kCannotDeleteExisting, "ZipEntryExtract",
             "A file exists already at the destination which can't be deleted")
QV_LOCALIZED(kCreatingDestinationFailed, "ZipEntryExtract", "Creating destination file failed")
QV_LOCALIZED(kLinkPointsOutside, "ZipEntryExtract", "The entry is a link that points outside the destination folder")
QV_LOCALIZED(kCreatingLinkFailed, "ZipEntryExtract", "Creating the link failed")

// Raw inflate of one entry's data read from a window of the archive stream.
class Inflater {
public:
    // The stream must already stand at the first compressed byte. The negative window size selects
    // raw deflate, as zip entries carry no zlib header or trailer. A failed initialisation throws,
    // so a constructed object always has a state for the destructor to free.
    Inflater(BinaryStream* s, int64_t compressedSize) : s_(s), left_(compressedSize) {
        if (inflateInit2(&z_, -15) != Z_OK) {
            throw std::bad_alloc();
        }
    }
    ~Inflater() { inflateEnd(&z_); }
    // Up to count inflated bytes. error: a zlib code (Z_DATA_ERROR and so on).
    QByteArray Read(int64_t count) {
        // A result shorter than count means the deflate stream ended, the input ran out or an
        // error occurred; Ended, InputShort and Error tell which. State carries over between
        // calls, so the next call continues where this one stopped.
        QByteArray out(count, Qt::Uninitialized);
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = uInt(count);
        while (z_.avail_out > 0 && !ended_ && error_ == 0) {
            if (z_.avail_in == 0) {
                if (left_ <= 0) {
                    inputShort_ = true;
                    break;
                }
                // The request is capped by what is left of this entry, so inflating never reads
                // into whatever follows it in the archive. The buffer is a member because
                // z_.next_in keeps pointing into it across calls.
                in_ = s_->Read(std::min<int64_t>(left_, 64 * 1024));
                if (in_.isEmpty()) {
                    inputShort_ = true;
                    break;
                }
                left_ -= in_.size();
                consumed_ += in_.size();
                z_.next_in = reinterpret_cast<Bytef*>(in_.data());
                z_.avail_in = uInt(in_.size());
            }
            const int rc = inflate(&z_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended_ = true;
            } else if (rc == Z_BUF_ERROR && z_.avail_in == 0) {
                // Running dry is not an error here: the loop goes round to fetch more input, or
                // notes that there is none.
                continue;
            } else if (rc != Z_OK) {
                // Everything but lack of memory is folded into Z_DATA_ERROR, including a request
                // for a preset dictionary, so callers have two codes to tell apart.
                error_ = rc == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
            }
        }
        out.resize(count - z_.avail_out);
        return out;
    }
    int Error() const { return error_; }
    bool Ended() const { return ended_; }
    bool InputShort() const { return inputShort_; }
    // Input fetched but not yet used by zlib is subtracted. After fetching 65536 bytes with 60000
    // still waiting, this gives 5536.
    int64_t Consumed() const { return consumed_ - z_.avail_in; }

private:
    z_stream z_{};
    BinaryStream* s_;
    int64_t left_;
    int64_t consumed_ = 0;
    QByteArray in_;
    int error_ = 0;
    bool ended_ = false;
    bool inputShort_ = false;
};

// Sets access and modification time alike, to whole seconds. For a link it changes the link itself
// and not its target. The result is ignored, so a date that cannot be set does not fail an
// extraction.
void SetModificationTime(const QString& path, const QDateTime& when) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(when.toSecsSinceEpoch());
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.toUtf8().constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A value of 2082844800, the seconds from 1904 to 1970, gives 1970-01-01 00:00 on the local clock,
// whatever the zone.
QDateTime FromMacSeconds(uint32_t secs) {
    // Seconds since 1904-01-01 00:00 in local time: take them as a local wall
    // clock reading and let that date's own zone offset apply.
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime wall = epoch.addSecs(qint64(secs));
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

// A path that cannot be examined counts as no link.
bool IsLink(const QString& path) {
    struct stat st {};
    return ::lstat(path.toUtf8().constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// Returns 0 when the 128 bytes are not taken for a MacBinary header, otherwise a level from 1 to
// 4. The fixed zero bytes and non-negative fork lengths are tested first, because ordinary file
// data reaches this function too.
int32_t ZipEntry::z_MBHdrLevel(const QByteArray& hdr) const {
    if (hdr.size() < 128 || hdr[0] != 0 || hdr[82] != 0 || ZipFormat::GetBE16(hdr, 126) != 0 ||
        int32_t(ZipFormat::GetBE32(hdr, 83)) < 0 || int32_t(ZipFormat::GetBE32(hdr, 87)) < 0) {
        return 0;
    }
    const int nameLen = uint8_t(hdr[1]);
    if (nameLen < 1 || nameLen >= 64) {
        return 0;
    }
    // A matching CRC over the first 124 bytes is the strong evidence. With it, the "mBIN" mark
    // separates levels 3 and 4 from level 2, and byte 123 separates 3 from 4: 130 gives 3, 131
    // gives 4.
    if (ZipFormat::GetBE16(hdr, 124) == ZipCrc::Crc16(hdr.constData(), 124)) {
        if (hdr.mid(102, 4) == "mBIN") {
            return uint8_t(hdr[123]) <= 130 ? 3 : 4;
        }
        return 2;
    }
    // Without a matching CRC the evidence is weak, so level 1 is accepted only if supportMB1 is
    // set, and then only for names of at most 31 bytes.
    return supportMB1 && nameLen < 32 ? 1 : 0;
}

// Decodes the entry in one pass, with null outputs meaning the bytes are checked and dropped. With
// headerOnly it stops after the first chunk, writes nothing and skips the CRC and length checks.
// macHeader stays empty unless a MacBinary header or a usable companion was found. On an abort,
// aborted is set and the result is false.
bool ZipEntry::z_unzip(SeqDataOutputStream* dataOut, SeqDataOutputStream* rsrcOut, bool decodeMac, bool headerOnly,
                       QByteArray& macHeader, bool ignoreMacErrors, bool& aborted) {
    aborted = false;
    macHeader.clear();
    BinaryStream* s = d->zipStream.get();
    if (!s) {
        errmsg = ZipStrings::kArchiveIsClosed();
        return false;
    }
    s->SetPosition(LocalHeaderOffset());
    const QByteArray local = s->Read(ZipFormat::kLocalSize);
    if (local.size() != ZipFormat::kLocalSize || Get32(local, 0) != ZipFormat::kLocalSig) {
        errmsg = ZipStrings::kInvalidLocalHeader();
        return false;
    }
    uint16_t flags = Get16(local, 6);
    const uint16_t method = Get16(local, 8);
    uint32_t crc = Get32(local, 14);
    int64_t csize = Get32(local, 18);
    int64_t usize = Get32(local, 22);
    // Skips the local name and extra field, whose lengths may differ from those in the central
    // directory. With the 30-byte fixed part, an 8-byte name and no extra field, the data starts
    // 38 bytes after the header's start.
    s->SetPosition(s->Position() + Get16(local, 26) + Get16(local, 28));

    // An entry that is itself a companion, or that has one, is not probed for MacBinary: its Mac
    // data comes from the AppleDouble side.
    const bool companionMode = thisIsTheAppleDoubleEntry;
    bool probing = decodeMac && !companionMode && !appleDoubleEntry;
    if (probing && usize < 128) {
        probing = false;
        if (headerOnly) {
            return true;
        }
    }
    // Bit 3 says the writer did not know CRC and sizes when it wrote the local header and put them
    // after the data, so the central directory's values stand in for them.
    if (flags & 8) {
        crc = Crc();
        csize = CompressedSize();
        usize = Size();
    }
    const bool sizeUnknown = Size() == 0xFFFFFFFF;
    // Local and central headers must agree before any output is opened, so a mismatch leaves the
    // outputs untouched. Differing flags are tolerated where isFakeEntry accepts them.
    if (method != CompressionMethod() || crc != Crc() || csize != CompressedSize() ||
        (usize != Size() && !sizeUnknown) || (flags != Flags() && !d->isFakeEntry(header, flags))) {
        errmsg = kHeadersMismatch();
        return false;
    }
    if (Flags() & 1) {
        errmsg = kEncrypted();
        return false;
    }
    if (method != 0 && method != 8) {
        errmsg = kUnsupportedMethod().arg(method);
        return false;
    }
    // The most this entry may yield: what it declares, and never more than its
    // compressed size could plausibly hold.
    const int64_t limit = sizeUnknown ? PlausibleSize(csize) : usize;
    // Tested before inflating, so an implausible declaration costs neither disk space nor time.
    // For an unknown size the limit already equals the plausible one and this cannot trigger.
    if (method == 8 && limit > PlausibleSize(csize)) {
        errmsg = kPossibleZipBomb().arg(limit).arg(csize);
        return false;
    }
    // Stored data is not compressed, so its two sizes must be equal.
    if (method == 0 && !sizeUnknown && usize != csize) {
        errmsg = kHeadersMismatch();
        return false;
    }
    std::unique_ptr<Inflater> inflater = method == 8 ? std::make_unique<Inflater>(s, csize) : nullptr;
    if (dataOut && !headerOnly) {
        if (!dataOut->Open()) {
            errmsg = kOpeningDestinationFailed();
            return false;
        }
        // Zero is passed for an unknown size, since the limit is just an upper bound and not an
        // expected length.
        dataOut->PreAllocate(uint64_t(sizeUnknown ? 0 : usize));
    }
    ZipProgressNotifier* monitor = d->monitor;
    if (monitor && !headerOnly) {
        monitor->ZipProgress(this, csize, 0, aborted);
    }
    // A larger copyChunkSize enlarges the step, but it never falls below 64 KB.
    const int64_t chunk = std::max<int64_t>(2048, std::max<int64_t>(d->copyChunkSize, 64 * 1024));
    int64_t remaining = sizeUnknown ? limit : usize;
    int64_t bytesRead = 0;
    uint32_t runningCrc = 0;
    bool failed = false, writeError = false;

    // Where decoded bytes go: everything to the data output, or, once a MacBinary
    // header was found, the data fork there, the resource fork to the resource
    // output and the header and padding nowhere.
    bool macMode = false;
    int64_t dataEnd = 0, rsrcStart = 0, rsrcEnd = 0;
    bool rsrcStarted = false;
    bool dataOpen = dataOut && !headerOnly;
    QByteArray probe;
    // Takes a block and its offset in the decoded data. Offsets count from the start of the
    // MacBinary header, so a block may span header, data fork, padding and resource fork at once.
    // With a 100-byte data fork and a 50-byte resource fork, bytes 128 to 227 go to the data
    // output, 256 to 305 to the resource output, and the rest nowhere.
    auto route = [&](const QByteArray& block, int64_t at) {
        if (block.isEmpty() || writeError) {
            return;
        }
        if (!macMode) {
            if (dataOpen && !dataOut->Write(block)) {
                writeError = true;
            }
            return;
        }
        const int64_t end = at + block.size();
        if (at < dataEnd && end > 128) {
            // Clips the block to the data fork. The first 128 bytes are the header and must not
            // reach the file.
            const int64_t from = std::max<int64_t>(at, 128), to = std::min(end, dataEnd);
            if (to > from && dataOpen && !dataOut->Write(block.mid(from - at, to - from))) {
                writeError = true;
            }
        }
        if (end > rsrcStart && at < rsrcEnd) {
            if (!rsrcStarted) {
                rsrcStarted = true;
                if (dataOpen) {
                    // The data output is closed before the resource output opens, so the two are
                    // never open together. Clearing the flag also keeps the final clean-up from
                    // closing it a second time.
                    dataOpen = false;
                    if (!dataOut->Close()) {
                        writeError = true;
                    }
                }
                if (rsrcOut) {
                    if (!rsrcOut->Open()) {
                        errmsg = kOpeningRsrcForkFailed();
                        // Marked as failed and not as a write error, because a write error would
                        // replace this message with WriteErrorWords at the end.
                        failed = true;
                        return;
                    }
                    rsrcOut->PreAllocate(uint64_t(rsrcEnd - rsrcStart));
                }
            }
            const int64_t from = std::max(at, rsrcStart), to = std::min(end, rsrcEnd);
            if (to > from && rsrcOut && !rsrcOut->Write(block.mid(from - at, to - from))) {
                writeError = true;
            }
        }
    };

    while (remaining > 0 && !aborted && !failed && !writeError) {
        // Asking for no more than remains keeps the output within the declared size, even if the
        // deflate stream holds more.
        const int64_t want = std::min(chunk, remaining);
        QByteArray block;
        if (inflater) {
            block = inflater->Read(want);
            if (inflater->Error() != 0) {
                z_setError(inflater->Error() == Z_DATA_ERROR ? -3 : inflater->Error());
                failed = true;
            }
        } else {
            block = s->Read(want);
        }
        const int64_t at = bytesRead;
        bytesRead += block.size();
        runningCrc = ZipCrc::Crc32(block, runningCrc);
        if (!failed && block.size() < want) {
            // A short block has three meanings. A stream that ends at 900 of 1000 declared bytes
            // is damaged, and input that runs out marks the entry as ending prematurely. With an
            // unknown size, the end of the stream is the normal finish.
            if (inflater && inflater->Ended() && !sizeUnknown) {
                z_setError(-3); // the deflate data ends before its declared size
            } else if (!(sizeUnknown && inflater && inflater->Ended())) {
                errmsg = ZipStrings::kIncomplete();
                endsPrematurely = true;
            }
            failed = !(sizeUnknown && inflater && inflater->Ended());
        }
        if (probing && !failed) {
            // Bytes are held back until the first 128 are there, since their routing depends on
            // whether they form a header.
            probe += block;
            if (probe.size() >= 128 || block.size() < want) {
                probing = false;
                const QByteArray hdr = probe.left(128);
                if (hdr.size() == 128 && z_MBHdrLevel(hdr) > 0) {
                    macHeader = hdr;
                    macMode = true;
                    const int64_t dl = ZipFormat::GetBE32(hdr, 83), rl = ZipFormat::GetBE32(hdr, 87);
                    dataEnd = 128 + dl;
                    // Forks are padded to multiples of 128 after the 128-byte header. A data
                    // length of 100 gives 355, rounded down to 256; a length of 128 also gives
                    // 256, and 0 gives 128.
                    rsrcStart = (dl + 255) & ~int64_t(127);
                    rsrcEnd = rsrcStart + rl;
                }
                if (headerOnly) {
                    remaining -= block.size();
                    break;
                }
                // The whole probe is routed from offset 0, header included, because route measures
                // its fork boundaries from there.
                route(probe, 0);
                probe.clear();
            }
        } else if (!headerOnly) {
            // A short block from a failing read is passed on as well, so a caller that keeps
            // partial files gets the bytes decoded up to the damage.
            route(block, at);
        }
        if (headerOnly) {
            remaining -= block.size();
            break;
        }
        if (failed) {
            break;
        }
        remaining -= block.size();
        if (sizeUnknown && inflater && inflater->Ended()) {
            break;
        }
        if (monitor && remaining > 0) {
            // Held to csize - 1 so that the full value is not reported before the closing call.
            // The monitor may set aborted here, which ends the loop.
            const int64_t done = inflater ? std::min(inflater->Consumed(), csize - 1) : std::min(bytesRead, csize - 1);
            monitor->ZipProgress(this, csize, done, aborted);
        }
        Thread::Yield();
    }
    if (!aborted && !failed && !writeError && !headerOnly && !probe.isEmpty()) {
        // Held-back bytes that never reached 128 are ordinary data and must still be written.
        route(probe, 0);
    }
    if (!aborted && !failed && !writeError && inflater && !headerOnly) {
        // The data must end exactly at its declared size.
        const QByteArray beyond = inflater->Read(1);
        if (inflater->Error() != 0) {
            z_setError(-3);
            failed = true;
        } else if (!beyond.isEmpty()) {
            errmsg = kFileCorrupted();
            failed = true;
        }
    }
    if (!aborted && !failed && !writeError && !headerOnly && runningCrc != crc && !sizeUnknown) {
        // Stored data is checked as deflated data is.
        z_setError(-3);
        failed = true;
    }
    if (monitor && !headerOnly) {
        // The final call gets a copy of the flag, so a stop requested once the data is complete no
        // longer discards the result.
        bool stop = aborted;
        monitor->ZipProgress(this, csize, csize, stop);
    }
    if (rsrcOut && rsrcStarted && !rsrcOut->Close()) {
        writeError = true;
    }
    // Outputs are closed on failure and abort too. A failing close counts as a write error, since
    // buffered data may be lost at that point.
    if (dataOpen && !dataOut->Close()) {
        writeError = true;
    }
    if (!failed && !writeError && !aborted && decodeMac && appleDoubleEntry) {
        // Runs after the main data is done and its output closed, because the companion moves the
        // shared stream position and opens the resource output itself. With ignoreMacErrors, a
        // damaged companion costs the Mac data but not the file.
        if (!z_unzipCompanion(rsrcOut, headerOnly, macHeader, bytesRead, aborted)) {
            if (ignoreMacErrors && !aborted) {
                macHeader.clear();
            } else if (!aborted) {
                errmsg = kMacMetaDataDamaged().arg(appleDoubleEntry->ErrorMessage());
                failed = true;
            }
        }
    }
    if (sizeUnknown) {
        // Replaces the unknown size in the central header record with the count of bytes decoded.
        ZipFormat::Put32(header, 24, uint32_t(bytesRead));
    }
    // The order sets which message survives: an abort overrides everything, and a decoding failure
    // keeps the message it has already set.
    if (aborted) {
        errmsg = ZipStrings::kAborted();
        return false;
    }
    if (failed) {
        return false;
    }
    if (!writeError && !headerOnly && !sizeUnknown && bytesRead != usize) {
        errmsg = kDataCorrupted();
        return false;
    }
    if (writeError) {
        errmsg = WriteErrorWords(dataOut, rsrcOut);
        return false;
    }
    return true;
}

// Converts an AppleDouble companion into a synthetic 128-byte MacBinary header, so callers handle
// both formats alike, and writes its resource fork to rsrcOut. Errors go into the companion's own
// errmsg, which z_unzip wraps into the main entry's message.
bool ZipEntry::z_unzipCompanion(SeqDataOutputStream* rsrcOut, bool headerOnly, QByteArray& macHeader, int64_t mainBytes,
                                bool& aborted) {
    ZipEntry* c = appleDoubleEntry.get();
    // The companion is decoded in memory; its size is bounded like any entry's.
    if (c->Size() > (64u << 20)) {
        c->errmsg = kAppleDoubleTooLarge();
        return false;
    }
    StringWriter raw;
    QByteArray ignored;
    // Decoded with decodeMac false, so the companion is treated as plain bytes and cannot lead to
    // another companion.
    if (!c->z_unzip(&raw, nullptr, false, false, ignored, false, aborted)) {
        return false;
    }
    const QByteArray& data = raw.WrittenData();
    if (data.size() < 26) {
        c->errmsg = kAppleDoubleTooShort();
        return false;
    }
    if (ZipFormat::GetBE32(data, 0) != 0x00051607) {
        c->errmsg = kInvalidAppleDoubleHeader();
        return false;
    }
    QByteArray hdr(128, '\0');
    int64_t forkOffset = 0, forkLength = 0;
    // The count at offset 24 is followed by 12-byte descriptors, the first at 26 and the second at
    // 38. The loop also stops where the data ends, so an exaggerated count reads nothing beyond
    // it.
    int n = int16_t(ZipFormat::GetBE16(data, 24));
    for (int p = 26; n > 0 && p + 12 <= data.size(); --n, p += 12) {
        const int32_t id = int32_t(ZipFormat::GetBE32(data, p));
        // Read as signed 32-bit values, so anything from 2 GB up turns negative and is refused.
        // Widening to 64 bits keeps the sum of offset and length from overflowing.
        const int64_t offset = int32_t(ZipFormat::GetBE32(data, p + 4));
        const int64_t length = int32_t(ZipFormat::GetBE32(data, p + 8));
        if (offset < 0 || length < 0 || offset + length > data.size()) {
            c->errmsg = kInvalidAppleDoubleEntry();
            return false;
        }
        if (id == 9) {
            // Bytes up to offset 25 of the Finder info are used below, and the entry must hold its
            // full 32 bytes.
            if (length < 32) {
                c->errmsg = kInvalidAppleDoubleFInfo();
                return false;
            }
            memcpy(hdr.data() + 65, data.constData() + offset, 16);
            hdr[106] = data[int(offset + 24)];
            hdr[107] = data[int(offset + 25)];
            // MacBinary keeps the low byte of the Finder flags at 101 and requires a zero at 74,
            // so the byte is moved after the block copy.
            hdr[101] = hdr[74];
            hdr[74] = 0;
        } else if (id == 2) {
            forkOffset = offset;
            forkLength = length;
            ZipFormat::PutBE32(hdr, 87, uint32_t(length));
        }
    }
    int32_t access = 0, modification = 0;
    if (c->extra && c->extra->GetUnixTimes(access, modification)) {
        // Converts Unix time to seconds since 1904 on the local clock, the form FromMacSeconds
        // expects. A time of 0 with an offset of 60 minutes gives 2082848400, which reads back as
        // 01:00 local time on 1970-01-01.
        const uint32_t t = uint32_t(int64_t(modification) + 2082844800LL + 60LL * UTCOffsetInMinutes());
        ZipFormat::PutBE32(hdr, 91, t);
        ZipFormat::PutBE32(hdr, 95, t);
    }
    // The data fork's length comes from the main entry, as the fork is not part of the companion.
    // The name length at byte 1 stays 0, so this header never causes a rename.
    ZipFormat::PutBE32(hdr, 83, uint32_t(mainBytes));
    macHeader = hdr;
    if (!headerOnly && forkLength > 0 && rsrcOut) {
        if (!rsrcOut->Open()) {
            c->errmsg = kOpeningRsrcForkFailed();
            return false;
        }
        rsrcOut->PreAllocate(uint64_t(forkLength));
        const bool ok = rsrcOut->Write(data.mid(forkOffset, forkLength));
        // Close comes first in the condition so that the output is closed even if the write
        // failed.
        if (!rsrcOut->Close() || !ok) {
            c->errmsg = WriteErrorWords(rsrcOut, nullptr);
            return false;
        }
    }
    return true;
}

// --- public extraction

std::optional<QByteArray> ZipEntry::Extract(bool decodeMac) {
    // Decodes into memory without a resource output, so a resource fork is dropped. A folder entry
    // yields an empty array.
    StringWriter w;
    QByteArray hdr;
    if (!Extract(decodeMac, &w, nullptr, hdr)) {
        return std::nullopt;
    }
    return w.WrittenData();
}

bool ZipEntry::Extract(bool decodeMac, SeqDataOutputStream* dataOut, SeqDataOutputStream* rsrcOut,
                       QByteArray& macHeader) {
    macHeader.clear();
    try {
        // With no output and no Mac decoding there would be nothing to deliver; Verify is the call
        // for a pure check.
        if (!dataOut && !rsrcOut && !decodeMac) {
            errmsg = kInternalException();
            return false;
        }
        bool aborted = false;
        // A folder is run as headerOnly, so neither output is opened for it.
        return z_unzip(dataOut, rsrcOut, decodeMac, isFolder, macHeader, false, aborted);
    } catch (const RuntimeException&) {
        errmsg = kInternalException();
        return false;
    } catch (const std::bad_alloc&) {
        errmsg = kInternalException();
        return false;
    }
}

bool ZipEntry::Verify() {
    try {
        QByteArray hdr;
        bool aborted = false;
        // Null outputs with headerOnly false give a full decode including length and CRC checks.
        // The companion is not read, because decodeMac is false.
        return z_unzip(nullptr, nullptr, false, false, hdr, false, aborted);
    } catch (const RuntimeException&) {
        errmsg = kInternalException();
        return false;
    }
}

bool ZipEntry::GetMacBinaryHeader(QByteArray& hdr) {
    hdr.clear();
    try {
        bool aborted = false;
        if (!z_unzip(nullptr, nullptr, true, true, hdr, false, aborted)) {
            return false;
        }
        // A false result with an empty errmsg means the entry has no Mac header; a false result
        // with a message means reading failed.
        errmsg.clear();
        return !hdr.isEmpty();
    } catch (const RuntimeException&) {
        errmsg = kInternalException();
        return false;
    }
}

// Compares encoded bytes and not text, using the encoding the entry's own flags call for. Letter
// case is ignored, but the encoded lengths must match.
bool ZipEntry::SameRawPath(const QString& rawPath) const {
    const QByteArray enc = (Flags() & 0x800) ? rawPath.toUtf8() : d->encodeForZip(rawPath);
    return enc.size() == zipEncName.size() && qstrnicmp(enc.constData(), zipEncName.constData(), enc.size()) == 0;
}

// Returns the full path for this entry and creates its parent folders, but not the last component,
// which Extract makes. Components are resolved as text before anything is created: "a/../b"
// becomes "b" under the base, while "a/../../b" is refused.
std::optional<QString> ZipEntry::MakeDestination(const QString& base) {
    destinationBase = QDir::cleanPath(base);
    QStringList parts;
    for (const QString& component : Path()) {
        // Names without the UTF-8 flag go through the archive's encoding and back, so the checks
        // below see the name in the form used on disk.
        const QString name = (Flags() & 0x800) ? component : d->decodeFromZip(d->encodeForZip(component));
        if (name.isEmpty()) {
            continue; // a leading or doubled "/": the path stays relative to base
        }
        if (name == QLatin1String("..")) {
            if (parts.isEmpty()) {
                errmsg = ZipStrings::kPathLeadsOutside();
                return std::nullopt;
            }
            parts.removeLast();
            continue;
        }
        if (name.contains(QChar(0))) {
            errmsg = kNameHoldsNul();
            return std::nullopt;
        }
        parts.append(name);
    }
    // A path such as "a/.." leaves nothing, and extracting to it would act on the base folder
    // itself.
    if (parts.isEmpty()) {
        errmsg = kPathNamesDestination();
        return std::nullopt;
    }
    QDir().mkpath(destinationBase);
    QString item = destinationBase;
    for (int i = 0; i < parts.size(); ++i) {
        item += QLatin1Char('/') + parts[i];
        if (i == parts.size() - 1) {
            break;
        }
        struct stat st {};
        const QByteArray p = item.toUtf8();
        // lstat sees a link as a link. Each parent is examined before the next is created, so no
        // folder is made through one.
        if (::lstat(p.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                errmsg = kPathThroughLink();
                return std::nullopt;
            }
        } else if (::mkdir(p.constData(), 0777) != 0) {
            // Nothing below a folder that cannot be made (a path too long, say).
            errmsg = ZipStrings::kFolderCreationFailed();
            return std::nullopt;
        }
        Thread::Yield();
    }
    return item;
}

// Sets the boundary for link targets when the caller chooses the destination path without
// MakeDestination.
void ZipEntry::SetDestinationBase(const QString& base) {
    destinationBase = QDir::cleanPath(base);
}

bool ZipEntry::Extract(const QString& destination) {
    return Extract(destination, true, true, false, false);
}

// Creates the item at destination, decodes into it, then applies the metadata. An empty
// destination is allowed together with keepPartial and just runs the decoder without outputs. With
// keepPartial a damaged file stays on disk and gets its metadata, yet the result is still false.
bool ZipEntry::Extract(const QString& destination, bool decodeMac, bool makeExecutable, bool keepPartial,
                       bool ignoreMacErrors) {
    try {
        if (destination.isEmpty() && !keepPartial) {
            errmsg = kNoDestination();
            return false;
        }
        // The upper 16 bits hold the Unix mode, whose top four bits are the file type. Attributes
        // of 0xA1FF0000 give mode 0xA1FF and type 0xA000, a symbolic link.
        const uint32_t mode = uint32_t(ExternalFileAttributes()) >> 16;
        const bool isLink = (mode & 0xF000) == 0xA000;
        std::unique_ptr<SeqDataOutputStream> dataOut, rsrcOut;
        StringWriter* linkTarget = nullptr;
        UnixFolderItem item(destination);
        const QByteArray dest = destination.toUtf8();
        if (!destination.isEmpty()) {
            if (isFolder) {
                if (!item.Exists()) {
                    ::mkdir(dest.constData(), 0777);
                }
                if (!item.Exists()) {
                    errmsg = ZipStrings::kFolderCreationFailed();
                    return false;
                }
                if (!UnixFolderItem(destination).IsFolder()) {
                    errmsg = kFileInTheWay();
                    return false;
                }
            } else {
                if (UnixFolderItem(destination).IsFolder()) {
                    errmsg = kFolderInTheWay();
                    return false;
                }
                // The old item is removed and not overwritten, as the exclusive create below fails
                // if anything is left at the path.
                if (item.Exists()) {
                    item.Delete();
                }
                if (UnixFolderItem(destination).Exists()) {
                    errmsg = kCannotDeleteExisting();
                    return false;
                }
                if (isLink) {
                    auto w = std::make_unique<StringWriter>();
                    // A link's data is its target path. It is collected in memory so it can be
                    // checked before any link exists; the plain pointer stays valid as long as
                    // dataOut owns the writer.
                    linkTarget = w.get();
                    dataOut = std::move(w);
                } else {
                    // Created here, never through a link someone put in its place.
                    const int fd = ::open(dest.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
                    if (fd < 0) {
                        errmsg = kCreatingDestinationFailed();
                        return false;
                    }
                    ::close(fd);
                    dataOut = std::make_unique<FileWriter>(destination);
                    if (decodeMac) {
                        rsrcOut = std::make_unique<RsrcForkWriter>(destination);
                    }
                }
            }
        }
        QByteArray macHeader;
        bool aborted = false;
        const bool r = z_unzip(dataOut.get(), rsrcOut.get(), decodeMac, isFolder, macHeader, ignoreMacErrors, aborted);
        if (destination.isEmpty()) {
            return r;
        }
        // An abort removes the item even with keepPartial, which covers damaged data and not a
        // cancelled run.
        if (!r && (aborted || !keepPartial)) {
            UnixFolderItem(destination).Delete();
            return false;
        }
        if (isLink && linkTarget) {
            const QString target = QString::fromUtf8(linkTarget->WrittenData());
            if (destinationBase.isEmpty()) {
                // Without a known base, the link's own folder becomes the boundary, so its target
                // may not leave that folder.
                destinationBase = QDir::cleanPath(QFileInfo(destination).path());
            }
            if (!UnixFolderItem::LinkStaysInside(destinationBase, QFileInfo(destination).path(), target)) {
                errmsg = kLinkPointsOutside();
                return false;
            }
            item.CreateSymlink(target);
            if (item.LastErrorCode() != 0) {
                errmsg = kCreatingLinkFailed();
                return false;
            }
        }
        // Set after the data is written, since writing would change the date again, and before the
        // Mac header, whose own date then takes precedence.
        if (auto when = Time()) {
            SetModificationTime(destination, *when);
        }
        if (!isLink) {
            if (!macHeader.isEmpty()) {
                ApplyMacBinaryInformation(destination, macHeader);
            } else {
                // The Mac name from the extra field is used only when there is no Mac header.
                QByteArray type, creator;
                QString macName;
                if (extra->GetTypeCreatorName(type, creator, macName) && !macName.isEmpty()) {
                    z_adjustMacFilename(macName, destination);
                }
            }
        }
        const int host = OSMadeBy();
        const uint32_t permissions = mode & UnixFolderItem::kModeMask;
        if (!isLink) {
            UnixFolderItem target(destination);
            // Stored permissions apply only for these host codes and when some bits remain after
            // masking. From host 3, a mode of 0777 becomes 0755.
            if (permissions != 0 && (host == 0 || host == 3 || host == 7 || host == 11)) {
                target.SetUnixPermissions(uint16_t(permissions));
            } else if (makeExecutable && !isFolder && !IsTextFile()) {
                // Adds execute rights to what the file already has, so 0644 becomes 0755. Folders
                // and text files are left alone.
                target.SetUnixPermissions(uint16_t((target.UnixPermissions() | 0111) & UnixFolderItem::kModeMask));
            }
        }
        return r;
    } catch (const RuntimeException&) {
        errmsg = kInternalException();
        return false;
    } catch (const std::bad_alloc&) {
        errmsg = kInternalException();
        return false;
    }
}

void ZipEntry::ApplyMacBinaryInformation(const QString& item, const QByteArray& hdr) {
    if (hdr.size() < 128 || !UnixFolderItem(item).Exists()) {
        return;
    }
    // A zero date means none is recorded, and the time set earlier stays.
    if (ZipFormat::GetBE32(hdr, 95) != 0) {
        SetModificationTime(item, FromMacSeconds(ZipFormat::GetBE32(hdr, 95)));
    }
    // The length byte can claim up to 255, but the name field holds 63 bytes. The rename comes
    // last because item may no longer name the file afterwards.
    const int nameLen = std::min<int>(uint8_t(hdr[1]), 63);
    if (nameLen > 0) {
        z_adjustMacFilename(Encodings::Decode(hdr.mid(2, nameLen), TextEncoding::MacRoman), item);
    }
}

void ZipEntry::z_adjustMacFilename(const QString& macName, const QString& item) {
    // The Mac name may only restore characters the stored name had to give up; it
    // never makes a path separator or a NUL, so it cannot move the item.
    if (macName.isEmpty() || macName.contains(QLatin1Char('/')) || macName.contains(QChar(0)) ||
        macName == QLatin1String(".") || macName == QLatin1String("..")) {
        return;
    }
    // Renames only if the current name is the cleaned form of the Mac name and also equals the
    // entry's Name(). A file extracted under a name the caller chose therefore keeps it, and a
    // name differing only in case is left as it is.
    const QString current = QFileInfo(item).fileName();
    if (current.compare(macName, Qt::CaseInsensitive) == 0 ||
        current.compare(ZipArchiveData::cleanName(macName), Qt::CaseInsensitive) != 0 || Name().isEmpty() ||
        current.compare(Name(), Qt::CaseInsensitive) != 0) {
        return;
    }
    const QString renamed = QFileInfo(item).path() + QLatin1Char('/') + macName;
    // A link is never renamed. A failed rename is ignored and the item keeps its current name.
    if (!IsLink(item)) {
        ::rename(item.toUtf8().constData(), renamed.toUtf8().constData());
    }
}
