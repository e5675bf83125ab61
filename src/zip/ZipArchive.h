#pragma once
// The archive object: opens a ZIP archive from a file or a stream, reads its
// central directory into entries numbered from 1 (merging AppleDouble companions
// into the entries they describe when asked), and, opened writable, adds,
// replaces and removes entries and writes the directory back at Close.
//
// Expected failures answer false / 0 / a negative code with a text in
// ErrorMessage(); misuse (an archive that is not open, an entry number out of
// range) raises RuntimeException / OutOfBoundsException. An archive opened
// read-only is never written. One fiber uses an archive at a time; long loops
// yield to the others.

#include "runtime/TextEncoding.h"
#include "zip/ZipArchiveData.h"
#include "zip/ZipEntry.h"
#include "zip/ZipExtraField.h"
#include "zip/UnixFolderItem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ZipProgressNotifier;

class ZipArchive {
public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opening. nameEncoding nullopt means UTF-8.
    bool Open(const QString& file, bool writable);
    bool Open(const QString& file, bool writable, std::optional<TextEncoding> nameEncoding, bool scanLocalHeaders,
              bool mergeMacMetadata);
    // The archive keeps the stream and closes it.
    bool Open(std::unique_ptr<BinaryStream> stream, bool writable, std::optional<TextEncoding> nameEncoding,
              bool scanLocalHeaders, bool mergeMacMetadata);
    bool Close();

    // Entries (the archive must be open).
    int32_t EntryCount() const;
    std::shared_ptr<ZipEntry> Entry(int32_t index) const;
    int32_t IndexOfEntry(const ZipEntry* entry) const;
    int32_t EntryIdxByRawPath(const QString& rawPath, int32_t startIndex) const;
    QStringList AllEntriesAsRawPaths() const;

    // Names and paths.
    static QString CleanName(const QString& name) { return ZipArchiveData::cleanName(name); }
    static bool IsValidName(const QString& name);
    static QString RawPath(const QString& baseFolder, const QString& item);
    static QString RawPath(const QStringList& elements);

    static TextEncoding EncodedAsUnicode() { return TextEncoding::UTF8; }
    static TextEncoding EncodedAsDOSLatinUS() { return TextEncoding::CP437; }
    static TextEncoding EncodedAsWinLatin1() { return TextEncoding::Windows1252; }
    static TextEncoding EncodedAsMacDefault() { return TextEncoding::MacRoman; }
    static double Version() { return 3.0202; }

    bool IsOpen() const { return d->zipStream != nullptr; }
    bool IsWritable() const { return IsOpen() && writeMode; }
    bool IsCorrupted() const { return centralDirCorrupted; }
    QString ErrorMessage() const { return errmsg; }
    QByteArray Comment() const { return comment_; }
    bool UsesAppleDittoFormat() const { return d->dittoFormat; }
    // The length of the archive's file; raises NilObjectException without one.
    int64_t ArchiveSize() const;

    void SetProgressMonitor(ZipProgressNotifier* monitor) { d->monitor = monitor; }
    ZipProgressNotifier* ProgressMonitor() const { return d->monitor; }

    std::shared_ptr<ZipExtraField> MakeZipExtraField(const QByteArray& bytes) const;

    // The shared state (entries and tree use it).
    const std::shared_ptr<ZipArchiveData>& Data() const { return d; }

protected:
    void z_setup();
    void z_readDirectory(bool scanLocal, bool mergeDitto, bool& abort);
    void z_readCentralDirectory(bool mergeDitto);
    void z_scanLocalHeaders(bool mergeDitto, bool& abort);
    bool z_findEndOfData(BinaryStream* stream, QByteArray*& entryHeader, bool& abort);
    bool z_findPreviousEntry(int64_t dataSize, int64_t descriptorPos, QByteArray*& entryHeader);
    bool z_writeDirectory();
    bool z_copy(int64_t from, int64_t to, int64_t count);
    bool z_abort(const UnixFolderItem* item, int32_t code, const QString& message, bool canContinue);
    uint64_t z_zipStreamPos() const;
    static QByteArray z_convertShortToLongHeader(const QByteArray& localHeader);
    void z_noWriteMsg() { errmsg = QStringLiteral("Archive was opened read-only"); }
    QByteArray z_pathToEncName(const QString& path) const;
    void RequireOpen() const;

    bool centralDirCorrupted = false;
    QByteArray comment_;
    std::shared_ptr<ZipArchiveData> d;
    bool entriesRead = false;
    QString errmsg;
    bool justCreated = false;
    bool mAddMacSpecifica = true;
    int64_t markDirStart = 0;
    bool marked = false;
    int32_t markEntries = 0;
    int64_t startOfDirInArchive = 0;
    bool writeMode = false;
    bool writeSequentially = false;

    // Entries of a local-header scan whose end is still a guess, by data start.
    QHash<int64_t, int32_t> scanGuessed_;
    // The most entries a local-header scan gathers.
    static constexpr int32_t kScanEntryCap = 65535;
};
