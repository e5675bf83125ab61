#pragma once
// A small HTTP(S) server on 127.0.0.1 for the search tests: it records every
// request it gets, raw, and answers through a handler. An empty answer keeps
// the connection open and silent (a server that never answers), until the
// test answers it (AnswerSilent).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace qvtest {
class Context;
}

struct HttpRequest {
    QByteArray raw;         // the request as received, head and body
    QByteArray requestLine; // "GET /x HTTP/1.1"
    QByteArray method;
    QByteArray target; // as on the request line
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray Header(const QByteArray& name) const;
    bool HasHeader(const QByteArray& name) const;
    QList<QByteArray> HeaderNames() const;
};

class FakeHttpServer : public QTcpServer {
    Q_OBJECT
public:
    // With a certificate and key the server speaks TLS.
    explicit FakeHttpServer(const QSslCertificate& cert = QSslCertificate(), const QSslKey& key = QSslKey());
    ~FakeHttpServer() override;

    quint16 Port() const { return serverPort(); }
    QString Url(const QString& path) const;

    std::function<QByteArray(const HttpRequest&)> handler;
    // A server that answers late: the handler's answer is held back until
    // this says it may go (asked every 5 ms); unset, it goes at once.
    std::function<bool()> answerWhen;
    QList<HttpRequest> requests;
    // The connections left silent by an empty answer, in order.
    QList<QPointer<QTcpSocket>> silent;
    // Answers the silent connection at `index` now; false when it is gone.
    bool AnswerSilent(int index, const QByteArray& answer);

    // An HTTPS server whose throwaway authority (made in `folder`) is the
    // only one trusted, standing in as the maker's site of the application
    // context for as long as `context` keeps the change: the peer of the
    // engine definitions' update. Null when the certificates could not be
    // made.
    static std::unique_ptr<FakeHttpServer> MakerSite(const QString& folder, qvtest::Context& context);

    // A whole answer: status line, headers (Content-Length added) and body.
    static QByteArray Response(int status, const QList<QPair<QByteArray, QByteArray>>& headers = {},
                               const QByteArray& body = {});

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate cert_;
    QSslKey key_;
};

// A throwaway certificate authority and a server certificate for 127.0.0.1 and
// localhost, made with the openssl tool in a temporary folder.
struct TestCertificates {
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
    bool ok = false;
    static TestCertificates Make(const QString& folder);
};
