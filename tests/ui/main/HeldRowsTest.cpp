// The main window's lists change while one of its changes asks its question
// or waits for the file (a Termquarry import ends and lists the keywords
// again, another connection adds rows, a click lands on another row): the
// change finds its rows again by id, every question names what it deletes,
// and only what the user confirmed is deleted.

#include "MainFixture.h"

#include "runtime/AppRegistry.h"
#include "runtime/SQLiteDatabase.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QString kAlpha = QStringLiteral("http://www.alpha.test");

class HeldRows : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        w = Open();
        Select(w, alpha);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !w->LSTKeyWORDS->Filling(); }));
    }
    void TearDown() override {
        cDB::SetMainLockWaitMs(0);
        other.reset();
        MainFixture::TearDown();
    }
    // What another program (or the program's own import) adds to alpha.
    void AddElsewhere(const QString& keyword) {
        qvtest::SqliteQuery(
            dbFile(),
            QStringLiteral("INSERT INTO keywords (urlId, keyword) VALUES (%1, '%2');").arg(alpha).arg(keyword));
    }
    void SelectOnly(const QString& keyword) {
        for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
            w->LSTKeyWORDS->SetSelected(row, w->LSTKeyWORDS->Cell(row, 0) == keyword);
        }
    }
    // Each row of a list as "text=id", sorted, against the file's.
    std::string KeywordRowsWithIds() {
        QStringList rows;
        for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
            rows << QStringLiteral("%1=%2").arg(w->LSTKeyWORDS->Cell(row, 0)).arg(w->LSTKeyWORDS->GetKeywordID(row));
        }
        rows.sort();
        return rows.join(QLatin1Char('|')).toStdString();
    }
    std::string FileKeywordsWithIds() {
        return qvtest::SqliteQuery(dbFile(), QStringLiteral("SELECT group_concat(k, '|') FROM (SELECT keyword || '=' "
                                                            "|| id AS k FROM keywords WHERE urlId=%1 ORDER BY k)")
                                                 .arg(alpha))
            .toStdString();
    }
    std::string WebsiteRowsWithIds() {
        QStringList rows;
        for (int row = 0; row < w->LSTWebSites->ListCount(); ++row) {
            rows << QStringLiteral("%1=%2").arg(w->LSTWebSites->Cell(row, 0)).arg(w->LSTWebSites->GetIDForRow(row));
        }
        return rows.join(QLatin1Char('|')).toStdString();
    }
    std::string FileWebsitesWithIds() {
        return qvtest::SqliteQuery(
                   dbFile(),
                   QStringLiteral(
                       "SELECT group_concat(k, '|') FROM (SELECT url || '=' || id AS k FROM urls ORDER BY id)"))
            .toStdString();
    }
    // While the question that names `named` is open, `meanwhile` runs, then
    // the question is answered (OK unless `ok` is false); later questions
    // are answered by `next`.
    void DuringTheQuestion(const QString& named, std::function<void()> meanwhile, bool ok = true,
                           std::function<bool(const QString&)> next = nullptr) {
        session.AnswerMessages([=, this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            if (!r.cancelVisible) {
                return Dialogs::Button::Action;
            }
            bool yes = ok;
            if (!askedFirst_ && r.message.contains(named)) {
                askedFirst_ = true;
                meanwhile();
            } else if (next) {
                yes = next(r.message);
            }
            return yes ? Dialogs::Button::Action : Dialogs::Button::Cancel;
        });
    }

    WNDMain* w = nullptr;
    std::unique_ptr<SQLiteDatabase> other;
    bool askedFirst_ = false;
};

// The Termquarry import ends while the delete is asked, and lists the
// keywords again (with one it imported): OK deletes the keyword the question
// named, and only it; the list then shows the file, the imported keyword
// with it.
TEST_F(HeldRows, AnImportEndingWhileTheDeleteIsAskedLeavesTheConfirmedKeywordToBeDeleted) {
    SelectOnly(QStringLiteral("blue hats"));
    DuringTheQuestion(QStringLiteral("\"blue hats\""), [&] {
        AddElsewhere(QStringLiteral("imported one"));
        ASSERT_TRUE(AppRegistry::Get().keywordsImported);
        AppRegistry::Get().keywordsImported();
    });
    w->DeleteKeyWord();
    qvtest::Pump(5);
    EXPECT_EQ(messages.join(QLatin1Char('|')),
              QStringLiteral("Are you sure you want to delete the keyword \"blue hats\"?"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords WHERE "
                                 "urlId=%1 ORDER BY keyword)")
                      .arg(alpha)),
              QStringLiteral("green socks|imported one|red shoes"));
    EXPECT_EQ(KeywordRowsWithIds(), FileKeywordsWithIds());
}

// The list changes under the question, as held input or a re-list leaves
// it: a selection moved to another keyword is asked about again (named), a
// selection lost is refused in words; nothing the user did not confirm is
// deleted.
TEST_F(HeldRows, ASelectionChangedUnderTheQuestionIsAskedAgainOrRefusedInWords) {
    struct Case {
        const char* name;
        bool moveTo;        // the selection lands on "green socks", else it is lost
        bool confirmSecond; // the second question's answer
        const char* told;
        const char* left;
    };
    const Case cases[] = {
        {"moved, then cancelled", true, false,
         "Are you sure you want to delete the keyword \"blue hats\"?|Are you sure you want to delete the keyword "
         "\"green socks\"?",
         "blue hats|green socks|red shoes"},
        {"moved, then confirmed", true, true,
         "Are you sure you want to delete the keyword \"blue hats\"?|Are you sure you want to delete the keyword "
         "\"green socks\"?",
         "blue hats|red shoes"},
        {"lost", false, true, "Are you sure you want to delete the keyword \"blue hats\"?|No keyword was deleted.",
         "blue hats|green socks|red shoes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        askedFirst_ = false;
        w->ListKeywordsForSelectedURL();
        SelectOnly(QStringLiteral("blue hats"));
        DuringTheQuestion(
            QStringLiteral("\"blue hats\""),
            [&] {
                // Listed again from the file: the selection goes.
                w->ListKeywordsForSelectedURL();
                if (c.moveTo) {
                    SelectOnly(QStringLiteral("green socks"));
                }
            },
            true, [&](const QString&) { return c.confirmSecond; });
        w->DeleteKeyWord();
        qvtest::Pump(5);
        EXPECT_EQ(messages.join(QLatin1Char('|')), QString::fromUtf8(c.told));
        EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords WHERE "
                                     "urlId=%1 ORDER BY keyword)")
                          .arg(alpha)),
                  QString::fromUtf8(c.left));
        EXPECT_EQ(KeywordRowsWithIds(), FileKeywordsWithIds());
        // Put back for the next case.
        Sql(QStringLiteral("INSERT INTO keywords (urlId, keyword) SELECT %1, 'green socks' WHERE NOT EXISTS (SELECT 1 "
                           "FROM keywords WHERE keyword='green socks')")
                .arg(alpha));
    }
}

// Several keywords: the question names each (ten at most, then how many
// more), and one deleted elsewhere while it was asked is skipped while the
// others go.
TEST_F(HeldRows, TheQuestionNamesTheKeywordsItDeletesAndSkipsOnesGoneMeanwhile) {
    QStringList many;
    for (int i = 0; i < 12; ++i) {
        many << QStringLiteral("many %1").arg(i, 2, 10, QLatin1Char('0'));
    }
    ASSERT_TRUE(w->LoadKeywords(many, alpha));
    w->ListKeywordsForSelectedURL();
    for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
        w->LSTKeyWORDS->SetSelected(row, w->LSTKeyWORDS->Cell(row, 0).startsWith(QLatin1String("many")));
    }
    DuringTheQuestion(QStringLiteral("these 12 keywords"), [&] {
        qvtest::SqliteQuery(dbFile(), QStringLiteral("DELETE FROM keywords WHERE keyword='many 03';"));
    });
    messages.clear();
    w->DeleteKeyWord();
    qvtest::Pump(5);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Are you sure you want to delete these 12 keywords?"));
    const Dialogs::MessageRequest asked = Dialogs::MessageLog().last();
    EXPECT_TRUE(asked.explanation.startsWith(many.mid(0, 10).join(QLatin1Char('\n')) + QStringLiteral("\nand 2 more")))
        << qPrintable(asked.explanation);
    EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords WHERE "
                                 "urlId=%1 ORDER BY keyword)")
                      .arg(alpha)),
              QStringLiteral("blue hats|green socks|red shoes"));
    EXPECT_EQ(KeywordRowsWithIds(), FileKeywordsWithIds());
}

// The website delete's question names the website; a selection moved to
// another website under it is asked about again.
TEST_F(HeldRows, TheWebsiteDeleteNamesItsWebsiteAndAsksAgainForAnotherSelection) {
    w->LSTWebSites->SetListIndex(w->LSTWebSites->GetWebsiteRowByID(gamma));
    DuringTheQuestion(
        QStringLiteral("https://gamma.test"),
        [&] {
            w->LSTWebSites->LoadURLSFromDB();
            w->LSTWebSites->SetListIndex(w->LSTWebSites->GetWebsiteRowByID(beta));
        },
        true, [](const QString&) { return false; });
    w->DeleteWebSite();
    qvtest::Pump(5);
    EXPECT_EQ(messages.join(QLatin1Char('|')),
              QStringLiteral("Are you sure you want to delete the website https://gamma.test?|Are you sure you want to "
                             "delete the website http://www.beta.test?"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("3"));
    EXPECT_EQ(WebsiteRowsWithIds(), FileWebsitesWithIds());
}

// A list read again while a change waits for the file (another connection
// adds a row and lets go of the lock; the list is read again in the wait):
// the change's row is found again by id, and every row keeps its own id.
TEST_F(HeldRows, AListReadAgainInsideTheWaitKeepsEveryRowsOwnId) {
    struct Case {
        const char* name;
        std::function<void()> begin;     // before the lock is taken
        std::function<void()> elsewhere; // the other connection's write, in the wait
        std::function<void()> relist;
        std::function<void()> end; // the user's commit
        std::function<std::string()> shown, stored;
    };
    const Case cases[] = {
        {"keyword add", [&] { w->AddNewKeyword(); },
         [&] {
             ASSERT_TRUE(other->Execute(QStringLiteral("INSERT INTO keywords (urlId, keyword) VALUES (?, ?)"),
                                        {alpha, QStringLiteral("from elsewhere")}));
         },
         [&] { w->ListKeywordsForSelectedURL(); }, [&] { TypeAndCommit(w->LSTKeyWORDS, QStringLiteral("lock word")); },
         [&] { return KeywordRowsWithIds(); }, [&] { return FileKeywordsWithIds(); }},
        {"address edit",
         [&] {
             const int row = w->LSTWebSites->GetWebsiteRowByID(beta);
             w->LSTWebSites->SetListIndex(row);
             w->EditWebSite(row);
         },
         [&] { ASSERT_TRUE(other->Execute(QStringLiteral("DELETE FROM urls WHERE id=?"), {alpha})); },
         [&] { w->LSTWebSites->LoadURLSFromDB(); },
         [&] { TypeAndCommit(w->LSTWebSites, QStringLiteral("http://www.beta2.test")); },
         [&] { return WebsiteRowsWithIds(); }, [&] { return FileWebsitesWithIds(); }},
        {"website add", [&] { w->AddNewWebsite(); },
         [&] {
             ASSERT_TRUE(other->Execute(QStringLiteral("INSERT INTO urls (url) VALUES (?)"),
                                        {QStringLiteral("http://www.elsewhere.test")}));
         },
         [&] { w->LSTWebSites->LoadURLSFromDB(); },
         [&] { TypeAndCommit(w->LSTWebSites, QStringLiteral("http://www.delta.test")); },
         [&] { return WebsiteRowsWithIds(); }, [&] { return FileWebsitesWithIds(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin();
        other = std::make_unique<SQLiteDatabase>(dbFile());
        ASSERT_TRUE(other->Connect());
        ASSERT_TRUE(other->Begin());
        c.elsewhere();
        bool inTheWait = false;
        QTimer::singleShot(50, w, [&] {
            inTheWait = true;
            other->Commit();
            c.relist();
        });
        c.end();
        qvtest::Pump(5);
        EXPECT_TRUE(inTheWait) << "the change waited for the lock";
        EXPECT_EQ(c.shown(), c.stored());
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
        other.reset();
    }
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE keyword IN ('lock word', 'from elsewhere')")),
              QStringLiteral("2"));
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT group_concat(url, '|') FROM (SELECT url FROM urls ORDER BY id)")),
        QStringLiteral("http://www.beta2.test|https://gamma.test|http://www.elsewhere.test|http://www.delta.test"));
}

// The import ends while a new keyword is being typed: the typed keyword is
// stored and listed with its id, and the imported one shows too once the
// editing has ended.
TEST_F(HeldRows, AnImportEndingWhileAKeywordIsTypedListsAgainOnceItIsStored) {
    w->AddNewKeyword();
    AddElsewhere(QStringLiteral("imported one"));
    AppRegistry::Get().keywordsImported();
    ASSERT_NE(w->LSTKeyWORDS->ActiveCell(), nullptr) << "the editor stays open";
    TypeAndCommit(w->LSTKeyWORDS, QStringLiteral("typed word"));
    qvtest::Pump(5);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE keyword IN ('typed word', 'imported one')")),
              QStringLiteral("2"));
    EXPECT_EQ(KeywordRowsWithIds(), FileKeywordsWithIds());
}

} // namespace
