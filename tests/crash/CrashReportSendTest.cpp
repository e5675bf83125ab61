// Sending a crash report to a real HTTPS server on 127.0.0.1: the body the
// server reads back, how each kind of answer (or none) ends, and the report
// window around it.

#include "CrashTestSupport.h"

#include "TestSupport.h"
#include "common/Maker.h"
#include "crash/CrashReport.h"
#include "runtime/Dialogs.h"
#include "runtime/HTTPSocket.h"
#include "runtime/Localization.h"
#include "runtime/SpellChecker.h"
#include "ui/crash/WNDCrashReporter.h"
#include "widgets/controls/TextAreaUndo.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/platform/MacMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

QString Field(const QJsonObject& record, const QString& key) {
    const QJsonArray values = record.value(QStringLiteral("fields")).toObject().value(key).toArray();
    return values.size() == 1 ? values[0].toString() : QStringLiteral("<%1 values>").arg(values.size());
}

struct Outcome {
    bool done = false;
    bool accepted = false;
    QString text;
};

Outcome SendAndWait(CrashReportSender& sender, const CrashReportFields& fields, int timeoutMs = qvtest::kHangMs) {
    Outcome o;
    sender.OnAccepted = [&] { o.done = o.accepted = true; };
    sender.OnFailed = [&](const QString& text) {
        o.done = true;
        o.text = text;
    };
    sender.Send(fields);
    qvtest::WaitUntil([&] { return o.done; }, timeoutMs);
    sender.OnAccepted = nullptr;
    sender.OnFailed = nullptr;
    return o;
}

} // namespace

TEST(CrashReportSend, ServerReadsEveryFieldBackExactlyInOrder) {
    CrashReportServer server;
    ASSERT_TRUE(server.ok);
    QCoreApplication::setApplicationVersion(QStringLiteral("5.2.1"));
    CrashReportFields fields;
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
        server.UseMode(QString::fromLatin1(c.mode));
        CrashReportSender sender;
        sender.SetTimeOut(1500);
        const Outcome o = SendAndWait(sender, CrashReportFields());
        ASSERT_TRUE(o.done);
        EXPECT_EQ(o.accepted, c.accepted) << o.text.toStdString();
        EXPECT_FALSE(sender.IsSending());
        if (!c.accepted) {
            EXPECT_TRUE(o.text.startsWith(c.textStart)) << o.text.toStdString();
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
    const QString cut = CrashReport::RejectedText(500, emoji).section(QStringLiteral("\nResult: "), 1);
    EXPECT_EQ(cut, QStringLiteral("x") + QStringLiteral("\U0001F600").repeated(383) + QStringLiteral("..."));
    EXPECT_FALSE(CrashReport::IsAccepted(200, "unsuccessful"));
    EXPECT_FALSE(CrashReport::IsAccepted(503, "success"));
    EXPECT_TRUE(CrashReport::IsAccepted(201, "\r\n Success: stored"));
}

namespace {

class CrashWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok);
        Dialogs::ClearMessageLog();
        Dialogs::SetMessageResponder([this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            return answerYes ? Dialogs::Button::Action : Dialogs::Button::Cancel;
        });
        window = new WNDCrashReporter();
        window->sktReport->SetTimeOut(1500);
        window->txtCrashReport->SetText(QStringLiteral("Error Type: IOException\n\n-\n\nError Number: 0"));
        window->ShowWindow();
    }
    void TearDown() override {
        Dialogs::SetMessageResponder(nullptr);
        if (window) {
            window->CloseWindowNow(true);
        }
        qvtest::Pump(20);
    }

    CrashReportServer server;
    QPointer<WNDCrashReporter> window;
    QStringList messages;
    bool answerYes = true;
};

} // namespace

// Both text areas check spelling: a misspelt word is underlined, and its
// context menu offers the dictionary's guesses; choosing one replaces it.
TEST_F(CrashWindowTest, TextAreasUnderlineMisspeltWordsAndOfferGuesses) {
    ASSERT_TRUE(SpellChecker::Shared().IsAvailable()) << "the en_US hunspell dictionary is needed";
    QStringList offered;
    QString choice;
    MacMenu::SetPopUpForTesting([&](QMenu* menu, const QPoint&) -> QAction* {
        offered.clear();
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            offered << a->text();
            if (a->text() == choice && !chosen) {
                chosen = a;
            }
        }
        return chosen;
    });
    auto underlined = [](TextAreaUndo* area) {
        QStringList words;
        const QTextBlock block = area->document()->firstBlock();
        for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
                words << block.text().mid(r.start, r.length);
            }
        }
        return words;
    };
    for (TextAreaUndo* area : {window->txtActivity, window->txtCrashReport}) {
        area->SetText(QStringLiteral("It crashd when I saved"));
        EXPECT_EQ(underlined(area), QStringList{"crashd"});
        // A contextual click on the word with nothing selected.
        QTextCursor at = area->textCursor();
        at.setPosition(5);
        area->setTextCursor(at);
        const QPoint point = area->cursorRect(at).center();
        at.clearSelection();
        choice = QStringLiteral("crashed");
        QContextMenuEvent click(QContextMenuEvent::Mouse, point, area->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(area->viewport(), &click);
        EXPECT_TRUE(offered.contains("crashed")) << offered.join('|').toStdString();
        EXPECT_TRUE(offered.contains("Learn Spelling"));
        EXPECT_EQ(area->Text(), "It crashed when I saved");
        EXPECT_TRUE(underlined(area).isEmpty());
        // A correct word offers no guesses.
        QTextCursor saved = area->textCursor();
        saved.setPosition(18);
        saved.setPosition(23, QTextCursor::KeepAnchor);
        area->setTextCursor(saved);
        choice.clear();
        area->ShowPopup();
        EXPECT_FALSE(offered.contains("Learn Spelling")) << offered.join('|').toStdString();
    }
    // Ignored in one area, the word stays misspelt in the other.
    window->txtActivity->SetText(QStringLiteral("zorblat"));
    window->txtCrashReport->SetText(QStringLiteral("zorblat"));
    QTextCursor all = window->txtActivity->textCursor();
    all.select(QTextCursor::Document);
    window->txtActivity->setTextCursor(all);
    choice = QStringLiteral("Ignore Spelling");
    window->txtActivity->ShowPopup();
    EXPECT_TRUE(underlined(window->txtActivity).isEmpty());
    EXPECT_EQ(underlined(window->txtCrashReport), QStringList{"zorblat"});
    MacMenu::SetPopUpForTesting(nullptr);
}

TEST_F(CrashWindowTest, EmptyEMailAsksFirstAndNoSendsNothing) {
    answerYes = false;
    window->btnSubmitReport->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], CrashReport::NoEmailQuestion());
    EXPECT_TRUE(window->btnSubmitReport->isEnabled());
    qvtest::Pump(300);
    EXPECT_TRUE(server.Records().isEmpty());

    // One space counts as an address: no question.
    messages.clear();
    window->txtEMail->SetText(QStringLiteral(" "));
    window->btnSubmitReport->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(window->btnSubmitReport->isEnabled());
    EXPECT_FALSE(window->arwBusy->isHidden());
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; }));
    EXPECT_EQ(messages, QStringList{CrashReport::SuccessText()});
    EXPECT_EQ(server.Records().size(), 1);
}

TEST_F(CrashWindowTest, FailureKeepsTheWindowAndTheNextSubmitSendsTheEditedLog) {
    window->txtEMail->SetText(QStringLiteral("me@example.com"));
    server.UseMode(QStringLiteral("unsuccessful"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Report failed to be submitted!")));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->btnSubmitReport->isEnabled());
    EXPECT_TRUE(window->arwBusy->isHidden());

    window->txtCrashReport->SetText(QStringLiteral("edited by the user"));
    server.UseMode(QStringLiteral("success"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; }));
    const QList<QJsonObject> records = server.Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(Field(records[1], QStringLiteral("crashlog")).endsWith(QStringLiteral("\n\nedited by the user\n\n")));
}

TEST_F(CrashWindowTest, RejectionStallAndDropEachShowTheFailureBoxAndTheWindowSendsAgain) {
    window->txtEMail->SetText(QStringLiteral("me@example.com"));
    const QString failed = QStringLiteral("Report failed to be submitted!\n\nError Code: ");
    struct Case {
        const char* mode;
        QString box; // a pattern of the whole failure text
    };
    const QList<Case> cases = {
        {"error500", QRegularExpression::escape(failed + QStringLiteral("500\nResult: success..."))},
        {"stall", QRegularExpression::escape(failed + QString::number(HTTPSocket::kTimedOutCode))},
        // A connection closed without an answer is a socket error: a code, no reply.
        {"drop", QRegularExpression::escape(failed) + QStringLiteral("[1-9][0-9]*")},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        messages.clear();
        server.UseMode(QString::fromLatin1(c.mode));
        window->btnSubmitReport->click();
        ++sent;
        EXPECT_FALSE(window->btnSubmitReport->isEnabled());
        EXPECT_FALSE(window->arwBusy->isHidden());
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !messages.isEmpty(); }));
        qvtest::Pump(50);
        ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.box)).match(messages[0]).hasMatch())
            << messages[0].toStdString();
        // Back to editing: the window stays, the busy wheel stops, Submit works again.
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->IsClosing());
        EXPECT_TRUE(window->btnSubmitReport->isEnabled());
        EXPECT_TRUE(window->arwBusy->isHidden());
        EXPECT_FALSE(window->sktReport->IsSending());
        EXPECT_GE(server.Records().size(), sent);
    }
    messages.clear();
    server.UseMode(QStringLiteral("success"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; }));
    EXPECT_EQ(messages, QStringList{CrashReport::SuccessText()});
    const QList<QJsonObject> records = server.Records();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.last().value(QStringLiteral("path")).toString(),
              QStringLiteral("/success/autocrashreporter.php"));
}

TEST_F(CrashWindowTest, TheFailureBoxFollowsTheInstalledTranslation) {
    Localization::InstallTranslations(
        QString(), {{QStringLiteral("CrashReport.kReportFailedWithResult"),
                     QStringLiteral("Der Bericht wurde nicht gesendet!\n\nFehlercode: %1\nAntwort: %2")}});
    auto restore = qScopeGuard([] { Localization::ClearTranslations(); });
    window->txtEMail->SetText(QStringLiteral("me@example.com"));
    server.UseMode(QStringLiteral("error500"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Der Bericht wurde nicht gesendet!\n\nFehlercode: 500\nAntwort: success..."));
}

TEST_F(CrashWindowTest, DismissDuringASendShowsNothingLater) {
    window->txtEMail->SetText(QStringLiteral("me@example.com"));
    server.UseMode(QStringLiteral("slow"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !server.Records().isEmpty(); }));
    window->btnQuit->click();
    EXPECT_TRUE(!window || window->IsClosing());
    qvtest::Pump(2600);
    EXPECT_TRUE(messages.isEmpty());
}

TEST(CrashReportSend, APlainAddressIsRefusedBeforeAnyConnection) {
    qvtest::CountingListener listener;
    ASSERT_TRUE(listener.isListening());
    const auto restore = qScopeGuard([] { Maker::SetBaseUrlForTesting(QString()); });
    const QString port = listener.PortText();
    CrashReportFields fields;
    fields.name = QStringLiteral("Zoë");
    fields.email = QStringLiteral("zoe@example.com");
    for (const QString& base :
         {QStringLiteral("http://127.0.0.1:%1/success").arg(port), QStringLiteral("HTTP://localhost:%1").arg(port),
          QStringLiteral("ftp://127.0.0.1:%1").arg(port), QStringLiteral("//127.0.0.1:%1").arg(port),
          QStringLiteral("https://")}) {
        SCOPED_TRACE(base.toStdString());
        Maker::SetBaseUrlForTesting(base);
        CrashReportSender sender;
        const Outcome o = SendAndWait(sender, fields);
        ASSERT_TRUE(o.done);
        EXPECT_FALSE(o.accepted);
        EXPECT_EQ(o.text, CrashReport::InsecureAddressText());
        EXPECT_FALSE(sender.IsSending());
    }
    qvtest::Pump(200);
    EXPECT_EQ(listener.connections, 0);
    // Close before the refusal is told: nothing arrives.
    Maker::SetBaseUrlForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));
    CrashReportSender muted;
    bool told = false;
    muted.OnFailed = [&](const QString&) { told = true; };
    muted.Send(fields);
    muted.Close();
    qvtest::Pump(100);
    EXPECT_FALSE(told);
}
