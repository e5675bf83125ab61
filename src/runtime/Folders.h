#pragma once
// Where the program keeps its files.
//  - Preferences: $XDG_CONFIG_HOME (the preferences file lives directly in it).
//  - Application support: $XDG_DATA_HOME; the program's own data folder is
//    "Quorvane" inside it.
//  - Temporary files: one private folder per process, removed at exit.
//  - Resources: ../share/quorvane/Resources beside the executable, else the
//    source tree's resources/ (a build tree).

#include "runtime/Localization.h"

#include <QByteArray>
#include <QString>

namespace Folders {

QV_LOCALIZED(kNamedPipe, "Folders", "a named pipe")
QV_LOCALIZED(kSocket, "Folders", "a socket")
QV_LOCALIZED(kFolder, "Folders", "a folder")
QV_LOCALIZED(kDevice, "Folders", "a device")
QV_LOCALIZED(kSymbolicLink, "Folders", "a symbolic link")
//: Why a file was not opened; %1: its path, %2: what it is instead (such as "a named pipe").
QV_LOCALIZED(kNotAFile, "Folders", "\"%1\" is %2, not a file.")

QString PreferencesFolder();
QString ApplicationSupportFolder();
// The application's data folder (not created here).
QString ApplicationDataFolder();
// The private temporary folder of this process (created on first use).
QString TemporaryFolder();
// A new unique path inside TemporaryFolder() with the given suffix; the file is
// not created.
QString NewTemporaryPath(const QString& suffix = {});
// The application context's resources folder (runtime/AppContext.h), where a
// test puts its own, else the program's.
QString ResourcesFolder();

// What stands at the path when it is something other than a regular file,
// symbolic links followed: its kind in plain words (kNamedPipe, kSocket,
// kFolder, kDevice); "" for a regular file and for nothing there. Looks with
// stat only, so a named pipe never holds the caller as opening it would.
QString NotAFileKind(const QString& path);
// The plain words for a kind of file (a stat st_mode) other than a regular
// file; "" for a regular file.
QString KindOf(unsigned mode);

// Opens one of the program's own files so that nothing in its place can hold
// the caller or lead it elsewhere: the open never waits (O_NONBLOCK, so a
// named pipe opens at once instead of waiting for a writer), never follows a
// symbolic link at the last step of the path (O_NOFOLLOW), and what was
// opened is looked at on the descriptor itself (fstat) before anything is
// read. Answers the descriptor (close-on-exec, O_NONBLOCK cleared unless
// asked for), or -1 with errno set; when what stands there is no regular file
// (a named pipe, a socket, a device, a symbolic link; a folder too unless
// `folderToo`), `kind` says what it is in plain words, else it is cleared.
// `flags` and `mode` are open(2)'s. Safe from any thread.
int OpenOwnFile(const char* path, int flags, int mode, QString* kind, bool folderToo = false);

// The preferences file (or any other file of the program's that is read
// whole), read with OpenOwnFile. A link the user made to the file is followed
// by name first (its target resolved), so only what stands at the end of it
// is opened. False with `error` (the system's words) or `kind` (what is there
// instead) set when it could not be read. With a `limit` (bytes, >= 0), a
// file longer than it is not read at all (nor read past it, should it grow
// meanwhile): false with `tooLong` set and nothing else.
bool ReadOwnFile(const QString& path, QByteArray* contents, QString* error, QString* kind, qint64 limit = -1,
                 bool* tooLong = nullptr);

inline constexpr const char* kApplicationFolderName = "Quorvane";
inline constexpr const char* kApplicationIdentifier = "com.tellmoorsoft.quorvane";

} // namespace Folders
