// What the user does while a change waits for the busy database, before the
// wait window shows: a click on another keyword, a double click, a key meant
// for the list, a menu shortcut, each through the window system's road into
// the main window. Each is refused, as the wait window refuses it once it
// shows: none is applied during the wait, nor once the other program has let
// go (held, a click would land on a list the change has changed).

#include "MainFixture.h"

#include "db/DatabaseWait.h"
#include "runtime/AppRegistry.h"
#include "runtime/SQLiteDatabase.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

namespace wait_input {

namespace {

class WaitInput : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        db()->CommitDB();
        main = Open();
        Select(main, alpha);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !main->LSTKeyWORDS->Filling(); }));
        main->show();
        main->activateWindow();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return main->windowHandle() && main->isVisible(); }));
        messages.clear();
    }
    int RowOf(const QString& keyword) {
        for (int row = 0; row < main->LSTKeyWORDS->ListCount(); ++row) {
            if (main->LSTKeyWORDS->Cell(row, 0) == keyword) {
                return row;
            }
        }
        return -1;
    }
    void SelectOnly(const QString& keyword) {
        for (int row = 0; row < main->LSTKeyWORDS->ListCount(); ++row) {
            main->LSTKeyWORDS->SetSelected(row, main->LSTKeyWORDS->Cell(row, 0) == keyword);
        }
        main->LSTKeyWORDS->setFocus();
    }
    // The keyword's row in the main window's own coordinates.
    QPoint RowInWindow(const QString& keyword) {
        ListBox* list = main->LSTKeyWORDS;
        const QPoint inList = list->CellRect(RowOf(keyword), 0).center();
        return main->windowHandle()->mapFromGlobal(list->mapToGlobal(inList));
    }
    // The rename of "red shoes" to `name`, made while another connection holds
    // the file; `during` runs from inside the wait's first turn. Answers
    // whether it was stored.
    bool RenameWhileHeld(const QString& name, const std::function<void(SQLiteDatabase&)>& during) {
        SQLiteDatabase other(dbFile());
        EXPECT_TRUE(other.Connect());
        EXPECT_TRUE(other.Begin());
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (!ran && DatabaseWait::Waiting()) {
                ran = true;
                during(other);
            }
        });
        poll.start(5);
        const bool stored = db()->EditKeyword(kw[QStringLiteral("red shoes")], name);
        EXPECT_TRUE(ran) << "the rename never waited";
        if (other.InTransaction()) {
            other.Commit();
        }
        return stored;
    }
    QString Stored(const QString& keyword) {
        return Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE keyword='%1'").arg(keyword));
    }

    WNDMain* main = nullptr;
};

} // namespace

// Each input, sent while the rename waits and followed at once by the other
// program letting go: the rename is stored, and the input never comes: the
// selection stays on "blue hats", no question is asked, nothing else is
// deleted or added. The same click made outside a wait selects the row,
// which shows that the road the inputs take reaches the list.
TEST_F(WaitInput, InputBeforeTheWaitWindowShowsIsRefusedNotHeldBack) {
    struct Case {
        const char* what;
        std::function<void(QWindow*, QPoint)> input;
    };
    const Case cases[] = {
        {"a click on another keyword",
         [](QWindow* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); }},
        {"a double click on another keyword",
         [](QWindow* w, QPoint at) { QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at); }},
        {"a click, then BackSpace",
         [](QWindow* w, QPoint at) {
             QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
             QTest::keyClick(w, Qt::Key_Backspace);
         }},
        {"the New Website shortcut", [](QWindow* w, QPoint) { QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier); }},
    };
    int renames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectOnly(QStringLiteral("blue hats"));
        const int websites = main->LSTWebSites->ListCount();
        const QString name = QStringLiteral("red shoes %1").arg(++renames);
        const QPoint greenSocks = RowInWindow(QStringLiteral("green socks"));
        const bool stored = RenameWhileHeld(name, [&](SQLiteDatabase& other) {
            c.input(main->windowHandle(), greenSocks);
            EXPECT_EQ(main->LSTKeyWORDS->ListIndex(), RowOf(QStringLiteral("blue hats"))) << "applied during the wait";
            EXPECT_TRUE(other.Commit());
        });
        EXPECT_TRUE(stored);
        qvtest::Pump(50);
        EXPECT_EQ(Stored(name), QStringLiteral("1"));
        db()->EditKeyword(kw[QStringLiteral("red shoes")], QStringLiteral("red shoes"));
        db()->CommitDB();
        EXPECT_EQ(main->LSTKeyWORDS->ListIndex(), RowOf(QStringLiteral("blue hats"))) << "applied after the wait";
        EXPECT_FALSE(main->LSTKeyWORDS->Selected(RowOf(QStringLiteral("green socks"))));
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
        EXPECT_EQ(Stored(QStringLiteral("green socks")), QStringLiteral("1"));
        EXPECT_EQ(main->LSTWebSites->ListCount(), websites);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(w->isVisible() && w != main && w->isModal())
                << "a window opened: " << w->windowTitle().toStdString();
        }
        messages.clear();
    }
    // Without a wait, the same click selects the row.
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, RowInWindow(QStringLiteral("green socks")));
    EXPECT_TRUE(
        qvtest::WaitUntil([&] { return main->LSTKeyWORDS->ListIndex() == RowOf(QStringLiteral("green socks")); }));
}

} // namespace wait_input

namespace wait_input {

namespace {

// A write of another program's, at once or refused (no busy timeout).
bool AnotherProgramWritesNow(const QString& file) {
    SQLiteDatabase third(file);
    third.SetLockTurn([](qint64, const std::function<bool()>&) { return SQLiteDatabase::LockTurn::GiveUp; });
    return third.Connect() && third.Begin() &&
           third.Execute(QStringLiteral("INSERT INTO options (key, keyvalue) VALUES ('third', 'x')")) &&
           third.Execute(QStringLiteral("DELETE FROM options WHERE key='third'")) && third.Commit();
}

} // namespace

// A loop run inside the wait (a box a timer or a cooperative thread asks for
// while the change waits) after the other program has let go: the wait takes
// no lock while that loop runs, so for as long as the box is up, another
// program still writes; once it has ended the change is made, and nothing is
// said of it.
TEST_F(WaitInput, ALoopInsideTheWaitHoldsNoLockUntilItHasEnded) {
    int writesMeanwhile = 0;
    int refusedMeanwhile = 0;
    const bool stored = RenameWhileHeld(QStringLiteral("red boots"), [&](SQLiteDatabase& other) {
        EXPECT_TRUE(other.Commit());
        for (int turn = 0; turn < 10; ++turn) {
            qvtest::Pump(2 * DatabaseWait::kTryEveryMs);
            ++(AnotherProgramWritesNow(dbFile()) ? writesMeanwhile : refusedMeanwhile);
            EXPECT_FALSE(db()->LinksDb->InTransaction()) << "the lock was taken under the box, turn " << turn;
        }
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(refusedMeanwhile, 0) << "another program was refused while the box was up";
    EXPECT_EQ(writesMeanwhile, 10);
    EXPECT_EQ(Stored(QStringLiteral("red boots")), QStringLiteral("1"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    EXPECT_FALSE(db()->LinksDb->InTransaction());
}

} // namespace wait_input

namespace wait_input {

// The Quit keys before the wait window shows are heard as in it: the change
// is refused at once, without a word, while the other still holds the file,
// and the program quits once the change has returned, never under it.
TEST_F(WaitInput, TheQuitKeysBeforeTheWindowShowsQuitOnceTheChangeHasUnwound) {
    QStringList order;
    AppRegistry::Get().quit = [&](int) { order << QStringLiteral("quit"); };
    session.AtEnd([] { AppRegistry::Get().quit = nullptr; });
    // Bounds the wait should the keys not end it.
    cDB::SetMainLockWaitMs(5000);
    session.AtEnd([] { cDB::SetMainLockWaitMs(0); });
    bool heldMeanwhile = false;
    const bool stored = RenameWhileHeld(QStringLiteral("red boots"), [&](SQLiteDatabase& other) {
        QTest::keyClick(main->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        heldMeanwhile = other.InTransaction();
    });
    order << QStringLiteral("returned");
    EXPECT_FALSE(stored);
    EXPECT_TRUE(heldMeanwhile);
    qvtest::Pump(5);
    EXPECT_EQ(order, QStringList({"returned", "quit"}));
    EXPECT_EQ(Stored(QStringLiteral("red boots")), QStringLiteral("0"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    EXPECT_FALSE(db()->LinksDb->InTransaction());
}

} // namespace wait_input

namespace wait_input {

// A box that opens inside the wait (a timer's, or a cooperative thread's
// question) takes the user's clicks as any box does: its OK, clicked, closes
// it (its close is no window system's asking a window to close), and the wait
// goes on to store the change.
TEST_F(WaitInput, ABoxOpenedInsideTheWaitTakesTheUsersClick) {
    bool clicked = false;
    bool closedByItsAnswer = true;
    const bool stored = RenameWhileHeld(QStringLiteral("red boots"), [&](SQLiteDatabase& other) {
        QDialog box(main);
        box.setWindowTitle(QStringLiteral("A question"));
        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        QObject::connect(ok, &QPushButton::clicked, &box, [&] {
            clicked = true;
            box.accept();
        });
        QTimer click;
        QObject::connect(&click, &QTimer::timeout, &box, [&] {
            if (box.isVisible() && box.windowHandle()) {
                click.stop();
                QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  box.windowHandle()->mapFromGlobal(ok->mapToGlobal(ok->rect().center())));
                // Should the click not have closed it, the box goes without
                // being answered (hidden, it ends its loop).
                QTimer::singleShot(0, &box, [&] {
                    if (box.isVisible()) {
                        closedByItsAnswer = false;
                        box.hide();
                    }
                });
            }
        });
        click.start(5);
        box.exec();
        EXPECT_TRUE(other.Commit());
    });
    EXPECT_TRUE(clicked) << "the box's OK never took the click";
    EXPECT_TRUE(closedByItsAnswer) << "the box stayed up once answered";
    EXPECT_TRUE(stored);
    EXPECT_EQ(Stored(QStringLiteral("red boots")), QStringLiteral("1"));
}

} // namespace wait_input

namespace wait_input {

// A window the program closes itself while a change waits (a timer's, as an
// update window closes once it has finished) closes at once: the window
// system asked nothing, and the change goes on to be stored once the other
// program lets go.
TEST_F(WaitInput, AWindowTheProgramClosesMeanwhileClosesAndTheChangeGoesOn) {
    QWidget palette;
    palette.setWindowTitle(QStringLiteral("A palette"));
    palette.show();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return palette.windowHandle() && palette.isVisible(); }));
    bool closedAtOnce = false;
    const bool stored = RenameWhileHeld(QStringLiteral("red boots"), [&](SQLiteDatabase& other) {
        palette.close();
        closedAtOnce = !palette.isVisible();
        EXPECT_TRUE(other.Commit());
    });
    EXPECT_TRUE(closedAtOnce) << "the program's own close waited for the change";
    EXPECT_TRUE(stored) << "the change was refused as the program closed a window";
    EXPECT_EQ(Stored(QStringLiteral("red boots")), QStringLiteral("1"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
}

} // namespace wait_input
