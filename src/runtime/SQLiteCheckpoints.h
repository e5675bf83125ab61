#pragma once
// Write-ahead log checkpoints on a thread of their own, for a connection that
// writes (SQLiteDatabase).
//
// While on (and the file open for writing), SQLite never checkpoints inside a
// commit of that connection: a second connection to the file, on a thread of
// its own, checkpoints in PASSIVE mode twice a second, and at once when a
// commit leaves a megabyte or more in the log. It reads the file once at the
// start (a connection that has never read the file has not opened its log, and
// would find nothing to checkpoint) and never again, so it holds no snapshot
// that would keep the writer from starting the log again. It never waits for,
// nor blocks, the writing connection.
//
// SQLite starts the log again from its beginning only when a write begins
// while the whole log is written back. A writer that commits without pause
// never leaves such a moment, so the log would grow without end: such a writer,
// on a cooperative thread, calls LetCatchUp between two writes. When the log
// has grown past kWalBreatheFrames pages it sleeps (the event loop runs on)
// until the checkpoint has caught up; a reader holding an older snapshot ends
// the wait at once, and the next wait comes a quarter of the bound later. A
// thread that has not caught up when the wait ends is behind: the writer
// checkpoints itself (as below) before it goes on. Past the hard bound (after a
// reader let go of a log it held) the writer waits at every call, and a pass
// of the thread's that is writing the log back is waited for to its end, so
// that the log grows by no more than the writer's next transaction meanwhile.
//
// The bound holds whatever the scheduling: a commit that leaves the log at its
// hard bound (kWalHardFrames pages, or a quarter of the disk's free space when
// that is less) is followed, before the writer's next statement, by a PASSIVE
// checkpoint on the writer's own connection, unless another connection is
// writing the log back right then (the thread's pass, a worker giving back
// the log its long write grew), which the writer, on the GUI thread, never
// waits for: the next commit looks again. The log then holds at most the hard
// bound and one transaction (and what a running pass has yet to write back),
// except while a reader holds a snapshot older than the log's end: nothing
// after it can be written back until it ends.
//
// A commit is refused as a full disk refuses it (SQLITE_FULL) when the disk
// that holds the file has less room left than the log's pages that may still
// wait to be written back and the transaction need (RoomToCommit), so the log
// never takes the space the file needs to take what the log holds.

#include <QtGlobal>

class SQLiteDatabase;

namespace SQLiteCheckpoints {

// How the thread runs. Held back, it makes no pass at all, as on a machine so
// busy that the thread falls behind any writer (tests).
struct Options {
    bool heldBack = false;
};

// Set before or after Connect; stays set across reconnections, with the
// options (which take effect when the thread next starts).
void Enable(SQLiteDatabase& db, bool on, Options options = {});
bool Running(const SQLiteDatabase& db);
// Pages in the log after the connection's last commit (0 without the thread).
int WalFrames(const SQLiteDatabase& db);
// Checkpoints the thread has made.
int Done(const SQLiteDatabase& db);
// Checkpoints the writing connection made itself, the thread being behind.
int DoneByWriter(const SQLiteDatabase& db);
// From a cooperative thread between two writes (see above); does nothing in
// the main context or inside a transaction.
void LetCatchUp(SQLiteDatabase& db, int maxMs = 500);
// Asks the thread for a TRUNCATE checkpoint (the log file back to nothing), as
// at the end of a long write: made at the first pass that finds all of the
// log written back and no other connection reading or writing it. A pass that
// finds it held tries again at the next, until the cut is done. A cut moves
// the file's version as every other connection reads it (PRAGMA
// data_version), dropping what they keep by it: none is asked of a log that
// is empty already, and a pass that finds it empty makes none.
void RequestTruncate(const SQLiteDatabase& db);
// False when the disk that holds the file has too little room left for the
// transaction about to be committed and for writing the log back (true
// without the thread, or when the free space cannot be told).
bool RoomToCommit(const SQLiteDatabase& db);

constexpr int kPeriodMs = 500;
constexpr int kWalBreatheFrames = 4096;
// The log's hard bound in pages, on a disk with room to spare.
constexpr int kWalHardFrames = 2 * kWalBreatheFrames;
// What the log file is cut back to when SQLite starts it again.
constexpr qint64 kWalSizeLimit = 8 * 1024 * 1024;

// SQLiteDatabase's own calls: the connection opened for writing, is closing,
// is destroyed.
void Opened(SQLiteDatabase& db);
void Closing(SQLiteDatabase& db);
void Forget(const SQLiteDatabase& db);

} // namespace SQLiteCheckpoints
