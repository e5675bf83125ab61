// Handing a domain to Namescout over D-Bus, against a real peer on a bus of
// the test's own: running, started by the bus, absent, answering an error,
// and stalling.

#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTimer>
#include <optional>

namespace {

struct Answer {
    NamescoutRequest::Outcome outcome;
    QString error;
};

std::optional<Answer> Send(const QString& domain, const NamescoutRequest::Route& route, int waitMs = qvtest::kHangMs) {
    std::optional<Answer> answer;
    NamescoutRequest::AddDomain(
        domain,
        [&](NamescoutRequest::Outcome o, const QString& e) {
            answer = Answer{o, e};
        },
        route);
    qvtest::WaitUntil([&] { return answer.has_value(); }, waitMs);
    return answer;
}

TEST(NamescoutRequest, ReachesTheRunningProgramWithTheDomain) {
    PrivateBus bus;
    bus.RunPeer(QStringLiteral("record"));
    const auto answer = Send(QStringLiteral("example.com"), bus.Route());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, NamescoutRequest::Outcome::Added) << qPrintable(answer->error);
    // A name as the world writes it arrives unchanged.
    ASSERT_TRUE(Send(QStringLiteral("o'brien-\u00e9t\u00e9.net"), bus.Route()));
    EXPECT_EQ(bus.Received(),
              (QStringList{QStringLiteral("example.com"), QStringLiteral("o'brien-\u00e9t\u00e9.net")}));
}

TEST(NamescoutRequest, TheBusStartsAProgramThatIsNotRunning) {
    PrivateBus bus;
    bus.MakeActivatable(QStringLiteral("record"));
    // Starting the program is what is tested, not the time-out, which a busy
    // machine starting a Python peer could pass.
    const auto answer = Send(QStringLiteral("b.example.com"), bus.Route(qvtest::kHangMs));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, NamescoutRequest::Outcome::Added) << qPrintable(answer->error);
    EXPECT_EQ(bus.Received(), QStringList{QStringLiteral("b.example.com")});
}

TEST(NamescoutRequest, WithoutTheProgramNothingIsSent) {
    PrivateBus bus;
    // A call that waited for the absent program would take all of its
    // time-out; the answer that it is not there comes far sooner, on any machine.
    QElapsedTimer timer;
    timer.start();
    const auto answer = Send(QStringLiteral("example.com"), bus.Route(qvtest::kHangMs));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, NamescoutRequest::Outcome::NotFound);
    EXPECT_LT(timer.elapsed(), qvtest::kHangMs / 2) << "nothing should wait for an absent program";

    // No bus at all is the same.
    const NamescoutRequest::Route nowhere{[] { return QDBusConnection(QStringLiteral("no-such-connection")); },
                                          qvtest::kHangMs};
    const auto none = Send(QStringLiteral("example.com"), nowhere);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->outcome, NamescoutRequest::Outcome::NotFound);
}

TEST(NamescoutRequest, AnErrorAnswerAndASilentProgramAreFailures) {
    {
        PrivateBus bus;
        bus.RunPeer(QStringLiteral("error"));
        const auto answer = Send(QStringLiteral("example.com"), bus.Route());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, NamescoutRequest::Outcome::Failed);
        EXPECT_TRUE(answer->error.contains(QStringLiteral("NotSupported"))) << qPrintable(answer->error);
    }
    {
        PrivateBus bus;
        bus.RunPeer(QStringLiteral("stall"));
        bool uiRan = false;
        QObject timerContext;
        QTimer::singleShot(100, &timerContext, [&] { uiRan = true; });
        const auto answer = Send(QStringLiteral("example.com"), bus.Route(400));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, NamescoutRequest::Outcome::Failed);
        EXPECT_TRUE(answer->error.contains(QStringLiteral("NoReply"))) << qPrintable(answer->error);
        EXPECT_TRUE(uiRan) << "the event loop must keep running while Namescout is silent";
        EXPECT_EQ(bus.Received(), QStringList{QStringLiteral("example.com")});
    }
}

} // namespace
