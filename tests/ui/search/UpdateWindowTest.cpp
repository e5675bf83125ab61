#include "Context.h"
#include "FakeHttpServer.h"
#include "SearchTestSupport.h"

#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Thread.h"
#include "search/SEXMLParser.h"
#include "search/XMLUpdaterStrings.h"
#include "ui/search/WNDUpdateSearchEngines.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace searchtest;

namespace {

QByteArray DefinitionsDocument(int count, const QString& prefix) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<searchengines version=\"1.1\">\n";
    for (int i = 0; i < count; ++i) {
        xml += "<item><name>" + (prefix + QString::number(i + 1)).toUtf8() + "</name><url>" +
               QByteArray("https://engine.example/search?q=[^0]&first=[^3]").toBase64() + "</url><parsecode>" +
               QByteArray("<a href=\"(.*?)\">(.*?)</a>").toBase64() +
               "</parsecode><country>Testland</country><type>keyword</type></item>\n";
    }
    return xml + "</searchengines>\n";
}

class UpdateWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenDatabase(session);
        server = FakeHttpServer::MakerSite(dir.path(), context);
        ASSERT_TRUE(server);
    }
    void TearDown() override {
        if (WNDUpdateSearchEngines* w = WNDUpdateSearchEngines::Peek()) {
            w->CloseWindowNow();
            qvtest::WaitUntil([] { return WNDUpdateSearchEngines::Peek() == nullptr; });
        }
        session.End();
        context.Reset();
        server.reset();
    }
    qvtest::Session session;
    QString Status() const { return window->LBLStatus->text(); }
    bool WaitForStatus(const QString& text, int ms = qvtest::kHangMs) {
        return qvtest::WaitUntil([&] { return window && Status() == text; }, ms);
    }

    QTemporaryDir dir;
    qvtest::Context context;
    std::unique_ptr<FakeHttpServer> server;
    QPointer<WNDUpdateSearchEngines> window;
};

TEST_F(UpdateWindowTest, UpdateOverHttpsBringsTheEnginesTheCheckNeeds) {
    server->handler = [](const HttpRequest&) {
        return FakeHttpServer::Response(200, {{"Content-Type", "text/xml"}}, DefinitionsDocument(20, "Engine "));
    };
    ASSERT_LT(EngineCount(), 50);
    window = WNDUpdateSearchEngines::Show();
    EXPECT_EQ(WNDUpdateSearchEngines::Show(), window.data()); // one instance
    EXPECT_EQ(Status(), QStringLiteral("Waiting..."));
    EXPECT_TRUE(server->requests.isEmpty()); // opening starts nothing
    Dialogs::ClearMessageLog();
    const double before = Clock::Now().TotalSeconds();
    window->PushButton1->click();
    EXPECT_FALSE(window->PushButton1->isEnabled());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return window.isNull(); })) << "the window closes itself";

    ASSERT_EQ(server->requests.size(), 1);
    EXPECT_EQ(server->requests[0].requestLine, QByteArray("GET /quorvane_searchengines.php HTTP/1.1"));
    EXPECT_EQ(server->requests[0].Header("User-Agent"), QByteArray("tellmoor-software-quorvane/1.0"));
    EXPECT_GT(EngineCount(), 49);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    const Dialogs::MessageRequest& msg = Dialogs::MessageLog()[0];
    EXPECT_EQ(msg.message, QStringLiteral("Your search engine scripts have been updated."));
    EXPECT_TRUE(msg.explanation.contains(QLatin1String("Engine 6\n")));
    EXPECT_FALSE(msg.explanation.contains(QLatin1String("Engine 7\n")));
    EXPECT_TRUE(msg.explanation.endsWith(QLatin1String("14 more")));
    // Stored on the 1904 scale, as the time of the update.
    const double stored = Preferences::DoubleValue(QStringLiteral("ses_updated"), 0);
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, Clock::Now().TotalSeconds());
    EXPECT_NEAR(stored, Date().TotalSeconds(), 30);
    EXPECT_GT(stored, Date(2020, 1, 1).TotalSeconds());
}

TEST_F(UpdateWindowTest, CertificatesAreAlwaysVerified) {
    context.Change([](AppContext& c) { c.trustedAuthorities.clear(); });
    window = WNDUpdateSearchEngines::Show();
    window->PushButton1->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Status().startsWith(QLatin1String("Connection Error: ")); }));
    EXPECT_TRUE(window->PushButton1->isEnabled());
}

TEST_F(UpdateWindowTest, FailuresLeaveTheWindowOpen) {
    struct Case {
        const char* name;
        QByteArray answer; // empty: the server stays silent
        QString status;
    } cases[] = {
        {"404", FakeHttpServer::Response(404, {}, "gone"),
         QStringLiteral("Error downloading scripts: The requested URL could not be found.")},
        {"503", FakeHttpServer::Response(503, {}, "busy"), QStringLiteral("Error downloading scripts: 503")},
        {"error root",
         FakeHttpServer::Response(200, {}, "<error><message>a</message><message>Try later.</message></error>"),
         QStringLiteral("Error updating search engines: Try later.")},
        {"version", FakeHttpServer::Response(200, {}, "<searchengines version=\"1.0\"/>"),
         QStringLiteral("Error updating search engines: ") + XMLUpdaterStrings::kXMLDialogVersionTooOld()},
        {"silent", QByteArray(), QStringLiteral("Connection timed out")},
    };
    window = WNDUpdateSearchEngines::Show();
    const int engines = EngineCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the silent server should reach the time-out, even on a busy machine.
        window->TimeOutMs = c.answer.isEmpty() ? 300 : qvtest::kHangMs;
        server->handler = [&](const HttpRequest&) { return c.answer; };
        window->PushButton1->click();
        ASSERT_TRUE(WaitForStatus(c.status)) << Status().toStdString();
        qvtest::Pump(50);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->PushButton1->isEnabled()); // Update again works
        EXPECT_EQ(Status(), c.status);
        // The bar is empty again: no busy indicator left running, no part shown done.
        EXPECT_GT(window->ProgressBar1->maximum(), 0);
        EXPECT_EQ(window->ProgressBar1->value(), 0);
    }
    EXPECT_EQ(EngineCount(), engines);
    EXPECT_EQ(Preferences::DoubleValue(QStringLiteral("ses_updated"), -1), -1);
}

TEST_F(UpdateWindowTest, AnAnswerThatIsNoXmlIsShownOverTheWindow) {
    server->handler = [](const HttpRequest&) {
        return FakeHttpServer::Response(200, {{"Content-Type", "text/xml"}},
                                        "<searchengines version=\"1.1\">\n<item>\n</searchengines>");
    };
    window = WNDUpdateSearchEngines::Show();
    const int engines = EngineCount();
    Dialogs::ClearMessageLog();
    window->PushButton1->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !Dialogs::MessageLog().isEmpty(); }));
    ASSERT_TRUE(WaitForStatus(XMLUpdaterStrings::kXMLDialogErrorUpdatingScripts().arg(QString())))
        << Status().toStdString();
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_FALSE(Dialogs::MessageLog()[0].message.isEmpty());
    EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(QLatin1String("Line: 3")));
    EXPECT_EQ(Dialogs::MessageLog()[0].parent, window.data());
    // Update works again once the parser's run has ended.
    EXPECT_TRUE(qvtest::WaitUntil([&] { return window->PushButton1->isEnabled(); }));
    EXPECT_EQ(EngineCount(), engines);
}

TEST_F(UpdateWindowTest, CancelAbandonsTheRequest) {
    server->handler = [](const HttpRequest&) { return QByteArray(); };
    window = WNDUpdateSearchEngines::Show();
    window->PushButton1->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !server->requests.isEmpty(); }));
    window->PushButton2->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return window.isNull(); }));
    // A fresh window starts over.
    window = WNDUpdateSearchEngines::Show();
    EXPECT_EQ(Status(), QStringLiteral("Waiting..."));
    // The cancel key is Cancel.
    QTest::keyClick(window->PushButton1, Qt::Key_Escape);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return window.isNull(); }));
}

TEST_F(UpdateWindowTest, CancelDuringTheMergeLetsItFinish) {
    server->handler = [](const HttpRequest&) {
        return FakeHttpServer::Response(200, {}, DefinitionsDocument(200, "Many "));
    };
    const int before = EngineCount();
    Thread::SetTimeSliceMs(0); // every yield gives the event loop its turn
    window = WNDUpdateSearchEngines::Show();
    window->PushButton1->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return window->Parser->IsRunning(); }));
    EXPECT_FALSE(window->CloseWindowNow()); // refused while the merge runs...
    EXPECT_FALSE(window->PushButton1->isEnabled());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return window.isNull(); })); // ...then closed
    Thread::SetTimeSliceMs(10);
    EXPECT_EQ(EngineCount(), before + 200);
    EXPECT_GT(Preferences::DoubleValue(QStringLiteral("ses_updated"), 0), 0);
}

TEST_F(UpdateWindowTest, AnUnreachableServerOffersTheDefinitionsThatCameWithTheProgram) {
    // Nothing listens on the maker's port.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("https://127.0.0.1:%1").arg(closedPort); });
    ASSERT_TRUE(QFile::exists(WNDUpdateSearchEngines::ShippedDefinitionsFile()));
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        Dialogs::ClearMessageLog();
        session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
            return r.message.contains(QLatin1String("could not be reached")) && !accept ? Dialogs::Button::Cancel
                                                                                        : Dialogs::Button::Action;
        });
        const int before = EngineCount();
        window = WNDUpdateSearchEngines::Show();
        window->PushButton1->click();
        if (!accept) {
            ASSERT_TRUE(qvtest::WaitUntil([&] { return !Dialogs::MessageLog().isEmpty(); }));
            qvtest::Pump(50);
            EXPECT_TRUE(Status().startsWith(QLatin1String("Connection Error: "))) << Status().toStdString();
            EXPECT_TRUE(window->PushButton1->isEnabled());
            EXPECT_EQ(EngineCount(), before);
            window->CloseWindowNow();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return window.isNull(); }));
            continue;
        }
        ASSERT_TRUE(qvtest::WaitUntil([&] { return window.isNull(); }));
        EXPECT_GT(EngineCount(), 49);
        ASSERT_EQ(Dialogs::MessageLog().size(), 2);
        EXPECT_EQ(Dialogs::MessageLog()[0].message,
                  QStringLiteral("The search engine server could not be reached. Use the search engine scripts that "
                                 "came with Quorvane?"));
        EXPECT_EQ(Dialogs::MessageLog()[1].message, QStringLiteral("Your search engine scripts have been updated."));
        const Dialogs::MessageRequest& done = Dialogs::MessageLog()[1];
        EXPECT_TRUE(done.explanation.startsWith(
            QStringLiteral("These search engine scripts came with Quorvane, not from the search engine server.")));
        // The box says once that the scripts were updated, and still names
        // the engines the shipped file added.
        const QString shown = done.message + QLatin1Char('\n') + done.explanation;
        EXPECT_EQ(shown.count(QLatin1String("updated")), 1) << shown.toStdString();
        EXPECT_TRUE(done.explanation.contains(XMLUpdaterStrings::kXMLAsWellSearchEngines())) << shown.toStdString();
    }
}

TEST(UpdateWindowText, SuccessMessageListsSixNames) {
    auto names = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) {
            out << QStringLiteral("E%1").arg(i);
        }
        return out;
    };
    const QString head = XMLUpdaterStrings::kXMLSearchEngineScriptsUpdated();
    EXPECT_EQ(WNDUpdateSearchEngines::SuccessMessage({}), head);
    const QString six = WNDUpdateSearchEngines::SuccessMessage(names(6));
    EXPECT_EQ(six, head + QStringLiteral("\n\n") + XMLUpdaterStrings::kXMLAsWellSearchEngines() +
                       QStringLiteral("\n\nE1\nE2\nE3\nE4\nE5\nE6\n"));
    const QString seven = WNDUpdateSearchEngines::SuccessMessage(names(7));
    EXPECT_TRUE(seven.endsWith(QLatin1String("E6\n1 more")));
    EXPECT_FALSE(seven.contains(QLatin1String("E7")));
}

} // namespace
