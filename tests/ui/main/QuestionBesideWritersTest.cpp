// A question of the main window stays open while other work of the program
// writes the file: the engine definitions' update (Update Search Engines
// against a local HTTPS server that answers while the question is open)
// stores what it calls updated, and the keyword rename writes what the user
// answered, each whole; read by another connection.

#include "Context.h"
#include "FakeHttpServer.h"
#include "MainFixture.h"

#include "runtime/LoopGuard.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Three new engines, and a new address for one the file holds.
QByteArray Definitions(const QString& updated) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<searchengines version=\"1.1\">\n";
    auto item = [&xml](const QString& name, const QByteArray& url) {
        xml += "<item><name>" + name.toUtf8() + "</name><url>" + url.toBase64() + "</url><parsecode>" +
               QByteArray("<a href=\"(.*?)\">(.*?)</a>").toBase64() +
               "</parsecode><country>Testland</country><type>keyword</type></item>\n";
    };
    for (const char* name : {"Late Engine 1", "Late Engine 2", "Late Engine 3"}) {
        item(QString::fromLatin1(name), "https://late.example/search?q=[^0]");
    }
    item(updated, "https://moved.example/search?q=[^0]");
    return xml + "</searchengines>\n";
}

class QuestionBesideWriters : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        server = FakeHttpServer::MakerSite(dir.path(), context);
        ASSERT_TRUE(server);
    }
    void TearDown() override {
        if (WNDUpdateSearchEngines* w = WNDUpdateSearchEngines::Peek()) {
            w->CloseWindowNow();
            qvtest::WaitUntil([] { return WNDUpdateSearchEngines::Peek() == nullptr; });
        }
        MainFixture::TearDown();
        context.Reset();
        server.reset();
    }
    QTemporaryDir dir;
    qvtest::Context context;
    std::unique_ptr<FakeHttpServer> server;
};

const QString kModify = QStringLiteral("Are you sure you want to modify this keyword?");
const QString kUpdated = QStringLiteral("Your search engine scripts have been updated.");

// The user presses Update, then renames a keyword that has checks; the
// definitions arrive while the question is open, and are stored there (the
// box's loop runs the update's thread). Answered No and Yes.
TEST_F(QuestionBesideWriters, TheDefinitionsUpdateArrivingWhileTheRenameIsAskedIsStoredWhateverTheAnswer) {
    ASSERT_TRUE(LoopGuard::On());
    Seed();
    const qint64 red = kw.value(QStringLiteral("red shoes"));
    AddCheck(alpha, red);
    const QString moved = db()->GetSearchEngineNameForId(1);
    ASSERT_FALSE(moved.isEmpty());
    WNDMain* w = Open();
    Select(w, alpha);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "answered Yes" : "answered No");
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM searchengines WHERE name LIKE 'Late Engine %'")));
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("UPDATE searchengines SET url='https://old.example/' WHERE id=1")));
        ASSERT_TRUE(db()->CommitDB());
        bool asked = false;
        server->handler = [&](const HttpRequest&) {
            return FakeHttpServer::Response(200, {{"Content-Type", "text/xml"}}, Definitions(moved));
        };
        server->answerWhen = [&] { return asked; };
        QPointer<WNDUpdateSearchEngines> update = WNDUpdateSearchEngines::Show();
        ASSERT_TRUE(update);
        messages.clear();
        Dialogs::ClearMessageLog();
        // The question stays open until the update has said it is done (the
        // update window closes itself then).
        session.AnswerMessagesAsABox(
            [&](const Dialogs::MessageRequest& r) {
                messages << r.message;
                return r.message == kModify && !yes ? Dialogs::Button::Cancel : Dialogs::Button::Action;
            },
            [&](const Dialogs::MessageRequest& r) {
                if (r.message != kModify) {
                    return false;
                }
                asked = true;
                return !messages.contains(kUpdated);
            });
        update->PushButton1->click();
        const int row = w->LSTKeyWORDS->GetRowByKeywordByID(red);
        ASSERT_GE(row, 0);
        w->EditKeyWord(row);
        TypeAndCommit(w->LSTKeyWORDS, QStringLiteral("crimson shoes"));
        ASSERT_TRUE(asked);
        // Asked in this order (each is answered as it closes: the update's
        // inside the question's loop), and nothing else: no error box.
        QStringList asks;
        for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
            asks << r.message;
        }
        EXPECT_EQ(asks.join('|'), QStringList({kModify, kUpdated}).join('|'));
        EXPECT_EQ(messages.join('|'), QStringList({kUpdated, kModify}).join('|'))
            << "the update ended while the question was open";
        EXPECT_TRUE(qvtest::WaitUntil([&] { return update.isNull(); })) << "the update window closes itself";

        // Another connection reads the file.
        const QString file = db()->DataBaseFile;
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM searchengines WHERE name LIKE "
                                                           "'Late Engine %'")),
                  QStringLiteral("3"));
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT url FROM searchengines WHERE id=1")),
                  QStringLiteral("https://moved.example/search?q=[^0]"));
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT keyword FROM keywords WHERE id=%1").arg(red)),
                  yes ? QStringLiteral("crimson shoes") : QStringLiteral("red shoes"));
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks WHERE keywordId=%1").arg(red)),
                  yes ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(w->LSTKeyWORDS->Cell(w->LSTKeyWORDS->GetRowByKeywordByID(red), 0),
                  yes ? QStringLiteral("crimson shoes") : QStringLiteral("red shoes"));
        // Nothing left open: the program's connection is in no transaction,
        // and another connection can write.
        EXPECT_FALSE(db()->LinksDb->InTransaction());
        EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("BEGIN IMMEDIATE; ROLLBACK; SELECT 'free';")),
                  QStringLiteral("free"));
    }
}

} // namespace
