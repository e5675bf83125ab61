#pragma once
// A file-system item as the archive classes see it: a POSIX path examined with
// lstat (links are never followed), its mode, permission bits and link target,
// and the changes extraction makes (remove, create a link, set permissions).
// Failures leave their errno in LastErrorCode(); nothing here raises.
// The item refreshes its cached answers only after a change marked them stale.

#include <QString>
#include <cstdint>

class UnixFolderItem {
public:
    UnixFolderItem() = default;
    explicit UnixFolderItem(QString path);

    bool IsMacAlias() { return false; }
    bool IsSymlink();
    bool Exists() const;
    // A folder (not a link to one).
    bool IsFolder();
    QString UnixPath();
    uint16_t UnixStatMode();
    uint16_t UnixPermissions() { return uint16_t(UnixStatMode() & 0xFFF); }
    uint64_t Length() const;
    QString Name() const;
    UnixFolderItem Parent() const;
    UnixFolderItem Child(const QString& name) const;

    // Removes the item; a link itself, never its target.
    void Delete();
    void SetUnixPermissions(uint16_t mode);
    void CreateSymlink(const QString& target);
    int LastErrorCode() const { return lastError_; }

    // Whether the two denote the same directory entry: the same (device, inode)
    // when both exist, else the same absolute path, letter case counting.
    static bool SameFolderItem(const UnixFolderItem* a, const UnixFolderItem* b);

    // Whether a link with `target`, made in `folder`, leads to a place inside
    // `base` as the disk stands now, and keeps doing so whatever later links of
    // the same kind are made or replaced. The walk follows links already on
    // disk (at most 40) from the real path of `folder`; it is refused when any
    // step leaves `base`, when an absolute target is met, and when ".." would
    // climb from a place reached through a link or a name not yet on disk (that
    // place may become a different link later, as in `s -> .` then
    // `t -> s/s/s/..`).
    static bool LinkStaysInside(const QString& base, const QString& folder, const QString& target);
    // The permission bits extraction and installs write: never set-id, sticky,
    // or writable by anyone but the owner.
    static constexpr uint16_t kModeMask = 0755;

    static constexpr uint16_t kTypeMask = 0xF000;
    static constexpr uint16_t kSymlinkType = 0xA000;

private:
    void update();
    QString mPath;
    uint16_t mMode = 0;
    bool mIsSymlink = false;
    bool mNeedsUpdate = true;
    int lastError_ = 0;
};
