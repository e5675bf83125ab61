// Every way the program is asked to end, each in a child copy of this test
// program run as main() runs the application, on an X server of its own
// (Xvfb): SIGTERM (logout, shutdown), SIGHUP (the terminal gone), SIGINT
// (Ctrl+C), the X server gone under it, the session manager's quit, and Quit.
// Each ends the clean way: the settings of the session written, the database
// closed (its log gone), the lock marked closed, so the next start has no full
// check to run. A kill, which nothing can catch, leaves the mark as it was
// written ("open"): the detection of an unclean end is real.

#include "Context.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/EndSignals.h"
#include "app/InstanceLock.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/Window.h"
#include "widgets/shell/MenuBar1.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

constexpr char kChildMode[] = "QV_CHILD_END_MODE";
constexpr char kChildHome[] = "QV_CHILD_END_HOME";

QString EndDataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An X server of its own, on a display it picks; killed to take the display
// away from its clients.
class PrivateXServer {
public:
    PrivateXServer() {
        server_.setProgram(qvtest::RequireTool(QStringLiteral("bash")));
        server_.setArguments(
            {QStringLiteral("-c"), QStringLiteral("exec '%1' -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset")
                                       .arg(qvtest::RequireTool(QStringLiteral("Xvfb")))});
        server_.start();
        qvtest::WaitUntil(
            [this] {
                server_.waitForReadyRead(20);
                output_ += server_.readAllStandardOutput();
                return output_.contains('\n') || server_.state() == QProcess::NotRunning;
            },
            qvtest::kHangMs);
        if (output_.contains('\n')) {
            display_ = QStringLiteral(":") + QString::fromLatin1(output_.left(output_.indexOf('\n')).trimmed());
        }
    }
    ~PrivateXServer() { Kill(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const QString& Display() const { return display_; }
    void Kill() {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished(10000);
        }
    }

private:
    QProcess server_;
    QByteArray output_;
    QString display_;
};

class EndOfSession : public ::testing::Test {
protected:
    void SetUp() override {
        app = new App();
        app->SetMenuBar(MenuBar1::Instance());
        app->Register();
        App::AddMenuHandlers();
    }
    void TearDown() override {
        for (Window* w : Window::AllWindows()) {
            w->CloseWindowNow();
        }
        qvtest::Pump(1);
        DBGlobals::SetMyDB(nullptr);
        delete app;
        MenuBar1::Release();
    }
    App* app = nullptr;
};

// The child: the application as main() runs it. Once the main window is up it
// records a setting of the session, says "ready", and (for the session
// manager's quit and for Quit) asks for the end itself; the parent does the
// rest.
void RunChild(App* app) {
    const QByteArray home = qgetenv(kChildHome);
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    const QByteArray mode = qgetenv(kChildMode);
    EndSignals endSignals([app](int) { app->End(0); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, app, [&] {
        WNDMain* main = WNDMain::Peek();
        if (!main || !main->windowHandle() || !main->windowHandle()->isExposed()) {
            return;
        }
        poll.stop();
        Preferences::SetStringValue(QStringLiteral("End_Marker"), QString::fromLatin1(mode));
        std::printf("ready\n");
        std::fflush(stdout);
        if (mode == "session") {
            // What the session manager's end of the session delivers.
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        } else if (mode == "quit") {
            app->Quit(0);
        }
    });
    poll.start(5);
    const int code = app->Run();
    std::printf("ended=%d\n", code);
    std::fflush(stdout);
}

} // namespace

TEST_F(EndOfSession, EveryEndButAKillIsACleanEnd) {
    if (qEnvironmentVariableIsSet(kChildMode)) {
        RunChild(app);
        return;
    }
    // Nothing else at start: no version check, no definitions update.
    QDir().mkpath(Folders::PreferencesFolder());
    const QString prefsFile = QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
    QFile(prefsFile).open(QIODevice::WriteOnly);
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    Preferences::Save();
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });

    struct Case {
        const char* name;
        const char* mode;
        std::function<void(qint64 pid, PrivateXServer& x)> end; // nullptr: the child ends itself
        bool clean;
    };
    const Case cases[] = {
        {"SIGTERM", "signal", [](qint64 pid, PrivateXServer&) { ::kill(pid_t(pid), SIGTERM); }, true},
        {"SIGHUP", "signal", [](qint64 pid, PrivateXServer&) { ::kill(pid_t(pid), SIGHUP); }, true},
        {"SIGINT", "signal", [](qint64 pid, PrivateXServer&) { ::kill(pid_t(pid), SIGINT); }, true},
        {"the display lost", "display", [](qint64, PrivateXServer& x) { x.Kill(); }, true},
        {"the session manager's quit", "session", nullptr, true},
        {"Quit", "quit", nullptr, true},
        {"a kill", "kill", [](qint64 pid, PrivateXServer&) { ::kill(pid_t(pid), SIGKILL); }, false},
    };
    const QString lock = InstanceLock::FilePath(EndDataFolder());
    const QString database = QDir(EndDataFolder()).filePath(QStringLiteral("Ostrelle"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateXServer x;
        ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), QString::fromLatin1(c.mode));
        env.insert(QString::fromLatin1(kChildHome), qvtest::Home());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.Display());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EndOfSession.EveryEndButAKillIsACleanEnd")});
        QByteArray out;
        ASSERT_TRUE(qvtest::WaitUntil(
            [&] {
                child.waitForReadyRead(20);
                out += child.readAllStandardOutput();
                return out.contains("ready\n") || child.state() == QProcess::NotRunning;
            },
            qvtest::kHangMs));
        ASSERT_TRUE(out.contains("ready\n")) << out.toStdString() << child.readAllStandardError().toStdString();
        if (c.end) {
            // While it runs, the mark says the file is open.
            EXPECT_EQ(ReadAll(lock), QByteArray("open\n"));
            c.end(child.processId(), x);
        }
        ASSERT_TRUE(child.waitForFinished(60000));
        out += child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();

        EXPECT_EQ(ReadAll(lock), c.clean ? QByteArray("closed\n") : QByteArray("open\n")) << err.toStdString();
        EXPECT_EQ(ReadAll(prefsFile).contains(QByteArray("<string>") + c.mode + "</string>"), c.clean);
        if (c.clean) {
            // The log was written into the file and removed with the last connection.
            EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
        }
        // The next start: the state the lock gives it decides the full check.
        {
            InstanceLock next;
            ASSERT_EQ(next.Take(EndDataFolder()), InstanceLock::Outcome::Taken);
            EXPECT_EQ(next.EndedUncleanly(), !c.clean);
            next.MarkClosed();
        }
        EXPECT_EQ(qvtest::SqliteQuery(database, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    }
}
