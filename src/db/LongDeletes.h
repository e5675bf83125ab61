#pragma once
// LongDeletes: the rank database's deletes that may reach millions of rows (a
// website with its keywords and results, one check date of a website, other
// sites' results below a position), each in one transaction of its own: all of
// it, or after a failure (a full disk, an I/O error) nothing of it.
//
// The rows go in parts of at most kPart, one statement each, and `progress`
// hears after each part how far the delete is, on the thread that runs it.
// Run works on any connection opened for writing, on any thread, with no
// transaction open or in the one its caller began with the write lock (then
// Run's to end): RankDB::DeleteURL and RemoveAllForDate run it on a worker
// thread with a connection of its own that took the lock first (DatabaseWorker,
// while the rank database's own writers wait), the database optimisation on
// its worker's connection. Nothing
// else may write the file meanwhile; readers on other connections go on seeing
// the file as it was until the commit.
//
// Committed or rolled back, the delete leaves the log written back into the
// file and cut to nothing before Run returns (GiveLogBack, as every write on a
// worker's connection ends), unless another connection reads or writes the
// file then.

#include "runtime/WriteFailure.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct sqlite3;

namespace LongDeletes {

struct Request {
    enum class Kind {
        Website,     // the urls row, the website's keywords, its checks and every other row under its id
        CheckDate,   // the website's checks of one check moment, with their record
        ResultsBelow // other sites' results (found=0) ranked below `keep`
    };
    Kind kind = Kind::Website;
    // ResultsBelow: a negative id means every website.
    qint64 urlId = -1;
    // CheckDate: the moment as stored ("2012-03-01 11:15:39").
    QString date;
    // ResultsBelow: the positions kept (rank <= keep stays).
    int keep = 0;
};

struct Outcome {
    bool ok = false;
    qint64 rows = 0; // rows deleted, in every table; 0 after a failure
    // SQLite's primary result code of the failure (SQLITE_INTERRUPT when
    // stopped), its message and the statement.
    int code = 0;
    QString message;
    QString sql;
    // For a refused write: what the system refused (the words name its disk).
    WriteFailure::Fault fault;
};

// How far: done of total. For ResultsBelow both count places in the table
// (which rows were looked at), not rows deleted; done reaches total at the end.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Rows deleted by one statement.
inline constexpr qint64 kPart = 20000;

// Runs the delete in one transaction on the connection (the caller's open one,
// or its own). `stop`, when given and set, ends the delete between two parts
// with nothing deleted.
Outcome Run(sqlite3* db, const Request& request, const Progress& progress = {},
            const std::atomic<bool>* stop = nullptr);

// The statements that read or delete rows for the kind, as Run prepares them
// (for the tests that pin their plans); beside them, the rows of the file's
// other tables under the website (the record of each check) go by their urlId.
QStringList Statements(Request::Kind kind, bool oneWebsite = true);

} // namespace LongDeletes
