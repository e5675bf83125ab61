/*
 * Moves one transfer over a data connection, driven by socket signals rather than by waiting. An
 * upload circles from SendPass, which writes a chunk, through the written signals and
 * CheckSendComplete back to SendPass, until EndOfSource lets Finish close. A download runs from
 * OnReadyRead through ReadAvailable and Process into Commit, and OnEnded concludes it. myDone is
 * the latch that keeps late signals from acting on a finished transfer. Calls into the owning
 * FTPSocket may delete this object, so code that goes on after such a call tests a QPointer guard
 * first.
 */
#include "ftp/TransferSocket.h"

#include "ftp/FTPSocket.h"
#include "ftp/FTPStrings.h"
#include "runtime/WriteFailure.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Every line end (CR LF, a lone CR, a lone LF) becomes CR LF.
QByteArray ToNetworkLineEnds(const QByteArray& chunk) {
    // Looks at one chunk only: a CR at its very end already yields CR LF here, so SendPass has to
    // drop an LF that opens the next chunk.
    QByteArray out;
    out.reserve(chunk.size() + chunk.size() / 16 + 2);
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const char c = chunk[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < chunk.size() && chunk[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

TransferSocket::TransferSocket(const FTPTransferPtr& transfer, FTPSocket* owner, const Settings& settings)
    : QObject(owner), myTransfer(transfer), mySocket(owner), mySettings(settings) {
    // A zero size would make SendPass ask for empty reads and take them for the end of the file.
    if (mySettings.bufferSize <= 0) {
        mySettings.bufferSize = 102400;
    }
    if (myTransfer && myTransfer->Offset() != 0) {
        currentOffset = myTransfer->Offset();
    }
}

TransferSocket::~TransferSocket() {
    myTransfer.reset();
    mySocket = nullptr;
}

void TransferSocket::Adopt(QSslSocket* socket) {
    myConnection = socket;
    socket->setParent(this);
    socket->setSslConfiguration(mySettings.ssl);
    socket->setPeerVerifyName(mySettings.verifyName);
    // Bounds what Qt holds unread, so a slow disk slows the sender instead of filling memory. A
    // buffer size of 102400 allows 204800 bytes; sizes below 65536 still allow 131072.
    socket->setReadBufferSize(qMax<qint64>(mySettings.bufferSize, 65536) * 2);
    connect(socket, &QSslSocket::encrypted, this, &TransferSocket::Ready);
    connect(socket, &QSslSocket::readyRead, this, &TransferSocket::OnReadyRead);
    connect(socket, &QSslSocket::bytesWritten, this, &TransferSocket::OnBytesWritten);
    // Under TLS, bytesWritten counts plain bytes, while their encrypted form may still be queued.
    // This second signal repeats the check when that queue shrinks.
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this](qint64) { CheckSendComplete(); });
    connect(socket, &QSslSocket::disconnected, this, &TransferSocket::OnEnded);
    // A broken connection can raise both this and disconnected; myDone, set by the first OnEnded
    // that completes, makes the second harmless.
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { OnEnded(); });
}

void TransferSocket::ConnectTo(const QHostAddress& address, quint16 port) {
    auto* socket = new QSslSocket(this);
    Adopt(socket);
    connect(socket, &QSslSocket::connected, this, &TransferSocket::OnConnected);
    socket->connectToHost(address, port);
}

bool TransferSocket::Listen(const QHostAddress& local) {
    auto* server = new TransferListener(this);
    myServer = server;
    connect(server, &TransferListener::Accepted, this, [this](qintptr descriptor) {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor) || socket->peerAddress() != mySettings.peer || myConnection) {
            // Only the server the control connection talks to may deliver the data.
            socket->abort();
            socket->deleteLater();
            return;
        }
        // One data connection is enough. A refused caller returns above without reaching this, so
        // the listener stays open for the right peer.
        myServer->close();
        Adopt(socket);
        OnConnected();
    });
    // Port 0 lets the system pick a free port; ListeningPort tells which one, and answers 0 if
    // Listen was not called.
    return server->listen(local, 0);
}

quint16 TransferSocket::ListeningPort() const {
    return myServer ? myServer->serverPort() : 0;
}

void TransferSocket::OnConnected() {
    // With protection on, Ready comes later from the encrypted signal, so no transfer byte moves
    // before the handshake is complete.
    if (mySettings.protect) {
        myConnection->startClientEncryption();
        return;
    }
    Ready();
}

void TransferSocket::Ready() {
    if (myConnected || myDone) {
        return;
    }
    myConnected = true;
    if (myTransfer && myTransfer->Upload()) {
        // An upload needs both Ready and ServerReady, in either order. Whichever comes second
        // finds the other's flag set and starts the first pass.
        if (myServerReady) {
            SendPass(true);
        }
    } else if (myConnection->bytesAvailable() > 0) {
        // Data that came before myConnected was set was ignored by OnReadyRead, and its signal is
        // not repeated, so it has to be fetched here.
        OnReadyRead();
    }
}

void TransferSocket::ServerReady() {
    if (myServerReady) {
        return;
    }
    myServerReady = true;
    if (myConnected && !myDone && myTransfer && myTransfer->Upload()) {
        SendPass(true);
    }
}

void TransferSocket::OnReadyRead() {
    if (!myConnected || myDone || !myTransfer || myTransfer->Upload()) {
        return;
    }
    ReadAvailable();
}

void TransferSocket::ReadAvailable() {
    // Process reports to the owner, which may delete this object; the loop must test the guard
    // before it touches any member again.
    QPointer<TransferSocket> guard(this);
    const qsizetype capacity = qMax<qint64>(mySettings.bufferSize, 16384);
    if (myChunk.size() != capacity) {
        myChunk.resize(capacity);
    }
    while (guard && !myDone && myConnection && myConnection->bytesAvailable() > 0) {
        const qint64 got = myConnection->read(myChunk.data(), capacity);
        if (got <= 0) {
            return;
        }
        Process(myChunk.constData(), qsizetype(got));
    }
}

bool TransferSocket::OpenFile(QIODevice::OpenMode mode) {
    if (myFile) {
        return true;
    }
    auto file = std::make_unique<QFile>(myTransfer->File());
    // Unbuffered: each chunk goes to the file in one write, with no second copy.
    errno = 0;
    if (!file->open(mode | QIODevice::Unbuffered)) {
        const QString why = WriteFailure::Reason(*file, errno);
        // Append with WriteOnly does not contain the ReadOnly bit, so this tells an upload's
        // source from a download's target.
        if (mode & QIODevice::ReadOnly) {
            Fail(FTPStrings::kCannotRead().arg(myTransfer->File()));
        } else {
            Fail(FTPStrings::kCannotWriteBecause().arg(myTransfer->File(), why));
        }
        return false;
    }
    myFile = std::move(file);
    return true;
}

void TransferSocket::CloseFile() {
    myFile.reset();
}

void TransferSocket::OnBytesWritten(qint64 bytes) {
    // Text uploads are left out because conversion changes the byte count; SendPass counts their
    // source bytes instead.
    if (mySocket && myTransfer && myTransfer->Upload() && !myTransfer->IsText() && !myDone) {
        currentProgress += double(bytes);
        QPointer<TransferSocket> guard(this);
        mySocket->UpdateTransfer(currentProgress, double(bytes));
        if (!guard) {
            return;
        }
    }
    CheckSendComplete();
}

void TransferSocket::CheckSendComplete() {
    // myAwaitingSend is set by each write and cleared below, so several written signals for one
    // chunk start only one further pass.
    if (!myAwaitingSend || myDone || !myConnection) {
        return;
    }
    // One chunk may wait in the socket while the next is read, so the
    // connection never runs dry between chunks; the end waits for everything.
    const qint64 pending = myConnection->bytesToWrite() + myConnection->encryptedBytesToWrite();
    // With a buffer size of 102400, the next chunk is read once 102400 bytes or fewer are pending;
    // at 102401 it waits. After the end of the source only 0 will do.
    if (pending > (myAtEnd ? 0 : mySettings.bufferSize)) {
        return;
    }
    myAwaitingSend = false;
    SendPass(false);
}

void TransferSocket::SendPass(bool first) {
    if (myDone || !myTransfer) {
        return;
    }
    QPointer<TransferSocket> guard(this);
    // Goes round again only when a text chunk shrinks to nothing; otherwise one pass writes one
    // chunk and returns to wait for the signals.
    for (;;) {
        const char* bytes = nullptr;
        qsizetype size = 0;
        if (myTransfer->UsingFile()) {
            if (!myFile) {
                if (!OpenFile(QIODevice::ReadOnly)) {
                    return;
                }
                // Resuming at or past the end leaves nothing to send: offset 500 in a file of 500
                // bytes finishes at once. An offset of 0 skips this, and an empty file ends
                // through the read of 0 bytes below.
                if (currentOffset > 0 && currentOffset >= myFile->size()) {
                    Finish();
                    return;
                }
                if (currentOffset > 0 && !myFile->seek(currentOffset)) {
                    Fail(FTPStrings::kCannotRead().arg(myTransfer->File()));
                    return;
                }
            }
            if (myChunk.size() != mySettings.bufferSize) {
                myChunk.resize(mySettings.bufferSize);
            }
            const qint64 got = myFile->read(myChunk.data(), myChunk.size());
            if (got < 0) {
                Fail(FTPStrings::kCannotRead().arg(myTransfer->File()));
                return;
            }
            if (got == 0) {
                EndOfSource();
                return;
            }
            bytes = myChunk.constData();
            size = qsizetype(got);
            currentOffset += got;
        } else {
            if (first && myFirstPass) {
                myData = myTransfer->Data();
                // Clamps the resume offset into the data: offset 900 with 500 bytes becomes 500,
                // which the next test treats as the end.
                myDataOffset = qBound<qint64>(0, currentOffset, myData.size());
            }
            if (myDataOffset >= myData.size()) {
                EndOfSource();
                return;
            }
            bytes = myData.constData() + myDataOffset;
            size = qsizetype(qMin<qint64>(mySettings.bufferSize, myData.size() - myDataOffset));
            myDataOffset += size;
        }
        myFirstPass = false;
        first = false;
        if (myTransfer->IsText()) {
            currentProgress += double(size);
            mySocket->UpdateTransfer(currentProgress, double(size));
            if (!guard || myDone) {
                return;
            }
            // Joins a CR LF split between chunks. "ab\r" goes out as "ab\r\n"; the next chunk
            // "\ncd" then loses its LF and goes out as "cd", so the line end is not doubled.
            if (myTrailer && bytes[0] == '\n') {
                ++bytes;
                --size;
            }
            myTrailer = size > 0 && bytes[size - 1] == '\r';
            if (size == 0) {
                continue; // nothing to write for this pass: go straight on with the next
            }
            const QByteArray converted = ToNetworkLineEnds(QByteArray::fromRawData(bytes, size));
            myAwaitingSend = true;
            myConnection->write(converted);
            return;
        }
        myAwaitingSend = true;
        myConnection->write(bytes, size);
        return;
    }
}

void TransferSocket::EndOfSource() {
    // The connection ends only once the last chunk has left.
    if (myConnection->bytesToWrite() + myConnection->encryptedBytesToWrite() > 0) {
        // The last written signal leads back to SendPass, which meets the end of the source again,
        // returns here with nothing pending and reaches Finish.
        myAtEnd = true;
        myAwaitingSend = true;
        return;
    }
    Finish();
}

void TransferSocket::Process(const char* received, qsizetype size) {
    if (size <= 0) {
        return;
    }
    QPointer<TransferSocket> guard(this);
    currentProgress += double(size);
    mySocket->UpdateTransfer(currentProgress, double(size));
    if (!guard || myDone) {
        return;
    }
    if (myTransfer->IsText()) {
        // CR LF becomes LF; a CR at the end of a read waits for the next one.
        if (myPendingCR) {
            // For "ab\r" followed by "\ncd" the held CR is dropped and the buffer gets "ab\ncd";
            // followed by "cd" it is put back, giving "ab\rcd".
            myPendingCR = false;
            if (received[0] != '\n') {
                myBuffer += '\r';
            }
        }
        for (qsizetype i = 0; i < size; ++i) {
            const char c = received[i];
            if (c == '\r') {
                if (i + 1 == size) {
                    myPendingCR = true;
                    break;
                }
                if (received[i + 1] == '\n') {
                    continue;
                }
            }
            myBuffer += c;
        }
    } else {
        // The buffer holds less than bufferSize when a read arrives, since Commit empties it at
        // that size. This capacity therefore fits any append without growing.
        if (myBuffer.capacity() < mySettings.bufferSize + size && myTransfer->UsingFile()) {
            myBuffer.reserve(mySettings.bufferSize + size);
        }
        myBuffer.append(received, size);
    }
    if (!myTransfer->UsingFile()) {
        if (myBuffer.size() > mySettings.maxMemory) {
            Fail(FTPStrings::kTooLarge());
        }
        return;
    }
    if (myBuffer.size() >= mySettings.bufferSize) {
        Commit(false);
    }
}

// Answers true when nothing had to be written, and false only after Fail has been called. With
// final set, a held CR can no longer meet its LF and is kept as data, for a transfer into memory
// too.
bool TransferSocket::Commit(bool final) {
    if (final && myPendingCR) {
        myBuffer += '\r';
        myPendingCR = false;
    }
    if (!myTransfer || !myTransfer->UsingFile() || myBuffer.isEmpty()) {
        return true;
    }
    // Append leaves existing content in place, so a resumed download continues at the file's end.
    // The file is opened only when there are bytes to write.
    if (!myFile && !OpenFile(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    errno = 0;
    if (myFile->write(myBuffer) != myBuffer.size()) {
        // The reason is taken before CloseFile, while the file object and errno still describe the
        // failed write.
        const QString why = WriteFailure::Reason(*myFile, errno);
        CloseFile();
        Fail(FTPStrings::kCannotWriteBecause().arg(myTransfer->File(), why));
        return false;
    }
    myBuffer.resize(0); // keeps the allocation for the next chunk
    if (mySocket) {
        mySocket->UpdateFile();
    }
    return true;
}
void TransferSocket::OnEnded() {
    // The peer closed (or the connection broke): for a download that was
    // running, this is the end of the data.
    if (myDone || !myConnected || !myTransfer || myTransfer->Upload()) {
        return;
    }
    QPointer<TransferSocket> guard(this);
    // Bytes may still wait in the socket after the peer has closed; they must reach the buffer
    // before the final Commit.
    if (myConnection->bytesAvailable() > 0) {
        ReadAvailable();
        if (!guard || myDone) {
            return;
        }
    }
    if (!Commit(true) || !guard || myDone) {
        return;
    }
    CloseFile();
    // Set before disconnectFromHost, whose disconnected signal would otherwise run OnEnded again
    // and report twice.
    myDone = true;
    // Close our side too: a server that ended with a TLS close notice waits
    // for the connection to end before it sends its final reply.
    myConnection->disconnectFromHost();
    const QByteArray data = myTransfer->UsingFile() ? QByteArray() : myBuffer;
    if (mySocket) {
        mySocket->TransferCompleted(data);
    }
}

namespace {

// Ends an upload's connection the way a server can rely on: after the last
// byte (and the TLS close notice) the sending side is shut, and the socket
// stays open, reading and dropping what the server still sends, until the
// server closes too. Closing at once would make the kernel answer any late
// server message (a TLS session ticket, the server's own close notice) with a
// reset, and a reset makes the server drop the end of the file it has not read
// yet.
class DrainingClose : public QObject {
public:
    DrainingClose(int descriptor, QObject* parent) : QObject(parent), fd_(descriptor) {
        // Limits the wait to 15 seconds, even if Start is never called or the server never closes.
        QTimer::singleShot(15000, this, [this] { End(); });
    }
    ~DrainingClose() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    void Start() {
        // Both disconnected and destroyed lead here; only the first call counts.
        if (started_ || fd_ < 0) {
            return;
        }
        started_ = true;
        ::shutdown(fd_, SHUT_WR);
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
    }

private:
    void Drain() {
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        // Received data is dropped, and the notifier fires again if more is waiting. A result of 0
        // means the server closed; that or any other error ends the wait.
        if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR))) {
            return;
        }
        End();
    }
    void End() {
        if (notifier_) {
            notifier_->setEnabled(false);
        }
        if (fd_ >= 0) {
            ::close(fd_);
            // Keeps the destructor from closing the number a second time, when it might already
            // belong to another open file.
            fd_ = -1;
        }
        deleteLater();
    }

    int fd_ = -1;
    bool started_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace

void TransferSocket::Finish() {
    myDone = true;
    CloseFile();
    // Duplicated before the disconnect, because Qt closes its own descriptor then; the copy keeps
    // the socket alive for the drain.
    const int duplicate = myConnection->socketDescriptor() >= 0 ? ::dup(int(myConnection->socketDescriptor())) : -1;
    if (duplicate >= 0) {
        // Owned by the FTPSocket, not by this object, so the drain can outlast the transfer.
        auto* draining = new DrainingClose(duplicate, mySocket);
        connect(myConnection, &QSslSocket::disconnected, draining, &DrainingClose::Start);
        connect(myConnection, &QObject::destroyed, draining, &DrainingClose::Start);
    }
    myConnection->disconnectFromHost();
    if (mySocket) {
        mySocket->TransferCompleted(myTransfer->UsingFile() ? QByteArray() : myBuffer);
    }
}

void TransferSocket::Fail(const QString& message) {
    if (myDone) {
        return;
    }
    // Set before Kill, so signals raised by abort() cannot make OnEnded report completion. The
    // owner is told last, since it may delete this object.
    myDone = true;
    Kill();
    if (mySocket) {
        mySocket->TransferFailed(std::make_shared<FTPResponse>(0, message));
    }
}

void TransferSocket::Abort() {
    // Remembered because myDone is set at once to silence abort(); only a download that was still
    // running has bytes worth saving below.
    const bool wasDone = myDone;
    myDone = true;
    if (myConnection) {
        myConnection->abort();
    }
    if (myServer) {
        myServer->close();
    }
    if (!wasDone && myTransfer && !myTransfer->Upload() && myTransfer->UsingFile() && !myBuffer.isEmpty()) {
        FTPSocket* owner = mySocket;
        mySocket = nullptr; // no reports from a forgotten transfer
        Commit(true);
        mySocket = owner;
    }
    CloseFile();
}

void TransferSocket::Kill() {
    myDone = true;
    // No Commit comes first, so what is left in myBuffer is dropped.
    CloseFile();
    if (myConnection) {
        myConnection->abort();
    }
    if (myServer) {
        myServer->close();
    }
}

void TransferSocket::Close() {
    if (myConnection) {
        // myDone stays unset, so a running download closed this way still ends through OnEnded,
        // with its last Commit and its report.
        myConnection->disconnectFromHost();
    }
}
