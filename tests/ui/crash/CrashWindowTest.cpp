// The crash report window around the sending: spelling in its text areas,
// the e-mail question, failures that keep the window and the edited log sent
// again, the failure box in the installed translation, and a dismiss during a
// send. The server is the real one of tests/crash.

#include "CrashTestSupport.h"

#include "Context.h"
#include "Session.h"
#include "TestSupport.h"
#include "crash/CrashReport.h"
#include "runtime/Dialogs.h"
#include "runtime/HTTPSocket.h"
#include "runtime/Localization.h"
#include "runtime/SpellChecker.h"
#include "ui/crash/WNDCrashReporter.h"
#include "widgets/controls/TextAreaUndo.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/platform/MacMenu.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

class CrashWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok);
        Dialogs::ClearMessageLog();
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            return answerYes ? Dialogs::Button::Action : Dialogs::Button::Cancel;
        });
        window = new WNDCrashReporter();
        // A sound answer is waited for as long as a busy machine takes; only
        // the stalling peer's case sets a short limit (which it meets by
        // construction).
        window->sktReport->SetTimeOut(qvtest::kHangMs);
        window->txtCrashReport->SetText(QStringLiteral("Error Type: IOException\n\n-\n\nError Number: 0"));
        window->ShowWindow();
    }
    void TearDown() override {
        session.AnswerMessages(nullptr);
        if (window) {
            window->CloseWindowNow(true);
        }
        qvtest::Pump(20);
    }

    qvtest::Session session;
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
    const qvtest::Context context([&](AppContext& c) {
        c.popUpChoice = [&](const QStringList& items) {
            offered = items;
            return qvtest::ItemOf(items, choice);
        };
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
        window->sktReport->SetTimeOut(QByteArray(c.mode) == "stall" ? 1500 : qvtest::kHangMs);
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
    window->sktReport->SetTimeOut(qvtest::kHangMs);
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

// Every control of the window, on each page of its tab panel, is read by a
// screen reader by what it shows: a field by the caption painted above it
// (the report's text by its page's caption, its page's only words), a button
// by its caption, the busy wheel by what it tells; and the keyboard reaches
// none that reads by no name.
TEST_F(CrashWindowTest, EveryControlOnEachPageIsReadByWhatItShows) {
    const auto name = [](QWidget* w) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name).trimmed() : QStringLiteral("(no interface)");
    };
    const auto caption = [](const QLabel* l) { return l->text().remove(QLatin1Char('&')).trimmed(); };
    QTabWidget* tabs = window->tabCrashReporter;
    const struct {
        QWidget* control;
        QString shown;
    } controls[] = {
        {window->txtName, caption(window->lblSmallBoldInfo[0])},
        {window->txtEMail, caption(window->lblSmallBoldInfo[1])},
        {window->txtActivity, caption(window->lblSmallBoldInfo[2]).remove(QLatin1Char(':'))},
        {window->txtCrashReport, tabs->tabText(tabs->indexOf(window->txtCrashReport->parentWidget()))},
        {window->btnQuit, window->btnQuit->text()},
        {window->btnSubmitReport, window->btnSubmitReport->text()},
        {window->arwBusy, QStringLiteral("Sending the report")},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control->metaObject()->className());
        ASSERT_FALSE(c.shown.isEmpty());
        EXPECT_EQ(name(c.control).toStdString(), c.shown.toStdString());
    }
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                qobject_cast<QAbstractScrollArea*>(w->parentWidget()) == nullptr) {
                EXPECT_FALSE(name(w).isEmpty()) << "page " << tabs->tabText(page).toStdString() << ": "
                                                << w->metaObject()->className() << " reads by no name";
            }
        }
    }
}
