// The start after an unclean end: the main window comes up at once and
// answers while the full check reads the file on its own connection; the
// check's window shows how far it is and may be cancelled (its button, Escape,
// its close button), which leaves the mark "open" so the next start checks
// again; a check that ends clears the way for a clean end, and a page damaged
// in the middle of the file is still found and told.

#include "AppFixture.h"
#include "Context.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "db/BackgroundCheck.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/Window.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

QString UncleanDataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QByteArray LockText() {
    QFile f(InstanceLock::FilePath(UncleanDataFolder()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A rank database whose checks span a few thousand pages.
QString MakeLargeDatabase() {
    QDir().mkpath(UncleanDataFolder());
    {
        RankDB db;
        db.inHibitMsgBox = true;
        db.NewDB(QStringLiteral("Ostrelle"), UncleanDataFolder());
        db.CloseDB();
    }
    const QString file = QDir(UncleanDataFolder()).filePath(QStringLiteral("Ostrelle"));
    qvtest::SqliteQuery(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                                             "i<40000) INSERT INTO checks (keywordId,found,urlId,seId,rank,title,"
                                             "foundurl,dateChecked) SELECT i%300,0,999,1,i%100,printf('title %d of "
                                             "a result page with words',i),printf('http://other.test/%d',i),"
                                             "'2012-03-01 11:15:39' FROM n; PRAGMA wal_checkpoint(TRUNCATE);"));
    return file;
}

void DamageLeafPage(const QString& file) {
    const int page = qvtest::SqliteQuery(file, QStringLiteral("SELECT pageno FROM dbstat WHERE name='checks' AND "
                                                              "pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET 200"))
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

// Holds the check's thread in the middle of its reading until Release.
class Gate {
public:
    void Hold(qint64 reads) {
        if (reads != 200) {
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        held_ = true;
        open_.wait(lock, [this] { return released_; });
    }
    bool Held() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }
    // Never leaves the check's thread waiting (an assertion that ends the
    // case early).
    ~Gate() { Release(); }
    void Release() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        open_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool held_ = false;
    bool released_ = false;
};

QWidget* CheckWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("DatabaseCheckProgress") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

class UncleanEnd : public qvtest::AppFixture {
protected:
    void SetUp() override {
        QDir().mkpath(Folders::PreferencesFolder());
        QFile(QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName())).open(QIODevice::WriteOnly);
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        EXPECT_TRUE(Preferences::Save().ok());
        // The application reads them afresh.
        nextRun.NewRun();
        NewApp();
    }
    void NewApp() { StartApp(false); }
    qvtest::Context nextRun;
};

} // namespace

TEST_F(UncleanEnd, TheWindowAnswersWhileTheCheckRunsAndCancelKeepsItDue) {
    struct Case {
        const char* name;
        bool damaged;
        std::function<void(QWidget* window)> end; // nullptr: the check reads to its end
        bool cancelled;
    };
    const Case cases[] = {
        {"read to its end", false, nullptr, false},
        {"a page damaged mid-file", true, nullptr, false},
        {"Cancel", false,
         [](QWidget* window) {
             auto* cancel = window->findChild<QPushButton*>(QStringLiteral("DatabaseCheckCancel"));
             ASSERT_NE(cancel, nullptr);
             EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
             cancel->click();
         },
         true},
        {"Escape", false, [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }, true},
        {"its close button", false, [](QWidget* window) { window->close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndApp();
        QDir(UncleanDataFolder()).removeRecursively();
        const QString file = MakeLargeDatabase();
        if (c.damaged) {
            DamageLeafPage(file);
        }
        // The copy before ended without closing the file.
        {
            QFile lock(InstanceLock::FilePath(UncleanDataFolder()));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write("open\n");
        }
        NewApp();
        Gate gate;
        app->SetCheckPageRead([&gate](qint64 reads) { gate.Hold(reads); });
        Dialogs::ClearMessageLog();
        app->Open();

        // The start is over while the check is under way: the main window
        // is up, and works on the file.
        WNDMain* main = WNDMain::Peek();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        ASSERT_NE(app->RunningCheck(), nullptr);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return gate.Held(); }, qvtest::kHangMs));
        const int sites = main->LSTWebSites->ListCount();
        ASSERT_GT(DBGlobals::MyDB()->AddURL(QStringLiteral("http://while-checking.test")), 0);
        EXPECT_TRUE(DBGlobals::MyDB()->CommitDB());
        main->LSTWebSites->LoadURLSFromDB();
        EXPECT_EQ(main->LSTWebSites->ListCount(), sites + 1);
        // Its window says how far it is. It shows once the main window is up,
        // a turn of the loop after the check began: on a busy machine the
        // check may have read its pages before that turn came.
        ASSERT_TRUE(qvtest::WaitUntil([] { return CheckWindow() != nullptr; }));
        QWidget* window = CheckWindow();
        // It stays above the main window while it runs: the main window owns it.
        EXPECT_EQ(window->parentWidget(), main);
        EXPECT_TRUE(window->isWindow());
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), main->windowHandle());
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("DatabaseCheckBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return bar->value() > 0; }));
        EXPECT_LT(bar->value(), bar->maximum());

        if (c.end) {
            c.end(window);
        }
        gate.Release();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs));
        EXPECT_TRUE(qvtest::WaitUntil([] { return CheckWindow() == nullptr; }));
        if (c.damaged) {
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_EQ(Dialogs::MessageLog().first().message, DatabaseCheckStrings::kDamaged());
            EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(file));
        } else {
            EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
        }
        // What the user added while it ran is kept; the mark says whether the
        // check is still due.
        app->Close();
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM urls WHERE "
                                                           "url='http://while-checking.test'")),
                  QStringLiteral("1"));
        EXPECT_EQ(LockText(), c.cancelled ? QByteArray("open\n") : QByteArray("closed\n"));

        // The next start checks again only when the check was cancelled.
        EndApp();
        NewApp();
        app->Open();
        EXPECT_EQ(app->RunningCheck() != nullptr, c.cancelled);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs));
        app->Close();
        EXPECT_EQ(LockText(), QByteArray("closed\n"));
    }
}

// quick_check's list of faults may run to a hundred lines and more ("Page N
// is never used"): the message keeps their count and the first in its text,
// the whole list behind its details, scrolled, and fits a 1280x800 screen
// with its buttons on it, details shown or not.
TEST_F(UncleanEnd, TheDamageMessageFitsTheScreenWithTheWholeListInItsDetails) {
    QStringList faults;
    for (int i = 0; i < 200; ++i) {
        faults << QStringLiteral("Page %1 is never used").arg(1000 + i);
    }
    const QString file = QDir(UncleanDataFolder()).filePath(QStringLiteral("Ostrelle"));
    const Dialogs::MessageRequest request = App::DamagedMessage(file, faults.join(QLatin1Char('\n')));
    EXPECT_EQ(request.details, faults.join(QLatin1Char('\n')));
    EXPECT_TRUE(request.explanation.contains(file));
    EXPECT_TRUE(request.explanation.contains(QStringLiteral("200")));
    EXPECT_TRUE(request.explanation.contains(faults.first()));
    EXPECT_FALSE(request.explanation.contains(faults.last()));

    // The real box, as the user gets it.
    const QRect screen(0, 0, 1280, 800);
    QStringList seen;
    QString detailed;
    bool answered = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || answered) {
            return;
        }
        const auto fits = [&](const char* when) {
            QCoreApplication::processEvents();
            const QSize size = box->frameGeometry().size();
            EXPECT_LE(size.width(), screen.width()) << when;
            EXPECT_LE(size.height(), screen.height()) << when;
            for (QAbstractButton* b : box->buttons()) {
                const QRect at(b->mapTo(box, QPoint(0, 0)), b->size());
                EXPECT_TRUE(box->rect().contains(at)) << when << ": " << b->text().toStdString();
            }
            seen << QString::fromLatin1(when);
        };
        fits("details hidden");
        QAbstractButton* details = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::ActionRole) {
                details = b;
            }
        }
        ASSERT_NE(details, nullptr) << "no details button";
        details->click();
        fits("details shown");
        if (auto* text = box->findChild<QTextEdit*>()) {
            detailed = text->toPlainText();
            EXPECT_LT(text->height(), screen.height() / 2) << "the list scrolls";
        }
        answered = true;
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::AcceptRole) {
                b->click();
            }
        }
    });
    look.start(10);
    // Shown for real: no test answer stands in for it.
    session.AnswerMessages(nullptr);
    Dialogs::ShowMessage(request);
    look.stop();
    EXPECT_EQ(seen, QStringList({QStringLiteral("details hidden"), QStringLiteral("details shown")}));
    EXPECT_EQ(detailed, faults.join(QLatin1Char('\n')));
}
