#pragma once
// Write-ahead log checkpoints on a thread of their own, for a connection that
// writes (SQLiteDatabase).
//
// While on (and the file open for writing), SQLite never checkpoints inside a
// commit of that connection: a second connection to the file, on a thread of
// its own, reads (a connection that has never read the file has not opened its
// log, and would find nothing to checkpoint) and checkpoints in PASSIVE mode
// twice a second, and at once when a commit leaves a megabyte or more in the
// log. It never waits for, nor blocks, the writing connection.
//
// SQLite starts the log again from its beginning only when a write begins
// while the whole log is written back. A writer that commits without pause
// never leaves such a moment, so the log would grow without end: such a writer,
// on a cooperative thread, calls LetCatchUp between two writes. When the log
// has grown past kWalBreatheFrames pages it sleeps (the event loop runs on)
// until the checkpoint has caught up; a reader holding an older snapshot ends
// the wait at once, and the next wait comes a quarter of the bound later.

#include <QtGlobal>

class SQLiteDatabase;

namespace SQLiteCheckpoints {

// Set before or after Connect; stays set across reconnections.
void Enable(SQLiteDatabase& db, bool on);
bool Running(const SQLiteDatabase& db);
// Pages in the log after the connection's last commit (0 without the thread).
int WalFrames(const SQLiteDatabase& db);
// Checkpoints the thread has made.
int Done(const SQLiteDatabase& db);
// From a cooperative thread between two writes (see above); does nothing in
// the main context or inside a transaction.
void LetCatchUp(SQLiteDatabase& db, int maxMs = 500);
// Asks the thread for a TRUNCATE checkpoint (the log file back to nothing) at
// a quiet moment, such as the end of a long write; it gives up at once when
// another connection reads or writes.
void RequestTruncate(const SQLiteDatabase& db);

constexpr int kPeriodMs = 500;
constexpr int kWalBreatheFrames = 4096;
// What the log file is cut back to when SQLite starts it again.
constexpr qint64 kWalSizeLimit = 8 * 1024 * 1024;

// SQLiteDatabase's own calls: the connection opened for writing, is closing,
// is destroyed.
void Opened(SQLiteDatabase& db);
void Closing(SQLiteDatabase& db);
void Forget(const SQLiteDatabase& db);

} // namespace SQLiteCheckpoints
