#pragma once
// The receiver of a long archive operation's reports: a file about to be added,
// progress in bytes, and errors. Setting stop to true asks the operation to end.
// Calls arrive on the fiber that runs the operation.

#include <QString>
#include <cstdint>

class ZipEntry;
class UnixFolderItem;

class ZipProgressNotifier {
public:
    virtual ~ZipProgressNotifier() = default;
    virtual void ZipFileError(const UnixFolderItem* item, int32_t code, const QString& message, bool& stop) = 0;
    virtual void ZipFileStarting(const UnixFolderItem* item, bool& stop) = 0;
    virtual void ZipProgress(ZipEntry* entry, int64_t total, int64_t done, bool& stop) = 0;
};
