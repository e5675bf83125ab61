// Force Quit ends the process at once, in a child copy of this test program set
// up as main() sets up the application, with an update installed and recorded
// the way the update window records it: the settings changed since the last
// save are written first (a valid file), nothing after it runs, the exit status
// is the one Force Quit gives, and the installed update is not opened. The same
// child quitting the ordinary way does open it, so the detection is real.

#include "Context.h"
#include "TestSupport.h"
#include "app/App.h"
#include "app/Registration.h"
#include "prefs/Preferences.h"
#include "runtime/AppRegistry.h"
#include "ui/crash/GlobalMethods.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "QV_CRASH_FORCE_QUIT_CHILD";   // "force" or "quit"
constexpr char kUpdateVariable[] = "QV_CRASH_FORCE_QUIT_UPDATE"; // the installed program

// An installed update: a program that leaves a mark when it is started.
struct InstalledUpdate {
    QString program;
    QString mark;

    InstalledUpdate() {
        program = qvtest::Home() + QStringLiteral("/apps/quorvane/bin/quorvane");
        mark = qvtest::Home() + QStringLiteral("/update-started");
        QDir().mkpath(QFileInfo(program).path());
        QFile f(program);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\necho started >> '" + QFile::encodeName(mark) + "'\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        }
    }
};

struct ChildRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QString home;
    QString prefs;

    ~ChildRun() {
        // A child ended at once leaves its temporary home behind.
        if (!home.isEmpty() && home.startsWith(QDir::tempPath())) {
            QDir(home).removeRecursively();
        }
    }
};

void RunChild(const QByteArray& mode, const InstalledUpdate& update, ChildRun* run) {
    qputenv(kChildVariable, mode);
    qputenv(kUpdateVariable, QFile::encodeName(update.program));
    run->status =
        qvtest::RunProgram(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_filter=CrashForceQuit.ChildEndsAtOnce")}, &run->out, &run->err);
    for (const QByteArray& line : run->out.split('\n')) {
        if (line.startsWith("HOME=")) {
            run->home = QString::fromLocal8Bit(line.mid(5));
        } else if (line.startsWith("PREFS=")) {
            run->prefs = QString::fromLocal8Bit(line.mid(6));
        }
    }
}

} // namespace

TEST(CrashForceQuit, ChildEndsAtOnce) {
    const QByteArray mode = qgetenv(kChildVariable);
    if (mode.isEmpty()) {
        GTEST_SKIP() << "runs only as the child of the other CrashForceQuit tests";
    }
    App app;
    app.Register();
    AppRegistration::RegisterAreas();
    // Opening the update still happens for real; the line only tells the parent.
    const qvtest::Context context([](AppContext& c) {
        c.startProgram = [](const QString& executable) {
            std::printf("UPDATE-OPENED=%s\n", qPrintable(executable));
            std::fflush(stdout);
            return QProcess::startDetached(executable, {});
        };
    });
    ASSERT_TRUE(AppRegistry::Get().setUpdateFile);
    AppRegistry::Get().setUpdateFile(qEnvironmentVariable(kUpdateVariable));

    EXPECT_TRUE(Preferences::Load().ok());
    Preferences::SetStringValue(QStringLiteral("Crash_Test_Value"), QStringLiteral("kept at force quit"));
    std::printf("HOME=%s\nPREFS=%s\n", qPrintable(qvtest::Home()), qPrintable(Preferences::GetPreferencesFile()));
    std::fflush(stdout);
    if (mode == "quit") {
        app.Quit(0);
        std::printf("QUIT-RETURNED\n");
        return;
    }
    GlobalMethods::ForceQuit();
    // Never reached: Force Quit does not return.
    std::printf("AFTER-FORCE-QUIT\n");
}

TEST(CrashForceQuit, WritesThePreferencesAndEndsWithoutOpeningTheInstalledUpdate) {
    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty());
    const InstalledUpdate update;
    ChildRun run;
    RunChild("force", update, &run);
    EXPECT_EQ(run.status, GlobalMethods::kForceQuitStatus) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("AFTER-FORCE-QUIT"));
    // The test framework's own end (its summary) never ran.
    EXPECT_FALSE(run.out.contains("[  PASSED  ]")) << run.out.toStdString();
    ASSERT_FALSE(run.prefs.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(qvtest::RunProgram(xmllint, {QStringLiteral("--noout"), run.prefs}), 0);
    QFile f(run.prefs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("kept at force quit"));

    EXPECT_FALSE(run.out.contains("UPDATE-OPENED")) << run.out.toStdString();
    // A program started as the child ended would have left its mark by now.
    qvtest::Pump(500);
    EXPECT_FALSE(QFileInfo::exists(update.mark));
}

TEST(CrashForceQuit, TheSameChildQuittingTheOrdinaryWayOpensTheInstalledUpdate) {
    const InstalledUpdate update;
    ChildRun run;
    RunChild("quit", update, &run);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("QUIT-RETURNED"));
    EXPECT_TRUE(run.out.contains("UPDATE-OPENED=" + QFile::encodeName(update.program))) << run.out.toStdString();
    EXPECT_TRUE(qvtest::WaitUntil([&] { return QFileInfo::exists(update.mark); }));
}
