// The wait window's own roads out of a wait for the busy database, through the
// main window beside it: Escape refuses the change as Cancel does; the Quit keys
// refuse it and quit once the change has unwound; the window system closing a
// window while the change waits refuses it and closes that window afterwards,
// never under the change; and the window names what holds the file.

#include "MainFixture.h"
#include "ShownWaitWindow.h"

#include "db/DatabaseWait.h"
#include "runtime/AppRegistry.h"
#include "runtime/SQLiteDatabase.h"
#include "widgets/base/DatabaseWaitWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

namespace {

class BusyWaitWindow : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        db()->CommitDB();
        main = Open();
        Select(main, alpha);
        other.emplace(dbFile());
        ASSERT_TRUE(other->Connect());
        ASSERT_TRUE(other->Begin());
        messages.clear();
    }
    void TearDown() override {
        other.reset();
        MainFixture::TearDown();
    }
    // The rename of "red shoes", made while another connection holds the
    // file; `during` runs from inside the wait once `when` holds. Answers
    // whether the wait's outcome came before the rename returned.
    void Rename(const std::function<bool()>& when, const std::function<void()>& during) {
        QTimer poll;
        bool ran = false;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (!ran && when()) {
                ran = true;
                during();
            }
        });
        poll.start(5);
        const qint64 id = kw[QStringLiteral("red shoes")];
        stored = db()->EditKeyword(id, QStringLiteral("red boots"));
        EXPECT_TRUE(ran);
    }
    QString Stored() { return Sql(QStringLiteral("SELECT keyword FROM keywords WHERE id=%1").arg(kw["red shoes"])); }

    WNDMain* main = nullptr;
    std::optional<SQLiteDatabase> other;
    std::optional<bool> stored;
};

} // namespace

// Escape in the wait window is its Cancel: nothing is written, nothing said.
// The Quit keys refuse the change too, then quit, once the change has
// returned (never under it).
TEST_F(BusyWaitWindow, EscapeCancelsAndTheQuitKeysQuitOnceTheChangeHasUnwound) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the Quit keys" : "Escape");
        QStringList order;
        AppRegistry::Get().quit = [&](int) { order << QStringLiteral("quit"); };
        Rename([] { return qvtest::ShownWaitWindow() != nullptr; },
               [&] {
                   DatabaseWaitWindow* w = qvtest::ShownWaitWindow();
                   EXPECT_EQ(QApplication::activeModalWidget(), w);
                   EXPECT_TRUE(w->explanation()->text().startsWith(QStringLiteral("Another program")))
                       << w->explanation()->text().toStdString();
                   if (quit) {
                       QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
                   } else {
                       QTest::keyClick(w, Qt::Key_Escape);
                   }
               });
        order << QStringLiteral("returned");
        EXPECT_FALSE(stored.value_or(true));
        EXPECT_EQ(qvtest::ShownWaitWindow(), nullptr);
        qvtest::Pump(5);
        EXPECT_EQ(order, quit ? QStringList({"returned", "quit"}) : QStringList({"returned"}));
        EXPECT_EQ(Stored(), QStringLiteral("red shoes"));
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
        EXPECT_FALSE(db()->LinksDb->InTransaction());
        AppRegistry::Get().quit = nullptr;
    }
}

// What the user goes on typing while the wait window shows (the next
// keyword, ended by Return) cancels nothing: the window has no button that
// Return presses, so the change waits on and is stored once the other
// connection lets go.
TEST_F(BusyWaitWindow, TypingAndReturnInTheWaitWindowCancelNothing) {
    Rename([] { return qvtest::ShownWaitWindow() != nullptr; },
           [&] {
               DatabaseWaitWindow* w = qvtest::ShownWaitWindow();
               QTest::keyClicks(w, QStringLiteral("green socks"));
               QTest::keyClick(w, Qt::Key_Return);
               QTest::keyClick(w, Qt::Key_Enter);
               EXPECT_EQ(qvtest::ShownWaitWindow(), w) << "still waiting";
               EXPECT_TRUE(other->Commit());
           });
    EXPECT_TRUE(stored.value_or(false));
    EXPECT_EQ(Stored(), QStringLiteral("red boots"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    EXPECT_FALSE(db()->LinksDb->InTransaction());
}

// The window system closing a window while the change waits (before the
// wait window shows): the change is refused at once, and the window closes
// once the change has returned, never under it.
TEST_F(BusyWaitWindow, AWindowClosedDuringTheWaitClosesOnceTheChangeIsRefused) {
    QWidget palette;
    palette.setWindowTitle(QStringLiteral("A palette"));
    palette.show();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return palette.windowHandle() && palette.isVisible(); }));
    bool closedUnder = true;
    Rename([] { return true; },
           [&] {
               // As the window system asks (its close box): a spontaneous close.
               QCloseEvent asked;
               QSpontaneKeyEvent::setSpontaneous(&asked);
               qApp->notify(&palette, &asked); // sendEvent would make it the program's own
               closedUnder = !palette.isVisible();
           });
    EXPECT_FALSE(stored.value_or(true));
    EXPECT_FALSE(closedUnder) << "the window closed under the waiting change";
    EXPECT_EQ(Stored(), QStringLiteral("red shoes"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !palette.isVisible(); })) << "the window never closed";
}

// The words of the window name the program's own work that holds the file.
TEST_F(BusyWaitWindow, TheWindowNamesTheRankCheckThatHoldsTheFile) {
    const cDB::Work check(db()->DataBaseFile, cDB::WorkKind::RankCheck);
    QString said;
    Rename([] { return qvtest::ShownWaitWindow() != nullptr; },
           [&] {
               said = qvtest::ShownWaitWindow()->explanation()->text();
               QTest::keyClick(qvtest::ShownWaitWindow(), Qt::Key_Escape);
           });
    EXPECT_EQ(said, DatabaseWaitStrings::kRankCheck(60));
    EXPECT_EQ(Stored(), QStringLiteral("red shoes"));
}
