#include "update/UpdateInstaller.h"

#include "common/FileCommands.h"
#include "runtime/Localization.h"
#include "update/CheckVersionStrings.h"
#include "update/MacPADVersionCheckSocket.h"
#include "zip/UnixFolderItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateInstaller {

namespace {

//: Why the update was not installed; %1: the path moved from, %2: the path moved to, %3: the system's reason.
QV_LOCALIZED(kCouldNotMove, "UpdateInstaller", "Could not move \"%1\" to \"%2\": %3")
//: Why the update was not installed; %1: the folder's path.
QV_LOCALIZED(kFolderNotFound, "UpdateInstaller", "The program's folder \"%1\" was not found.")
QV_LOCALIZED(kInstalledByPackageManager, "UpdateInstaller",
             "This copy of Quorvane was installed by the system's package manager.")
//: Why the update was not installed; %1: the folder's path.
QV_LOCALIZED(kSharesItsFolder, "UpdateInstaller", "This copy of Quorvane shares its folder \"%1\" with other programs.")
//: Why the update was not installed; %1: the folder's path.
QV_LOCALIZED(kMayNotChangeFolder, "UpdateInstaller",
             "You may not change the folder \"%1\" that holds this copy of Quorvane.")
//: Why the update was not installed; %1: the program folder's path, %2: the system's reason.
QV_LOCALIZED(kCouldNotMakeStage, "UpdateInstaller", "Could not make a folder for the update beside \"%1\": %2")
QV_LOCALIZED(kHoldsNoResources, "UpdateInstaller", "The update holds no resources.")
QV_LOCALIZED(kDoesNotSayVersion, "UpdateInstaller", "The update does not say its version.")
//: Why the update was not installed; %1: the version in the update, %2: the version announced.
QV_LOCALIZED(kNotAnnouncedVersion, "UpdateInstaller", "The update is version %1, not the version %2 announced.")
//: Why the update was not installed; %1: the version in the update, %2: the version in use.
QV_LOCALIZED(kNotNewer, "UpdateInstaller", "The update (version %1) is not newer than this copy (version %2).")
QV_LOCALIZED(kCouldNotBeChecked, "UpdateInstaller", "The update could not be checked.")
QV_LOCALIZED(kCouldNotSetAside, "UpdateInstaller", "Could not set the installed copy aside.")
QV_LOCALIZED(kCouldNotMoveIntoPlace, "UpdateInstaller", "Could not move the update into place.")
//: Why the update could not be undone; %1: the folder's path, %2: the system's reason.
QV_LOCALIZED(kCouldNotTakeBack, "UpdateInstaller", "The update could not be taken back out of \"%1\": %2")
QV_LOCALIZED(kDidNotArriveComplete, "UpdateInstaller", "The update did not arrive complete.")
//: Why the update was not installed; %1: the link's path inside the update.
QV_LOCALIZED(kLinkLeadsOutside, "UpdateInstaller", "The update holds a link that leads outside it: \"%1\".")
//: Why the update was not installed; %1: the file's path, %2: the system's reason.
QV_LOCALIZED(kCouldNotSetMode, "UpdateInstaller", "Could not set the permissions of \"%1\": %2")

QSet<QString> Entries(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool IsKind(const QString& path, mode_t kind) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Renames without ever replacing what is at the target: 0, or errno.
int RenameNew(const QString& from, const QString& to) {
    if (::renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    return errno;
}

QString Parent(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// A link's target as stored; empty when it cannot be read.
QString LinkText(const QString& path) {
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(Native(path).constData(), target.data(), size_t(target.size()));
    return n > 0 && n < target.size() ? QFile::decodeName(target.left(n)) : QString();
}

// The rules extraction follows, once more over the whole tree: every link leads
// inside it, and no mode has more than UnixFolderItem::kModeMask.
QString SealTree(const QString& tree) {
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList items{tree};
    while (it.hasNext()) {
        items.append(it.next());
    }
    for (const QString& item : items) {
        struct stat st {};
        if (::lstat(Native(item).constData(), &st) != 0) {
            return kCouldNotBeChecked();
        }
        if (S_ISLNK(st.st_mode)) {
            if (!UnixFolderItem::LinkStaysInside(tree, Parent(item), LinkText(item))) {
                return kLinkLeadsOutside().arg(item.mid(tree.size() + 1));
            }
        } else if ((st.st_mode & 07777 & ~mode_t(UnixFolderItem::kModeMask)) != 0 &&
                   ::chmod(Native(item).constData(), st.st_mode & UnixFolderItem::kModeMask) != 0) {
            return kCouldNotSetMode().arg(item, QString::fromLocal8Bit(strerror(errno)));
        }
    }
    return {};
}

} // namespace

QString RunningPrefix() {
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalFilePath();
}

QString CheckPrefix(const QString& prefix) {
    const QString p = QFileInfo(prefix).canonicalFilePath();
    if (p.isEmpty()) {
        return kFolderNotFound().arg(prefix);
    }
    if (p == QLatin1String("/") || p == QLatin1String("/usr") || p.startsWith(QLatin1String("/usr/"))) {
        return kInstalledByPackageManager();
    }
    // lib/quorvane holds the program's modules (a copy installed before there
    // were any has no lib folder).
    QSet<QString> top = Entries(p);
    const QSet<QString> own{QStringLiteral("quorvane")};
    const bool ownLib = !top.contains(QStringLiteral("lib")) || Entries(p + QStringLiteral("/lib")) == own;
    top.remove(QStringLiteral("lib"));
    if (top != QSet<QString>{QStringLiteral("bin"), QStringLiteral("share")} || !ownLib ||
        Entries(p + QStringLiteral("/bin")) != own || Entries(p + QStringLiteral("/share")) != own ||
        !IsKind(p + QStringLiteral("/bin/quorvane"), S_IFREG)) {
        return kSharesItsFolder().arg(p);
    }
    if (::access(Native(p).constData(), W_OK) != 0 || ::access(Native(Parent(p)).constData(), W_OK) != 0) {
        return kMayNotChangeFolder().arg(p);
    }
    return {};
}

Result<QString> StageFolder(const QString& prefix) {
    const QString p = QFileInfo(prefix).canonicalFilePath();
    QByteArray pattern = Native(Parent(p) + QStringLiteral("/.quorvane-update-XXXXXX"));
    if (p.isEmpty() || !::mkdtemp(pattern.data())) {
        return Failures::Caution(kCouldNotMakeStage().arg(prefix, QString::fromLocal8Bit(strerror(errno))))
            .Through(QStringLiteral("UpdateInstaller.StageFolder"));
    }
    return QFile::decodeName(pattern);
}

QString FindTree(const QString& stage) {
    auto holds = [](const QString& folder) { return IsKind(folder + QStringLiteral("/bin/quorvane"), S_IFREG); };
    if (holds(stage)) {
        return stage;
    }
    const QStringList children = QDir(stage).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (children.size() == 1 && IsKind(stage + QLatin1Char('/') + children[0], S_IFDIR) &&
        holds(stage + QLatin1Char('/') + children[0])) {
        return stage + QLatin1Char('/') + children[0];
    }
    return {};
}

QString CheckTree(const QString& tree, const QString& announcedVersion, const QString& running) {
    const QString exe = tree + QStringLiteral("/bin/quorvane");
    if (!IsKind(exe, S_IFREG) || ::access(Native(exe).constData(), X_OK) != 0) {
        return CheckVersionStrings::kUpdateHoldsNoProgram();
    }
    if (!IsKind(tree + QStringLiteral("/share/quorvane/Resources"), S_IFDIR)) {
        return kHoldsNoResources();
    }
    QFile versionFile(tree + QStringLiteral("/share/quorvane/version"));
    if (!IsKind(versionFile.fileName(), S_IFREG) || !versionFile.open(QIODevice::ReadOnly)) {
        return kDoesNotSayVersion();
    }
    const QString version = QString::fromUtf8(versionFile.read(256)).trimmed().toLower();
    if (version != announcedVersion.toLower()) {
        return kNotAnnouncedVersion().arg(version, announcedVersion);
    }
    if (!MacPADVersionCheckSocket::compareVersion(version, running.toLower())) {
        return kNotNewer().arg(version, running);
    }
    return SealTree(tree);
}

Outcome Install(const QString& prefix, const QString& stage, const QString& tree, const QString& announcedVersion,
                const QString& running, const StepHook& beforeStep) {
    auto allowed = [&beforeStep](Step step) { return !beforeStep || beforeStep(step); };
    Outcome out;
    auto finish = [&](const QString& why) {
        out.why = why;
        if (!stage.isEmpty() && QFileInfo(stage).isDir() && !QFileInfo(stage).isSymLink()) {
            QDir(stage).removeRecursively();
        }
        return out;
    };
    const QString p = QFileInfo(prefix).canonicalFilePath();
    if (QString why = CheckPrefix(prefix); !why.isEmpty()) {
        return finish(why);
    }
    if (!allowed(Step::CheckTree)) {
        return finish(kCouldNotBeChecked());
    }
    if (QString why = CheckTree(tree, announcedVersion, running); !why.isEmpty()) {
        return finish(why);
    }
    struct stat old {};
    ::stat(Native(p).constData(), &old);
    ::chmod(Native(tree).constData(), old.st_mode & UnixFolderItem::kModeMask);

    // 1. The new tree and the installed copy trade places in one step: there is
    // never a moment without a whole program at the prefix.
    const QString name = QFileInfo(p).fileName();
    if (!allowed(Step::Backup)) {
        return finish(kCouldNotSetAside());
    }
    if (!allowed(Step::Swap)) {
        return finish(kCouldNotMoveIntoPlace());
    }
    auto exchange = [&]() -> Result<void> {
        if (::renameat2(AT_FDCWD, Native(tree).constData(), AT_FDCWD, Native(p).constData(), RENAME_EXCHANGE) == 0) {
            return {};
        }
        return Failures::Stop(kCouldNotMove().arg(tree, p, QString::fromLocal8Bit(strerror(errno))));
    };
    if (const Result<void> swapped = exchange(); !swapped) {
        return finish(swapped.failure().message);
    }

    // 2. What is in place now is the program; the old copy is at the tree's place.
    if (!allowed(Step::Verify) || !IsKind(p + QStringLiteral("/bin/quorvane"), S_IFREG)) {
        if (const Result<void> back = exchange(); !back) {
            return finish(kCouldNotTakeBack().arg(p, back.failure().message));
        }
        return finish(kDidNotArriveComplete());
    }

    // 3. The old copy steps aside under the program's own name, then goes to
    // the Trash; where there is none it is removed.
    QString backup = tree;
    for (int n = 1; n < 100; ++n) {
        const QString candidate = Parent(p) + QStringLiteral("/.%1.old-%2-%3").arg(name).arg(::getpid()).arg(n);
        const int error = RenameNew(tree, candidate);
        if (error == 0) {
            backup = candidate;
            break;
        }
        if (error != EEXIST && error != ENOTEMPTY) {
            break;
        }
    }
    if (!FileCommands::MoveToTrash(backup)) {
        QDir(backup).removeRecursively();
    }
    out.ok = true;
    out.executable = p + QStringLiteral("/bin/quorvane");
    return finish(QString());
}

} // namespace UpdateInstaller
