#pragma once
// For targets whose reader takes a file: the input written to a file of the
// given name in a folder of the run's own (in memory where the system has
// /dev/shm, so the disk does not set the pace).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

inline const QTemporaryDir& InputFolder() {
    static const QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                          ? QStringLiteral("/dev/shm/qv-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/qv-fuzz-XXXXXX"));
    return folder;
}

// Answers the file's path.
inline QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = InputFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::abort();
    }
    return path;
}

} // namespace fuzzsupport
