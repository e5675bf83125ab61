#pragma once
// FTPSocket: the asynchronous FTP/FTPS client. It owns the control connection,
// runs one operation (an FTPAction or FTPSequence) at a time, opens the data
// connections its transfers need, and reports every outcome to its owner
// through events: virtual members whose default bodies call the owner's On…
// handler when one is set. Handlers run inside the socket's processing and may
// start the next operation or disconnect; an owner that wants to delete the
// socket from a handler uses deleteLater().
//
// Everything runs on the thread's event loop; nothing blocks. Failures are
// events (TCPError, LoginFailed, ProtocolError, TimedOut), never exceptions.
//
// Safe forms: with ConnectionType kTLS the control connection is switched to
// TLS after "AUTH TLS" and the certificate is verified (system authorities and
// the host name); transfers are protected ("PROT P") and each data connection
// resumes the control connection's TLS session. Passive data connections go to
// the control connection's peer (the address in a 227 reply is ignored);
// "EPSV" is tried first. Active data connections accept only the control
// peer. Commands holding CR, LF or NUL are never written. Passwords never
// appear in an event's text. Reply lines are capped at 8 KiB.
//
// After "234" to "AUTH TLS" nothing more may have come in the clear: bytes
// already received then would be taken as replies that came over TLS, so the
// login is refused. The next command waits for the handshake; every command
// waits for the reply to the one before.
//
// Limits: an operation (the login, or one action) fails with TimedOut (or
// LoginFailed) when the server is silent for Timeout(), and also when it runs
// past its deadline: OperationTimeLimit's base time plus one second for every
// MinimumRate() bytes it moves (the size known in advance, or what has moved so
// far), so a trickle ends while a steady large transfer goes on. Preliminary
// replies (1xx) never count as activity, and more than kMaxPreliminaryReplies
// of them to one command (or before the greeting) end the connection.

#include "ftp/FTPAction.h"
#include "ftp/FTPCommand.h"
#include "ftp/FTPListing.h"
#include "ftp/FTPOperations.h"
#include "ftp/FTPReplyReader.h"
#include "runtime/TextEncoding.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QSslError>
#include <QStringList>
#include <functional>
#include <memory>

class QSslSocket;
class QTimer;
class TransferSocket;
class FTPQueue;
using FTPQueuePtr = std::shared_ptr<FTPQueue>;

class FTPSocket : public QObject, public FTPOperations<FTPSocket> {
    Q_OBJECT
public:
    // ConnectionType values: a plain connection, or explicit TLS.
    static constexpr int kPlain = 0;
    static constexpr int kTLS = 3;
    // The runtime code of a lost connection (also raised for reply 421).
    static constexpr int kConnectionLost = 102;
    // Preliminary replies (1xx) accepted for one command or before the greeting.
    static constexpr int kMaxPreliminaryReplies = 5;

    explicit FTPSocket(QObject* parent = nullptr);
    ~FTPSocket() override;

    // ---- connection and settings
    void Login(const QString& host, int port, const QString& user, const QString& password);
    void Login(const QString& host, const QString& user, const QString& password);
    void Login(const QString& host);
    // Sends "QUIT" when connected and closes; raises nothing.
    void Disconnect();
    void DisconnectFromServer() { Disconnect(); }
    // Closes at once, without "QUIT"; raises nothing.
    void Close();
    bool IsConnected() const;
    // Whether the control connection is still there to send on: connected,
    // and the server has not closed its end. A close the socket has not
    // read yet (the event loop has not turned since it came) is taken in
    // now: the connection is let go as after the server's close is read,
    // quietly (the caller says so), and false is answered.
    bool StillThere();
    int ConnectionType() const { return myConnectionType; }
    void ConnectionType(int type) { myConnectionType = type; }
    bool UsePassive() const { return !myPort; }
    void UsePassive(bool passive) { myPort = !passive; }
    double BufferSize() const { return myBufferSize; }
    void BufferSize(double size) { myBufferSize = size; }
    int Timeout() const { return myTimeout; }
    void Timeout(int seconds) { myTimeout = seconds; }
    // Milliseconds; finer than Timeout, for tests of stalled peers. 0 uses Timeout.
    void TimeoutMilliseconds(int ms) { myTimeoutMs = ms; }
    // An operation's deadline: baseMs plus one second per minimumBytesPerSecond
    // bytes it moves (120 s and 4 KiB/s by default).
    void OperationTimeLimit(int baseMs, qint64 minimumBytesPerSecond) {
        myDeadlineBaseMs = qMax(1, baseMs);
        myMinimumRate = qMax<qint64>(1, minimumBytesPerSecond);
    }
    int OperationBaseMilliseconds() const { return myDeadlineBaseMs; }
    qint64 MinimumRate() const { return myMinimumRate; }
    TextEncoding Encoding() const { return myEncoding; }
    void Encoding(TextEncoding encoding) { myEncoding = encoding; }
    // The largest listing or download kept in memory (64 MiB by default).
    void MaxMemoryBytes(qint64 bytes) { myMaxMemory = bytes; }
    bool LoggedIn() const { return myLoggedIn; }
    QString CurrentDirectory() const;

    // ---- operations
    void Perform(const FTPActionPtr& action);
    void Perform(const FTPSequencePtr& sequence);
    bool UsingSequence() const { return mySequence != nullptr; }
    FTPSequencePtr CurrentSequence() const { return mySequence; }
    FTPActionPtr CurrentAction() const { return myAction; }
    bool IsBusy() const { return myBusy; }
    bool IsIdle() const { return !myBusy; }
    // Forgets the running operation (no "ABOR" is sent). An abort that keeps the
    // sequence ends it as well: a sequence cannot go on without its action.
    void Abort(bool dropSequence);

    // The file and folder operations are FTPOperations'. A change to the
    // folder that is already current raises ChangedDirectory at once.
    void ChangeDirectory(const QString& path);

    // ---- reports of the data connection (not for the owner)
    void UpdateTransfer(double total, double amount);
    void TransferCompleted(const QByteArray& data);
    void TransferFailed(const FTPResponsePtr& reason);
    void UpdateFile();
    // The inactivity timer's expiry.
    void TimesUp();
    // The deadline timer's expiry: ends the operation once it is past its deadline.
    void DeadlinePassed();

    // ---- owner handlers
    std::function<void(int)> OnTCPError;
    std::function<void(const FTPResponsePtr&)> OnProtocolError;
    std::function<void(const FTPObjectPtr&)> OnOperationCompleted;
    std::function<void()> OnLoggedIn;
    std::function<void(const FTPResponsePtr&)> OnLoginFailed;
    std::function<void(const QString&, const QString&)> OnProgressChange;
    std::function<void(double, double, double)> OnTransferProgress;
    std::function<void(const FTPCommandPtr&, const FTPResponsePtr&)> OnTimedOut;
    std::function<void(const QString&, const QString&, const QByteArray&, bool, bool, bool, bool)> OnFileComplete;
    std::function<bool(const QString&, const QString&, bool, bool, bool)> OnFileUpdated;
    std::function<void()> OnAbortSuccess;
    std::function<void(const FTPCommandPtr&, const FTPResponsePtr&)> OnCustomSuccess;
    std::function<void(const QString&, bool)> OnChangedDirectory;
    std::function<void(const QString&)> OnGotDirectory;
    std::function<void(const FTPListingPtr&, bool)> OnListReceived;
    std::function<void(const QString&)> OnDirectoryCreated;
    std::function<void(const QString&, const QString&)> OnRenameSuccess;
    std::function<void(const QString&, bool)> OnDeleteSuccess;
    std::function<void(const QString&, const QString&, bool, bool, bool)> OnDirectoryComplete;
    std::function<void(const FTPQueuePtr&)> OnQueueCompleted;
    std::function<void(const QString&, const QString&)> OnPermissionsChanged;

protected:
    template <typename> friend struct FTPOutcome;

    // ---- events
    virtual void TCPError(int code);
    virtual void ProtocolError(const FTPResponsePtr& reply);
    virtual void OperationCompleted(const FTPObjectPtr& operation);
    virtual void LoggedInEvent();
    virtual void LoginFailed(const FTPResponsePtr& reply);
    virtual void ProgressChange(const QString& task, const QString& message);
    virtual void TransferProgress(double done, double total, double amount);
    virtual void TimedOut(const FTPCommandPtr& command, const FTPResponsePtr& reply);
    virtual void FileComplete(const QString& remotePath, const QString& localFile, const QByteArray& data,
                              bool customMode, bool isText, bool upload, bool resumed);
    virtual bool FileUpdated(const QString& remotePath, const QString& localFile, bool customMode, bool isText,
                             bool resumed);
    virtual void AbortSuccess();
    virtual void CustomSuccess(const FTPCommandPtr& command, const FTPResponsePtr& reply);
    virtual void ChangedDirectory(const QString& path, bool toParent);
    virtual void GotDirectory(const QString& path);
    virtual void ListReceived(const FTPListingPtr& listing, bool allFiles);
    virtual void DirectoryCreated(const QString& path);
    virtual void RenameSuccess(const QString& oldName, const QString& newName);
    virtual void DeleteSuccess(const QString& path, bool isDirectory);
    virtual void DirectoryComplete(const QString& remotePath, const QString& localFolder, bool customMode, bool isText,
                                   bool upload);
    virtual void QueueCompleted(const FTPQueuePtr& queue);
    virtual void PermissionsChanged(const QString& path, const QString& permissions);

private:
    void Initialize();
    void ClearProperties();
    void NewControlConnection();
    void RetireControlConnection(bool polite);
    void ReadReplies();
    void ScheduleRead();
    bool HandleResponse(const FTPResponsePtr& reply);
    void ProcessResponse(const FTPResponsePtr& reply);
    void DeliverTransferReply(const FTPResponsePtr& reply, const FTPResponsePtr& localError);
    void Send(const FTPCommandPtr& command, bool direct);
    void StartAction();
    void FailSoon(const FTPResponsePtr& reason);
    void FailConnection(const QString& message);
    void NextAction(const FTPResponsePtr& reply);
    void AbortCompleted();
    void RaiseActionOutcome(const FTPActionPtr& action);
    void RaiseSequenceOutcome(const FTPSequencePtr& sequence);
    void PrepareTransfer();
    void PassiveConnect(const FTPResponsePtr& reply);
    void SendTransferCommand();
    void ForgetTransfer();
    void UpdateDirectory(const QString& path);
    void StartTiming();
    void StopTiming();
    void StartDeadline();
    qint64 AllowedMilliseconds() const;
    void Expire(const FTPResponsePtr& why);
    void HandOverToTls(const FTPResponsePtr& reply);
    void ResetTimer() { StartTiming(); }
    void OnControlError();
    bool LoggingIn() const;
    TransferSocket* NewTransferSocket();

    FTPActionPtr myAction;
    FTPSequencePtr mySequence;
    FTPStatusPtr myStatus;
    bool IgnoreNext = false;
    QString myUser;
    QString myPass;
    bool myBusy = false;
    FTPCommandPtr myCommand;
    TransferSocket* mySocket = nullptr;
    FTPTransferPtr myTransfer;
    bool myPort = false;
    double mySize = 0;
    double myOffset = 0;
    QString myType;
    double myBufferSize = 102400;
    QByteArray myData;
    TextEncoding myDataEncoding = TextEncoding::Latin1;
    QTimer* myTimer = nullptr;
    int myTimeout = 30;
    int myTimeoutMs = 0;
    QTimer* myDeadline = nullptr;
    QElapsedTimer myOperationClock; // since the running operation began
    int myDeadlineBaseMs = 120000;
    qint64 myMinimumRate = 4096;
    double myMovedBytes = 0;      // moved by the running operation's transfers
    int myPreliminaryReplies = 0; // 1xx replies since the last command (or the connection)
    FTPResponsePtr myHandOver;    // the "234" held until the TLS handshake is done
    FTPResponsePtr myResponse;
    bool triedSize = false;
    bool myAborted = false;
    bool myCompleted = false;
    bool myWaiting = false;
    bool myLoggedIn = false;
    FTPResponsePtr cachedResponse;
    TextEncoding myEncoding = TextEncoding::Latin1;

    // The control connection and what this client adds to the wire rules.
    QSslSocket* myControl = nullptr;
    int myConnectionType = kPlain;
    QString myHost;
    FTPReplyReader myReplies; // the control connection's bytes, read as replies
    bool myLoggingIn = false;
    bool myProtected = false; // the server agreed to "PROT P"
    bool myNoEpsv = false;    // the server refused "EPSV": use "PASV"
    bool myRestSent = false;  // the transfer's "REST" has gone out
    QStringList mySslErrors;
    FTPResponsePtr myLocalError; // a local failure of the running transfer
    qint64 myMaxMemory = 64 * 1024 * 1024;
    quint64 myGeneration = 0; // changes whenever the connection's state is cleared
    bool myReadScheduled = false;
};
