/*
 * Keeps open resource forks in one process-wide table keyed by a small number, and packs alias
 * records into bytes and resolves them again. FSRef::OpenResFork puts an entry in the table and a
 * ForkRef holds only its number, so its reads and writes look the entry up again and closing
 * erases it. No fork bytes are cached: reads, writes and size queries go through ReadFork, which
 * first checks that the file still has its recorded identity. An AliasData keeps its record
 * encoded and decodes it when resolving.
 */
#include "cf/Forks.h"

#include "cf/FSRefDetail.h"
#include "runtime/ForkStore.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace CarbonFileSystem {

namespace {
// Separate from the pLastError that the FSRef, ForkRef and AliasData objects carry.
int gLastError = 0;
}

QString GetResForkName() {
    gLastError = FSResult::kNoErr;
    return QStringLiteral("RESOURCE_FORK");
}

int LastError() {
    return gLastError;
}

} // namespace CarbonFileSystem

namespace {

// The entry holds a copy of the file's record, so an open fork does not depend on the FSRef that
// opened it. The mark is moved by reads that return data and by successful non-empty writes.
struct OpenFork {
    FSRefRecord file;
    bool writable = false;
    std::uint64_t mark = 0;
};

// The table is built on first use. Being a std::map, it keeps iterators and references to an entry
// valid until that entry is erased, which WriteData relies on while it holds one.
std::map<int, OpenFork>& Forks() {
    static std::map<int, OpenFork> forks;
    return forks;
}

int NewForkNumber() {
    static int next = 0;
    auto& forks = Forks();
    do {
        // Numbers run 1 to 32767 and then start at 1 again, passing over those still open. 0 is
        // never given out, because ForkRef takes it to mean no fork.
        next = next >= 32767 ? 1 : next + 1; // fork numbers are 16-bit
    } while (forks.count(next));
    return next;
}

// The fork's bytes while the file is still the one opened.
int ReadFork(const FSRefRecord& file, QByteArray* out) {
    // The identity check comes first, so that a different file now lying at the same path is not
    // read in place of the one opened.
    const int code = FSRefDetail::Check(file, nullptr);
    if (code != FSResult::kNoErr) {
        return code;
    }
    int err = 0;
    std::optional<QByteArray> bytes = ForkStore::Read(file.path, &err);
    if (!bytes) {
        return FSResult::FromErrno(err);
    }
    *out = std::move(*bytes);
    return FSResult::kNoErr;
}

} // namespace

// ---- FSRef's fork members ----

std::unique_ptr<ForkRef> FSRef::OpenResFork(bool writable) {
    // The fork is read once here just to learn whether it can be read and holds anything; the
    // bytes are then dropped, and later calls read it afresh.
    if (!pFSRefStruct) {
        pLastError = FSResult::kNoRecord;
        return nullptr;
    }
    CarbonFileSystem::GetResForkName();
    if (CarbonFileSystem::LastError() != 0) {
        pLastError = CarbonFileSystem::LastError();
        return nullptr;
    }
    QByteArray fork;
    pLastError = ReadFork(*pFSRefStruct, &fork);
    if (pLastError != FSResult::kNoErr) {
        return nullptr;
    }
    if (writable) {
        // Write permission is tested now, so that a read-only file fails at opening and not at the
        // first WriteData. An empty fork is accepted on this branch, since writing may fill it.
        if (::access(pFSRefStruct->path.toUtf8().constData(), W_OK) != 0) {
            pLastError = FSResult::FromErrno(errno);
            return nullptr;
        }
    } else if (fork.isEmpty()) {
        pLastError = FSResult::kForkNotFound; // nothing to read
        return nullptr;
    }
    const int number = NewForkNumber();
    // The mark starts at 0, so a first write without a read before it replaces bytes from the
    // start of the fork.
    Forks()[number] = OpenFork{*pFSRefStruct, writable, 0};
    return std::make_unique<ForkRef>(number);
}

int FSRef::DeleteResourceFork() {
    if (!pFSRefStruct) {
        return pLastError = FSResult::kNoRecord;
    }
    CarbonFileSystem::GetResForkName();
    QByteArray fork;
    pLastError = ReadFork(*pFSRefStruct, &fork);
    if (pLastError != FSResult::kNoErr) {
        return pLastError;
    }
    // An empty fork counts as none, as it does when opening for reading. Otherwise deletion is
    // done by storing zero bytes; entries in the open-fork table are left alone and keep their
    // marks.
    if (fork.isEmpty()) {
        return pLastError = FSResult::kForkNotFound;
    }
    int err = 0;
    if (!ForkStore::Write(pFSRefStruct->path, QByteArray(), &err)) {
        return pLastError = FSResult::FromErrno(err);
    }
    return pLastError = FSResult::kNoErr;
}

// Exceptions from the AliasData constructor pass through to the caller, and LastError of this
// FSRef is not touched.
std::unique_ptr<AliasData> FSRef::GetAlias(const FSRef* startingPoint) const {
    return std::make_unique<AliasData>(*this, startingPoint);
}

// ---- ForkRef ----

ForkRef::ForkRef(int forkRefNum) : pForkRefNum(forkRefNum) {}

ForkRef::~ForkRef() {
    Destructor();
}

void ForkRef::Destructor() {
    // Setting the number to 0 below makes a second call return here, so the destructor can follow
    // an explicit close without erasing an entry that has since been given the same number.
    if (pForkRefNum == 0) {
        return;
    }
    pLastError = Forks().erase(pForkRefNum) ? FSResult::kNoErr : FSResult::kFileNotOpen;
    pForkRefNum = 0;
}

int ForkRef::OpenForks() {
    return int(Forks().size());
}

std::optional<std::int64_t> ForkRef::GetSize() {
    // After a close the number is 0, which is never in the table, so the lookup also covers calls
    // on a closed ForkRef.
    auto it = Forks().find(pForkRefNum);
    if (it == Forks().end()) {
        pLastError = FSResult::kFileNotOpen;
        return std::nullopt;
    }
    QByteArray fork;
    pLastError = ReadFork(it->second.file, &fork);
    if (pLastError != FSResult::kNoErr) {
        return std::nullopt;
    }
    return std::int64_t(fork.size());
}

std::int64_t ForkRef::ReadData(std::uint64_t offset, QByteArray& buffer) {
    auto it = Forks().find(pForkRefNum);
    if (it == Forks().end()) {
        pLastError = FSResult::kFileNotOpen;
        return -1;
    }
    QByteArray fork;
    pLastError = ReadFork(it->second.file, &fork);
    if (pLastError != FSResult::kNoErr) {
        return -1;
    }
    const std::uint64_t size = std::uint64_t(fork.size());
    // Reading at or past the end is no error: LastError stays kNoErr, and neither buffer nor mark
    // changes.
    if (size <= offset) {
        return 0;
    }
    // The count is the smaller of what is left and what the buffer holds. With a 10-byte fork,
    // offset 8 and a 5-byte buffer, 2 bytes are copied, the buffer keeps its size and its last 3
    // bytes, and the mark becomes 10.
    const std::uint64_t count = std::min<std::uint64_t>(size - offset, std::uint64_t(buffer.size()));
    std::copy_n(fork.constData() + offset, count, buffer.data());
    it->second.mark = offset + count;
    return std::int64_t(count);
}

int ForkRef::WriteData(const QByteArray& buffer) {
    auto it = Forks().find(pForkRefNum);
    if (it == Forks().end()) {
        return pLastError = FSResult::kFileNotOpen;
    }
    OpenFork& open = it->second;
    if (!open.writable) {
        return pLastError = FSResult::kWritePermission;
    }
    // An empty buffer succeeds without checking the file or moving the mark, but only on a fork
    // opened for writing.
    if (buffer.isEmpty()) {
        return pLastError = FSResult::kNoErr;
    }
    QByteArray fork;
    pLastError = ReadFork(open.file, &fork);
    if (pLastError != FSResult::kNoErr) {
        return pLastError;
    }
    // The end of the write has to stay within the range of int. Subtracting on the right avoids an
    // overflow that adding to the mark could cause.
    if (open.mark > std::uint64_t(std::numeric_limits<int>::max()) - std::uint64_t(buffer.size())) {
        return pLastError = FSResult::kDiskFull;
    }
    const qsizetype end = qsizetype(open.mark) + buffer.size();
    // The fork grows only when the write passes its end. With 10 bytes, mark 4 and a 3-byte
    // buffer, bytes 4 to 6 are replaced and the size stays 10; at mark 10 it becomes 13. If the
    // fork shrank below the mark in the meantime, the gap is filled with zero bytes.
    if (fork.size() < end) {
        fork.resize(end, '\0');
    }
    std::copy(buffer.begin(), buffer.end(), fork.begin() + qsizetype(open.mark));
    int err = 0;
    if (!ForkStore::Write(open.file.path, fork, &err)) {
        return pLastError = FSResult::FromErrno(err);
    }
    // The mark moves only after the store has taken the bytes, so a failed write can be repeated
    // at the same place.
    open.mark = std::uint64_t(end);
    return pLastError = FSResult::kNoErr;
}

// ---- AliasData ----

namespace {

constexpr char kMagic[] = "QVAL";
constexpr quint8 kVersion = 1;

struct AliasRecord {
    FSRefRecord target;
    QString relative; // from the starting point's folder; empty for a minimal alias
};

// The layout is 4 magic bytes, a version byte, two 8-byte numbers, then both paths as UTF-8, each
// behind a 4-byte length. Path "/a/b" with no relative path gives 4 + 1 + 16 + 8 + 4 = 33 bytes.
// The fixed stream version keeps old records readable, and a change of layout needs a new
// kVersion.
QByteArray Encode(const AliasRecord& r) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(kMagic, 4);
    s << kVersion << quint64(r.target.device) << quint64(r.target.inode) << r.target.path.toUtf8()
      << r.relative.toUtf8();
    return out;
}

// Fills *r only when the whole record is good.
bool Decode(const QByteArray& bytes, AliasRecord* r) {
    if (bytes.size() > AliasData::kMaxRecordSize || !bytes.startsWith(kMagic)) {
        return false;
    }
    QDataStream s(bytes.mid(4));
    s.setVersion(QDataStream::Qt_6_0);
    quint8 version = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray path;
    QByteArray relative;
    s >> version >> device >> inode >> path >> relative;
    // One test after all the reads is enough, because a QDataStream keeps its first error status.
    // Requiring atEnd refuses a record with bytes left over, and the target path must be absolute.
    if (s.status() != QDataStream::Ok || !s.atEnd() || version != kVersion || path.isEmpty() || !path.startsWith('/')) {
        return false;
    }
    r->target.device = device;
    r->target.inode = inode;
    r->target.path = QString::fromUtf8(path);
    r->relative = QString::fromUtf8(relative);
    return true;
}

// The folder a relative alias counts from: the starting point itself when it is
// a folder, else its folder.
QString BaseOf(const FSRefRecord& start) {
    // This asks the disk as it is now: a starting point that no longer exists is not a folder, so
    // its parent folder is used.
    const QFileInfo info(start.path);
    return info.isDir() ? info.filePath() : info.absolutePath();
}

} // namespace

AliasData::AliasData(const FSRef& target, const FSRef* startingPoint) {
    const FSRefRecordPtr record = target.GetFSRefStruct();
    if (!record) {
        pLastError = FSResult::kMissingInput;
        throw NilObjectException(QStringLiteral("AliasData.Constructor: the target holds no record"));
    }
    if (startingPoint && !startingPoint->GetFSRefStruct()) {
        throw NilObjectException(QStringLiteral("AliasData.Constructor: the starting point holds no record"));
    }
    // The target must still be in place with its identity, so a new alias never begins with a
    // stale record.
    pLastError = FSRefDetail::Check(*record, nullptr);
    if (pLastError != FSResult::kNoErr) {
        throw NilObjectException(QStringLiteral("AliasData.Constructor: the target is gone"));
    }
    AliasRecord alias{*record, {}};
    if (startingPoint) {
        // From folder /a/b, or from a file /a/b/f, the target /a/c/x is stored as "../c/x". That
        // still leads to the target when the whole of /a is moved.
        alias.relative = QDir(BaseOf(*startingPoint->GetFSRefStruct())).relativeFilePath(record->path);
    }
    pAliasHandle = Encode(alias);
}

AliasData::AliasData(const QByteArray& data) : pAliasHandle(data) {}

QByteArray AliasData::GetData() const {
    if (!pAliasHandle) {
        throw NilObjectException(QStringLiteral("AliasData.GetData: no alias record"));
    }
    return *pAliasHandle;
}

std::unique_ptr<FSRef> AliasData::Resolve(bool& changed) {
    if (!pAliasHandle) {
        pLastError = FSResult::kMissingInput;
        return nullptr;
    }
    return ResolveFrom(nullptr, changed);
}

std::unique_ptr<FSRef> AliasData::Resolve(const FSRef* startingPoint, bool& changed) {
    if (!pAliasHandle || !startingPoint) {
        pLastError = FSResult::kMissingInput;
        return nullptr;
    }
    if (!startingPoint->GetFSRefStruct()) {
        throw NilObjectException(QStringLiteral("AliasData.Resolve: the starting point holds no record"));
    }
    return ResolveFrom(startingPoint->GetFSRefStruct().get(), changed);
}

// Needs pAliasHandle to be set, which both Resolve overloads check first. On failure neither the
// record nor `changed` is altered.
std::unique_ptr<FSRef> AliasData::ResolveFrom(const FSRefRecord* start, bool& changed) {
    AliasRecord alias;
    if (!Decode(*pAliasHandle, &alias)) {
        pLastError = FSResult::kParamErr;
        return nullptr;
    }
    // 1. The target where it was, with its identity.
    if (FSRefDetail::Check(alias.target, nullptr) == FSResult::kNoErr) {
        pLastError = FSResult::kNoErr;
        changed = false;
        return std::make_unique<FSRef>(std::make_shared<FSRefRecord>(alias.target));
    }
    // 2. Through the starting point, then 3. whatever now lies at the old path.
    QStringList candidates;
    // The relative path is tried before the old absolute one, so after a folder tree was copied or
    // moved the item beside the starting point wins.
    if (start && !alias.relative.isEmpty()) {
        candidates << QDir(BaseOf(*start)).filePath(alias.relative);
    }
    candidates << alias.target.path;
    for (const QString& candidate : candidates) {
        int code = 0;
        FSRefRecordPtr found = FSRefDetail::MakeRecord(candidate, &code);
        if (!found) {
            continue;
        }
        // Identity is not compared here: whatever item the candidate path leads to becomes the new
        // target, and its device and inode replace the old ones.
        alias.target = *found;
        // Links were resolved in found->path, so the relative path is worked out again from it.
        // Without a starting point the stored one is kept unchanged, since there is nothing to
        // count from.
        if (start && !alias.relative.isEmpty()) {
            alias.relative = QDir(BaseOf(*start)).relativeFilePath(found->path);
        }
        pAliasHandle = Encode(alias);
        pLastError = FSResult::kNoErr;
        changed = true;
        return std::make_unique<FSRef>(found);
    }
    pLastError = FSResult::kNotFound;
    return nullptr;
}
