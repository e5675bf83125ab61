// Deleting a website of a million results, removing one of its checks and
// optimising it, through the windows that do it: the event loop keeps its
// turns while the worker deletes (the gap in the main thread's processor
// time), the window says how far it is, and the result is all or nothing:
// with the file size limit refusing its writes nothing of it is
// deleted and the user is told; either way the log is back under its bound once
// the window has closed and nothing holds it. Rows are written and counted by the sqlite3
// tool.

#include "../main/MainFixture.h"
#include "FileSizeLimit.h"

#include "db/LongDeletes.h"
#include "runtime/AppRegistry.h"
#include "runtime/SQLiteCheckpoints.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/FWPushbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {

constexpr const char* kEarlier = "2026-01-01 10:00:00";
constexpr const char* kLater = "2026-02-01 10:00:00";

class LongDeleteWindows : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        db()->CommitDB();
    }
    // alpha gets 5,000 keywords more and a million results, half at each of
    // two checks: ranks 1 to 100 of other sites, its own address at 15.
    void FillAlpha() {
        Sql(QStringLiteral(
                "DELETE FROM checks WHERE urlId IN (%1, %2); DELETE FROM keywords WHERE keyword LIKE 'bulk %';"
                "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<4999) "
                "INSERT INTO keywords (urlId, keyword) SELECT %1, 'bulk keyword '||i FROM k;")
                .arg(alpha)
                .arg(beta));
        const QString first = Sql(QStringLiteral("SELECT min(id) FROM keywords WHERE keyword LIKE 'bulk %'"));
        QString fill = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<999999) "
            "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
            "SELECT $K+(i/100)%5000, i%100=14, $A, 1, 1+i%100, 'Result '||i, 'http://other'||(i%100)||'.test/', "
            "CASE WHEN i<500000 THEN '$E' ELSE '$L' END FROM n;"
            "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
            "VALUES ($B1, 1, $B, 1, 3, 'Own', 'http://www.beta.test/', '$E');");
        fill.replace(QLatin1String("$K"), first)
            .replace(QLatin1String("$A"), QString::number(alpha))
            .replace(QLatin1String("$B1"), QString::number(kw["o'brien shoes"]))
            .replace(QLatin1String("$B"), QString::number(beta))
            .replace(QLatin1String("$E"), QLatin1String(kEarlier))
            .replace(QLatin1String("$L"), QLatin1String(kLater));
        Sql(fill);
    }
    QString Count(const QString& where) { return Sql(QStringLiteral("SELECT count(*) FROM ") + where); }
    QString Everything() {
        return Sql(QStringLiteral("SELECT (SELECT count(*) FROM urls)||'/'||(SELECT count(*) FROM keywords)||'/'||"
                                  "(SELECT count(*) FROM checks)"));
    }

    // What a progress window showed, read off the real widgets as the event
    // loop turns: the label's text and the bar's value of its maximum.
    struct Seen {
        QStringList texts;
        bool barRose = false;
    };
    static void Look(Seen& seen) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QLabel* label = nullptr;
            QProgressBar* bar = nullptr;
            if (top->objectName() == QLatin1String("WorkProgress") && top->isVisible()) {
                label = top->findChild<QLabel*>();
                bar = top->findChild<QProgressBar*>();
            } else if (auto* d = qobject_cast<WNDOptimizeDatabase*>(top); d && d->Progress->isVisible()) {
                label = d->StatProgress;
                bar = d->Progress;
            }
            if (!label || !bar) {
                continue;
            }
            if (seen.texts.isEmpty() || seen.texts.last() != label->text()) {
                seen.texts << label->text();
            }
            seen.barRose = seen.barRose || (bar->maximum() > 0 && bar->value() > 0 && bar->value() < bar->maximum());
        }
    }
};

TEST_F(LongDeleteWindows, AMillionResultsGoWithTheLoopTurningAndAllOrNothing) {
    WNDMain* w = Open();
    const QString earlier = QString::fromLatin1(kEarlier);
    struct Case {
        const char* name;
        std::function<void()> prepare; // before the gaps are measured
        std::function<void()> act;
        QStringList gone;       // where nothing is left afterwards
        QString progressPrefix; // what the progress window says
    };
    const QString site = QStringLiteral("checks WHERE urlId=") + QString::number(alpha);
    const Case cases[] = {
        {"a check removed in the history panel",
         // The panel reads the chosen check's keywords and engines as it
         // shows them.
         [&] {
             Select(w, alpha);
             DRWHistory* h = DRWHistory::Get();
             for (int row = 0; row < h->LSTHistory->ListCount(); ++row) {
                 if (h->LSTHistory->CellTag(row, 0).toString() == earlier) {
                     h->LSTHistory->SetListIndex(row);
                 }
             }
             ASSERT_EQ(h->SelectedDate(), earlier);
         },
         [&] { DRWHistory::Get()->FWPRemove_Action(); },
         {site + QStringLiteral(" AND dateChecked='") + earlier + QLatin1Char('\'')},
         QStringLiteral("Removing the search and its results: ")},
        {"the website optimised to its top 50",
         [&] {},
         [&] { EXPECT_TRUE(qvtest::OptimizeInWindow(QStringLiteral("http://www.alpha.test"), QStringLiteral("50"))); },
         {site + QStringLiteral(" AND found=0 AND rank>50")},
         QStringLiteral("Removing old results")},
        {"the website deleted",
         [&] { Select(w, alpha); },
         [&] { w->DeleteWebSite(); },
         {site, QStringLiteral("keywords WHERE urlId=%1").arg(alpha), QStringLiteral("urls WHERE id=%1").arg(alpha)},
         QStringLiteral("Deleting the website and its results: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillAlpha();
        w->LSTWebSites->LoadURLSFromDB();
        for (const bool full : {true, false}) {
            SCOPED_TRACE(full ? "the disk full" : "room on the disk");
            const QString before = Everything();
            const QString kept = Count(site + QStringLiteral(" AND (found=1 OR rank<=50)"));
            const QString later = Count(site + QStringLiteral(" AND dateChecked='%1'").arg(QLatin1String(kLater)));
            qint64 going = 0;
            for (const QString& where : c.gone) {
                going += Count(where).toLongLong();
            }
            ASSERT_GT(going, 100000);
            c.prepare();
            messages.clear();
            Seen seen;
            QTimer look;
            look.setInterval(5);
            QObject::connect(&look, &QTimer::timeout, &look, [&] { Look(seen); });
            look.start();
            std::optional<qvtest::EventLoopGaps> gaps(std::in_place);
            {
                std::optional<qvtest::FileSizeLimit> limit;
                if (full) {
                    limit.emplace(rlim_t(4096));
                }
                c.act();
            }
            const qint64 gap = gaps->LongestUntilNow();
            gaps.reset();
            look.stop();
            EXPECT_LE(gap, qvtest::kTurningLoopMs) << "the longest gap (ms of the main thread's processor time)";
            ASSERT_FALSE(seen.texts.isEmpty()) << "a progress window showed";
            EXPECT_TRUE(std::any_of(seen.texts.begin(), seen.texts.end(), [&](const QString& t) {
                return t.startsWith(c.progressPrefix);
            })) << seen.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            // Once the window has closed, committed or not, the log gives the
            // disk its space back: at once, or, should a read of the program's
            // own connection have held the log as the delete ended, as soon as
            // it lets go.
            const QString wal = dbFile() + QStringLiteral("-wal");
            EXPECT_TRUE(qvtest::WaitUntil([&] { return QFileInfo(wal).size() <= SQLiteCheckpoints::kWalSizeLimit; }))
                << QFileInfo(wal).size();
            if (full) {
                EXPECT_EQ(Everything(), before) << "nothing deleted";
                ASSERT_FALSE(messages.isEmpty());
                // The optimisation names the size limit as what refused the write.
                EXPECT_TRUE(
                    messages.last() == cDBStrings::kWriteFailed() ||
                    (messages.last().startsWith(QStringLiteral("Nothing was removed. ")) &&
                     messages.last().contains(QStringLiteral("larger than the system lets this program write"))))
                    << messages.join(QLatin1Char('|')).toStdString();
                continue;
            }
            for (const QString& where : c.gone) {
                EXPECT_EQ(Count(where), QStringLiteral("0")) << where.toStdString();
            }
            EXPECT_TRUE(seen.barRose) << "the bar showed the parts as they went";
            EXPECT_EQ(Count(QStringLiteral("checks WHERE urlId=%1").arg(beta)), QStringLiteral("1"));
            EXPECT_EQ(Count(QStringLiteral("keywords WHERE urlId=%1").arg(beta)), QStringLiteral("2"));
            if (QString::fromLatin1(c.name).contains(QLatin1String("check removed"))) {
                EXPECT_EQ(Count(site + QStringLiteral(" AND dateChecked='%1'").arg(QLatin1String(kLater))), later);
                EXPECT_EQ(DRWHistory::Get()->SelectedDate(), QString::fromLatin1(kLater));
            } else if (QString::fromLatin1(c.name).contains(QLatin1String("optimised"))) {
                EXPECT_EQ(Count(site + QStringLiteral(" AND (found=1 OR rank<=50)")), kept);
            } else {
                EXPECT_EQ(w->LSTWebSites->GetWebsiteRowByID(alpha), -1) << "the list lets the website go";
                // Counted of the whole from the first word on.
                for (const QString& t : seen.texts) {
                    EXPECT_TRUE(t.endsWith(QStringLiteral(" of %1").arg(going)) || !t.contains(QLatin1String(" of ")))
                        << t.toStdString();
                }
            }
        }
        if (DRWHistory* h = DRWHistory::Peek()) {
            h->CloseWindowNow();
            qvtest::Pump(5);
        }
    }
}

} // namespace
