// The second request to end ends the process whatever its GUI thread is
// doing: a child copy of this test program whose GUI thread never comes back
// to its event loop (it sits in a read that SA_RESTART restarts after each
// signal, or in the rename that finishes a save of the preferences) still
// ends at the second signal, by that signal. A save cut short so leaves its
// temporary file beside the preferences, and the next start removes it, the
// preferences as they were before it.

#include "AppFixture.h"
#include "ChildLines.h"
#include "Context.h"
#include "TestSupport.h"

#include "app/EndSignals.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr char kSignalsChildMode[] = "QV_CHILD_SIGNALS_MODE";
constexpr char kSignalsChildHome[] = "QV_CHILD_SIGNALS_HOME";

// The child: signals handled as main() handles them, then the GUI thread held
// where the mode says; "released" would say it came back.
void RunChild() {
    qvtest::UseChildHome(qgetenv(kSignalsChildHome));
    const QByteArray mode = qgetenv(kSignalsChildMode);
    EndSignals endSignals([](int signal) {
        std::printf("asked=%d\n", signal);
        std::fflush(stdout);
    });
    ASSERT_TRUE(endSignals.Installed());
    QObject timerContext;
    QTimer::singleShot(0, &timerContext, [&] {
        if (mode == "saving") {
            // The preloaded shim holds the save at its rename, and says "held".
            Failures::LogIfFailed(Preferences::Load());
            Preferences::SetStringValue(QStringLiteral("End_Marker"), QStringLiteral("during the write"));
            [[maybe_unused]] const Result<void> saved = Preferences::Save();
        } else {
            std::printf("held\n");
            std::fflush(stdout);
            int never[2];
            ASSERT_EQ(::pipe(never), 0);
            char byte = 0;
            [[maybe_unused]] const ssize_t n = ::read(never[0], &byte, 1);
        }
        std::printf("released\n");
        std::fflush(stdout);
    });
    QCoreApplication::exec();
}

// Whether the signal waits to be delivered to the process or one of its threads.
bool Pending(qint64 pid, int signal) {
    const auto has = [signal](const QString& status, const QByteArray& field) {
        QFile f(status);
        if (!f.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith(field)) {
                return ((line.mid(field.size()).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1) != 0;
            }
        }
        return false;
    };
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    if (has(proc + QStringLiteral("/status"), "ShdPnd:")) {
        return true;
    }
    const QStringList tasks = QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        if (has(proc + QStringLiteral("/task/") + task + QStringLiteral("/status"), "SigPnd:")) {
            return true;
        }
    }
    return false;
}

// What stands in the folder but the preferences file: a save's temporary
// file, and whatever the user keeps there.
QStringList BesideThePreferences(const QString& folder = Folders::PreferencesFolder()) {
    QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    found.removeAll(Preferences::FileName());
    return found;
}

// Starts this test program again as the child of the test, in the mode, on
// this test's HOME; a save is held at its rename by the preloaded shim.
void StartChild(QProcess& child, const char* mode) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSignalsChildMode), QString::fromLatin1(mode));
    env.insert(QString::fromLatin1(kSignalsChildHome), qvtest::Home());
    if (QByteArray(mode) == "saving") {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QV_FILE_SWAP_SHIM));
        env.insert(QStringLiteral("QV_SHIM_HOLD_RENAME"), QLatin1Char('/') + Preferences::FileName());
    }
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EndSignals.TheSecondSignalEndsAHeldProcessAndTheNextStartClearsA"
                                "HalfDoneSave")});
}

// Reads the child's output into `out` until it says "held" (or has ended);
// answers whether it did.
bool WaitUntilHeld(QProcess& child, QByteArray& out) {
    return qvtest::WaitForChildLine(child, out, "held\n");
}

} // namespace

TEST(EndSignals, TheSecondSignalEndsAHeldProcessAndTheNextStartClearsAHalfDoneSave) {
    if (qEnvironmentVariableIsSet(kSignalsChildMode)) {
        RunChild();
        return;
    }
    // The user's preferences, in their preferences folder.
    QDir().mkpath(Folders::PreferencesFolder());
    const QString prefsFile = QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
    QFile(prefsFile).open(QIODevice::WriteOnly);
    Preferences::SetStringValue(QStringLiteral("End_Marker"), QStringLiteral("before"));
    ASSERT_TRUE(Preferences::Save());

    struct Case {
        const char* name;
        const char* mode;
        int first;
        int second;
    };
    const Case cases[] = {
        {"TERM, TERM with the GUI thread held", "held", SIGTERM, SIGTERM},
        {"INT, INT with the GUI thread held", "held", SIGINT, SIGINT},
        {"HUP, then TERM with the GUI thread held", "held", SIGHUP, SIGTERM},
        {"TERM, TERM during the save of the preferences", "saving", SIGTERM, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool saving = QByteArray(c.mode) == "saving";
        QProcess child;
        StartChild(child, c.mode);
        QByteArray out;
        ASSERT_TRUE(WaitUntilHeld(child, out)) << out.toStdString() << child.readAllStandardError().toStdString();
        if (saving) {
            // Caught half done: the temporary file is there, the file as it was.
            ASSERT_EQ(BesideThePreferences().size(), 1);
        }

        ::kill(pid_t(child.processId()), c.first);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !Pending(child.processId(), c.first); }));
        // The first only asks the event loop, which does not turn.
        EXPECT_EQ(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), c.second);
        ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs)) << "the second signal did not end it";
        out += child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.exitCode(), c.second) << "ended by the second signal";
        EXPECT_FALSE(out.contains("released")) << "ended while the thread was still held";
    }

    // The next start: the half-done save is gone, the settings are those of before it.
    ASSERT_EQ(BesideThePreferences().size(), 1);
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    ASSERT_TRUE(Preferences::Load());
    EXPECT_TRUE(BesideThePreferences().isEmpty());
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("End_Marker"), QString()), QStringLiteral("before"));
    EXPECT_TRUE(QFileInfo::exists(prefsFile));
}

// Only the save's own temporary files go: what merely looks like one stays,
// and so does every copy the user keeps beside the file, whatever its name.
TEST(EndSignals, TheNextStartRemovesOnlyTheSavesOwnTemporaryFiles) {
    QDir().mkpath(Folders::PreferencesFolder());
    const QDir folder(Folders::PreferencesFolder());
    const QString prefsFile = folder.filePath(Preferences::FileName());
    QFile(prefsFile).open(QIODevice::WriteOnly);
    Preferences::SetStringValue(QStringLiteral("End_Marker"), QStringLiteral("kept"));
    ASSERT_TRUE(Preferences::Save());
    const QString name = Preferences::FileName();
    const QString own = QLatin1Char('.') + name + QStringLiteral(".saving-");
    struct Entry {
        QString name;
        bool removed;
    };
    const Entry entries[] = {
        {own + QStringLiteral("aBcD09"), true},
        {own + QStringLiteral("QxWzRt"), true},
        {own + QStringLiteral("abc"), false},      // too short
        {own + QStringLiteral("abcdefg"), false},  // too long
        {own + QStringLiteral("ab-def"), false},   // not the save's letters
        {name + QStringLiteral(".backup"), false}, // the user's copies
        {name + QStringLiteral(".Before"), false},
        {name + QStringLiteral(".abc123"), false},
        {name + QStringLiteral(".aBcD09"), false},
        {name + QStringLiteral(".corrupt-2024"), false},     // a damaged file set aside
        {QStringLiteral(".other.xml.saving-aBcD09"), false}, // another program's
        {QStringLiteral("saving-aBcD09"), false},
        {QLatin1Char('.') + name + QStringLiteral(".saving"), false}, // no letters at all
    };
    for (const Entry& e : entries) {
        qvtest::WriteHomeFile(QDir(qvtest::Home()).relativeFilePath(folder.filePath(e.name)), "<plist/>");
    }
    // A link by that name stays, and so does what it points to.
    const QString target = qvtest::WriteHomeFile(QStringLiteral("linked-target"), "mine");
    const QString link = folder.filePath(own + QStringLiteral("LnKaaa"));
    ASSERT_TRUE(QFile::link(target, link));

    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    ASSERT_TRUE(Preferences::Load());
    for (const Entry& e : entries) {
        EXPECT_EQ(QFileInfo::exists(folder.filePath(e.name)), !e.removed) << e.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("End_Marker"), QString()), QStringLiteral("kept"));
}

namespace {

class CutShortSave : public qvtest::AppFixture {
protected:
    void SetUp() override {}
    qvtest::Context nextRun;
};

// Every file in the folder but the preferences file, by name, with its bytes:
// one line each.
std::string FilesIn(const QString& folder) {
    QByteArray files;
    for (const QString& name : BesideThePreferences(folder)) {
        QFile f(QDir(folder).filePath(name));
        files += name.toUtf8() + ": " + (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unread)")) + '\n';
    }
    return files.toStdString();
}

} // namespace

// A save cut short, then the program's start: its own leftover goes, and every
// copy the user keeps beside the preferences stays byte for byte, beside the
// file and beside the end of a link the user made to it (a dotfiles folder).
TEST_F(CutShortSave, TheStartRemovesItsOwnLeftoverAndKeepsEveryCopyOfTheUsersAsItWas) {
    struct Case {
        const char* name;
        bool linked;
    };
    const Case cases[] = {{"in the preferences folder", false}, {"linked into a dotfiles folder", true}};
    const QString name = Preferences::FileName();
    const QString prefsFile = QDir(Folders::PreferencesFolder()).filePath(name);
    const QString dotfiles = QDir(qvtest::Home()).filePath(QStringLiteral("dotfiles"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndApp();
        QDir(Folders::PreferencesFolder()).removeRecursively();
        QDir(dotfiles).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folders::PreferencesFolder()));
        ASSERT_TRUE(QDir().mkpath(dotfiles));
        // Preferences that start the program with nothing else to do.
        nextRun.NewRun();
        QFile(prefsFile).open(QIODevice::WriteOnly);
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        Preferences::SetStringValue(QStringLiteral("End_Marker"), QStringLiteral("before"));
        ASSERT_TRUE(Preferences::Save());
        const QString written = c.linked ? dotfiles : Folders::PreferencesFolder();
        if (c.linked) {
            ASSERT_TRUE(QFile::rename(prefsFile, QDir(dotfiles).filePath(name)));
            ASSERT_TRUE(QFile::link(QDir(dotfiles).filePath(name), prefsFile));
        }
        // The user's own copies, beside the file and, linked, beside its end too.
        for (const QString& folder : QSet<QString>{Folders::PreferencesFolder(), written}) {
            for (const char* end : {".backup", ".Before", ".abc123", ".2025v1", ".aBcD09"}) {
                qvtest::WriteHomeFile(QDir(qvtest::Home()).relativeFilePath(QDir(folder).filePath(name + end)),
                                      QByteArray("the user's own ") + end + ' ' + folder.toUtf8());
            }
        }
        const std::string usersBeside = FilesIn(Folders::PreferencesFolder());
        const std::string usersAtTheEnd = FilesIn(written);
        const QStringList usersNames = BesideThePreferences(written);

        // A save held at its rename, and the process killed there.
        QProcess child;
        StartChild(child, "saving");
        QByteArray out;
        ASSERT_TRUE(WaitUntilHeld(child, out)) << out.toStdString() << child.readAllStandardError().toStdString();
        QStringList leftover = BesideThePreferences(written);
        for (const QString& kept : usersNames) {
            leftover.removeAll(kept);
        }
        ASSERT_EQ(leftover.size(), 1) << leftover.join(QLatin1Char(' ')).toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));

        // The program's start, and its quit.
        nextRun.NewRun();
        StartApp(false);
        Dialogs::ClearMessageLog();
        app->Open();
        EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Dialogs::MessageLog().first().message.toStdString();
        ASSERT_NE(WNDMain::Peek(), nullptr);
        EXPECT_EQ(Preferences::StringValue(QStringLiteral("End_Marker"), QString()), QStringLiteral("before"));
        app->Close();

        EXPECT_FALSE(QFileInfo::exists(QDir(written).filePath(leftover.first())));
        EXPECT_EQ(FilesIn(Folders::PreferencesFolder()), usersBeside);
        EXPECT_EQ(FilesIn(written), usersAtTheEnd);
        EXPECT_EQ(QFileInfo(prefsFile).isSymLink(), c.linked);
    }
}
