#include "runtime/Folders.h"
#include "QvPaths.h"
#include "runtime/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <sys/stat.h>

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
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    if (S_ISFIFO(info.st_mode)) {
        return kNamedPipe();
    }
    if (S_ISSOCK(info.st_mode)) {
        return kSocket();
    }
    if (S_ISDIR(info.st_mode)) {
        return kFolder();
    }
    return kDevice();
}

QString TemporaryFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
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
