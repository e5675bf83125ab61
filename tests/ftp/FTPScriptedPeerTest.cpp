// The control and data connections against a scripted peer on 127.0.0.1 that
// sends what real servers rarely do: split lines, long multi-line replies,
// bare LF, 421, foreign PASV addresses, intruders on the data port, stalls.

#include "FtpTestSupport.h"
#include "TestSupport.h"
#include "ftp/FTPActions.h"
#include "ftp/FTPSocket.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ftptest;

TEST(FTPControl, GreetingAndRepliesAssembledFromPieces) {
    ScriptedPeer peer;
    // Sent as two pieces, so the client must hold back "220 Hel" until the line end arrives.
    peer.greeting = {QByteArray("220 Hel"), QByteArray("lo there\r\n")};
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("PASS")) {
            // Only a line that starts with 230 and a space ends this reply. The third line has the
            // same digits, but the space in front of them makes it plain text.
            peer.Send("230-Welcome\r\n230-Be nice\r\n 230 a continuation text line\r\n230 Logged in\r\n");
        } else if (line == "NOOP") {
            // A line with another code inside a multi-line reply is text as well. Taking "200" for
            // the end would leave "211 End" behind as the answer to the next command.
            peer.Send("211-Status\r\n200 not the end of this reply\r\n211 End\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    // Compares the full list, so an extra, repeated or reordered command during login fails here.
    EXPECT_EQ(peer.received, (QList<QByteArray>{"USER user", "PASS pw", "PWD"}));
    EXPECT_EQ(socket.CurrentDirectory(), QStringLiteral("/home"));
    EXPECT_TRUE(socket.LoggedIn());
    EXPECT_EQ(rec.progress.first(), QStringLiteral("Logging In...|Opening Connection"));
    EXPECT_TRUE(rec.progress.contains(QStringLiteral("Logging In...|Sending Password")));

    FTPResponsePtr reply;
    socket.OnCustomSuccess = [&](const FTPCommandPtr&, const FTPResponsePtr& r) { reply = r; };
    socket.SendCommand(QStringLiteral("NOOP"));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return reply != nullptr; }));
    EXPECT_EQ(reply->Code(), 211);
    // The lines are joined with a CR. The first and last lose their code, while the inner line
    // keeps its 200, because it is content and not a code of this reply.
    EXPECT_EQ(reply->Message(), QStringLiteral("Status\r200 not the end of this reply\rEnd"));
}

// A 120 only announces a delay, so the client has to go on waiting for the 220. In the other rows
// no valid welcome comes, and the user name must not be sent at all.
TEST(FTPControl, GreetingIsChecked) {
    const struct {
        QList<QByteArray> greeting;
        bool loggedIn;
    } cases[] = {
        {{"120 Ready in a moment\r\n", "220 Ready\r\n"}, true},
        {{"530 Go away\r\n"}, false},
        {{"SSH-2.0-OpenSSH_9.2\r\n", "999 what\r\n"}, false},
    };
    for (const auto& c : cases) {
        ScriptedPeer peer;
        peer.greeting = c.greeting;
        FTPSocket socket;
        Recorder rec(socket);
        socket.Login(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
        ASSERT_TRUE(qvtest::WaitUntil(
            [&] { return rec.Has(QStringLiteral("LoggedIn")) || rec.Has(QStringLiteral("LoginFailed")); }));
        EXPECT_EQ(rec.Has(QStringLiteral("LoggedIn")), c.loggedIn) << c.greeting.first().constData();
        EXPECT_EQ(CountReceived(peer, "USER") == 1, c.loggedIn);
    }
}

// A 421 may answer any command and means that the server is closing. It is therefore reported as a
// connection error, not as a refusal of the CWD, and the login state goes with the connection.
TEST(FTPControl, Reply421EndsTheConnectionWithCode102) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("CWD")) {
            peer.Send("421 Service closing control connection\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    socket.ChangeDirectory(QStringLiteral("/elsewhere"));
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("TCPError")));
    EXPECT_TRUE(rec.Has(QStringLiteral("TCPError:102")));
    EXPECT_FALSE(rec.Has(QStringLiteral("ProtocolError")));
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_FALSE(socket.LoggedIn());
}

TEST(FTPControl, StallsTimeOut) {
    // Replies ended by a bare LF never complete a line: the login times out
    // and the connection is closed instead of waiting for ever.
    {
        ScriptedPeer peer;
        peer.greeting = {QByteArray("220 hi\n")};
        FTPSocket socket;
        // Set before the login, because it is the wait for the greeting that has to run out.
        socket.TimeoutMilliseconds(300);
        Recorder rec(socket);
        socket.Login(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoginFailed")));
        EXPECT_EQ(CountReceived(peer, "USER"), 0);
        EXPECT_FALSE(socket.IsConnected());
    }
    // During an operation: TimedOut with the command that waited, after "QUIT".
    {
        ScriptedPeer peer;
        peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
            // Everything but CWD is answered, so the login succeeds and only the folder change is
            // left hanging.
            if (!line.startsWith("CWD")) {
                AnswerLogin(peer, line);
            }
        };
        FTPSocket socket;
        Recorder rec(socket);
        LogIn(socket, peer, rec);
        // Shortened only once the login is over, so that a slow machine does not fail there.
        socket.TimeoutMilliseconds(300);
        socket.ChangeDirectory(QStringLiteral("/slow"));
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("TimedOut")));
        EXPECT_TRUE(rec.Has(QStringLiteral("TimedOut:CWD /slow")));
        // QUIT travels over a real socket and the peer reads it later, so the test waits for it
        // instead of checking at once.
        EXPECT_TRUE(qvtest::WaitUntil([&] { return peer.received.contains("QUIT"); }));
    }
    // Nothing running: the expiry leaves the connection alone.
    {
        ScriptedPeer peer;
        FTPSocket socket;
        Recorder rec(socket);
        LogIn(socket, peer, rec);
        socket.TimeoutMilliseconds(500);
        socket.GetDirectory();
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("GotDirectory")));
        // Three times the timeout of 500 ms, so a timer left running after the reply would
        // certainly have fired.
        qvtest::Pump(1500);
        EXPECT_FALSE(rec.Has(QStringLiteral("TimedOut")));
        EXPECT_TRUE(socket.IsConnected());
    }
}

TEST(FTPControl, OverlongReplyLineIsAProtocolError) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line == "PWD") {
            // Has no line end. The client must give up once the line passes its limit, not keep
            // collecting bytes until a CR LF comes.
            peer.Send("257 \"" + QByteArray(20000, 'a'));
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    socket.Login(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
    // PWD is the last step of the login, so its broken reply shows up as a failed login.
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoginFailed")));
    EXPECT_TRUE(rec.lastError->Message().contains(QStringLiteral("8192")));
    EXPECT_FALSE(socket.IsConnected());
}

TEST(FTPControl, LineBreaksInCommandsAreNeverSent) {
    ScriptedPeer peer;
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    // Marks where the login's own commands end, so the loop below looks only at what was sent
    // afterwards.
    const int before = int(peer.received.size());

    socket.ChangeDirectory(QStringLiteral("/x\r\nDELE /important"));
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ProtocolError")));
    EXPECT_TRUE(rec.lastError->Message().contains(QStringLiteral("line break")));
    rec.events.clear();
    // The bad character is in the second name. RNFR may therefore go out in good order, and the
    // refusal has to come when RNTO is about to be sent.
    socket.Rename(QStringLiteral("a"), QStringLiteral("b") + QChar(0) + QStringLiteral("c"));
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("RNFR")) {
            peer.Send("350 Ready\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ProtocolError")));
    // Gives a wrongly sent command time to arrive. Without the pause the loop could pass just
    // because the peer had not read it yet.
    qvtest::Pump(100);
    for (int i = before; i < peer.received.size(); ++i) {
        EXPECT_FALSE(peer.received[i].startsWith("CWD")) << peer.received[i].constData();
        // This would appear if the text after the line break had been sent as a line of its own.
        EXPECT_FALSE(peer.received[i].startsWith("DELE")) << peer.received[i].constData();
        EXPECT_FALSE(peer.received[i].startsWith("RNTO")) << peer.received[i].constData();
    }
    EXPECT_TRUE(socket.IsIdle());

    // A user name with a line break never reaches the server either.
    ScriptedPeer second;
    FTPSocket other;
    Recorder otherRec(other);
    other.Login(QStringLiteral("127.0.0.1"), second.Port(), QStringLiteral("u\r\nSITE EXEC x"), QStringLiteral("p"));
    ASSERT_TRUE(otherRec.WaitFor(QStringLiteral("LoginFailed")));
    EXPECT_EQ(CountReceived(second, "USER"), 0);
    EXPECT_EQ(CountReceived(second, "SITE"), 0);
}

TEST(FTPControl, PasswordsAreMaskedInEvents) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        // The login's PASS is the second line received and the raw one is the fourth, after USER,
        // PASS and PWD. The count includes the current line, so "> 3" leaves only the raw command
        // without an answer.
        if (line.startsWith("PASS") && peer.received.size() > 3) {
            return; // the raw PASS below gets no answer
        }
        AnswerLogin(peer, line);
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    socket.TimeoutMilliseconds(300);
    socket.SendCommand(QStringLiteral("PASS hunter2"));
    // Letting the command time out is the point, since that event carries the command's text and
    // would show the password if it were not masked.
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("TimedOut")));
    EXPECT_TRUE(peer.received.contains("PASS hunter2")); // the server does get it
    for (const QString& text : rec.events + rec.progress) {
        EXPECT_FALSE(text.contains(QStringLiteral("hunter2"))) << text.toStdString();
    }
    EXPECT_TRUE(rec.Has(QStringLiteral("TimedOut:PASS ********")));
}

TEST(FTPData, PassiveGoesToTheControlPeerWhateverTheReplyNames) {
    DataPort data;
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line == "EPSV") {
            peer.Send("500 EPSV not understood\r\n");
        } else if (line == "PASV") {
            peer.Send(data.Pasv("10,9,8,7")); // a host that is not the server
        } else if (line.startsWith("TYPE")) {
            peer.Send("200 Type set\r\n");
        } else if (line == "LIST") {
            peer.Send("150 Here it comes\r\n");
            // Runs once this handler has returned, so the wait for the data connection does not
            // happen inside the reading of a command. Passing the peer as context drops the call
            // if the peer is destroyed first.
            QTimer::singleShot(0, &peer, [&] {
                // The list may still be empty after a failed wait, and first() on an empty list is
                // not allowed.
                if (!data.WaitConnected()) {
                    return;
                }
                QTcpSocket* c = data.connections.first();
                c->write("-rw-r--r--   1 ftp ftp  1234 Mar  3  2009 readme.txt\r\n");
                c->disconnectFromHost();
                peer.Send("226 Done\r\n");
            });
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    socket.ListFiles(false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ListReceived"))) << rec.events.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(rec.listing->Count(), 1);
    // The listing gives a bare name; the client puts the current folder, /home, in front of it.
    EXPECT_EQ(rec.listing->Item(0)->Path(), QStringLiteral("/home/readme.txt"));
    EXPECT_EQ(data.connections.size(), 1);
    EXPECT_EQ(data.from.first(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(peer.received.indexOf("EPSV") + 1, peer.received.indexOf("PASV"));
    EXPECT_EQ(rec.events.last(), QStringLiteral("OperationCompleted"));

    // The refusal is remembered: the next transfer asks for PASV at once.
    rec.events.clear();
    // The handler uses connections.first(), so the finished connection has to go or the second
    // listing would be written to it.
    data.connections.clear();
    socket.ListFiles(false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ListReceived")));
    // The count covers both listings: still one EPSV means that the second one did not try it
    // again.
    EXPECT_EQ(CountReceived(peer, "EPSV"), 1);
    EXPECT_EQ(CountReceived(peer, "TYPE"), 1); // the type was already set
}

TEST(FTPData, ActiveModeAcceptsOnlyTheControlPeer) {
    ScriptedPeer peer;
    quint16 clientPort = 0;
    // Both sockets belong to the test and not to the handler, because they have to stay open after
    // it returns, and the intruder's state is checked at the end.
    QTcpSocket intruder;
    QTcpSocket server;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("PORT ")) {
            const QList<QByteArray> f = line.mid(5).split(',');
            EXPECT_EQ(f.mid(0, 4).join('.'), QByteArray("127.0.0.1"));
            // PORT carries the address as four numbers and the port as two: "200,10" means 200 *
            // 256 + 10 = 51210. A missing field would read as 0.
            clientPort = quint16(f.value(4).toUInt() * 256 + f.value(5).toUInt());
            peer.Send("200 PORT ok\r\n");
        } else if (line.startsWith("TYPE")) {
            peer.Send("200 Type set\r\n");
        } else if (line == "LIST") {
            peer.Send("150 Opening\r\n");
            // Someone else connects first and offers a listing of its own.
            intruder.bind(QHostAddress(QStringLiteral("127.0.0.2")));
            intruder.connectToHost(QHostAddress::LocalHost, clientPort);
            intruder.waitForConnected(qvtest::kHangMs);
            intruder.write("-rw-r--r-- 1 evil evil 66 Jan  1  2020 planted.txt\r\n");
            intruder.flush();
            // Lets the client deal with the first connection before the real one arrives, so the
            // order of arrival is certain.
            qvtest::Pump(200);
            server.connectToHost(QHostAddress::LocalHost, clientPort);
            server.waitForConnected(qvtest::kHangMs);
            server.write("-rw-r--r-- 1 ftp ftp 5 Jan  1  2020 real.txt\r\n");
            server.flush();
            // Closing the data connection is what marks the end of a listing.
            server.disconnectFromHost();
            peer.Send("226 Done\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    socket.UsePassive(false);
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    socket.ListFiles(false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ListReceived")));
    ASSERT_EQ(rec.listing->Count(), 1);
    EXPECT_EQ(rec.listing->Item(0)->Name(), QStringLiteral("real.txt"));
    // Ignoring the stranger's data is not enough; the client must also hang up on it.
    EXPECT_TRUE(qvtest::WaitUntil([&] { return intruder.state() == QAbstractSocket::UnconnectedState; }));
}

TEST(FTPData, FinalReplyBeforeOrAfterTheDataEnds) {
    // The 226 and the end of the data travel on separate connections, so either may come first.
    // The download may finish only when both have arrived, or the first order would lose data and
    // the second would miss the reply.
    for (const bool replyFirst : {true, false}) {
        DataPort data;
        ScriptedPeer peer;
        const QByteArray content = "line one\r\nline two\r\n";
        peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
            // Answers the commands that prepare a transfer and returns true when it has done so.
            // Its last argument is the reply to SIZE, here a refusal, so the download must also
            // work without a known length.
            if (AnswerTransferSetup(peer, data.server.serverPort(), line, "550 no size\r\n")) {
                return;
            }
            if (line.startsWith("RETR")) {
                peer.Send("150 Opening\r\n");
                QTimer::singleShot(0, &peer, [&] {
                    if (!data.WaitConnected()) {
                        return;
                    }
                    QTcpSocket* c = data.connections.first();
                    c->write(content);
                    c->flush();
                    if (replyFirst) {
                        peer.Send("226 Done\r\n");
                        // The pointer is captured by value because the enclosing lambda has ended
                        // when the timer fires.
                        QTimer::singleShot(150, c, [c] { c->disconnectFromHost(); });
                    } else {
                        c->disconnectFromHost();
                        QTimer::singleShot(150, &peer, [&] { peer.Send("226 Done\r\n"); });
                    }
                });
            } else {
                AnswerLogin(peer, line);
            }
        };
        FTPSocket socket;
        Recorder rec(socket);
        LogIn(socket, peer, rec);
        socket.ResumeDownload(QStringLiteral("notes.txt"), 0, true, false);
        // Wraps the handler to answer REST too. The old one is copied into the new lambda; calling
        // peer.onCommand from inside would call this same lambda again without end.
        peer.onCommand = [&, previous = peer.onCommand](QTcpSocket* s, const QByteArray& line) {
            if (line.startsWith("REST")) {
                peer.Send("350 Restarting\r\n");
            } else {
                previous(s, line);
            }
        };
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("FileComplete"))) << rec.events.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.data, content) << "226 first: " << replyFirst;
    }
}

// The type has to be set before a listing. A client that just repeated the command until the type
// was right would loop on this server, so a single TYPE and an idle socket are the proof that it
// gave up.
TEST(FTPData, RefusedTypeFailsInsteadOfAskingAgain) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("TYPE")) {
            peer.Send("504 Type not implemented\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    socket.ListFiles(false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ProtocolError")));
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:504")));
    qvtest::Pump(100);
    EXPECT_EQ(CountReceived(peer, "TYPE"), 1);
    EXPECT_TRUE(socket.IsIdle());
}

TEST(FTPData, LocalFailuresEndTheActionAtOnce) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("TYPE")) {
            peer.Send("200 ok\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    QTemporaryDir dir;
    // An upload whose source cannot be read.
    socket.UploadFile(dir.filePath(QStringLiteral("missing.pdf")), QStringLiteral("missing.pdf"), false, false);
    // The check on STOR below shows that the missing source is noticed before the server is asked
    // to create a file.
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ProtocolError")));
    EXPECT_TRUE(rec.lastError->Message().contains(QStringLiteral("could not be read")));
    EXPECT_EQ(CountReceived(peer, "STOR"), 0);
    // A download into a folder that does not exist.
    rec.events.clear();
    socket.DownloadFile(QStringLiteral("a.pdf"), dir.filePath(QStringLiteral("no/such/folder/a.pdf")), false, false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ProtocolError")));
    // The same holds for downloads: an unusable target must be found before the server starts to
    // send.
    EXPECT_EQ(CountReceived(peer, "RETR"), 0);
    EXPECT_TRUE(socket.IsIdle());
}

TEST(FTPData, FullDiskDuringDownloadFailsTheDownload) {
    DataPort data;
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        // Announces exactly the number of bytes that are sent later, so the transfer looks
        // complete from the server's side.
        if (AnswerTransferSetup(peer, data.server.serverPort(), line, "213 300000\r\n")) {
            return;
        }
        if (line.startsWith("RETR")) {
            peer.Send("150 Opening\r\n");
            QTimer::singleShot(0, &peer, [&] {
                if (!data.WaitConnected()) {
                    return;
                }
                QTcpSocket* c = data.connections.first();
                c->write(BinaryBytes(300000));
                c->disconnectFromHost();
                // The server reports success, so the failure can only come from the local write.
                // The client must not let the 226 cover it up.
                peer.Send("226 Transfer complete\r\n");
            });
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    LogIn(socket, peer, rec);
    // /dev/full refuses every write with "no space left on device".
    socket.ResumeDownload(QStringLiteral("big.bin"), QStringLiteral("/dev/full"), true, false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("ProtocolError"))) << rec.events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.lastError->Message().contains(QStringLiteral("could not be written")));
    EXPECT_FALSE(rec.Has(QStringLiteral("FileComplete")));
    EXPECT_TRUE(socket.IsIdle());
}

TEST(FTPDispatch, AbortWhileWaitingAndDuringATransfer) {
    // A change of folder that the server answers late: the abort completes at
    // once and the late answer reaches nobody.
    {
        ScriptedPeer peer;
        peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
            if (line.startsWith("CWD")) {
                QTimer::singleShot(200, &peer, [&] { peer.Send("250 Changed\r\n"); });
            } else {
                AnswerLogin(peer, line);
            }
        };
        FTPSocket socket;
        Recorder rec(socket);
        LogIn(socket, peer, rec);
        socket.ChangeDirectory(QStringLiteral("/late"));
        EXPECT_TRUE(socket.IsBusy());
        // No data connection is open, so there is nothing to wind down and the abort is finished
        // when the call returns.
        socket.Abort(true);
        EXPECT_TRUE(rec.Has(QStringLiteral("AbortSuccess")));
        EXPECT_TRUE(socket.IsIdle());
        // The late 250 arrives after 200 ms, well within this pause, and must not be taken for the
        // answer to anything.
        qvtest::Pump(400);
        EXPECT_FALSE(rec.Has(QStringLiteral("ChangedDirectory")));
        EXPECT_TRUE(socket.IsConnected());
    }
    // A download with the data connection open: the abort closes it and
    // completes with the server's next reply, which reaches no action.
    {
        DataPort data;
        ScriptedPeer peer;
        peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
            if (AnswerTransferSetup(peer, data.server.serverPort(), line, "213 1000000\r\n")) {
                return;
            }
            if (line.startsWith("RETR")) {
                peer.Send("150 Opening\r\n");
                QTimer::singleShot(0, &peer, [&] {
                    if (data.WaitConnected()) {
                        // Sends 1000 of the 1000000 announced bytes and leaves the connection
                        // open, so the download cannot end by itself before the abort.
                        data.connections.first()->write(QByteArray(1000, 'x'));
                    }
                });
            } else {
                AnswerLogin(peer, line);
            }
        };
        FTPSocket socket;
        Recorder rec(socket);
        LogIn(socket, peer, rec);
        QTemporaryDir dir;
        socket.DownloadFile(QStringLiteral("big.bin"), dir.filePath(QStringLiteral("big.bin")), true, false);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !data.connections.isEmpty(); }));
        qvtest::Pump(100);
        socket.Abort(true);
        // With a transfer under way the server still owes a reply. Reporting success now would let
        // that reply be taken for the answer to the next command.
        EXPECT_FALSE(rec.Has(QStringLiteral("AbortSuccess")));
        EXPECT_TRUE(
            qvtest::WaitUntil([&] { return data.connections.first()->state() == QAbstractSocket::UnconnectedState; }));
        peer.Send("426 Connection closed; transfer aborted\r\n");
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("AbortSuccess")));
        EXPECT_TRUE(socket.IsIdle());
        EXPECT_FALSE(rec.Has(QStringLiteral("ProtocolError")));
        EXPECT_FALSE(rec.Has(QStringLiteral("FileComplete")));
        // Hidden files are listed as well, so a leftover part under a temporary name would also be
        // found.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The connection is usable again.
        socket.GetDirectory();
        EXPECT_TRUE(rec.WaitFor(QStringLiteral("GotDirectory:/home")));
    }
}

TEST(FTPDispatch, OneOperationAtATimeAndOutcomeOrder) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("MKD")) {
            // The delay keeps the first operation running while the second CreateDirectory is
            // called.
            QTimer::singleShot(100, &peer, [&] { peer.Send("257 \"new\" created\r\n"); });
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    Recorder rec(socket);
    bool idleInside = false;
    socket.OnDirectoryCreated = [&](const QString& p) {
        // Records whether the socket is already free inside the callback, which matters to a
        // handler that wants to start the next operation from there.
        idleInside = socket.IsIdle();
        rec.events << QStringLiteral("DirectoryCreated:") + p;
    };
    // Not connected: silently ignored.
    socket.CreateDirectory(QStringLiteral("x"));
    EXPECT_TRUE(socket.IsIdle());
    LogIn(socket, peer, rec);
    rec.events.clear();
    socket.CreateDirectory(QStringLiteral("new"));
    socket.CreateDirectory(QStringLiteral("second")); // ignored while busy
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
    // Checks the order too: the result comes first and OperationCompleted last. The server's "new"
    // has been made absolute against /home.
    EXPECT_EQ(rec.events,
              (QStringList{QStringLiteral("DirectoryCreated:/home/new"), QStringLiteral("OperationCompleted")}));
    EXPECT_TRUE(idleInside);
    EXPECT_EQ(CountReceived(peer, "MKD"), 1);
    // A change to the folder that is already current sends nothing.
    rec.events.clear();
    socket.ChangeDirectory(QStringLiteral("/home/"));
    // Checked without waiting, because the event is raised before ChangeDirectory returns. The
    // path is reported as the caller wrote it, slash included.
    EXPECT_EQ(rec.events, QStringList{QStringLiteral("ChangedDirectory:/home/:0")});
    EXPECT_EQ(CountReceived(peer, "CWD"), 0);
}

TEST(FTPControl, GarbageRepliesNeverCountAsAnswers) {
    ScriptedPeer peer;
    peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
        if (line.startsWith("USER")) {
            // None of these lines completes a reply. Even "331" has no space after it and so
            // counts as partial; taking it as the answer to USER would send the password on the
            // strength of a broken line.
            peer.Send("hello there\r\n2 short\r\n20\r\n331\r\n\r\n");
        } else {
            AnswerLogin(peer, line);
        }
    };
    FTPSocket socket;
    socket.TimeoutMilliseconds(400);
    Recorder rec(socket);
    socket.Login(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("u"), QStringLiteral("p"));
    // Nothing valid ever arrives, so the login ends through the 400 ms timeout set above.
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoginFailed")));
    EXPECT_EQ(CountReceived(peer, "PASS"), 0);
    EXPECT_FALSE(socket.IsConnected());
}
