#include "QvPaths.h"
#include "Session.h"
#include "TestSupport.h"

#include "runtime/AppContext.h"
#include "runtime/Dialogs.h"
#include "runtime/Failures.h"
#include "runtime/LoopGuard.h"
#ifdef QV_TEST_WIDGETS
#include "widgets/base/Application.h"
#else
#include <QGuiApplication>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace qvtest {

namespace {
// A quit or an end asked while a loop ran (QCoreApplication::exit) tells
// every loop to end, and from then on each new loop returns at once until
// the application's exec() returns, which a test never runs.
bool g_loopsEnded = false;

// Once every loop told to end has returned, loops run again, as they would
// after the program's exec() returned: the application's exec() is run for
// one turn, which lets them.
void LetLoopsRunAgainOnceUnwound() {
    if (!g_loopsEnded || QThread::currentThread()->loopLevel() > 0) {
        return;
    }
    g_loopsEnded = false;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, qApp, [] { QCoreApplication::exit(0); });
    end.start(0);
    QCoreApplication::exec();
}

// Runs the event loop for ms, in a loop of its own as the program's waits
// are. While the loops are ending, the time is spent in the dispatcher
// itself, so that a wait still sees what comes instead of spinning (a timer
// made for each of its turns, never fired, would pile up until the memory
// ran out). It never blocks there: a program whose loops are ending never
// goes idle (its exec() returns), and what it does at the loop's idle (a
// user action's end) must not happen in the test either.
void Turn(int ms) {
    LetLoopsRunAgainOnceUnwound();
    QTimer timer;
    timer.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    if (loop.exec() >= 0) {
        return;
    }
    g_loopsEnded = true;
    while (timer.isActive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
}

std::unique_ptr<QTemporaryDir> g_home;
// A fresh application context around each test: a run of the program of its
// own, so nothing the program keeps for one run passes from test to test.
std::optional<AppContext::Use> g_run;
// What the test sets process-wide (the registry's slots, the responders among
// them, the process's settings, the environment among them), put back as it
// ends. It begins before the test's HOME is set and ends after the run, so
// the HOME and XDG folders of the test go with what it puts back.
std::optional<Session> g_session;

class FreshHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        g_session.emplace();
        g_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qvtest-XXXXXX"));
        const QString h = g_home->path();
        QDir(h).mkpath(QStringLiteral(".config"));
        QDir(h).mkpath(QStringLiteral(".local/share"));
        QDir(h).mkpath(QStringLiteral(".cache"));
        qputenv("HOME", h.toUtf8());
        qputenv("XDG_CONFIG_HOME", (h + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (h + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", (h + QStringLiteral("/.cache")).toUtf8());
        g_run.emplace(AppContext());
        Dialogs::ClearMessageLog();
        // Unless a test says otherwise, dialogs are answered as a careful user
        // would: cancel where that is offered, OK otherwise.
        g_session->AnswerMessages([](const Dialogs::MessageRequest& r) {
            return r.cancelVisible ? Dialogs::Button::Cancel : Dialogs::Button::Action;
        });
        g_session->AnswerModals([](const QString&, const QVariantMap&) { return std::optional<QVariant>(QVariant()); });
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // What the test still runs ends in its own HOME and run.
        g_session->EndRun();
        g_run.reset();
        g_session.reset();
        g_home.reset();
        // The next test's loops run, whatever a quit of this one ended.
        LetLoopsRunAgainOnceUnwound();
    }
};
} // namespace

QString Home() {
    return g_home ? g_home->path() : QString();
}

void UseChildHome(const QByteArray& home) {
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
}

QString WriteHomeFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(Home()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
    return path;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs) {
            return pred();
        }
        Turn(5);
    }
    return true;
}

bool ReturnsWithoutTurningTheLoop(const std::function<void()>& fn) {
    bool delivered = false;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    fn();
    // An undelivered call goes with its context: nothing of it is left over.
    return !delivered;
}

void Pump(int ms) {
    Turn(ms);
}

QString FindTool(const QString& name) {
    if (QFileInfo(name).isAbsolute()) {
        return QFileInfo(name).isExecutable() ? name : QString();
    }
    return QStandardPaths::findExecutable(name);
}

QString RequireTool(const QString& name) {
    QString path = FindTool(name);
    if (path.isEmpty()) {
        ADD_FAILURE() << "This test needs the tool '" << name.toStdString()
                      << "', which is not installed: run scripts/install-deps.";
    }
    return path;
}

int RunProgram(const QString& program, const QStringList& args, QByteArray* out, QByteArray* err,
               const QByteArray& input) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(kHangMs)) {
        if (err) {
            *err = p.errorString().toUtf8();
        }
        return -1;
    }
    if (!input.isEmpty()) {
        p.write(input);
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (out) {
        *out = p.readAllStandardOutput();
    }
    if (err) {
        *err = p.readAllStandardError();
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

QString SqliteQuery(const QString& databaseFile, const QString& sql) {
    QByteArray out, err;
    EXPECT_EQ(RunProgram(RequireTool(QStringLiteral("sqlite3")), {databaseFile, sql}, &out, &err), 0)
        << err.toStdString();
    return QString::fromUtf8(out).trimmed();
}

QString Python() {
    return RequireTool(QStringLiteral("/usr/bin/python3"));
}

QString Fixture(const QString& relative) {
    return QStringLiteral(QV_TEST_FIXTURES_DIR "/") + relative;
}

} // namespace qvtest

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
#ifdef QV_TEST_WIDGETS
    RuntimeApplication app(argc, argv);
#else
    // Widget-free code hands its failures up; the windows show them through
    // the dialog service, and so do these tests, which answer and log them.
    QGuiApplication app(argc, argv);
    Failures::SetReceiver(&Dialogs::ShowFailure);
#endif
    app.setApplicationName(QStringLiteral("Quorvane"));
    // No event loop inside an open database change, in every test.
    LoopGuard::TurnOn();
    ::testing::UnitTest::GetInstance()->listeners().Append(new qvtest::FreshHome);
    return RUN_ALL_TESTS();
}
