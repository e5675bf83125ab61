#pragma once
// File-level services: the existence test used before touching a file, the
// extension of a name, file sizes as the user reads them, the user texts of
// file-system error codes, and the file operations of the update installer
// (reveal in the file manager, move to the trash, move into place, the
// application itself, a folder in the system's temporary folder).
//
// Files are paths; an empty path stands for "no item".

#include "runtime/Localization.h"
#include "runtime/Result.h"

#include <QFileInfo>
#include <QString>

namespace FileCommands {

QV_LOCALIZED(kFileError_DestDoesNotExist, "FileCommands", "The destination item could not be found")
QV_LOCALIZED(kFileError_FileNotFound, "FileCommands", "The file or folder could not be found")
QV_LOCALIZED(kFileError_AccessDenied, "FileCommands",
             "You do not have permission to perform this action on the current file")
QV_LOCALIZED(kFileError_NotEnoughMemory, "FileCommands",
             "The action could not be performed because there is not enough memory")
QV_LOCALIZED(kFileError_FileInUse, "FileCommands", "The file is currently in use by another process")
QV_LOCALIZED(kFileError_InvalidName, "FileCommands",
             "The name provided is invalid. The name may be in use by another file in the same directory or contain "
             "invalid characters. Please specify a different name.")
QV_LOCALIZED(kFileError_OtherVolume, "FileCommands",
             "Make sure the folder you are copying the files to is on the same volume as the source folder.")

// File error codes of folder items and text streams (LastErrorCode), and the
// classic result codes that share their texts.
enum FileError {
    kDestDoesNotExist = 100,
    kFileNotFound = 101,
    kAccessDenied = 102,
    kNotEnoughMemory = 103,
    kFileInUse = 104,
    kInvalidName = 105,
};
// The code for a C library errno value (0 for none).
int FileErrorFromErrno(int err);

// True when the path is not empty and something exists there. Inline, so the
// resources (common_draw) ask it without linking the desktop piece.
inline bool FileIsOK(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}
inline bool FileIsOK(const QFileInfo& item) {
    return !item.filePath().isEmpty() && item.exists();
}
// The text after the last full stop; "" without one.
QString ExtractExtension(const QString& name);
// The same for an existing item's name; "" for a missing item and for an
// extension longer than 9 characters.
QString ExtractExtension(const QFileInfo& item);
// "512 b", "1 K", "1.5 MB", "2.25 GB" (decimals cut, never rounded up).
QString FormatFileSize(double bytes);
// The number's text cut after `digits` decimals (no carry).
QString Trunc(double value, int digits);
// The text for a file error code; "" for a code without one.
QString GetFileSystemError(int code);
// Shows the code's text (after the context and a blank line, when there is a
// context) in a notice through the caller's sink, and answers it as the
// failure; shows nothing and answers success for a code without text.
Result<void> DisplayError(int code, const QString& context = QString(), const Failures::Sink& show = {});
// Shows the item in the file manager (a missing item is ignored). Asks the
// desktop's file manager to select it, else opens its folder.
void RevealInFinder(const QString& path);
// Moves the item to the freedesktop Trash (the user's own, or the one at the
// top of the item's file system), with its .trashinfo record, through
// QFile::moveToTrash; true on success. The item is moved by one rename and
// keeps its name when the move fails; when the trash already holds its name it
// gets a name of its own inside the trash.
bool MoveToTrash(const QString& path);
// The folder of that name in the system's temporary folder, made (private to
// the user) when missing. A child that is not the user's own real folder is not
// used. When it cannot be made the user is told through the caller's sink and
// NilObjectException raised (its message says which folder).
QString GetApplicationTemporaryFolder(const QString& name, const Failures::Sink& show = {});
// The running application's executable file.
QString getAppFile();
// Moves the item into the destination folder under the new name; movedPath
// receives the new path. options 1 replaces an item of that name already
// there (it is put back when the move fails). True on success.
bool MoveObject(const QString& path, const QString& destinationFolder, const QString& newName, QString* movedPath,
                int options = 0);

} // namespace FileCommands
