// Something other than a regular file where the program keeps one of its files
// (the database, its -wal log, the preferences, the lock): a named pipe, a
// socket, a folder, a device, or a symbolic link to one of them. The start
// never waits on it, names the file and what it is in plain words, and leaves
// it as it was. A copy refused because another one runs writes nothing at all.

#include "AppFixture.h"
#include "Context.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/SQLiteCheckpoints.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/Window.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString QuorvaneFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QString DatabasePath() {
    return QDir(QuorvaneFolder()).filePath(QStringLiteral("Ostrelle"));
}

// The preferences file where the user's preferences folder holds it.
QString PreferencesPath() {
    return QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
}

// What stands at the path, as stat sees it without following a link.
mode_t KindAt(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Nothing else at start: no version check, no definitions update.
void QuietStart() {
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
}

bool FreshDatabase();

class SpecialFiles : public qvtest::AppFixture {
protected:
    void SetUp() override {
        QuietStart();
        // In the user's preferences folder.
        QDir().mkpath(Folders::PreferencesFolder());
        QFile(PreferencesPath()).open(QIODevice::WriteOnly);
        EXPECT_TRUE(Preferences::Save().ok());
        // The application reads them afresh.
        nextRun.NewRun();
        NewApp();
    }
    void NewApp() { StartApp(false); }
    // A case of its own: the application ended over a fresh database, and the
    // next run's start kept quiet.
    void StartCaseAfresh() {
        EndApp();
        ASSERT_TRUE(FreshDatabase());
        nextRun.NewRun();
        QuietStart();
    }
    qvtest::Context nextRun;
};

// Something that is not a regular file, made at `path`; `keep` holds what
// must live as long as it does (a listening socket).
using Maker = std::function<bool(const QString& path, std::unique_ptr<QLocalServer>* keep)>;

struct Obstacle {
    const char* name;
    QString kind; // the words the user reads, after following a link
    bool isLink;
    Maker make;
};

bool MakeFifo(const QString& path, std::unique_ptr<QLocalServer>*) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}
bool MakeSocket(const QString& path, std::unique_ptr<QLocalServer>* keep) {
    *keep = std::make_unique<QLocalServer>();
    (*keep)->setSocketOptions(QLocalServer::UserAccessOption);
    return (*keep)->listen(path);
}
bool MakeFolder(const QString& path, std::unique_ptr<QLocalServer>*) {
    return QDir().mkdir(path);
}
// The null device's own numbers (only a user who may make devices).
bool MakeDevice(const QString& path, std::unique_ptr<QLocalServer>*) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}
// A symbolic link at the path to what `make` makes elsewhere.
Maker LinkTo(Maker make) {
    return [make](const QString& path, std::unique_ptr<QLocalServer>* keep) {
        const QString target = QDir(qvtest::Home()).filePath(QStringLiteral("elsewhere-%1").arg(qHash(path)));
        return make(target, keep) && QFile::link(target, path);
    };
}

const std::vector<Obstacle>& Obstacles() {
    static const std::vector<Obstacle> all = [] {
        std::vector<Obstacle> list = {
            {"a named pipe", Folders::kNamedPipe(), false, MakeFifo},
            {"a socket", Folders::kSocket(), false, MakeSocket},
            {"a folder", Folders::kFolder(), false, MakeFolder},
            {"a link to a named pipe", Folders::kNamedPipe(), true, LinkTo(MakeFifo)},
            {"a link to a socket", Folders::kSocket(), true, LinkTo(MakeSocket)},
            {"a link to a folder", Folders::kFolder(), true, LinkTo(MakeFolder)},
            {"a link to /dev/null", Folders::kDevice(), true,
             [](const QString& path, std::unique_ptr<QLocalServer>*) {
                 return QFile::link(QStringLiteral("/dev/null"), path);
             }},
        };
        if (::geteuid() == 0) {
            list.push_back({"a device", Folders::kDevice(), false, MakeDevice});
        }
        return list;
    }();
    return all;
}

// A data folder of its own, holding a database written by this program.
bool FreshDatabase() {
    QDir(QuorvaneFolder()).removeRecursively();
    if (!QDir().mkpath(QuorvaneFolder())) {
        return false;
    }
    RankDB made;
    made.inHibitMsgBox = true;
    made.NewDB(QStringLiteral("Ostrelle"), QuorvaneFolder());
    made.CloseDB();
    return QFileInfo(DatabasePath()).isFile();
}

} // namespace

TEST_F(SpecialFiles, WhatIsNotAFileIsRefusedAtOnceByNameAndLeftAsItWas) {
    struct Target {
        const char* name;
        std::function<QString()> path;
        QString message;    // the message the user reads
        bool starts;        // the program goes on (with default settings)
        bool linkIsRefused; // a symbolic link is refused as such, whatever it points to (SQLite opens the
                            // database's companions as files of their own)
    };
    const Target targets[] = {
        {"the database", DatabasePath, DatabaseCheckStrings::kUnavailable(), false, false},
        {"its log", [] { return DatabasePath() + QStringLiteral("-wal"); }, DatabaseCheckStrings::kUnavailable(), false,
         true},
        {"the preferences", PreferencesPath, QStringLiteral("Error: Could not read preferences file."), true, false},
        {"the lock", [] { return InstanceLock::FilePath(QuorvaneFolder()); }, DatabaseCheckStrings::kUnavailable(),
         false, true},
    };
    for (const Target& t : targets) {
        for (const Obstacle& o : Obstacles()) {
            SCOPED_TRACE(std::string(t.name) + " is " + o.name);
            EndApp();
            QDir(QuorvaneFolder()).removeRecursively();
            QFile::remove(PreferencesPath());
            if (QFileInfo(PreferencesPath()).isDir()) {
                QDir(PreferencesPath()).removeRecursively();
            }
            ASSERT_TRUE(QDir().mkpath(QuorvaneFolder()));
            if (QLatin1String(t.name) == QLatin1String("its log")) {
                // A database that exists, written by this program.
                RankDB made;
                made.inHibitMsgBox = true;
                made.NewDB(QStringLiteral("Ostrelle"), QuorvaneFolder());
                made.CloseDB();
            }
            const QString path = t.path();
            QFile::remove(path);
            std::unique_ptr<QLocalServer> keep;
            ASSERT_TRUE(o.make(path, &keep));
            const mode_t placed = KindAt(path);
            NewApp();
            QList<Dialogs::MessageRequest> asked;
            session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
                asked << r;
                return r.cancelVisible ? Dialogs::Button::Cancel : Dialogs::Button::Action; // Quit
            });
            app->Open();

            ASSERT_FALSE(asked.isEmpty()) << "nothing told";
            const Dialogs::MessageRequest& r = asked.first();
            EXPECT_EQ(r.message, t.message);
            const QString kind = t.linkIsRefused && o.isLink ? Folders::kSymbolicLink() : o.kind;
            const QString words = Folders::kNotAFile().arg(QDir::toNativeSeparators(path), kind);
            EXPECT_TRUE(r.explanation.contains(words))
                << r.explanation.toStdString() << "\nwanted: " << words.toStdString();
            if (r.message == DatabaseCheckStrings::kUnavailable()) {
                EXPECT_EQ(r.actionCaption, DatabaseCheckStrings::kRetry());
                EXPECT_EQ(r.cancelCaption, DatabaseCheckStrings::kQuit());
            }
            EXPECT_EQ(WNDMain::Peek() != nullptr, t.starts);
            EXPECT_EQ(app->ExitCode(), t.starts ? 0 : 1);
            // Quitting leaves it where and what it was.
            if (t.starts) {
                app->Close();
            }
            session.AnswerMessages(nullptr);
            EXPECT_EQ(KindAt(path), placed);
            EXPECT_TRUE(QDir(QuorvaneFolder()).entryList({QStringLiteral("*.damaged-*")}, QDir::AllEntries).isEmpty());
        }
    }
}

TEST_F(SpecialFiles, ALockFileLinkedToARealFileIsRefusedAsALink) {
    ASSERT_TRUE(QDir().mkpath(QuorvaneFolder()));
    const QString real = qvtest::WriteHomeFile(QStringLiteral("real.lock"), "closed\n");
    const QString lock = InstanceLock::FilePath(QuorvaneFolder());
    ASSERT_TRUE(QFile::link(real, lock));
    InstanceLock taken;
    int error = 0;
    QString kind;
    EXPECT_EQ(taken.Take(QuorvaneFolder(), &error, &kind), InstanceLock::Outcome::NotAFile);
    EXPECT_EQ(kind, Folders::kSymbolicLink());
    EXPECT_FALSE(taken.Held());
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("closed\n"));
}

// A link in place of the database's log or index, even to a real file, is
// refused by SQLite's open; the start names it as the link it is, as it names
// every other thing that is not a file there (not as a disk that failed).
TEST_F(SpecialFiles, ALinkInPlaceOfTheLogOrTheIndexIsNamedAsALink) {
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        EndApp();
        ASSERT_TRUE(FreshDatabase());
        const QString path = DatabasePath() + QLatin1String(suffix);
        const QString real = qvtest::WriteHomeFile(QStringLiteral("real%1").arg(QLatin1String(suffix)), QByteArray());
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(real, path));
        NewApp();
        QList<Dialogs::MessageRequest> asked;
        session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
            asked << r;
            return Dialogs::Button::Cancel; // Quit
        });
        app->Open();
        session.AnswerMessages(nullptr);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().message, DatabaseCheckStrings::kUnavailable());
        const QString words = Folders::kNotAFile().arg(path, Folders::kSymbolicLink());
        EXPECT_TRUE(asked.first().explanation.contains(words)) << asked.first().explanation.toStdString();
        EXPECT_EQ(app->ExitCode(), 1);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
}

// A link the user made to the database or the preferences, to a real file
// elsewhere, is followed: the start reads through it and says nothing, and
// the quit writes through it, leaving the link a link.
TEST_F(SpecialFiles, ALinkTheUserMadeToTheDatabaseOrThePreferencesIsFollowed) {
    struct Target {
        const char* name;
        std::function<QString()> path;
    };
    const Target targets[] = {{"the database", DatabasePath}, {"the preferences", PreferencesPath}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        ASSERT_NO_FATAL_FAILURE(StartCaseAfresh());
        Preferences::SetStringValue(QStringLiteral("Owner_Setting"), QStringLiteral("through the link"));
        ASSERT_TRUE(Preferences::Save());
        const QString path = t.path();
        const QString real = QDir(qvtest::Home()).filePath(QStringLiteral("kept-elsewhere"));
        QFile::remove(real);
        ASSERT_TRUE(QFile::rename(path, real));
        ASSERT_TRUE(QFile::link(real, path));
        nextRun.NewRun();
        NewApp();
        QList<Dialogs::MessageRequest> asked;
        session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
            asked << r;
            return Dialogs::Button::Cancel;
        });
        app->Open();
        session.AnswerMessages(nullptr);
        EXPECT_TRUE(asked.isEmpty()) << asked.first().message.toStdString() << "\n"
                                     << asked.first().explanation.toStdString();
        ASSERT_NE(WNDMain::Peek(), nullptr);
        EXPECT_EQ(Preferences::StringValue(QStringLiteral("Owner_Setting"), QString()),
                  QStringLiteral("through the link"));
        app->Close();
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(KindAt(real), mode_t(S_IFREG));
        QFile::remove(path);
        QFile::remove(real);
    }
}

// A file turned into a named pipe after every look the start takes at it and
// just before it is opened (a shim preloaded into a child copy of this test
// program makes it so at the open itself): the start refuses it in plain
// words at once instead of waiting for a writer that never comes. So too in
// a data folder under /dev/ (a memory file system in /dev/shm): only the
// system's own devices there are none of the program's files.
TEST_F(SpecialFiles, AFileTurnedIntoANamedPipeJustBeforeItsOpenIsRefusedAtOnce) {
    if (qEnvironmentVariableIsSet("QV_CHILD_SWAPPED")) {
        qvtest::UseChildHome(qgetenv("QV_CHILD_SWAPPED"));
        if (qEnvironmentVariableIsSet("QV_CHILD_DATA_HOME")) {
            qputenv("XDG_DATA_HOME", qgetenv("QV_CHILD_DATA_HOME"));
        }
        session.AnswerMessages([](const Dialogs::MessageRequest& r) {
            std::printf("message=%s\nexplanation=%s\n", r.message.toUtf8().constData(),
                        r.explanation.toUtf8().constData());
            return r.cancelVisible ? Dialogs::Button::Cancel : Dialogs::Button::Action; // Quit
        });
        app->Open();
        std::printf("exit=%d window=%d\n", app->ExitCode(), int(WNDMain::Peek() != nullptr));
        std::fflush(stdout);
        app->Quit(app->ExitCode());
        return;
    }
    struct Target {
        const char* name;
        std::function<QString()> path;
        QString message;
        bool starts;   // the program goes on (with default settings)
        bool inDevShm; // the data folder under /dev/shm
    };
    std::vector<Target> targets = {
        {"the database", DatabasePath, DatabaseCheckStrings::kUnavailable(), false, false},
        {"the preferences", PreferencesPath, QStringLiteral("Error: Could not read preferences file."), true, false},
    };
    // A folder of this test's own in the system's memory file system, where there is one.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir devShm(QStringLiteral("/dev/shm/qvtest-XXXXXX"));
    if (devShm.isValid()) {
        targets.push_back(
            {"the database under /dev/shm", DatabasePath, DatabaseCheckStrings::kUnavailable(), false, true});
    }
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        qputenv("XDG_DATA_HOME", t.inDevShm ? QFile::encodeName(devShm.path()) : dataHome);
        ASSERT_NO_FATAL_FAILURE(StartCaseAfresh());
        ASSERT_TRUE(Preferences::Save());
        NewApp();
        const QString path = t.path();
        ASSERT_EQ(KindAt(path), mode_t(S_IFREG));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_CHILD_SWAPPED"), qvtest::Home());
        env.insert(QStringLiteral("QV_CHILD_DATA_HOME"), t.inDevShm ? devShm.path() : QString());
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QV_FILE_SWAP_SHIM));
        env.insert(QStringLiteral("QV_SHIM_FIFO_AT"), path);
        child.setProcessEnvironment(env);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=SpecialFiles.AFileTurnedIntoANamedPipeJustBeforeItsOpenIsRefusedAtOnce")});
        const bool ended = child.waitForFinished(qvtest::kHangMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the start waits on the named pipe";
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("message=") + t.message + QLatin1Char('\n'))) << out.toStdString();
        const QString words = Folders::kNotAFile().arg(path, Folders::kNamedPipe());
        EXPECT_TRUE(out.contains(words)) << out.toStdString() << "\nwanted: " << words.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("exit=%1 window=%2\n").arg(t.starts ? 0 : 1).arg(int(t.starts))))
            << out.toStdString();
        // The pipe stays where it was put, untouched.
        EXPECT_EQ(KindAt(path), mode_t(S_IFIFO));
        QFile::remove(path);
    }
}

namespace {

// Every file under the folders, by path: its SHA-256, and its inode and time
// of change (a file renamed over it shows even with the same bytes); other
// kinds by what they are. The running copy's log and its index are its own to
// truncate at any time: their bytes are what a second copy must not change.
QMap<QString, QByteArray> Fingerprints(const QStringList& folders) {
    QMap<QString, QByteArray> prints;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (path.endsWith(QLatin1String("-shm"))) {
                // The log's index in shared memory: every connection's reads
                // mark it, this process's own threads too, so its bytes say
                // nothing of what was written. It is there or not.
                prints.insert(path, QByteArrayLiteral("index"));
            } else if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly)) {
                struct stat info {};
                ::lstat(QFile::encodeName(path).constData(), &info);
                QByteArray print = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
                if (!path.endsWith(QLatin1String("-wal"))) {
                    print += ' ' + QByteArray::number(qulonglong(info.st_ino)) + ' ' +
                             QByteArray::number(qlonglong(info.st_ctim.tv_sec)) + '.' +
                             QByteArray::number(qlonglong(info.st_ctim.tv_nsec));
                }
                prints.insert(path, print);
            } else {
                prints.insert(path, QByteArray::number(KindAt(path)));
            }
        }
    }
    return prints;
}

} // namespace

// Two processes on one data folder: this one runs; the second (this test
// program again, on the same folders) reads the lock, says once that another
// copy runs, and writes nothing: not the preferences, not the database or its
// log, not the lock.
TEST_F(SpecialFiles, ARefusedSecondCopyWritesNothing) {
    if (qEnvironmentVariableIsSet("QV_CHILD_REFUSED_COPY")) {
        qvtest::UseChildHome(qgetenv("QV_CHILD_REFUSED_COPY"));
        Dialogs::ClearMessageLog();
        app->Open();
        // As the event loop would end it: the application's own quit road.
        app->Quit(app->ExitCode());
        QStringList messages;
        for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
            messages << r.message;
        }
        printf("exit=%d window=%d messages=%s\n", app->ExitCode(), int(WNDMain::Peek() != nullptr),
               messages.join(QLatin1Char('|')).toUtf8().constData());
        return;
    }
    // A user's own settings, and a session that has worked a while.
    app->Open();
    ASSERT_NE(WNDMain::Peek(), nullptr);
    Preferences::SetStringValue(QStringLiteral("Owner_Setting"), QStringLiteral("mine"));
    const QString file = DBGlobals::MyDB()->DataBaseFile;
    SQLiteCheckpoints::RequestTruncate(*DBGlobals::MyDB()->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return QFileInfo(file + QStringLiteral("-wal")).size() == 0; }));
    const QStringList folders = {Folders::ApplicationSupportFolder(), Folders::PreferencesFolder()};
    const QMap<QString, QByteArray> before = Fingerprints(folders);
    ASSERT_TRUE(before.contains(PreferencesPath()));
    ASSERT_TRUE(before.contains(InstanceLock::FilePath(QuorvaneFolder())));

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_CHILD_REFUSED_COPY"), qvtest::Home());
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SpecialFiles.ARefusedSecondCopyWritesNothing")});
    ASSERT_TRUE(second.waitForFinished(qvtest::kHangMs));
    const QByteArray out = second.readAllStandardOutput();
    EXPECT_TRUE(out.contains("exit=1 window=0 messages=Quorvane is running already.\n")) << out.toStdString();

    const QMap<QString, QByteArray> after = Fingerprints(folders);
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        EXPECT_EQ(after.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
    // This copy's own quit is untouched by it: the settings and the clean end.
    // Quit from the event loop, as the application quits: outside it, the exit
    // Quit asks for would end every event loop the later tests run at once.
    QTimer::singleShot(0, app, [this] { app->Quit(0); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QFile prefs(PreferencesPath());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(prefs.readAll().contains("Owner_Setting"));
    QFile lock(InstanceLock::FilePath(QuorvaneFolder()));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QByteArray("closed\n"));
}
