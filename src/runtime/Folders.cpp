/*
 * Answers where the program's folders are and opens its files without waiting on, or being led
 * away by, whatever stands at the path. ReadOwnFile resolves links, then OpenOwnFile opens the
 * result and checks the descriptor, and KindOf puts a refused kind into words. Failures travel
 * through errno, so it is saved around calls that may change it.
 */
#include "runtime/Folders.h"
#include "QvPaths.h"
#include "runtime/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Folders {

QString PreferencesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString ApplicationSupportFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ApplicationDataFolder() {
    return QDir(ApplicationSupportFolder()).filePath(QString::fromLatin1(kApplicationFolderName));
}

QString NotAFileKind(const QString& path) {
    struct stat info {};
    // An empty path and a failed stat answer the same empty text as a regular file, so an empty
    // answer does not prove that the file exists.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return KindOf(info.st_mode);
}

QString KindOf(unsigned mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISFIFO(mode)) {
        return kNamedPipe();
    }
    if (S_ISSOCK(mode)) {
        return kSocket();
    }
    if (S_ISDIR(mode)) {
        return kFolder();
    }
    // Reached only with a mode from lstat; stat follows the link and reports its target instead.
    if (S_ISLNK(mode)) {
        return kSymbolicLink();
    }
    return kDevice();
}

int OpenOwnFile(const char* path, int flags, int mode, QString* kind, bool folderToo) {
    kind->clear();
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        // Saved because the lstat below may overwrite errno, which the caller reads after the -1.
        const int error = errno;
        // A link at the end of the path (ELOOP), or a socket or a pipe without
        // a reader that cannot be opened at all (ENXIO): named by what it is.
        struct stat info {};
        if ((error == ELOOP || error == ENXIO) && ::lstat(path, &info) == 0) {
            *kind = KindOf(info.st_mode);
        }
        errno = error;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Checked on the descriptor, not the path, so the answer holds for what was really opened even
    // if the path is replaced meanwhile.
    if (!S_ISREG(info.st_mode) && !(folderToo && S_ISDIR(info.st_mode))) {
        *kind = KindOf(info.st_mode);
        ::close(fd);
        // Set after the close, which may itself change errno: EISDIR for a folder, ENXIO for any
        // other kind.
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
        return -1;
    }
    // O_NONBLOCK was added above for the open alone; a caller that did not pass it gets an
    // ordinary blocking descriptor.
    if (!(flags & O_NONBLOCK)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

bool ReadOwnFile(const QString& path, QByteArray* contents, QString* error, QString* kind, qint64 limit,
                 bool* tooLong) {
    contents->clear();
    error->clear();
    if (tooLong) {
        *tooLong = false;
    }
    QByteArray name = QFile::encodeName(path);
    // A link the user made is followed by name, to its end.
    char resolved[PATH_MAX];
    // When the path cannot be resolved, a missing file for instance, the name stays as given and
    // the open below supplies the error.
    if (::realpath(name.constData(), resolved)) {
        name = resolved;
    }
    const int fd = OpenOwnFile(name.constData(), O_RDONLY, 0, kind);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    // Besides comparing, this empties the contents and closes the descriptor when the limit is
    // passed, so a caller that gets true must return at once. A negative limit means none; a size
    // equal to the limit is accepted.
    const auto longer = [&](qint64 size) {
        if (limit < 0 || size <= limit) {
            return false;
        }
        contents->clear();
        if (tooLong) {
            *tooLong = true;
        }
        ::close(fd);
        return true;
    };
    if (::fstat(fd, &info) == 0 && longer(qint64(info.st_size))) {
        return false;
    }
    for (;;) {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            contents->append(buffer, n);
            // Checked again after each block because the file may have grown since fstat: with a
            // limit of 100, a file of 90 bytes that reaches 120 is refused here.
            if (longer(contents->size())) {
                return false;
            }
        } else if (n == 0) {
            // A read of zero bytes is the end of the file; one interrupted by a signal (EINTR) is
            // simply tried again.
            break;
        } else if (errno != EINTR) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

QString TemporaryFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    // A folder that could not be created is tried again at the next call. The static owner removes
    // the folder when it is destroyed at exit.
    if (!dir || !dir->isValid()) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvane-XXXXXX"));
    }
    return dir->path();
}

QString NewTemporaryPath(const QString& suffix) {
    return QDir(TemporaryFolder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix);
}

QString ResourcesFolder() {
    if (const QString& own = AppContext::Current().resourcesFolder; !own.isEmpty()) {
        return own;
    }
    // applicationDirPath needs an application object, so without one the installed place is not
    // tried. An executable in /usr/bin leads to /usr/share/quorvane/Resources.
    if (QCoreApplication::instance()) {
        QDir exe(QCoreApplication::applicationDirPath());
        QString installed = exe.absoluteFilePath(QStringLiteral("../share/quorvane/Resources"));
        if (QDir(installed).exists()) {
            return QDir::cleanPath(installed);
        }
    }
#ifdef QV_SOURCE_RESOURCES
    return QStringLiteral(QV_SOURCE_RESOURCES);
#else
    return QString();
#endif
}

} // namespace Folders
