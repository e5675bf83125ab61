#pragma once
// One member of an archive: its 46-byte central record (kept little-endian), its
// stored name split into path elements, its extra field and comment, and the
// AppleDouble companion merged into it. Entries are made only by the archive
// classes; failures are results with a text in ErrorMessage().

#include "zip/ZipExtraField.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class ZipArchiveData;
class SeqDataOutputStream;

class ZipEntry {
public:
    ZipEntry(std::shared_ptr<ZipArchiveData> d, QByteArray header, QByteArray encName,
             std::shared_ptr<ZipExtraField> extra, QByteArray encComment);

    // Header tests.
    bool CanExtract() const;
    bool IsEncrypted() const { return Flags() & 1; }
    bool IsTextFile() const;
    bool IsDirectory() const { return isFolder; }
    bool UsesDataDescriptor() const { return Flags() & 8; }

    QString Comment() const { return sysEncComment; }
    uint32_t CompressedSize() const;
    int32_t CompressionMethod() const;
    QString ErrorMessage() const { return errmsg; }
    int32_t ExternalFileAttributes() const;
    // The last element of Path(); empty when there is none.
    QString Name() const;
    int32_t OSMadeBy() const;
    QString RawPath() const { return nameIsAscii ? QString::fromLatin1(zipEncName) : sysEncName; }
    uint32_t Size() const;
    uint32_t Crc() const;
    uint32_t LocalHeaderOffset() const;
    uint16_t Flags() const;
    // The stored name split at "/" (":" shown as the system does, "." elements
    // before a "/" left out), made on each call: entries keep only the name.
    QStringList Path() const;

    void EnableFileLocking(bool on) { lockFiles = on; }
    void EnableMacBinary1Detection(bool on) { supportMB1 = on; }
    void SetComment(const QString& comment);
    void SetExternalFileAttributes(int32_t value);
    void SetOSMadeBy(int32_t value);
    void SetTextFileFlag(bool on);
    void SetExtraFieldInCentralDir(std::shared_ptr<ZipExtraField> field);
    std::shared_ptr<ZipExtraField> ExtraFieldInCentralDir() const;
    // The local header's extra field, read from the archive; nullptr on failure.
    std::shared_ptr<ZipExtraField> ExtraField();

    // The stored date in local time; nullopt when both DOS fields are 0 or the
    // date is not a real one.
    std::optional<QDateTime> Time() const;
    static int32_t UTCOffsetInMinutes();

    // --- extraction
    // Decodes the entry into the outputs (either may be null). With decodeMac a
    // MacBinary stream is split into its forks and an AppleDouble companion's
    // resource fork goes to rsrcOut; macHeader receives the 128-byte header.
    bool z_unzip(SeqDataOutputStream* dataOut, SeqDataOutputStream* rsrcOut, bool decodeMac, bool headerOnly,
                 QByteArray& macHeader, bool ignoreMacErrors, bool& aborted);
    std::optional<QByteArray> Extract(bool decodeMac);
    bool Extract(bool decodeMac, SeqDataOutputStream* dataOut, SeqDataOutputStream* rsrcOut, QByteArray& macHeader);
    // Extracts into the item at destination (a path that MakeDestination gave).
    bool Extract(const QString& destination);
    bool Extract(const QString& destination, bool decodeMac, bool makeExecutable, bool keepPartial,
                 bool ignoreMacErrors);
    // The item this entry becomes under base, creating the folders on the way.
    // Refused (nullopt, with a message) when the path climbs above base or passes
    // through a symbolic link.
    std::optional<QString> MakeDestination(const QString& base);
    QStringList GetPath() const { return Path(); }
    // The folder nothing may be written outside of (MakeDestination sets it).
    void SetDestinationBase(const QString& base);
    bool SameRawPath(const QString& rawPath) const;
    bool Verify();
    bool GetMacBinaryHeader(QByteArray& hdr);
    void ApplyMacBinaryInformation(const QString& item, const QByteArray& hdr);
    int32_t z_MBHdrLevel(const QByteArray& hdr) const;
    // The largest uncompressed size an entry may declare for its compressed size.
    static int64_t PlausibleSize(int64_t compressedSize) { return compressedSize * 1024 + (1 << 20); }

    // Internals the archive classes use.
    QByteArray& z_Header() { return header; }
    const QByteArray& z_origEncodedName() const { return zipEncName; }
    const QByteArray& z_origEncodedComment() const { return zipEncComment; }
    void z_setAppleDoubleEntry(std::shared_ptr<ZipEntry> e);
    std::shared_ptr<ZipEntry> AppleDoubleEntry() const { return appleDoubleEntry; }
    bool IsAppleDoubleCompanion() const { return thisIsTheAppleDoubleEntry; }
    void z_setError(int32_t code);
    bool z_hasDittoName = false;

protected:
    void z_checkRawPath();
    // Calls visit with a view of the name as text (QStringView or QLatin1StringView).
    template <typename Visit> void VisitName(Visit&& visit) const;
    bool z_unzipCompanion(SeqDataOutputStream* rsrcOut, bool headerOnly, QByteArray& macHeader, int64_t mainBytes,
                          bool& aborted);
    void z_adjustMacFilename(const QString& macName, const QString& item);
    QString destinationBase;
    friend class ZipArchive;
    friend class ZipEntryExtraction;

    std::shared_ptr<ZipEntry> appleDoubleEntry;
    std::shared_ptr<ZipArchiveData> d;
    bool endsPrematurely = false;
    QString errmsg;
    std::shared_ptr<ZipExtraField> extra;
    QByteArray header;
    bool isFolder = false;
    bool lockFiles = false;
    bool supportMB1 = false;
    QString sysEncComment;
    // Empty while the stored name is plain ASCII, which reads the same in every
    // encoding an archive may use: the name is then read from zipEncName.
    QString sysEncName;
    bool nameIsAscii = false;
    bool thisIsTheAppleDoubleEntry = false;
    QByteArray zipEncComment;
    QByteArray zipEncName;
};
