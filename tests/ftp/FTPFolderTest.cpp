// Listings, folder actions, downloads and the recursive folder operations
// against pyftpdlib on 127.0.0.1, trees compared with diff -r; and a scripted
// server whose listing names try to leave the target folder.

#include "FtpTestSupport.h"
#include "TestSupport.h"
#include "ftp/FTPQueue.h"
#include "ftp/FTPSocket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ftptest;

namespace {

bool PlainLogin(FTPSocket& socket, Recorder& rec, quint16 port) {
    // Login only starts the exchange; the answer comes from the LoggedIn event that the recorder
    // waits for.
    socket.Login(QStringLiteral("127.0.0.1"), port, QStringLiteral("user"), QStringLiteral("secret"));
    return rec.WaitFor(QStringLiteral("LoggedIn"));
}

// Runs one operation and waits for its OperationCompleted.
bool RunOp(Recorder& rec, const std::function<void()>& start, int ms = qvtest::kHangMs) {
    // Clearing first keeps an OperationCompleted left from an earlier call from ending the wait at
    // once, and makes later Has() checks speak of this operation alone. Only the event list is
    // emptied here, not the recorder's listing, data or last error.
    rec.events.clear();
    start();
    // True means that the operation ended, not that it succeeded: a refused command completes too,
    // so callers check for ProtocolError or the success event themselves.
    return rec.WaitFor(QStringLiteral("OperationCompleted"), ms);
}

// A small tree: files of a few kinds, an empty folder, nesting, a name with blanks.
void MakeTree(const QString& root) {
    // mkpath creates the missing parents as well, so "sub" comes into being along with "deeper".
    QDir().mkpath(root + QStringLiteral("/sub/deeper"));
    QDir().mkpath(root + QStringLiteral("/empty"));
    WriteFile(root + QStringLiteral("/index.html"), "<html>\n<body>hi</body>\n</html>\n");
    WriteFile(root + QStringLiteral("/photo.jpg"), BinaryBytes(70000));
    WriteFile(root + QStringLiteral("/sub/notes with blanks.txt"), "one\ntwo\n");
    WriteFile(root + QStringLiteral("/sub/deeper/data.bin"), BinaryBytes(5000));
}

int DiffTrees(const QString& a, const QString& b) {
    QByteArray out;
    // diff exits with 0 only when the trees match. With -r it also reports entries found on one
    // side alone, so a lost empty folder counts as a difference. Its output goes into the failure
    // to name the entries concerned.
    const int rc = qvtest::RunProgram(QStringLiteral("diff"), {QStringLiteral("-r"), a, b}, &out);
    if (rc != 0) {
        ADD_FAILURE() << out.constData();
    }
    return rc;
}

} // namespace

TEST(FTPFolders, ListChangeAndCreate) {
    PyFtpd server;
    // The server's root is an ordinary local folder, so the test prepares and checks the remote
    // side directly through the file system.
    QDir().mkpath(server.root + QStringLiteral("/pub/docs"));
    WriteFile(server.root + QStringLiteral("/pub/readme.txt"), "12345");
    WriteFile(server.root + QStringLiteral("/pub/.hidden"), "h");
    FTPSocket socket;
    Recorder rec(socket);
    ASSERT_TRUE(PlainLogin(socket, rec, server.port));

    ASSERT_TRUE(RunOp(rec, [&] { socket.ListFiles(QStringLiteral("/pub"), false); }));
    ASSERT_TRUE(rec.listing);
    EXPECT_EQ(rec.listing->Path(), QStringLiteral("/pub"));
    QStringList names;
    for (int i = 0; i < rec.listing->Count(); ++i) {
        names << rec.listing->Item(i)->Name() + QLatin1Char(':') + rec.listing->Item(i)->Type();
    }
    // Sorting makes the comparison independent of the order in which the server lists its entries.
    names.sort();
    // pyftpdlib lists hidden entries also without "-a".
    EXPECT_EQ(names, (QStringList{QStringLiteral(".hidden:File"), QStringLiteral("docs:Directory"),
                                  QStringLiteral("readme.txt:File")}));
    EXPECT_TRUE(rec.progress.contains(QStringLiteral("Listing...|Changing Directories")));

    // No path is given here: the listing above left the socket in /pub. The relative "docs"
    // further down relies on the same state.
    ASSERT_TRUE(RunOp(rec, [&] { socket.ListFiles(true); }));
    bool hidden = false;
    for (int i = 0; i < rec.listing->Count(); ++i) {
        hidden = hidden || rec.listing->Item(i)->Name() == QLatin1String(".hidden");
    }
    EXPECT_TRUE(hidden);

    ASSERT_TRUE(RunOp(rec, [&] { socket.ChangeDirectory(QStringLiteral("docs")); }));
    // The last field tells the two ways of moving apart: 0 after ChangeDirectory, 1 after
    // ChangeToParent.
    EXPECT_TRUE(rec.Has(QStringLiteral("ChangedDirectory:/pub/docs:0")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.ChangeToParent(); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("ChangedDirectory:/pub:1")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.CreateDirectory(QStringLiteral("made")); }));
    // A relative name was passed, yet the event carries the full path, built on the current folder
    // /pub.
    EXPECT_TRUE(rec.Has(QStringLiteral("DirectoryCreated:/pub/made")));
    EXPECT_TRUE(QFileInfo(server.root + QStringLiteral("/pub/made")).isDir());
    // Creating the same folder again is refused by the server, and the operation still completes,
    // so RunOp returns true and the 550 shows up as an event.
    ASSERT_TRUE(RunOp(rec, [&] { socket.CreateDirectory(QStringLiteral("made")); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:550")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.ChangeDirectory(QStringLiteral("/nowhere")); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:550")));
    // A refused change must leave the remembered folder alone, or later relative names would
    // resolve against a place that does not exist.
    EXPECT_EQ(socket.CurrentDirectory(), QStringLiteral("/pub"));
    ASSERT_TRUE(RunOp(rec, [&] { socket.GetDirectory(); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("GotDirectory:/pub")));

    ASSERT_TRUE(RunOp(rec, [&] { socket.Rename(QStringLiteral("readme.txt"), QStringLiteral("renamed.txt")); }));
    // Unlike the created folder, the renamed file is reported by the names as they were passed.
    EXPECT_TRUE(rec.Has(QStringLiteral("RenameSuccess:readme.txt>renamed.txt")));
    EXPECT_TRUE(QFile::exists(server.root + QStringLiteral("/pub/renamed.txt")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.Delete(QStringLiteral("/pub/renamed.txt"), false); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("DeleteSuccess:/pub/renamed.txt:0")));
    EXPECT_FALSE(QFile::exists(server.root + QStringLiteral("/pub/renamed.txt")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.SendCommand(QStringLiteral("NOOP")); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("CustomSuccess:NOOP=200")));
    // For a custom command the server's reply is itself the result. Even a 500 arrives as
    // CustomSuccess with its code, not as a ProtocolError.
    ASSERT_TRUE(RunOp(rec, [&] { socket.SendCommand(QStringLiteral("BOGUS x")); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("CustomSuccess:BOGUS x=500")));
}

TEST(FTPFolders, DownloadsToFileAndMemory) {
    PyFtpd server;
    const QByteArray binary = BinaryBytes(250000);
    WriteFile(server.root + QStringLiteral("/data.bin"), binary);
    // The CR LF line ends are written on purpose, so that the text download below has something to
    // convert: six bytes here, four in the local file.
    WriteFile(server.root + QStringLiteral("/page.html"), "a\r\nb\r\n");
    FTPSocket socket;
    Recorder rec(socket);
    ASSERT_TRUE(PlainLogin(socket, rec, server.port));
    QTemporaryDir local;

    // To a file, binary by extension: byte-identical.
    const QString target = local.filePath(QStringLiteral("data.bin"));
    ASSERT_TRUE(RunOp(rec, [&] { socket.DownloadFile(QStringLiteral("/data.bin"), target, false, true); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("FileComplete:/data.bin:down:I")));
    EXPECT_EQ(qvtest::RunProgram(QStringLiteral("cmp"), {target, server.root + QStringLiteral("/data.bin")}), 0);

    // Text by extension: CR LF becomes the local LF.
    const QString page = local.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(RunOp(rec, [&] { socket.DownloadFile(QStringLiteral("page.html"), page, false, false); }));
    EXPECT_EQ(ReadFile(page), QByteArray("a\nb\n"));

    // Into memory, resumed at an offset.
    ASSERT_TRUE(RunOp(rec, [&] { socket.ResumeDownload(QStringLiteral("data.bin"), 200000, true, false); }));
    // The memory result holds just what was transferred: the last 50000 of the 250000 bytes,
    // without padding for the skipped part.
    EXPECT_EQ(rec.data, binary.mid(200000)) << rec.events.join(QLatin1Char('|')).toStdString();

    // Resumed into a partial local file.
    const QString partial = local.filePath(QStringLiteral("partial.bin"));
    // The local file's own length sets the resume point. With 123456 bytes present, the remaining
    // 126544 must be appended; a gap or an overlap would break the comparison with the full data.
    WriteFile(partial, binary.left(123456));
    ASSERT_TRUE(RunOp(rec, [&] { socket.ResumeDownload(QStringLiteral("data.bin"), partial, true, false); }));
    EXPECT_EQ(ReadFile(partial), binary);

    // A download that fails leaves the existing local file as it was, and no
    // temporary file behind.
    const QString precious = local.filePath(QStringLiteral("precious.bin"));
    WriteFile(precious, "keep me");
    ASSERT_TRUE(RunOp(rec, [&] { socket.DownloadFile(QStringLiteral("missing.bin"), precious, true, false); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:550")));
    EXPECT_EQ(ReadFile(precious), QByteArray("keep me"));
    // The four are data.bin, page.html, partial.bin and precious.bin. Hidden entries are counted
    // too, so a temporary file with a leading dot would also be noticed. A new download into this
    // folder changes the number.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

    // A memory limit smaller than the file fails the download.
    socket.MaxMemoryBytes(100000);
    // Starting at offset 0 asks for all 250000 bytes in memory, well over the limit of 100000 just
    // set.
    ASSERT_TRUE(RunOp(rec, [&] { socket.ResumeDownload(QStringLiteral("data.bin"), 0, true, false); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError")));
    EXPECT_FALSE(rec.Has(QStringLiteral("FileComplete")));
    // and the connection goes on working.
    ASSERT_TRUE(RunOp(rec, [&] { socket.GetDirectory(); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("GotDirectory:/")));
}

TEST(FTPFolders, RecursiveUploadDownloadAndDelete) {
    PyFtpd server;
    QTemporaryDir local;
    const QString tree = local.filePath(QStringLiteral("tree"));
    MakeTree(tree);
    // Local entries that are not uploaded: a hidden file and a link back up.
    WriteFile(tree + QStringLiteral("/.secret"), "no");
    // QFile::link takes the existing target first and the new link second. This link leads from
    // sub back to the top of the tree, so an upload that followed it would go round without end.
    QFile::link(tree, tree + QStringLiteral("/sub/loop"));
    FTPSocket socket;
    Recorder rec(socket);
    ASSERT_TRUE(PlainLogin(socket, rec, server.port));

    ASSERT_TRUE(RunOp(rec, [&] { socket.UploadFolder(tree, QStringLiteral("/up"), false, false); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("DirectoryComplete:/up:up"))) << rec.events.join(QLatin1Char('|')).toStdString();
    // The upload has to enter the folders it fills, and must return to where it started once done.
    EXPECT_EQ(socket.CurrentDirectory(), QStringLiteral("/"));
    EXPECT_FALSE(QFile::exists(server.root + QStringLiteral("/up/.secret")));
    EXPECT_FALSE(QFileInfo::exists(server.root + QStringLiteral("/up/sub/loop")));
    // The skipped entries are removed before comparing, as diff would otherwise report them as
    // missing on the server. Removing the link takes away the link itself, not the tree it points
    // to.
    QFile::remove(tree + QStringLiteral("/.secret"));
    QFile::remove(tree + QStringLiteral("/sub/loop"));
    EXPECT_EQ(DiffTrees(tree, server.root + QStringLiteral("/up")), 0);

    // Uploading over an existing folder fails before anything is sent.
    ASSERT_TRUE(RunOp(rec, [&] { socket.UploadFolder(tree, QStringLiteral("/up"), false, false); }));
    // RunOp has cleared the events, so this 550 belongs to the second upload and not to the first.
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:550")));

    const QString back = local.filePath(QStringLiteral("back"));
    ASSERT_TRUE(RunOp(rec, [&] { socket.DownloadDirectory(QStringLiteral("/up"), back, false, false); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("DirectoryComplete:/up:down")))
        << rec.events.join(QLatin1Char('|')).toStdString();
    // The way back is compared with the original tree, so a change made in either direction would
    // show, including in the name with blanks and the empty folder.
    EXPECT_EQ(DiffTrees(tree, back), 0);

    // A link on the server inside the folder being deleted is removed itself;
    // the folder it points to survives.
    QDir().mkpath(server.root + QStringLiteral("/keep"));
    WriteFile(server.root + QStringLiteral("/keep/important.txt"), "x");
    // Placed two levels down, the link is met during the walk itself and not as the folder named
    // in the call.
    QFile::link(server.root + QStringLiteral("/keep"), server.root + QStringLiteral("/up/sub/link"));
    ASSERT_TRUE(RunOp(rec, [&] { socket.Delete(QStringLiteral("/up"), true); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("DeleteSuccess:/up:1"))) << rec.events.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(server.root + QStringLiteral("/up")));
    EXPECT_TRUE(QFile::exists(server.root + QStringLiteral("/keep/important.txt")));

    // Deleting a folder that still holds a hidden file stops at the refusal.
    QDir().mkpath(server.root + QStringLiteral("/site"));
    WriteFile(server.root + QStringLiteral("/site/.htaccess"), "deny");
    WriteFile(server.root + QStringLiteral("/site/page.html"), "p");
    ASSERT_TRUE(RunOp(rec, [&] { socket.Delete(QStringLiteral("/site"), true); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:550")));
    // Deletion is not undone when it fails. The visible page is already gone, the hidden file was
    // left alone, and the server then refuses to remove a folder that is not empty.
    EXPECT_FALSE(QFile::exists(server.root + QStringLiteral("/site/page.html")));
    EXPECT_TRUE(QFile::exists(server.root + QStringLiteral("/site/.htaccess")));
    // The walk returns to the starting folder after a failure as well, so that later relative
    // paths keep their meaning.
    EXPECT_EQ(socket.CurrentDirectory(), QStringLiteral("/"));
}

TEST(FTPFolders, QueueRunsABatchAndKeepsItsErrors) {
    PyFtpd server;
    FTPSocket socket;
    Recorder rec(socket);
    ASSERT_TRUE(PlainLogin(socket, rec, server.port));
    auto queue = std::make_shared<FTPQueue>();
    // One list takes the notes of all four callbacks, so the test checks the order across the
    // different kinds of events as well as their contents.
    QStringList seen;
    queue->OnDirectoryCreated = [&](const QString& p) { seen << QStringLiteral("made ") + p; };
    queue->OnFileComplete = [&](const QString& p, const QString&, const QByteArray&, bool, bool, bool up, bool) {
        seen << (up ? QStringLiteral("up ") : QStringLiteral("down ")) + p;
    };
    queue->OnProtocolError = [&](const FTPResponsePtr& r) { seen << QStringLiteral("error %1").arg(r->Code()); };
    queue->OnListReceived = [&](const FTPListingPtr& l, bool) { seen << QStringLiteral("list %1").arg(l->Count()); };
    queue->CreateDirectory(QStringLiteral("/batch"));
    // Folder and file name are passed separately here, and as one path for the second upload. Both
    // forms must report the same kind of full path.
    queue->UploadData("one", QStringLiteral("/batch"), QStringLiteral("1.txt"), true, false);
    // The failing step sits in the middle on purpose: the upload and the listing after it show
    // that one error does not end the batch.
    queue->DownloadFile(QStringLiteral("/batch/missing.txt"), QString(), true, false);
    queue->UploadData("two", QStringLiteral("/batch/2.txt"), true, false);
    queue->ListFiles(QStringLiteral("/batch"), false);
    // The queue is shared with the socket, and the test keeps its own pointer to read the errors
    // after the run.
    ASSERT_TRUE(RunOp(rec, [&] { socket.Perform(FTPSequencePtr(queue)); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("QueueCompleted")));
    // The listing comes last, so its count of 2 confirms that both uploads arrived and the failed
    // download added nothing.
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("made /batch"), QStringLiteral("up /batch/1.txt"),
                           QStringLiteral("error 550"), QStringLiteral("up /batch/2.txt"), QStringLiteral("list 2")}));
    // The queue keeps the error response after the run, in addition to handing it to the callback.
    ASSERT_EQ(queue->Errors().size(), 1);
    EXPECT_EQ(queue->Errors().first()->Code(), 550);
}

namespace {

// A scripted server that answers every folder's listing with the same text
// and every download with four bytes; it follows CWD so PWD tells the truth.
struct ListingServer {
    QTcpServer data;
    // Data connections that were accepted but not yet used, oldest first. SendData takes one from
    // here for each transfer.
    QList<QTcpSocket*> pending;
    ScriptedPeer peer;
    QString cwd = QStringLiteral("/");
    QByteArray listing;

    ListingServer() {
        // Port 0 lets the system pick a free port; the chosen one is read back with serverPort()
        // when a command is answered.
        data.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&data, &QTcpServer::newConnection, &data, [this] { pending << data.nextPendingConnection(); });
        peer.onCommand = [this](QTcpSocket*, const QByteArray& line) {
            // A true result means the command was already answered, and a second reply would put
            // the control connection out of step. The 4 in the 213 reply matches the length of the
            // "data" sent for RETR, so change the two together.
            if (AnswerTransferSetup(peer, data.serverPort(), line, "213 4\r\n")) {
                return;
            }
            if (line.startsWith("CWD ")) {
                // The argument after the four characters of "CWD " is stored as sent. Relative
                // names are not joined to the old folder, so PWD gives back the last argument word
                // for word.
                cwd = QString::fromUtf8(line.mid(4));
                peer.Send("250 ok\r\n");
            } else if (line == "PWD") {
                peer.Send("257 \"" + cwd.toUtf8() + "\"\r\n");
            } else if (line == "LIST") {
                // The 150 goes out before the data and the 226 follows from SendData, the order
                // FTP prescribes for a transfer. Only a bare LIST gets here; one with options
                // would fall through to the login answers.
                peer.Send("150 here\r\n");
                SendData(listing);
            } else if (line.startsWith("RETR")) {
                peer.Send("150 here\r\n");
                SendData("data");
            } else {
                AnswerLogin(peer, line);
            }
        };
    }
    void SendData(const QByteArray& bytes) {
        // The work is put off to the event loop so that the command handler can return first. The
        // bytes are captured by value because the parameter is gone by then, and with data as
        // context the call is dropped if the server is destroyed.
        QTimer::singleShot(0, &data, [this, bytes] {
            // The client's data connection may arrive after its command, so this waits for one. On
            // a timeout neither data nor a 226 is sent.
            if (!qvtest::WaitUntil([&] { return !pending.isEmpty(); })) {
                return;
            }
            QTcpSocket* c = pending.takeFirst();
            c->write(bytes);
            // Closing the connection marks the end of the data in FTP's stream mode.
            // disconnectFromHost first writes out what is still waiting, so the bytes are not cut
            // off.
            c->disconnectFromHost();
            peer.Send("226 Done\r\n");
        });
    }
};

} // namespace

TEST(FTPFolders, HostileListingNamesStayInsideTheTarget) {
    // Listing names that try to climb out of the target folder or to reach
    // into sub-folders.
    ListingServer server;
    // Followed literally, "../escape.txt", "x/../../escape2.txt" and "sub/../../up" would land
    // beside the target folder, while "a/b.txt" would reach into a sub-folder. The double
    // backslash is a single one in the name. Only "fine.txt" is a plain name.
    server.listing = "-rw-r--r-- 1 a a 4 Jan 1 2020 ../escape.txt\r\n"
                     "-rw-r--r-- 1 a a 4 Jan 1 2020 a/b.txt\r\n"
                     "-rw-r--r-- 1 a a 4 Jan 1 2020 x/../../escape2.txt\r\n"
                     "drwxr-xr-x 1 a a 0 Jan 1 2020 sub/../../up\r\n"
                     "-rw-r--r-- 1 a a 4 Jan 1 2020 ..\\win.txt\r\n"
                     "drwxr-xr-x 1 a a 0 Jan 1 2020 ..\r\n"
                     "-rw-r--r-- 1 a a 4 Jan 1 2020 fine.txt\r\n";
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("target"));
    FTPSocket socket;
    Recorder rec(socket);
    socket.Login(QStringLiteral("127.0.0.1"), server.peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoggedIn")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.DownloadDirectory(QStringLiteral("/evil"), target, true, false); }));
    // Unacceptable names are passed over without failing the whole download.
    EXPECT_TRUE(rec.Has(QStringLiteral("DirectoryComplete"))) << rec.events.join(QLatin1Char('|')).toStdString();
    // The parent folder is checked as well, because that is where a name that climbs one level
    // would leave its file.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("target")});
    // This second check catches names that stay inside but should not be created, such as a
    // sub-folder "a" or a file with a backslash in its name.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("fine.txt")});
    EXPECT_EQ(ReadFile(target + QStringLiteral("/fine.txt")), QByteArray("data"));
}

TEST(FTPFolders, EndlessFolderTreeStopsAtTheDepthLimit) {
    // Every folder holds a folder: the walk stops with an error instead of
    // recursing for ever.
    ListingServer server;
    // The server sends this listing for whatever folder is current, so each "d" appears to hold
    // another "d".
    server.listing = "drwxr-xr-x 1 a a 0 Jan 1 2020 d\r\n";
    QTemporaryDir local;
    FTPSocket socket;
    Recorder rec(socket);
    socket.Login(QStringLiteral("127.0.0.1"), server.peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoggedIn")));
    ASSERT_TRUE(RunOp(rec, [&] {
        socket.DownloadDirectory(QStringLiteral("/top"), local.filePath(QStringLiteral("t")), true, false);
    }));
    ASSERT_TRUE(rec.lastError) << rec.events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.lastError->Message().contains(QStringLiteral("too deeply")));
    int depth = 0;
    QString folder = local.filePath(QStringLiteral("t"));
    // The local folders left by the walk serve as its depth gauge. The top folder "t" is not
    // counted: t/d/d gives a depth of 2.
    while (QFileInfo(folder + QStringLiteral("/d")).isDir()) {
        folder += QStringLiteral("/d");
        ++depth;
    }
    // The upper bound catches a walk that runs past its limit, the lower one a walk that gives up
    // much too early. Between them the exact count may shift a little.
    EXPECT_LE(depth, 65);
    EXPECT_GE(depth, 60);
    ASSERT_TRUE(RunOp(rec, [&] { socket.GetDirectory(); }));
    EXPECT_TRUE(rec.Has(QStringLiteral("GotDirectory:/"))); // every level changed back
}

TEST(FTPFolders, ListingLargerThanTheMemoryLimitFails) {
    ListingServer server;
    for (int i = 0; i < 2000; ++i) {
        // A line is 41 to 44 bytes long, depending on the digits, which makes 86890 bytes in
        // total: more than the first limit of 10000 and less than the later one of 1000000.
        server.listing += "-rw-r--r-- 1 a a 4 Jan 1 2020 file" + QByteArray::number(i) + ".txt\r\n";
    }
    FTPSocket socket;
    socket.MaxMemoryBytes(10000);
    Recorder rec(socket);
    socket.Login(QStringLiteral("127.0.0.1"), server.peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoggedIn")));
    ASSERT_TRUE(RunOp(rec, [&] { socket.ListFiles(false); }));
    // A listing cut off by the limit must not be delivered as if it were complete.
    EXPECT_FALSE(rec.Has(QStringLiteral("ListReceived")));
    ASSERT_TRUE(rec.lastError);
    EXPECT_TRUE(rec.lastError->Message().contains(QStringLiteral("larger than")));
    // The same socket is used again, which shows that a new limit applies to the next operation
    // and that the connection survived the aborted listing.
    socket.MaxMemoryBytes(1000000);
    ASSERT_TRUE(RunOp(rec, [&] { socket.ListFiles(false); }));
    ASSERT_TRUE(rec.listing);
    EXPECT_EQ(rec.listing->Count(), 2000);
}
