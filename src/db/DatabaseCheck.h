#pragma once
// The look the start-up takes at the database file before using it, and the
// setting aside of a file that cannot be used.
//
// Examine never changes the file: it opens it read-only, makes sure the tables
// every rank database has are there and can be read, and runs SQLite's
// quick_check. SetAside renames the file (with its -wal, -shm and -journal
// companions) to "<name>.damaged-<time>", readable by its owner only; nothing
// of it is changed or deleted.

#include "runtime/Localization.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace DatabaseCheckStrings {
QV_LOCALIZED(kUnusable, "DatabaseCheck", "The database cannot be used.")
QV_LOCALIZED(kUnusableMSG, "DatabaseCheck",
             "The file is damaged or is not a Quorvane database. It has been set aside, unchanged, as \"%1\"; you may "
             "start with a new, empty database or quit.")
QV_LOCALIZED(kNotSetAside, "DatabaseCheck",
             "The file is damaged or is not a Quorvane database, and it could not be set aside (%1). Quorvane quits "
             "so that nothing in it is changed.")
QV_LOCALIZED(kStartEmpty, "DatabaseCheck", "Start with a New Database")
QV_LOCALIZED(kQuit, "DatabaseCheck", "Quit")
QV_LOCALIZED(kDamaged, "DatabaseCheck", "The database is damaged.")
QV_LOCALIZED(kDamagedMSG, "DatabaseCheck",
             "Quorvane can still read it, but some of what it holds may be wrong or missing. Keep a copy of the file "
             "\"%1\" before you change anything.")
QV_LOCALIZED(kDetails, "DatabaseCheck", "Details: %1")
} // namespace DatabaseCheckStrings

namespace DatabaseCheck {

enum class State {
    Absent,   // no file: a new one is made
    Sound,    // use it
    Damaged,  // it can be read, but quick_check found faults: use it, and say so
    Unusable, // not a database, unreadable, or a table is missing
};

struct Result {
    State state = State::Absent;
    QString detail; // what SQLite said, for the report
};

// The tables every rank database holds.
const QStringList& RequiredTables();

Result Examine(const QString& file);

// Answers the new name, or an empty text (with why) when the file could not be
// moved.
QString SetAside(const QString& file, const QDateTime& when, QString* why = nullptr);

} // namespace DatabaseCheck
