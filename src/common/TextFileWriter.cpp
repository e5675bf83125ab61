#include "common/TextFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace TextFileWriter {

Result<void> Write(const QString& path, const QByteArray& bytes) {
    auto fail = [&](const QString& reason) {
        return Failures::Caution(kCouldNotSave().arg(QFileInfo(path).fileName()), reason);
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
    return {};
}

} // namespace TextFileWriter
