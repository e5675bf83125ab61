#include "common/FileCommands.h"

#include "common/MGlobals.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCommands {

namespace {
//: Message, then its explanation after the blank line; %1: the system's error text.
QV_LOCALIZED(kCouldNotCreateTemporaryFolder, "FileCommands",
             "Could not create Temporary folder.\n\nThe system reported an error: %1")
// The units of a file size as the user reads it ("12.5 MB").
//: A file size in bytes; %1: the number.
QV_LOCALIZED(kBytesUnit, "FileCommands", "%1 b")
//: A file size in kilobytes; %1: the number.
QV_LOCALIZED(kKilobytesUnit, "FileCommands", "%1 K")
//: A file size in megabytes; %1: the number.
QV_LOCALIZED(kMegabytesUnit, "FileCommands", "%1 MB")
//: A file size in gigabytes; %1: the number.
QV_LOCALIZED(kGigabytesUnit, "FileCommands", "%1 GB")

// The default text of a number: whole numbers without a decimal point, others
// with up to 15 significant digits.
QString NumberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 15);
}

void OpenFolderOf(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool CopyRecursively(const QString& from, const QString& to) {
    const QFileInfo source(from);
    if (source.isSymLink()) {
        return QFile::link(source.symLinkTarget(), to);
    }
    if (!source.isDir()) {
        return QFile::copy(from, to);
    }
    if (!QDir().mkdir(to)) {
        return false;
    }
    QFile::setPermissions(to, source.permissions());
    const QDir dir(from);
    const QStringList children = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& child : children) {
        if (!CopyRecursively(dir.filePath(child), QDir(to).filePath(child))) {
            return false;
        }
    }
    return true;
}

bool RemovePath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        return QDir(path).removeRecursively();
    }
    return QFile::remove(path);
}

// A rename, or across file systems a copy followed by removing the original.
bool MovePath(const QString& from, const QString& to) {
    if (QDir().rename(from, to)) {
        return true;
    }
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        return false;
    }
    if (!CopyRecursively(from, to)) {
        RemovePath(to);
        return false;
    }
    return RemovePath(from);
}
} // namespace

int FileErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
    case ENOTDIR:
        return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return kAccessDenied;
    case ENOMEM:
    case ENOSPC:
    case EDQUOT:
        return kNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
        return kFileInUse;
    default:
        return kInvalidName;
    }
}

QString ExtractExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ExtractExtension(const QFileInfo& item) {
    if (!FileIsOK(item)) {
        return QString();
    }
    const QString extension = ExtractExtension(item.fileName());
    return extension.size() <= 9 ? extension : QString();
}

QString Trunc(double value, int digits) {
    const QString text = NumberText(value);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return text;
    }
    return digits <= 0 ? text.left(dot) : text.left(dot + 1 + digits);
}

QString FormatFileSize(double bytes) {
    constexpr double K = 1024.0, M = 1048576.0, G = 1073741824.0;
    if (bytes < K) {
        return kBytesUnit().arg(NumberText(bytes));
    }
    if (bytes < M) {
        return kKilobytesUnit().arg(Trunc(bytes / K, 0));
    }
    if (bytes < G) {
        return kMegabytesUnit().arg(Trunc(bytes / M, 2));
    }
    return kGigabytesUnit().arg(Trunc(bytes / G, 2));
}

QString GetFileSystemError(int code) {
    switch (code) {
    case 100:
        return kFileError_DestDoesNotExist();
    case 101:
    case -35:
        return kFileError_FileNotFound();
    case 102:
        return kFileError_AccessDenied();
    case 103:
    case -41:
        return kFileError_NotEnoughMemory();
    case 104:
        return kFileError_FileInUse();
    case 105:
    case -37:
        return kFileError_InvalidName();
    case -10:
        return kFileError_OtherVolume();
    default:
        return QString();
    }
}

Result<void> DisplayError(int code, const QString& context, const Failures::Sink& show) {
    const QString error = GetFileSystemError(code);
    if (error.isEmpty()) {
        return {};
    }
    const Failures::Failure failure =
        MGlobals::NoticeFailure(context.isEmpty() ? error : context + QStringLiteral("\r\r") + error);
    if (show) {
        show(failure);
    }
    return failure;
}

void RevealInFinder(const QString& path) {
    if (!FileIsOK(path)) {
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    QCoreApplication* app = QCoreApplication::instance();
    if (!bus.isConnected() || !app) {
        OpenFolderOf(absolute);
        return;
    }
    // The desktop's file manager selects the item in a window of its own; when
    // none answers, the item's folder is opened instead. The call does not block.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolute).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), app);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, app, [absolute](QDBusPendingCallWatcher* w) {
        if (w->isError()) {
            OpenFolderOf(absolute);
        }
        w->deleteLater();
    });
}

bool MoveToTrash(const QString& path) {
    const QFileInfo item(path);
    if (path.isEmpty() || (!item.exists() && !item.isSymLink())) {
        return false;
    }
    // Qt 6.4 takes the user's own trash only when its folder can be made in an
    // existing data folder, and when no trash can be had at all it moves the
    // item into "files" and "info" folders under the working folder and says it
    // succeeded. The user's trash is made here first (private, as Qt makes it),
    // so there always is one, and a move that did not land in a trash is undone.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString home = data + QStringLiteral("/Trash");
    if (data.isEmpty() || !QDir().mkpath(data)) {
        return false;
    }
    if (QDir(data).mkdir(QStringLiteral("Trash"))) {
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QFileInfo trash(home);
    if (!trash.isDir() || trash.isSymLink()) {
        return false;
    }
    const QString absolute = item.absoluteFilePath();
    QString trashed;
    if (!QFile::moveToTrash(absolute, &trashed)) {
        return false;
    }
    if (QFileInfo(trashed).isAbsolute()) {
        return true;
    }
    const QFileInfo moved(trashed);
    if (QFile::rename(moved.absoluteFilePath(), absolute)) {
        QFile::remove(moved.absolutePath() + QStringLiteral("/../info/") + moved.fileName() +
                      QStringLiteral(".trashinfo"));
    }
    return false;
}

QString GetApplicationTemporaryFolder(const QString& name, const Failures::Sink& show) {
    const QString temporary = QDir::tempPath();
    if (!FileIsOK(temporary)) {
        return QString();
    }
    const QString child = QDir(temporary).filePath(name);
    const QFileInfo info(child);
    int code = 0;
    if (info.exists() || info.isSymLink()) {
        // In a folder every user may write to, only our own real folder is
        // safe to put downloads in.
        if (!info.isSymLink() && info.isDir() && info.ownerId() == ::geteuid()) {
            return child;
        }
        code = kAccessDenied;
    } else if (::mkdir(QFile::encodeName(child).constData(), 0700) == 0) {
        return child;
    } else {
        code = FileErrorFromErrno(errno);
    }
    if (show) {
        show(MGlobals::NoticeFailure(kCouldNotCreateTemporaryFolder().arg(GetFileSystemError(code))));
    }
    throw NilObjectException(QStringLiteral("The temporary folder %1 could not be made.").arg(child));
}

QString getAppFile() {
    return QCoreApplication::applicationFilePath();
}

bool MoveObject(const QString& path, const QString& destinationFolder, const QString& newName, QString* movedPath,
                int options) {
    if (!FileIsOK(path) || !QFileInfo(destinationFolder).isDir()) {
        return false;
    }
    const QString name = newName.isEmpty() ? QFileInfo(path).fileName() : newName;
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    const QString target = QDir(destinationFolder).filePath(name);
    QString aside;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (!(options & 1)) {
            return false;
        }
        // Keep the item being replaced until the move has succeeded.
        aside = target + QStringLiteral(".replaced-") + QUuid::createUuid().toString(QUuid::Id128);
        if (!QDir().rename(target, aside)) {
            return false;
        }
    }
    if (!MovePath(path, target)) {
        if (!aside.isEmpty()) {
            QDir().rename(aside, target);
        }
        return false;
    }
    if (!aside.isEmpty()) {
        RemovePath(aside);
    }
    if (movedPath) {
        *movedPath = target;
    }
    return true;
}

} // namespace FileCommands
