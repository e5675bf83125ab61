/*
 * Opens, reads and closes a Zip archive and gives access to its entries by index or raw path. Both
 * full Open overloads run inside GuardedOpen, which turns exceptions into errmsg; existing data
 * passes through z_readDirectory, and FinishOpen then settles write mode. Entries sit in
 * d->entries_1 from index 1 and refer back to the shared data that holds them, so the list is cut
 * to its filler slot on closing or on a failed read. entriesRead marks the archive as usable, and
 * RequireOpen throws without it.
 */
#include "zip/ZipArchive.h"

#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "zip/ZipConfig.h"
#include "zip/ZipFolderItem.h"
#include "zip/ZipProgressNotifier.h"
#include "zip/ZipStrings.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using ZipFormat::Get16;
using ZipFormat::Get32;

namespace {
QV_LOCALIZED(kNewerFormat, "ZipArchive",
             "Archive was written in a newer format than what this software supports (it supports up to v2.0 "
             "archives)")
QV_LOCALIZED(kNoFileSpecified, "ZipArchive", "No file specified")
QV_LOCALIZED(kCreatingArchiveFailed, "ZipArchive", "Creating the archive file failed")
QV_LOCALIZED(kOpeningArchiveFailed, "ZipArchive", "Opening the archive file failed")
QV_LOCALIZED(kNoStreamSpecified, "ZipArchive", "No stream specified")
QV_LOCALIZED(kNotEnoughMemory, "ZipArchive", "There is not enough memory available to read the archive directory")
QV_LOCALIZED(kNotAZipFile, "ZipArchive", "File does not appear to be a Zip file ('PK' header missing)")
QV_LOCALIZED(kCentralDirectoryNotFound, "ZipArchive", "Central Directory not found; probably a damaged Zip file")
QV_LOCALIZED(kMultiSegment, "ZipArchive",
             "This is part of a multi-segment archive, which is not supported by the ZipArchive class")
QV_LOCALIZED(kCentralDirectoryTooSmall, "ZipArchive", "Central Directory is corrupted.")
QV_LOCALIZED(kCentralDirectoryCorrupted, "ZipArchive", "Central Directory is corrupted")
constexpr uint32_t kZip64LocatorSig = 0x07064b50;
} // namespace

ZipArchive::ZipArchive() {
    z_setup();
    // A plain back pointer. The destructor sets it to null, because entries still held by callers
    // can keep the shared data alive longer than the archive.
    d->owner = this;
}

std::shared_ptr<ZipFolderItem> ZipArchive::Tree(bool rebuild) {
    RequireOpen();
    if (!d->tree || rebuild) {
        d->tree = ZipFolderItem::BuildTree(this);
    }
    return d->tree;
}

ZipArchive::~ZipArchive() {
    // An exception leaving a destructor would end the program, so a RuntimeException from Close
    // stops here.
    try {
        // Read before Close, which resets justCreated and the stream. A new file whose directory
        // could not be written is removed; an archive that existed before, or one on a caller's
        // stream, is left alone.
        const bool created = d && d->zipStream && justCreated;
        if (!Close() && created && !d->theFile.isEmpty()) {
            QFile::remove(d->theFile);
        }
    } catch (const RuntimeException&) {
    }
    if (d) {
        d->owner = nullptr;
        d->tree.reset();
        d->entries_1.resize(1);
    }
}

void ZipArchive::z_setup() {
    d = std::make_shared<ZipArchiveData>();
    d->copyChunkSize = 16384;
}

void ZipArchive::RequireOpen() const {
    if (!entriesRead) {
        throw RuntimeException(ZipStrings::kArchiveIsNotOpen());
    }
}

void ZipArchive::z_noWriteMsg() {
    errmsg = ZipStrings::kOpenedReadOnly();
}

bool ZipArchive::Open(const QString& file, bool writable) {
    // Reads the central directory rather than scanning local headers, and merges Mac metadata.
    return Open(file, writable, EncodedAsUnicode(), false, true);
}

bool ZipArchive::Open(const QString& file, bool writable, std::optional<TextEncoding> nameEncoding,
                      bool scanLocalHeaders, bool mergeMacMetadata) {
    return GuardedOpen([&] {
        if (file.isEmpty()) {
            errmsg = kNoFileSpecified();
            return false;
        }
        d->theFile = file;
        d->setArchiveEncoding(nameEncoding);
        struct stat st {};
        // lstat counts a dangling link as existing, so Create is not tried on it and the open
        // below decides.
        const bool exists = ::lstat(file.toUtf8().constData(), &st) == 0;
        if (writable && !exists) {
            auto created = FileBinaryStream::Create(file);
            if (!created) {
                errmsg = kCreatingArchiveFailed();
                return false;
            }
            d->zipStream = std::move(created);
            // Zip numbers are little-endian, so this has to be set before the first signature is
            // read.
            d->zipStream->LittleEndian = true;
            // A new archive has no directory to read; setting the flag makes it usable at once
            // with no entries.
            entriesRead = true;
            justCreated = true;
            return FinishOpen(writable);
        }
        auto opened = FileBinaryStream::Open(file, writable);
        if (!opened) {
            errmsg = kOpeningArchiveFailed();
            return false;
        }
        d->zipStream = std::move(opened);
        d->zipStream->LittleEndian = true;
        return ReadOpenedDirectory(writable, scanLocalHeaders, mergeMacMetadata);
    });
}

bool ZipArchive::Open(std::unique_ptr<BinaryStream> stream, bool writable, std::optional<TextEncoding> nameEncoding,
                      bool scanLocalHeaders, bool mergeMacMetadata) {
    return GuardedOpen([&] {
        if (!stream) {
            errmsg = kNoStreamSpecified();
            return false;
        }
        d->theFile.clear();
        d->setArchiveEncoding(nameEncoding);
        d->zipStream = std::move(stream);
        // The caller may have left the stream anywhere; the archive is taken to start at offset 0.
        d->zipStream->SetPosition(0);
        d->zipStream->LittleEndian = true;
        // A stream without any bytes is treated as a new archive, also when it is not opened for
        // writing.
        if (d->zipStream->Length() == 0) {
            entriesRead = true;
            justCreated = true;
            return FinishOpen(writable);
        }
        return ReadOpenedDirectory(writable, scanLocalHeaders, mergeMacMetadata);
    });
}

bool ZipArchive::GuardedOpen(const std::function<bool()>& open) {
    errmsg.clear();
    try {
        // Caught just below, so opening twice gives false and a message, while the archive that is
        // already open keeps its stream, entries and write mode.
        if (entriesRead) {
            throw RuntimeException();
        }
        const bool opened = open();
        if (!opened) {
            writeMode = false;
        }
        return opened;
    } catch (const RuntimeException&) {
        errmsg = ZipStrings::kUnexpectedException();
        return false;
    } catch (const std::bad_alloc&) {
        errmsg = kNotEnoughMemory();
        // Drops a half-read directory. The stream and the entries go together, so a later Open
        // starts afresh.
        if (!entriesRead && d->zipStream) {
            d->zipStream.reset();
            d->entries_1.resize(1);
        }
        return false;
    }
}

bool ZipArchive::ReadOpenedDirectory(bool writable, bool scanLocalHeaders, bool mergeMacMetadata) {
    bool cancel = false;
    z_readDirectory(scanLocalHeaders, mergeMacMetadata, cancel);
    // The reading methods return nothing: success is entriesRead being set, and the reason for a
    // failure is in errmsg.
    if (cancel || !entriesRead) {
        d->zipStream->Close();
        d->zipStream.reset();
        // Entries read before the damage refer to the shared state that holds
        // them; the list lets them go, or the pair would never be freed.
        d->entries_1.resize(1);
        entriesRead = false;
        return false;
    }
    return FinishOpen(writable);
}

bool ZipArchive::FinishOpen(bool writable) {
    // Asking for write access does not guarantee it. An archive whose directory was readable but
    // marked corrupted still opens, for reading only, so Close will not rewrite it.
    writeMode = writable && !centralDirCorrupted && !d->zipStream->IsReadOnly();
    if (writeMode) {
        d->dirty = true;
    }
    return true;
}

bool ZipArchive::Close() {
    // Closing twice, or closing an archive that did not open, counts as success.
    if (!d || !d->zipStream) {
        return true;
    }
    // A read-only archive is never written, whatever changed in memory.
    const bool ok = writeMode ? z_writeDirectory() : true;
    // The directory is written before this point because that needs the stream. From here on
    // everything is released whatever the outcome, so a false result still leaves the archive
    // closed.
    d->zipStream->Close();
    d->zipStream.reset();
    d->entries_1.resize(1);
    entriesRead = false;
    justCreated = false;
    marked = false;
    writeMode = false;
    writeSequentially = false;
    return ok;
}

int32_t ZipArchive::EntryCount() const {
    RequireOpen();
    return d->EntryCount();
}

std::shared_ptr<ZipEntry> ZipArchive::Entry(int32_t index) const {
    RequireOpen();
    // Valid indexes run from 1 to EntryCount. Index 0, which IndexOfEntry returns for no match, is
    // refused here.
    if (index < 1 || index > d->EntryCount()) {
        throw OutOfBoundsException(QStringLiteral("Entry %1 of %2").arg(index).arg(d->EntryCount()));
    }
    return d->entries_1[size_t(index)];
}

int32_t ZipArchive::IndexOfEntry(const ZipEntry* entry) const {
    if (!entry) {
        return 0;
    }
    // Compares pointers, not names, so an equal entry from another archive is not found.
    for (size_t i = 1; i < d->entries_1.size(); ++i) {
        if (d->entries_1[i].get() == entry) {
            return int32_t(i);
        }
    }
    return 0;
}

// One leading slash is dropped, so "/a/b" and "a/b" look up the same name. An empty path and "/"
// both become "/".
QByteArray ZipArchive::z_pathToEncName(const QString& path) const {
    QString p = path;
    if (p.isEmpty()) {
        p = QStringLiteral("/");
    } else if (p.startsWith(QLatin1Char('/')) && p.size() > 1) {
        p = p.mid(1);
    }
    return d->encodeForZip(p);
}

int32_t ZipArchive::EntryIdxByRawPath(const QString& rawPath, int32_t startIndex) const {
    RequireOpen();
    // One past the last entry is allowed, so a search that continues at hit + 1 after finding the
    // last entry does not throw. With no entries, 1 is accepted.
    if (startIndex < 1 || startIndex > d->EntryCount() + 1) {
        throw OutOfBoundsException();
    }
    return d->lookup(z_pathToEncName(rawPath), startIndex);
}

QStringList ZipArchive::AllEntriesAsRawPaths() const {
    QStringList out;
    // Unlike the lookups, this gives an empty list for a closed archive instead of throwing.
    if (!entriesRead) {
        return out;
    }
    for (size_t i = 1; i < d->entries_1.size(); ++i) {
        out.append(d->entries_1[i]->RawPath());
    }
    return out;
}

bool ZipArchive::IsValidName(const QString& name) {
    // A name is valid when CleanName changes nothing but letter case.
    return CleanName(name).compare(name, Qt::CaseInsensitive) == 0;
}

QString ZipArchive::RawPath(const QStringList& elements) {
    QString out;
    for (const QString& e : elements) {
        // Each element gets a slash in front and the first one is cut off at the end: "a", "b"
        // becomes "/a/b", then "a/b". An empty list gives an empty string.
        out += QLatin1Char('/') + CleanName(e);
    }
    return out.mid(1);
}

QString ZipArchive::RawPath(const QString& baseFolder, const QString& item) {
    UnixFolderItem base(baseFolder);
    if (!base.IsFolder()) {
        return {};
    }
    QStringList names;
    UnixFolderItem x(item);
    // Climbs from the item to the base, putting each name in front: base "/x" and item "/x/a/b"
    // collect b, then a, giving "a/b". SameFolderItem compares device and inode, so a base spelled
    // differently is still recognised. An item equal to the base gives an empty string, as failure
    // does.
    while (!UnixFolderItem::SameFolderItem(&x, &base)) {
        UnixFolderItem parent = x.Parent();
        // The top has been reached without meeting the base; going on would repeat the same parent
        // for ever.
        if (x.UnixPath().isEmpty() || UnixFolderItem::SameFolderItem(&parent, &x) ||
            parent.UnixPath() == x.UnixPath()) {
            return {};
        }
        names.prepend(x.Name());
        x = parent;
    }
    return RawPath(names);
}

int64_t ZipArchive::ArchiveSize() const {
    if (d->theFile.isEmpty()) {
        throw NilObjectException();
    }
    return QFileInfo(d->theFile).size();
}

std::shared_ptr<ZipExtraField> ZipArchive::MakeZipExtraField(const QByteArray& bytes) const {
    return std::make_shared<ZipExtraField>(bytes, d->ArchiveEncoding());
}

// --- reading the directory

QByteArray ZipArchive::z_convertShortToLongHeader(const QByteArray& local) {
    // Arranges a local header's fields as a central record. The central layout has two more bytes
    // after the signature, so later fields shift: the four bytes at 14 go to 16. The signature
    // stays the local one, and positions with no local counterpart stay zero.
    QByteArray rec(ZipFormat::kCentralSize, '\0');
    auto copy = [&](int from, int to, int n) {
        for (int i = 0; i < n; ++i) {
            // A header that is too short is filled with zeros instead of being read past its end.
            rec[to + i] = from + i < local.size() ? local[from + i] : '\0';
        }
    };
    copy(0, 0, 4);
    copy(4, 6, 2);
    copy(6, 8, 2);
    copy(8, 10, 2);
    copy(10, 12, 2);
    copy(12, 14, 2);
    copy(14, 16, 4);
    copy(18, 20, 4);
    copy(22, 24, 4);
    copy(26, 28, 2);
    copy(28, 30, 2);
    return rec;
}

void ZipArchive::z_readDirectory(bool scanLocal, bool mergeDitto, bool& abort) {
    BinaryStream* s = d->zipStream.get();
    s->SetPosition(0);
    const uint32_t first = s->ReadUInt32();
    // An archive with entries begins with a local header, and an empty one with the end record.
    // Anything placed in front of them makes the file unrecognised.
    if (first != ZipFormat::kLocalSig && first != ZipFormat::kEndSig) {
        errmsg = kNotAZipFile();
        return;
    }
    if (scanLocal) {
        // Only this route is given abort; the central one reports failure by leaving entriesRead
        // false.
        z_scanLocalHeaders(mergeDitto, abort);
        return;
    }
    z_readCentralDirectory(mergeDitto);
}

void ZipArchive::z_readCentralDirectory(bool mergeDitto) {
    BinaryStream* s = d->zipStream.get();
    const int64_t length = s->Length();
    if (length < ZipFormat::kEndSize) {
        errmsg = kCentralDirectoryNotFound();
        centralDirCorrupted = true;
        return;
    }
    // The tail is read once and searched from the end. A signature counts as the
    // end record only when its comment lies inside the file and the directory it
    // names lies before it, so bytes that merely look like one (inside a comment,
    // inside stored data) are passed over.
    const int64_t lowest = std::max<int64_t>(0, length - ZipFormat::kEndSize - 65560);
    // The window holds the end record plus the longest comment a 16-bit length can state, 65535
    // bytes, with a little room. In a short file it begins at 0.
    s->SetPosition(lowest);
    const QByteArray tail = s->Read(length - lowest);
    if (tail.size() != length - lowest) {
        errmsg = kCentralDirectoryNotFound();
        centralDirCorrupted = true;
        return;
    }
    int64_t found = -1;
    QByteArray rec;
    // Starts at the last position where a whole record still fits, so the fixed fields can be read
    // without passing the end of the tail.
    for (int64_t p = length - ZipFormat::kEndSize; p >= lowest; --p) {
        const int off = int(p - lowest);
        if (Get32(tail, off) != ZipFormat::kEndSig) {
            continue;
        }
        QByteArray candidate = tail.mid(off, ZipFormat::kEndSize);
        const int64_t commentLen = Get16(candidate, 20);
        // Read as signed, so a size of 2 GB or more turns negative and is rejected below. The
        // start stays unsigned and may reach 4 GB.
        const int64_t dirSize = int32_t(Get32(candidate, 12));
        const int64_t dirStart = Get32(candidate, 16);
        // The Zip64 locator is 20 bytes long and stands directly before the end record; the first
        // test keeps the read inside the tail.
        const bool zip64 = off >= 20 && Get32(tail, off - 20) == kZip64LocatorSig;
        if (zip64) {
            errmsg = kNewerFormat();
            return;
        }
        // The directory may end at the record but not beyond it: with p at 978, a start of 700 and
        // a size of 278 pass, while 279 does not.
        if (p + ZipFormat::kEndSize + commentLen > length || dirSize < 0 || dirStart + dirSize > p) {
            continue;
        }
        found = p;
        rec = candidate;
        break;
    }
    if (found < 0) {
        errmsg = kCentralDirectoryNotFound();
        centralDirCorrupted = true;
        return;
    }
    const int commentLen = Get16(rec, 20);
    comment_ = commentLen ? tail.mid(int(found - lowest) + ZipFormat::kEndSize, commentLen) : QByteArray();
    // Both disk numbers must be 0, and the entry count for this disk must equal the total.
    if (Get16(rec, 4) != 0 || Get16(rec, 6) != 0 || Get16(rec, 8) != Get16(rec, 10)) {
        errmsg = kMultiSegment();
        return;
    }
    startOfDirInArchive = Get32(rec, 16);
    int32_t expected = Get16(rec, 8);
    const int64_t dirSize = int32_t(Get32(rec, 12));
    // Each entry takes at least the fixed part of its record, so a count of 10 needs 10 *
    // kCentralSize bytes or more.
    if (dirSize < int64_t(ZipFormat::kCentralSize) * expected) {
        errmsg = kCentralDirectoryTooSmall();
        centralDirCorrupted = true;
        return;
    }
    // Keeps the filler in slot 0, so the first entry pushed gets index 1.
    d->entries_1.resize(1);
    d->entries_1.reserve(size_t(expected) + 1);
    // Fields never change once locked, so entries without extra bytes share one.
    auto noExtra = MakeZipExtraField(QByteArray());
    noExtra->Lock();
    // Bytes are read even when the count is 0, so entries the end record does not mention still
    // show up.
    if (expected != 0 || dirSize > 0) {
        // dirSize was checked against the file above, so this allocation is
        // bounded by what the file holds.
        s->SetPosition(startOfDirInArchive);
        const QByteArray dir = s->Read(dirSize);
        if (dir.size() != dirSize) {
            errmsg = kCentralDirectoryCorrupted();
            centralDirCorrupted = true;
            return;
        }
        int pos = 0;
        // Runs by bytes, not by the stated count, and must land exactly on the end of the
        // directory.
        while (pos < dir.size()) {
            // The size test comes first, so the signature is not read past the buffer.
            if (pos + ZipFormat::kCentralSize > dir.size() || Get32(dir, pos) != ZipFormat::kCentralSig) {
                errmsg = kCentralDirectoryCorrupted();
                centralDirCorrupted = true;
                return;
            }
            QByteArray header = dir.mid(pos, ZipFormat::kCentralSize);
            // 20 stands for format 2.0. One entry that needs more refuses the whole archive, but
            // without marking it corrupted.
            if (Get16(header, 6) > 20) {
                errmsg = kNewerFormat();
                return;
            }
            const int nameLen = Get16(header, 28);
            const int extraLen = Get16(header, 30);
            const int commentLength = Get16(header, 32);
            const int varStart = pos + ZipFormat::kCentralSize;
            // Has to precede the mid calls, which would quietly return shorter pieces when a
            // stated length runs past the end.
            if (varStart + nameLen + extraLen + commentLength > dir.size()) {
                errmsg = kCentralDirectoryCorrupted();
                centralDirCorrupted = true;
                return;
            }
            QByteArray name = dir.mid(varStart, nameLen);
            QByteArray extra = dir.mid(varStart + nameLen, extraLen);
            QByteArray comment = dir.mid(varStart + nameLen + extraLen, commentLength);
            pos = varStart + nameLen + extraLen + commentLength;
            std::shared_ptr<ZipExtraField> field = noExtra;
            if (!extra.isEmpty()) {
                field = MakeZipExtraField(extra);
                field->Lock();
            }
            // The header is moved away here, so its length fields must be read before this.
            // Passing d makes the entry refer back to the data that lists it.
            auto entry = std::make_shared<ZipEntry>(d, std::move(header), name, field, std::move(comment));
            d->entries_1.push_back(entry);
            // More entries than announced: with a count of 2, the third finds 0 left and marks the
            // directory corrupted. All three are kept, but FinishOpen then denies writing.
            if (expected <= 0) {
                centralDirCorrupted = true;
            }
            --expected;
            // Lets other fibers run while a long directory is read.
            Thread::Yield();
        }
    }
    if (mergeDitto) {
        d->mergeDittoEntries();
    }
    // Set last, so each early return above leaves it false and ReadOpenedDirectory takes that as
    // failure.
    entriesRead = true;
}
