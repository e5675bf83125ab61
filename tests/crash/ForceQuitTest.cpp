// Force Quit ends the process at once, in a child copy of this test program:
// the settings changed since the last save are written first (a valid file),
// nothing after it runs, and the exit status is the one Force Quit gives.

#include "crash/gui/GlobalMethods.h"
#include "prefs/Preferences.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
constexpr char kChildVariable[] = "QV_CRASH_FORCE_QUIT_CHILD";
}

TEST(CrashForceQuit, ChildEndsAtOnce) {
    if (qEnvironmentVariableIsEmpty(kChildVariable)) {
        GTEST_SKIP() << "runs only as the child of WritesThePreferencesAndEndsTheProcess";
    }
    Preferences::Load();
    Preferences::SetStringValue(QStringLiteral("Crash_Test_Value"), QStringLiteral("kept at force quit"));
    std::printf("HOME=%s\nPREFS=%s\n", qPrintable(qvtest::Home()), qPrintable(Preferences::GetPreferencesFile()));
    GlobalMethods::ForceQuit();
    // Never reached: Force Quit does not return.
    std::printf("AFTER-FORCE-QUIT\n");
}

TEST(CrashForceQuit, WritesThePreferencesAndEndsTheProcess) {
    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty());
    qputenv(kChildVariable, "1");
    QByteArray out;
    QByteArray err;
    const int status = qvtest::RunProgram(QCoreApplication::applicationFilePath(),
                                          {QStringLiteral("--gtest_filter=CrashForceQuit.ChildEndsAtOnce")}, &out,
                                          &err);
    qunsetenv(kChildVariable);
    QString home;
    QString prefs;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("HOME=")) {
            home = QString::fromLocal8Bit(line.mid(5));
        } else if (line.startsWith("PREFS=")) {
            prefs = QString::fromLocal8Bit(line.mid(6));
        }
    }
    EXPECT_EQ(status, GlobalMethods::kForceQuitStatus) << err.toStdString();
    EXPECT_FALSE(out.contains("AFTER-FORCE-QUIT"));
    // The test framework's own end (its summary) never ran.
    EXPECT_FALSE(out.contains("[  PASSED  ]")) << out.toStdString();
    ASSERT_FALSE(prefs.isEmpty()) << out.toStdString();
    EXPECT_EQ(qvtest::RunProgram(xmllint, {QStringLiteral("--noout"), prefs}), 0);
    QFile f(prefs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("kept at force quit"));
    if (home.startsWith(QDir::tempPath())) {
        QDir(home).removeRecursively();
    }
}
