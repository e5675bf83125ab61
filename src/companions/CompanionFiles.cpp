/*
 * Turns a path relative to the data folders into an absolute one, or an empty text.
 */
#include "companions/CompanionFiles.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace CompanionFiles {

QString Locate(const char* relativePath) {
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromUtf8(relativePath));
    if (found.isEmpty()) {
        return {};
    }
    // Only the first match is looked at.
    const QFileInfo info(found);
    return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
}

} // namespace CompanionFiles
