// The full check on its own thread: its figure of progress follows the pages
// it reads of a real file, it finds a page damaged in the middle of the file
// (overwritten with dd), and Cancel stops it part way without a verdict.

#include "TestSupport.h"

#include "db/BackgroundCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// A file with the tables of a rank database, made by the sqlite3 tool: the
// checks table spans a few thousand pages, beside an index on it.
QString MakeCheckedFile() {
    const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("checked.db"));
    qvtest::SqliteQuery(
        file,
        QStringLiteral("PRAGMA journal_mode=WAL;"
                       "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
                       "CREATE TABLE keywords (id INTEGER PRIMARY KEY, urlId INTEGER, keyword TEXT);"
                       "CREATE TABLE searchengines (id INTEGER PRIMARY KEY, name TEXT);"
                       "CREATE TABLE checks (id INTEGER PRIMARY KEY, keywordId INTEGER, rank INTEGER, title TEXT, "
                       "foundurl TEXT, dateChecked TEXT);"
                       "CREATE INDEX checks_by_keyword ON checks (keywordId, dateChecked);"
                       "INSERT INTO urls (url) VALUES ('http://www.example.test');"
                       "INSERT INTO keywords (urlId, keyword) VALUES (1, 'blue widgets');"
                       "INSERT INTO searchengines (name) VALUES ('Engine');"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60000) "
                       "INSERT INTO checks (keywordId, rank, title, foundurl, dateChecked) SELECT i%500, i%100, "
                       "printf('Result title %d of a page with some words', i), printf('http://other.test/%d', i), "
                       "'2012-03-01 11:15:39' FROM n;"
                       "PRAGMA wal_checkpoint(TRUNCATE);"));
    return file;
}

// Overwrites one leaf page of the checks table in the middle of the file
// with dd, as a failing disk would leave it.
void DamageMidPage(const QString& file) {
    const int page = qvtest::SqliteQuery(file, QStringLiteral("SELECT pageno FROM dbstat WHERE name='checks' AND "
                                                              "pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET 300"))
                         .toInt();
    const int size = qvtest::SqliteQuery(file, QStringLiteral("PRAGMA page_size")).toInt();
    ASSERT_GT(page, 2);
    const QString junk = qvtest::WriteHomeFile(QStringLiteral("junk"), QByteArray(size, '\xee'));
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("dd")),
                                 {QStringLiteral("if=") + junk, QStringLiteral("of=") + file,
                                  QStringLiteral("bs=%1").arg(size), QStringLiteral("seek=%1").arg(page - 1),
                                  QStringLiteral("count=1"), QStringLiteral("conv=notrunc")}),
              0);
}

struct Ending {
    bool finished = false;
    bool cancelled = false;
    DatabaseCheck::Result result;
};

void Watch(BackgroundCheck& check, Ending* ending) {
    QObject::connect(&check, &BackgroundCheck::Finished, &check,
                     [ending](const DatabaseCheck::Result& result, bool cancelled) {
                         ending->finished = true;
                         ending->cancelled = cancelled;
                         ending->result = result;
                     });
}

class BackgroundCheckFixture : public ::testing::Test {};

} // namespace

TEST_F(BackgroundCheckFixture, TheFigureFollowsThePagesReadAndASoundFileIsSound) {
    const QString file = MakeCheckedFile();
    // The figure as the check stands after each page it reads.
    std::mutex lock;
    std::vector<std::pair<qint64, double>> seen;
    BackgroundCheck check(file, nullptr, [&](qint64 reads) {
        const std::lock_guard<std::mutex> hold(lock);
        seen.emplace_back(reads, check.Progress());
    });
    Ending ending;
    Watch(check, &ending);
    EXPECT_EQ(check.Progress(), 0);
    check.Start();
    EXPECT_TRUE(check.Running());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ending.finished; }, 120000));
    EXPECT_FALSE(ending.cancelled);
    EXPECT_EQ(ending.result.state, DatabaseCheck::State::Sound) << ending.result.detail.toStdString();
    EXPECT_FALSE(check.Running());
    EXPECT_EQ(check.Progress(), 1);
    EXPECT_EQ(check.PagesRead(), check.PageCount()) << "every page read";

    const std::lock_guard<std::mutex> hold(lock);
    ASSERT_GT(seen.size(), size_t(check.PageCount()));
    double atHalf = -1;
    for (const auto& [reads, progress] : seen) {
        EXPECT_LT(progress, 1) << "only the end says 1";
        if (atHalf < 0 && reads >= check.PageCount() / 2) {
            atHalf = progress;
        }
    }
    // Half the file read is near a third to a half of the work (the tables'
    // pages are read twice), and the last page read is near the end.
    EXPECT_GT(atHalf, 0.2);
    EXPECT_LT(atHalf, 0.6);
    EXPECT_GT(seen.back().second, 0.8);
}

// The figure reaches its end as the reading does, whatever the file holds:
// the free pages a large delete leaves are never read, and the pages written
// since the last checkpoint are read from the log, not the file.
TEST_F(BackgroundCheckFixture, TheFigureReachesTheEndAsTheReadingDoes) {
    struct Case {
        const char* name;
        std::function<QString()> make;
        const char* fixture; // what the file must show for the case to mean anything
    };
    const Case cases[] = {
        {"every page in use", MakeCheckedFile, "SELECT 1"},
        {"most pages free after a large delete",
         [] {
             const QString file = MakeCheckedFile();
             qvtest::SqliteQuery(file, QStringLiteral("DELETE FROM checks WHERE id > 15000; "
                                                      "PRAGMA wal_checkpoint(TRUNCATE);"));
             return file;
         },
         "SELECT (SELECT freelist_count FROM pragma_freelist_count) * 2 > "
         "(SELECT page_count FROM pragma_page_count)"},
        {"the last writes still in the log",
         [] {
             const QString file = MakeCheckedFile();
             // Copied while a connection that never checkpoints holds it, as
             // an unclean end leaves it.
             const QString copy = QDir(qvtest::Home()).filePath(QStringLiteral("in-log.db"));
             const char* script = "import sqlite3, shutil, sys\n"
                                  "src, dst = sys.argv[1], sys.argv[2]\n"
                                  "c = sqlite3.connect(src)\n"
                                  "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                                  "c.execute(\"UPDATE checks SET title = title || ' again' WHERE id % 2 = 0\")\n"
                                  "c.commit()\n"
                                  "shutil.copy(src, dst)\n"
                                  "shutil.copy(src + '-wal', dst + '-wal')\n";
             EXPECT_EQ(
                 qvtest::RunProgram(qvtest::Python(), {QStringLiteral("-c"), QString::fromLatin1(script), file, copy}),
                 0);
             EXPECT_GT(QFileInfo(copy + QStringLiteral("-wal")).size(), QFileInfo(copy).size() / 2);
             return copy;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDir home(qvtest::Home());
        for (const QString& made : home.entryList({QStringLiteral("checked.db*"), QStringLiteral("in-log.db*")})) {
            QFile::remove(home.filePath(made));
        }
        const QString file = c.make();
        if (c.fixture) {
            ASSERT_EQ(qvtest::SqliteQuery(file, QString::fromLatin1(c.fixture)), QStringLiteral("1"));
        }
        std::mutex lock;
        double last = -1;
        BackgroundCheck check(file, nullptr, [&](qint64) {
            const std::lock_guard<std::mutex> hold(lock);
            last = check.Progress();
        });
        Ending ending;
        Watch(check, &ending);
        check.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ending.finished; }, qvtest::kHangMs));
        EXPECT_EQ(ending.result.state, DatabaseCheck::State::Sound) << ending.result.detail.toStdString();
        // The last page read is the end of the work (the window's bar stops
        // just short of it until the verdict); then the figure says 1.
        const std::lock_guard<std::mutex> hold(lock);
        EXPECT_GT(last, 0.9);
        EXPECT_LT(last, 1);
        EXPECT_EQ(check.Progress(), 1);
    }
}

TEST_F(BackgroundCheckFixture, APageDamagedInTheMiddleIsFound) {
    const QString file = MakeCheckedFile();
    DamageMidPage(file);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    BackgroundCheck check(file);
    Ending ending;
    Watch(check, &ending);
    check.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ending.finished; }, 120000));
    EXPECT_FALSE(ending.cancelled);
    EXPECT_EQ(ending.result.state, DatabaseCheck::State::Damaged);
    EXPECT_FALSE(ending.result.detail.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the check changes nothing";
}

TEST_F(BackgroundCheckFixture, CancelStopsItPartWayWithoutAVerdict) {
    const QString file = MakeCheckedFile();
    struct Case {
        const char* name;
        bool beforeStart;
    };
    for (const Case c : {Case{"while it reads", false}, Case{"before it starts", true}}) {
        SCOPED_TRACE(c.name);
        BackgroundCheck check(file, nullptr, [&](qint64 reads) {
            if (reads == 50) {
                check.Cancel();
            }
        });
        Ending ending;
        Watch(check, &ending);
        if (c.beforeStart) {
            check.Cancel();
        }
        check.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ending.finished; }, 120000));
        EXPECT_TRUE(ending.cancelled);
        EXPECT_NE(ending.result.state, DatabaseCheck::State::Damaged);
        EXPECT_LT(check.PagesRead(), check.PageCount() / 2) << "it stopped soon after Cancel";
    }
    // A check destroyed while it runs waits for its thread and tells nothing.
    bool told = false;
    {
        std::atomic<bool> reading{false};
        BackgroundCheck check(file, nullptr, [&](qint64) { reading = true; });
        QObject::connect(&check, &BackgroundCheck::Finished, &check, [&] { told = true; });
        check.Start();
        while (!reading) {
            std::this_thread::yield();
        }
    }
    qvtest::Pump(10);
    EXPECT_FALSE(told);
}
