// The database optimisation without its window: the kept count typed in, the
// plain reasons for SQLite's failures, a missing or damaged file, the space a
// compaction refused by a full disk gives back, writes of other connections
// during the compaction, a database file that is a link, copies a kill left.
// The window's road and a full disk are tested in tests/ui/windows.

#include "ChildLines.h"
#include "DbTestSupport.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include "db/DatabaseOptimizer.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(DatabaseOptimizer, KeepCountAndPlainReasons) {
    const std::pair<const char*, int> counts[] = {{"", 0},    {"0", 0},  {"00", 0}, {"1", 1}, {"05", 5}, {"99", 99},
                                                  {"100", 0}, {"-1", 0}, {" 5", 0}, {"x", 0}, {"٣", 0}};
    for (const auto& [text, n] : counts) {
        EXPECT_EQ(DatabaseOptimizer::KeepCount(QString::fromUtf8(text)), n) << text;
    }
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_FULL, QString()).contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_IOERR_WRITE, QString()).contains(QStringLiteral("disk")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_BUSY, QString()).contains(QStringLiteral("in use")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_ERROR, QStringLiteral("no such table: checks"))
                    .contains(QStringLiteral("no such table")));
}

TEST(DatabaseOptimizer, ADamagedOrMissingFileIsReported) {
    const QString missing = QDir(qvtest::Home()).filePath(QStringLiteral("nothing/here.db"));
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(missing, 5, -1);
    EXPECT_FALSE(out.removed);
    EXPECT_TRUE(out.error.startsWith(QStringLiteral("Nothing was removed."))) << out.error.toStdString();

    const QString junk = QDir(qvtest::Home()).filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    out = DatabaseOptimizer::Run(junk, 5, -1);
    EXPECT_FALSE(out.removed);
    EXPECT_FALSE(out.error.isEmpty());
    QFile again(junk);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(8192, 'x')) << "left as it was";
}

// The compaction refused by a full disk (its copy of the file goes through
// the log) leaves the file as the removal left it, and the pages of the copy
// it wrote go back to the disk before the optimisation returns: on a disk of
// its own, which tells its free space to every program as a full disk does.
TEST(DatabaseOptimizer, ACompactionRefusedByAFullDiskGivesTheDiskItsSpaceBack) {
    qvtest::SmallDisk disk(dbtest::PathOf(QStringLiteral("small")), qint64(160) << 20);
    ASSERT_TRUE(disk.Mounted());
    // The program's own connection stays open, as it does while the window
    // optimises: the log lives on after the optimisation's connection closes.
    auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), disk.Folder());
    ASSERT_TRUE(db->CommitDB());
    const QString file = db->DataBaseFile;
    // Some 20 MB of results, all ranked in the top 50: nothing is removed.
    qvtest::SqliteQuery(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE "
                                             "i<99999) INSERT INTO checks (keywordId, found, urlId, seId, rank, title, "
                                             "foundurl, dateChecked) SELECT 1+i/50, 0, 1, 1, 1+i%50, 'Title '||i||' "
                                             "'||hex(randomblob(60)), 'http://r'||(i%50)||'.example/', "
                                             "'2024-02-01 09:00:00' FROM n; PRAGMA wal_checkpoint(TRUNCATE);"));
    const QString before = qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks"));
    const QString wal = file + QStringLiteral("-wal");
    ASSERT_TRUE(disk.FillLeaving(qvtest::SmallDisk::kLeftWhenFull));
    const qint64 freeBefore = disk.FreeBytes();

    const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 99, -1);
    EXPECT_TRUE(out.removed);
    EXPECT_EQ(out.rowsRemoved, 0);
    EXPECT_FALSE(out.compacted);
    // The disk is named by the folder that holds the database.
    EXPECT_TRUE(out.error.contains(WriteFailure::kDiskFull().arg(disk.Folder()))) << out.error.toStdString();
    EXPECT_LE(QFileInfo(wal).size(), SQLiteCheckpoints::kWalSizeLimit);
    EXPECT_GE(disk.FreeBytes(), freeBefore - qvtest::SmallDisk::kLogIndexGrowth) << "the disk has the log's space back";
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks")), before);
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A rank database of 100,000 results of other sites (ranks 1 to 100 at
// 1,000 keywords' checks, titles of a real page's length): made once for the
// run of this program, copied to the path for each case. Keeping the top 50
// halves it.
void CopyOfResultsFile(const QString& path) {
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ostrelle"));
    if (!QFileInfo::exists(file)) {
        {
            auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), folder.path());
            ASSERT_TRUE(db->CloseDB());
        }
        qvtest::SqliteQuery(
            file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<99999) "
                                 "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                 "dateChecked) SELECT 1+i/100, 0, 1, 1, 1+i%100, 'The title of another site''s "
                                 "page, number '||i, 'http://www.other'||(i%100)||'.example/a/page/'||i||'.html', "
                                 "'2024-02-01 09:00:00' FROM n; PRAGMA wal_checkpoint(TRUNCATE);"));
    }
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(file, path));
}

// The results' count and the websites added to the file's own.
QString RowsOf(const QString& file) {
    return qvtest::SqliteQuery(file, QStringLiteral("SELECT (SELECT count(*) FROM checks)||'/'||(SELECT "
                                                    "ifnull(group_concat(url), '') FROM (SELECT url FROM urls WHERE "
                                                    "id>(SELECT min(id) FROM urls) ORDER BY id))"));
}

// Another connection (of this process, on a thread of its own, as another
// program's would be) that adds a website (or runs the statement given) and
// commits, waiting for the write lock as long as it is held; `waiting` is set
// once it waits.
class OtherWriter {
public:
    OtherWriter(const QString& file, const QString& url, const QByteArray& statement = QByteArray()) {
        thread_ = std::thread([this, file, url, statement] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_handler(
                db,
                [](void* self, int count) {
                    static_cast<OtherWriter*>(self)->waiting.store(true);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return count < qvtest::kHangMs / 2 ? 1 : 0;
                },
                this);
            const QByteArray sql =
                statement.isEmpty() ? "INSERT INTO urls (url) VALUES ('" + url.toUtf8() + "')" : statement;
            rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
            done.store(true);
        });
    }
    ~OtherWriter() { Join(); }
    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::atomic<bool> waiting{false};
    std::atomic<bool> done{false};
    int rc = -1;

private:
    std::thread thread_;
};

// Another connection commits while the file is compacted: as the copy
// begins, midway through its statement (each held there until the
// other connection waits for the lock or, for the sqlite3 tool, has ended),
// and just before the copy takes the file's place (it commits and closes in
// the instant the compaction's lock is let go). Afterwards the row is in the
// file, and the optimisation either compacted the file with it or says
// plainly why it did not; the removal is whole either way.
TEST(DatabaseOptimizer, AWriteOfAnotherConnectionDuringTheCompactionIsKept) {
    enum class When { CopyBegins, CopyMidway, ProgramDuringCopy, EndsInTheInstant, BeforeTheRename };
    struct Case {
        const char* name;
        When when;
        const char* says; // what the user reads when the file was not compacted
    };
    // A writer waiting for the lock takes it as the compaction lets it go, and
    // the compaction then finds it open, or, once it has committed and
    // closed, its write.
    const char* const openOrWritten = "has the database open|Another program wrote to the database";
    const Case cases[] = {
        {"as the copy begins", When::CopyBegins, openOrWritten},
        {"midway through the copy", When::CopyMidway, openOrWritten},
        {"the sqlite3 tool during the copy", When::ProgramDuringCopy, nullptr},
        // Waiting from midway through the copy, it takes the lock as the
        // compaction lets it go, commits and closes before the compaction
        // looks again (as on a busy machine).
        {"waiting, it commits and closes in the instant", When::EndsInTheInstant,
         "Another program wrote to the database"},
        {"just before the rename", When::BeforeTheRename, "Another program wrote to the database"},
    };
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    const QString url = QStringLiteral("http://written.meanwhile.example/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyOfResultsFile(file);
        const QString removedWhole = qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks WHERE "
                                                                              "rank<=50"));
        std::unique_ptr<OtherWriter> writer;
        QByteArray toolOut;
        QByteArray toolErr;
        int toolRc = -1;
        int turns = 0;
        DatabaseOptimizer::Control control;
        control.compacting = [&](const std::atomic<bool>&) {
            // Midway: the copy's statement has taken ten of its turns (of some
            // twenty on this file).
            const bool midway = c.when == When::CopyMidway || c.when == When::EndsInTheInstant;
            if (writer || toolRc != -1 || (midway && ++turns < 10)) {
                return;
            }
            if (c.when == When::ProgramDuringCopy) {
                toolRc = qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                            {file, QStringLiteral("INSERT INTO urls (url) VALUES ('%1')").arg(url)},
                                            &toolOut, &toolErr);
            } else if (c.when != When::BeforeTheRename) {
                writer = std::make_unique<OtherWriter>(file, url);
                ASSERT_TRUE(qvtest::WaitUntil([&] { return writer->waiting.load() || writer->done.load(); }));
            }
        };
        control.beforeTakingAlone = [&] {
            if (c.when == When::EndsInTheInstant) {
                ASSERT_TRUE(writer);
                writer->Join();
            }
            if (c.when == When::BeforeTheRename) {
                OtherWriter now(file, url);
                now.Join();
                EXPECT_EQ(now.rc, SQLITE_OK);
            }
        };
        DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1, nullptr, control);
        if (writer) {
            writer->Join();
            EXPECT_EQ(writer->rc, SQLITE_OK) << "the other connection commits once the lock is let go";
        }
        EXPECT_TRUE(out.removed);
        const bool written = c.when != When::ProgramDuringCopy || toolRc == 0;
        if (c.when == When::ProgramDuringCopy) {
            // Refused while the compaction holds the lock: nothing committed.
            EXPECT_TRUE(toolRc == 0 || toolErr.contains("locked")) << toolErr.constData();
        }
        if (out.compacted) {
            EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
            EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
        } else {
            ASSERT_NE(c.says, nullptr) << out.error.toStdString();
            const QStringList says = QString::fromLatin1(c.says).split(QLatin1Char('|'));
            EXPECT_TRUE(std::any_of(says.begin(), says.end(), [&](const QString& s) { return out.error.contains(s); }))
                << out.error.toStdString();
            EXPECT_TRUE(out.error.startsWith(QStringLiteral("The old results were removed")))
                << out.error.toStdString();
        }
        EXPECT_EQ(RowsOf(file), removedWhole + QStringLiteral("/") + (written ? url : QString()))
            << "every committed write is in the file";
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(QDir(dbtest::Folder()).entryList({QStringLiteral("Ostrelle.compacting*")}), QStringList());
    }
}

// Another program's write in the instant the compaction lets its lock go that
// changes one row in place (no page of the file's header): the compaction
// sees it as it takes the file alone, keeps it, and says so.
TEST(DatabaseOptimizer, AWriteInPlaceInTheInstantBeforeTheRenameIsKept) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    CopyOfResultsFile(file);
    const QString kept = qvtest::SqliteQuery(file, QStringLiteral("SELECT max(id) FROM checks WHERE rank<=50"));
    DatabaseOptimizer::Control control;
    control.beforeTakingAlone = [&] {
        OtherWriter now(file, QString(),
                        "UPDATE checks SET rank=rank WHERE id=" + kept.toUtf8() +
                            "; UPDATE checks SET title='changed meanwhile' WHERE id=" + kept.toUtf8());
        now.Join();
        EXPECT_EQ(now.rc, SQLITE_OK);
    };
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1, nullptr, control);
    EXPECT_TRUE(out.removed);
    EXPECT_FALSE(out.compacted);
    EXPECT_TRUE(out.error.contains(QStringLiteral("Another program wrote to the database"))) << out.error.toStdString();
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT title FROM checks WHERE id=%1").arg(kept)),
              QStringLiteral("changed meanwhile"))
        << "the write is in the file";
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(QDir(dbtest::Folder()).entryList({QStringLiteral("Ostrelle.compacting*")}), QStringList());
}

// Another program opens the file in the instant the compaction holds it
// alone, before the copy takes its place, and waits for the lock: once the
// lock is let go its connection names the replaced file, which no one reads
// again, and SQLite refuses its write there (the file was moved since it was
// opened). Nothing that program was told was stored is missing from the file.
TEST(DatabaseOptimizer, AWriterWaitingThroughTheRenameIsRefusedNotLost) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    CopyOfResultsFile(file);
    const QString url = QStringLiteral("http://waited-through-the-rename.test");
    std::unique_ptr<OtherWriter> writer;
    DatabaseOptimizer::Control control;
    control.afterTakingAlone = [&] {
        writer = std::make_unique<OtherWriter>(file, url);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return writer->waiting.load() || writer->done.load(); }));
        EXPECT_FALSE(writer->done.load()) << "the file is held alone";
    };
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1, nullptr, control);
    ASSERT_TRUE(writer);
    writer->Join();
    EXPECT_TRUE(out.compacted) << out.error.toStdString();
    const QString stored =
        qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM urls WHERE url='%1'").arg(url));
    if (writer->rc == SQLITE_OK) {
        EXPECT_EQ(stored, QStringLiteral("1")) << "a write its program was told was stored is in the file";
    } else {
        EXPECT_EQ(writer->rc, SQLITE_READONLY) << "refused as a moved file";
        EXPECT_EQ(stored, QStringLiteral("0"));
    }
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
}

// The database file is a link to a file in another folder (a user who keeps
// the data on another disk): a reader holding the real file refuses the move,
// the removal kept; without it the real file is compacted where it is,
// keeping its mode and group, and the link stays a link to it. No copy is
// left in either folder.
TEST(DatabaseOptimizer, ALinkedFileIsCompactedWhereItIsAndAReaderOfItRefusesTheMove) {
    const QString data = dbtest::PathOf(QStringLiteral("data"));
    const QString elsewhere = dbtest::PathOf(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString real = QDir(elsewhere).filePath(QStringLiteral("Ostrelle"));
    const QString link = QDir(data).filePath(QStringLiteral("Ostrelle"));
    CopyOfResultsFile(real);
    ASSERT_TRUE(QFile::link(real, link));
    // A group other than the file's owner's, and the owner's and group's
    // reading, as a user may have set them.
    const struct group* users = ::getgrnam("users");
    const gid_t group = users ? users->gr_gid : 100;
    ASSERT_EQ(::chown(QFile::encodeName(real).constData(), ::getuid(), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    const QString removedWhole =
        qvtest::SqliteQuery(real, QStringLiteral("SELECT count(*) FROM checks WHERE rank<=50")) + QStringLiteral("/");
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &before), 0);

    // A reader of the real file, by its own name, in a read of its own.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(real).constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM checks", nullptr, nullptr, nullptr), SQLITE_OK);
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(link, 50, -1);
    EXPECT_TRUE(out.removed);
    EXPECT_FALSE(out.compacted);
    EXPECT_TRUE(out.error.contains(QStringLiteral("has the database open"))) << out.error.toStdString();
    struct stat held {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &held), 0);
    EXPECT_EQ(held.st_ino, before.st_ino) << "not moved";
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(reader);
    EXPECT_EQ(RowsOf(real), removedWhole);

    out = DatabaseOptimizer::Run(link, 50, -1);
    EXPECT_TRUE(out.compacted) << out.error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the real file compacted";
    EXPECT_LT(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(RowsOf(link), removedWhole);
    EXPECT_EQ(qvtest::SqliteQuery(real, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("Ostrelle")});
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("Ostrelle")});
}

// Every name a copy could take is taken by a file the program did not make:
// the user is told the last name tried, and none of them is touched.
TEST(DatabaseOptimizer, EveryNameForTheCopyTakenIsToldByTheLastNameAndNoneTouched) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    CopyOfResultsFile(file);
    for (int n = 1; n < 100; ++n) {
        QFile taken(file + QStringLiteral(".compacting") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("not the program's");
    }
    const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1);
    EXPECT_TRUE(out.removed);
    EXPECT_FALSE(out.compacted);
    EXPECT_TRUE(out.error.contains(QDir::toNativeSeparators(file) + QStringLiteral(".compacting-99 and every name")))
        << out.error.toStdString();
    const QStringList names = QDir(dbtest::Folder()).entryList({QStringLiteral("Ostrelle.*")});
    EXPECT_EQ(names.size(), 99) << names.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : names) {
        QFile f(dbtest::PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("not the program's")) << name.toStdString();
    }
}

constexpr char kKilledFile[] = "QV_OPTIMIZE_KILLED_FILE";

// Killed (SIGKILL) while the copy is written, in a child that runs the
// optimisation: the copy it left is removed by the start's look at the file
// (RemoveLeftCopies), and by the next optimisation, or named to the user
// while it cannot be removed; a file of the same kind of name the program did
// not make stays as it is.
TEST(DatabaseOptimizer, ACopyLeftByAKillIsRemovedByTheNextStartOrOptimisation) {
    if (qEnvironmentVariableIsSet(kKilledFile)) {
        // The child: held in the copy's statement at its tenth turn (most of
        // the copy in its page cache, the copy and its journal made), until
        // killed.
        DatabaseOptimizer::Control control;
        const QString file = QString::fromUtf8(qgetenv(kKilledFile));
        int turns = 0;
        control.compacting = [&](const std::atomic<bool>&) {
            if (++turns == 10) {
                std::printf("copying\n");
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::milliseconds(qvtest::kHangMs));
            }
        };
        const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1, nullptr, control);
        std::printf("ended: %s\n", out.error.toUtf8().constData());
        return;
    }
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    // The last: the copy cannot be removed (made immutable: not even its
    // owner may remove it), so the next optimisation names it to the user;
    // once it can be, the start removes it.
    enum class Next { Start, Optimisation, UnremovableThenStart };
    for (const Next next : {Next::Start, Next::Optimisation, Next::UnremovableThenStart}) {
        SCOPED_TRACE(next == Next::Start          ? "the start"
                     : next == Next::Optimisation ? "the next optimisation"
                                                  : "a copy that cannot be removed");
        CopyOfResultsFile(file);
        QFile mine(file + QStringLiteral(".compacting-7"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the user's");
        mine.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKilledFile), file);
        child.setProcessEnvironment(env);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DatabaseOptimizer.ACopyLeftByAKillIsRemovedByTheNextStartOrOptimisation")});
        QByteArray said;
        ASSERT_TRUE(qvtest::WaitForChildLine(child, said, "copying\n"))
            << said.constData() << child.readAllStandardError().constData();
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
        ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral(".compacting"))) << "the kill left a copy";
        const QString removedWhole =
            qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks WHERE rank<=50"));
        const QString left = file + QStringLiteral(".compacting");
        if (next == Next::Start) {
            EXPECT_EQ(DatabaseOptimizer::RemoveLeftCopies(file), QStringList());
        } else if (next == Next::Optimisation) {
            const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1);
            EXPECT_TRUE(out.compacted) << out.error.toStdString();
            EXPECT_TRUE(out.left.isEmpty());
        } else {
            const QString chattr = qvtest::RequireTool(QStringLiteral("chattr"));
            ASSERT_EQ(qvtest::RunProgram(chattr, {QStringLiteral("+i"), left}), 0);
            EXPECT_EQ(DatabaseOptimizer::RemoveLeftCopies(file), QStringList{QDir::toNativeSeparators(left)});
            const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1);
            EXPECT_TRUE(out.compacted) << out.error.toStdString();
            EXPECT_EQ(out.left, QStringList{QDir::toNativeSeparators(left)});
            EXPECT_TRUE(DatabaseOptimizer::LeftCopiesNotice(out).contains(QDir::toNativeSeparators(left)))
                << DatabaseOptimizer::LeftCopiesNotice(out).toStdString();
            ASSERT_EQ(qvtest::RunProgram(chattr, {QStringLiteral("-i"), left}), 0);
            EXPECT_EQ(DatabaseOptimizer::RemoveLeftCopies(file), QStringList());
        }
        EXPECT_EQ(QDir(dbtest::Folder()).entryList({QStringLiteral("Ostrelle.compacting*")}),
                  QStringList{QStringLiteral("Ostrelle.compacting-7")})
            << "nothing the program made is left beside the file";
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
        EXPECT_EQ(mine.readAll(), QByteArray("the user's"));
        mine.close();
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks")), removedWhole);
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QFile::remove(mine.fileName());
    }
}

// The record of copies beside the file read with its bound: a record of
// exactly kRecordBound bytes is read and its copy removed; one byte more, or
// a folder or a named pipe at its name, and it is set aside unread and
// unchanged (the copy it names is left, not the program's to judge now), the
// start goes on, and the next optimisation compacts the file with a record of
// its own and says where the old one went.
TEST(DatabaseOptimizer, ARecordOverItsBoundOrNotAFileIsSetAsideUnread) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    const QString record = file + QStringLiteral(".compacting-record");
    const QString aside = record + QStringLiteral(".set-aside");
    const QString copy = file + QStringLiteral(".compacting");
    enum class What { AtTheBound, OverTheBound, Folder, Pipe };
    struct Case {
        const char* name;
        What what;
    };
    const Case cases[] = {{"a record of exactly the bound", What::AtTheBound},
                          {"a record one byte over the bound", What::OverTheBound},
                          {"a folder", What::Folder},
                          {"a named pipe", What::Pipe}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyOfResultsFile(file);
        QDir(aside).removeRecursively();
        QFile::remove(aside);
        QFile::remove(record);
        // A copy a kill left, and the record's line for it, as the program writes it.
        QFile left(copy);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        left.write("half a copy");
        left.close();
        struct statx made {};
        ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(copy).constData(), 0, STATX_INO | STATX_BTIME, &made), 0);
        const qint64 birth =
            (made.stx_mask & STATX_BTIME) ? made.stx_btime.tv_sec * 1000000000 + made.stx_btime.tv_nsec : 0;
        QByteArray text = QByteArray::number(::makedev(made.stx_dev_major, made.stx_dev_minor)) + ' ' +
                          QByteArray::number(made.stx_ino) + ' ' + QByteArray::number(birth) + " Ostrelle.compacting\n";
        if (c.what == What::Folder) {
            ASSERT_TRUE(QDir().mkdir(record));
        } else if (c.what == What::Pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
        } else {
            text.append(
                QByteArray(DatabaseOptimizer::kRecordBound - text.size() + (c.what == What::OverTheBound), '\n'));
            QFile r(record);
            ASSERT_TRUE(r.open(QIODevice::WriteOnly));
            ASSERT_EQ(r.write(text), text.size());
        }

        EXPECT_EQ(DatabaseOptimizer::RemoveLeftCopies(file), QStringList());
        if (c.what == What::AtTheBound) {
            EXPECT_FALSE(QFileInfo::exists(copy)) << "read to its bound, the record's copy is removed";
            EXPECT_FALSE(QFileInfo::exists(aside));
            continue;
        }
        EXPECT_TRUE(QFileInfo::exists(copy)) << "the copy named in a record set aside is left";
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.what == What::Folder ? mode_t(S_IFDIR)
                                       : c.what == What::Pipe ? mode_t(S_IFIFO)
                                                              : mode_t(S_IFREG));
        if (c.what == What::OverTheBound) {
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), text) << "set aside as it was";
        }
        // The record's name is free again: the optimisation lists its copy there.
        const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1);
        EXPECT_TRUE(out.compacted) << out.error.toStdString();
        EXPECT_TRUE(out.recordSetAside.isEmpty()) << "set aside once, by the start";
        EXPECT_FALSE(QFileInfo::exists(record));
        QFile::remove(copy);
    }
    // Found by the optimisation itself (no start before it), it is told.
    CopyOfResultsFile(file);
    QDir(aside).removeRecursively();
    QFile::remove(aside);
    ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1);
    EXPECT_TRUE(out.compacted) << out.error.toStdString();
    EXPECT_EQ(out.recordSetAside, aside);
    EXPECT_TRUE(DatabaseOptimizer::LeftCopiesNotice(out).contains(QStringLiteral("it was kept as ") + aside))
        << DatabaseOptimizer::LeftCopiesNotice(out).toStdString();
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QFile::remove(aside);
}

// The copy's work stopped midway (the caller's stop, as the end of the
// program stops it): the removal is kept, the copy removed, and it is not cut
// back page by page first (its rollback would truncate it, which on a copy
// of gigabytes is seconds of the disk's work that the stop would wait for):
// held open here from midway, it still has every page it had. What it holds
// goes back to the disk as its last descriptor closes, in a process of its
// own that holds none of the program's locks: an optimisation right after
// finds the record of copies free and compacts the file.
TEST(DatabaseOptimizer, AStoppedCopyIsRemovedWholeWithoutBeingCutBack) {
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    // Some 100 MB: past the connection's page cache, so the copy is written
    // to its file as it is made, as a user's file of gigabytes is.
    {
        auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), dbtest::Folder());
        ASSERT_TRUE(db->CloseDB());
    }
    qvtest::SqliteQuery(file,
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<399999) "
                                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                       "dateChecked) SELECT 1+i/100, 0, 1, 1, 1+i%100, 'The title of another site''s "
                                       "page, number '||i||' '||hex(randomblob(40)), 'http://www.other'||(i%100)||"
                                       "'.example/a/page/'||i||'.html', '2024-02-01 09:00:00' FROM n; "
                                       "PRAGMA wal_checkpoint(TRUNCATE);"));
    const QString kept = qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks WHERE rank<=50"));
    const QString copy = file + QStringLiteral(".compacting");
    std::atomic<bool> stop{false};
    int copyFd = -1;
    qint64 midway = 0;
    DatabaseOptimizer::Control control;
    control.stop = &stop;
    control.compacting = [&](const std::atomic<bool>&) {
        // Once the copy's file holds some 8 MB.
        if (copyFd >= 0 || QFileInfo(copy).size() < (qint64(8) << 20)) {
            return;
        }
        copyFd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ASSERT_EQ(::fstat(copyFd, &st), 0);
        midway = st.st_size;
        stop.store(true);
    };
    const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 50, -1, nullptr, control);
    ASSERT_GE(copyFd, 0) << "the copy's file grew as it was made";
    EXPECT_TRUE(out.removed);
    EXPECT_FALSE(out.compacted);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    struct stat st {};
    ASSERT_EQ(::fstat(copyFd, &st), 0);
    EXPECT_GT(midway, 0);
    EXPECT_GE(st.st_size, midway) << "the stopped copy was cut back";
    EXPECT_EQ(st.st_nlink, 0U) << "removed";
    ::close(copyFd);
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks")), kept);
    EXPECT_GT(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA freelist_count")).toLongLong(), 0);

    const DatabaseOptimizer::Outcome again = DatabaseOptimizer::Run(file, 50, -1);
    EXPECT_TRUE(again.compacted) << again.error.toStdString();
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(QDir(dbtest::Folder()).entryList({QStringLiteral("Ostrelle.compacting*")}), QStringList());
}

} // namespace
