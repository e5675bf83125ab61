#pragma once
// Pieces the archive benchmarks share: zipping a generated folder with Info-ZIP,
// and a receiver for the message that ends a threaded run.

#include "common/Messenger.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace benchsupport {

// Zips the folder `name` inside `dir` into `dir/archive` with Info-ZIP at the
// given compression level, removes the folder, and answers the archive's path.
inline QString ZipFolder(const QString& dir, const QString& name, const QString& archive, int level) {
    QProcess zip;
    zip.setWorkingDirectory(dir);
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-%1").arg(level), archive, name});
    zip.waitForFinished(-1);
    QDir(dir + QLatin1Char('/') + name).removeRecursively();
    return dir + QLatin1Char('/') + archive;
}

// Records the message a worker sends when it is done.
struct Done : messenger {
    bool done = false;
    QString message;
    bool SendMessage(const QString& m, const QVariant&) override {
        message = m;
        done = true;
        return true;
    }
};

} // namespace benchsupport
