// The database optimisation: driven through the main window's command on a
// real database file and checked with the sqlite3 tool; refused values;
// failures while writing (the file size limit refusing them) leave a sound
// file and are told in plain words.

#include "../main/MainFixture.h"
#include "FileSizeLimit.h"

#include "db/DatabaseOptimizer.h"
#include "ui/windows/WNDOptimizeDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

class OptimizeFixture : public MainFixture {
protected:
    // Each website's keywords get two checks; each check stores ranks 1 to 20
    // of other sites and the website's own position 15.
    void Fill() {
        Seed();
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM checks")));
        for (const qint64 site : {alpha, beta}) {
            const QList<qint64> keywords =
                site == alpha ? QList<qint64>{kw["red shoes"], kw["blue hats"]} : QList<qint64>{kw["o'brien shoes"]};
            for (const qint64 keyword : keywords) {
                for (const char* date : {"2026-03-01 10:00:00", "2026-04-01 10:00:00"}) {
                    ASSERT_TRUE(db()->SQLExecute(
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20) "
                                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                       "dateChecked) SELECT ?, 0, ?, 1, i, 'Other '||i, 'http://other'||i||'.test/', ? "
                                       "FROM n"),
                        {keyword, site, QString::fromLatin1(date)}));
                    ASSERT_TRUE(db()->SQLExecute(
                        QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                       "dateChecked) VALUES (?, 1, ?, 1, 15, 'Own', 'http://own.test/', ?)"),
                        {keyword, site, QString::fromLatin1(date)}));
                }
            }
        }
        db()->CommitDB();
    }
    // The file and its write-ahead log, once the log is written back: how far
    // the checkpoint thread has come on its own depends on the machine's load.
    qint64 Size() {
        Sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(dbFile()).size() + QFileInfo(dbFile() + QStringLiteral("-wal")).size();
    }
    QString Count(const QString& where) { return Sql(QStringLiteral("SELECT count(*) FROM checks WHERE ") + where); }

    // Opens the dialog through the main window's command and runs the steps
    // while it is up.
    void RunDialog(const std::function<void(WNDOptimizeDatabase*)>& steps) {
        WNDMain* w = Open();
        bool ran = false;
        QTimer::singleShot(0, w, [&] {
            ASSERT_TRUE(qvtest::WaitUntil([] { return WNDOptimizeDatabase::Exists(); }));
            WNDOptimizeDatabase* d = WNDOptimizeDatabase::Get();
            ASSERT_TRUE(qvtest::WaitUntil([d] { return d->isVisible(); }));
            steps(d);
            ran = true;
        });
        QTimer::singleShot(10000, w, [] {
            if (WNDOptimizeDatabase::Exists()) {
                ADD_FAILURE() << "the dialog was not dismissed";
                WNDOptimizeDatabase::Get()->PushButton2->click();
            }
        });
        ASSERT_TRUE(w->HandleMenuCommand(QStringLiteral("FileOptimizeDatabase")));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(WNDOptimizeDatabase::Exists());
    }
};

TEST_F(OptimizeFixture, KeepsTheTopResultsOfTheChosenWebsites) {
    struct Case {
        const char* name;
        bool allSites;
        const char* keep;
    };
    for (const Case& c : {Case{"all websites, top 5", true, "5"}, Case{"one website, top 12", false, "12"}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Fill();
        const QString own = Count(QStringLiteral("found=1"));
        const QString betaBefore = Count(QStringLiteral("urlId=") + QString::number(beta));
        const int rowsBefore = Count(QStringLiteral("1=1")).toInt();
        const qint64 sizeBefore = Size();
        RunDialog([&](WNDOptimizeDatabase* d) {
            EXPECT_EQ(d->EditField1->text(), QStringLiteral("5")) << "the first opening";
            EXPECT_EQ(d->PopupMenu1->itemText(0), QStringLiteral("All"));
            EXPECT_EQ(d->PopupMenu1->count(), 2 + 3) << "All, the separator, three websites";
            EXPECT_EQ(d->SelectedWebsite(), -1);
            if (!c.allSites) {
                d->PopupMenu1->setCurrentIndex(d->PopupMenu1->findText(QStringLiteral("http://www.alpha.test")));
                EXPECT_EQ(d->SelectedWebsite(), alpha);
            }
            d->EditField1->setText(QString::fromLatin1(c.keep));
            d->PushButton1->click();
        });
        const int keep = QString::fromLatin1(c.keep).toInt();
        const QString file = dbFile();
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
        EXPECT_EQ(Count(QStringLiteral("found=0 AND rank>%1 AND urlId=%2").arg(keep).arg(alpha)), QStringLiteral("0"));
        EXPECT_EQ(Count(QStringLiteral("found=0 AND urlId=%1").arg(alpha)), QString::number(2 * 2 * keep));
        EXPECT_EQ(Count(QStringLiteral("found=1")), own) << "own rows untouched";
        if (c.allSites) {
            EXPECT_EQ(Count(QStringLiteral("found=0 AND urlId=%1").arg(beta)), QString::number(2 * keep));
        } else {
            EXPECT_EQ(Count(QStringLiteral("urlId=") + QString::number(beta)), betaBefore) << "other website untouched";
        }
        EXPECT_LT(Size(), sizeBefore);
        EXPECT_EQ(Preferences::StringValue(QStringLiteral("Optimize_results"), QString()), QString::fromLatin1(c.keep));
        // The question, then a word of what was done.
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Remove the stored results")));
        const int removed = rowsBefore - Count(QStringLiteral("1=1")).toInt();
        EXPECT_GT(removed, 1);
        EXPECT_EQ(
            messages[1],
            QStringLiteral("The database is optimized: %1 stored result(s) of other sites were removed.").arg(removed));
        TearDown();
        SetUp();
    }
}

TEST_F(OptimizeFixture, RefusedValuesCancelAndANoToTheQuestionChangeNothing) {
    Fill();
    const QString before = Count(QStringLiteral("1"));
    Preferences::SetStringValue(QStringLiteral("Optimize_results"), QStringLiteral("7"));
    RunDialog([&](WNDOptimizeDatabase* d) {
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("7")) << "the stored value";
        for (const char* text : {"", "0", "00"}) {
            SCOPED_TRACE(text);
            messages.clear();
            d->EditField1->setText(QString::fromLatin1(text));
            d->PushButton1->click();
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.first().contains(QStringLiteral("from 1 to 99")));
        }
        // The field takes at most two digits.
        d->EditField1->clear();
        QTest::keyClicks(d->EditField1, QStringLiteral("1x23"));
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("12"));
        // "No" to the question leaves the dialog open.
        answerOK = false;
        messages.clear();
        d->PushButton1->click();
        EXPECT_EQ(messages.size(), 1);
        EXPECT_TRUE(d->isVisible());
        d->PushButton2->click();
    });
    EXPECT_EQ(Count(QStringLiteral("1")), before);
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Optimize_results"), QString()), QStringLiteral("7"));
}

TEST_F(OptimizeFixture, AFailedWriteLeavesTheFileSound) {
    Seed();
    // Many results that all stay (ranks 1 to 5) and a few that go, so the
    // removal writes little and the compaction a lot.
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40000) "
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "SELECT ?, 0, ?, 1, 1+i%5, 'A title of some length '||i, 'http://other'||i||'.test/page', "
                       "'2026-03-01 10:00:00' FROM n"),
        {kw["red shoes"], alpha}));
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<10) "
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "SELECT ?, 0, ?, 1, 50+i, 'Low', 'http://low.test/', '2026-03-01 10:00:00' FROM n"),
        {kw["o'brien shoes"], beta}));
    db()->CommitDB();
    // Everything in the file itself, so the log starts empty; the background
    // checkpoint may hold the log for a moment on a busy machine.
    const QString file = dbFile();
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        db()->SQLExecute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(file + QStringLiteral("-wal")).size() == 0;
    }));
    const QString total = Count(QStringLiteral("1"));
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 2 << 20);

    struct Case {
        const char* name;
        rlim_t limit;
        bool removed;
        const char* says;
    };
    const Case cases[] = {
        {"the removal cannot write", 2048, false, "Nothing was removed."},
        {"the compaction cannot write", rlim_t(size / 2), true, "could not be compacted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseOptimizer::Outcome out;
        {
            qvtest::FileSizeLimit limit(c.limit);
            out = DatabaseOptimizer::Run(file, 5, -1);
        }
        EXPECT_EQ(out.removed, c.removed);
        EXPECT_FALSE(out.compacted);
        EXPECT_TRUE(out.error.contains(QString::fromLatin1(c.says))) << out.error.toStdString();
        // The size limit is named as what refused the write, not a full disk.
        EXPECT_TRUE(out.error.contains(QStringLiteral("larger than the system lets this program write")))
            << out.error.toStdString();
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(Count(QStringLiteral("1")), c.removed ? QString::number(total.toInt() - 10) : total);
    }
    // With room again, it finishes: the compacted copy takes the file's
    // place while the program's own connection is closed, as the window
    // puts it there.
    DatabaseOptimizer::Control control;
    control.putInPlaceLater = true;
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 5, -1, nullptr, control);
    ASSERT_FALSE(out.copy.path.isEmpty()) << out.error.toStdString();
    DatabaseOptimizer::PutInPlace(*db(), out);
    EXPECT_TRUE(out.compacted) << out.error.toStdString();
    EXPECT_TRUE(db()->LinksDb->IsConnected()) << "open again";
    EXPECT_EQ(Count(QStringLiteral("1")), QString::number(total.toInt() - 10));
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
}

} // namespace

TEST_F(OptimizeFixture, NothingIsRemovedForAWebsiteDeletedWhileItWasChosen) {
    // Gamma is chosen; another program deletes it and delta takes its id with
    // twenty results of other sites, which the optimisation must leave alone.
    Fill();
    RunDialog([&](WNDOptimizeDatabase* d) {
        d->PopupMenu1->setCurrentIndex(d->PopupMenu1->findText(QStringLiteral("https://gamma.test")));
        ASSERT_EQ(d->SelectedWebsite(), gamma);
        d->EditField1->setText(QStringLiteral("1"));
        Sql(QStringLiteral("SELECT 1"));
        qvtest::SqliteQuery(
            dbFile(), QStringLiteral("DELETE FROM urls WHERE id=%1; INSERT INTO urls (id,url) VALUES "
                                     "(%1,'http://delta.test'); INSERT INTO keywords (id,urlId,keyword) VALUES "
                                     "(900,%1,'delta word'); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                     "i+1 FROM n WHERE i<20) INSERT INTO checks (keywordId,found,urlId,seId,rank,"
                                     "title,foundurl,dateChecked) SELECT 900,0,%1,1,i,'Other','http://other.test/',"
                                     "'2026-03-01 10:00:00' FROM n;")
                          .arg(gamma));
        messages.clear();
        d->PushButton1->click();
        qvtest::Pump(5);
        EXPECT_TRUE(messages.join('|').contains(QStringLiteral("Nothing was removed.")))
            << qPrintable(messages.join('|'));
        // The websites are listed again: delta is, gamma is not.
        EXPECT_EQ(d->PopupMenu1->findText(QStringLiteral("https://gamma.test")), -1);
        EXPECT_GE(d->PopupMenu1->findText(QStringLiteral("http://delta.test")), 0);
        d->PushButton2->click();
    });
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(gamma)), "20")
        << "the new website's results were cut for the deleted one";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

// The close box while the work runs (in the file's check, or in the
// compaction's check of its copy, each held there until it is stopped): the work is stopped at
// once, the window says so while it ends, then tells what was kept and
// closes. The removal is undone or whole; no copy is left.
TEST_F(OptimizeFixture, TheCloseBoxDuringTheWorkStopsItAndTellsWhatWasKept) {
    struct Case {
        const char* name;
        bool inCompaction;
        const char* says;
    };
    const Case cases[] = {
        {"during the check", false, "The optimization was stopped; nothing was removed."},
        {"during the compaction", true,
         "The optimization was stopped. The old results were removed; the database was not compacted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Fill();
        const QString before = Count(QStringLiteral("1=1"));
        const QString removedWhole = Count(QStringLiteral("found=1 OR rank<=5"));
        std::atomic<bool> held{false};
        QString saidWhileStopping;
        RunDialog([&](WNDOptimizeDatabase* d) {
            // In the compaction: at the check of its copy, which exists only
            // while the file is compacted (the copy's statement on a file this
            // small ends before SQLite's first turn).
            const QString copy = dbFile() + QStringLiteral(".compacting");
            const auto hold = [&held, &c, copy](const std::atomic<bool>& stop) {
                if ((c.inCompaction && !QFileInfo::exists(copy)) || held.exchange(true)) {
                    return;
                }
                for (int waited = 0; !stop.load() && waited < qvtest::kHangMs; ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            };
            d->CheckingHook = hold;
            d->EditField1->setText(QStringLiteral("5"));
            d->PushButton1->click();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return held.load(); }));
            // The window manager's close button takes the window's close road.
            EXPECT_FALSE(d->close()) << "it stays until the work has ended";
            saidWhileStopping = d->StatProgress->text();
        });
        EXPECT_EQ(saidWhileStopping, QStringLiteral("Stopping…"));
        ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages[1], QString::fromUtf8(c.says));
        EXPECT_EQ(Count(QStringLiteral("1=1")), c.inCompaction ? removedWhole : before);
        EXPECT_EQ(QDir(QFileInfo(dbFile()).absolutePath())
                      .entryList({QFileInfo(dbFile()).fileName() + QStringLiteral(".compacting*")}),
                  QStringList());
        EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        TearDown();
        SetUp();
    }
}
