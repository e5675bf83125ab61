/*
 * Reads a TrueType face from disk into separate tables and writes a reduced set of them back as
 * the font program of a PDF stream. Bytes flow from the file through a bounds-checked reader over
 * a shared buffer into the table map and the parsed character map, both also kept in a
 * process-wide cache guarded by a mutex. Writing takes copies of the tables, rebuilds the
 * directory and checksums and wraps the result in a PDF object. Parsing must therefore come before
 * writing, and clearing the references ends an object's use for both.
 */
#include "pdf/PDFFontFile.h"

#include "pdf/PDFDocumentException.h"
#include "pdf/PDFFont.h"
#include "pdf/PDFStrings.h"
#include "pdf/PDFUtil.h"
#include "runtime/RuntimeException.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <cstring>

using PDFUtil::FStr;

PDFReadOnlyRAMStream::PDFReadOnlyRAMStream(std::shared_ptr<PDFByteBuffer> data) : mData(std::move(data)) {}

// All reads go through here. A read that does not fit leaves both Position and out untouched, so
// nothing is consumed in part. The sum is made in 64 bits because a count taken from a damaged
// file could overflow an int.
bool PDFReadOnlyRAMStream::Take(int count, QByteArray& out) {
    if (!mData) {
        throw NilObjectException(QStringLiteral("The reader has no bytes."));
    }
    if (count < 0 || Position < 0 || qint64(Position) + count > mData->data.size()) {
        return false;
    }
    out = mData->data.mid(Position, count);
    Position += count;
    return true;
}

// Builds the number from its most significant byte down, so the bytes 12 34 (hex) give 0x1234 in
// big-endian order and 0x3412 in little-endian. A read past the end gives 0, which the Read
// methods pass on without telling it from a stored 0.
uint64_t PDFReadOnlyRAMStream::Value(int count, bool& ok) {
    QByteArray bytes;
    ok = Take(count, bytes);
    if (!ok) {
        return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        const int at = mData->littleEndian ? count - 1 - i : i;
        v = (v << 8) | static_cast<uint8_t>(bytes[at]);
    }
    return v;
}

int PDFReadOnlyRAMStream::ReadByte() {
    bool ok;
    return static_cast<int>(Value(1, ok));
}

// The 16-bit cast keeps the sign: FF FE gives -2 here and 65534 from ReadUShort.
int PDFReadOnlyRAMStream::ReadShort() {
    bool ok;
    return static_cast<int16_t>(Value(2, ok));
}

int PDFReadOnlyRAMStream::ReadUShort() {
    bool ok;
    return static_cast<int>(Value(2, ok));
}

int32_t PDFReadOnlyRAMStream::ReadLong() {
    bool ok;
    return static_cast<int32_t>(static_cast<uint32_t>(Value(4, ok)));
}

float PDFReadOnlyRAMStream::ReadSingle() {
    bool ok;
    const uint32_t bits = static_cast<uint32_t>(Value(4, ok));
    float f;
    std::memcpy(&f, &bits, 4);
    return ok ? f : 0.0f;
}

int32_t PDFReadOnlyRAMStream::ReadDouble() {
    bool ok;
    const uint64_t bits = Value(8, ok);
    double d;
    std::memcpy(&d, &bits, 8);
    // Written as a negated range test so that NaN also ends up as 0. The bounds are exclusive
    // because the cast drops the fraction: -2147483648.5 still becomes a valid -2147483648.
    if (!ok || !(d > -2147483649.0 && d < 2147483648.0)) {
        return 0;
    }
    return static_cast<int32_t>(d);
}

QByteArray PDFReadOnlyRAMStream::Read(int count) {
    QByteArray out;
    return Take(count, out) ? out : QByteArray();
}

// Never returns null: when the bytes do not fit, the block is empty, so callers have to compare
// its size with what they asked for. The block has its own byte order flag, copied from this
// reader's buffer.
std::shared_ptr<PDFByteBuffer> PDFReadOnlyRAMStream::ReadMemoryblock(int count) {
    auto block = std::make_shared<PDFByteBuffer>();
    if (!mData) {
        throw NilObjectException(QStringLiteral("The reader has no bytes."));
    }
    block->littleEndian = mData->littleEndian;
    Take(count, block->data);
    return block;
}

bool PDFReadOnlyRAMStream::IsEOF() const {
    return Length() == Position;
}

int PDFReadOnlyRAMStream::Length() const {
    if (!mData) {
        throw NilObjectException(QStringLiteral("The reader has no bytes."));
    }
    return static_cast<int>(mData->data.size());
}

bool PDFReadOnlyRAMStream::LittleEndian() const {
    if (!mData) {
        throw NilObjectException(QStringLiteral("The reader has no bytes."));
    }
    return mData->littleEndian;
}

// The order belongs to the buffer, so it changes for every reader that shares it.
void PDFReadOnlyRAMStream::SetLittleEndian(bool value) {
    if (!mData) {
        throw NilObjectException(QStringLiteral("The reader has no bytes."));
    }
    mData->littleEndian = value;
}

// ---------------------------------------------------------------------------

void PDFTrueTypeFontTable::ReadDirectoryEntryAndLoadData(PDFReadOnlyRAMStream& reader) {
    // An entry is 16 bytes: tag, checksum, offset, length. The offset counts from the start of the
    // buffer, so the reader jumps to the data and then back to the next entry. Data stays empty
    // when the range does not fit; DeclaredLength is kept so that the caller can notice this.
    Tag = reader.ReadMemoryblock(4)->data;
    Checksum = reader.ReadLong();
    const int32_t offset = reader.ReadLong();
    const int32_t length = reader.ReadLong();
    DeclaredLength = length;
    const int next = reader.Position;
    reader.Position = offset;
    Data = reader.ReadMemoryblock(length)->data;
    reader.Position = next;
}

// Adds up big-endian 32-bit words modulo 2^32, filling a short last word with zeros. The bytes 00
// 01 00 02 03 give 0x00010002 + 0x03000000 = 0x03010002.
int32_t PDFTrueTypeFontTable::CalculateChecksum(const QByteArray& data) {
    uint32_t sum = 0;
    for (qint64 i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < data.size() ? static_cast<uint8_t>(data[i + k]) : 0);
        }
        sum += word;
    }
    return static_cast<int32_t>(sum);
}

int32_t PDFTrueTypeFontTable::CalculateChecksum() const {
    return CalculateChecksum(Data);
}

// ---------------------------------------------------------------------------

PDFFontFile::PDFFontFile(PDFFont* font, bool parse) : mFont(font) {
    if (parse) {
        ParseFontFile();
    }
}

QString PDFFontFile::FontName() const {
    return mFont ? mFont->FontName() : QString();
}

namespace {

// The tables of every face read so far in the process, by file, face and the
// file's size and time: the measuring fonts and every write that uses a face
// read the same file. Only faces that were read and parsed whole are kept.
struct ParsedFace {
    std::map<QByteArray, PDFTrueTypeFontTable> tables;
    // Shared by every font file object that takes this face from the cache, so a change made
    // through one would show in all of them.
    std::shared_ptr<PDFTrueTypeCMap> cmap;
};

QMutex& ParsedFacesLock() {
    static QMutex lock;
    return lock;
}

// Call only with ParsedFacesLock held, and keep it held while using the map or an iterator into
// it.
std::map<QString, ParsedFace>& ParsedFaces() {
    static std::map<QString, ParsedFace> faces;
    return faces;
}

} // namespace

void PDFFontFile::ParseFontFile() {
    if (!mFont) {
        throw NilObjectException(QStringLiteral("The font file has no font."));
    }
    const QString path = mFont->Face().file;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        throw PDFDocumentException(PDFStrings::kFontFileNotFound().arg(FontName()), 1);
    }
    const QString suffix = info.suffix().toLower();
    // The file-name rule lists only .ttf; a collection (.ttc) is accepted as
    // well, its face read by fontconfig's index, because fontconfig hands a
    // collection for some system fonts and refusing it would fail the export.
    if (suffix != QLatin1String("ttf") && suffix != QLatin1String("ttc")) {
        throw PDFDocumentException(PDFStrings::kUnknownFontFileFormat().arg(info.absoluteFilePath()), 10);
    }
    // Size and modification time are part of the key, so a font file replaced while the process
    // runs is parsed anew. The index keeps the faces of one collection apart.
    const QString key = info.absoluteFilePath() + QLatin1Char('|') + QString::number(mFont->Face().index) +
                        QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    {
        // The lock covers only the lookup and is released before the file is read. Two threads may
        // thus parse the same face at once; the later one replaces the entry.
        const QMutexLocker locker(&ParsedFacesLock());
        const auto it = ParsedFaces().find(key);
        if (it != ParsedFaces().end()) {
            mFontTables = it->second.tables;
            CMap = it->second.cmap;
            return;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PDFDocumentException(PDFStrings::kFontFileNotOpened().arg(FontName(), info.absoluteFilePath()), 3);
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size()) {
        throw PDFDocumentException(PDFStrings::kFontFileNotRead().arg(FontName(), info.absoluteFilePath()), 3);
    }
    // The whole file is passed along with the directory's position, since table offsets in a
    // collection also count from the start of the file.
    ParseFontFileData(data, FaceDirectory(data, mFont->Face().index));
    const QMutexLocker locker(&ParsedFacesLock());
    ParsedFaces()[key] = ParsedFace{mFontTables, CMap};
}

// A plain font file has its directory at 0, whatever the index. A collection holds its face count
// at byte 8 and 4-byte directory offsets from byte 12, so face 2 is looked up at 12 + 4 * 2 = 20.
qint64 PDFFontFile::FaceDirectory(const QByteArray& data, int index) const {
    if (!data.startsWith("ttcf")) {
        return 0;
    }
    const uint32_t count = PDFBytes::U32(data, 8);
    if (index < 0 || static_cast<uint32_t>(index) >= count) {
        throw PDFDocumentException(PDFStrings::kFontFileNotParsed().arg(FontName()), 10);
    }
    return PDFBytes::U32(data, 12 + 4 * qint64(index));
}

void PDFFontFile::ParseFontFileData(const QByteArray& data, qint64 directoryOffset) {
    auto buffer = std::make_shared<PDFByteBuffer>();
    buffer->data = data;
    PDFReadOnlyRAMStream reader(buffer);
    reader.SetLittleEndian(false);
    reader.Position = static_cast<int>(directoryOffset);
    const QByteArray scaler = reader.ReadMemoryblock(4)->data;
    const uint32_t type = PDFBytes::U32(scaler, 0);
    // The size test also catches a directory offset outside the file, because the block read there
    // is empty.
    if (scaler.size() != 4 || (type != 0x74727565 && type != 0x00010000)) {
        throw PDFDocumentException(
            PDFStrings::kInvalidScalerType().arg(QString::fromLatin1(PDFUtil::HexString(scaler))), 2);
    }
    // A face has a few dozen tables; entries past kMaxTables are not read, so a
    // damaged directory cannot copy the file over and over.
    const int numTables = std::min(reader.ReadShort(), kMaxTables);
    // These three search fields are read only to reach the first entry; GetFontFileDataForPDF
    // computes its own.
    reader.ReadShort();
    reader.ReadShort();
    reader.ReadShort();
    mFontTables.clear();
    for (int i = 0; i < numTables; ++i) {
        PDFTrueTypeFontTable table;
        table.ReadDirectoryEntryAndLoadData(reader);
        if (table.Tag.size() != 4) {
            throw PDFDocumentException(PDFStrings::kTableDirectoryTruncated().arg(FontName()), 2);
        }
        if (table.Data.size() != table.DeclaredLength) {
            continue; // a table cut off by the end of the file counts as missing
        }
        // When a tag occurs twice, the later complete entry wins.
        mFontTables[table.Tag] = table;
    }
    // Set even when the face has no cmap table, so CMap is not null after a parse; the missing
    // table raises an error only when the font is written.
    CMap = std::make_shared<PDFTrueTypeCMap>();
    if (const PDFTrueTypeFontTable* cmap = GetTable("cmap")) {
        CMap->ParseData(cmap->Data);
    }
}

// The pointer leads into mFontTables and is valid only until the tables are cleared or parsed
// again.
const PDFTrueTypeFontTable* PDFFontFile::GetTable(const QByteArray& tag) const {
    const auto it = mFontTables.find(tag);
    return it == mFontTables.end() ? nullptr : &it->second;
}

int PDFFontFile::LargestSmallerOrEqualPowerOf2(int n) {
    if (n < 1) {
        return 0;
    }
    int p = 1;
    // Comparing with n / 2 keeps p from overflowing for large n. For n = 10, p goes 1, 2, 4, 8 and
    // stops, as 8 > 5.
    while (p <= n / 2) {
        p *= 2;
    }
    return p;
}

namespace {

// Overwrites bytes in place, high byte first; the array must already reach past them.
void PutU16(QByteArray& out, qint64 at, uint32_t v) {
    out[at] = static_cast<char>(v >> 8);
    out[at + 1] = static_cast<char>(v);
}

void PutU32(QByteArray& out, qint64 at, uint32_t v) {
    out[at] = static_cast<char>(v >> 24);
    out[at + 1] = static_cast<char>(v >> 16);
    out[at + 2] = static_cast<char>(v >> 8);
    out[at + 3] = static_cast<char>(v);
}

} // namespace

QByteArray PDFFontFile::GetFontFileDataForPDF() const {
    static const char* const required[] = {"head", "cmap", "hhea", "loca", "maxp", "glyf", "hmtx"};
    static const char* const optional[] = {"cvt ", "prep", "fpgm"};
    // Holds copies, so clearing the head field below does not alter the parsed tables.
    std::vector<PDFTrueTypeFontTable> tables;
    for (const char* tag : required) {
        const PDFTrueTypeFontTable* t = GetTable(tag);
        if (!t) {
            throw PDFDocumentException(PDFStrings::kRequiredTableMissing().arg(QString::fromLatin1(tag), FontName()),
                                       5);
        }
        tables.push_back(*t);
    }
    for (const char* tag : optional) {
        if (const PDFTrueTypeFontTable* t = GetTable(tag)) {
            tables.push_back(*t);
        }
    }
    // The table directory has to be in ascending tag order, as readers may search it by halving.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const PDFTrueTypeFontTable& a, const PDFTrueTypeFontTable& b) { return a.Tag < b.Tag; });

    const int n = static_cast<int>(tables.size());
    const int p = LargestSmallerOrEqualPowerOf2(n);
    int log2 = 0;
    while ((1 << (log2 + 1)) <= p) {
        ++log2;
    }
    // With all 10 tables, p is 8 and log2 is 3, so the header gets 128, 3 and 160 - 128 = 32, and
    // the first table starts at 12 + 160 = 172.
    QByteArray out(12 + 16 * n, '\0');
    PutU32(out, 0, 0x00010000);
    PutU16(out, 4, static_cast<uint32_t>(n));
    PutU16(out, 6, static_cast<uint32_t>(16 * p));
    PutU16(out, 8, static_cast<uint32_t>(log2));
    PutU16(out, 10, static_cast<uint32_t>(16 * n - 16 * p));
    qint64 headAt = -1;
    for (int i = 0; i < n; ++i) {
        PDFTrueTypeFontTable& t = tables[static_cast<size_t>(i)];
        if (t.Tag == "head" && t.Data.size() >= 12) {
            PutU32(t.Data, 8, 0); // checkSumAdjustment is computed over the whole program below
            headAt = out.size();
        }
        const qint64 entry = 12 + 16 * i;
        out.replace(entry, 4, t.Tag);
        // Must follow the zeroing of the head field, which its table checksum counts as 0.
        PutU32(out, entry + 4, static_cast<uint32_t>(t.CalculateChecksum()));
        PutU32(out, entry + 8, static_cast<uint32_t>(out.size()));
        PutU32(out, entry + 12, static_cast<uint32_t>(t.Data.size()));
        out += t.Data;
        // Each table starts on a 4-byte boundary. The directory keeps the unpadded length, and the
        // zeros do not change the checksum.
        while (out.size() % 4) {
            out += '\0';
        }
    }
    if (headAt >= 0) {
        const uint32_t sum = static_cast<uint32_t>(PDFTrueTypeFontTable::CalculateChecksum(out));
        // Comes last, since the sum needs every table and directory entry in place. The
        // subtraction wraps modulo 2^32 as intended.
        PutU32(out, headAt + 8, 0xB1B0AFBAu - sum);
    }
    return out;
}

QByteArray PDFFontFile::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    const QByteArray program = GetFontFileDataForPDF();
    // The program is written uncompressed, so both lengths are equal; the line break before
    // endstream is not counted.
    const QByteArray length = FStr(static_cast<double>(program.size()));
    QByteArray out;
    out.reserve(program.size() + 100);
    out += FStr(mObjectIndex) + " 0 obj\n<< /Length " + length + " /Length1 " + length + " >>\nstream\n";
    out += program;
    out += QByteArrayLiteral("\nendstream\nendobj\n");
    return out;
}

// Drops only this object's share: the cache keeps its own tables and character map. The font is
// not owned and is merely forgotten, after which FontName is empty.
void PDFFontFile::_ClearReferences() {
    CMap.reset();
    mFont = nullptr;
    mFontTables.clear();
}
