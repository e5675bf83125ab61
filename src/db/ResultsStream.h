#pragma once
// A results query stepped one row at a time on a read-only connection of its
// own, so that a cooperative thread can step it and give the event loop its
// turn between rows and inside a long step (the sort of a large check):
// SQLite asks the `pause` given to Next every few thousand instructions, and
// nothing else ever uses that connection meanwhile. The connection sees what
// the file holds committed when the query starts.
//
// A query with a time limit (BoundSQL::timeLimitMs) fails once it has run that
// long; the time spent in `pause` does not count.

#include "db/cDB.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

struct sqlite3_stmt;
class SQLiteDatabase;

class ResultsStream {
public:
    // Opens the file and prepares the query; Error() tells what failed.
    ResultsStream(const QString& file, const BoundSQL& query);
    ~ResultsStream();
    ResultsStream(const ResultsStream&) = delete;
    ResultsStream& operator=(const ResultsStream&) = delete;

    bool IsValid() const { return stmt_ != nullptr && error_.isEmpty(); }
    const QString& Error() const { return error_; }

    enum class Step { Row, Done, Stopped, Failed };
    // The next row. `pause` (may be empty) is asked as SQLite works; when it
    // answers false the step stops (Stopped) and the next call starts the
    // query again from its first row.
    Step Next(const std::function<bool()>& pause = {});

    // The row's columns, 0-based.
    qint64 Int64At(int column) const;
    std::string_view Utf8At(int column) const;

private:
    static int Progress(void* self);

    std::unique_ptr<SQLiteDatabase> connection_;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
    int limitMs_ = 0;
    qint64 ranMs_ = 0;
    QElapsedTimer clock_;
    qint64 lastMs_ = 0;
    const std::function<bool()>* pause_ = nullptr;
    bool stopped_ = false;
    bool overTime_ = false;
    bool restart_ = false;
};
