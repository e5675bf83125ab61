#pragma once
// Why a write failed, in the user's words: the one place that turns what the
// system answered (an errno, a Qt file's failure, SQLite's result code) and
// the path written into a sentence that names the cause and its place: the
// disk that is full (the temporary folder named as such, with its path), a
// folder on a disk that can only be read, a folder that is gone, a folder or
// file the user may not write, a file past the size the system allows.
//
// Every road that writes a file for the user (the database and SQLite's
// temporary files, the exports, the PDF, downloads, the preferences) words its
// failure here, so the same cause reads the same everywhere and no road says
// "Unknown error" or guesses. When the system's error number was lost (0), the
// place itself is looked at: the folder missing, its disk mounted read-only,
// the folder not writable, its disk (all but) full. Only when nothing there
// explains it does the sentence say no more than that the file could not be
// written.
//
// Plain functions of any thread; they look at the file system, never change it.

#include "runtime/Localization.h"

#include <QString>

class QFileDevice;
class QSaveFile;

namespace WriteFailure {

//: Why a file was not written; %1: the folder's path.
QV_LOCALIZED(kDiskFull, "WriteFailure",
             "The disk that holds the folder “%1” is full. Free some space on it and try again.")
//: Why a file was not written; %1: the temporary folder's path (TMPDIR is the setting's name: keep it as it is).
QV_LOCALIZED(kTemporaryFolderFull, "WriteFailure",
             "The temporary folder “%1” is full. Free some space on its disk, or set TMPDIR to a folder on a disk with "
             "more room, and try again.")
//: Why a file was not written; %1: the folder's path.
QV_LOCALIZED(kReadOnly, "WriteFailure", "The folder “%1” is on a disk that can only be read.")
//: Why a file was not written; %1: the folder's path.
QV_LOCALIZED(kFolderGone, "WriteFailure", "The folder “%1” no longer exists.")
//: Why a file was not written; %1: the folder's path.
QV_LOCALIZED(kFolderRefused, "WriteFailure", "You do not have permission to write in the folder “%1”.")
//: Why a file was not written; %1: the file's path.
QV_LOCALIZED(kFileRefused, "WriteFailure", "You do not have permission to change the file “%1”.")
//: Why a file was not written; %1: the file's path.
QV_LOCALIZED(kTooLarge, "WriteFailure", "The file “%1” would be larger than the system lets this program write.")
//: Why a file was not written; %1: the folder's path.
QV_LOCALIZED(kDiskFailed, "WriteFailure",
             "The disk that holds the folder “%1” failed to write (an input/output error).")
//: Why a file was not written; %1: the file's path, %2: the system's reason (such as "Is a directory").
QV_LOCALIZED(kNotWrittenBecause, "WriteFailure", "The file “%1” could not be written: %2.")
//: Why a file was not written, when nothing more is known; %1: the file's path.
QV_LOCALIZED(kNotWritten, "WriteFailure", "The file “%1” could not be written.")

// What is known of a failing write: the system's error number (0: not known)
// and the file it went to ("" when not known).
struct Fault {
    int error = 0;
    QString file;
    bool Known() const { return error != 0 || !file.isEmpty(); }
};

// Whether the error number says the disk has no room (ENOSPC, EDQUOT).
bool IsFull(int error);

// Why the file at `path` could not be written, after a system call failed
// with `error` (0 when it was lost).
QString Reason(int error, const QString& path);
// The same for a Qt file (QFile, QSaveFile) whose open, write or commit
// failed; `error` is errno as the failing call left it (0: lost), the file's
// own failure kind tells the rest.
QString Reason(const QFileDevice& file, int error);

// Puts what a QSaveFile still buffers into its file, then commits it: empty
// when the whole file took its place, else why not (Reason), the target left
// as it was. The flush comes first because a commit does not always report a
// buffer the disk refused, and a file cut short must never pass for whole.
QString Commit(QSaveFile& file);

// Why SQLite refused a write to the database `databaseFile`: `code` is its
// primary result code, `fault` what the failing system call left (the shim of
// runtime/SQLiteOpen.h records it). A full temporary folder (a large sort or
// temporary table spilled there) is told apart from the database's own disk.
// Empty when the code is no refused write (SQLITE_FULL, SQLITE_IOERR,
// SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_PERM) or nothing at the place
// explains it.
QString ForDatabase(int code, const Fault& fault, const QString& databaseFile);

// The folder SQLite puts its temporary files in, found as its unix VFS finds
// it: SQLITE_TMPDIR, TMPDIR, /var/tmp, /usr/tmp, /tmp (the first writable
// folder).
QString SQLiteTemporaryFolder();

} // namespace WriteFailure
