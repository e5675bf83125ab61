#pragma once
// A search engine on 127.0.0.1 for the rank-check tests. It answers
// GET /<engine>?q=<keyword>&start=<n> with a page of ten results
//   <a class="r" href="URL">TITLE</a>
// where the website under test stands at the position its script gives; other
// positions are other sites unless `addresses` names one. Engines whose name
// starts with "fail" answer 500; "silent" never answers; "onepage" answers the
// first page and never a later one; "captcha" answers 503
// until a cookie is sent; "xml" answers in the web-service format whose results
// give the title before the address (the seeded expression E reads it). `padding` bytes of
// markup without results make a page as large as a real one. Engines whose name starts
// with "huge" answer `hugeUnit` repeated to `hugeBytes` (a hostile page of cheap matches).
// `layout`, when set, makes an ordinary HTML page's body of its result lines.
//
// It serves from the thread it was made in; a benchmark makes it in a thread
// of its own so that the check's event loop does not serve the pages.

#include "common/Messenger.h"
#include "prefs/Preferences.h"

#include <QHash>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

class FakeEngine : public QObject {
public:
    // engine → keyword → position of the site (absent: not listed).
    QHash<QString, QHash<QString, int>> positions;
    QString siteUrl = QStringLiteral("http://www.alpha.test/landing");
    int resultsPerQuery = 100; // how many results the engine has in all
    // engine → keyword → position → address listed there (overrides the above)
    QHash<QString, QHash<QString, QMap<int, QString>>> addresses;
    int padding = 0;
    QByteArray hugeUnit = "<a class=\"r\" href=\"http://cheap.example/\">x</a>";
    qsizetype hugeBytes = 30 * 1024 * 1024;
    // (engine, keyword) → pages asked for
    QMap<QPair<QString, QString>, int> pagesAsked;
    // The result lines ("<a …>…</a>\n", in order) → the page's body.
    std::function<QByteArray(const QList<QByteArray>&)> layout;
    QList<QByteArray> requests;

    FakeEngine() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Serve(s); });
            }
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    // The page of the "huge" engines, made once (call it before timing anything).
    const QByteArray& HugePage() {
        if (hugePage_.isEmpty()) {
            hugePage_ = hugeUnit.repeated(std::max<qsizetype>(1, hugeBytes / std::max<qsizetype>(1, hugeUnit.size())));
        }
        return hugePage_;
    }
    QString Template(const QString& engine) const {
        return QStringLiteral("http://127.0.0.1:%1/%2?q=[^0]&start=[^4]").arg(Port()).arg(engine);
    }
    static QString Expression() { return QStringLiteral("<a class=\"r\" href=\"([^\"]+)\">(.*?)</a>"); }

private:
    void Serve(QTcpSocket* s) {
        QByteArray& buffer = buffers_[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n")) {
            return;
        }
        requests.append(buffer);
        const QByteArray line = buffer.left(buffer.indexOf("\r\n"));
        const QByteArray target = line.split(' ').value(1);
        const bool hasCookie = buffer.contains("\r\nCookie:");
        buffers_.remove(s);
        const QUrl url(QStringLiteral("http://x") + QString::fromLatin1(target));
        const QString engine = url.path().mid(1);
        const QUrlQuery query(url);
        const QString keyword = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).replace('+', ' ');
        const int start = query.queryItemValue(QStringLiteral("start")).toInt();
        pagesAsked[{engine, keyword}]++;
        if (engine.startsWith(QLatin1String("silent")) || (engine.startsWith(QLatin1String("onepage")) && start > 0)) {
            return; // never answers
        }
        if (engine.startsWith(QLatin1String("fail"))) {
            Reply(s, 500, "<html>server error</html>");
            return;
        }
        if (engine.startsWith(QLatin1String("huge"))) {
            Reply(s, 200, HugePage());
            return;
        }
        if (engine.startsWith(QLatin1String("captcha")) && !hasCookie) {
            Reply(s, 503, "<html>unusual traffic</html>");
            return;
        }
        const bool xml = engine.startsWith(QLatin1String("xml"));
        QByteArray page = xml ? "<web:SearchResponse><web:Results>" : "<html><body>";
        QList<QByteArray> lines;
        const int sitePosition = positions.value(engine).value(keyword, -1);
        const QMap<int, QString> listed = addresses.value(engine).value(keyword);
        for (int p = start + 1; p <= std::min(start + 10, resultsPerQuery); ++p) {
            const QString href =
                listed.contains(p) ? listed.value(p)
                : p == sitePosition
                    ? siteUrl
                    : QStringLiteral("http://other%1.example/%2").arg(p).arg(QString(keyword).replace(' ', '-'));
            if (xml) {
                page += QStringLiteral("<web:WebResult><web:Title>Result %1</web:Title><web:Description>About it"
                                       "</web:Description><web:Url>%2</web:URL><web:DisplayUrl>x</web:DisplayUrl>"
                                       "</web:WebResult>\n")
                            .arg(p)
                            .arg(href)
                            .toUtf8();
                continue;
            }
            lines << QStringLiteral("<a class=\"r\" href=\"%1\">Result <b>%2</b> &amp; more</a>\n")
                         .arg(href)
                         .arg(p)
                         .toUtf8();
            page += lines.last();
            if (padding > 0) {
                page += "<div class=\"s\">" + QByteArray(padding / 10, 'x') + "</div>\n";
            }
        }
        page += xml ? "</web:Results></web:SearchResponse>" : "</body></html>";
        Reply(s, 200, layout && !xml ? layout(lines) : page);
    }
    void Reply(QTcpSocket* s, int status, const QByteArray& body) {
        QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/html; charset=utf-8\r\n";
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        s->write(r);
        s->flush();
        s->disconnectFromHost();
    }
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QByteArray hugePage_;
};

// The preferences of the check tests, in the test's own run of the program
// (which starts with an empty store): no pauses.
inline void ResetCheckPreferencesWithoutPauses() {
    for (const char* key :
         {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay", "Random_Seconds_Connection_Delay"}) {
        Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
    }
}

// Counts the "rank-check-done" messages of the rank-check window.
struct CheckDoneReceiver : messenger {
    int done = 0;
    std::function<void()> onDone;
    bool SendMessage(const QString& message, const QVariant&) override {
        if (messenger::Is(message, "rank-check-done")) {
            ++done;
            if (onDone) {
                onDone();
            }
        }
        return false;
    }
};
