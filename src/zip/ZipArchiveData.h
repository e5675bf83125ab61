#pragma once
// The state an archive object shares with its entries and its tree: the entry
// list (1-based; element 0 is a placeholder), the stream, the name encoding, the
// progress receiver, and the small name services all of them use.

#include "runtime/TextEncoding.h"
#include "zip/BinaryStream.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class ZipEntry;
class ZipFolderItem;
class ZipProgressNotifier;

class ZipArchiveData {
public:
    ZipArchiveData();

    int32_t copyChunkSize = 0;
    int32_t defaultOSMadeBy = 0;
    bool dirty = false;
    bool dittoFormat = false;
    std::vector<std::shared_ptr<ZipEntry>> entries_1;
    ZipProgressNotifier* monitor = nullptr;
    QString theFile;
    std::unique_ptr<BinaryStream> zipStream;
    std::shared_ptr<ZipFolderItem> tree;
    // The archive object while it exists (the tree refers to it only weakly).
    class ZipArchive* owner = nullptr;

    int32_t EntryCount() const { return int32_t(entries_1.size()) - 1; }

    // nullopt: the default (UTF-8).
    void setArchiveEncoding(std::optional<TextEncoding> encoding);
    TextEncoding ArchiveEncoding() const { return archiveEncoding; }

    // A file name made safe to be one element of a stored path.
    static QString cleanName(const QString& name);
    // The bytes a name is stored as (CP437 names go through Windows-1252 first,
    // as the format's other writers do).
    QByteArray encodeForZip(const QString& text) const;
    // Stored bytes as text in the archive's encoding.
    QString decodeFromZip(const QByteArray& bytes) const;
    // The first entry at or after start whose stored name equals storedName,
    // letter case of ASCII letters ignored; 0 when none.
    int32_t lookup(const QByteArray& storedName, int32_t start) const;
    // Position (1-based) of the last occurrence of find in source, letter case
    // ignored; 0 when none.
    static int lastInStr(const QByteArray& source, const QByteArray& find);
    static int32_t shiftLeft16(int32_t value) { return int32_t(uint32_t(value & 0xFFFF) << 16); }
    static int32_t shiftRight16(int32_t value) { return int32_t(uint32_t(value) >> 16); }

    // Hangs each AppleDouble companion on the entry it describes and drops the
    // metadata folder entries. A companion's entry is the last entry whose
    // stored name (without one trailing "/") has exactly its bytes. Costs
    // nothing for an archive without companions.
    void mergeDittoEntries();
    // A second central record sharing another entry's data (bit 3 in the central
    // flags only). localFlags -1 reads the local header's flags from the stream.
    bool isFakeEntry(const QByteArray& header, int32_t localFlags);

private:
    TextEncoding archiveEncoding = TextEncoding::UTF8;
    TextEncoding filenameEncoding = TextEncoding::UTF8;
};
