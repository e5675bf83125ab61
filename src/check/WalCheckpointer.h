#pragma once
// Keeps the rank database's write-ahead log written back to the file while a
// check runs, off the event loop. The database's connection checkpoints on a
// thread of its own (runtime/SQLiteCheckpoints.h), so no commit
// of a page ever copies the log into the file. A check that stores pages back
// to back would still leave that thread no moment in which the whole log is
// written back, and SQLite starts the log again only then: between two pages
// the parse thread breathes (Breathe), sleeping while the checkpoint catches
// up once the log has grown past its bound (and writing the log back itself
// when the thread has not caught up). Stop asks for a TRUNCATE checkpoint, the
// check's end being a quiet moment.

#include <QString>

class cDB;

class WalCheckpointer {
public:
    WalCheckpointer() = default;
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Nothing happens for a database without a file.
    void Start(cDB& db);
    void Stop();
    bool IsRunning() const { return db_ != nullptr; }
    // From the cooperative thread that stores, between two pages.
    void Breathe();
    // Checkpoints the database's thread has made (tests).
    int Checkpoints() const;

private:
    // The database as it was when the check started, unless it was closed.
    cDB* Database() const;
    cDB* db_ = nullptr;
};
