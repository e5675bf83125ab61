// Optimize Database on a damaged file, on a real desktop: the check finds a
// hundred faults (the free pages' list lost), nothing is changed, and the box
// that says so lies whole on the screen, framed by the window manager, with
// the summary the start gives (the count and the first fault) in its text and
// the list behind its details, never SQLite's raw report.

#include "DesktopFixture.h"
#include "LostFreePages.h"

#include "db/DatabaseCheck.h"
#include "ui/windows/WNDOptimizeDatabase.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

class OptimizeDamaged : public Desktop {};

TEST_F(OptimizeDamaged, TheBoxFitsTheScreenWithTheStartsSummary) {
    // Pages freed by a delete, then the header's list of free pages lost:
    // quick_check reports each of them as never used (a hundred, its limit).
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("CREATE TABLE spare (x BLOB)")));
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                                                "i<3000) INSERT INTO spare SELECT randomblob(1000) FROM n")));
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DROP TABLE spare")));
    ASSERT_TRUE(db()->CommitDB());
    const QString file = dbFile();
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        db()->SQLExecute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(file + QStringLiteral("-wal")).size() == 0;
    }));
    qvtest::LoseFreePageList(file);
    const QString checks = qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks"));
    const QStringList told =
        qvtest::SqliteQuery(file, QStringLiteral("PRAGMA quick_check")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(told.size(), 101) << "the heading and a hundred faults";

    session.AnswerMessages(nullptr); // the real boxes
    bool asked = false;
    bool seen = false;
    QString message;
    QString text;
    QString details;
    std::optional<QRect> frame;
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, &drive, [&] {
        if (!WNDOptimizeDatabase::Exists()) {
            return;
        }
        WNDOptimizeDatabase* w = WNDOptimizeDatabase::Get();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!asked && w->isVisible() && w->PushButton1->isEnabled() && !box) {
            asked = true;
            // Outside this timer's own call: the question's loop runs inside
            // the click, and the timer must go on ticking there.
            QTimer::singleShot(0, w, [w] { w->PushButton1->click(); });
            return;
        }
        if (!box || !box->isVisible()) {
            return;
        }

        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("Remove")) {
                QTimer::singleShot(0, b, [b] { b->click(); });
                return;
            }
        }
        // The box that tells the outcome, whatever it says, is read and
        // closed.
        if (!seen) {
            seen = true;
            drive.stop();
            frame = probe.SettledFrame(box);
            message = box->text();
            text = box->informativeText();
            details = box->detailedText();
            Check(QStringLiteral("the damage message"), box);
            QTimer::singleShot(0, box, [box] { box->accept(); });
        }
    });
    drive.start(10);
    WNDMain::Get()->HandleMenuCommand(QStringLiteral("FileOptimizeDatabase"));
    drive.stop();

    ASSERT_TRUE(seen) << "the damage was told";
    EXPECT_EQ(message.toStdString(), DatabaseCheckStrings::kDamaged().toStdString());
    const QRect area = probe.WorkArea();
    EXPECT_TRUE(frame && area.contains(*frame))
        << "frame " << qPrintable(Describe(frame)) << " on a work area of " << qPrintable(Describe(area));
    EXPECT_TRUE(text.contains(DatabaseCheckStrings::kFaults().arg(100).arg(told.at(1)))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("*** in database"))) << text.toStdString();
    EXPECT_EQ(details.toStdString(), told.mid(1).join(QLatin1Char('\n')).toStdString())
        << "the whole list, behind the details";
    // Nothing was removed or compacted.
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks")), checks);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("Ostrelle.compacting*")}), QStringList());
}

} // namespace
