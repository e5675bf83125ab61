/*
 * Runs the client side of an FTP session over one control connection, opening a data connection
 * for a transfer. Perform starts an action or a sequence, Send writes its command, ReadReplies
 * feeds the answers to HandleResponse, and what that leaves over goes to the action through
 * ProcessResponse until NextAction ends it and raises events. A transfer is held back while
 * PrepareTransfer sends the socket's own commands ahead of it. Event handlers may log in again,
 * close or abort from inside a call, so code that goes on after an event compares myGeneration,
 * and often myAction, with the values it had before.
 */
#include "ftp/FTPSocket.h"

#include "common/SocketErrors.h"
#include "ftp/FTPActions.h"
#include "ftp/FTPModule.h"
#include "ftp/FTPOutcome.h"
#include "ftp/FTPQueue.h"
#include "ftp/FTPStrings.h"
#include "ftp/TransferSocket.h"
#include "runtime/AppContext.h"
#include "runtime/WriteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <cerrno>
#include <limits>
#include <sys/socket.h>
#include <utility>

namespace {

// Goes with the user name "anonymous" when Login is given an empty user; a password passed along
// with an empty user is replaced by it.
const char* const kAnonymousPassword = "quorvane@example.com";

// Builds a command marked as the socket's own. HandleResponse tests that mark to answer the reply
// itself instead of showing it to the running action.
FTPCommandPtr Internal(const QString& word, const QString& parameter = QString()) {
    return std::make_shared<FTPCommand>(word, parameter, true);
}

// A command text safe to show: control characters become blanks.
QString Printable(const QString& text) {
    // Works on a copy and replaces one character by one, so the length stays: a CR LF inside the
    // text becomes two blanks.
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 0x20) {
            c = QLatin1Char(' ');
        }
    }
    return out;
}

} // namespace

// Sets up two single-shot timers. myTimer measures silence: it starts over when the connection
// opens, a command is sent, a final reply comes or data moves. myDeadline bounds the operation as
// a whole, so a server that trickles just enough to keep the first one quiet still meets a limit.
FTPSocket::FTPSocket(QObject* parent) : QObject(parent) {
    myTimer = new QTimer(this);
    myTimer->setSingleShot(true);
    connect(myTimer, &QTimer::timeout, this, &FTPSocket::TimesUp);
    myDeadline = new QTimer(this);
    myDeadline->setSingleShot(true);
    connect(myDeadline, &QTimer::timeout, this, &FTPSocket::DeadlinePassed);
    Initialize();
}

// Drops everything at once, without QUIT: the data connection goes first, then the control
// connection is cut off from this object and aborted, so no signal of it arrives here during
// destruction.
FTPSocket::~FTPSocket() {
    ClearProperties();
    RetireControlConnection(false);
}

// ------------------------------------------------------------ state

void FTPSocket::Initialize() {
    // Zero stands for "not set" in both settings below; values already chosen survive from one
    // login to the next.
    ClearProperties();
    if (myTimeout == 0) {
        myTimeout = 30;
    }
    if (myBufferSize == 0) {
        myBufferSize = 102400;
    }
}

// Returns the session to its blank state but leaves the control connection itself alone; callers
// retire that afterwards. Whatever a caller still needs, such as the reason for a failure or
// whether a login was running, must be copied before this runs.
void FTPSocket::ClearProperties() {
    // Tells callers further up the stack, and timers still pending, that the session they began
    // with is over.
    ++myGeneration;
    myAction.reset();
    mySequence.reset();
    // A fresh status object forgets the current folder and the progress figures of the old
    // session.
    myStatus = std::make_shared<FTPStatus>();
    myCommand.reset();
    myTransfer.reset();
    myResponse.reset();
    cachedResponse.reset();
    myLocalError.reset();
    if (mySocket) {
        // Deletion waits for the event loop, since this can run from inside one of the data
        // socket's own calls.
        mySocket->Kill();
        mySocket->deleteLater();
        mySocket = nullptr;
    }
    if (myTimer) {
        myTimer->stop();
    }
    if (myDeadline) {
        myDeadline->stop();
    }
    myHandOver.reset();
    myMovedBytes = 0;
    myPreliminaryReplies = 0;
    IgnoreNext = myLoggedIn = myBusy = myAborted = myCompleted = myWaiting = triedSize = false;
    myLoggingIn = myProtected = myNoEpsv = myRestSent = false;
    mySize = myOffset = 0;
    // With the type forgotten, the first transfer on the next connection sends TYPE again; the new
    // server knows nothing of the old setting.
    myType.clear();
    myData.clear();
    myUser.clear();
    myPass.clear();
    myReplies.Clear();
    mySslErrors.clear();
}

bool FTPSocket::IsConnected() const {
    return myControl && myControl->state() == QAbstractSocket::ConnectedState;
}

bool FTPSocket::StillThere() {
    if (!IsConnected()) {
        return false;
    }
    // The system knows of the server's close before the socket reads it: a
    // look at the connection's next byte, taking nothing, finds its end.
    const qintptr fd = myControl->socketDescriptor();
    // Without a descriptor there is nothing to look at, so the state Qt reports is believed.
    if (fd < 0) {
        return true;
    }
    char next = 0;
    // A result of 0 means the server closed its side in order. A negative result counts as an end
    // only for the listed errors; EAGAIN just says that no byte is waiting, which is normal for an
    // idle connection.
    const ssize_t got = ::recv(int(fd), &next, 1, MSG_PEEK | MSG_DONTWAIT);
    const bool ended = got == 0 || (got < 0 && (errno == ECONNRESET || errno == ENOTCONN || errno == EPIPE));
    if (!ended) {
        return true;
    }
    // The dead connection is dropped without TCPError; the caller learns of it from the result
    // alone.
    StopTiming();
    ClearProperties();
    RetireControlConnection(false);
    return false;
}

QString FTPSocket::CurrentDirectory() const {
    return myStatus ? myStatus->CurrentDirectory() : QString();
}

// The flag alone is not enough: an action named LOGIN must also be the current one.
bool FTPSocket::LoggingIn() const {
    return myLoggingIn && myAction && myAction->IsNamed("LOGIN");
}

// ------------------------------------------------------------ control connection

void FTPSocket::NewControlConnection() {
    // myControl is about to be overwritten, so the previous socket has to be detached and disposed
    // of first.
    RetireControlConnection(false);
    myControl = new QSslSocket(this);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The system's authorities, and those the application context trusts beside them.
    config.addCaCertificates(QSslCertificate::fromData(AppContext::Current().trustedAuthorities, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Data connections resume this session (servers may insist on it).
    config.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    myControl->setSslConfiguration(config);
    connect(myControl, &QSslSocket::connected, this, [this] { ResetTimer(); });
    // Moves all waiting bytes into the reader before reading. Handlers called from ReadReplies may
    // change the connection, and the loop there notices this by the generation.
    connect(myControl, &QSslSocket::readyRead, this, [this] {
        myReplies.Append(myControl->readAll());
        ReadReplies();
    });
    connect(myControl, &QSslSocket::encrypted, this, [this] {
        // The "234" is answered only now, so the next command goes out over TLS.
        if (const FTPResponsePtr held = std::exchange(myHandOver, nullptr)) {
            ResetTimer();
            ProcessResponse(held);
        }
    });
    // The errors are only noted for the message. As nothing here tells Qt to ignore them, the
    // handshake fails and OnControlError reports the texts collected.
    connect(myControl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& e : errors) {
            mySslErrors << e.errorString();
        }
    });
    connect(myControl, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { OnControlError(); });
}

// Detaches the connection before closing it: myControl is null and the signals to this object are
// cut, so closing cannot call back into OnControlError. The old socket outlives this call, because
// the call may come from one of its own signals.
void FTPSocket::RetireControlConnection(bool polite) {
    if (!myControl) {
        return;
    }
    QSslSocket* old = myControl;
    myControl = nullptr;
    old->disconnect(this);
    // disconnectFromHost lets Qt send what is still buffered, the QUIT among it, before it closes.
    // The deletion is connected beforehand, as the socket may reach the disconnected state at
    // once. The five second timer disposes of it if the server never lets the close finish.
    if (polite && old->state() == QAbstractSocket::ConnectedState) {
        connect(old, &QSslSocket::disconnected, old, &QObject::deleteLater);
        QTimer::singleShot(5000, old, &QObject::deleteLater);
        old->disconnectFromHost();
    } else {
        old->abort();
        old->deleteLater();
    }
}

void FTPSocket::OnControlError() {
    if (!myControl) {
        return;
    }
    const QAbstractSocket::SocketError error = myControl->error();
    // Certificate errors noted earlier also mark the failure as one of TLS, even when Qt names
    // another error for the broken handshake.
    const bool tls = error == QAbstractSocket::SslHandshakeFailedError || !mySslErrors.isEmpty();
    if (tls && LoggingIn()) {
        // The text is made before Close, which empties mySslErrors and gives up the socket that
        // errorString reads from.
        const QString why = mySslErrors.isEmpty()
                                ? FTPStrings::kTlsFailed().arg(myControl->errorString())
                                : FTPStrings::kCertificateRefused().arg(mySslErrors.join(QStringLiteral("; ")));
        Close();
        LoginFailed(LocalReply(why));
        return;
    }
    const int code = SocketErrors::FromSocketError(error);
    // A code of 0 means there is nothing to report; the session is left as it is.
    if (code == 0) {
        return;
    }
    // The session is taken down before the event, so a handler can log in again at once without
    // its new connection being torn down on return.
    Disconnect();
    TCPError(code);
}

// Only starts the login. The connection opens from the event loop, the server's greeting gives the
// LOGIN action its first reply, and the result comes as LoggedInEvent, LoginFailed or TCPError. A
// connection that is open, or still opening, is given up first.
void FTPSocket::Login(const QString& host, int port, const QString& user, const QString& password) {
    if (myControl && myControl->state() != QAbstractSocket::UnconnectedState) {
        Disconnect();
    }
    Initialize();
    myUser = user;
    myPass = password;
    if (myUser.isEmpty()) {
        myUser = QStringLiteral("anonymous");
        myPass = QLatin1String(kAnonymousPassword);
    }
    myAction = std::make_shared<LoginAction>(myUser, myPass, myConnectionType == kTLS);
    myLoggingIn = true;
    // Both timers run before the connection is tried, so a host that never answers ends the login
    // as well.
    StartTiming();
    StartDeadline();
    // The progress handler may call Login, Disconnect or Close. Each of them raises the
    // generation, and going on would then open a connection nobody wants any more.
    const quint64 generation = myGeneration;
    ProgressChange(FTPStrings::kLoggingIn(), FTPStrings::kOpeningConnection());
    if (generation != myGeneration) {
        return;
    }
    myHost = host;
    NewControlConnection();
    // The certificate is checked against the name the caller gave. myHost keeps the same name for
    // the data connections.
    myControl->setPeerVerifyName(host);
    myControl->connectToHost(host, quint16(port));
}

void FTPSocket::Login(const QString& host, const QString& user, const QString& password) {
    Login(host, 21, user, password);
}

void FTPSocket::Login(const QString& host) {
    Login(host, 21, QString(), QString());
}

void FTPSocket::Disconnect() {
    StopTiming();
    if (IsConnected()) {
        // QUIT is sent without waiting for an answer: the session is cleared right after it and
        // replies are no longer read.
        myControl->write("QUIT\r\n");
        myControl->flush();
    }
    ClearProperties();
    RetireControlConnection(true);
}

void FTPSocket::Close() {
    ClearProperties();
    RetireControlConnection(false);
}

// Asks for another pass over buffered lines from the event loop. The flag keeps requests from
// piling up and is lowered before reading, so that this pass can ask for a further one.
void FTPSocket::ScheduleRead() {
    if (myReadScheduled) {
        return;
    }
    myReadScheduled = true;
    QTimer::singleShot(0, this, [this] {
        myReadScheduled = false;
        ReadReplies();
    });
}

void FTPSocket::FailConnection(const QString& message) {
    // Decided before Disconnect, which clears the flags it is read from. Until login has
    // succeeded, the failure is reported as LoginFailed.
    const bool login = LoggingIn() || !myLoggedIn;
    Disconnect();
    if (login) {
        LoginFailed(LocalReply(message));
    } else {
        ProtocolError(LocalReply(message));
    }
}

// Takes lines as long as whole ones are there and joins them to replies. HandleResponse sees a
// reply first; one it does not consume completes an abort under way or goes to the running action.
void FTPSocket::ReadReplies() {
    // A handler may delete this socket or start another session. The guard is tested before the
    // generation, since a deleted object's member must not be read.
    QPointer<FTPSocket> guard(this);
    const quint64 generation = myGeneration;
    while (guard && generation == myGeneration) {
        FTPReplyReader::Fault fault = FTPReplyReader::Fault::None;
        const std::optional<QByteArray> line = myReplies.TakeLine(fault);
        if (!line) {
            if (fault != FTPReplyReader::Fault::None) {
                FailConnection(FTPStrings::kLineTooLong());
            }
            return;
        }
        if (IgnoreNext) {
            IgnoreNext = false;
            continue;
        }
        const FTPResponsePtr reply = myReplies.Add(*line, myEncoding, fault);
        if (fault != FTPReplyReader::Fault::None) {
            FailConnection(FTPStrings::kReplyTooLong());
            return;
        }
        if (!reply) {
            continue;
        }
        // The data connection finished before the final reply came. What it received was kept in
        // myData and now travels with the reply to the action.
        if (!myData.isEmpty()) {
            reply->Data(myData, myDataEncoding);
            myData.clear();
        }
        myResponse = reply;
        if (reply->Code() >= 100 && reply->Code() < 200) {
            // A preliminary reply promises an answer; it is no sign of progress.
            if (++myPreliminaryReplies > kMaxPreliminaryReplies) {
                FailConnection(FTPStrings::kTooManyPreliminary());
                return;
            }
        } else {
            ResetTimer();
        }
        if (!HandleResponse(reply)) {
            if (myAborted) {
                AbortCompleted();
                // Lines still buffered are read after this event; Qt will not
                // announce them again.
                if (guard && myReplies.HasLine()) {
                    ScheduleRead();
                }
                return;
            }
            ProcessResponse(reply);
        }
    }
}

// Returns true when the reply is dealt with here, false when it is for the action. It keeps the
// session's knowledge up to date (folder, type, size, protection) and drives the steps before a
// transfer: each answer to one of the socket's own commands triggers the next.
bool FTPSocket::HandleResponse(const FTPResponsePtr& reply) {
    const int code = reply->Code();
    // 421 announces that the server is closing the connection and may come in answer to any
    // command, so it is looked for before anything else.
    if (code == 421) {
        Disconnect();
        TCPError(kConnectionLost);
        return true;
    }
    if (code == 125 || code == 150) {
        // The server is about to move data. The action is not told; it waits for the final reply.
        if (mySocket && myTransfer) {
            mySocket->ServerReady();
        }
        return true;
    }
    if (!myCommand) {
        // The greeting. 120 says the server will be ready soon: wait for the next.
        return code == 120;
    }
    // A copy is kept because the Send calls below replace myCommand.
    const FTPCommandPtr command = myCommand;
    if (command->Is("AUTH") && code == 234) {
        HandOverToTls(reply);
        return true;
    }
    if (command->Is("SIZE") && code == 213) {
        bool numeric = false;
        const qint64 size = reply->Message().trimmed().toLongLong(&numeric);
        // A size that is no number, or is negative, leaves mySize at 0, which stands for unknown.
        if (numeric && size >= 0) {
            mySize = double(size);
        }
    } else if (command->Is("TYPE") && code == 200) {
        myType = command->Parameter().left(1);
    } else if (command->Is("PROT") && code == 200) {
        myProtected = command->Parameter().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    }
    // The reply to a change of folder is held in cachedResponse while PWD asks where the server
    // really is. By the time the action sees its 250, myStatus holds the new folder, also when the
    // path was relative or a link.
    if (command->Is("CWD") || command->Is("XCWD")) {
        if (code == 250) {
            cachedResponse = reply;
            Send(Internal(QStringLiteral("PWD")), false);
            return true;
        }
    } else if ((command->Is("PWD") || command->Is("XPWD")) && code == 257) {
        UpdateDirectory(FTPModule::DirectoryFromResponse(reply->Message()));
    } else if (command->Is("CDUP") && (code == 200 || code == 250)) {
        cachedResponse = reply;
        Send(Internal(QStringLiteral("PWD")), false);
        return true;
    }

    if (command->Internal()) {
        const auto failAction = [&](const FTPResponsePtr& why) {
            if (myAction) {
                myAction->Failed(true);
            }
            NextAction(why);
        };
        // In the cases below a missing myTransfer means that the transfer was given up while the
        // command was under way. The late answer is swallowed, as there is nothing left to go on
        // with.
        if (command->Is("PORT")) {
            if (!myTransfer) {
                return true;
            }
            if (code == 200) {
                SendTransferCommand();
            } else {
                failAction(reply);
            }
            return true;
        }
        if (command->Is("REST")) {
            if (!myTransfer) {
                return true;
            }
            if (code == 350) {
                Send(myTransfer, true);
            } else {
                failAction(reply);
            }
            return true;
        }
        if (command->Is("EPSV")) {
            if (!myTransfer) {
                return true;
            }
            if (code == 229) {
                PassiveConnect(reply);
                SendTransferCommand();
            } else {
                // Remembered until the session is cleared, so later transfers begin with PASV and
                // save a refused command each time.
                myNoEpsv = true;
                Send(Internal(QStringLiteral("PASV")), false);
            }
            return true;
        }
        if (command->Is("PASV")) {
            if (!myTransfer) {
                return true;
            }
            if (code == 227) {
                PassiveConnect(reply);
                SendTransferCommand();
            } else {
                failAction(reply);
            }
            return true;
        }
        if (command->Is("TYPE")) {
            if (code != 200 && myTransfer) {
                // Asking again would be refused again: the transfer cannot go on.
                failAction(reply);
                return true;
            }
            // myType now matches what the transfer wants, so PrepareTransfer gets past that step
            // and on to the next.
            PrepareTransfer();
            return true;
        }
        if (command->Is("SIZE")) {
            // Goes on whether or not the server knew the size. triedSize is already set, so a
            // refusal does not lead to the same question again.
            PrepareTransfer();
            return true;
        }
        if (command->Is("PWD")) {
            // Releases the held reply even when PWD was refused, or the change of folder would
            // never end. The member is emptied first, because processing the reply may start the
            // next command.
            const FTPResponsePtr held = cachedResponse;
            cachedResponse.reset();
            if (held) {
                ProcessResponse(held);
            }
            return true;
        }
        return false;
    }

    if (myTransfer && code >= 200) {
        // Data could not be handled on this side. The local reason is copied before ForgetTransfer
        // drops it, and it outweighs even a 226 from the server.
        if (myLocalError) {
            const FTPResponsePtr error = myLocalError;
            ForgetTransfer();
            DeliverTransferReply(reply, error);
            return true;
        }
        // The reply can overtake the data, as the two travel on separate connections. A 226 that
        // comes first is kept in myResponse until TransferCompleted or TransferFailed picks it up.
        // A refusal such as 550 does not wait: it goes straight to the action.
        if (code == 226 && !myCompleted) {
            myWaiting = true;
            return true;
        }
    }
    return false;
}

// Lets the action judge the reply. As long as it names a further command, that is sent and the
// action stays current; otherwise the action is over, well or badly, and NextAction takes it from
// there.
void FTPSocket::ProcessResponse(const FTPResponsePtr& reply) {
    if (!myAction) {
        return;
    }
    FTPActionPtr action = myAction;
    FTPCommandPtr next;
    QString message;
    if (action->ProcessResponse(*myStatus, reply, next, message) && next) {
        const quint64 generation = myGeneration;
        ProgressChange(action->Task(), message);
        if (generation != myGeneration || myAction != action) {
            return;
        }
        Send(next, false);
        return;
    }
    NextAction(nullptr);
}

void FTPSocket::DeliverTransferReply(const FTPResponsePtr& reply, const FTPResponsePtr& localError) {
    if (!localError) {
        ProcessResponse(reply);
        return;
    }
    if (myAction) {
        myAction->FailWith(localError);
    }
    // The action sees a failed transfer whatever the server said.
    ProcessResponse(std::make_shared<FTPResponse>(451, localError->Message()));
}

// Sends a command, or begins the preparation if it is a transfer. The direct flag marks the second
// time round: PrepareTransfer has done its work, and the transfer command itself is to be written
// now.
void FTPSocket::Send(const FTPCommandPtr& command, bool direct) {
    if (!command) {
        return;
    }
    // Checked before anything is recorded, so a refused command leaves myCommand as it was and
    // writes nothing.
    if (command->IsUnsafe()) {
        FailSoon(LocalReply(FTPStrings::kUnsafeCommand().arg(Printable(command->DisplayText()))));
        return;
    }
    myCommand = command;
    myPreliminaryReplies = 0;
    // The restart position is remembered so that progress counts from it.
    if (command->Is("REST") && command->HasParameter()) {
        myOffset = double(command->Numeric());
    }
    if (!direct) {
        if (auto transfer = std::dynamic_pointer_cast<FTPTransfer>(command)) {
            myTransfer = transfer;
            PrepareTransfer();
            return;
        }
    }
    if (!myControl) {
        return;
    }
    ResetTimer();
    myControl->write(Encodings::Encode(command->Text(), myEncoding) + "\r\n");
}

void FTPSocket::FailSoon(const FTPResponsePtr& reason) {
    // Ends the running action from the event loop, so that the caller that
    // tried to send finishes first and the owner hears of it in order.
    const FTPActionPtr action = myAction;
    if (!action) {
        return;
    }
    if (reason) {
        // The reason is stored in the action at once, though the end comes later, so the action
        // already counts as having its cause when the timer fires.
        action->FailWith(reason);
    }
    const quint64 generation = myGeneration;
    QTimer::singleShot(0, this, [this, action, generation] {
        // Between the call and the timer the session may have ended, another action may have begun
        // or an abort may be running. In each case this failure no longer concerns anyone.
        if (generation == myGeneration && myAction == action && !myAborted) {
            if (action->IsNamed("LOGIN")) {
                const FTPResponsePtr why = action->LastResponse();
                Disconnect();
                LoginFailed(why);
                return;
            }
            NextAction(nullptr);
        }
    });
}

void FTPSocket::TimesUp() {
    Expire(nullptr);
}

void FTPSocket::DeadlinePassed() {
    // NextAction leaves this timer running, so it can fire when nothing is going on.
    if (!myBusy && !myLoggingIn) {
        return;
    }
    const qint64 left = AllowedMilliseconds() - myOperationClock.elapsed();
    if (left > 0) {
        // The operation moved enough meanwhile to earn more time.
        myDeadline->start(int(qMin<qint64>(left, std::numeric_limits<int>::max())));
        return;
    }
    Expire(LocalReply(FTPStrings::kTookTooLong()));
}

void FTPSocket::Expire(const FTPResponsePtr& why) {
    // The server never answered the interrupted transfer. The abort counts as done, so its caller
    // is not left waiting.
    if (myAborted) {
        AbortCompleted();
        return;
    }
    if (!myBusy && myLoggingIn) {
        // A login that hears nothing more would hold the connection open for ever.
        Disconnect();
        LoginFailed(why ? why : LocalReply(FTPStrings::kLoginTimedOut()));
        return;
    }
    if (IsIdle()) {
        return;
    }
    // The command and the last reply are fetched before Disconnect, which clears both.
    const FTPCommandPtr command = MaskedCommand(myCommand);
    const FTPResponsePtr reply = why ? why : myResponse;
    Disconnect();
    TimedOut(command, reply);
}

void FTPSocket::StartDeadline() {
    myMovedBytes = 0;
    myOperationClock.start();
    if (myDeadline) {
        myDeadline->start(myDeadlineBaseMs);
    }
}

// The base time plus the time the bytes would take at the slowest accepted rate, given in bytes
// per second. At a rate of 1000, for example, 60000 bytes earn 60000 ms more. The larger of the
// expected and the moved bytes counts, so a transfer of unknown size earns its time as it goes.
qint64 FTPSocket::AllowedMilliseconds() const {
    const double bytes = qMax(mySize, myMovedBytes);
    return qint64(myDeadlineBaseMs) + qint64(bytes * 1000.0 / double(myMinimumRate));
}

void FTPSocket::HandOverToTls(const FTPResponsePtr& reply) {
    // A server sends nothing after "234" until the handshake: whatever is
    // already here came in the clear and may have been put there by anyone on
    // the way, to be read later as if it had come over TLS.
    if (myReplies.HasBytes() || myControl->bytesAvailable() > 0) {
        FailConnection(FTPStrings::kClearTextAfterAuth());
        return;
    }
    mySslErrors.clear();
    // The action gets this reply only from the encrypted signal. Passing it on now would let the
    // next command, which may carry the user name, leave before the handshake.
    myHandOver = reply;
    myControl->startClientEncryption();
}

void FTPSocket::StartTiming() {
    if (myTimer) {
        // A positive millisecond value wins over the one in seconds. A timeout of 30 gives 30000
        // ms; a negative one is taken as 0, which fires on the next turn of the event loop.
        myTimer->start(myTimeoutMs > 0 ? myTimeoutMs : qMax(0, myTimeout) * 1000);
    }
}

void FTPSocket::StopTiming() {
    if (myTimer) {
        myTimer->stop();
    }
}

// ------------------------------------------------------------ dispatch

void FTPSocket::Perform(const FTPActionPtr& action) {
    if (myBusy || !IsConnected() || !action) {
        return;
    }
    myAction.reset();
    mySequence.reset();
    myLoggingIn = false;
    myBusy = true;
    myAction = action;
    StartAction();
}

void FTPSocket::Perform(const FTPSequencePtr& sequence) {
    if (myBusy || !IsConnected() || !sequence) {
        return;
    }
    myAction.reset();
    mySequence.reset();
    myLoggingIn = false;
    myBusy = true;
    mySequence = sequence;
    // The sequence chooses its first action from the current status. If it has none, the socket is
    // free again and nothing is sent.
    myAction = sequence->GetAction(*myStatus);
    if (!myAction) {
        myBusy = false;
        return;
    }
    StartAction();
}

void FTPSocket::StartAction() {
    // The local copy keeps the action alive and shows afterwards whether it is still the current
    // one.
    const FTPActionPtr action = myAction;
    StartDeadline();
    QString message;
    const FTPCommandPtr command = action->GetCommand(*myStatus, message);
    const quint64 generation = myGeneration;
    Send(command, false);
    if (generation != myGeneration || myAction != action) {
        return;
    }
    if (!command && action->Failed()) {
        FailSoon(nullptr); // the action could not even begin (a local file it needs)
    }
    ProgressChange(action->Task(), message);
}

// Ends the current action. Within a sequence the sequence is asked for the next one; without one
// the result is raised as events. A reply passed in is a refusal that the action itself never saw,
// such as that of PORT, and is reported in place of the action's last one.
void FTPSocket::NextAction(const FTPResponsePtr& reply) {
    ForgetTransfer();
    if (!myAction) {
        return;
    }
    if (UsingSequence()) {
        FTPActionPtr next;
        if (mySequence->ProcessAction(*myStatus, myAction, next) && next) {
            myAction = next;
            StartAction();
            return;
        }
        // Busy is lowered and the sequence let go before the events, so a handler may call Perform
        // straight away.
        myBusy = false;
        const FTPSequencePtr sequence = mySequence;
        mySequence.reset();
        RaiseSequenceOutcome(sequence);
        OperationCompleted(sequence);
        return;
    }
    myStatus->TransferOffset(0);
    myStatus->TransferMax(0);
    myBusy = false;
    const FTPActionPtr action = myAction;
    if (action->Failed()) {
        if (action->IsNamed("LOGIN")) {
            const FTPResponsePtr why = action->LastResponse();
            Disconnect();
            LoginFailed(why);
        } else {
            ProtocolError(reply ? reply : action->LastResponse());
        }
    } else {
        RaiseActionOutcome(action);
    }
    OperationCompleted(myAction);
}

// Login is handled here because it changes the socket's own state; the other actions are turned
// into events by FTPOutcome, which queues use as well.
void FTPSocket::RaiseActionOutcome(const FTPActionPtr& action) {
    if (action->IsNamed("LOGIN")) {
        myLoggingIn = false;
        myLoggedIn = true;
        LoggedInEvent();
        return;
    }
    FTPOutcome<FTPSocket>::Action(*this, action, CurrentDirectory());
}

void FTPSocket::RaiseSequenceOutcome(const FTPSequencePtr& sequence) {
    FTPOutcome<FTPSocket>::Sequence(*this, sequence, [this](const FTPResponsePtr& reply) { ProtocolError(reply); });
}

// With a data connection open and no final reply yet, the server still owes an answer to the cut
// transfer. AbortSuccess then waits until ReadReplies gets that answer, or until a timer runs out.
void FTPSocket::Abort(bool dropSequence) {
    if (!myBusy) {
        AbortSuccess();
        return;
    }
    Q_UNUSED(dropSequence);
    myAborted = true;
    // The transfer goes first, so that nothing is written for an action that is
    // already gone.
    const bool hadConnection = mySocket != nullptr;
    // Both facts are read before ForgetTransfer erases them. When waiting was set, the final reply
    // is already here and no other will follow.
    const bool waiting = myWaiting;
    ForgetTransfer();
    myAction.reset();
    mySequence.reset();
    if (!hadConnection || waiting) {
        AbortCompleted();
    }
}

void FTPSocket::AbortCompleted() {
    myAborted = false;
    myBusy = mySequence != nullptr;
    AbortSuccess();
    if (mySequence) {
        NextAction(nullptr);
    }
}

// ------------------------------------------------------------ data connection

TransferSocket* FTPSocket::NewTransferSocket() {
    TransferSocket::Settings settings;
    settings.bufferSize = qint64(myBufferSize);
    settings.protect = myProtected;
    settings.ssl = myControl->sslConfiguration();
    settings.verifyName = myHost;
    settings.peer = myControl->peerAddress();
    settings.maxMemory = myMaxMemory;
    return new TransferSocket(myTransfer, this, settings);
}

// Runs again from the top after each answer to TYPE or SIZE and stops at the first step still
// missing: type, size, local file, data connection. Each step leaves a mark, myType or triedSize,
// that lets the next run pass it.
void FTPSocket::PrepareTransfer() {
    if (!myTransfer || !myControl) {
        return;
    }
    if (mySocket) {
        mySocket->Close();
    }
    const QString wanted = myTransfer->IsText() ? QStringLiteral("A") : QStringLiteral("I");
    if (myType.compare(wanted, Qt::CaseInsensitive) != 0) {
        Send(Internal(QStringLiteral("TYPE"), wanted), false);
        return;
    }
    // Downloads want the size for progress and for the deadline, appending uploads to learn where
    // the remote file ends.
    if (mySize == 0 && (myTransfer->Is("RETR") || myTransfer->Is("APPE")) && !triedSize) {
        triedSize = true;
        Send(Internal(QStringLiteral("SIZE"), myTransfer->Parameter()), false);
        return;
    }
    // If the remote file holds 5000 bytes and no offset was given, the offset becomes 5000. This
    // must happen before mySize is replaced by the size of the local source below.
    if (myTransfer->Is("APPE") && myTransfer->Offset() == 0) {
        myTransfer->Offset(qint64(mySize));
    }
    if (myTransfer->Upload()) {
        if (myTransfer->UsingFile()) {
            // Opened only to see that it can be read and how long it is; it closes again at the
            // end of the block. A missing file is thus found before the server is asked for a
            // connection.
            QFile source(myTransfer->File());
            if (!source.open(QIODevice::ReadOnly)) {
                FailSoon(LocalReply(FTPStrings::kCannotRead().arg(myTransfer->File())));
                return;
            }
            mySize = double(source.size());
        } else {
            mySize = double(myTransfer->Data().size());
        }
    } else if (myTransfer->UsingFile()) {
        QFile target(myTransfer->File());
        errno = 0;
        // Append mode keeps what the file already holds, which a resumed download needs; a missing
        // file is created. errno is cleared first so that an old error is not given as the reason.
        if (!target.open(QIODevice::WriteOnly | QIODevice::Append)) {
            FailSoon(LocalReply(
                FTPStrings::kCannotWriteBecause().arg(myTransfer->File(), WriteFailure::Reason(target, errno))));
            return;
        }
    }
    if (myPort) {
        if (mySocket) {
            mySocket->Kill();
            mySocket->deleteLater();
        }
        mySocket = NewTransferSocket();
        const QHostAddress local = myControl->localAddress();
        bool ok = false;
        const quint32 ip = local.toIPv4Address(&ok);
        // Listening comes before PORT, because the command has to name a port that is already
        // open. Its parameter has room for an IPv4 address only, so any other local address fails
        // here.
        if (!ok || !mySocket->Listen(local)) {
            FailSoon(LocalReply(FTPStrings::kNoListeningPort()));
            return;
        }
        const quint16 port = mySocket->ListeningPort();
        // Four address bytes, then the port as its high and low byte: port 50000 is sent as
        // 195,80, since 195 * 256 + 80 = 50000.
        const QString parameter = QStringLiteral("%1,%2,%3,%4,%5,%6")
                                      .arg(ip >> 24)
                                      .arg((ip >> 16) & 0xff)
                                      .arg((ip >> 8) & 0xff)
                                      .arg(ip & 0xff)
                                      .arg(port / 256)
                                      .arg(port % 256);
        Send(Internal(QStringLiteral("PORT"), parameter), false);
        return;
    }
    Send(Internal(myNoEpsv ? QStringLiteral("PASV") : QStringLiteral("EPSV")), false);
}

// Called once the data connection is arranged. A restart makes a detour: REST goes out, and its
// 350 brings HandleResponse to send the transfer itself. myRestSent keeps REST from being sent
// twice for one transfer.
void FTPSocket::SendTransferCommand() {
    // "REST" goes right before the transfer command, after the type is set:
    // servers refuse a restart in text mode and may forget it across commands.
    if (myTransfer->Restart() > 0 && !myRestSent) {
        myRestSent = true;
        Send(std::make_shared<FTPCommand>(QStringLiteral("REST"), myTransfer->Restart(), true), false);
        return;
    }
    Send(myTransfer, true);
}

void FTPSocket::PassiveConnect(const FTPResponsePtr& reply) {
    // The host a 227 reply names is not used: the data connection goes to the
    // server this client is talking to, never to an address the reply names.
    const quint16 port = FTPModule::PassivePort(reply->Code(), reply->Message());
    // A socket left from an earlier attempt is replaced, not reused.
    if (mySocket) {
        mySocket->Kill();
        mySocket->deleteLater();
    }
    mySocket = NewTransferSocket();
    mySocket->ConnectTo(myControl->peerAddress(), port);
}

void FTPSocket::UpdateTransfer(double total, double amount) {
    ResetTimer();
    // Added up for AllowedMilliseconds, so moving data also buys time against the deadline.
    myMovedBytes += amount;
    if (myAborted && mySocket) {
        const bool waiting = myWaiting;
        ForgetTransfer();
        if (waiting) {
            AbortCompleted();
        }
        return;
    }
    // A maximum in the status means progress is counted over more than this one command, and its
    // offset is added too. Otherwise the figures are this file's own: after a restart at 1000, a
    // total of 500 is shown as 1500 out of mySize.
    if (myStatus->TransferMax() > 0) {
        TransferProgress(total + myStatus->TransferOffset() + myOffset, myStatus->TransferMax(), amount);
    } else {
        TransferProgress(total + myOffset, mySize, amount);
    }
}

// The data connection has delivered everything. If the 226 is already waiting, the action is
// finished now; if not, the data is put aside and ReadReplies joins it to the reply when that
// arrives.
void FTPSocket::TransferCompleted(const QByteArray& data) {
    if (myAborted || !myTransfer) {
        return;
    }
    // Latin-1 turns each byte into exactly one character, so binary data passes through text
    // unchanged.
    const TextEncoding encoding = myTransfer->IsText() ? myEncoding : TextEncoding::Latin1;
    if (myWaiting) {
        const FTPResponsePtr held = myResponse;
        // Copied before ForgetTransfer, which clears myLocalError.
        const FTPResponsePtr error = myLocalError;
        held->Data(data, encoding);
        ForgetTransfer();
        DeliverTransferReply(held, error);
        return;
    }
    myData = data;
    myDataEncoding = encoding;
    myCompleted = true;
}

void FTPSocket::TransferFailed(const FTPResponsePtr& reason) {
    if (myAborted || !myTransfer) {
        return;
    }
    // Without a waiting reply only the reason is kept. HandleResponse finds it when the server's
    // final reply comes, so that reply is still read and is not taken for the answer to a later
    // command.
    myLocalError = reason;
    myCompleted = true;
    if (myWaiting) {
        const FTPResponsePtr held = myResponse;
        ForgetTransfer();
        DeliverTransferReply(held, reason);
    }
}

void FTPSocket::UpdateFile() {
    if (auto download = std::dynamic_pointer_cast<DownloadAction>(myAction)) {
        // The answer concerns file type codes, which this platform does not keep.
        FileUpdated(download->Path(), download->File(), download->CustomMode(), download->IsText(),
                    download->Resumed());
    }
}

// Clears what belongs to a single transfer and gives up its data connection. myType stays, since
// the server keeps the type between commands and the next transfer of the same kind can skip TYPE.
void FTPSocket::ForgetTransfer() {
    mySize = 0;
    myOffset = 0;
    triedSize = myWaiting = myCompleted = myRestSent = false;
    myData.clear();
    myTransfer.reset();
    myLocalError.reset();
    if (mySocket) {
        mySocket->Abort();
        mySocket->deleteLater();
        mySocket = nullptr;
    }
}

// Stores an absolute path. A relative one is joined to the folder known so far: "a" in "/pub"
// gives "/pub/a", and in "/" it gives "/a", without a doubled slash.
void FTPSocket::UpdateDirectory(const QString& path) {
    QString folder = path;
    if (!folder.startsWith(QLatin1Char('/'))) {
        QString current = myStatus->CurrentDirectory();
        if (!current.endsWith(QLatin1Char('/'))) {
            current += QLatin1Char('/');
        }
        folder = current + folder;
    }
    myStatus->CurrentDirectory(folder);
}

// ------------------------------------------------------------ client operations

void FTPSocket::ChangeDirectory(const QString& path) {
    // For the folder that is already current the event is raised at once: nothing is sent and
    // OperationCompleted does not follow. A queue, in contrast, always sends the change.
    if (FTPModule::MatchDirectory(path, CurrentDirectory())) {
        ChangedDirectory(path, false);
        return;
    }
    Perform(std::make_shared<DirectoryAction>(path));
}

// ------------------------------------------------------------ events

void FTPSocket::TCPError(int code) {
    // Like the events below, this only passes on to the handler if one is set; calling an empty
    // std::function would throw.
    if (OnTCPError)
        OnTCPError(code);
}
void FTPSocket::ProtocolError(const FTPResponsePtr& reply) {
    if (OnProtocolError)
        OnProtocolError(reply);
}
void FTPSocket::OperationCompleted(const FTPObjectPtr& operation) {
    if (OnOperationCompleted)
        OnOperationCompleted(operation);
}
void FTPSocket::LoggedInEvent() {
    if (OnLoggedIn)
        OnLoggedIn();
}
void FTPSocket::LoginFailed(const FTPResponsePtr& reply) {
    if (OnLoginFailed)
        OnLoginFailed(reply);
}
void FTPSocket::ProgressChange(const QString& task, const QString& message) {
    if (OnProgressChange)
        OnProgressChange(task, message);
}
void FTPSocket::TransferProgress(double done, double total, double amount) {
    if (OnTransferProgress)
        OnTransferProgress(done, total, amount);
}
void FTPSocket::TimedOut(const FTPCommandPtr& command, const FTPResponsePtr& reply) {
    if (OnTimedOut)
        OnTimedOut(command, reply);
}
void FTPSocket::FileComplete(const QString& remotePath, const QString& localFile, const QByteArray& data,
                             bool customMode, bool isText, bool upload, bool resumed) {
    if (OnFileComplete)
        OnFileComplete(remotePath, localFile, data, customMode, isText, upload, resumed);
}
bool FTPSocket::FileUpdated(const QString& remotePath, const QString& localFile, bool customMode, bool isText,
                            bool resumed) {
    // Without a handler the answer is false.
    return OnFileUpdated ? OnFileUpdated(remotePath, localFile, customMode, isText, resumed) : false;
}
void FTPSocket::AbortSuccess() {
    if (OnAbortSuccess)
        OnAbortSuccess();
}
void FTPSocket::CustomSuccess(const FTPCommandPtr& command, const FTPResponsePtr& reply) {
    if (OnCustomSuccess)
        OnCustomSuccess(command, reply);
}
void FTPSocket::ChangedDirectory(const QString& path, bool toParent) {
    if (OnChangedDirectory)
        OnChangedDirectory(path, toParent);
}
void FTPSocket::GotDirectory(const QString& path) {
    if (OnGotDirectory)
        OnGotDirectory(path);
}
void FTPSocket::ListReceived(const FTPListingPtr& listing, bool allFiles) {
    if (OnListReceived)
        OnListReceived(listing, allFiles);
}
void FTPSocket::DirectoryCreated(const QString& path) {
    if (OnDirectoryCreated)
        OnDirectoryCreated(path);
}
void FTPSocket::RenameSuccess(const QString& oldName, const QString& newName) {
    if (OnRenameSuccess)
        OnRenameSuccess(oldName, newName);
}
void FTPSocket::DeleteSuccess(const QString& path, bool isDirectory) {
    if (OnDeleteSuccess)
        OnDeleteSuccess(path, isDirectory);
}
void FTPSocket::DirectoryComplete(const QString& remotePath, const QString& localFolder, bool customMode, bool isText,
                                  bool upload) {
    if (OnDirectoryComplete)
        OnDirectoryComplete(remotePath, localFolder, customMode, isText, upload);
}
void FTPSocket::QueueCompleted(const FTPQueuePtr& queue) {
    if (OnQueueCompleted)
        OnQueueCompleted(queue);
}
void FTPSocket::PermissionsChanged(const QString& path, const QString& permissions) {
    if (OnPermissionsChanged)
        OnPermissionsChanged(path, permissions);
}
