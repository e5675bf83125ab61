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
#include "zip/UnixFolderItem.h"
#include "zip/ZipArchiveData.h"
#include "zip/ZipEntry.h"
#include "zip/ZipExtraField.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZipProgressNotifier;
class ZipSeqOutputStream;
class ZipFolderItem;
class SeqDataInputStream;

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

    // --- writing (an archive opened writable, or prepared for sequential writing)
    enum class MacAliasHandling { AliasAsFile = 0, AliasSkip, AliasResolveFilesOnly, AliasResolveFilesKeepFolders };

    // Items are paths; a link is stored as a link (its target is the data), never
    // followed. Results: the new entry's number, 0 (not stored) or a negative code.
    int32_t AddItemToRoot(const QString& item, int32_t mb_mode, bool compress);
    int32_t AddItemWithRawPath(const QString& item, const QString& rawPath, int32_t mb_mode);
    bool AddFolderContents(const QString& folder, const QString& destPath, int32_t mb_mode,
                           MacAliasHandling aliasHandling, bool includeInvisibles);
    int32_t AddItemByStreams(SeqDataInputStream* dataStream, int32_t dataLength, SeqDataInputStream* rsrcStream,
                             int32_t rsrcLength, const QByteArray& macBinaryHeader, const QString& rawPath,
                             std::shared_ptr<ZipExtraField> extra, std::optional<QDateTime> date);
    int32_t AddFakeDuplicate(const std::shared_ptr<ZipEntry>& entry, const QString& name, std::optional<QDateTime> date,
                             std::shared_ptr<ZipExtraField> extra);
    int64_t CalcItemSize(const QString& item, int32_t mb_mode);
    int64_t CalcFolderSize(const QString& folder, int32_t mb_mode, MacAliasHandling aliasHandling,
                           bool includeInvisibles);
    bool RemoveEntry(int32_t index);
    std::shared_ptr<ZipEntry> ReplaceEntry(int32_t index, std::shared_ptr<ZipEntry> newEntry);
    void Mark();
    bool Rollback();
    bool Flush();
    bool Compact();
    bool SetComment(const QByteArray& comment);
    int32_t DefaultOSMadeBy() const { return d->defaultOSMadeBy; }
    void SetDefaultOSMadeBy(int32_t code) { d->defaultOSMadeBy = code; }
    bool AddMacSpecifica() const { return mAddMacSpecifica; }
    void SetAddMacSpecifica(bool on) { mAddMacSpecifica = on; }
    bool OpenForSequentialWriting(std::unique_ptr<ZipSeqOutputStream> stream, std::optional<TextEncoding> encoding);

    QByteArray MakeMacBinaryHeader(const QString& item);
    QByteArray MakeMacBinaryHeader(const QString& item, uint64_t dataForkLength, int32_t rsrcForkLength,
                                   const QString& name);
    QByteArray MakeMacBinaryHeader(uint64_t dataForkLength, int32_t rsrcForkLength, const QString& name,
                                   const QByteArray& macType, const QByteArray& macCreator,
                                   std::optional<QDateTime> created, std::optional<QDateTime> modified);
    // The ZipIt field of an item (its name when name is nullopt); none for an
    // item without type, creator and name.
    std::shared_ptr<ZipExtraField> MakeZipExtraFieldForItem(const QString& item,
                                                            std::optional<QString> name = std::nullopt);
    std::shared_ptr<ZipExtraField> MakeZipExtraField(const QByteArray& macType, const QByteArray& macCreator,
                                                     const QString& name);

    // The item writer (also used by the tree).
    int32_t z_zip(SeqDataInputStream* dataStream, int64_t dataLength, SeqDataInputStream* rsrcStream,
                  int64_t rsrcLength, const QByteArray& macBinaryHeader, const QString& rawPath,
                  std::optional<QDateTime> date, std::shared_ptr<ZipExtraField> extra, bool compress);
    int64_t z_addItem(UnixFolderItem* item, const QString& rawPath, int32_t mb_mode, bool sizeOnly, bool compress);
    int64_t z_addFolderContents(const QString& folder, const QString& path, MacAliasHandling aliasHandling,
                                int32_t mb_mode, bool includeInvisibles, bool sizeOnly, bool compress);
    static QByteArray z_makeMBHdr(uint64_t dataForkLength, int32_t rsrcForkLength, const QString& name,
                                  const QByteArray& type, const QByteArray& creator, std::optional<QDateTime> created,
                                  std::optional<QDateTime> modified, UnixFolderItem* item);
    static void DosDateTime(const std::optional<QDateTime>& date, uint16_t& time, uint16_t& day);

    // The archive tree, built on the first call (and anew with rebuild).
    std::shared_ptr<ZipFolderItem> Tree(bool rebuild = false);

    // The shared state (entries and tree use it).
    const std::shared_ptr<ZipArchiveData>& Data() const { return d; }

protected:
    void z_setup();
    void z_readDirectory(bool scanLocal, bool mergeDitto, bool& abort);
    // The parts both ways of opening share: the checks and catches around
    // them, reading the directory of the opened stream, and the write mode.
    bool GuardedOpen(const std::function<bool()>& open);
    bool ReadOpenedDirectory(bool writable, bool scanLocalHeaders, bool mergeMacMetadata);
    bool FinishOpen(bool writable);
    int64_t z_addFolderContents(const QString& path, MacAliasHandling aliasHandling, int32_t mb_mode,
                                bool includeInvisibles, bool sizeOnly, bool compress,
                                std::vector<UnixFolderItem>& files, std::vector<UnixFolderItem>& folders,
                                const QString& folder);
    void z_getAffectedFolderContents(const QString& folder, MacAliasHandling aliasHandling, bool includeInvisibles,
                                     std::vector<UnixFolderItem>& files, std::vector<UnixFolderItem>& folders);
    void z_readCentralDirectory(bool mergeDitto);
    void z_scanLocalHeaders(bool mergeDitto, bool& abort);
    bool z_findEndOfData(BinaryStream* stream, QByteArray*& entryHeader, bool& abort);
    bool z_findPreviousEntry(int64_t dataSize, int64_t descriptorPos, QByteArray*& entryHeader);
    bool z_writeDirectory();
    bool z_copy(int64_t from, int64_t to, int64_t count);
    bool z_compact();
    bool z_abort(const UnixFolderItem* item, int32_t code, const QString& message, bool canContinue);
    uint64_t z_zipStreamPos() const;
    static QByteArray z_convertShortToLongHeader(const QByteArray& localHeader);
    void z_noWriteMsg();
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
