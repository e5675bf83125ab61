#pragma once
// File references. An `FSRef` names an existing file or folder by its identity
// (device and inode) together with the path it had when the reference was made
// (links resolved); it gives back a `FolderItem` while the item is still there,
// reads and writes catalog information (node id, parent id, permissions), and
// opens the file's resource fork and makes alias records (cf/Forks.h).
//
// Failures: the constructors and GetCatalogInfo raise `FSRefException`, whose
// `Error` is one of the result codes below; the other members report through
// their result and `LastError` and never raise. Main thread only.

#include "runtime/RuntimeException.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// A file or folder as the program's file functions see it.
using FolderItem = QFileInfo;

class AliasData;
class ForkRef;

// Result codes shared by the file-reference, fork and alias classes.
namespace FSResult {
inline constexpr int kNoErr = 0;
inline constexpr int kMissingInput = 2; // a missing or non-existing item, buffer or target
inline constexpr int kNoRecord = 3;     // no reference record, or a fault caught inside
inline constexpr int kConstructorFault = 4;
inline constexpr int kDiskFull = -34;        // dskFulErr
inline constexpr int kNoSuchVolume = -35;    // nsvErr
inline constexpr int kIOError = -36;         // ioErr
inline constexpr int kFileNotOpen = -38;     // fnOpnErr
inline constexpr int kEndOfFile = -39;       // eofErr
inline constexpr int kNotFound = -43;        // fnfErr
inline constexpr int kParamErr = -50;        // paramErr
inline constexpr int kWritePermission = -61; // wrPermErr
inline constexpr int kForkNotFound = -1409;  // errFSForkNotFound
inline constexpr int kAccessDenied = -5000;  // afpAccessDenied
// The code of an errno value.
int FromErrno(int err);
} // namespace FSResult

class FSRefException : public RuntimeException {
public:
    explicit FSRefException(int error) : pError(error) {}
    QString ClassName() const override { return QStringLiteral("FSRefException"); }
    int Error() const { return pError; }

private:
    int pError;
};

// Catalog information bits.
inline constexpr int kFSCatInfoParentDirID = 0x8;
inline constexpr int kFSCatInfoNodeID = 0x10;
inline constexpr int kFSCatInfoPermissions = 0x400;

// The record behind a reference: identity and the path it was made from.
struct FSRefRecord {
    QString path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
using FSRefRecordPtr = std::shared_ptr<const FSRefRecord>;

// One catalog record: node id, parent id and the 16-byte permissions (user id,
// group id, a reserved byte, the user's access byte, the 16-bit mode, 4 reserved
// bytes; processor byte order).
class FSCatalogInfo {
public:
    FSCatalogInfo();
    QByteArray& GetFSCatalogInfoStruct();
    std::int32_t NodeID() const;
    void NodeID(std::int32_t id);
    std::int32_t ParentDirID() const;
    void ParentDirID(std::int32_t id);
    // A copy of the permissions; the setter copies the first 16 bytes (fewer
    // raise OutOfBoundsException).
    QByteArray Permissions() const;
    void Permissions(const QByteArray& permissions);

    static constexpr int kSize = 144;
    static constexpr int kPermissionsSize = 16;

private:
    QByteArray pFSCatalogInfoStruct;
};

class FSRef {
public:
    // The reference of an existing item; FSRefException 2 for a missing one.
    explicit FSRef(const FolderItem& item);
    // The directory `directoryID` (an inode) on the volume `volumeRefNum` (a
    // device number); found by a bounded walk of that volume.
    FSRef(std::uint64_t volumeRefNum, std::uint64_t directoryID);
    // The root directory of the volume.
    explicit FSRef(std::uint64_t volumeRefNum);
    // Adopts a record (shared, unchecked); a null record makes a reference
    // without one, whose members report code 3.
    explicit FSRef(FSRefRecordPtr record);

    FSRefRecordPtr GetFSRefStruct() const { return pFSRefStruct; }
    // Raises FSRefException (or NilObjectException without a record).
    std::unique_ptr<FSCatalogInfo> GetCatalogInfo(int whichInfo) const;
    // The item while it is still where the reference found it; none otherwise,
    // with the reason in LastError.
    std::optional<FolderItem> GetFolderItem();
    int LastError() const { return pLastError; }
    operator std::optional<FolderItem>() { return GetFolderItem(); }
    FSRef& operator=(const FolderItem& item);

    std::unique_ptr<AliasData> GetAlias(const FSRef* startingPoint) const;
    QByteArray GetPermissions() const;
    int SetCatalogInfo(const FSCatalogInfo* info, int whichInfo);
    int SetPermissions(const QByteArray& permissions);
    int CopyPermissions(FSRef& source);
    std::unique_ptr<ForkRef> OpenResFork(bool writable);
    int DeleteResourceFork();

    // The mounted volumes: root path and device number, in the system's order.
    struct Volume {
        QString rootPath;
        std::uint64_t device = 0;
    };
    static std::vector<Volume> MountedVolumes();
    // The most directories the walk of FSRef(volume, directory) looks at.
    static constexpr int kDirectoryWalkLimit = 200000;

private:
    friend class AliasData;
    FSRefRecordPtr pFSRefStruct;
    int pLastError = 0;
};
