#include "common/TextFileWriter.h"

#include "runtime/Failures.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace TextFileWriter {

bool Write(const QString& path, const QByteArray& bytes, QString* why) {
    auto fail = [&](const QString& reason) {
        if (why) {
            *why = reason;
        }
        return false;
    };
    if (path.isEmpty()) {
        return fail(kNoFileChosen());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const bool full = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        const QString reason = full ? kDiskFull() : file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    errno = 0;
    if (!file.commit()) {
        const bool full = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        return fail(full ? kDiskFull() : file.errorString());
    }
    return true;
}

bool WriteOrReport(const QString& path, const QByteArray& bytes, QWidget* parent) {
    QString why;
    if (Write(path, bytes, &why)) {
        return true;
    }
    Failures::HandUp({kCouldNotSave().arg(QFileInfo(path).fileName()), why, Failures::Severity::Caution, parent});
    return false;
}

} // namespace TextFileWriter
