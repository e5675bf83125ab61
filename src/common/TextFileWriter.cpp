/*
 * Saves bytes through a QSaveFile; every failure leaves through one helper that joins the file's
 * name with the cause.
 */
#include "common/TextFileWriter.h"

#include "runtime/WriteFailure.h"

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
    // Cleared so that no earlier call's error is reported as the cause.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(WriteFailure::Reason(file, errno));
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        // Saved before cancelWriting, whose own system calls may change errno.
        const int error = errno;
        file.cancelWriting();
        return fail(WriteFailure::Reason(file, error));
    }
    if (const QString why = WriteFailure::Commit(file); !why.isEmpty()) {
        return fail(why);
    }
    return {};
}

} // namespace TextFileWriter
