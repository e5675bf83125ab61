#pragma once
// A disk of its own for a test: a tmpfs of the given size mounted on a fresh
// folder, unmounted (lazily, so an open file never keeps it) when the object
// goes. The file system reports its own free space, and a write past it fails
// as on a full disk, for every process and every connection alike. Mounting
// needs root (or CAP_SYS_ADMIN): without it the test fails with a plain
// message, it never passes silently.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace qvtest {

class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes) : folder_(folder) {
        QDir().mkpath(folder_);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            ADD_FAILURE() << "This test mounts a small tmpfs and needs root (or CAP_SYS_ADMIN) for it: "
                          << std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // What a test leaves free as "the disk is full": far less than a long
    // write of the rank database's tests needs.
    static constexpr qint64 kLeftWhenFull = 4 << 20;
    // What a database's -shm file may grow by meanwhile, as the log's index
    // grows with the log: the room a test allows beside what it gives back.
    static constexpr qint64 kLogIndexGrowth = 512 << 10;

    bool Mounted() const { return mounted_; }
    const QString& Folder() const { return folder_; }
    QString FilePath(const QString& name) const { return QDir(folder_).filePath(name); }

    // The free space as the programs on it see it.
    qint64 FreeBytes() const {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(folder_).constData(), &s) != 0) {
            return -1;
        }
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }

    // Fills the disk with a file of its own until `leave` bytes are free (or
    // fewer, to the block); answers false when that could not be written.
    bool FillLeaving(qint64 leave) {
        QFile filler(FilePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return false;
        }
        const QByteArray block(64 * 1024, 'x');
        for (qint64 free = FreeBytes(); free > leave; free = FreeBytes()) {
            const qint64 n = std::min<qint64>(block.size(), free - leave);
            if (filler.write(block.constData(), n) != n || !filler.flush()) {
                return false;
            }
        }
        return true;
    }

private:
    QString folder_;
    bool mounted_ = false;
};

} // namespace qvtest
