// The main window's changes meeting a database that another program holds
// (its own process, holding BEGIN IMMEDIATE until told), on a real desktop,
// every click and key through the X server: the change waits visibly (the
// wait window in front, active, naming another program), what the user
// clicks and types meanwhile is refused and never applied afterwards, Cancel
// refuses the change whole, the limit refuses it once in words, and TERM
// during a wait ends the program at once, without a spin, nothing of the
// change written and the lock word closed.

#include "KeyRoad.h"
#include "OtherProgramLock.h"
#include "ShownWaitWindow.h"

#include "CompanionFixtures.h"

#include "app/App.h"
#include "app/EndSignals.h"
#include "app/InstanceLock.h"
#include "app/Registration.h"
#include "db/DatabaseWait.h"
#include "db/DatabaseWorker.h"
#include "runtime/AppRegistry.h"
#include "runtime/Folders.h"
#include "ui/companions/WNDTermquarry.h"
#include "widgets/base/DatabaseWaitWindow.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/shell/MenuBar1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Counts the presses of a mouse button that reach a window.
class PressesOn : public QObject {
public:
    explicit PressesOn(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == window_) {
            ++count;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// Asked once, naming the keyword the user chose.
bool AsksToDelete(const QStringList& messages) {
    return messages.size() == 1 &&
           messages.first().startsWith(QStringLiteral("Are you sure you want to delete the keyword \"blue hats\"?"));
}

// Runs `during` from inside the wait once its window shows, from a timer of
// the wait's own loop (no loop of the test's turns before the window is
// there: input is refused until then).
class DuringTheWait {
public:
    explicit DuringTheWait(std::function<void(DatabaseWaitWindow*)> during) : during_(std::move(during)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (DatabaseWaitWindow* w = qvtest::ShownWaitWindow()) {
                poll_.stop();
                ran_ = true;
                during_(w);
            }
        });
        poll_.start(20);
    }
    bool Ran() const { return ran_; }

private:
    std::function<void(DatabaseWaitWindow*)> during_;
    QTimer poll_;
    bool ran_ = false;
};

class BusyWaitDesktop : public KeyRoad {
protected:
    void SetUp() override {
        KeyRoad::SetUp();
        db()->CommitDB();
        keywords = main->LSTKeyWORDS;
        ASSERT_EQ(KeywordRows(main), (QStringList{"blue hats", "green socks", "red shoes"}));
        // Nothing over the keywords the user clicks: the main window alone, in front.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != main && w->isVisible()) {
                w->close();
            }
        }
        ASSERT_TRUE(xkeys::Activate(main)) << KeyboardHolder();
        messages.clear();
    }
    int RowOf(const QString& keyword) {
        for (int row = 0; row < keywords->ListCount(); ++row) {
            if (keywords->Cell(row, 0) == keyword) {
                return row;
            }
        }
        return -1;
    }
    QPoint RowOnScreen(const QString& keyword) {
        const int row = RowOf(keyword);
        EXPECT_GE(row, 0) << keyword.toStdString();
        return keywords->mapToGlobal(keywords->CellRect(row, 0).center());
    }
    // A click of the user's on the keyword's row: it selects it.
    void ClickKeyword(const QString& keyword) {
        const QPoint at = RowOnScreen(keyword);
        ClickAt(at);
        QWidget* under = QApplication::widgetAt(at);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return keywords->ListIndex() == RowOf(keyword); }))
            << "the click did not select " << keyword.toStdString()
            << "; under the pointer: " << (under ? under->metaObject()->className() : "nothing") << " of "
            << (under ? under->window()->windowTitle().toStdString() : std::string());
    }
    // The keywords of alpha as the file holds them, in the list's order (by name).
    QString Stored() {
        return Sql(QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords WHERE "
                                  "urlId=%1 ORDER BY keyword)")
                       .arg(alpha));
    }
    bool AnotherProgramWrites() {
        QByteArray out, err;
        return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                  {dbFile(), QStringLiteral("INSERT INTO options (key, keyvalue) VALUES ('after', "
                                                            "'x'); DELETE FROM options WHERE key IN ('after', "
                                                            "'other');")},
                                  &out, &err) == 0 &&
               err.isEmpty();
    }
    // The wait window in front, the active window, naming what holds the file
    // (another program unless told).
    void CheckShown(DatabaseWaitWindow* w,
                    const QString& holder = QStringLiteral("Another program is writing the database.")) {
        ASSERT_TRUE(probe.SettledFrame(w)) << "the wait window was not framed";
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(w); }))
            << "the wait window is not the active window: " << KeyboardHolder();
        EXPECT_EQ(probe.Name(X11Probe::Id(w)), DatabaseWaitStrings::kTitle());
        EXPECT_EQ(w->message()->text(), DatabaseWaitStrings::kBusy());
        EXPECT_TRUE(w->explanation()->text().startsWith(holder)) << w->explanation()->text().toStdString();
        EXPECT_TRUE(QApplication::activeModalWidget() == w);
    }
    cLSTKeywords* keywords = nullptr;
};

} // namespace

// The user deletes "blue hats" while another program holds the file: the
// delete waits with its window in front; meanwhile the user clicks "green
// socks" and presses BackSpace, which the wait refuses (the selection stays
// on "blue hats" meanwhile). Once the other lets go, only "blue hats" is
// gone, and the question was asked once: no held click or key came after.
TEST_F(BusyWaitDesktop, ADeleteWaitsVisiblyAndWhatTheUserDoesMeanwhileIsNotApplied) {
    // The click on a row lands where the test aims, as long as nothing waits.
    ClickKeyword(QStringLiteral("green socks"));
    ClickKeyword(QStringLiteral("blue hats"));
    qvtest::OtherProgramLock other(dbFile());
    ASSERT_TRUE(other.Held());
    const QPoint greenSocks = RowOnScreen(QStringLiteral("green socks"));
    DuringTheWait during([&](DatabaseWaitWindow* w) {
        CheckShown(w);
        ClickAt(greenSocks);
        Key("BackSpace");
        // A click on the wait window after them: once it has come, so have they.
        PressesOn presses(w);
        ClickAt(w->message()->mapToGlobal(w->message()->rect().center()));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return presses.count > 0; })) << "the click on the wait window never came";
        EXPECT_EQ(keywords->ListIndex(), RowOf(QStringLiteral("blue hats"))) << "a click went through the wait";
        other.LetGo();
    });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return RowOf(QStringLiteral("blue hats")) < 0; }))
        << "the keyword was never deleted";
    EXPECT_TRUE(during.Ran()) << "the delete never showed the wait window";
    qvtest::Pump(200);
    EXPECT_TRUE(AsksToDelete(messages)) << qPrintable(messages.join('|'));
    EXPECT_EQ(Stored(), QStringLiteral("green socks|red shoes"));
    EXPECT_EQ(KeywordRows(main), (QStringList{"green socks", "red shoes"}));
    EXPECT_EQ(qvtest::ShownWaitWindow(), nullptr);
}

// Cancel, pressed by the user in the wait window, refuses the delete whole:
// nothing is written, the list shows what the file holds, and with the other
// program gone another connection writes at once (nothing is left open).
TEST_F(BusyWaitDesktop, CancelRefusesTheChangeWhole) {
    ClickKeyword(QStringLiteral("blue hats"));
    qvtest::OtherProgramLock other(dbFile());
    ASSERT_TRUE(other.Held());
    DuringTheWait during([&](DatabaseWaitWindow* w) {
        CheckShown(w);
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("DatabaseWaitCancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        ClickAt(cancel->mapToGlobal(cancel->rect().center()));
    });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return during.Ran() && qvtest::ShownWaitWindow() == nullptr; }));
    qvtest::Pump(200);
    EXPECT_TRUE(other.Holding()) << "the wait ended by the other program, not by Cancel";
    EXPECT_EQ(Stored(), QStringLiteral("blue hats|green socks|red shoes"));
    EXPECT_EQ(KeywordRows(main), (QStringList{"blue hats", "green socks", "red shoes"}));
    EXPECT_FALSE(db()->LinksDb->InTransaction());
    other.LetGo();
    EXPECT_TRUE(AnotherProgramWrites());
}

// The lock held past the limit: the delete is refused once, in words that say
// another program kept the database busy; nothing is written.
TEST_F(BusyWaitDesktop, TheLimitRefusesTheChangeOnceInWords) {
    cDB::SetMainLockWaitMs(1500);
    session.AtEnd([] { cDB::SetMainLockWaitMs(0); });
    ClickKeyword(QStringLiteral("blue hats"));
    qvtest::OtherProgramLock other(dbFile());
    ASSERT_TRUE(other.Held());
    DuringTheWait during([&](DatabaseWaitWindow* w) { CheckShown(w); });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return messages.size() >= 2 && qvtest::ShownWaitWindow() == nullptr; }))
        << qPrintable(messages.join('|'));
    qvtest::Pump(200);
    EXPECT_TRUE(during.Ran());
    EXPECT_TRUE(other.Holding());
    ASSERT_EQ(messages.size(), 2) << qPrintable(messages.join('|'));
    EXPECT_EQ(messages.last(), DatabaseWaitStrings::kNotSaved());
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Dialogs::MessageLog().last().explanation, DatabaseWaitStrings::kOtherProgramTooLong(1));
    EXPECT_EQ(Stored(), QStringLiteral("blue hats|green socks|red shoes"));
    EXPECT_EQ(KeywordRows(main), (QStringList{"blue hats", "green socks", "red shoes"}));
    other.LetGo();
    EXPECT_TRUE(AnotherProgramWrites());
}

namespace busywaitimport {

// Holds the import's move inside its transaction, the file's write lock held
// by the import's own connection, until the test lets go (or, should it never
// say, twenty minutes: a hang guard). The move calls qv_hold_move() through a
// trigger on the first Termquarry keyword; every connection opened while a
// MoveHold lives knows the function (an automatic extension of SQLite), and
// so does one it is handed.
class MoveHold {
public:
    MoveHold() {
        State& s = Shared();
        {
            std::lock_guard<std::mutex> hold(s.lock);
            s.entered = false;
            s.released = false;
        }
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AddFunction));
    }
    ~MoveHold() {
        LetGo();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&AddFunction));
    }
    MoveHold(const MoveHold&) = delete;
    MoveHold& operator=(const MoveHold&) = delete;

    static bool AddTo(sqlite3* db) { return AddFunction(db, nullptr, nullptr) == SQLITE_OK; }
    // The move has reached the held keyword.
    static bool Entered() {
        std::lock_guard<std::mutex> hold(Shared().lock);
        return Shared().entered;
    }
    // It waits there now.
    static bool Holding() {
        std::lock_guard<std::mutex> hold(Shared().lock);
        return Shared().entered && !Shared().released;
    }
    static void LetGo() {
        State& s = Shared();
        {
            std::lock_guard<std::mutex> hold(s.lock);
            s.released = true;
        }
        s.changed.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    // Never destroyed: a connection may outlive the test.
    static State& Shared() {
        static auto* state = new State;
        return *state;
    }
    static int AddFunction(sqlite3* db, char**, const sqlite3_api_routines*) {
        return sqlite3_create_function(db, "qv_hold_move", 0, SQLITE_UTF8, nullptr, &Hold, nullptr, nullptr);
    }
    // On the import's worker thread, inside its move.
    static void Hold(sqlite3_context* context, int, sqlite3_value**) {
        State& s = Shared();
        std::unique_lock<std::mutex> hold(s.lock);
        s.entered = true;
        s.changed.wait_for(hold, std::chrono::milliseconds(10 * qvtest::kHangMs), [&] { return s.released; });
        sqlite3_result_int(context, 1);
    }
};

// Texts in any order: how many, and the sum and the sum of squares of their
// hashes (FNV-1a), so that a text missing, added or read twice shows.
struct Digest {
    qint64 count = 0;
    quint64 sum = 0;
    quint64 squares = 0;
    void Add(QByteArrayView text) {
        quint64 h = 14695981039346656037ull;
        for (const char c : text) {
            h = (h ^ quint8(c)) * 1099511628211ull;
        }
        ++count;
        sum += h;
        squares += h * h;
    }
    bool operator==(const Digest&) const = default;
};

// The keywords of the website as the file holds them, read by the sqlite3 tool.
Digest StoredKeywords(const QString& file, qint64 urlId) {
    QByteArray out, err;
    Digest d;
    const int rc = qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                      {file, QStringLiteral("SELECT keyword FROM keywords WHERE urlid=%1").arg(urlId)},
                                      &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    for (qsizetype from = 0; from < out.size();) {
        qsizetype end = out.indexOf('\n', from);
        if (end < 0) {
            end = out.size();
        }
        d.Add(QByteArrayView(out).sliced(from, end - from));
        from = end + 1;
    }
    return d;
}

// Whether another connection holds the file's write lock now (the sqlite3
// tool, waiting for nothing).
bool WriteLockHeld(const QString& file) {
    QByteArray out, err;
    const int rc = qvtest::RunProgram(
        qvtest::RequireTool(QStringLiteral("sqlite3")),
        {QStringLiteral("-cmd"), QStringLiteral(".timeout 0"), file, QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")},
        &out, &err);
    return rc != 0 && err.contains("locked");
}

} // namespace busywaitimport

// The program's own Termquarry import of three million keywords into the
// website the main window shows, started in its window by the user (the
// website chosen in the row's menu, Import clicked). While its move holds the
// file, the user deletes "blue hats" (BackSpace, OK): the delete waits, its
// window naming the import; meanwhile the user clicks "green socks" and
// presses BackSpace, before the wait window shows and again once it shows,
// which the wait refuses. Once the move has ended, only "blue hats" is gone,
// asked about once; every imported keyword is stored; the import's end lists
// the keywords again, and the list and the website's count show what the
// file holds; nothing is left open.
TEST_F(BusyWaitDesktop, ADeleteBesideTheTermquarryImportsMoveDeletesOnlyTheConfirmedKeyword) {
    using busywaitimport::MoveHold;
    constexpr qint64 kCount = 3000000;
    // A hang guard only: on a busy machine three million keywords take a while.
    constexpr int kHang = 10 * qvtest::kHangMs;
    // Termquarry's second website: its three keywords, then kCount more
    // ("termquarry keyword 0", ...), made by one statement.
    companiontest::MakeFile(
        QStringLiteral("Termquarrys/Termquarrys"),
        QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;") +
            QString::fromUtf8(companiontest::kTermquarrySchema) +
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                           "INSERT INTO suggested (urlid, keyword, export) SELECT 2, 'termquarry keyword '||i, 1 "
                           "FROM k; COMMIT;")
                .arg(kCount - 1));
    // The delete waits as long as the move takes: the limit only guards against a hang.
    cDB::SetMainLockWaitMs(kHang);
    session.AtEnd([] { cDB::SetMainLockWaitMs(0); });
    MoveHold hold;
    ASSERT_TRUE(MoveHold::AddTo(db()->LinksDb->Handle()));
    ASSERT_TRUE(
        db()->SQLExecute(QStringLiteral("CREATE TRIGGER hold_move BEFORE INSERT ON keywords WHEN "
                                        "NEW.keyword='termquarry keyword 0' BEGIN SELECT qv_hold_move(); END")));
    ASSERT_TRUE(db()->CommitDB());

    ASSERT_TRUE(MenuItem(main, "alt+f", QStringLiteral("Import From Termquarry...")));
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDTermquarry::Peek() != nullptr; }));
    QPointer<WNDTermquarry> termquarry(WNDTermquarry::Peek());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !termquarry || !termquarry->Reading(); }, kHang));
    ASSERT_TRUE(termquarry);
    ASSERT_TRUE(probe.SettledFrame(termquarry));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    MegaListbox* rows = termquarry->LSTTermquarrys;
    ASSERT_EQ(rows->ListCount(), 3);
    EXPECT_EQ(rows->getButtonCaptionForRow(1), QString::number(kCount + 3));
    // The user moves the window aside, off the keywords of the main window,
    // which opens it over them.
    const QRect keywordsOnScreen(keywords->mapToGlobal(QPoint()), keywords->size());
    const QRect area = probe.WorkArea();
    const std::optional<QRect> opened = probe.SettledFrame(termquarry);
    ASSERT_TRUE(opened);
    // (A top-level window's position is its frame's.)
    termquarry->move(area.right() - opened->width() - 10, opened->y());
    std::optional<QRect> aside;
    ASSERT_TRUE(X11Probe::WaitUntil([&] {
        aside = probe.SettledFrame(termquarry);
        return aside && !aside->intersects(keywordsOnScreen);
    })) << "the window at "
        << qPrintable(Describe(aside)) << " covers the keywords at " << qPrintable(Describe(keywordsOnScreen));
    // The website chosen in the row's menu, by a click on its item: the menu
    // runs a loop of its own, from which a timer clicks once it shows.
    QString offered;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, &pick, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || !menu->windowHandle() || !menu->windowHandle()->isExposed()) {
            return;
        }
        pick.stop();
        for (QAction* item : menu->actions()) {
            offered += item->text() + QLatin1Char('|');
            if (item->text() == QStringLiteral("http://www.alpha.test")) {
                ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
                return;
            }
        }
        menu->close();
    });
    pick.start(20);
    ClickAt(rows->viewport()->mapToGlobal(rows->CellRect(1, 2).center()));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rows->Cell(1, 2) == QStringLiteral("http://www.alpha.test"); }))
        << "the menu's choice never reached the row; it offered " << offered.toStdString();
    QPushButton* import = termquarry->PushButton1;
    ClickAt(import->mapToGlobal(import->rect().center()));
    // Until the move holds the file (the staged keywords moving in).
    ASSERT_TRUE(qvtest::WaitUntil([&] { return MoveHold::Entered() || !termquarry; }, kHang)) << "the move never began";
    ASSERT_TRUE(termquarry) << "the import ended before its move";
    EXPECT_TRUE(busywaitimport::WriteLockHeld(dbFile())) << "the move does not hold the file";

    ClickKeyword(QStringLiteral("blue hats"));
    ASSERT_FALSE(HasFatalFailure());
    const QPoint greenSocks = RowOnScreen(QStringLiteral("green socks"));
    // The click and BackSpace come first in the moment the wait holds input
    // back, before its window shows: sent from a timer of the wait's first
    // loop by xdotool alone (a loop of the test's own would take them in).
    bool sentHeld = false;
    QTimer held;
    QObject::connect(&held, &QTimer::timeout, &held, [&] {
        if (!DatabaseWait::Waiting() || qvtest::ShownWaitWindow()) {
            return;
        }
        held.stop();
        sentHeld =
            xkeys::Xdotool({QStringLiteral("mousemove"), QString::number(greenSocks.x()),
                            QString::number(greenSocks.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0 &&
            xkeys::Xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")}) == 0;
    });
    held.start(5);
    // Then again once the wait window shows.
    DuringTheWait during([&](DatabaseWaitWindow* w) {
        EXPECT_TRUE(MoveHold::Holding()) << "the delete waited for something else than the move";
        // The move goes on once the user's clicks and keys have come, or a
        // check of them has failed.
        const auto letGo = qScopeGuard([] { MoveHold::LetGo(); });
        CheckShown(w, QStringLiteral("Quorvane is importing keywords, deleting results or optimizing the database."));
        ClickAt(greenSocks);
        Key("BackSpace");
        // A click on the wait window after them: once it has come, so have they.
        PressesOn presses(w);
        ClickAt(w->message()->mapToGlobal(w->message()->rect().center()));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return presses.count > 0; })) << "the click on the wait window never came";
        EXPECT_EQ(keywords->ListIndex(), RowOf(QStringLiteral("blue hats"))) << "a click went through the wait";
    });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return during.Ran(); })) << "the delete never showed the wait window";
    EXPECT_TRUE(sentHeld) << "the click and key were not sent before the wait window showed";
    // The move ends, the delete is made, and the import's end lists the
    // keywords again: more than the three seeded, every one of them in.
    ASSERT_TRUE(qvtest::WaitUntil(
        [&] { return !termquarry && !DatabaseWait::Waiting() && !keywords->Filling() && keywords->ListCount() > 3; },
        kHang))
        << "the import's end never listed the keywords: " << keywords->ListCount() << " rows";
    qvtest::Pump(200);
    EXPECT_TRUE(AsksToDelete(messages)) << qPrintable(messages.join('|'));

    const QString file = dbFile();
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM "
                                                       "keywords WHERE urlid=%1 AND keyword NOT LIKE 'termquarry "
                                                       "keyword %' ORDER BY keyword)")
                                            .arg(alpha)),
              QStringLiteral("blue widgets|cheap shoes|green socks|o'neill boots|red shoes"))
        << "only the confirmed keyword is gone, the import's others are in";
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*)||'/'||count(DISTINCT keyword) FROM keywords "
                                                       "WHERE urlid=%1 AND keyword LIKE 'termquarry keyword %'")
                                            .arg(alpha)),
              QStringLiteral("%1/%1").arg(kCount))
        << "every imported keyword stored, once";
    EXPECT_TRUE(qvtest::OrphanRows(file).isEmpty()) << qPrintable(qvtest::OrphanRows(file).join('|'));

    busywaitimport::Digest listed;
    for (int row = 0; row < keywords->ListCount(); ++row) {
        listed.Add(keywords->Cell(row, 0).toUtf8());
    }
    const busywaitimport::Digest stored = busywaitimport::StoredKeywords(file, alpha);
    EXPECT_EQ(stored.count, kCount + 5);
    EXPECT_EQ(listed.count, stored.count);
    EXPECT_TRUE(listed == stored) << "the list shows other keywords than the file holds";
    EXPECT_EQ(RowOf(QStringLiteral("blue hats")), -1);
    int site = -1;
    for (int row = 0; row < main->LSTWebSites->ListCount(); ++row) {
        if (main->LSTWebSites->GetIDForRow(row) == alpha) {
            site = row;
        }
    }
    ASSERT_GE(site, 0);
    EXPECT_EQ(main->LSTWebSites->getButtonCaptionForRow(site), QString::number(stored.count));

    EXPECT_EQ(qvtest::ShownWaitWindow(), nullptr);
    EXPECT_EQ(WNDTermquarry::Peek(), nullptr);
    EXPECT_FALSE(db()->LinksDb->InTransaction());
    EXPECT_EQ(DatabaseWorker::OpenConnections(), 0);
    EXPECT_TRUE(AnotherProgramWrites()) << "the file is still held";
}

namespace {

constexpr char kEndChildMode[] = "QV_CHILD_BUSY_WAIT_END";
constexpr char kEndChildHome[] = "QV_CHILD_BUSY_WAIT_HOME";
constexpr char kEndCase[] = "BusyWaitEnd.TermDuringAWaitingKeywordAddEndsAtOnceWithoutASpin";
const QString kHeldKeyword = QStringLiteral("held keyword");

QString DataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

// The processor time the process has used, in clock ticks; -1 once it is gone.
qint64 Ticks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // After the command's name in parentheses: state, then fields 4 on;
    // utime and stime are fields 14 and 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return -1;
    }
    return fields[11].toLongLong() + fields[12].toLongLong();
}

// The child: the program as main() runs it (the application, its menus and
// areas, the end signals taking the road of Quit), on the parent's HOME. Once
// the parent says the other program holds the file, a keyword is added to the
// first website as the user adds one; it says "waiting" once the wait shows.
void RunEndChild() {
    qvtest::UseChildHome(qgetenv(kEndChildHome));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5"));
    App app;
    cDB::SetApplicationVersion(QCoreApplication::applicationVersion());
    AppRegistry::Get().quit = [&app](int exitCode) { app.Quit(exitCode); };
    app.SetMenuBar(MenuBar1::Instance());
    app.Register();
    App::AddMenuHandlers();
    AppRegistration::RegisterAreas();
    EndSignals endSignals([&app](int) { app.End(0); });
    const QString go = QDir(QString::fromLocal8Bit(qgetenv(kEndChildHome))).filePath(QStringLiteral("go"));
    bool ready = false;
    bool told = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        WNDMain* main = WNDMain::Peek();
        if (!ready && main && main->isVisible() && main->LSTWebSites->ListCount() > 0) {
            ready = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
        if (ready && !told && qvtest::ShownWaitWindow()) {
            told = true;
            std::printf("waiting\n");
            std::fflush(stdout);
        }
        if (ready && QFile::exists(go)) {
            QFile::remove(go);
            // Added from a timer of its own: this one goes on polling during the wait.
            QTimer::singleShot(0, main, [main] {
                main->LSTWebSites->SetListIndex(0);
                main->_FileNewKeyword_Action();
                if (main->LSTKeyWORDS->ActiveCell()) {
                    main->LSTKeyWORDS->ActiveCell()->SetText(kHeldKeyword);
                    main->LSTKeyWORDS->EndEditing(true);
                }
            });
        }
    });
    poll.start(20);
    app.Run();
    AppRegistry::Get().quit = nullptr;
    std::printf("ended\n");
    std::fflush(stdout);
}

} // namespace

// TERM while a keyword add waits for the lock another program holds: the
// program ends while the other still holds it, using next to no processor
// time while it waits and as it ends (the old wait retried in a tight loop
// once the end had made every loop return at once), nothing of the keyword
// written and the lock word closed.
TEST(BusyWaitEnd, TermDuringAWaitingKeywordAddEndsAtOnceWithoutASpin) {
    if (qEnvironmentVariableIsSet(kEndChildMode)) {
        RunEndChild();
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the desktop tests run on X11 with a window manager: scripts/desktop-session";
    qvtest::Session session;
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5"));
    // No offers at the start: the main window is the one window.
    EXPECT_TRUE(Preferences::Load().ok());
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QStringLiteral("2.5"));
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    EXPECT_TRUE(Preferences::Save().ok());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kEndChildMode), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kEndChildHome), qvtest::Home());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(kEndCase)});
    ASSERT_TRUE(child.waitForStarted(qvtest::kHangMs));
    QByteArray out;
    const auto said = [&](const char* word) {
        return qvtest::WaitUntil([&] {
                   out += child.readAllStandardOutput();
                   return out.contains(word) || child.state() == QProcess::NotRunning;
               }) &&
               out.contains(word);
    };
    ASSERT_TRUE(said("ready\n")) << out.toStdString();
    const QString file = QDir(DataFolder()).filePath(QStringLiteral("Ostrelle"));
    ASSERT_TRUE(QFileInfo::exists(file));
    qvtest::OtherProgramLock other(file);
    ASSERT_TRUE(other.Held());
    QFile(QDir(qvtest::Home()).filePath(QStringLiteral("go"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(said("waiting\n")) << out.toStdString();

    // While it waits: at most 5% of a core (a loaded machine only gives it less).
    const qint64 pid = child.processId();
    const long hz = ::sysconf(_SC_CLK_TCK);
    const qint64 waitingFrom = Ticks(pid);
    QElapsedTimer wall;
    wall.start();
    qvtest::Pump(2000);
    const qint64 waitingTo = Ticks(pid);
    const qint64 wallTicks = wall.elapsed() * hz / 1000;
    EXPECT_LE(waitingTo - waitingFrom, wallTicks / 20 + 1)
        << "ticks while waiting, of " << wallTicks << " on the clock";

    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    QElapsedTimer sinceTerm;
    sinceTerm.start();
    qint64 last = waitingTo;
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        const qint64 now = Ticks(pid);
        last = now >= 0 ? now : last;
        return child.state() == QProcess::NotRunning;
    }));
    const qint64 endedAfterMs = sinceTerm.elapsed();
    ::testing::Test::RecordProperty("ms_from_term_to_end", static_cast<int>(endedAfterMs));
    std::printf("From TERM to the end: %lld ms on the clock, %lld ticks of processor time (%ld a second)\n",
                static_cast<long long>(endedAfterMs), last - waitingTo, hz);
    EXPECT_TRUE(other.Holding()) << "the program ended only once the other program let go";
    // Its end, the closing of the file and the writing of the preferences
    // included, in well under a second of processor time.
    EXPECT_LE(last - waitingTo, hz / 2) << "ticks from TERM to the end (" << endedAfterMs << " ms on the clock)";
    out += child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(out.contains("ended\n")) << out.toStdString();
    other.LetGo();
    EXPECT_EQ(
        qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM keywords WHERE keyword='%1'").arg(kHeldKeyword)),
        QStringLiteral("0"));
    QFile lock(InstanceLock::FilePath(DataFolder()));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QByteArray("closed\n"));
}
