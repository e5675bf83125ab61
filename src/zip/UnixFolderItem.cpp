#include "zip/UnixFolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

UnixFolderItem::UnixFolderItem(QString path) : mPath(QDir::cleanPath(std::move(path))) {}

void UnixFolderItem::update() {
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

QString UnixFolderItem::Name() const { return QFileInfo(mPath).fileName(); }

UnixFolderItem UnixFolderItem::Parent() const {
    QString parent = QFileInfo(mPath).path();
    return UnixFolderItem(parent);
}

UnixFolderItem UnixFolderItem::Child(const QString& name) const {
    return UnixFolderItem(mPath == QLatin1String("/") ? QLatin1Char('/') + name : mPath + QLatin1Char('/') + name);
}

void UnixFolderItem::Delete() {
    const QByteArray p = mPath.toUtf8();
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
    mode &= 0xFFF;
    if (mNeedsUpdate) {
        update();
    }
    int rc = 0;
    // Linux cannot change a link's own bits; a link is left as it is.
    if (!mIsSymlink) {
        rc = ::chmod(mPath.toUtf8().constData(), mode);
    }
    lastError_ = rc != 0 ? errno : 0;
    mNeedsUpdate = true;
}

void UnixFolderItem::CreateSymlink(const QString& target) {
    if (mNeedsUpdate) {
        update();
    }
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
    struct stat sa {}, sb {};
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
