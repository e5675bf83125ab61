#pragma once
// The causes a write fails for, each made real on a small disk of its own
// (SmallDisk): the disk full, the disk mounted read-only, the folder gone.
// A write road's test writes into Folder() for every case of kWriteCauses and
// reads the words the user gets against Expected(): the cause and its place.
// An old file put there first (Keep) must be there, unchanged, afterwards
// (not for a folder that is gone). Needs root, as SmallDisk does.

#include "SmallDisk.h"

#include "runtime/WriteFailure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

namespace qvtest {

enum class WriteCause { DiskFull, ReadOnly, FolderGone };

struct WriteCauseCase {
    const char* name;
    WriteCause cause;
};

inline constexpr WriteCauseCase kWriteCauses[] = {
    {"a full disk", WriteCause::DiskFull},
    {"a read-only disk", WriteCause::ReadOnly},
    {"a folder that is gone", WriteCause::FolderGone},
};

class FailingFolder {
public:
    // The disk is mounted in a fresh temporary folder of the object's own.
    explicit FailingFolder(WriteCause cause, qint64 bytes = 2 << 20)
        : cause_(cause),
          disk_(std::make_unique<SmallDisk>(QDir(base_.path()).filePath(QStringLiteral("disk")), bytes)) {
        folder_ = disk_->FilePath(QStringLiteral("out"));
        QDir().mkpath(folder_);
    }

    // Mounted, the old file `keep` (if named) put there, and the cause made.
    bool Prepare(const QString& keep = {}, const QByteArray& content = {}) {
        return Mounted() && (keep.isEmpty() || Keep(keep, content)) && Make();
    }

    bool Mounted() const { return disk_->Mounted(); }
    const QString& Folder() const { return folder_; }
    QString FilePath(const QString& name) const { return QDir(folder_).filePath(name); }

    // Puts a file there before the cause is made (its content is checked by Kept).
    bool Keep(const QString& name, const QByteArray& content) {
        QFile f(FilePath(name));
        kept_ = name;
        keptContent_ = content;
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }

    // Makes the cause; false when it could not be made.
    bool Make() {
        switch (cause_) {
        case WriteCause::DiskFull:
            return disk_->FillLeaving(0);
        case WriteCause::ReadOnly:
            return ::mount(nullptr, QFile::encodeName(disk_->Folder()).constData(), nullptr,
                           MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
        case WriteCause::FolderGone:
            return QDir(folder_).removeRecursively();
        }
        return false;
    }

    // The sentence the user must read for the cause, as runtime/WriteFailure.h words it.
    QString Expected() const {
        switch (cause_) {
        case WriteCause::DiskFull:
            return WriteFailure::kDiskFull().arg(folder_);
        case WriteCause::ReadOnly:
            return WriteFailure::kReadOnly().arg(folder_);
        case WriteCause::FolderGone:
            return WriteFailure::kFolderGone().arg(folder_);
        }
        return {};
    }

    // Whether the old file is there as it was (always true for a gone folder).
    bool Kept() const {
        if (cause_ == WriteCause::FolderGone || kept_.isEmpty()) {
            return true;
        }
        QFile f(QDir(folder_).filePath(kept_));
        return f.open(QIODevice::ReadOnly) && f.readAll() == keptContent_;
    }

    // The files in the folder (none beside the kept one may stay behind).
    QStringList Files() const { return QDir(folder_).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir base_;
    WriteCause cause_;
    std::unique_ptr<SmallDisk> disk_;
    QString folder_;
    QString kept_;
    QByteArray keptContent_;
};

// Checks a user's text: it holds the expected sentence, and neither the
// words of an unknown cause nor a guess.
inline void ExpectNamedCause(const QString& text, const QString& expected) {
    EXPECT_TRUE(text.contains(expected)) << "got: " << text.toStdString() << "\nwanted: " << expected.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Unknown error"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Maybe"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("?"))) << text.toStdString();
}

} // namespace qvtest
