/*
 * Drives the SQLite wrapper through real files and checks what it stores, reads back and reports
 * as errors. Most tests start from NewDatabase, which leaves a committed empty table t, then write
 * with Execute and read through a record set or row by row. A write stays in an open transaction
 * until Commit, so a test commits before the sqlite3 tool or Python, which read through
 * connections of their own, look for it in the file. Columns are counted from 1 and records from
 * 0, and the out-of-range positions tried here answer empty or 0.
 */
#include "runtime/SQLiteDatabase.h"
#include "DbTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

namespace {

// Makes the file, creates t and commits, so a test begins with no transaction open. The checks are
// EXPECT because an ASSERT can return only from a void function. CreateDatabaseFile refuses a file
// that exists, so a name can be used again only once its file is removed.
std::unique_ptr<SQLiteDatabase> NewDatabase(const QString& name = QStringLiteral("plain.sqlite")) {
    auto db = std::make_unique<SQLiteDatabase>(dbtest::PathOf(name));
    EXPECT_TRUE(db->CreateDatabaseFile()) << db->ErrorMessage().toStdString();
    EXPECT_TRUE(db->Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name varchar, n integer)")));
    EXPECT_TRUE(db->Commit());
    return db;
}

} // namespace

// Stores texts that would change the statement if they were pasted into it, then looks them up by
// equality, both through placeholders. The wildcards % and _ must match as plain characters too.
TEST(SQLiteDatabase, ValuesAreBoundNeverSpliced) {
    auto db = NewDatabase();
    const QStringList texts = {QStringLiteral("' OR 1=1 --"), QStringLiteral("a'); DROP TABLE t; --"),
                               QStringLiteral("%"),           QStringLiteral("_"),
                               QStringLiteral("\\"),          QStringLiteral("naïve ☃")};
    for (const QString& text : texts) {
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {text}));
    }
    // Python reads through another connection, so the rows have to be committed before it is
    // asked.
    db->Commit();
    for (const QString& text : texts) {
        auto rs = db->Select(QStringLiteral("SELECT name FROM t WHERE name=?"), {text});
        ASSERT_TRUE(rs);
        // Exactly one record shows that the text was compared as a value: "' OR 1=1 --" pasted
        // into the condition could match all six rows.
        ASSERT_EQ(rs->RecordCount(), 1) << text.toStdString();
        EXPECT_EQ(rs->IdxField(1).StringValue(), text);
    }
    // The text holding DROP TABLE was stored and not run, so t is still the one table.
    EXPECT_EQ(db->TableNames(), QStringList{QStringLiteral("t")});
    // Python reads back exactly what was bound.
    const QJsonArray rows = dbtest::PythonRows(db->DatabaseFile(), QStringLiteral("SELECT name FROM t ORDER BY id"));
    ASSERT_EQ(rows.size(), texts.size());
    // Ids rise in the order of insertion, so ORDER BY id puts row i beside texts[i].
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(rows[i].toArray()[0].toString(), texts[i]);
    }
}

TEST(SQLiteDatabase, RefusesASecondStatementAndWrongValueCounts) {
    auto db = NewDatabase();
    // Two statements in one string are refused as a whole. Were the first one run and the rest
    // dropped, a row 'a' would be left behind.
    EXPECT_FALSE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('a'); DELETE FROM t")));
    EXPECT_TRUE(db->Error());
    EXPECT_FALSE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {}));
    EXPECT_EQ(db->ErrorCode(), 25); // SQLITE_RANGE
    EXPECT_FALSE(db->Select(QStringLiteral("SELECT * FROM missing")));
    EXPECT_EQ(db->ErrorCode(), 1);
    EXPECT_TRUE(db->ErrorMessage().contains(QStringLiteral("missing")));
    // A later success clears the error.
    EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('b')")));
    EXPECT_FALSE(db->Error());
    // Id 1 for 'b' shows that no row of the refused inserts is in the table, since SQLite gives a
    // new row the largest id plus one.
    EXPECT_EQ(db->LastRowID(), 1);
}

TEST(SQLiteDatabase, FieldsReadNullAsZeroEmptyAndNoDate) {
    auto db = NewDatabase();
    db->Execute(QStringLiteral("INSERT INTO t (name, n) VALUES (NULL, NULL)"));
    db->Execute(QStringLiteral("INSERT INTO t (name, n) VALUES ('2012-03-01 11:15:39', 42)"));
    auto rs = db->Select(QStringLiteral("SELECT name, n FROM t ORDER BY id"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    Date d;
    EXPECT_TRUE(rs->IdxField(1).IsNull());
    EXPECT_EQ(rs->IdxField(1).StringValue(), QString());
    EXPECT_EQ(rs->IdxField(2).IntegerValue(), 0);
    // A NULL gives no date: the answer is false, where text and numbers fall back to empty and 0.
    EXPECT_FALSE(rs->IdxField(1).DateValue(d));
    rs->MoveNext();
    // The column is named n and asked for as N: lookup by name ignores letter case.
    EXPECT_EQ(rs->Field(QStringLiteral("N")).Int64Value(), 42);
    ASSERT_TRUE(rs->Field(QStringLiteral("name")).DateValue(d));
    EXPECT_EQ(d.SQLDateTime(), QStringLiteral("2012-03-01 11:15:39"));
    EXPECT_TRUE(rs->IdxField(3).IsNull()); // outside the row
    rs->MoveNext();
    EXPECT_TRUE(rs->EndOfFile());
}

TEST(SQLiteDatabase, DirectReadersAnswerAsTheFieldsDo) {
    auto db = NewDatabase();
    // x has no declared type, so SQLite converts nothing on the way in: '17 apples' stays text,
    // 2.75 a real and X'414243' a blob.
    ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE v (x)")));
    // Every kind SQLite stores, texts that read as numbers or not, and UTF-8.
    const char* values[] = {"NULL",     "0",         "-42", "9007199254740993", "2.75", "-0.5", "'17 apples'",
                            "'  12e2'", "'naïve ☃'", "''",  "X'414243'",        "'abc'"};
    // The values are SQL literals put into the statement, not bound, so that the literal itself
    // decides the kind stored. As bound strings they would all become text.
    for (const char* v : values) {
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO v (x) VALUES (%1)").arg(QString::fromUtf8(v))));
    }
    auto rs = db->Select(QStringLiteral("SELECT x, rowid FROM v ORDER BY rowid"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), int(std::size(values)));
    for (const char* v : values) {
        // The query has two columns; 0 and 3 lie just outside them and must read alike by both
        // ways as well.
        for (int column : {0, 1, 2, 3}) {
            EXPECT_EQ(rs->TextAt(column), rs->IdxField(column).StringValue()) << v << " column " << column;
            // 9007199254740993 is 2^53 + 1, which a double cannot hold. If one of the two ways
            // went through a double it would give ...992 and differ here.
            EXPECT_EQ(rs->Int64At(column), rs->IdxField(column).Int64Value()) << v << " column " << column;
        }
        rs->MoveNext();
    }
    EXPECT_EQ(rs->TextAt(1), QString()); // past the end
    EXPECT_EQ(rs->Int64At(1), 0);

    // Any record read by its number answers as the cursor does on it, and
    // leaves the cursor where it was.
    rs->MoveFirst();
    // Puts the cursor on the second record, whose text is "0". The check after the loop reads that
    // text again, so a read by number that moved the cursor would show.
    rs->MoveNext();
    // Runs from -1 to RecordCount() inclusive, one record beyond either end.
    for (int record = -1; record <= rs->RecordCount(); ++record) {
        for (int column : {0, 1, 2, 3}) {
            // A fresh answer for each position gives an independent cursor to step, and rs itself
            // is not moved.
            auto cursor = db->Select(QStringLiteral("SELECT x, rowid FROM v ORDER BY rowid"));
            for (int i = 0; i < record; ++i) {
                cursor->MoveNext();
            }
            // Below zero the stepping loop does not run and the cursor stays on the first record,
            // so the empty answer has to be spelled out. Past the end the cursor itself answers
            // empty: 12 steps over 12 records leave it there.
            const bool inside = record >= 0;
            EXPECT_EQ(rs->TextAt(qsizetype(record), column), inside ? cursor->TextAt(column) : QString())
                << record << " column " << column;
            EXPECT_EQ(rs->Int64At(qsizetype(record), column), inside ? cursor->Int64At(column) : 0)
                << record << " column " << column;
        }
    }
    EXPECT_EQ(rs->TextAt(1), QStringLiteral("0"));
}

TEST(SQLiteDatabase, AReusedRecordSetHoldsOnlyTheNewAnswer) {
    auto db = NewDatabase();
    // Fills the set with 20000 records of integers, text, reals, NULL and blobs, so that anything
    // left over from it would be noticed in the small answer that takes its place.
    auto big = db->Select(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                                         "SELECT i, 'text number '||i, i*0.5, NULL, X'00FF' FROM n"));
    ASSERT_TRUE(big);
    ASSERT_EQ(big->RecordCount(), 20000);
    // Moves off the first record, so that the check of EndOfFile and the first text below can tell
    // whether the cursor was put back.
    big->MoveNext();
    // Another query, with other columns, fewer records and values of other kinds.
    auto small =
        db->Select(QStringLiteral("SELECT 'naïve ☃' AS a, 7 AS b UNION ALL SELECT NULL, 'x'"), {}, std::move(big));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->ColumnNames(), (QStringList{"a", "b"}));
    EXPECT_EQ(small->RecordCount(), 2);
    EXPECT_FALSE(small->EndOfFile()) << "the cursor starts on the first record again";
    EXPECT_EQ(small->TextAt(1), QStringLiteral("naïve ☃"));
    EXPECT_EQ(small->Int64At(2), 7);
    EXPECT_EQ(small->TextAt(qsizetype(1), 2), QStringLiteral("x"));
    EXPECT_FALSE(small->IdxField(1).IsNull());
    EXPECT_EQ(small->TextAt(qsizetype(1), 1), QString());
    // Record 2 is past the end of the new answer but was the third record of the earlier one,
    // where column 1 held 3.
    EXPECT_EQ(small->TextAt(qsizetype(2), 1), QString()) << "nothing of the earlier answer is left";
    EXPECT_EQ(small->FieldCount(), 2);
    // A failing query answers no set, whatever it was given.
    auto failed = db->Select(QStringLiteral("SELECT * FROM missing"), {}, std::move(small));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(db->Error());
}

// Sameness here is stricter than SQL's = in one way and looser in another: 7 and 7.0 differ
// because they are stored as different kinds, while two NULLs are the same. X'616263' holds the
// very bytes of 'abc' and still differs from it, being a blob.
TEST(SQLiteDatabase, SameValueComparesStoredValuesExactly) {
    auto db = NewDatabase();
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"NULL", "NULL", true},
        {"NULL", "''", false},
        {"''", "''", true},
        {"7", "7", true},
        {"7", "8", false},
        {"7", "7.0", false},
        {"7", "'7'", false},
        {"2.5", "2.5", true},
        {"'abc'", "'abc'", true},
        {"'abc'", "'ABC'", false},
        {"'ab'", "'abc'", false},
        {"X'616263'", "'abc'", false},
        {"X'616263'", "X'616263'", true},
        {"'naïve ☃'", "'naïve ☃'", true},
        {"'naïve ☃'", "'naive ☃'", false},
    };
    for (const Case& c : cases) {
        // UNION ALL keeps both rows even when they are equal; UNION would merge them and leave a
        // single record to compare.
        auto rs = db->Select(
            QStringLiteral("SELECT %1 UNION ALL SELECT %2").arg(QString::fromUtf8(c.a), QString::fromUtf8(c.b)));
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->RecordCount(), 2);
        EXPECT_EQ(rs->SameValue(0, 1, 1), c.same) << c.a << " / " << c.b;
        // The same pair the other way round: the answer must not depend on which record comes
        // first.
        EXPECT_EQ(rs->SameValue(1, 0, 1), c.same) << c.b << " / " << c.a;
        EXPECT_FALSE(rs->SameValue(0, 2, 1)) << "a record past the end is no value";
        EXPECT_FALSE(rs->SameValue(0, 1, 2)) << "nor is a column past the last";
    }
}

// Walks a record set and ForEachRow side by side over the same query, then covers running it
// again, failing queries and the time limit.
TEST(SQLiteDatabase, RowsHandedOverOneByOneReadAsTheRecordSetDoes) {
    auto db = NewDatabase();
    ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE v (x)")));
    const char* values[] = {"NULL",     "0",         "-42", "9007199254740993", "2.75", "-0.5", "'17 apples'",
                            "'  12e2'", "'naïve ☃'", "''",  "X'414243'",        "'abc'"};
    for (const char* v : values) {
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO v (x) VALUES (%1)").arg(QString::fromUtf8(v))));
    }
    const QString select = QStringLiteral("SELECT x, rowid FROM v WHERE rowid>? ORDER BY rowid");
    // Rowids start at 1, so the bound 0 selects all twelve rows.
    auto rs = db->Select(select, {0});
    ASSERT_TRUE(rs);
    int rows = 0;
    ASSERT_TRUE(db->ForEachRow(select, {0}, [&](const RowReader& row) {
        // An ASSERT in here leaves the callback alone, not the test, and ForEachRow carries on.
        // The guard keeps the comparisons from reading beyond the record set if more rows are
        // handed over than it holds.
        ASSERT_FALSE(rs->EndOfFile());
        EXPECT_EQ(row.FieldCount(), 2);
        for (int column : {0, 1, 2, 3}) {
            const char* v = values[rows];
            EXPECT_EQ(row.TextAt(column), rs->TextAt(column)) << v << " column " << column;
            EXPECT_EQ(row.Int64At(column), rs->Int64At(column)) << v << " column " << column;
            EXPECT_EQ(row.IdxField(column).Value(), rs->IdxField(column).Value()) << v << " column " << column;
            // QVariants holding different number types can compare equal, so the type is checked
            // apart from the value.
            EXPECT_EQ(row.IdxField(column).Value().typeId(), rs->IdxField(column).Value().typeId()) << v;
        }
        rs->MoveNext();
        ++rows;
    }));
    EXPECT_EQ(rows, int(std::size(values)));
    EXPECT_FALSE(db->Error());

    // The statement is kept and runs again, with other values bound.
    rows = 0;
    EXPECT_TRUE(db->ForEachRow(select, {10}, [&](const RowReader&) { ++rows; }));
    // Of rowids 1 to 12, those above 10 are 11 and 12. A value left bound from the first run would
    // give twelve rows.
    EXPECT_EQ(rows, 2);

    // A failing query hands over nothing and says why.
    rows = 0;
    EXPECT_FALSE(db->ForEachRow(QStringLiteral("SELECT * FROM missing"), {}, [&](const RowReader&) { ++rows; }));
    EXPECT_EQ(db->ErrorCode(), 1);
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(db->ForEachRow(select, {}, [&](const RowReader&) { ++rows; }));
    EXPECT_EQ(db->ErrorCode(), 25); // SQLITE_RANGE: a value missing
    EXPECT_EQ(rows, 0);

    // A query stopped by the time limit fails after the rows it did hand over.
    db->SetTimeLimit(50);
    // The recursion has no end of its own, so the time limit is what stops it.
    const bool finished =
        db->ForEachRow(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c) SELECT i FROM c"),
                       {}, [&](const RowReader&) { ++rows; });
    // Set back before the connection is used again, so that the query below does not run under the
    // 50 ms limit.
    db->SetTimeLimit(0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(db->ErrorCode(), 9); // SQLITE_INTERRUPT
    // rows was still 0 before this query, so whatever it counts was handed over before the
    // interruption.
    EXPECT_GT(rows, 0);
    rs = db->Select(select, {11});
    ASSERT_TRUE(rs) << "the connection is usable again";
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST(SQLiteDatabase, DatesReadLikeTheDateParser) {
    // Besides plain times there are two around clock changes: in central Europe 02:30 did not
    // exist on 2021-03-28 and came twice on 2021-10-31. The last two texts lack the time, or the
    // leading zeros and the seconds.
    const QStringList texts = {"2012-03-01 11:15:39", "1904-01-01 00:00:00", "2021-03-28 02:30:00",
                               "2021-10-31 02:30:00", "1999-12-31 23:59:59", "2012-03-01",
                               "2012-3-1 9:05"};
    for (const QString& text : texts) {
        Date expected = Date::FromTotalSeconds(0);
        ASSERT_TRUE(Date::ParseSQL(text, expected)) << text.toStdString();
        // Starts from -1 where expected starts from 0, so a reader that reports success without
        // setting the date cannot pass by both being left alone.
        Date read = Date::FromTotalSeconds(-1);
        ASSERT_TRUE(DatabaseField(QVariant(text)).DateValue(read)) << text.toStdString();
        EXPECT_EQ(read.TotalSeconds(), expected.TotalSeconds()) << text.toStdString();
    }
    // Holds 5 seconds throughout the refused texts: a month 13, a 30 February, an hour 24 and
    // letters in the shape of a date. A failed read must not touch the caller's date.
    Date none = Date::FromTotalSeconds(5);
    for (const char* bad :
         {"2012-13-01 10:00:00", "2012-02-30 10:00:00", "2012-03-01 24:00:00", "abcd-ef-gh ij:kl:mn"}) {
        EXPECT_FALSE(DatabaseField(QVariant(QString::fromLatin1(bad))).DateValue(none)) << bad;
    }
    EXPECT_EQ(none.TotalSeconds(), 5);
}

TEST(SQLiteDatabase, SavepointUndoesOnlyItsOwnWork) {
    auto db = NewDatabase();
    // Someone's pending, uncommitted write.
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('pending')")));
    ASSERT_TRUE(db->InTransaction());
    // Another operation fails half-way and undoes its own part.
    ASSERT_TRUE(db->Savepoint(QStringLiteral("op")));
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('half')")));
    // The failed statement undoes nothing but itself: 'half' is still in the transaction until the
    // savepoint is rolled back.
    EXPECT_FALSE(db->Execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")));
    ASSERT_TRUE(db->RollbackToSavepoint(QStringLiteral("op")));
    EXPECT_EQ(db->ErrorCode(), 1); // the failure stays visible to the caller
    // Rolling back to the savepoint must leave the outer transaction open, since 'pending' still
    // waits in it for its commit.
    EXPECT_TRUE(db->InTransaction());
    ASSERT_TRUE(db->Commit());
    EXPECT_EQ(dbtest::Sqlite3(db->DatabaseFile(), QStringLiteral("SELECT group_concat(name) FROM t")),
              QStringLiteral("pending"));
}

TEST(SQLiteDatabase, WritesWaitForCommit) {
    auto db = NewDatabase();
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')")));
    // Another reader does not see it before the commit.
    EXPECT_EQ(dbtest::Sqlite3(db->DatabaseFile(), QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
    ASSERT_TRUE(db->Commit());
    EXPECT_EQ(dbtest::Sqlite3(db->DatabaseFile(), QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
    // Rollback with nothing open is harmless.
    EXPECT_TRUE(db->Rollback());
}

// Another connection holds the write lock as the writer's transaction reads and
// then writes: the checkpoint thread restarting the log at the end of a check
// just as the next check records itself. The writer waits for the lock as its
// busy timeout allows; the lock is given back at the writer's first wait, so
// without that wait the write fails at once ("database is locked").
TEST(SQLiteDatabase, AWriteAfterAReadWaitsForTheWriteLockHeldElsewhere) {
    // Both writes read before they write. SQLite may report busy without calling the busy handler
    // when a transaction that already reads asks for the write lock, so the wait has to come at a
    // point where the transaction holds no read yet.
    struct Case {
        const char* name;
        std::function<bool(SQLiteDatabase&)> write;
    } cases[] = {
        {"a statement that reads first",
         [](SQLiteDatabase& db) {
             // The table exists, so this statement looks at the schema and changes nothing; the
             // INSERT after it is the first real write.
             return db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, name varchar, "
                                              "n integer)")) &&
                    db.Execute(QStringLiteral("INSERT INTO t (name) VALUES ('written')"));
         }},
        {"an operation's savepoint",
         [](SQLiteDatabase& db) {
             return db.Savepoint(QStringLiteral("op")) && db.Select(QStringLiteral("SELECT count(*) FROM t")) &&
                    db.Execute(QStringLiteral("INSERT INTO t (name) VALUES ('written')")) &&
                    db.ReleaseSavepoint(QStringLiteral("op"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = NewDatabase(QStringLiteral("held.sqlite"));
        sqlite3* holder = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(QFile::encodeName(db->DatabaseFile()).constData(), &holder, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without anything being written.
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        struct Waits {
            sqlite3* holder;
            int count = 0;
        } waits{holder};
        // A connection has one busy handler, so this takes the place of any timeout set on it. The
        // lambda captures nothing because SQLite wants a plain function pointer; its state comes
        // in through the void pointer.
        sqlite3_busy_handler(
            db->Handle(),
            [](void* p, int) {
                auto* w = static_cast<Waits*>(p);
                // Frees the lock at the first wait. Everything runs on one thread, so nobody else
                // could release it.
                if (w->count++ == 0) {
                    sqlite3_exec(w->holder, "COMMIT", nullptr, nullptr, nullptr);
                }
                // A value other than 0 tells SQLite to try for the lock again; 0 would make the
                // statement fail as busy.
                return 1;
            },
            &waits);
        EXPECT_TRUE(c.write(*db)) << db->ErrorCode() << ' ' << db->ErrorMessage().toStdString();
        EXPECT_TRUE(db->Commit()) << db->ErrorMessage().toStdString();
        // No wait would mean that the held lock was never met, and more than one that the retry
        // after the holder's commit was refused again.
        EXPECT_EQ(waits.count, 1);
        sqlite3_close_v2(holder);
        EXPECT_EQ(dbtest::Sqlite3(db->DatabaseFile(), QStringLiteral("SELECT group_concat(name) FROM t")),
                  QStringLiteral("written"));
        // Closed while waits still exists, as the handler points to it, and before the files are
        // removed so that the next case can create held.sqlite anew.
        db->Close();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(db->DatabaseFile() + QLatin1String(suffix));
        }
    }
}

TEST(SQLiteDatabase, ReadOnlyConnectionNeverWrites) {
    auto db = NewDatabase();
    db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
    // The insert was not committed explicitly; the count of 1 read below shows that closing kept
    // it.
    db->Close();
    // Taken after the close, when the row is in the file, so that a later difference could come
    // only from the read-only connection.
    const QByteArray before = dbtest::Sha256(db->DatabaseFile());
    SQLiteDatabase ro(db->DatabaseFile());
    // Set before Connect, as the connection is opened in this mode.
    ro.SetReadOnly(true);
    ASSERT_TRUE(ro.Connect());
    EXPECT_FALSE(ro.Execute(QStringLiteral("INSERT INTO t (name) VALUES ('y')")));
    EXPECT_EQ(ro.ErrorCode(), 8); // SQLITE_READONLY
    auto rs = ro.Select(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 1);
    ro.Close();
    EXPECT_EQ(dbtest::Sha256(db->DatabaseFile()), before);
    EXPECT_FALSE(QFileInfo::exists(db->DatabaseFile() + QStringLiteral("-journal")));
}

TEST(SQLiteDatabase, NotADatabaseFailsAtConnect) {
    const QString path = dbtest::PathOf(QStringLiteral("text.sqlite"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
    f.close();
    SQLiteDatabase db(path);
    // SQLite does not read a file's header when it merely opens it, so a failure here means that
    // Connect also reads from the file.
    EXPECT_FALSE(db.Connect());
    EXPECT_EQ(db.ErrorCode(), 26);
    EXPECT_FALSE(db.IsConnected());
    SQLiteDatabase again(path);
    EXPECT_FALSE(again.CreateDatabaseFile()); // never replaces an existing file
}

// A file made to appear whole: nothing under its name until it is finished,
// then the whole file in write-ahead mode and no working copy beside it; a
// copy that is never finished, or that a process ending on the way left
// (here a half-written one), is gone and never becomes the file.
TEST(SQLiteDatabase, ANewFileAppearsWholeOrNotAtAll) {
    const QString path = dbtest::PathOf(QStringLiteral("whole.sqlite"));
    const QString working = path + QStringLiteral("-new");
    // Lists what exists of the working copy, together with the side files SQLite may keep next to
    // a database.
    auto leftovers = [&] {
        QStringList found;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (QFileInfo::exists(working + QLatin1String(suffix))) {
                found << working + QLatin1String(suffix);
            }
        }
        return found;
    };
    // The unfinished round comes first and leaves nothing under the name. The other way round, the
    // finished file would make the second BeginNewFile refuse.
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "closed unfinished");
        QFile stale(working);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Begins like a database but goes on with filler, so BeginNewFile must discard it and not
        // open it as a copy to continue.
        stale.write(QByteArray("SQLite format 3") + QByteArray(1000, '\x7f'));
        stale.close();
        SQLiteDatabase db(path);
        ASSERT_TRUE(db.BeginNewFile()) << db.ErrorMessage().toStdString();
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name varchar)")));
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(
                db.Execute(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QStringLiteral("row %1").arg(i)}));
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << "nothing under the name while it is made";
        if (!finished) {
            // Closing without FinishNewFile gives the new file up: the working copy goes and the
            // name stays free.
            EXPECT_TRUE(db.Close());
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(leftovers(), QStringList());
            continue;
        }
        // The 200 rows were not committed separately; finishing has to include them, as the count
        // read by Python shows.
        ASSERT_TRUE(db.FinishNewFile()) << db.ErrorMessage().toStdString();
        EXPECT_TRUE(db.IsConnected());
        EXPECT_EQ(leftovers(), QStringList());
        // Another reader sees the whole file, in write-ahead mode, the
        // owner's alone.
        EXPECT_EQ(dbtest::Sqlite3(path, QStringLiteral("PRAGMA journal_mode")).trimmed(), QStringLiteral("wal"));
        EXPECT_EQ(dbtest::PythonRows(path, QStringLiteral("SELECT count(*) FROM t")).at(0).toArray().at(0).toInt(),
                  200);
        // No read permission for the group or for others.
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        // The connection goes on as on any existing file.
        EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO t (name) VALUES ('after')")));
        EXPECT_TRUE(db.Commit());
        EXPECT_EQ(dbtest::Sqlite3(path, QStringLiteral("SELECT count(*) FROM t")).trimmed(), QStringLiteral("201"));
        SQLiteDatabase again(path);
        EXPECT_FALSE(again.BeginNewFile()) << "never replaces an existing file";
    }
}

// The file's data version, read again and again from one prepared statement:
// it moves when another connection commits, not for the connection's own
// writes, leaves the outcome of the statement before it as it was, and
// survives the connection being closed and opened again.
TEST(SQLiteDatabase, TheDataVersionMovesWithOtherConnectionsCommitsOnly) {
    auto db = NewDatabase(QStringLiteral("version.sqlite"));
    const qint64 start = db->DataVersion();
    // A negative answer is what a closed connection gives, so it must not appear here.
    ASSERT_GE(start, 0);
    EXPECT_EQ(db->DataVersion(), start);
    EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO t (name) VALUES ('own')")));
    EXPECT_TRUE(db->Commit());
    EXPECT_EQ(db->DataVersion(), start) << "the connection's own commit";
    SQLiteDatabase other(db->DatabaseFile());
    ASSERT_TRUE(other.Connect());
    EXPECT_TRUE(other.Execute(QStringLiteral("INSERT INTO t (name) VALUES ('other')")));
    EXPECT_TRUE(other.Commit());
    const qint64 moved = db->DataVersion();
    EXPECT_NE(moved, start) << "another connection's commit";
    EXPECT_EQ(db->DataVersion(), moved);

    EXPECT_FALSE(db->Execute(QStringLiteral("INSERT INTO missing VALUES (1)")));
    // Kept from the failed insert, because reading the version runs a statement of its own, which
    // must not overwrite the error the caller has yet to look at.
    const int code = db->ErrorCode();
    const QString message = db->ErrorMessage();
    EXPECT_GE(db->DataVersion(), 0);
    EXPECT_EQ(db->ErrorCode(), code);
    EXPECT_EQ(db->ErrorMessage(), message);

    ASSERT_TRUE(db->Close());
    // With the connection closed there is no version to read, and the answer is -1.
    EXPECT_EQ(db->DataVersion(), -1);
    ASSERT_TRUE(db->Connect());
    // Checked for being readable, not against the earlier numbers: SQLite's data version can be
    // compared only between readings on the same connection.
    EXPECT_GE(db->DataVersion(), 0);
    EXPECT_TRUE(other.Close());
}
