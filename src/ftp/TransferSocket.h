#pragma once
// TransferSocket: one FTP data connection. It moves the bytes of one
// FTPTransfer between the server and a local file or memory, converts line ends
// in text mode, and reports to its FTPSocket: UpdateTransfer (progress),
// UpdateFile (after each write to the local file), TransferCompleted (all data
// moved) and TransferFailed (a local file could not be read or written, or a
// transfer into memory outgrew its limit).
//
// Passive: it connects to the control connection's peer at the port the server
// named. Active: it listens and accepts one connection, from the control peer's
// address only. When the login asked for protected transfers, the connection is
// switched to TLS as the client (with the control connection's session and
// trust settings) before any byte of the transfer moves.
//
// Uploads go out one chunk of the buffer size at a time; the next chunk is
// read once at most one chunk still waits to leave. Downloads to a file are appended
// whenever the buffer size has gathered, and once more at the end. The local
// file stays open for the whole transfer, and the socket is read through one
// buffer that is reused, so a long transfer allocates nothing per chunk.

#include "ftp/FTPCommand.h"

#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>
#include <memory>

class FTPSocket;
class QSslSocket;

class TransferSocket : public QObject {
    Q_OBJECT
public:
    struct Settings {
        qint64 bufferSize = 102400;
        bool protect = false;                // TLS on the data connection
        QSslConfiguration ssl;               // trust and the control connection's session
        QString verifyName;                  // the host name the certificate must carry
        QHostAddress peer;                   // the only address allowed to connect (active mode)
        qint64 maxMemory = 64 * 1024 * 1024; // limit of a transfer into memory
    };

    TransferSocket(const FTPTransferPtr& transfer, FTPSocket* owner, const Settings& settings);
    ~TransferSocket() override;

    // Passive mode: connects to the address and port.
    void ConnectTo(const QHostAddress& address, quint16 port);
    // Active mode: listens on the local address; answers false when it cannot.
    bool Listen(const QHostAddress& local);
    quint16 ListeningPort() const;

    // The server has answered the transfer command with 125 or 150: an upload
    // may start sending (a server may open an active connection before it
    // reads the command, and drop bytes that arrive that early).
    void ServerReady();
    // Closes the connection; bytes received and not yet written go to the file.
    void Abort();
    // Closes the connection at once, writing nothing more (a local failure).
    void Kill();
    // Closes the connection politely (the server sees the end of the data).
    void Close();

private:
    void Adopt(QSslSocket* socket);
    void OnConnected();
    void Ready();
    void OnReadyRead();
    void OnBytesWritten(qint64 bytes);
    void CheckSendComplete();
    void OnEnded();
    void SendPass(bool first);
    void EndOfSource();
    void ReadAvailable();
    void Process(const char* received, qsizetype size);
    bool Commit(bool final);
    bool OpenFile(QIODevice::OpenMode mode);
    void CloseFile();
    void Finish();
    void Fail(const QString& message);

    FTPTransferPtr myTransfer;
    FTPSocket* mySocket = nullptr;
    Settings mySettings;
    QSslSocket* myConnection = nullptr;
    QTcpServer* myServer = nullptr;
    double currentProgress = 0;
    qint64 currentOffset = 0;
    QByteArray myBuffer;           // received bytes not yet written (or the whole transfer into memory)
    QByteArray myChunk;            // the reused read buffer (socket reads and upload chunks)
    std::unique_ptr<QFile> myFile; // the local file, open for the transfer
    bool myConnected = false;
    QByteArray myData;
    qsizetype myDataOffset = 0; // an upload from memory: where the next chunk starts
    bool myTrailer = false;     // text upload: the last chunk ended with CR
    bool myPendingCR = false;   // text download: a CR waits for a possible LF
    bool myAwaitingSend = false;
    bool myAtEnd = false; // the source is read to its end; waiting for the last bytes to leave
    bool myDone = false;
    bool myFirstPass = true;
    bool myServerReady = false;
};

// A listener that hands the accepted descriptor over untouched, so the
// connection can be checked and then made a TLS socket.
class TransferListener : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
Q_SIGNALS:
    void Accepted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { Q_EMIT Accepted(descriptor); }
};
