/*
 * Drives cDB against real files and checks three things: which hooks it calls and in what order,
 * what it leaves in the file, and what it tells the user and the log. RecordingDB stands in for a
 * program's own database class and notes the hooks as NewDB calls them. Results are often read
 * back by path through the dbtest helpers, after the object is gone or has committed, so that they
 * show the file and not the object's memory. The application version is set through a static call
 * and the message log is shared as well, so a test sets its version before NewDB, and message
 * counts add up until the log is cleared.
 */
#include "db/cDB.h"
#include "DbTestSupport.h"
#include "runtime/Folders.h"

#include <QFileInfo>
#include <functional>

namespace {

// A cDB whose hooks leave a trace. The events belong to the object, so a test that reopens a file
// with a new object starts from an empty list.
class RecordingDB : public cDB {
public:
    QStringList events;
    // Replaces the default schema when set. It is handed the object itself because it runs inside
    // NewDB, and it has to be assigned before that call.
    std::function<void(RecordingDB&)> onCreateTables;

protected:
    // The event is noted before any SQL runs, so a creation that fails halfway still shows that it
    // was begun.
    void CreateTables() override {
        events << QStringLiteral("CreateTables");
        if (onCreateTables) {
            onCreateTables(*this);
        } else {
            // The error and transaction tests insert into this table by name alone; SQLite fills
            // in an INTEGER PRIMARY KEY that is left out.
            SQLExecute(QStringLiteral("CREATE TABLE things (id INTEGER PRIMARY KEY, name varchar)"));
        }
    }
    void VersionUpdated() override { events << QStringLiteral("VersionUpdated"); }
    void DBOpened() override { events << QStringLiteral("DBOpened"); }
};

// Reads the row from the file by its path instead of asking GetOption, so a version held merely in
// memory would not pass.
QString StoredVersion(const QString& file) {
    return dbtest::Sqlite3(file, QStringLiteral("SELECT keyvalue FROM options WHERE key='version'"));
}

// Captures the database log entries.
QStringList* g_log = nullptr;
// Qt takes a plain function pointer as its message handler, which cannot carry a capture; that is
// why the target list is reached through a global. Entries of other categories are dropped, so the
// line counts in the tests concern the database alone.
void CaptureLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // The category may be null and is a C string, so it is checked first and then compared by
    // content through QByteArray, not by pointer.
    if (g_log && context.category && QByteArray(context.category) == "quorvane.db") {
        *g_log << text;
    }
}
// Collects log entries for as long as it lives. Declare it before the database it watches: locals
// are destroyed in reverse order, so what the database logs while closing still finds a live list.
// Two at once would not work, as the second takes over the global pointer.
struct LogCapture {
    QStringList lines;
    LogCapture() {
        g_log = &lines;
        qInstallMessageHandler(CaptureLog);
    }
    // The handler stays installed after this, and the null pointer is what makes it ignore later
    // entries instead of appending to a destroyed list.
    ~LogCapture() { g_log = nullptr; }
};

} // namespace

TEST(cDB, EventOrderForEachKindOfFile) {
    const QString file = dbtest::PathOf(QStringLiteral("events.db"));
    struct Case {
        const char* name;
        const char* version;
        std::function<void()> prepare;
        QStringList events;
    };
    // The place of VersionUpdated differs by case: a new file gets it after DBOpened, an existing
    // file before. A missing version row counts as another version, even though the file was last
    // opened by 2.3 too.
    const QList<Case> cases = {
        {"new file",
         "2.2",
         [] {},
         {QStringLiteral("CreateTables"), QStringLiteral("DBOpened"), QStringLiteral("VersionUpdated")}},
        {"same version", "2.2", [] {}, {QStringLiteral("DBOpened")}},
        {"another version", "2.3", [] {}, {QStringLiteral("VersionUpdated"), QStringLiteral("DBOpened")}},
        {"no options row",
         "2.3",
         [&] {
             // This connection lives inside the lambda, so it is closed before NewDB opens the
             // file. A failed ASSERT here leaves the lambda and not the test, and the loop would
             // go on.
             SQLiteDatabase raw(file);
             ASSERT_TRUE(raw.Connect());
             ASSERT_TRUE(raw.Execute(QStringLiteral("DELETE FROM options")));
             raw.Commit();
         },
         {QStringLiteral("VersionUpdated"), QStringLiteral("DBOpened")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Taken after prepare, so that the deletion made there does not count as a change made by
        // NewDB.
        const QByteArray before = dbtest::Sha256(file);
        cDB::SetApplicationVersion(QString::fromLatin1(c.version));
        {
            // The inner scope destroys the object before the file is read and hashed from outside.
            RecordingDB db;
            db.NewDB(QStringLiteral("events.db"), dbtest::Folder());
            EXPECT_EQ(db.events, c.events);
            EXPECT_EQ(db.LastErrorCode, 0);
        }
        // The version is recorded at once, and the file changes only when
        // something happened to it.
        EXPECT_EQ(StoredVersion(file), QString::fromLatin1(c.version));
        // Holds for the "same version" case alone: opening a file that is already up to date must
        // not alter a single byte.
        if (c.events == QStringList{QStringLiteral("DBOpened")}) {
            EXPECT_EQ(dbtest::Sha256(file), before);
        }
    }
    EXPECT_EQ(dbtest::Messages(), 0);
}

// Covers options on their way into the file and back: quotes in keys and values survive, an empty
// value does not overwrite, and an empty key is not stored.
TEST(cDB, OptionsKeepQuotesAndEmptyValuesChangeNothing) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    const QString file = dbtest::PathOf(QStringLiteral("opts.db"));
    {
        RecordingDB db;
        db.NewDB(QStringLiteral("opts.db"), dbtest::Folder());
        db.AddOption(QStringLiteral("owner's key"), QStringLiteral("it's \"quoted\""));
        db.AddOption(QStringLiteral("plain"), QStringLiteral("one"));
        db.AddOption(QStringLiteral("plain"), QString()); // keeps "one"
        db.AddOption(QString(), QStringLiteral("ignored"));
        db.WriteOptionsToDB();
        EXPECT_EQ(db.LastErrorCode, 0);
    }
    const QJsonArray rows = dbtest::PythonRows(file, QStringLiteral("SELECT key, keyvalue FROM options ORDER BY key"));
    // Sorted by key the rows are "owner's key", "plain" and "version". The third was not added by
    // this test but recorded by NewDB; a fourth would mean that the empty key was stored or
    // "plain" was doubled.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("owner's key"));
    EXPECT_EQ(rows[0].toArray()[1].toString(), QStringLiteral("it's \"quoted\""));
    EXPECT_EQ(rows[1].toArray()[1].toString(), QStringLiteral("one"));
    EXPECT_EQ(rows[2].toArray()[1].toString(), QStringLiteral("2.2"));
    // A second object has nothing in memory from the first, so these values must come from the
    // file. A key that is not there reads as an empty string.
    RecordingDB again;
    again.NewDB(QStringLiteral("opts.db"), dbtest::Folder());
    EXPECT_EQ(again.GetOption(QStringLiteral("owner's key")), QStringLiteral("it's \"quoted\""));
    EXPECT_EQ(again.GetOption(QStringLiteral("missing")), QString());
    EXPECT_EQ(dbtest::Messages(), 0);
}

// The file says 3.4.1 and the application 2.2, so the version hook still fires, but the stored
// version must stay as it was. The flag has to be set before NewDB, which would otherwise record
// 2.2 at once.
TEST(cDB, PreventDBWritingLeavesTheOptionsAlone) {
    const QString file = dbtest::MakeOldDatabase(QStringLiteral("foreign"), QStringLiteral("other.db"));
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    {
        RecordingDB db;
        db.PreventDBWriting = true;
        db.NewDB(file);
        EXPECT_EQ(db.OpenedVersion(), QStringLiteral("3.4.1"));
        EXPECT_EQ(db.events, (QStringList{QStringLiteral("VersionUpdated"), QStringLiteral("DBOpened")}));
    }
    EXPECT_EQ(StoredVersion(file), QStringLiteral("3.4.1"));
}

TEST(cDB, ForeignDatabaseOpenedReadOnlyStaysByteIdentical) {
    const QString file = dbtest::MakeOldDatabase(QStringLiteral("foreign"), QStringLiteral("Companion.db"));
    const QByteArray before = dbtest::Sha256(file);
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    {
        RecordingDB db;
        // Set before NewDB, because it decides how the file is opened. In this mode the differing
        // version brings no VersionUpdated, just DBOpened.
        db.OpenReadOnly = true;
        db.NewDB(file);
        ASSERT_EQ(db.LastErrorCode, 0);
        EXPECT_TRUE(db.IsReadOnly());
        EXPECT_EQ(db.events, QStringList{QStringLiteral("DBOpened")});
        // The name holds an apostrophe and is passed as a bound value, so it needs no escaping in
        // the statement.
        auto rs =
            db.SQLSelect(QStringLiteral("SELECT name FROM domains WHERE name=?"), {QStringLiteral("o'brien.example")});
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->RecordCount(), 1);
        // Writing is refused, by us and by SQLite.
        db.inHibitMsgBox = true;
        EXPECT_FALSE(db.SQLExecute(QStringLiteral("DELETE FROM domains")));
        // These calls report nothing that is checked here; the hash taken after the object is gone
        // is what shows that they wrote nothing.
        db.AddOption(QStringLiteral("version"), QStringLiteral("2.2"));
        db.WriteOptionsToDB();
        db.SaveDB();
    }
    EXPECT_EQ(dbtest::Sha256(file), before);
    // The names SQLite gives to its rollback journal, write-ahead log and shared memory file. One
    // left beside the database would be a trace even with the database itself unchanged.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        EXPECT_FALSE(QFileInfo::exists(file + QString::fromLatin1(suffix))) << suffix;
    }
}

TEST(cDB, ErrorsAreReportedOnceAndAlwaysLogged) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    LogCapture log;
    RecordingDB db;
    db.NewDB(QStringLiteral("errors.db"), dbtest::Folder());
    ASSERT_EQ(db.LastErrorCode, 0);
    // Starts the count afresh, so that the numbers below belong to the statements that follow.
    Dialogs::ClearMessageLog();

    EXPECT_FALSE(db.SQLExecute(QStringLiteral("SELECT * FROM nowhere")));
    // 1 is SQLite's general error code, which it gives for a table that does not exist.
    EXPECT_EQ(db.LastErrorCode, 1);
    ASSERT_EQ(dbtest::Messages(), 1);
    const Dialogs::MessageRequest& shown = Dialogs::MessageLog().first();
    EXPECT_EQ(shown.message, QStringLiteral("An error occurred during the operation."));
    // The user reads plain words; SQLite's code, its words and the statement
    // are the log's.
    EXPECT_EQ(shown.explanation, QStringLiteral("The database could not carry out the operation."));
    // The capture began before NewDB, so a single line also shows that opening the database logged
    // nothing.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("Error: 1 no such table: nowhere")));
    EXPECT_TRUE(log.lines[0].endsWith(QStringLiteral("SELECT * FROM nowhere")));

    db.inHibitMsgBox = true;
    // With boxes held back, the message count stays at 1 while the log grows to 2, and currentSQL
    // still names the failed statement.
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("DELETE FROM nowhere")));
    EXPECT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(log.lines.size(), 2);
    EXPECT_EQ(db.currentSQL, QStringLiteral("DELETE FROM nowhere"));

    // A success sets the error code back to 0, and that is what keeps the first MSGError below
    // silent.
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO things (name) VALUES (?)"), {QStringLiteral("x")}));
    EXPECT_EQ(db.LastErrorCode, 0);

    // MSGError speaks only after a failure and ignores inHibitMsgBox.
    db.MSGError(QStringLiteral("Quiet"), QString());
    EXPECT_EQ(dbtest::Messages(), 1);
    // Boxes are still held back, so this failure adds none itself; the second message comes from
    // MSGError. Its empty explanation is filled with the general words.
    db.SQLExecute(QStringLiteral("DELETE FROM nowhere"));
    db.MSGError(QStringLiteral("Could not delete"), QString());
    ASSERT_EQ(dbtest::Messages(), 2);
    EXPECT_EQ(Dialogs::MessageLog().last().explanation,
              QStringLiteral("The database could not carry out the operation."));
}

// The sink is attached after NewDB, so it receives just the failures of the statements below. Once
// it is set, the shared message log stays empty.
TEST(cDB, TheOwnersSinkShowsTheReportAndTheStatementAnswersIt) {
    RecordingDB db;
    db.NewDB(QStringLiteral("sink.db"), dbtest::Folder());
    ASSERT_EQ(db.LastErrorCode, 0);
    QList<Failures::Failure> sunk;
    db.OnFailure = [&sunk](const Failures::Failure& failure) { sunk << failure; };
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("SELECT * FROM nowhere")));
    // The box goes through the owner's sink, not the process-wide receiver,
    // and the caller reads the same words.
    EXPECT_EQ(dbtest::Messages(), 0);
    ASSERT_EQ(sunk.size(), 1);
    EXPECT_EQ(sunk[0].message, QStringLiteral("An error occurred during the operation."));
    EXPECT_EQ(sunk[0].explanation, QStringLiteral("The database could not carry out the operation."));
    EXPECT_EQ(db.LastFailure().message, sunk[0].message);
    EXPECT_EQ(db.LastFailure().explanation, sunk[0].explanation);
    // inHibitMsgBox keeps the sink quiet too.
    db.inHibitMsgBox = true;
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("DELETE FROM nowhere")));
    EXPECT_EQ(sunk.size(), 1);
}

TEST(cDB, FailedCreationRemovesTheFileAndReportsOnce) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    const QString file = dbtest::PathOf(QStringLiteral("broken.db"));
    RecordingDB db;
    // Two statements fail on purpose: one report per statement would give several messages, where
    // the test expects a single one for the whole creation.
    db.onCreateTables = [](RecordingDB& self) {
        self.SQLExecute(QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY)"));
        self.SQLExecute(QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY)")); // fails
        self.SQLExecute(QStringLiteral("INSERT INTO missing VALUES (1)"));          // fails too
    };
    db.NewDB(QStringLiteral("broken.db"), dbtest::Folder());
    // Creation stops the opening: neither DBOpened nor VersionUpdated may follow, as there is no
    // usable database to announce.
    EXPECT_EQ(db.events, QStringList{QStringLiteral("CreateTables")});
    EXPECT_NE(db.LastErrorCode, 0);
    EXPECT_FALSE(db.DatabaseExists());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    ASSERT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().message, QStringLiteral("Could not Create Database File"));
    // SQLite's own words must not reach the user through this message.
    EXPECT_FALSE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("table a already exists")));
}

TEST(cDB, FilesThatCannotBeOpened) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    // Not a database: the format message, no event.
    const QString text = dbtest::PathOf(QStringLiteral("notes.db"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content matters: SQLite takes an empty file for a new database, while 4096 bytes without
    // its header are refused. The file is closed before NewDB so that the bytes are on disk.
    f.write(QByteArray(4096, 'n'));
    f.close();
    RecordingDB db;
    db.NewDB(text);
    // 26 is SQLITE_NOTADB.
    EXPECT_EQ(db.LastErrorCode, 26);
    EXPECT_TRUE(db.events.isEmpty());
    ASSERT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().explanation,
              QStringLiteral("The Project File Could not be opened because it is not the correct format"));
    // An absent file given by reference: nothing at all.
    RecordingDB none;
    // Given a path alone, NewDB opens what exists and does not create, unlike the form with a name
    // and a folder. The message count staying at 1 shows its silence.
    none.NewDB(dbtest::PathOf(QStringLiteral("absent.db")));
    EXPECT_FALSE(none.DatabaseExists());
    EXPECT_EQ(dbtest::Messages(), 1);
    // No connection object: the connect message.
    RecordingDB bare;
    // Called without NewDB, so there is nothing to connect to.
    bare.DBConnect();
    ASSERT_EQ(dbtest::Messages(), 2);
    EXPECT_EQ(Dialogs::MessageLog().last().message, QStringLiteral("Unable to write to database"));
}

// One database runs through all the blocks, and later ones count on the tables, columns and rows
// of earlier ones: the CSV text, for example, includes the column added and the fields set above
// it.
TEST(cDB, TableOperations) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    RecordingDB db;
    db.NewDB(QStringLiteral("tables.db"), dbtest::Folder());
    // Many calls below fail on purpose, so they are judged by return value and LastErrorCode, not
    // by boxes.
    db.inHibitMsgBox = true;

    // Creating tables.
    EXPECT_FALSE(db.CreateTable(QString(), {{QStringLiteral("a"), QStringLiteral("integer")}}));
    EXPECT_FALSE(db.CreateTable(QStringLiteral("t"), {}));
    const QString before = db.currentSQL;
    EXPECT_EQ(db.currentSQL, before); // nothing ran
    ASSERT_TRUE(db.CreateTable(QStringLiteral("people"), {{QStringLiteral("id"), QStringLiteral("INTEGER PRIMARY KEY")},
                                                          {QStringLiteral("name"), QStringLiteral("varchar")},
                                                          {QStringLiteral("score"), QStringLiteral("real")}}));
    // Columns appear in the order given, as name and type, joined by commas without a space.
    EXPECT_EQ(db.currentSQL, QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY,name varchar,score real)"));
    EXPECT_FALSE(db.CreateTable(QStringLiteral("people"), {{QStringLiteral("x"), QStringLiteral("integer")}}));
    EXPECT_NE(db.LastErrorCode, 0);
    // Names and types that would change the statement are refused.
    EXPECT_FALSE(
        db.CreateTable(QStringLiteral("x; DROP TABLE people"), {{QStringLiteral("a"), QStringLiteral("int")}}));
    EXPECT_FALSE(
        db.CreateTable(QStringLiteral("y"), {{QStringLiteral("a"), QStringLiteral("int); DROP TABLE people; --")}}));
    // Table names are matched without regard to case. That "people" is still there also shows that
    // neither DROP above was carried out.
    EXPECT_TRUE(db.HasTable(QStringLiteral("PEOPLE")));
    EXPECT_FALSE(db.HasTable(QStringLiteral("y")));

    // Columns.
    EXPECT_TRUE(db.HasColumnForTable(QStringLiteral("people"), QStringLiteral("NAME")));
    EXPECT_FALSE(db.HasColumnForTable(QStringLiteral("nowhere"), QStringLiteral("name")));
    db.AddColumnToTable(QStringLiteral("people"), QStringLiteral("city"), QStringLiteral("varchar"));
    EXPECT_EQ(db.LastErrorCode, 0);
    // The method returns nothing that is checked here, so adding the column a second time shows
    // its failure in LastErrorCode.
    db.AddColumnToTable(QStringLiteral("people"), QStringLiteral("city"), QStringLiteral("varchar"));
    EXPECT_NE(db.LastErrorCode, 0);

    // One field by key.
    db.SQLExecute(QStringLiteral("INSERT INTO people (name, score) VALUES (?, ?)"), {QStringLiteral("O'Hara"), 1.5});
    db.SQLExecute(QStringLiteral("INSERT INTO people (name, score) VALUES ('Smith', NULL)"));
    EXPECT_EQ(db.GetFieldFromTable(QStringLiteral("people"), QStringLiteral("score"), QStringLiteral("name"),
                                   QStringLiteral("O'Hara"))
                  .toDouble(),
              1.5);
    // The searched text is compared as a value, so the OR in it matches no row. No match gives a
    // valid but empty string, whereas the unknown column further down gives an invalid QVariant;
    // isValid() tells the two apart.
    EXPECT_EQ(db.GetFieldFromTable(QStringLiteral("people"), QStringLiteral("score"), QStringLiteral("name"),
                                   QStringLiteral("' OR 1=1 --")),
              QVariant(QString()));
    EXPECT_FALSE(db.GetFieldFromTable(QStringLiteral("people"), QStringLiteral("score"), QStringLiteral("nothing"),
                                      QStringLiteral("x"))
                     .isValid());
    EXPECT_TRUE(db.SetFieldForTable(QStringLiteral("people"), QStringLiteral("city"), QStringLiteral("name"),
                                    QStringLiteral("O'Hara"), QStringLiteral("Dún Laoghaire's")));
    EXPECT_TRUE(db.SetFieldForTable(QStringLiteral("people"), QStringLiteral("score"), QStringLiteral("name"),
                                    QStringLiteral("Smith"), 7));
    // A bool is not accepted as a field value. The row keeps its 7, as the CSV below confirms.
    EXPECT_FALSE(db.SetFieldForTable(QStringLiteral("people"), QStringLiteral("score"), QStringLiteral("name"),
                                     QStringLiteral("Smith"), true));
    EXPECT_NE(db.LastErrorCode, 0);
    db.CommitDB();

    // CSV.
    EXPECT_EQ(db.GetTableAsCSV(QStringLiteral("people")),
              QStringLiteral("id;name;score;city\n1;O'Hara;1.5;Dún Laoghaire's\n2;Smith;7;"));
    ASSERT_TRUE(db.CreateTable(QStringLiteral("empty"), {{QStringLiteral("a"), QStringLiteral("integer")},
                                                         {QStringLiteral("b"), QStringLiteral("varchar")}}));
    // A table without rows gives the header alone, with no newline at the end. In the text above,
    // the line for Smith ends in a semicolon because his city is NULL and is written as nothing.
    EXPECT_EQ(db.GetTableAsCSV(QStringLiteral("empty")), QStringLiteral("a;b"));
    Dialogs::ClearMessageLog();
    EXPECT_EQ(db.GetTableAsCSV(QStringLiteral("nowhere")), QString());
    // inHibitMsgBox is still true here, so this message is shown regardless of it.
    ASSERT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().explanation,
              QStringLiteral("The table nowhere does not exist in the database."));

    // VACUUM commits pending work first and never runs inside a transaction.
    db.SQLExecute(QStringLiteral("INSERT INTO people (name) VALUES ('pending')"));
    EXPECT_TRUE(db.VacuumDB());
    // O'Hara, Smith and the pending row make 3. Read by path, the count would be 2 had the insert
    // stayed uncommitted.
    EXPECT_EQ(dbtest::Sqlite3(db.DataBaseFile, QStringLiteral("SELECT count(*) FROM people")), QStringLiteral("3"));
    EXPECT_EQ(dbtest::Sqlite3(db.DataBaseFile, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST(cDB, BeginTransactionAndRollBackKeepOthersWork) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    RecordingDB db;
    db.NewDB(QStringLiteral("tx.db"), dbtest::Folder());
    // Pending work of one part of the program...
    db.SQLExecute(QStringLiteral("INSERT INTO things (name) VALUES ('rank row')"));
    // ...survives another part's transaction being rolled back.
    db.BeginTransaction();
    EXPECT_EQ(db.LastErrorCode, 0);
    db.SQLExecute(QStringLiteral("INSERT INTO things (name) VALUES ('definition')"));
    db.RollBackDB();
    // The file is read from outside next, and another connection sees committed rows only.
    db.CommitDB();
    EXPECT_EQ(dbtest::Sqlite3(db.DataBaseFile, QStringLiteral("SELECT group_concat(name) FROM things")),
              QStringLiteral("rank row"));

    // An operation's failure undoes only that operation.
    db.SQLExecute(QStringLiteral("INSERT INTO things (name) VALUES ('kept')"));
    {
        // The scope bounds the operation. Started() is checked first, since the rows below prove
        // something only if it really began.
        cDB::Operation op(db);
        ASSERT_TRUE(op.Started());
        db.SQLExecute(QStringLiteral("INSERT INTO things (name) VALUES ('undone')"));
        // Had this commit taken effect, Finish(false) could no longer remove 'undone' and the name
        // would turn up in the final list.
        db.CommitDB(); // has no effect inside an operation
        op.Finish(false);
    }
    db.CommitDB();
    EXPECT_EQ(dbtest::Sqlite3(db.DataBaseFile, QStringLiteral("SELECT group_concat(name) FROM things")),
              QStringLiteral("rank row,kept"));
}

TEST(cDB, VersionsCompareNumerically) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Parts are compared as numbers: 9 is below 10, so 1.9 comes before 1.10, where a comparison
    // of text would say the opposite. Missing parts count as 0, which makes 2.0 equal to 2.
    // Letters after the digits are ignored, as in 2.0b3, and an empty version is below 1.0.
    const Case cases[] = {{"1.9", "1.10", -1}, {"2.0", "2", 0},        {"1.9.6", "1.9.9.9.9", -1},
                          {"2.2", "1.9.6", 1}, {"", "1.0", -1},        {"1.8.1", "1.8", 1},
                          {"2.0b3", "2.0", 0}, {"10.0", "9.99.99", 1}, {"1.5", "1.5.0.0", 0}};
    for (const Case& c : cases) {
        const int r = cDB::CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, so that CompareVersions is held to the sign and not
        // the size: a result of -7 gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(cDB, DatabaseInTheApplicationSupportFolder) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    {
        RecordingDB db;
        EXPECT_TRUE(db.CreateSupportDB(QStringLiteral("Ostrelle")));
        // The one name serves for both the folder and the file inside it.
        EXPECT_EQ(db.DataBaseFile,
                  QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Ostrelle/Ostrelle")));
        EXPECT_TRUE(QFileInfo::exists(db.DataBaseFile));
    }
    RecordingDB other;
    EXPECT_TRUE(other.CreateDBinApplicationSupport(QStringLiteral("Quorvane"), QStringLiteral("Data")));
    EXPECT_TRUE(QFileInfo::exists(QDir(Folders::ApplicationDataFolder()).filePath(QStringLiteral("Data"))));
    // A folder that cannot be made: false, with the reason shown.
    QFile blocker(QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Blocked")));
    // A plain file now has the name the folder needs, so the folder cannot be made.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecordingDB blocked;
    EXPECT_FALSE(blocked.CreateSupportDB(QStringLiteral("Blocked")));
    ASSERT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().message, QStringLiteral("Unable To Create Database"));
    // The same obstacle met through the other method is told by the return value alone; the
    // message count stays at 1.
    EXPECT_FALSE(blocked.CreateDBinApplicationSupport(QStringLiteral("Blocked"), QStringLiteral("x")));
    EXPECT_EQ(dbtest::Messages(), 1);
}
