/*
 * Drives socketGoogleAPI against a TrafficPeer whose mode selects the answer, and checks which
 * events come back, what was sent and what was shown. The fixture hooks a Recorder to the socket's
 * callbacks; Exchange starts a call, runs the event loop until an event arrives and returns the
 * recorded list. Most tests therefore set a mode, make a call and compare events. The token stays
 * in the socket between exchanges, so the feed tests sign in first.
 */
#include "Context.h"
#include "TestSupport.h"
#include "TrafficPeer.h"

#include "analytics/AnalyticsService.h"
#include "analytics/socketGoogleAPI.h"
#include "runtime/Dialogs.h"
#include "ui/analytics/TrafficProgress.h"
#include "ui/analytics/WNDGAProgress.h"

#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>
#include <gtest/gtest.h>

namespace {

// Every event the socket raised, in order, as "Event" or "Event: text".
struct Recorder {
    // The handlers capture this Recorder's address, so it must not move, and must not die while
    // the socket can still raise an event.
    explicit Recorder(socketGoogleAPI& s) {
        s.OnAuthenticationSuccess = [this] { events << QStringLiteral("AuthenticationSuccess"); };
        s.OnAuthenticationError = [this] { events << QStringLiteral("AuthenticationError"); };
        s.OnParseAccountDetails = [this](const QString& t) { events << QStringLiteral("ParseAccountDetails: ") + t; };
        s.OnCustomError = [this](const QString& t) { events << QStringLiteral("CustomError: ") + t; };
        s.OnKeywordsFound = [this](const QString& t) { events << QStringLiteral("KeywordsFound: ") + t; };
        s.OnCancelled = [this] { events << QStringLiteral("Cancelled"); };
    }
    QStringList events;
};

class SocketFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so no test goes on with a peer
    // that did not come up.
    void SetUp() override {
        ASSERT_TRUE(peer.ok);
        socket.userName = QStringLiteral("owner@example.test");
        // The ampersand and the space become %26 and %20 when percent-encoded, so the plain and
        // the encoded form differ and the password test has to look for both.
        socket.password = QStringLiteral("s3cret&pass word");
        // Holds for the tests that call the socket directly; Exchange replaces it with the peer's
        // own value.
        socket.TimeOutMs = 1500;
        // The socket's own box, as the windows that own one show it.
        socket.OnFailure = [](const Failures::Failure& failure) { Dialogs::ShowFailure(failure); };
        // The log is reached through static calls and outlives a single test, so messages of an
        // earlier one would spoil the counts.
        Dialogs::ClearMessageLog();
    }
    // Closing first and pumping afterwards lets leftover deliveries run while the socket and the
    // recorder still exist.
    void TearDown() override {
        socket.Close();
        qvtest::Pump(5);
    }
    // Runs one exchange and waits for its event, then a little longer for a second one.
    QStringList Exchange(const std::function<void()>& start, int ms = qvtest::kHangMs) {
        recorder.events.clear();
        socket.TimeOutMs = peer.SocketTimeOutMs();
        start();
        // Events have to come later, from the event loop; otherwise an owner's handler would run
        // before its own call had returned.
        EXPECT_TRUE(recorder.events.isEmpty()) << "an event was raised from inside the call";
        // The result of the wait is not checked here: on a time-out the list is returned empty,
        // and the caller's comparison fails.
        qvtest::WaitUntil([&] { return !recorder.events.isEmpty(); }, ms);
        qvtest::Pump(100);
        return recorder.events;
    }
    // The peer stays in the "ok" mode afterwards, so a test that wants another answer switches the
    // mode after this call.
    void SignIn() {
        peer.UseMode(QStringLiteral("ok"));
        ASSERT_EQ(Exchange([&] { socket.Authenticate(); }), QStringList{QStringLiteral("AuthenticationSuccess")});
    }

    // Members are built in this order and destroyed in reverse: the peer outlasts the socket, and
    // the recorder, which needs the socket to hook into, goes before it.
    TrafficPeer peer;
    socketGoogleAPI socket;
    Recorder recorder{socket};
};

} // namespace

TEST_F(SocketFixture, EachSignInAnswerEndsInExactlyOneEvent) {
    struct Case {
        const char* mode;
        // Compared as a prefix, so a case may give only the beginning of a long text.
        QString event;
        bool message; // the service's error message was shown
    };
    const QString transport = QStringLiteral("CustomError: ") + socketGoogleAPI::TransportErrorText();
    // Both 401 and 403 count as refused credentials, while a 400 passes on the service's own error
    // code. A redirect is reported as status 302 and not followed. Only the cases without a usable
    // answer, "drop" and "stall", also show a message.
    const Case cases[] = {
        {"ok", QStringLiteral("AuthenticationSuccess"), false},
        {"noauth", QStringLiteral("AuthenticationSuccess"), false},
        {"401", QStringLiteral("AuthenticationError"), false},
        {"403", QStringLiteral("AuthenticationError"), false},
        {"400", QStringLiteral("CustomError: CaptchaRequired"), false},
        {"500", QStringLiteral("CustomError: Google Analytics answered with an unexpected status (500)."), false},
        {"redirect", QStringLiteral("CustomError: Google Analytics answered with an unexpected status (302)."), false},
        {"drop", transport, true},
        {"stall", transport, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        peer.UseMode(QString::fromLatin1(c.mode));
        Dialogs::ClearMessageLog();
        const QStringList events = Exchange([&] { socket.Authenticate(); });
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(events.size(), 1) << events.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(events[0].startsWith(c.event)) << events[0].toStdString();
        EXPECT_EQ(Dialogs::MessageLog().size(), c.message ? 1 : 0);
        // The second condition keeps the index off an empty log when the count above has already
        // failed.
        if (c.message && !Dialogs::MessageLog().isEmpty()) {
            EXPECT_EQ(Dialogs::MessageLog()[0].message, socketGoogleAPI::TransportErrorText());
        }
    }
    // The token of the last accepted sign-in is kept; one without an Auth line keeps none.
    peer.UseMode(QStringLiteral("noauth"));
    Exchange([&] { socket.Authenticate(); });
    EXPECT_FALSE(socket.HasToken());
    SignIn();
    EXPECT_TRUE(socket.HasToken());
}

TEST_F(SocketFixture, ThePasswordLeavesOnlyInTheSignInBody) {
    SignIn();
    Exchange([&] { socket.GetAccountFeed(); });
    Exchange([&] { socket.GetKeywordsFeed(QStringLiteral("ga:1001"), QDate()); });
    const QList<QJsonObject> records = peer.Records();
    // One record per request in the order sent: sign-in, account feed, keywords feed. The indexes
    // below rely on it.
    ASSERT_EQ(records.size(), 3);
    const QString password = QStringLiteral("s3cret&pass word");
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(password));
    EXPECT_EQ(records[0][QStringLiteral("method")].toString(), QStringLiteral("POST"));
    EXPECT_TRUE(records[0][QStringLiteral("body")].toString().contains(encoded));
    for (const QJsonObject& r : records) {
        // The headers are turned into one JSON text, so that names and values are searched
        // together with the path.
        const QString outside = r[QStringLiteral("path")].toString() +
                                QString::fromUtf8(QJsonDocument(r[QStringLiteral("headers")].toObject()).toJson());
        // The first part of the password has no character that needs encoding, so searching for it
        // alone also catches other spellings, such as one with the space written as a plus sign.
        EXPECT_FALSE(outside.contains(password) || outside.contains(encoded) ||
                     outside.contains(QStringLiteral("s3cret")))
            << outside.toStdString();
    }
    // The feeds carry the token, and the sign-in none.
    EXPECT_FALSE(records[0][QStringLiteral("headers")].toObject().contains(QStringLiteral("Authorization")));
    EXPECT_EQ(records[1][QStringLiteral("headers")].toObject()[QStringLiteral("Authorization")].toString(),
              QStringLiteral("GoogleLogin auth=TOKEN-1"));
    // Nothing of the password is on screen either.
    for (const Dialogs::MessageRequest& m : Dialogs::MessageLog()) {
        EXPECT_FALSE((m.message + m.explanation).contains(QStringLiteral("s3cret")));
    }
}

TEST_F(SocketFixture, EachFeedAnswerEndsInExactlyOneEvent) {
    SignIn();
    // The expected text is the fixture file itself: the event must hand the answer over unchanged,
    // not merely report that one came.
    const QString accounts = [] {
        QFile f(QStringLiteral(QV_ANALYTICS_TEST_DIR "/fixtures/accounts.xml"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }();
    EXPECT_EQ(Exchange([&] { socket.GetAccountFeed(); }),
              QStringList{QStringLiteral("ParseAccountDetails: ") + accounts});
    // The same exchange also leaves the parsed account in the socket, so no separate parsing call
    // is needed.
    EXPECT_EQ(socket.LastAccount().profiles.size(), 4);
    QStringList visits = Exchange([&] { socket.GetKeywordsFeed(QStringLiteral("ga:1002"), QDate()); });
    ASSERT_EQ(visits.size(), 1);
    EXPECT_TRUE(visits[0].startsWith(QStringLiteral("KeywordsFound: <?xml")));

    struct Case {
        const char* mode;
        QString event;
    };
    const QString transport = QStringLiteral("CustomError: ") + socketGoogleAPI::TransportErrorText();
    const Case cases[] = {
        {"feed400", QStringLiteral("CustomError: InvalidParameter")},
        {"feed500", QStringLiteral("CustomError: Google Analytics answered with an unexpected status (500).")},
        {"huge", transport},      // past the 8 MiB cap
        {"feedstall", transport}, // the inactivity time-out
        // An answer that is no feed never reaches the owner as one.
        {"malformed", QStringLiteral("CustomError: The answer of Google Analytics could not be read: ")},
        {"bomb", QStringLiteral("CustomError: The answer of Google Analytics could not be read: The answer declares")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        peer.UseMode(QString::fromLatin1(c.mode));
        const QStringList events = Exchange([&] { socket.GetAccountFeed(); });
        ASSERT_EQ(events.size(), 1) << events.join(QStringLiteral(" / ")).toStdString();
        // Cut to 200 characters, because an event may carry a whole answer and would flood the
        // failure output.
        EXPECT_TRUE(events[0].startsWith(c.event)) << events[0].left(200).toStdString();
    }
    // A refused token.
    socket.SignOut();
    // The peer answers normally again, so the error below stems from the sign-out and not from the
    // last case's mode.
    peer.UseMode(QStringLiteral("ok"));
    EXPECT_EQ(Exchange([&] { socket.GetKeywordsFeed(QStringLiteral("ga:1001"), QDate()); }),
              QStringList{QStringLiteral("CustomError: Bad Authentication Token")});
}

TEST_F(SocketFixture, AnUntrustedPeerOrAPlainAddressIsRefused) {
    // A certificate from another authority: refused like any transport error.
    qvtest::Context context([&](AppContext& c) { c.trustedAuthorities = peer.OtherAuthority(); });
    QStringList events = Exchange([&] { socket.Authenticate(); });
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("CustomError: ") + socketGoogleAPI::TransportErrorText()));
    peer.Trust();
    EXPECT_TRUE(peer.Records().isEmpty()); // nothing reached the peer

    // A plain address: nothing is sent.
    context.Change([&](AppContext& c) { c.analyticsBase = QStringLiteral("http://localhost:%1/ok").arg(peer.Port()); });
    // Host and port are still the peer's; the scheme is what the socket has to object to.
    events = Exchange([&] { socket.Authenticate(); });
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].contains(QStringLiteral("not a secure (https) address")));
    // Records add up over a test, so an empty list covers both attempts.
    EXPECT_TRUE(peer.Records().isEmpty());
}

TEST_F(SocketFixture, CancelInTheProgressWindowEndsTheExchangeWithoutAnEvent) {
    TrafficProgress progress{&socket};
    peer.UseMode(QStringLiteral("stall"));
    recorder.events.clear();
    // Called directly and not through Exchange, which would wait for an event that a stalled
    // sign-in does not raise until its time-out.
    socket.Authenticate();
    // The window is there as soon as the call returns, before the event loop has run.
    ASSERT_NE(progress.Window(), nullptr);
    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_FALSE(progress.Window()->lblStatus()->text().contains(QStringLiteral("s3cret")));
    qvtest::Pump(200);
    progress.Window()->btnCancel()->click();
    // The click does all its work at once: the window is gone and the socket idle without any
    // pumping.
    EXPECT_EQ(progress.Window(), nullptr);
    EXPECT_FALSE(socket.IsBusy());
    qvtest::Pump(2500); // past the time-out the stalled exchange would have had
    // Cancelled stands alone: no transport error follows it, and the message log below stays empty
    // too.
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("Cancelled")});
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());

    // Closing the window is Cancel too; Done closes it after an answer.
    socket.Authenticate();
    ASSERT_NE(progress.Window(), nullptr);
    progress.Window()->close();
    EXPECT_EQ(progress.Window(), nullptr);
    peer.UseMode(QStringLiteral("ok"));
    // Drops what closing the window recorded, so that the wait below ends on the new sign-in's
    // event.
    recorder.events.clear();
    socket.Authenticate();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !recorder.events.isEmpty(); }));
    EXPECT_NE(progress.Window(), nullptr); // the owner decides when it closes
    socket.Done();
    EXPECT_EQ(progress.Window(), nullptr);
}

TEST_F(SocketFixture, NothingArrivesAfterCloseOrDestruction) {
    peer.UseMode(QStringLiteral("ok"));
    recorder.events.clear();
    socket.Authenticate();
    // Unlike Cancel, Close is silent: the recorder would also have kept a Cancelled event.
    socket.Close();
    qvtest::Pump(1500);
    EXPECT_TRUE(recorder.events.isEmpty());

    // Declared outside the block because the handlers refer to it and it is read after the socket
    // is gone.
    bool raised = false;
    {
        socketGoogleAPI transient;
        transient.OnAuthenticationSuccess = [&] { raised = true; };
        transient.OnCustomError = [&](const QString&) { raised = true; };
        // The socket is destroyed right after this, with its exchange just started and the event
        // loop not yet run.
        transient.Authenticate();
    }
    qvtest::Pump(1500);
    EXPECT_FALSE(raised);
}
