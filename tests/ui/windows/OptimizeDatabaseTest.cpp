// The database optimisation: driven through the main window's command on a
// real database file and checked with the sqlite3 tool; refused values;
// failures while writing (the file size limit refusing them) leave a sound
// file and are told in plain words.

#include "../main/MainFixture.h"
#include "FileSizeLimit.h"

#include "db/DatabaseOptimizer.h"
#include "ui/windows/WNDOptimizeDatabase.h"

#include "runtime/LoopGuard.h"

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

// The program's own pending work cannot be committed when Remove is chosen
// (the disk refuses it): the removal does not start, so it is never made in
// part beside that work; the commit's failure is told, nothing is removed,
// and the window stays for the user to try again or cancel.
TEST_F(OptimizeFixture, NothingStartsWhileThePendingWorkCannotBeCommitted) {
    Fill();
    const QString file = dbFile();
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        db()->SQLExecute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(file + QStringLiteral("-wal")).size() == 0;
    }));
    const QString before = Count(QStringLiteral("1"));
    // Pending on the program's own connection, not yet committed, while the
    // window runs: a program left so by a fault elsewhere, which the guard
    // would stop at the window's first rest.
    const LoopGuard::Unguarded unguarded;
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "SELECT ?, 0, ?, 1, 90, 'Pending '||i, 'http://pending.test/', '2026-05-01 10:00:00' FROM n"),
        {kw["red shoes"], alpha}));
    messages.clear();
    RunDialog([&](WNDOptimizeDatabase* d) {
        d->EditField1->setText(QStringLiteral("5"));
        {
            qvtest::FileSizeLimit limit(2048);
            ASSERT_TRUE(limit.Holds());
            d->PushButton1->click();
        }
        EXPECT_FALSE(d->Busy()) << "the removal did not start";
        EXPECT_TRUE(d->isVisible());
        d->PushButton2->click();
    });
    ASSERT_GE(messages.size(), 2);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Remove the stored results")));
    EXPECT_FALSE(messages.last().startsWith(QStringLiteral("The database is optimized")))
        << messages.last().toStdString();
    EXPECT_EQ(Count(QStringLiteral("1")), before) << "nothing removed, the pending work not in the file";
    EXPECT_NE(Count(QStringLiteral("found=0 AND rank>5")), QStringLiteral("0")) << "the old results are all there";
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace
