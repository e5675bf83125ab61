/*
 * Keeps a reference to a file-system item as its canonical path plus device and inode, so that a
 * path alone is not enough to pass for the same item. The constructors that look an item up build
 * this record through MakeRecord, and later reads and writes put it through Check first. Volumes
 * are identified by device number. Catalog information travels in a fixed byte buffer, whose
 * permissions field is filled from stat and read back by SetCatalogInfo. File-system failures
 * surface as FSResult codes, either thrown in an FSRefException or kept in pLastError.
 */
#include "cf/FSRef.h"

#include "cf/FSRefDetail.h"
#include "runtime/Thread.h"

#include <QDir>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace FSResult {

// Several errno values share one code, so the exact cause cannot be read back from the result;
// values not listed become kIOError.
int FromErrno(int err) {
    switch (err) {
    case 0:
        return kNoErr;
    case ENOENT:
    case ENOTDIR:
        return kNotFound;
    case EACCES:
    case EPERM:
        return kAccessDenied;
    case ENOSPC:
    case E2BIG:
    case EDQUOT:
        return kDiskFull;
    case EROFS:
        return kWritePermission;
    case ENODATA:
        return kForkNotFound;
    case EINVAL:
    case ENAMETOOLONG:
    case EOPNOTSUPP:
        return kParamErr;
    default:
        return kIOError;
    }
}

} // namespace FSResult

namespace FSRefDetail {

int Check(const FSRefRecord& record, struct stat* out) {
    struct stat st {};
    if (::stat(record.path.toUtf8().constData(), &st) != 0) {
        return FSResult::FromErrno(errno);
    }
    // Inode numbers are unique only within one device, so both must match. A file replaced by one
    // with a different inode counts as not found, although the path still exists.
    if (st.st_dev != record.device || st.st_ino != record.inode) {
        return FSResult::kNotFound; // something else lives there now
    }
    if (out) {
        *out = st;
    }
    return FSResult::kNoErr;
}

// canonicalFilePath resolves links and is empty for a missing item. The code is written on each
// way out, so a caller that gets null finds the reason there.
FSRefRecordPtr MakeRecord(const QString& path, int* code) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        *code = FSResult::kNotFound;
        return nullptr;
    }
    struct stat st {};
    if (::stat(canonical.toUtf8().constData(), &st) != 0) {
        *code = FSResult::FromErrno(errno);
        return nullptr;
    }
    auto record = std::make_shared<FSRefRecord>();
    record->path = canonical;
    record->device = st.st_dev;
    record->inode = st.st_ino;
    *code = FSResult::kNoErr;
    return record;
}

} // namespace FSRefDetail

// ---- FSCatalogInfo ----

namespace {

constexpr int kParentDirIDOffset = 4;
constexpr int kNodeIDOffset = 8;
constexpr int kPermissionsOffset = 56;

// Uses memcpy because a byte buffer promises no alignment for an int32. The four bytes from offset
// on must lie within the buffer.
std::int32_t ReadInt32(const QByteArray& b, int offset) {
    std::int32_t v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

void WriteInt32(QByteArray& b, int offset, std::int32_t v) {
    std::memcpy(b.data() + offset, &v, sizeof v);
}

// The permissions field of a stat record.
QByteArray PermissionsOf(const struct stat& st) {
    // Owner at bytes 0 to 3, group at 4 to 7, mode at 10 and 11, the rest zero. SetCatalogInfo
    // reads the same positions, so the two must change together.
    QByteArray p(FSCatalogInfo::kPermissionsSize, '\0');
    const std::uint32_t uid = st.st_uid;
    const std::uint32_t gid = st.st_gid;
    const std::uint16_t mode = std::uint16_t(st.st_mode);
    std::memcpy(p.data(), &uid, 4);
    std::memcpy(p.data() + 4, &gid, 4);
    std::memcpy(p.data() + 10, &mode, 2);
    return p;
}

} // namespace

FSCatalogInfo::FSCatalogInfo() : pFSCatalogInfoStruct(kSize, '\0') {}

// Hands out the live buffer, not a copy: writes through it show in the accessors, and shrinking it
// would break their fixed offsets.
QByteArray& FSCatalogInfo::GetFSCatalogInfoStruct() {
    return pFSCatalogInfoStruct;
}

std::int32_t FSCatalogInfo::NodeID() const {
    return ReadInt32(pFSCatalogInfoStruct, kNodeIDOffset);
}

void FSCatalogInfo::NodeID(std::int32_t id) {
    WriteInt32(pFSCatalogInfoStruct, kNodeIDOffset, id);
}

std::int32_t FSCatalogInfo::ParentDirID() const {
    return ReadInt32(pFSCatalogInfoStruct, kParentDirIDOffset);
}

void FSCatalogInfo::ParentDirID(std::int32_t id) {
    WriteInt32(pFSCatalogInfoStruct, kParentDirIDOffset, id);
}

QByteArray FSCatalogInfo::Permissions() const {
    return pFSCatalogInfoStruct.mid(kPermissionsOffset, kPermissionsSize);
}

void FSCatalogInfo::Permissions(const QByteArray& permissions) {
    // A shorter array would make memcpy read past its end; of a longer one only the first
    // kPermissionsSize bytes are used.
    if (permissions.size() < kPermissionsSize) {
        throw OutOfBoundsException(QStringLiteral("FSCatalogInfo.Permissions: fewer than 16 bytes"));
    }
    std::memcpy(pFSCatalogInfoStruct.data() + kPermissionsOffset, permissions.constData(), kPermissionsSize);
}

// ---- FSRef ----

std::vector<FSRef::Volume> FSRef::MountedVolumes() {
    std::vector<Volume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        struct stat st {};
        // A volume whose root fails stat is left out, as it has no device number to match.
        if (::stat(info.rootPath().toUtf8().constData(), &st) == 0) {
            volumes.push_back({info.rootPath(), st.st_dev});
        }
    }
    return volumes;
}

namespace {

// The result points into the caller's vector, so the vector must outlive its use. GetFolderItem
// passes a temporary and only tests for null.
const FSRef::Volume* FindVolume(const std::vector<FSRef::Volume>& volumes, std::uint64_t device) {
    for (const auto& v : volumes) {
        if (v.device == device) {
            return &v;
        }
    }
    return nullptr;
}

// Runs a constructor body: FSRefException passes with its code, anything else
// becomes code 4; the record is gone either way.
template <class Body> void Construct(FSRefRecordPtr& record, Body body) {
    try {
        body();
    } catch (const FSRefException&) {
        record.reset();
        throw;
    } catch (const std::exception&) {
        record.reset();
        throw FSRefException(FSResult::kConstructorFault);
    }
}

} // namespace

FSRef::FSRef(const FolderItem& item) {
    Construct(pFSRefStruct, [&] {
        if (item.filePath().isEmpty() || !item.exists()) {
            throw FSRefException(FSResult::kMissingInput);
        }
        int code = 0;
        pFSRefStruct = FSRefDetail::MakeRecord(item.filePath(), &code);
        if (!pFSRefStruct) {
            throw FSRefException(code);
        }
    });
}

FSRef::FSRef(std::uint64_t volumeRefNum) {
    const auto volumes = MountedVolumes();
    const Volume* volume = FindVolume(volumes, volumeRefNum);
    if (!volume) {
        pLastError = FSResult::kNoSuchVolume;
        throw FSRefException(pLastError);
    }
    int code = 0;
    pFSRefStruct = FSRefDetail::MakeRecord(volume->rootPath, &code);
    if (!pFSRefStruct) {
        pLastError = code;
        throw FSRefException(code);
    }
}

FSRef::FSRef(std::uint64_t volumeRefNum, std::uint64_t directoryID) {
    Construct(pFSRefStruct, [&] {
        const auto volumes = MountedVolumes();
        const Volume* volume = FindVolume(volumes, volumeRefNum);
        if (!volume) {
            throw FSRefException(FSResult::kNoSuchVolume);
        }
        // Breadth first, never leaving the volume or following links.
        std::deque<QString> queue{volume->rootPath};
        // Counts the folders taken from the queue, skipped ones included, which bounds the walk on
        // a large volume.
        int seen = 0;
        while (!queue.empty() && seen < kDirectoryWalkLimit) {
            const QString dir = queue.front();
            queue.pop_front();
            ++seen;
            struct stat st {};
            // lstat reports a link itself and not its target, and the device test stops at folders
            // where another volume is mounted.
            if (::lstat(dir.toUtf8().constData(), &st) != 0 || st.st_dev != volumeRefNum) {
                continue;
            }
            if (st.st_ino == directoryID && S_ISDIR(st.st_mode)) {
                int code = 0;
                pFSRefStruct = FSRefDetail::MakeRecord(dir, &code);
                if (!pFSRefStruct) {
                    throw FSRefException(code);
                }
                // Leaves only the lambda; without it the walk would go on and could end in the
                // throw below.
                return;
            }
            const QStringList children =
                QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks);
            for (const QString& child : children) {
                queue.push_back(QDir(dir).filePath(child));
            }
            Thread::Yield();
        }
        // Reached when the queue is empty or the limit is hit, so this code does not prove that
        // the folder is absent.
        throw FSRefException(FSResult::kNotFound);
    });
}

FSRef::FSRef(FSRefRecordPtr record) : pFSRefStruct(std::move(record)) {}

FSRef& FSRef::operator=(const FolderItem& item) {
    // A failing constructor throws here, before the held record or the last error changes.
    FSRef made(item);
    pFSRefStruct = made.pFSRefStruct;
    pLastError = 0;
    return *this;
}

std::optional<FolderItem> FSRef::GetFolderItem() {
    if (!pFSRefStruct) {
        pLastError = FSResult::kNoRecord;
        return std::nullopt;
    }
    // Asked before Check so that an unmounted volume gives kNoSuchVolume; Check would see only a
    // failed stat or a mismatch.
    if (!FindVolume(MountedVolumes(), pFSRefStruct->device)) {
        pLastError = FSResult::kNoSuchVolume;
        return std::nullopt;
    }
    pLastError = FSRefDetail::Check(*pFSRefStruct, nullptr);
    if (pLastError != FSResult::kNoErr) {
        return std::nullopt;
    }
    return FolderItem(pFSRefStruct->path);
}

std::unique_ptr<FSCatalogInfo> FSRef::GetCatalogInfo(int whichInfo) const {
    if (!pFSRefStruct) {
        throw NilObjectException(QStringLiteral("FSRef.GetCatalogInfo: the reference holds no record"));
    }
    struct stat st {};
    const int code = FSRefDetail::Check(*pFSRefStruct, &st);
    if (code != FSResult::kNoErr) {
        throw FSRefException(code);
    }
    // Starts zeroed, so fields not asked for, and a parent that cannot be read, stay 0.
    auto info = std::make_unique<FSCatalogInfo>();
    if (whichInfo & kFSCatInfoNodeID) {
        // Keeps the low 32 bits, read as signed: inode 3000000000 becomes -1294967296.
        info->NodeID(std::int32_t(std::uint32_t(st.st_ino)));
    }
    if (whichInfo & kFSCatInfoParentDirID) {
        struct stat parent {};
        const QString path = pFSRefStruct->path;
        if (path == QLatin1String("/")) {
            info->ParentDirID(1); // the parent of a root directory
        } else if (::stat(QFileInfo(path).absolutePath().toUtf8().constData(), &parent) == 0) {
            info->ParentDirID(std::int32_t(std::uint32_t(parent.st_ino)));
        }
    }
    if (whichInfo & kFSCatInfoPermissions) {
        info->Permissions(PermissionsOf(st));
    }
    return info;
}

QByteArray FSRef::GetPermissions() const {
    return GetCatalogInfo(kFSCatInfoPermissions)->Permissions();
}

int FSRef::SetCatalogInfo(const FSCatalogInfo* info, int whichInfo) {
    if (!info || !pFSRefStruct) {
        return pLastError = FSResult::kNoRecord;
    }
    struct stat st {};
    pLastError = FSRefDetail::Check(*pFSRefStruct, &st);
    // Permissions are the only part written back; with other flags alone the result is just that
    // of Check.
    if (pLastError != FSResult::kNoErr || !(whichInfo & kFSCatInfoPermissions)) {
        return pLastError;
    }
    const QByteArray p = info->Permissions();
    std::uint32_t uid;
    std::uint32_t gid;
    std::uint16_t mode;
    std::memcpy(&uid, p.constData(), 4);
    std::memcpy(&gid, p.constData() + 4, 4);
    std::memcpy(&mode, p.constData() + 10, 2);
    const QByteArray path = pFSRefStruct->path.toUtf8();
    // chown runs only for a real change, since ordinary users usually may not change ownership. It
    // comes before chmod because changing the owner can clear the set-user-ID and set-group-ID
    // bits, which chmod then sets again.
    if ((uid != st.st_uid || gid != st.st_gid) && ::chown(path.constData(), uid, gid) != 0) {
        return pLastError = FSResult::FromErrno(errno);
    }
    // The mask drops the file type that stat puts in the mode: octal 100644 becomes 644. If this
    // call fails, an ownership change already made remains.
    if (::chmod(path.constData(), mode_t(mode & 07777)) != 0) {
        return pLastError = FSResult::FromErrno(errno);
    }
    return pLastError = FSResult::kNoErr;
}

int FSRef::SetPermissions(const QByteArray& permissions) {
    FSCatalogInfo info;
    // Throws OutOfBoundsException for too few bytes, whereas file-system failures in the next step
    // come back as codes.
    info.Permissions(permissions);
    return SetCatalogInfo(&info, kFSCatInfoPermissions);
}

int FSRef::CopyPermissions(FSRef& source) {
    // A source without a record, or whose item is gone, throws here instead of returning a code.
    const QByteArray permissions = source.GetPermissions();
    if (permissions.isEmpty() || source.LastError() != 0) {
        return source.LastError();
    }
    return SetPermissions(permissions);
}
