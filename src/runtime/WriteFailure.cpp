#include "runtime/WriteFailure.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sqlite3.h> // the result codes only: nothing of SQLite is called here
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace WriteFailure {

namespace {

// What a disk may have left and still count as full after a refused write: a
// file system keeps blocks back, and what the write needed is not known.
constexpr qint64 kAllButFull = 1 << 20;

enum class Cause { Full, ReadOnly, Gone, FolderRefused, FileRefused, TooLarge, DiskFailed, Other, Unknown };

// The folder that holds `path`, made absolute.
QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The nearest folder of `folder` (itself included) that exists: where a look
// at the disk can be made when the folder itself is gone.
QString ExistingFolder(QString folder) {
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) {
            break;
        }
        folder = up;
    }
    return folder;
}

bool StatDisk(const QString& folder, struct statvfs* out) {
    return ::statvfs(QFile::encodeName(folder).constData(), out) == 0;
}

qint64 FreeBytes(const QString& folder) {
    struct statvfs s {};
    return StatDisk(folder, &s) ? qint64(s.f_bavail) * qint64(s.f_frsize) : -1;
}

Cause FromError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Cause::Full;
    case EROFS:
        return Cause::ReadOnly;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        return Cause::Gone;
    case EACCES:
    case EPERM:
        return Cause::FolderRefused;
    case EFBIG:
        return Cause::TooLarge;
    case EIO:
        return Cause::DiskFailed;
    case 0:
        return Cause::Unknown;
    default:
        return Cause::Other;
    }
}

// The cause as the place shows it, for a failure whose error number was lost.
Cause Look(const QString& path) {
    const QString folder = FolderOf(path);
    if (!QFileInfo(folder).isDir()) {
        return Cause::Gone;
    }
    struct statvfs s {};
    if (StatDisk(folder, &s) && (s.f_flag & ST_RDONLY) != 0) {
        return Cause::ReadOnly;
    }
    const QByteArray name = QFile::encodeName(path);
    if (QFileInfo::exists(path) && ::access(name.constData(), W_OK) != 0) {
        return Cause::FileRefused;
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        return Cause::FolderRefused;
    }
    const qint64 free = FreeBytes(folder);
    if (free >= 0 && free < kAllButFull) {
        return Cause::Full;
    }
    return Cause::Unknown;
}

// Whether `folder` is `parent` or inside it, on the same disk (a disk
// mounted on a folder inside is a disk of its own).
bool Inside(const QString& folder, const QString& parent) {
    const QString cf = QFileInfo(folder).canonicalFilePath(), cp = QFileInfo(parent).canonicalFilePath();
    if (cf.isEmpty() || cp.isEmpty() || !(cf == cp || cf.startsWith(cp + QLatin1Char('/')))) {
        return false;
    }
    struct stat a {
    }, b{};
    return ::stat(QFile::encodeName(cf).constData(), &a) == 0 && ::stat(QFile::encodeName(cp).constData(), &b) == 0 &&
           a.st_dev == b.st_dev;
}

// The temporary folder that holds `folder` ("" when it is in none): the
// system's (TMPDIR), or the one SQLite chose.
QString TemporaryFolderOf(const QString& folder) {
    for (const QString& temporary : {QDir::tempPath(), SQLiteTemporaryFolder()}) {
        if (!temporary.isEmpty() && Inside(folder, temporary)) {
            return QDir::cleanPath(temporary);
        }
    }
    return {};
}

QString Words(Cause cause, int error, const QString& path) {
    const QString folder = QDir::toNativeSeparators(FolderOf(path));
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    switch (cause) {
    case Cause::Full: {
        const QString temporary = TemporaryFolderOf(FolderOf(path));
        return temporary.isEmpty() ? kDiskFull().arg(folder) : kTemporaryFolderFull().arg(temporary);
    }
    case Cause::ReadOnly:
        return kReadOnly().arg(folder);
    case Cause::Gone:
        return kFolderGone().arg(folder);
    case Cause::FolderRefused:
        // A file there that its owner may not write is refused by itself.
        if (QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
            return kFileRefused().arg(file);
        }
        return kFolderRefused().arg(folder);
    case Cause::FileRefused:
        return kFileRefused().arg(file);
    case Cause::TooLarge:
        return kTooLarge().arg(file);
    case Cause::DiskFailed:
        return kDiskFailed().arg(folder);
    case Cause::Other:
        return kNotWrittenBecause().arg(file, QString::fromLocal8Bit(std::strerror(error)));
    case Cause::Unknown:
        break;
    }
    return kNotWritten().arg(file);
}

} // namespace

bool IsFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

QString Reason(int error, const QString& path) {
    Cause cause = FromError(error);
    if (cause == Cause::Unknown) {
        cause = Look(path);
    }
    if (cause == Cause::Gone && QFileInfo::exists(FolderOf(path)) && !QFileInfo(FolderOf(path)).isDir()) {
        // What stands where the folder should be is a file.
        return Words(Cause::Other, ENOTDIR, path);
    } else if (cause == Cause::Gone && QFileInfo(FolderOf(path)).isDir()) {
        // The folder is there: what is gone is deeper, or the file vanished
        // under the write; the place tells more than the number.
        const Cause seen = Look(path);
        cause = seen == Cause::Unknown ? Cause::Other : seen;
    }
    return Words(cause, error, path);
}

QString Reason(const QFileDevice& file, int error) {
    if (error == 0) {
        // The kind of failure Qt keeps where the number is lost: Qt files a
        // full disk as a resource error.
        if (file.error() == QFileDevice::ResourceError) {
            error = ENOSPC;
        } else if (file.error() == QFileDevice::PermissionsError) {
            error = EACCES;
        }
    }
    return Reason(error, file.fileName());
}

QString Commit(QSaveFile& file) {
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const int error = errno;
        const QString why = Reason(file, error);
        file.cancelWriting();
        return why;
    }
    errno = 0;
    if (!file.commit()) {
        return Reason(file, errno);
    }
    return {};
}

QString ForDatabase(int code, const Fault& fault, const QString& databaseFile) {
    const QString folder = FolderOf(databaseFile);
    switch (code) {
    case SQLITE_FULL: {
        if (!fault.file.isEmpty()) {
            return Reason(IsFull(fault.error) ? fault.error : ENOSPC, fault.file);
        }
        // No write failed (the program refused a commit the disk had no room
        // for, or SQLite counted the room itself): the disk that has none.
        const QString temporary = SQLiteTemporaryFolder();
        const qint64 freeHere = FreeBytes(ExistingFolder(folder));
        const qint64 freeThere = temporary.isEmpty() ? -1 : FreeBytes(temporary);
        if (freeThere >= 0 && freeThere < kAllButFull && !(freeHere >= 0 && freeHere < kAllButFull)) {
            return kTemporaryFolderFull().arg(QDir::toNativeSeparators(temporary));
        }
        return Reason(ENOSPC, databaseFile);
    }
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: {
        if (fault.error != 0) {
            return Reason(fault.error, fault.file.isEmpty() ? databaseFile : fault.file);
        }
        const Cause seen = Look(databaseFile);
        if (seen == Cause::Unknown) {
            return {};
        }
        return Words(seen, 0, databaseFile);
    }
    default:
        return {};
    }
}

QString SQLiteTemporaryFolder() {
    QStringList candidates;
    for (const char* variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) {
            candidates << QFile::decodeName(value);
        }
    }
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp");
    for (const QString& candidate : candidates) {
        struct stat s {};
        const QByteArray name = QFile::encodeName(candidate);
        if (::stat(name.constData(), &s) == 0 && S_ISDIR(s.st_mode) && ::access(name.constData(), W_OK | X_OK) == 0) {
            return QDir::cleanPath(candidate);
        }
    }
    return {};
}

} // namespace WriteFailure
