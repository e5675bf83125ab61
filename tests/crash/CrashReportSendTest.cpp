// Sending a crash report to a real HTTPS server on 127.0.0.1: the body the
// server reads back and how each kind of answer (or none) ends. The report
// window around it is tested in tests/ui/crash.

#include "CrashTestSupport.h"

#include "Context.h"
#include "TestSupport.h"
#include "crash/CrashReport.h"
#include "runtime/HTTPSocket.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// done stays false if neither callback came before the wait ran out, which keeps "no answer" apart
// from a refusal. text is set on failure only.
struct Outcome {
    bool done = false;
    bool accepted = false;
    QString text;
};

// Sends one report and runs until the sender tells its result or timeoutMs passes. Both callbacks
// are set before Send(), so no answer can be missed.
Outcome SendAndWait(CrashReportSender& sender, const CrashReportFields& fields, int timeoutMs = qvtest::kHangMs) {
    Outcome o;
    sender.OnAccepted = [&] { o.done = o.accepted = true; };
    sender.OnFailure = [&](const Failures::Failure& failure) {
        o.done = true;
        o.text = failure.Text();
    };
    sender.Send(fields);
    qvtest::WaitUntil([&] { return o.done; }, timeoutMs);
    // The callbacks hold a reference to the local o. They are cleared before returning, since the
    // sender outlives this call and a late answer would write to an object that is gone.
    sender.OnAccepted = nullptr;
    sender.OnFailure = nullptr;
    return o;
}

} // namespace

TEST(CrashReportSend, ServerReadsEveryFieldBackExactlyInOrder) {
    CrashReportServer server;
    ASSERT_TRUE(server.ok);
    // Set before sending, because the report's appversion field is checked against it below.
    QCoreApplication::setApplicationVersion(QStringLiteral("5.2.1"));
    CrashReportFields fields;
    // The values carry what form encoding could lose: & and = separate fields, a bare + decodes to
    // a space, and a literal %20 must not turn into one. Accents, a leading space and all three
    // line endings (CR LF, CR, LF) must also survive.
    fields.name = QStringLiteral("Zoë Ångström & Co = 1+1");
    fields.email = QStringLiteral(" a+b@example.com");
    fields.message = QStringLiteral("Clicked Check\r\nthen waited\rand\nquit %20 ;?#");
    fields.crashLog =
        CrashReport::CrashLog(Date::FromTotalSeconds(3413445339.0),
                              QStringLiteral("Error Type: IOException\n\n-\n0 quorvane main + 12\n\nError Number: -3"));
    CrashReportSender sender;
    const Outcome o = SendAndWait(sender, fields);
    EXPECT_TRUE(o.accepted) << o.text.toStdString();
    const QList<QJsonObject> records = server.Records();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject& r = records[0];
    EXPECT_EQ(r.value(QStringLiteral("path")).toString(), QStringLiteral("/success/autocrashreporter.php"));
    EXPECT_EQ(r.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/x-www-form-urlencoded"));
    // Joined in the order the server lists them, so a field that is missing, extra or moved fails
    // the comparison.
    QStringList keys;
    for (const QJsonValue& k : r.value(QStringLiteral("keys")).toArray()) {
        keys << k.toString();
    }
    EXPECT_EQ(keys.join(QLatin1Char(',')),
              QStringLiteral("method,appname,appversion,sysversion,name,email,message,crashlog"));
    EXPECT_EQ(Field(r, QStringLiteral("method")), QStringLiteral("get"));
    EXPECT_EQ(Field(r, QStringLiteral("appname")), QStringLiteral("Quorvane"));
    EXPECT_EQ(Field(r, QStringLiteral("appversion")), QStringLiteral("5.2.1"));
    EXPECT_EQ(Field(r, QStringLiteral("sysversion")), CrashReport::SystemVersion());
    EXPECT_EQ(Field(r, QStringLiteral("name")), fields.name);
    EXPECT_EQ(Field(r, QStringLiteral("email")), fields.email);
    EXPECT_EQ(Field(r, QStringLiteral("message")), fields.message);
    EXPECT_EQ(Field(r, QStringLiteral("crashlog")), fields.crashLog);
    // CrashLog() puts the build date and a blank line before the text it is given, and two line
    // breaks after it. The check is on the local value, which the line above has already matched
    // with what the server read.
    EXPECT_TRUE(fields.crashLog.startsWith(QStringLiteral("Build Date: ") +
                                           Date::FromTotalSeconds(3413445339.0).LongDate() +
                                           QStringLiteral("\n\nError Type: ")));
    EXPECT_TRUE(fields.crashLog.endsWith(QStringLiteral("Error Number: -3\n\n")));
}

TEST(CrashReportSend, EmptyFieldsStillSendTheirKeys) {
    CrashReportServer server;
    ASSERT_TRUE(server.ok);
    CrashReportSender sender;
    EXPECT_TRUE(SendAndWait(sender, CrashReportFields()).accepted);
    const QList<QJsonObject> records = server.Records();
    ASSERT_EQ(records.size(), 1);
    for (const char* key : {"name", "email", "message", "crashlog"}) {
        // Qt treats a null and an empty QString as equal, so this asks only for empty content.
        EXPECT_EQ(Field(records[0], QString::fromLatin1(key)), QString()) << key;
    }
}

TEST(CrashReportSend, EachAnswerEndsAsItShould) {
    CrashReportServer server;
    ASSERT_TRUE(server.ok);
    struct Case {
        const char* mode;
        bool accepted;
        QString textStart; // of the failure message
    };
    // Acceptance needs both a good status and a reply that starts with success: error500 sends the
    // right word with the wrong status, and unsuccessful merely contains the word. Where the rest
    // of the message is not fixed, textStart stops early, as for drop, which names no code.
    const QList<Case> cases = {
        {"success", true, {}},
        {"caps", true, {}},
        {"unsuccessful", false,
         QStringLiteral("Report failed to be submitted!\n\nError Code: 200\nResult: unsuccessful...")},
        {"error500", false, QStringLiteral("Report failed to be submitted!\n\nError Code: 500\nResult: success...")},
        {"garbage", false, QStringLiteral("Report failed to be submitted!\n\nError Code: 200\nResult: ")},
        {"stall", false,
         QStringLiteral("Report failed to be submitted!\n\nError Code: ") + QString::number(HTTPSocket::kTimedOutCode)},
        {"drop", false, QStringLiteral("Report failed to be submitted!\n\nError Code: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The server is shared by all cases, so its mode is switched before each send; the sender
        // is new each time and carries nothing over.
        server.UseMode(QString::fromLatin1(c.mode));
        CrashReportSender sender;
        // Only the stalling peer meets the limit, by construction.
        sender.SetTimeOut(QByteArray(c.mode) == "stall" ? 1500 : qvtest::kHangMs);
        const Outcome o = SendAndWait(sender, CrashReportFields());
        ASSERT_TRUE(o.done);
        EXPECT_EQ(o.accepted, c.accepted) << o.text.toStdString();
        // A finished report, accepted or not, must leave the sender idle.
        EXPECT_FALSE(sender.IsSending());
        if (!c.accepted) {
            EXPECT_TRUE(o.text.startsWith(c.textStart)) << o.text.toStdString();
            // Everything after the first separator, so a reply containing the same words would
            // still be measured whole. The 3 allows for the dots added to it.
            const QString result = o.text.section(QStringLiteral("\nResult: "), 1);
            EXPECT_LE(result.size(), CrashReport::kShownReplyChars + 3);
        }
    }
}

TEST(CrashReportSend, LongReplyIsCutTo768Characters) {
    const QString text = CrashReport::RejectedText(404, QByteArray(5000, 'x'));
    EXPECT_EQ(text, QStringLiteral("Report failed to be submitted!\n\nError Code: 404\nResult: ") +
                        QString(768, QLatin1Char('x')) + QStringLiteral("..."));
    // A character beyond the 16-bit range at the cut is left out whole, never
    // shown as half of itself.
    const QByteArray emoji = "x" + QByteArray("\xf0\x9f\x98\x80").repeated(400);
    // The limit counts UTF-16 units, and each emoji takes two. The leading x shifts them: 1 + 383
    // * 2 = 767, so unit 768 would be the first half of emoji 384, and the text ends at 767
    // instead. Without the x, 384 emoji would fit exactly and the cut would split nothing.
    const QString cut = CrashReport::RejectedText(500, emoji).section(QStringLiteral("\nResult: "), 1);
    EXPECT_EQ(cut, QStringLiteral("x") + QStringLiteral("\U0001F600").repeated(383) + QStringLiteral("..."));
    // The word must open the reply, and a good word cannot make up for status 503. Leading white
    // space, letter case and trailing text do not matter, and 201 serves as well as 200.
    EXPECT_FALSE(CrashReport::IsAccepted(200, "unsuccessful"));
    EXPECT_FALSE(CrashReport::IsAccepted(503, "success"));
    EXPECT_TRUE(CrashReport::IsAccepted(201, "\r\n Success: stored"));
}

TEST(CrashReportSend, APlainAddressIsRefusedBeforeAnyConnection) {
    // A real listener on the port used by the addresses below, so an attempt to connect would be
    // counted.
    qvtest::CountingListener listener;
    ASSERT_TRUE(listener.isListening());
    qvtest::Context context;
    const QString port = listener.PortText();
    CrashReportFields fields;
    fields.name = QStringLiteral("Zoë");
    fields.email = QStringLiteral("zoe@example.com");
    // Besides plain http, this covers an upper-case scheme, another scheme, no scheme at all, and
    // https without a host. All must end with the same message.
    for (const QString& base :
         {QStringLiteral("http://127.0.0.1:%1/success").arg(port), QStringLiteral("HTTP://localhost:%1").arg(port),
          QStringLiteral("ftp://127.0.0.1:%1").arg(port), QStringLiteral("//127.0.0.1:%1").arg(port),
          QStringLiteral("https://")}) {
        SCOPED_TRACE(base.toStdString());
        context.Change([&](AppContext& c) { c.makerBase = base; });
        CrashReportSender sender;
        const Outcome o = SendAndWait(sender, fields);
        ASSERT_TRUE(o.done);
        EXPECT_FALSE(o.accepted);
        EXPECT_EQ(o.text, CrashReport::InsecureAddressText());
        EXPECT_FALSE(sender.IsSending());
    }
    // Connections arrive through the event loop, so it runs a little longer before the count is
    // read; otherwise a late one would go unseen.
    qvtest::Pump(200);
    EXPECT_EQ(listener.connections, 0);
    // Close before the refusal is told: nothing arrives.
    context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("http://127.0.0.1:%1").arg(port); });
    CrashReportSender muted;
    bool told = false;
    muted.OnFailure = [&](const Failures::Failure&) { told = true; };
    // The refusal is told from the event loop, not from inside Send(), which leaves room for
    // Close() to stop it. OnFailure stays set throughout, so the silence is due to Close() alone.
    muted.Send(fields);
    muted.Close();
    qvtest::Pump(100);
    EXPECT_FALSE(told);
}
