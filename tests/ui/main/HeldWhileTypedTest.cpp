// The main window's keyword being typed or renamed while its website or the
// keyword itself goes and another takes its id: nothing is written for the one
// that took the id, and the user is told what was not done.

#include "MainFixture.h"

#include "db/KeywordImporter.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// Each test begins an operation tied to a website or keyword id, lets that id pass to another row
// before the operation ends, then finishes it. The file is then read back to show that the new
// owner of the id is untouched, and in most cases the messages must name what was not done.
class HeldWhileTyped : public MainFixture {
protected:
    // The two website changes differ in their route: one writes to the file behind the window's
    // back, the other uses the window's own delete and add.
    enum class Change { WebsiteByAnotherProgram, WebsiteInTheMainWindow, KeywordByAnotherProgram };
    // Gamma (the newest website) is replaced by delta with its id; the newest
    // keyword ("100% cotton" of beta) by one of alpha with its id.
    void Make(Change change) {
        if (change == Change::WebsiteInTheMainWindow) {
            WNDMain* w = WNDMain::Get();
            // The delete asks a question, so it is answered with OK for this one call and the
            // test's own setting is put back afterwards.
            const bool wasOK = std::exchange(answerOK, true);
            w->DeleteWebSite(); // gamma is the selected website
            answerOK = wasOK;
            ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(gamma)), "0");
            // The new website must get gamma's old id; with a different id the test would pass
            // without trying the case it is for.
            ASSERT_EQ(AddInMain(QStringLiteral("http://www.delta.test")), gamma);
            return;
        }
        Sql(QStringLiteral("SELECT 1"));
        if (change == Change::WebsiteByAnotherProgram) {
            // One arg() fills every %1, so the row deleted and the row inserted share the same id.
            qvtest::SqliteQuery(dbFile(), QStringLiteral("DELETE FROM urls WHERE id=%1; INSERT INTO urls (id,url) "
                                                         "VALUES (%1,'http://www.delta.test');")
                                              .arg(gamma));
        } else {
            // The new keyword belongs to alpha, not beta, so a rename that went by id alone would
            // alter another website's keyword.
            qvtest::SqliteQuery(dbFile(), QStringLiteral("DELETE FROM keywords WHERE id=%1; INSERT INTO keywords "
                                                         "(id,urlId,keyword) VALUES (%1,%2,'other words');")
                                              .arg(kw["100% cotton"])
                                              .arg(alpha));
        }
    }
};

} // namespace

TEST_F(HeldWhileTyped, ANewKeywordIsAddedOnlyToTheWebsiteItWasTypedFor) {
    for (Change change : {Change::WebsiteByAnotherProgram, Change::WebsiteInTheMainWindow}) {
        SCOPED_TRACE(change == Change::WebsiteByAnotherProgram ? "by another program" : "in the main window");
        Seed();
        WNDMain* w = Open();
        Select(w, gamma);
        w->_FileNewKeyword_Action();
        ASSERT_NE(w->LSTKeyWORDS->ActiveCell(), nullptr);
        // The text is only placed in the open cell, not committed, so the website goes while the
        // edit is still pending.
        w->LSTKeyWORDS->ActiveCell()->SetText(QStringLiteral("typed word"));
        messages.clear();
        Make(change);
        // The change may already have closed the editor, as the window's own delete and add work
        // on the same lists; only an open cell is left to commit.
        if (w->LSTKeyWORDS->ActiveCell()) {
            w->LSTKeyWORDS->EndEditing(true);
        }
        qvtest::Pump(5);
        // The first count finds the typed word under any website, the second finds any keyword at
        // all under the reused id.
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE keyword='typed word'")), "0")
            << "the keyword went to the website that took the id";
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(gamma)), "0");
        EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
        if (change == Change::WebsiteByAnotherProgram) {
            EXPECT_TRUE(messages.join('|').contains(QStringLiteral("The keyword \"typed word\" was not added.")))
                << qPrintable(messages.join('|'));
        }
    }
}

TEST_F(HeldWhileTyped, ARenameWritesOnlyTheKeywordItBeganWith) {
    Seed();
    WNDMain* w = Open();
    Select(w, beta);
    qvtest::Pump(5);
    const qint64 cotton = kw["100% cotton"];
    const int row = w->LSTKeyWORDS->GetRowByKeywordByID(cotton);
    ASSERT_GE(row, 0);
    w->EditKeyWord(row);
    messages.clear();
    Make(Change::KeywordByAnotherProgram);
    TypeAndCommit(w->LSTKeyWORDS, QStringLiteral("cotton shirts"));
    // Owner and text are read as one value: if alpha's id were 1, the row must still read "1/other
    // words".
    EXPECT_EQ(Sql(QStringLiteral("SELECT urlId||'/'||keyword FROM keywords WHERE id=%1").arg(cotton)),
              QStringLiteral("%1/other words").arg(alpha))
        << "another website's keyword was renamed";
    EXPECT_TRUE(messages.join('|').contains(QStringLiteral("The keyword \"100% cotton\" was not renamed.")))
        << qPrintable(messages.join('|'));
    // The typed name must not linger in the list either, even though the file was left alone.
    EXPECT_FALSE(KeywordRows(w).contains(QStringLiteral("cotton shirts")));
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

TEST_F(HeldWhileTyped, AnAddressEditChangesOnlyTheWebsiteItBeganWith) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    w->EditWebSite(w->LSTWebSites->ListIndex());
    messages.clear();
    Make(Change::WebsiteByAnotherProgram);
    TypeAndCommit(w->LSTWebSites, QStringLiteral("https://gamma.example"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(gamma)),
              QStringLiteral("http://www.delta.test"))
        << "the website that took the id was renamed";
    EXPECT_TRUE(messages.join('|').contains(QStringLiteral("The website https://gamma.test was not changed.")))
        << qPrintable(messages.join('|'));
    // The list shows what the file holds.
    ASSERT_GE(w->LSTWebSites->GetWebsiteRowByID(gamma), 0);
    // Looking up gamma's id now finds delta's row, which must show neither the typed address nor
    // gamma's old one.
    EXPECT_EQ(w->LSTWebSites->Cell(w->LSTWebSites->GetWebsiteRowByID(gamma), 0),
              QStringLiteral("http://www.delta.test"));
}

TEST_F(HeldWhileTyped, AnExportWritesNothingWhenItsWebsiteWentWhileTheFileWasChosen) {
    // The results of alpha are shown; while the file is chosen another program
    // replaces alpha by delta under its id. Each export writes nothing.
    struct Case {
        const char* name;
        // A pointer to member lets the three export commands run through identical steps.
        bool (WNDMain::*command)();
    };
    const Case cases[] = {{"CSV", &WNDMain::_ExportExportTableAsCSV_Action},
                          {"tab-delimited", &WNDMain::_ExportExportTableAsTabDelimited_Action},
                          {"XML", &WNDMain::_FileExportAsXML_Action}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WNDMain* w = OpenWithOneCheck(3);
        w->_ViewShowAllResults_Action();
        // Rows must be listed before the export starts, otherwise a missing file could simply mean
        // there was nothing to export.
        ASSERT_TRUE(qvtest::WaitUntil([w] { return w->LSTResults->ListCount() > 0; }));
        const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("export.out"));
        // A file left by an earlier case would look like output of this one.
        QFile::remove(file);
        // The swap happens inside the file dialog's answer, after the command has started and
        // before it learns the path. Other kinds of dialog get nullopt, which leaves them
        // unanswered here.
        session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
            if (kind != QLatin1String("file-save")) {
                return std::nullopt;
            }
            Sql(QStringLiteral("SELECT 1"));
            // Rows that refer to the website go before the website itself, and delta then takes
            // the same id, so checking that the id still exists would not reveal the change.
            qvtest::SqliteQuery(dbFile(), QStringLiteral("DELETE FROM checks WHERE urlId=%1; DELETE FROM keywords "
                                                         "WHERE urlId=%1; DELETE FROM urls WHERE id=%1; INSERT INTO "
                                                         "urls (id,url) VALUES (%1,'http://www.delta.test');")
                                              .arg(alpha));
            return QVariant(file);
        });
        messages.clear();
        Dialogs::ClearMessageLog();
        (w->*c.command)();
        // The handler captures this pass's locals by reference, so it is removed before they go
        // out of scope.
        session.AnswerModals(nullptr);
        EXPECT_FALSE(QFileInfo::exists(file)) << "the table was exported under a deleted website";
        QStringList told = messages;
        // The refusal counts whether it was recorded by the fixture or by the dialog log; both
        // were emptied just before the command, so an earlier case cannot supply it.
        for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
            told << r.message;
        }
        EXPECT_TRUE(told.join('|').contains(QStringLiteral("The table was not exported.")))
            << qPrintable(told.join('|'));
    }
}

TEST_F(HeldWhileTyped, AnImportStoresNothingForAWebsiteReplacedWhileItsKeywordsWereStaged) {
    // Gamma is replaced by delta under its id while the import stages its
    // keywords (the progress window up, the event loop turning): the move
    // stores none of them, and the user is told which website they were for.
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    messages.clear();
    bool replaced = false;
    // The watcher is the connection's context object: resetting it disconnects the lambda once the
    // import is over.
    std::optional<QObject> watcher(std::in_place);
    QObject::connect(
        w, &WNDMain::KeywordsStaged, &*watcher,
        [&](qint64 staged, qint64) {
            // The signal can come more than once, so the flag limits the swap to the first report
            // with keywords already staged.
            if (!replaced && staged > 0) {
                replaced = true;
                Make(Change::WebsiteByAnotherProgram);
            }
        },
        Qt::DirectConnection);
    // Three parts' worth of keywords leaves staging still to do after the first part. The direct
    // connection runs the swap inside the signal, before the import continues.
    EXPECT_FALSE(w->LoadKeywords(ManyKeywords(3 * int(KeywordImporter::kStagePart)), -1));
    watcher.reset();
    // Without this, an import that failed for some other reason could pass for a refusal.
    ASSERT_TRUE(replaced);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(gamma)), "0")
        << "the keywords went to the website that took the id";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
    // Comparing the whole list also rules out a second message.
    ASSERT_EQ(messages, QStringList{QStringLiteral("The keywords were not imported.")});
    const Dialogs::MessageRequest told = Dialogs::MessageLog().last();
    EXPECT_EQ(told.explanation,
              QStringLiteral("The website https://gamma.test was deleted or changed during the import."));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 0) << "the list shows what the file holds";
}
