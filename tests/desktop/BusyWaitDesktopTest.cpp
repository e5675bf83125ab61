// The main window's changes meeting a database that another program holds
// (its own process, holding BEGIN IMMEDIATE until told), on a real desktop,
// every click and key through the X server: the change waits visibly (the
// wait window in front, active, naming another program), what the user
// clicks and types meanwhile is refused and never applied afterwards, Cancel
// refuses the change whole, the limit refuses it once in words, and TERM
// during a wait ends the program at once, without a spin, nothing of the
// change written and the lock word closed.

#include "KeyRoad.h"

#include "app/App.h"
#include "app/EndSignals.h"
#include "app/InstanceLock.h"
#include "app/Registration.h"
#include "db/DatabaseWait.h"
#include "runtime/AppRegistry.h"
#include "runtime/Folders.h"
#include "widgets/base/DatabaseWaitWindow.h"
#include "widgets/shell/MenuBar1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Another program's connection holding the file's write lock from Held()
// until LetGo() (or, should the test never say, a minute: a hang guard).
class LockHolder {
public:
    explicit LockHolder(const QString& file) {
        const char* script = "import select, sqlite3, sys\n"
                             "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0)\n"
                             "c.execute('BEGIN IMMEDIATE')\n"
                             "c.execute(\"INSERT INTO options (key, keyvalue) VALUES ('other', 'program')\")\n"
                             "print('held', flush=True)\n"
                             "select.select([sys.stdin], [], [], 60)\n"
                             "c.execute('COMMIT')\n"
                             "print('free', flush=True)\n";
        process_.start(qvtest::Python(), {QStringLiteral("-c"), QString::fromLatin1(script), file});
    }
    ~LockHolder() { LetGo(); }
    bool Held() {
        return qvtest::WaitUntil([&] {
                   out_ += process_.readAllStandardOutput();
                   return out_.contains("held\n") || process_.state() == QProcess::NotRunning;
               }) &&
               out_.contains("held\n");
    }
    // Whether it still holds the lock (it lets go only when told).
    bool Holding() {
        out_ += process_.readAllStandardOutput();
        return process_.state() == QProcess::Running && !out_.contains("free\n");
    }
    void LetGo() {
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        process_.write("\n");
        process_.closeWriteChannel();
        qvtest::WaitUntil([&] { return process_.state() == QProcess::NotRunning; });
        out_ += process_.readAllStandardOutput();
        EXPECT_TRUE(out_.contains("free\n")) << out_.toStdString() << process_.readAllStandardError().toStdString();
    }

private:
    QProcess process_;
    QByteArray out_;
};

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

DatabaseWaitWindow* ShownWaitWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* wait = qobject_cast<DatabaseWaitWindow*>(w); wait && wait->isVisible()) {
            return wait;
        }
    }
    return nullptr;
}

// Runs `during` from inside the wait once its window shows, from a timer of
// the wait's own loop (no loop of the test's turns before the window is
// there: input is held back until then, not refused).
class DuringTheWait {
public:
    explicit DuringTheWait(std::function<void(DatabaseWaitWindow*)> during) : during_(std::move(during)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (DatabaseWaitWindow* w = ShownWaitWindow()) {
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
    // The wait window in front, the active window, naming another program.
    void CheckShown(DatabaseWaitWindow* w) {
        ASSERT_TRUE(probe.SettledFrame(w)) << "the wait window was not framed";
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(w); }))
            << "the wait window is not the active window: " << KeyboardHolder();
        EXPECT_EQ(probe.Name(X11Probe::Id(w)), DatabaseWaitStrings::kTitle());
        EXPECT_EQ(w->message()->text(), DatabaseWaitStrings::kBusy());
        EXPECT_TRUE(w->explanation()->text().startsWith(QStringLiteral("Another program is writing the database.")))
            << w->explanation()->text().toStdString();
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
    LockHolder other(dbFile());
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
    EXPECT_EQ(ShownWaitWindow(), nullptr);
}

// Cancel, pressed by the user in the wait window, refuses the delete whole:
// nothing is written, the list shows what the file holds, and with the other
// program gone another connection writes at once (nothing is left open).
TEST_F(BusyWaitDesktop, CancelRefusesTheChangeWhole) {
    ClickKeyword(QStringLiteral("blue hats"));
    LockHolder other(dbFile());
    ASSERT_TRUE(other.Held());
    DuringTheWait during([&](DatabaseWaitWindow* w) {
        CheckShown(w);
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("DatabaseWaitCancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        ClickAt(cancel->mapToGlobal(cancel->rect().center()));
    });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return during.Ran() && ShownWaitWindow() == nullptr; }));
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
    LockHolder other(dbFile());
    ASSERT_TRUE(other.Held());
    DuringTheWait during([&](DatabaseWaitWindow* w) { CheckShown(w); });
    Key("BackSpace");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return messages.size() >= 2 && ShownWaitWindow() == nullptr; }))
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
        if (ready && !told && ShownWaitWindow()) {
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
    LockHolder other(file);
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
