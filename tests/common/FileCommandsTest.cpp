/*
 * Exercises the file helpers against real files below the test's home folder, and compares the
 * returned value, the state of the disk and the log of shown messages. Trash, temporary folder and
 * session bus are redirected through environment variables, so each must be set before the call
 * that depends on it. Two small QObject recorders take the place of the desktop: one receives
 * opened URLs, the other answers a D-Bus call. Steps within a test build on one another, because
 * files, trash contents and logged messages pile up and later counts include the earlier ones.
 */
#include "QtPrinters.h"
#include "TestSupport.h"

#include "common/Documents.h"
#include "common/FileCommands.h"
#include "runtime/Dialogs.h"
#include "runtime/RuntimeException.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Creates the parent folders that are missing and replaces the content of a file already there.
// The data is flushed and the file closed when f goes out of scope, so callers can use the
// returned path at once.
QString MakeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    return path;
}

// A file that cannot be opened reads as empty. Comparing the result with non-empty text therefore
// also proves that the file exists.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The variable is read on each call, so the path follows the environment as it is at that moment.
QString TrashFiles() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
}
QString TrashInfo() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/info");
}

// Records the URLs the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Filled in order of arrival and not cleared, so an empty list proves that nothing was opened
    // up to then.
    QList<QUrl> opened;
public Q_SLOTS:
    // Has to be a slot of a Q_OBJECT class, because QDesktopServices calls the handler by its
    // name, "open".
    void open(const QUrl& url) { opened.append(url); }
};

// Stands in for the desktop's file manager on a private session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Adds up over all calls; the size still being 1 at the end shows that a later request did not
    // arrive here.
    QStringList shown;
public Q_SLOTS:
    // The two parameters, a string list and a string, make up the D-Bus signature callers use. The
    // second must stay although it is ignored, or the call would no longer match.
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};
} // namespace

// A folder counts as OK just as a file would; an empty path, a missing item and an empty QFileInfo
// do not.
TEST(FileCommands, FileIsOKAndExtensions) {
    const QString dir = qvtest::Home();
    EXPECT_FALSE(FileCommands::FileIsOK(QString()));
    EXPECT_FALSE(FileCommands::FileIsOK(dir + QStringLiteral("/missing")));
    EXPECT_TRUE(FileCommands::FileIsOK(dir));
    EXPECT_FALSE(FileCommands::FileIsOK(QFileInfo()));

    // The text overload looks at the name alone and takes what follows the last dot:
    // "archive.tar.gz" gives "gz" and ".profile" gives "profile". No dot, or nothing after it,
    // gives an empty string.
    const std::pair<const char*, const char*> names[] = {
        {"archive.tar.gz", "gz"}, {"README", ""}, {"ends.", ""}, {".profile", "profile"}, {"", ""}};
    for (auto [name, extension] : names) {
        EXPECT_EQ(FileCommands::ExtractExtension(QString::fromUtf8(name)), QString::fromUtf8(extension)) << name;
    }
    // The QFileInfo overload is stricter. Nine characters after the dot are still an extension,
    // ten are not, and "missing.zip" has none because the file does not exist.
    const QString nine = MakeFile(dir + QStringLiteral("/a.123456789"));
    const QString ten = MakeFile(dir + QStringLiteral("/a.1234567890"));
    EXPECT_EQ(FileCommands::ExtractExtension(QFileInfo(nine)), QStringLiteral("123456789"));
    EXPECT_EQ(FileCommands::ExtractExtension(QFileInfo(ten)), QString());
    EXPECT_EQ(FileCommands::ExtractExtension(QFileInfo(dir + QStringLiteral("/missing.zip"))), QString());
    EXPECT_EQ(FileCommands::ExtractExtension(QFileInfo()), QString());
}

TEST(FileCommands, FileSizesAndTruncation) {
    // Sizes are cut, not rounded. K has no decimals, so 1536 / 1024 = 1.5 gives "1 K"; MB and GB
    // keep up to two, so 5000000 / 1048576 = 4.768... gives "4.76 MB". GB is the largest unit,
    // which is why 1024 GB does not turn into another one.
    const std::pair<double, const char*> sizes[] = {
        {0, "0 b"},
        {1023, "1023 b"},
        {1024, "1 K"},
        {1536, "1 K"},
        {1048575, "1023 K"},
        {1048576, "1 MB"},
        {1572864, "1.5 MB"},
        {1073741824, "1 GB"},
        {1610612736, "1.5 GB"},
        {5000000, "4.76 MB"},
        {1099511627776.0, "1024 GB"},
    };
    for (auto [bytes, text] : sizes) {
        EXPECT_EQ(FileCommands::FormatFileSize(bytes), QString::fromUtf8(text)) << bytes;
    }
    // Trunc cuts towards zero: 2.999 at two digits is "2.99" and -1.5 at none is "-1". The digits
    // are an upper limit without zero padding, so 7 stays "7" and 0.5 at three digits stays "0.5".
    struct Case {
        double value;
        int digits;
        const char* text;
    } truncs[] = {{2.999, 2, "2.99"}, {7, 2, "7"}, {-1.5, 0, "-1"}, {1.25, 1, "1.2"}, {0.5, 3, "0.5"}};
    for (const Case& c : truncs) {
        EXPECT_EQ(FileCommands::Trunc(c.value, c.digits), QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(FileCommands, FileSystemErrorTextsAndTheirDisplay) {
    // Zero and an unknown code both give an empty text, so the text alone does not tell success
    // from an unknown error.
    EXPECT_EQ(FileCommands::GetFileSystemError(0), QString());
    EXPECT_EQ(FileCommands::GetFileSystemError(999), QString());
    // Negative and positive codes go through the same function and may share a text.
    EXPECT_EQ(FileCommands::GetFileSystemError(-35), FileCommands::GetFileSystemError(101));
    EXPECT_EQ(FileCommands::GetFileSystemError(-41), FileCommands::kFileError_NotEnoughMemory());
    EXPECT_EQ(FileCommands::GetFileSystemError(-37), FileCommands::kFileError_InvalidName());
    EXPECT_EQ(FileCommands::GetFileSystemError(100), QStringLiteral("The destination item could not be found"));
    EXPECT_EQ(FileCommands::GetFileSystemError(104), QStringLiteral("The file is currently in use by another process"));
    EXPECT_TRUE(FileCommands::GetFileSystemError(-10).startsWith(QStringLiteral("Make sure the folder")));

    // The window that asked gives the notice's sink.
    const Failures::Sink show = [](const Failures::Failure& f) { Dialogs::ShowFailure(f); };
    // Code 0 is success: the result is ok and the sink is not called, even though a context was
    // given.
    EXPECT_TRUE(FileCommands::DisplayError(0, QStringLiteral("context"), show).ok());
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // With an empty context the error text itself becomes the message.
    const Result<void> denied = FileCommands::DisplayError(102, QString(), show);
    ASSERT_FALSE(denied.ok());
    EXPECT_EQ(denied.failure().message, FileCommands::kFileError_AccessDenied());
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, FileCommands::kFileError_AccessDenied());
    EXPECT_FALSE(Dialogs::MessageLog()[0].cancelVisible);
    // With a context the two change places: the context is the message and the error text moves to
    // the explanation. The returned failure carries the same explanation as the one shown.
    const Result<void> failed = FileCommands::DisplayError(102, QStringLiteral("The export failed."), show);
    ASSERT_EQ(Dialogs::MessageLog().size(), 2);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().explanation, Dialogs::MessageLog()[1].explanation);
    // Without a sink nothing shows; the failure is answered all the same.
    EXPECT_FALSE(FileCommands::DisplayError(104).ok());
    // Still the two messages from the calls with a sink.
    EXPECT_EQ(Dialogs::MessageLog().size(), 2);
    EXPECT_EQ(Dialogs::MessageLog()[1].message, QStringLiteral("The export failed."));
    EXPECT_EQ(Dialogs::MessageLog()[1].explanation, FileCommands::kFileError_AccessDenied());
}

// A trashed file lands in the freedesktop Trash with its .trashinfo record; a
// second file of the same name gets a name of its own there, and a failed move
// leaves the file under its own name.
TEST(FileCommands, MoveToTrashUsesTheFreedesktopTrash) {
    const QString dir = qvtest::Home() + QStringLiteral("/work");
    // The content tells the two files of the same name apart later on.
    const QString first = MakeFile(dir + QStringLiteral("/report.pdf"), "first");
    ASSERT_TRUE(FileCommands::MoveToTrash(first));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(ReadFile(TrashFiles() + QStringLiteral("/report.pdf")), "first");
    // The record is an INI file, so its section [Trash Info] is the part before the slash in the
    // QSettings keys. Path must hold the place the file came from, since that is what a restore
    // relies on.
    QSettings info(TrashInfo() + QStringLiteral("/report.pdf.trashinfo"), QSettings::IniFormat);
    EXPECT_EQ(info.value(QStringLiteral("Trash Info/Path")).toString(), QFileInfo(first).absoluteFilePath());
    EXPECT_TRUE(info.contains(QStringLiteral("Trash Info/DeletionDate")));

    // The first move freed the path, so this is a new file under the old name.
    const QString second = MakeFile(dir + QStringLiteral("/report.pdf"), "second");
    ASSERT_TRUE(FileCommands::MoveToTrash(second));
    EXPECT_FALSE(QFileInfo::exists(second));
    const QStringList trashed = QDir(TrashFiles()).entryList(QDir::Files);
    // Two files and two records: the second item got both under a name of its own, and the first
    // was not overwritten.
    EXPECT_EQ(trashed.size(), 2);
    EXPECT_EQ(QDir(TrashInfo()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(ReadFile(TrashFiles() + QStringLiteral("/report.pdf")), "first");

    // A folder goes to the trash as a whole, with its content below the same name.
    const QString folder = dir + QStringLiteral("/folder");
    MakeFile(folder + QStringLiteral("/inside.txt"));
    EXPECT_TRUE(FileCommands::MoveToTrash(folder));
    EXPECT_TRUE(QFileInfo::exists(TrashFiles() + QStringLiteral("/folder/inside.txt")));

    // An empty path and a missing item are answered with false.
    EXPECT_FALSE(FileCommands::MoveToTrash(QString()));
    EXPECT_FALSE(FileCommands::MoveToTrash(dir + QStringLiteral("/missing.txt")));

    // From here the working folder is the item's: nothing may land in it.
    ASSERT_TRUE(QDir::setCurrent(dir));

    // A new account has no data folder yet: the trash is made in it.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // Takes the trash with it, so the next move has to create the data folder, the trash and its
    // subfolders again.
    ASSERT_TRUE(QDir(data).removeRecursively());
    const QString fresh = MakeFile(dir + QStringLiteral("/fresh.txt"), "fresh");
    ASSERT_TRUE(FileCommands::MoveToTrash(fresh));
    EXPECT_EQ(ReadFile(TrashFiles() + QStringLiteral("/fresh.txt")), "fresh");
    // In Qt's permission flags 0x0070 are the group bits and 0x0007 those of others. None of them
    // may be set on a trash the move has just made.
    EXPECT_EQ(int(QFile::permissions(data + QStringLiteral("/Trash")) & 0x0077), 0) << "private to the user";

    // The trash cannot be written: the move fails and the file keeps its name.
    const QString kept = MakeFile(dir + QStringLiteral("/kept.txt"), "kept");
    const QString trash = data + QStringLiteral("/Trash");
    // A plain file now takes the place of the trash folder, so no subfolder can be made below it,
    // whatever rights the user has.
    ASSERT_TRUE(QDir(trash).removeRecursively());
    MakeFile(trash, "not a folder");
    EXPECT_FALSE(FileCommands::MoveToTrash(kept));
    EXPECT_EQ(ReadFile(kept), "kept");
    // The earlier items have all been moved away, so the kept file must be the only one left,
    // without a renamed copy beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
    // The working folder is dir, so a trash made from a relative path would show up here.
    EXPECT_EQ(QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList())
        << "no trash folders made where the item was";
}

TEST(FileCommands, ApplicationTemporaryFolder) {
    const QString tmp = qvtest::Home() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    // Must come before the first request, as the application's folder is made below this one.
    qputenv("TMPDIR", tmp.toUtf8());

    const QString made = FileCommands::GetApplicationTemporaryFolder(QStringLiteral("Quorvane"));
    EXPECT_EQ(made, tmp + QStringLiteral("/Quorvane"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    // Neither the group nor others may read the folder, and others may not write to it.
    EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
    // The second request must return the same folder without emptying it; this file would reveal a
    // folder that was made anew.
    MakeFile(made + QStringLiteral("/kept"));
    EXPECT_EQ(FileCommands::GetApplicationTemporaryFolder(QStringLiteral("Quorvane")), made);
    EXPECT_TRUE(QFileInfo::exists(made + QStringLiteral("/kept")));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());

    // A link planted under the name is not followed; the user is told.
    const QString elsewhere = qvtest::Home() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    // The link leads to a real folder that could be used, so the call fails only because the name
    // is a link.
    ASSERT_TRUE(QFile::link(elsewhere, tmp + QStringLiteral("/Planted")));
    const Failures::Sink show = [](const Failures::Failure& f) { Dialogs::ShowFailure(f); };
    // The failure reaches the sink first and then leaves as an exception, so a caller never goes
    // on with an unusable path.
    EXPECT_THROW(FileCommands::GetApplicationTemporaryFolder(QStringLiteral("Planted"), show), NilObjectException);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Could not create Temporary folder."));
    EXPECT_EQ(Dialogs::MessageLog()[0].explanation,
              QStringLiteral("The system reported an error: ") + FileCommands::kFileError_AccessDenied());

    // A folder that cannot be made.
    EXPECT_THROW(FileCommands::GetApplicationTemporaryFolder(QStringLiteral("no/such/parent"), show),
                 NilObjectException);
    // Missing folders in the middle of the name are not made along the way, so this one ends as
    // "file not found" instead of access denied.
    EXPECT_EQ(Dialogs::MessageLog().size(), 2);
    EXPECT_EQ(Dialogs::MessageLog()[1].explanation,
              QStringLiteral("The system reported an error: ") + FileCommands::kFileError_FileNotFound());
}

TEST(FileCommands, MoveObject) {
    const QString dir = qvtest::Home();
    // The file lies two levels below App, the item that is moved. Finding it at the target shows
    // that the whole tree went along.
    const QString source = MakeFile(dir + QStringLiteral("/new/App/bin/app"), "new");
    const QString target = dir + QStringLiteral("/installed");
    MakeFile(target + QStringLiteral("/App/bin/app"), "old");

    QString moved;
    // Without the replace option an existing item is left alone.
    EXPECT_FALSE(FileCommands::MoveObject(dir + QStringLiteral("/new/App"), target, QStringLiteral("App"), &moved, 0));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/App/bin/app")), "old");
    // With the replace option the old App gives way to the new one, and moved receives the final
    // path, target folder plus name.
    ASSERT_TRUE(FileCommands::MoveObject(dir + QStringLiteral("/new/App"), target, QStringLiteral("App"), &moved, 1));
    EXPECT_EQ(moved, target + QStringLiteral("/App"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/App/bin/app")), "new");
    EXPECT_FALSE(QFileInfo::exists(source));
    // Nothing but App may remain, so the replaced item must not be left beside it under another
    // name.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("App")});

    // The third argument names the item at the target, so a move can rename as well. The option
    // may be left out when the name is free.
    const QString file = MakeFile(dir + QStringLiteral("/f.txt"), "f");
    EXPECT_TRUE(FileCommands::MoveObject(file, target, QStringLiteral("g.txt"), &moved));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/g.txt")), "f");
    EXPECT_FALSE(FileCommands::MoveObject(dir + QStringLiteral("/missing"), target, QStringLiteral("x"), &moved));
    const QString other = MakeFile(dir + QStringLiteral("/h.txt"));
    // The name must not lead out of the target folder, and the target folder itself must exist.
    // After both refusals the source is still in its place.
    EXPECT_FALSE(FileCommands::MoveObject(other, target, QStringLiteral("../escape.txt"), &moved));
    EXPECT_FALSE(FileCommands::MoveObject(other, dir + QStringLiteral("/nowhere"), QStringLiteral("h.txt"), &moved));
    EXPECT_TRUE(QFileInfo::exists(other));
}

// The item is shown by the desktop's file manager over D-Bus; without one its
// folder is opened instead.
TEST(FileCommands, RevealInFinderAsksTheFileManagerThenFallsBackToTheFolder) {
    const QString daemon = qvtest::RequireTool(QStringLiteral("dbus-daemon"));
    ASSERT_FALSE(daemon.isEmpty());
    QProcess bus;
    // With --nofork the daemon stays the direct child of this QProcess, so killing the process
    // ends it. --print-address writes the bus address to standard output, where it is read below.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted());
    // Waits for a complete line; reading earlier could give half an address.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return bus.canReadLine() || bus.waitForReadyRead(50); }));
    const QByteArray address = bus.readLine().trimmed();
    // Set before the first RevealInFinder call, so that a session bus connection opened from then
    // on reaches the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    {
        // A connection of its own makes the fake manager a separate client on the bus, as a real
        // file manager would be.
        QDBusConnection peer = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fm-peer"));
        ASSERT_TRUE(peer.isConnected());
        FakeFileManager manager;
        // The object is registered before the service name, so whoever sees the name also finds
        // the object.
        ASSERT_TRUE(peer.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                        QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(peer.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        const QString file = MakeFile(qvtest::Home() + QStringLiteral("/update/Quorvane 2.zip"));
        // The empty and the missing path must send nothing. The list compared below holds exactly
        // one URI, which proves it for both.
        FileCommands::RevealInFinder(QString());
        FileCommands::RevealInFinder(qvtest::Home() + QStringLiteral("/missing.zip"));
        FileCommands::RevealInFinder(file);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return !manager.shown.isEmpty(); }));
        EXPECT_EQ(manager.shown, QStringList{QUrl::fromLocalFile(file).toString()});
        // Leaves time for a late fallback to show itself before the list is checked for being
        // empty.
        qvtest::Pump(50);
        EXPECT_TRUE(recorder.opened.isEmpty());

        // The file manager goes away: the folder opens instead.
        peer.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        FileCommands::RevealInFinder(file);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return !recorder.opened.isEmpty(); }));
        // The fallback opens the folder that holds the file, not the file itself.
        EXPECT_EQ(recorder.opened.value(0), QUrl::fromLocalFile(qvtest::Home() + QStringLiteral("/update")));
        EXPECT_EQ(manager.shown.size(), 1);
        peer.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }
    // The scope above has ended, so no QDBusConnection object holds the connection any more and it
    // can really close.
    QDBusConnection::disconnectFromBus(QStringLiteral("fm-peer"));
    // The recorder is a local object, so the handler must be gone before the test returns.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    bus.kill();
    bus.waitForFinished();
}

TEST(Documents, FileTypes) {
    // Runs before the file types are first read.
    Documents::_Initialize();
    EXPECT_EQ(Documents::TEXT().Name, QStringLiteral("TEXT"));
    EXPECT_EQ(Documents::TEXT().MacType, QStringLiteral("TEXT"));
    EXPECT_EQ(Documents::TEXT().MacCreator, QStringLiteral("????"));
    // Filter() is built from the name and the extensions: ".jpg;.jpeg" becomes "*.jpg *.jpeg" in
    // brackets after the name.
    EXPECT_EQ(Documents::TEXT().Filter(), QStringLiteral("TEXT (*.txt)"));
    EXPECT_EQ(Documents::image().Name, QStringLiteral("IMAGE"));
    EXPECT_EQ(Documents::image().Extensions, QStringLiteral(".jpg;.jpeg;.gif;.png"));
    EXPECT_EQ(Documents::image().Filter(), QStringLiteral("IMAGE (*.jpg *.jpeg *.gif *.png)"));
    // Each call returns a reference to the same shared object, not a new one.
    EXPECT_EQ(&Documents::TEXT(), &Documents::TEXT());
}

#include "FileCommandsTest.moc"
