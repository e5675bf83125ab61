/*
 * Examines and changes one path through POSIX calls, and judges whether a new link's target would
 * stay under a given folder. The mode and link flag are cached by update; a change marks them
 * stale and the next query reads them again, while Exists and Length ask the disk each time.
 * LinkStaysInside uses none of this cache: it turns the target into a queue of steps and walks
 * them from the folder's real path.
 */
#include "zip/UnixFolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

// cleanPath works on the text alone. Dropping a trailing slash matters, since lstat on "link/"
// would examine the folder the link leads to.
UnixFolderItem::UnixFolderItem(QString path) : mPath(QDir::cleanPath(std::move(path))) {}

void UnixFolderItem::update() {
    // This also clears the errno of the last change, so LastErrorCode has to be read before a
    // query that refreshes the cache.
    lastError_ = 0;
    if (!Exists()) {
        return;
    }
    struct stat st {};
    if (::lstat(mPath.toUtf8().constData(), &st) == 0) {
        mMode = uint16_t(st.st_mode);
    } else {
        lastError_ = errno;
        st.st_mode = 0;
    }
    mIsSymlink = (st.st_mode & kTypeMask) == kSymlinkType;
    mNeedsUpdate = false;
}

bool UnixFolderItem::Exists() const {
    struct stat st {};
    return !mPath.isEmpty() && ::lstat(mPath.toUtf8().constData(), &st) == 0;
}

bool UnixFolderItem::IsSymlink() {
    if (mNeedsUpdate) {
        update();
    }
    return mIsSymlink;
}

bool UnixFolderItem::IsFolder() {
    if (mNeedsUpdate) {
        update();
    }
    // For a missing path update returns early, leaving the flag set and mMode as it was. Testing
    // the flag keeps a folder that was just deleted from still being reported as one.
    return !mNeedsUpdate && (mMode & kTypeMask) == 0x4000;
}

QString UnixFolderItem::UnixPath() {
    if (mNeedsUpdate) {
        update();
    }
    return mPath;
}

uint16_t UnixFolderItem::UnixStatMode() {
    if (mNeedsUpdate) {
        update();
    }
    return mMode;
}

uint64_t UnixFolderItem::Length() const {
    struct stat st {};
    if (::lstat(mPath.toUtf8().constData(), &st) != 0) {
        return 0;
    }
    return uint64_t(st.st_size);
}

QString UnixFolderItem::Name() const {
    return QFileInfo(mPath).fileName();
}

UnixFolderItem UnixFolderItem::Parent() const {
    // The parent of "/" is "/" again, so a loop that climbs must check for an item that is its own
    // parent.
    QString parent = QFileInfo(mPath).path();
    return UnixFolderItem(parent);
}

UnixFolderItem UnixFolderItem::Child(const QString& name) const {
    return UnixFolderItem(mPath == QLatin1String("/") ? QLatin1Char('/') + name : mPath + QLatin1Char('/') + name);
}

void UnixFolderItem::Delete() {
    const QByteArray p = mPath.toUtf8();
    // A link to a folder goes to unlink, which removes the link itself. rmdir removes only an
    // empty folder; otherwise its errno is kept.
    if (IsSymlink() || !IsFolder()) {
        if (::unlink(p.constData()) != 0) {
            lastError_ = errno;
        }
    } else if (::rmdir(p.constData()) != 0) {
        lastError_ = errno;
    }
    mNeedsUpdate = true;
}

void UnixFolderItem::SetUnixPermissions(uint16_t mode) {
    // Keeps the twelve permission bits, set-id and sticky included, and drops the type: 0x81A4
    // becomes 0x1A4, which is 0644. kModeMask is not applied here.
    mode &= 0xFFF;
    if (mNeedsUpdate) {
        update();
    }
    int rc = 0;
    // Linux cannot change a link's own bits; a link is left as it is.
    if (!mIsSymlink) {
        // chmod follows links, so calling it on one would change the target's bits.
        rc = ::chmod(mPath.toUtf8().constData(), mode);
    }
    lastError_ = rc != 0 ? errno : 0;
    mNeedsUpdate = true;
}

void UnixFolderItem::CreateSymlink(const QString& target) {
    if (mNeedsUpdate) {
        update();
    }
    // symlink fails if anything already exists at the path, so an old item has to be deleted
    // first. The target is stored unchecked; LinkStaysInside is a separate call.
    int rc = ::symlink(target.toUtf8().constData(), mPath.toUtf8().constData());
    lastError_ = rc != 0 ? errno : 0;
    mNeedsUpdate = true;
}

bool UnixFolderItem::SameFolderItem(const UnixFolderItem* a, const UnixFolderItem* b) {
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    struct stat sa {
    }, sb{};
    const bool ea = ::lstat(a->mPath.toUtf8().constData(), &sa) == 0;
    const bool eb = ::lstat(b->mPath.toUtf8().constData(), &sb) == 0;
    if (ea && eb) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    if (ea != eb) {
        return false;
    }
    return QDir::cleanPath(QFileInfo(a->mPath).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b->mPath).absoluteFilePath());
}

namespace {

// Empty when the path cannot be resolved, for example because it is missing. With a null buffer
// realpath allocates the result, which is freed here.
QByteArray RealPath(const QString& path) {
    char* real = ::realpath(path.toUtf8().constData(), nullptr);
    if (!real) {
        return {};
    }
    QByteArray out(real);
    ::free(real);
    return out;
}

// One step of a link walk: a name, or the mark where a followed link's target
// ends (the place reached there is that link's answer, which a later link of
// the same name may change).
struct LinkStep {
    QByteArray name;
    bool linkEnd = false;
};

// Puts the steps in front of those still waiting, last name first so that they run in order: "a/b"
// pushed before a waiting c gives a, b, the end mark, c.
void PushTarget(std::deque<LinkStep>& steps, const QByteArray& target) {
    steps.push_front(LinkStep{QByteArray(), true});
    const QList<QByteArray> names = target.split('/');
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        steps.push_front(LinkStep{*it, false});
    }
}

} // namespace

bool UnixFolderItem::LinkStaysInside(const QString& base, const QString& folder, const QString& target) {
    const QByteArray root = RealPath(base);
    QByteArray at = RealPath(folder);
    const QByteArray text = target.toUtf8();
    if (root.isEmpty() || at.isEmpty() || text.isEmpty() || text.startsWith('/') || text.contains('\0')) {
        return false;
    }
    auto inside = [&root](const QByteArray& p) {
        // The slash test keeps siblings out: with root "/a/b", "/a/b/c" is inside but "/a/bc" is
        // not.
        return root == "/" || p == root || (p.startsWith(root) && p.size() > root.size() && p[root.size()] == '/');
    };
    if (!inside(at)) {
        return false;
    }
    std::deque<LinkStep> steps;
    PushTarget(steps, text);
    // Once a name is missing (or is no folder) the rest is plain text: nothing
    // below it is on disk.
    bool onDisk = true;
    // Whether ".." may still be followed. Once false it stays false: with `s -> .` on disk, "s/.."
    // runs ".", then the end mark, and the ".." after it is refused.
    bool stable = true;
    int links = 0;
    while (!steps.empty()) {
        const LinkStep step = steps.front();
        steps.pop_front();
        if (step.linkEnd) {
            stable = false;
            continue;
        }
        if (step.name.isEmpty() || step.name == ".") {
            continue;
        }
        if (step.name == "..") {
            if (!stable) {
                return false;
            }
            at.truncate(at.lastIndexOf('/'));
            if (at.isEmpty()) {
                at = "/";
            }
        } else {
            const QByteArray next = (at == "/" ? QByteArray() : at) + '/' + step.name;
            if (onDisk) {
                struct stat st {};
                if (::lstat(next.constData(), &st) != 0) {
                    // Other errors, such as a folder that may not be searched, leave it unknown
                    // what is there, so the target is refused.
                    if (errno != ENOENT && errno != ENOTDIR) {
                        return false;
                    }
                    onDisk = false;
                    stable = false;
                } else if (S_ISLNK(st.st_mode)) {
                    // The count covers the whole walk, so links that point at each other end in a
                    // refusal instead of an endless loop.
                    if (++links > 40) {
                        return false;
                    }
                    QByteArray linked(PATH_MAX, '\0');
                    const ssize_t n = ::readlink(next.constData(), linked.data(), size_t(linked.size()));
                    // A result that fills the buffer may have been cut short, so it is not used.
                    if (n <= 0 || n >= linked.size()) {
                        return false;
                    }
                    linked.truncate(n);
                    if (linked.startsWith('/')) {
                        return false;
                    }
                    PushTarget(steps, linked);
                    continue; // resolved from the folder that holds the link
                } else if (!S_ISDIR(st.st_mode)) {
                    onDisk = false;
                    stable = false;
                }
            }
            at = next;
        }
        // Tested after each step, so a route that leaves and comes back is refused too: from "/b"
        // with base "/b", "../b/x" fails at "/".
        if (!inside(at)) {
            return false;
        }
    }
    return true;
}
