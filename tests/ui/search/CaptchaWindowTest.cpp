#include "FakeHttpServer.h"
#include "SearchTestSupport.h"

#include "runtime/Dialogs.h"
#include "search/CaptchaSession.h"
#include "search/mOstrelle.h"
#include "ui/search/CaptchaWindows.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace searchtest;

namespace {

QByteArray Png() {
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray kBlockPage = "<html><body><img src=\"/sorry/image?id=1&amp;x=2\" border=1>"
                              "<form action=\"/sorry/check\" method=\"get\">"
                              "<input type=\"hidden\" name=\"continue\" value=\"/s?q=kw\">"
                              "<input type=\"text\" name=\"captcha\" size=12>"
                              "<input type=\"submit\" name=\"submit\" value=\"Submit\"></form></body></html>";

// A search engine that blocks the first query and takes the code "right".
struct BlockingEngine {
    FakeHttpServer server;
    QStringList codes;
    BlockingEngine() {
        server.handler = [this](const HttpRequest& r) {
            if (r.target.startsWith("/sorry/image")) {
                return FakeHttpServer::Response(200, {{"Content-Type", "image/png"}}, Png());
            }
            if (r.target.startsWith("/sorry/check")) {
                const QUrlQuery q(QUrl(QString::fromLatin1(r.target)).query());
                codes << q.queryItemValue(QStringLiteral("captcha"));
                if (q.queryItemValue(QStringLiteral("captcha")) == QLatin1String("right") &&
                    q.queryItemValue(QStringLiteral("continue"), QUrl::FullyDecoded) == QLatin1String("/s?q=kw")) {
                    return FakeHttpServer::Response(200, {{"Set-Cookie", "GDSESS=ok; path=/"}}, "thanks");
                }
                return FakeHttpServer::Response(503, {}, kBlockPage);
            }
            if (r.Header("Cookie") == "GDSESS=ok") {
                return FakeHttpServer::Response(200, {}, "<a href=\"http://r/\">result</a>");
            }
            return FakeHttpServer::Response(503, {}, kBlockPage);
        };
    }
};

// Plays the user: types each code in turn into the open CAPTCHA window, or
// presses Cancel when none is left.
// With a gate, the user answers only once it holds. Counts the windows seen
// and the most shown at once.
struct User {
    QStringList codes;
    QTimer timer;
    int windowsSeen = 0;
    int mostAtOnce = 0;
    std::function<bool()> gate;
    QPointer<CaptchaWindow> last;
    User(QStringList c) : codes(std::move(c)) {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            int shown = 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                shown += qobject_cast<CaptchaWindow*>(w) && w->isVisible();
            }
            mostAtOnce = std::max(mostAtOnce, shown);
            if (gate && !gate()) {
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* captcha = qobject_cast<CaptchaWindow*>(w);
                if (!captcha || !captcha->isVisible() || !captcha->IsReady()) {
                    continue;
                }
                if (captcha != last) {
                    last = captcha;
                    ++windowsSeen;
                }
                if (codes.isEmpty()) {
                    captcha->PBCancel->click();
                } else {
                    captcha->TFCode->setText(codes.takeFirst());
                    captcha->PBSend->click();
                }
            }
        });
        timer.start(20);
    }
};

class CaptchaWindowTest : public SearchSocketFixture {
protected:
    void SetUp() override {
        SearchSocketFixture::SetUp();
        CaptchaWindows::Install();
    }
};

TEST_F(CaptchaWindowTest, SolvedAfterAWrongCode) {
    BlockingEngine engine;
    const QString tpl = engine.server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Google Captcha"), tpl);
    User user({QStringLiteral("wrong"), QStringLiteral("right")});
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_EQ(engine.codes, (QStringList{QStringLiteral("wrong"), QStringLiteral("right")}));
    EXPECT_EQ(user.windowsSeen, 1); // the same window showed the new picture
    ASSERT_EQ(rec.finished.size(), 1) << rec.events.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(rec.finished[0].text.contains(QLatin1String("result")));
    EXPECT_EQ(mOstrelle::GetGoogleCookie(), QStringLiteral("GDSESS=ok"));
    qvtest::WaitUntil([&] { return user.last.isNull(); }); // the caller closed it
    EXPECT_TRUE(user.last.isNull());
}

TEST_F(CaptchaWindowTest, CancelledLeavesTheQueryFailed) {
    BlockingEngine engine;
    const QString tpl = engine.server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Google Cancel"), tpl);
    User user({});
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_TRUE(rec.finished.isEmpty());
    EXPECT_TRUE(rec.events.contains(QStringLiteral("error:503")));
    EXPECT_TRUE(engine.codes.isEmpty());
    EXPECT_EQ(mOstrelle::GetGoogleCookie(), QString());
}

TEST_F(CaptchaWindowTest, ThePictureAndTheCodeGoThroughTheSearchesProxy) {
    BlockingEngine engine;
    FakeHttpServer proxy;
    proxy.handler = [&](const HttpRequest& r) {
        // A proxy is asked for the whole address; the engine answers its path.
        HttpRequest direct = r;
        const QUrl url(QString::fromLatin1(r.target));
        direct.target = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).toLatin1();
        return engine.server.handler(direct);
    };
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.Port()).toLatin1());
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    const QString tpl = engine.server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Google Proxied"), tpl);
    User user({QStringLiteral("right")});
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    ASSERT_EQ(rec.finished.size(), 1) << rec.events.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(engine.server.requests.isEmpty()) << "nothing went to the engine directly";
    QStringList seen;
    for (const HttpRequest& r : proxy.requests) {
        seen << QUrl(QString::fromLatin1(r.target)).path();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/s"), QStringLiteral("/sorry/image"), QStringLiteral("/sorry/check"),
                                 QStringLiteral("/s")}));
}

// An engine whose definition names its CAPTCHA page: a wrong code brings the
// page back (a 200 answer there), which the window knows by the same marks and
// shows anew; the right code lets the query through.
TEST_F(CaptchaWindowTest, TheEnginesCaptchaPageComesBackAfterAWrongCode) {
    FakeHttpServer server;
    QStringList codes;
    bool solved = false;
    server.handler = [&](const HttpRequest& r) {
        if (r.target.startsWith("/captchaimg")) {
            return FakeHttpServer::Response(200, {{"Content-Type", "image/png"}}, Png());
        }
        if (r.target.startsWith("/showcaptcha")) {
            return FakeHttpServer::Response(200, {},
                                            "<img src=\"/captchaimg?k=1\"><form action=\"/checkcaptcha\" "
                                            "method=\"get\"><input type=\"hidden\" name=\"key\" value=\"k1\">"
                                            "<input type=\"text\" name=\"rep\"></form>");
        }
        if (r.target.startsWith("/checkcaptcha")) {
            const QUrlQuery q(QUrl(QString::fromLatin1(r.target)).query());
            codes << q.queryItemValue(QStringLiteral("rep"));
            solved = q.queryItemValue(QStringLiteral("rep")) == QLatin1String("right");
            return solved ? FakeHttpServer::Response(200, {{"Set-Cookie", "spravka=ok; path=/"}}, "thanks")
                          : FakeHttpServer::Response(302, {{"Location", "/showcaptcha?retpath=again"}});
        }
        if (r.Header("Cookie").contains("spravka=ok")) {
            return FakeHttpServer::Response(200, {}, "<a href=\"http://r/\">result</a>");
        }
        return FakeHttpServer::Response(
            302, {{"Set-Cookie", "spravka=abc; path=/"}, {"Location", "/showcaptcha?retpath=first"}});
    };
    const QString tpl = server.Url(QStringLiteral("/yandsearch?text=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Yandex Window"), tpl, QStringLiteral("showcaptcha?"));
    User user({QStringLiteral("wrong"), QStringLiteral("right")});
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_EQ(codes, (QStringList{QStringLiteral("wrong"), QStringLiteral("right")}));
    EXPECT_EQ(user.windowsSeen, 1); // the same window showed the page again
    ASSERT_EQ(rec.finished.size(), 1) << rec.events.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(rec.finished[0].text.contains(QLatin1String("result")));
    EXPECT_EQ(mOstrelle::GetYandexCookie(), QStringLiteral("spravka=ok"));
}

// Several queries in flight meet the engine's block: one window asks, once,
// while the others wait for it (no window over a window, no failure box of
// their own); the code it took lets every query through, and a query that
// went out before the code was accepted and is blocked after it goes again
// with the new cookie, unasked.
TEST_F(CaptchaWindowTest, OneWindowAsksForEveryQueryInFlight) {
    BlockingEngine engine;
    int blocked = 0;
    bool lateHeld = false;
    const auto blocking = engine.server.handler;
    engine.server.handler = [&](const HttpRequest& r) {
        if (r.target.startsWith("/s?q=late") && !lateHeld) {
            lateHeld = true;
            return QByteArray(); // answered by the test, after the code
        }
        const QByteArray answer = blocking(r);
        blocked += r.target.startsWith("/s?") && answer.startsWith("HTTP/1.1 503");
        return answer;
    };
    const QString tpl = engine.server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Google Several"), tpl);
    Dialogs::ClearMessageLog();
    User user({QStringLiteral("right")});
    // The code is typed only once all three queries have been blocked.
    user.gate = [&] { return blocked >= 3; };
    const QStringList keywords = {QStringLiteral("kw1"), QStringLiteral("kw2"), QStringLiteral("kw3"),
                                  QStringLiteral("late")};
    std::vector<std::unique_ptr<SESocket>> sockets;
    std::vector<std::unique_ptr<Recorder>> recs;
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        sockets.push_back(std::make_unique<SESocket>());
        recs.push_back(std::make_unique<Recorder>(*sockets.back()));
    }
    for (size_t i = 0; i < sockets.size(); ++i) {
        sockets[i]->GetNextItem(Query(id, keywords[int(i)], tpl));
    }
    const auto done = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (recs[i]->done == 0) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(qvtest::WaitUntil([&] { return done(0, 3); }));
    EXPECT_EQ(user.windowsSeen, 1);
    EXPECT_EQ(user.mostAtOnce, 1) << "a window opened over another";
    EXPECT_EQ(engine.codes, QStringList{QStringLiteral("right")}) << "one answer";
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(recs[i]->finished.size(), 1) << recs[i]->events.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(recs[i]->finished[0].text.contains(QLatin1String("result")));
    }
    // The query sent before the code, blocked after it.
    ASSERT_TRUE(lateHeld);
    ASSERT_TRUE(engine.server.AnswerSilent(0, FakeHttpServer::Response(503, {}, kBlockPage)));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return done(3, 4); }));
    ASSERT_EQ(recs[3]->finished.size(), 1) << recs[3]->events.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(recs[3]->finished[0].text.contains(QLatin1String("result")));
    EXPECT_EQ(user.windowsSeen, 1) << "asked again after the code was accepted";
    EXPECT_EQ(engine.codes.size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Dialogs::MessageLog().first().message.toStdString();
}

TEST(CaptchaForm, ReadsPictureFormAndFields) {
    const CaptchaForm f =
        CaptchaForm::FromPage(QString::fromLatin1(kBlockPage), QStringLiteral("http://h:81/sorry/?c=1"));
    EXPECT_EQ(f.imageUrl, QStringLiteral("http://h:81/sorry/image?id=1&x=2"));
    EXPECT_EQ(f.action, QStringLiteral("http://h:81/sorry/check"));
    EXPECT_EQ(f.method, QStringLiteral("GET"));
    EXPECT_EQ(f.codeField, QStringLiteral("captcha"));
    EXPECT_EQ(f.Encoded(QStringLiteral("a b&c")), QByteArray("continue=%2Fs%3Fq%3Dkw&submit=Submit&captcha=a%20b%26c"));
    // Only http and https addresses are followed.
    const CaptchaForm bad = CaptchaForm::FromPage(
        QStringLiteral("<img src=\"javascript:alert(1)\"><form action=\"file:///etc/passwd\"><input name=x></form>"),
        QStringLiteral("http://h/"));
    EXPECT_TRUE(bad.imageUrl.isEmpty());
    EXPECT_TRUE(bad.action.isEmpty());
    EXPECT_FALSE(bad.IsUsable());
}

} // namespace
