#pragma once
// The look the start-up takes at the database file before using it, and the
// setting aside of a damaged file.
//
// Examine never changes the file: it opens it read-only, makes sure the tables
// every rank database has are there, and reads the first and the last row of
// each in its own tree; its cost does not grow with the file. The full check (SQLite's quick_check, which reads
// every page) runs only when asked: after an unclean end, from Optimize
// Database, and when SQLite reported damage during use. ProbeWrite takes the
// write lock a moment and lets it go, writing nothing, so a file that another
// program writes is found before the program starts on it.
//
// Only damage sets a file aside (SQLITE_CORRUPT, SQLITE_NOTADB, a table
// missing, a failed full check that leaves it unreadable). A file that is busy,
// locked, read-only, on a full disk, unreadable for an I/O error or a
// permission is Unavailable: it is told in plain words and left alone. So is
// anything but a regular file in place of the file, its -wal log or its -shm
// index: a named pipe, a socket, a folder, a device, or a symbolic link in
// place of a companion (a link to the file itself is followed). It is looked
// for before the open, and refused by the open itself should it be put there
// in between (runtime/SQLiteOpen.h), so nothing ever waits on it.
// SetAside renames the file (with its -wal, -shm and -journal companions) to
// "<name>.damaged-<time>", readable by its owner only; nothing of it is
// changed or deleted.

#include "runtime/Localization.h"
#include "runtime/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace DatabaseCheckStrings {
QV_LOCALIZED(kUnusable, "DatabaseCheck", "The database cannot be used.")
//: Explanation of the message at start-up; %1: the name the damaged file was given.
QV_LOCALIZED(kUnusableMSG, "DatabaseCheck",
             "The file is damaged or is not a Quorvane database. It has been set aside, unchanged, as \"%1\"; you may "
             "start with a new, empty database or quit.")
//: Explanation of the message at start-up; %1: why the file could not be renamed.
QV_LOCALIZED(kNotSetAside, "DatabaseCheck",
             "The file is damaged or is not a Quorvane database, and it could not be set aside (%1). Quorvane quits "
             "so that nothing in it is changed.")
QV_LOCALIZED(kStartEmpty, "DatabaseCheck", "Start with a New Database")
//: Button of a message at start-up: quits the program.
QV_LOCALIZED(kQuit, "DatabaseCheck", "Quit")
//: Button of a message at start-up: tries to open the database again.
QV_LOCALIZED(kRetry, "DatabaseCheck", "Retry")
QV_LOCALIZED(kDamaged, "DatabaseCheck", "The database is damaged.")
//: Explanation of the message at start-up; %1: the database file's path.
QV_LOCALIZED(kDamagedMSG, "DatabaseCheck",
             "Quorvane can still read it, but some of what it holds may be wrong or missing. Keep a copy of the file "
             "\"%1\" before you change anything.")
//: Last paragraph of a message at start-up; %1: what the check found.
QV_LOCALIZED(kDetails, "DatabaseCheck", "Details: %1")
//: Last paragraph of a message; %1: how many faults the check found (more than one), %2: the first of them.
QV_LOCALIZED(kFaults, "DatabaseCheck", "The check found %1 faults; the first: %2. The whole list is in the details.")
QV_LOCALIZED(kUnavailable, "DatabaseCheck", "The database cannot be opened now.")
QV_LOCALIZED(kInUse, "DatabaseCheck",
             "The database is in use by another program. Quit the other program, or wait until it has finished, and "
             "try again.")
QV_LOCALIZED(kDiskFull, "DatabaseCheck",
             "The disk that holds the database is full. Free some space on it and try again.")
QV_LOCALIZED(kReadOnly, "DatabaseCheck",
             "The database cannot be written: the file or its folder is read-only, or you may not change it. Change "
             "its permissions and try again.")
QV_LOCALIZED(kCannotBeRead, "DatabaseCheck",
             "The database cannot be read: the disk reported an error. Check the disk and try again.")
//: Explanation of a message at start-up; %1: the database's path, %2: what it is instead (such as "a named pipe").
QV_LOCALIZED(kNotAFileMSG, "DatabaseCheck",
             "\"%1\" is %2, not a file. Quorvane keeps its database in regular files: move the item out of the "
             "folder and try again.")
//: Last paragraph of a message at start-up; %1: the database file's path.
QV_LOCALIZED(kNothingChanged, "DatabaseCheck", "Nothing in the file \"%1\" was changed.")
QV_LOCALIZED(kChecking, "DatabaseCheck", "Checking the database…")
QV_LOCALIZED(kCheckingMSG, "DatabaseCheck",
             "Quorvane did not end properly last time, so it reads the whole database once to make sure it is sound.")
} // namespace DatabaseCheckStrings

namespace DatabaseCheck {

enum class State {
    Absent,      // no file: a new one is made
    Sound,       // use it
    Damaged,     // it can be read, but the full check found faults: use it, and say so
    Unusable,    // not a database, damaged beyond reading, or a table is missing: set aside
    Unavailable, // cannot be used now (busy, read-only, disk full, I/O error): tell, retry or quit
};

struct Result {
    State state = State::Absent;
    int code = 0;        // SQLite's primary result code of the failure
    int systemError = 0; // the errno behind it, when there was one
    QString detail;      // what SQLite said, for the report
    QString notAFile;    // the path in the way that is not a regular file ("" for none)
    QString kind;        // what it is instead, in plain words (Folders::NotAFileKind)
};

// The tables every rank database holds.
const QStringList& RequiredTables();

// Whether an SQLite result code means damage (the file is set aside for it).
bool MeansDamage(int code);

// Looks at the file read-only; fullCheck adds quick_check (safe on any thread).
Result Examine(const QString& file, bool fullCheck = false);

// For a check that runs on a thread of its own (BackgroundCheck): the VFS its
// connection uses (nullptr: the system's), and the connection (an sqlite3*)
// handed to `opened` once open and to `closing` before it closes, so another
// thread may interrupt it meanwhile.
struct ExamineHooks {
    const char* vfs = nullptr;
    std::function<void(void* connection)> opened;
    std::function<void()> closing;
};
Result Examine(const QString& file, bool fullCheck, const ExamineHooks& hooks);

// Whether the file may be written now: Sound, or Unavailable (or Unusable) with
// why. Writes nothing; waits at most waitMs for another program's lock.
Result ProbeWrite(const QString& file, int waitMs = 500);

// The plain words for an Unavailable result.
QString PlainReason(const Result& result);

// The last paragraph of a message about the file: what SQLite or the check
// said, a line as it stands; a list of faults (quick_check's, a hundred lines
// and more) as their count and the first of them, the whole list going to
// `list` for the message's details, so the message fits the screen however
// long the list. `list` is cleared for a single line. quick_check's heading
// ("*** in database main ***") is no fault: it is left out of both.
QString DetailsParagraph(const QString& detail, QString* list);

// Damage found while the program works with a file (SQLite answered
// SQLITE_CORRUPT or SQLITE_NOTADB to a statement, or a full check found
// faults: then `confirmed`) goes to the handler the application sets.
using DamageHandler = std::function<void(const QString& file, bool confirmed)>;
void SetDamageHandler(DamageHandler handler);
void ReportDamage(const QString& file, bool confirmed);

// Answers the new name, or why the file could not be moved (the system's words).
::Result<QString> SetAside(const QString& file, const QDateTime& when);

} // namespace DatabaseCheck
