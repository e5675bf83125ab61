/*
 * Plays the remote side for the search tests. Each accepted connection gathers bytes until one
 * whole request is in, stores it in `requests`, then writes the handler's answer and closes, or
 * parks the socket in `silent` when that answer is empty. All of it runs in Qt signal handlers, so
 * nothing moves until the test runs the event loop. The certificate half drives the openssl tool
 * to make an authority and a server certificate, and MakerSite joins both halves into an HTTPS
 * server that the application context trusts.
 */
#include "FakeHttpServer.h"

#include "Context.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

// The first match wins, so a repeated header is seen in full only through `headers`. A missing
// header and one with an empty value both come back empty; HasHeader tells them apart.
QByteArray HttpRequest::Header(const QByteArray& name) const {
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            return h.second;
        }
    }
    return {};
}

bool HttpRequest::HasHeader(const QByteArray& name) const {
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Names keep the spelling and order in which they arrived, and repeats stay.
QList<QByteArray> HttpRequest::HeaderNames() const {
    QList<QByteArray> out;
    for (const auto& h : headers) {
        out << h.first;
    }
    return out;
}

// Port 0 lets the system pick a free port, so several servers can run side by side; the choice is
// read back through Port().
FakeHttpServer::FakeHttpServer(const QSslCertificate& cert, const QSslKey& key) : cert_(cert), key_(key) {
    listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer() {
    close();
}

QString FakeHttpServer::Url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(cert_.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(Port())
        .arg(path);
}

// The reason phrase is the word "Status" for every code. Response(404, {}, "no") starts with
// "HTTP/1.1 404 Status" and carries Content-Length: 2. "Connection: close" matches the server,
// which serves one request per connection.
QByteArray FakeHttpServer::Response(int status, const QList<QPair<QByteArray, QByteArray>>& headers,
                                    const QByteArray& body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    for (const auto& h : headers) {
        out += h.first + ": " + h.second + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return out;
}

void FakeHttpServer::incomingConnection(qintptr descriptor) {
    QTcpSocket* sock = nullptr;
    if (!cert_.isNull()) {
        auto* ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(descriptor);
        // Certificate and key must be in place before the handshake starts. After it, readyRead
        // delivers decrypted bytes, so the code below serves both kinds of socket.
        ssl->setLocalCertificate(cert_);
        ssl->setPrivateKey(key_);
        ssl->startServerEncryption();
        sock = ssl;
    } else {
        sock = new QTcpSocket(this);
        sock->setSocketDescriptor(descriptor);
    }
    // A request can arrive in several pieces, so its bytes and the answered flag must outlive one
    // readyRead. The lambda shares them, and they go when the socket does.
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
    connect(sock, &QTcpSocket::readyRead, this, [this, sock, buffer, answered] {
        *buffer += sock->readAll();
        if (*answered) {
            return;
        }
        const int end = int(buffer->indexOf("\r\n\r\n"));
        if (end < 0) {
            return;
        }
        HttpRequest req;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. value() yields an empty array for a missing part, so a malformed request line
        // does not index out of range.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        req.requestLine = lines.value(0).trimmed();
        const QList<QByteArray> parts = req.requestLine.split(' ');
        req.method = parts.value(0);
        req.target = parts.value(1);
        qint64 length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = int(line.indexOf(':'));
            if (colon > 0) {
                req.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
                if (line.left(colon).compare("Content-Length", Qt::CaseInsensitive) == 0) {
                    length = line.mid(colon + 1).trimmed().toLongLong();
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n". A head of 60 bytes with Content-Length 18 needs 82
        // bytes; until then the next readyRead parses again from the start. Without the header the
        // body counts as empty.
        if (buffer->size() < end + 4 + length) {
            return;
        }
        req.body = buffer->mid(end + 4, length);
        req.raw = buffer->left(end + 4 + length);
        *answered = true;
        // Recorded before the handler runs, so a handler can count the current request too.
        requests.append(req);
        const QByteArray answer = handler ? handler(req) : Response(200, {}, "ok");
        if (answer.isEmpty()) {
            silent << sock;
            return;
        }
        if (!answerWhen || answerWhen()) {
            sock->write(answer);
            sock->disconnectFromHost();
            return;
        }
        // As a child of the socket the timer dies with it, so a client that leaves early is never
        // written to.
        auto* later = new QTimer(sock);
        connect(later, &QTimer::timeout, sock, [this, sock, later, answer] {
            if (answerWhen && !answerWhen()) {
                return;
            }
            // Stopped first, because the socket may live on while it closes and a second tick
            // would write the answer again.
            later->stop();
            sock->write(answer);
            sock->disconnectFromHost();
        });
        later->start(5);
    });
}

// An index out of range or a deleted socket reads as null, and the state check catches one still
// closing. Entries are not removed, so the indexes of the others stay valid.
bool FakeHttpServer::AnswerSilent(int index, const QByteArray& answer) {
    QTcpSocket* sock = silent.value(index);
    if (!sock || sock->state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    sock->write(answer);
    sock->disconnectFromHost();
    return true;
}

TestCertificates TestCertificates::Make(const QString& folder) {
    TestCertificates out;
    const QString openssl = qvtest::RequireTool(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        return out;
    }
    QDir().mkpath(folder);
    auto path = [&](const char* name) { return folder + u'/' + QLatin1String(name); };
    QFile ext(path("ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly)) {
        return out;
    }
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    // Closing flushes the text to disk, where openssl reads it in the last step.
    ext.close();
    // "-nodes" leaves the keys unencrypted, so no passphrase is asked for, here or when QSslKey
    // loads one.
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QByteArray err;
    // Each step needs the files of the one before: the authority, the server's request, then the
    // signing. The chain stops at the first failure and `ok` stays false.
    if (qvtest::RunProgram(openssl,
                           QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                               QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"),
                                           path("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                           QStringLiteral("-subj"), QStringLiteral("/CN=Quorvane Test CA")},
                           nullptr, &err) != 0 ||
        qvtest::RunProgram(openssl,
                           QStringList{QStringLiteral("req")} + ec +
                               QStringList{QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"),
                                           path("server.csr"), QStringLiteral("-subj"),
                                           QStringLiteral("/CN=127.0.0.1")},
                           nullptr, &err) != 0 ||
        qvtest::RunProgram(openssl,
                           {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
                            QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
                            QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), path("server.pem"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), path("ext.cnf")},
                           nullptr, &err) != 0) {
        qWarning() << "openssl failed:" << err;
        return out;
    }
    // An unreadable file gives empty bytes and so a null certificate or key, which the `ok` test
    // below catches.
    auto read = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    out.ca = QSslCertificate(read(path("ca.pem")));
    out.server = QSslCertificate(read(path("server.pem")));
    out.key = QSslKey(read(path("server.key")), QSsl::Ec);
    out.ok = !out.ca.isNull() && !out.server.isNull() && !out.key.isNull();
    return out;
}

std::unique_ptr<FakeHttpServer> FakeHttpServer::MakerSite(const QString& folder, qvtest::Context& context) {
    const TestCertificates certs = TestCertificates::Make(folder);
    if (!certs.ok) {
        return nullptr;
    }
    auto server = std::make_unique<FakeHttpServer>(certs.server, certs.key);
    // The server has to be listening already, since its port goes into the address. The authority
    // is what gets trusted; the server's certificate is accepted because that authority signed it.
    context.Change([&](AppContext& c) {
        c.makerBase = QStringLiteral("https://127.0.0.1:%1").arg(server->Port());
        c.trustedAuthorities = certs.ca.toPem();
    });
    return server;
}
