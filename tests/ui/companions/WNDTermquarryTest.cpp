// The Termquarry import window, opened through its two commands on a real rank
// database and a Termquarry file made with the sqlite3 tool: rows and counts,
// choosing websites through the list's menu, the import (checked with the
// sqlite3 tool), the not-installed road, damaged files.

#include "BusyCore.h"
#include "CompanionFixtures.h"
#include "Context.h"
#include "FileSizeLimit.h"
#include "MainFixture.h"
#include "OrphanRows.h"
#include "PaintedTexts.h"
#include "QueryPlans.h"
#include "Session.h"
#include "UrlCatcher.h"

#include "common/LocalizedStrings.h"
#include "runtime/Thread.h"
#include "ui/companions/WNDTermquarry.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <optional>

using namespace companiontest;

namespace {

class TermquarryWindow : public MainFixture {
protected:
    qvtest::Context context;
    void SetUp() override {
        MainFixture::SetUp();
        context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("https://maker.test"); });
        Seed();
        main = Open();
        Select(main, alpha);
    }
    void TearDown() override {
        context.Reset();
        MainFixture::TearDown();
    }

    // Through the Window menu's command (the application's handler), once
    // Termquarry's websites are read (on a worker).
    WNDTermquarry* OpenWindow() {
        WNDTermquarry* w = StartWindow();
        EXPECT_TRUE(!w || qvtest::WaitUntil([w] { return !w->Reading(); }, qvtest::kHangMs));
        return w;
    }
    // The same, while the websites may still be being read.
    WNDTermquarry* StartWindow() {
        messages.clear();
        Dialogs::ClearMessageLog();
        EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("WindowTellmoorTermquarry")));
        return WNDTermquarry::Peek();
    }
    // Clicks the row's website cell and picks `answer` (an index or a text)
    // from the menu that opens.
    void Choose(WNDTermquarry* w, int row, const QVariant& answer) {
        QStringList offered;
        session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
            EXPECT_EQ(kind, QStringLiteral("MegaListPopup"));
            offered = args.value(QStringLiteral("options")).toStringList();
            return answer;
        });
        MegaListbox* list = w->LSTTermquarrys;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(row, 2).center());
        session.AnswerModals([](const QString&, const QVariantMap&) { return std::optional<QVariant>(); });
        menu = offered;
    }
    static QStringList Column(WNDTermquarry* w, int column) {
        QStringList texts;
        for (int row = 0; row < w->LSTTermquarrys->ListCount(); ++row) {
            texts << w->LSTTermquarrys->Cell(row, column);
        }
        return texts;
    }
    static QStringList Captions(WNDTermquarry* w) {
        QStringList captions;
        for (int row = 0; row < w->LSTTermquarrys->ListCount(); ++row) {
            captions << w->LSTTermquarrys->getButtonCaptionForRow(row);
        }
        return captions;
    }
    QString Keywords(qint64 site) {
        return Sql(QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword FROM keywords "
                                  "WHERE urlid=%1 ORDER BY id)")
                       .arg(site));
    }
    QString SiteCaption(qint64 site) {
        for (int row = 0; row < main->LSTWebSites->ListCount(); ++row) {
            if (main->LSTWebSites->GetIDForRow(row) == site) {
                return main->LSTWebSites->getButtonCaptionForRow(row);
            }
        }
        return {};
    }

    // Holds the import on its thread once it stages the website's keywords,
    // until released: the event loop and the main window run meanwhile.
    struct Hold {
        qint64 site = 0;
        bool held = false;
        bool released = false;
    };
    // Presses Import with the hold set and answers once the import is held.
    static bool ImportHeld(WNDTermquarry* w, Hold& hold) {
        w->StagingHook = [&hold](qint64 site, qint64, qint64) {
            if (site != hold.site || hold.held) {
                return;
            }
            hold.held = true;
            while (!hold.released) {
                Thread::Sleep(5);
            }
        };
        w->PushButton1->click();
        return qvtest::WaitUntil([&] { return hold.held; });
    }
    // The explanation of the message shown last.
    static QString Told() {
        return Dialogs::MessageLog().isEmpty() ? QString() : Dialogs::MessageLog().last().explanation;
    }
    // Imports and waits until the window has closed.
    static void ImportAndWait(WNDTermquarry* w) {
        QPointer<WNDTermquarry> window(w);
        w->PushButton1->click();
        EXPECT_TRUE(qvtest::WaitUntil([&] { return !window; })) << "the window closes after the import";
    }

    // A Termquarry file whose second website has `count` exported keywords
    // ("termquarry keyword 0", …) beside its three (a file of about 60 MB for
    // a million), made by one statement.
    void MakeManyKeywords(int count) {
        MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
                 QString::fromUtf8(kTermquarrySchema) +
                     QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                                    "INSERT INTO suggested (urlid, keyword, export) SELECT 2, 'termquarry keyword "
                                    "'||i, 1 FROM k;")
                         .arg(count - 1));
    }

    WNDMain* main = nullptr;
    QStringList menu; // the website menu last offered
};

const QString kNotInstalled = QStringLiteral("You do not have Tellmoor Termquarry installed on your computer.");
const QString kNothingAssigned = QStringLiteral("No keywords have been imported into Quorvane");
const QString kNotEvery = QStringLiteral("Not every website's keywords were imported into Quorvane");

TEST_F(TermquarryWindow, AssignedRowsAreImportedOnceAndTheMainWindowShowsThem) {
    const QString file = MakeTermquarry();
    const QByteArray before = Sha256(file);
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(w->Title(), QStringLiteral("Tellmoor Termquarry Import"));
    EXPECT_EQ(Column(w, 1), (QStringList{"http://www.example.com/", "shop.example.org", "nothing-exported.net"}));
    EXPECT_EQ(Column(w, 2), (QStringList{" ", " ", " "}));
    // Only keywords marked for export (export = 1) count.
    EXPECT_EQ(Captions(w), (QStringList{"3", "3", "0"}));

    Choose(w, 0, 2);
    EXPECT_EQ(menu, (QStringList{"none", "http://www.alpha.test", "http://www.beta.test", "https://gamma.test"}));
    Choose(w, 1, QStringLiteral("http://www.alpha.test"));
    Choose(w, 2, 2);
    EXPECT_EQ(Column(w, 2), (QStringList{"http://www.beta.test", "http://www.alpha.test", "http://www.beta.test"}));
    EXPECT_EQ(w->LSTTermquarrys->CellTag(1, 2).toLongLong(), alpha);
    // Set back to "none": skipped at Import.
    Choose(w, 2, 0);
    EXPECT_EQ(w->LSTTermquarrys->Cell(2, 2), QString());
    EXPECT_EQ(w->LSTTermquarrys->CellTag(2, 2).toLongLong(), 0);

    QPointer<WNDTermquarry> window(w);
    // As the second website's keywords are staged, the window says how far
    // the import is, and it runs beside the event loop.
    QString shown;
    w->StagingHook = [&](qint64 site, qint64, qint64) {
        if (site == alpha && shown.isEmpty()) {
            shown = QStringLiteral("%1 (%2 of %3)")
                        .arg(w->StatProgress->text())
                        .arg(w->Progress->value())
                        .arg(w->Progress->maximum());
        }
    };
    w->PushButton1->click();
    EXPECT_TRUE(window && w->Busy()) << "the import runs beside the event loop";
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !window; })) << "the window closes after the import";
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(shown, QStringLiteral("Importing keywords: 1 of 2 websites (1 of 2)"));
    // A keyword in another letter case is another keyword.
    EXPECT_EQ(Keywords(beta), "o'brien shoes|100% cotton|blue widgets|red widgets|Blue Widgets");
    EXPECT_EQ(Keywords(alpha), "red shoes|blue hats|green socks|blue widgets|cheap shoes|o'neill boots");
    // The websites list counts again and the selected website shows its new keywords.
    EXPECT_EQ(SiteCaption(alpha), QStringLiteral("6"));
    EXPECT_TRUE(KeywordRows(main).contains(QStringLiteral("cheap shoes")));
    EXPECT_EQ(Sha256(file), before);

    // Again through the main window's File command: everything is there already.
    w = nullptr;
    EXPECT_TRUE(main->HandleMenuCommand(QStringLiteral("FileImportFromTellmoorTermquarry")));
    w = WNDTermquarry::Peek();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->Reading(); }, qvtest::kHangMs));
    Choose(w, 1, 1);
    w->PushButton1->click();
    EXPECT_TRUE(qvtest::WaitUntil([] { return WNDTermquarry::Peek() == nullptr; }));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(alpha)), "6");
    EXPECT_EQ(Sha256(file), before);
}

TEST_F(TermquarryWindow, WhileImportingTheWindowStaysOpenAndItsButtonsWait) {
    MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 0, 2);
    Choose(w, 1, 3);
    // Fires while the import runs.
    bool tried = false, closed = true, cancelEnabled = true;
    QTimer::singleShot(0, w, [&] {
        tried = true;
        cancelEnabled = w->PushButton2->isEnabled();
        closed = w->CloseWindowNow();
    });
    QPointer<WNDTermquarry> window(w);
    w->PushButton1->click();
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !window; })) << "closed once the import was done";
    ASSERT_TRUE(tried);
    EXPECT_FALSE(closed) << "refused while importing";
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(Keywords(beta), "o'brien shoes|100% cotton|blue widgets|red widgets|Blue Widgets");
    EXPECT_EQ(Keywords(gamma), "blue widgets|cheap shoes|o'neill boots");
}

TEST_F(TermquarryWindow, WithNothingAssignedTheWindowSaysSoAndKeepsItsChoices) {
    MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 1, 3);
    Choose(w, 1, 0);
    w->PushButton1->click();
    EXPECT_EQ(messages, QStringList{kNothingAssigned});
    qvtest::Pump(5);
    ASSERT_EQ(WNDTermquarry::Peek(), w);
    EXPECT_EQ(Column(w, 2), (QStringList{" ", "", " "}));
    EXPECT_EQ(Keywords(gamma), "");

    // Opening it again brings the same window forward, its choices kept.
    Choose(w, 0, 3);
    EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("WindowTellmoorTermquarry")));
    EXPECT_EQ(WNDTermquarry::Peek(), w);
    EXPECT_EQ(Column(w, 2), (QStringList{"https://gamma.test", "", " "}));

    // Escape is Cancel: closed without importing.
    QTest::keyClick(w->LSTTermquarrys, Qt::Key_Escape);
    qvtest::Pump(5);
    EXPECT_EQ(WNDTermquarry::Peek(), nullptr);
    EXPECT_EQ(Keywords(gamma), "");
}

TEST_F(TermquarryWindow, WithoutTermquarryItOffersTheProductPageAndCloses) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool unusableDataFolder;
    };
    const QString data = DataHome();
    const QString dataFile = QDir(qvtest::Home()).filePath(QStringLiteral("data-is-a-file"));
    const Case cases[] = {
        {"no folder", [&] { QDir(data + QStringLiteral("/Termquarrys")).removeRecursively(); }, false},
        {"folder without the file", [&] { QDir().mkpath(data + QStringLiteral("/Termquarrys")); }, false},
        {"a folder in the file's place", [&] { QDir().mkpath(data + QStringLiteral("/Termquarrys/Termquarrys")); },
         false},
        {"the data folder is a file",
         [&] {
             QFile f(dataFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             qputenv("XDG_DATA_HOME", dataFile.toUtf8());
         },
         true},
    };
    for (const Case& c : cases) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (ok ? ", OK" : ", Cancel"));
            QDir(data + QStringLiteral("/Termquarrys")).removeRecursively();
            c.make();
            answerOK = ok;
            UrlCatcher catcher;
            EXPECT_EQ(OpenWindow(), nullptr);
            qvtest::Pump(5);
            for (Window* window : Window::AllWindows()) {
                EXPECT_EQ(qobject_cast<WNDTermquarry*>(window), nullptr) << "the window closed";
            }
            QStringList expected{kNotInstalled};
            if (c.unusableDataFolder) {
                expected.prepend(kCommonStrings::kUnableToCreateDatabase());
            }
            EXPECT_EQ(messages, expected);
            EXPECT_EQ(catcher.urls,
                      ok ? QList<QUrl>{QUrl(QStringLiteral("https://maker.test/products/termquarry.html"))}
                         : QList<QUrl>{});
            qputenv("XDG_DATA_HOME", data.toUtf8());
        }
    }
}

TEST_F(TermquarryWindow, DamagedFilesAreReportedOnceAndLeftAsTheyAre) {
    // Not an SQLite file at all: reported once, the list stays empty.
    {
        const QString file = MakeFile(QStringLiteral("Termquarrys/Termquarrys"), QString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
        f.close();
        const QByteArray before = Sha256(file);
        WNDTermquarry* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(messages.size(), 1);
        // The database's report shows through the sink the window installed,
        // over the window.
        ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
        EXPECT_EQ(Dialogs::MessageLog().last().parent, w);
        EXPECT_EQ(Told(), QStringLiteral("The file is not a Termquarry keyword file: it is not a database."));
        EXPECT_EQ(w->LSTTermquarrys->ListCount(), 0);
        messages.clear();
        w->PushButton1->click();
        EXPECT_EQ(messages, QStringList{kNothingAssigned});
        w->CloseWindowNow();
        qvtest::Pump(5);
        EXPECT_EQ(Sha256(file), before);
    }
    // Websites but no keyword table: the counts fail once, not on every paint.
    {
        const QString file = MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
                                      QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);"
                                                     "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
                                                     "INSERT INTO urls VALUES(4,'a.test');"
                                                     "INSERT INTO urls VALUES(5,'b.test');"));
        const QByteArray before = Sha256(file);
        WNDTermquarry* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(messages.size(), 1);
        // What the file lacks, in plain words, never SQLite's.
        EXPECT_EQ(Told(), QStringLiteral("The file is not a Termquarry keyword file: it has no table “suggested”."));
        for (int i = 0; i < 3; ++i) {
            w->LSTTermquarrys->RenderViewport();
        }
        EXPECT_EQ(Captions(w), (QStringList{"0", "0"}));
        EXPECT_EQ(messages.size(), 1);
        // Importing a row whose keywords cannot be read adds nothing and closes.
        Choose(w, 0, 1);
        messages.clear();
        w->PushButton1->click();
        EXPECT_TRUE(qvtest::WaitUntil([] { return WNDTermquarry::Peek() == nullptr; }));
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(Keywords(alpha), "red shoes|blue hats|green socks");
        EXPECT_EQ(Sha256(file), before);
    }
}

TEST_F(TermquarryWindow, AFileThatNeverEndsIsReadBesideTheWindowWithinItsBounds) {
    // Views that cross ten digits twelve times, with no recursion: "urls"
    // yields rows until the answer's 64 MB cap stops it; "suggested" yields
    // none and runs until the step limit (or until cancelled).
    const QString endless =
        QString::fromUtf8(kDigits) + QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);\n");
    const QString rows = QStringLiteral("CREATE VIEW urls AS SELECT a.d AS id, 'site' || a.d || b.d || c.d || d.d || "
                                        "e.d || f.d || '.test' AS url FROM %1;\n"
                                        "CREATE TABLE suggested (id INTEGER PRIMARY KEY, urlid INTEGER, keyword "
                                        "TEXT, export INTEGER);\n")
                             .arg(Digits12());
    const QString noKeywords =
        QStringLiteral("CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);\n"
                       "INSERT INTO urls VALUES(4,'a.test');\nINSERT INTO urls VALUES(5,'b.test');\n"
                       "CREATE VIEW suggested AS SELECT a.d AS id, b.d AS urlid, 'k' AS keyword, 1 AS export "
                       "FROM %1 WHERE %2 < 0;\n")
            .arg(Digits12(), QString::fromUtf8(kDigitSum));
    const QString kNotRead = QStringLiteral("\"Termquarrys\" could not be read.");
    struct Case {
        const char* name;
        QString script;
        bool cancel; // Cancel while reading, else the read runs to its bound
        QStringList rows;
        QStringList captions;
        QStringList reasons; // how the bound's message may begin
    };
    const QString tooLarge = QStringLiteral("The file's answer is larger than 64 MB");
    const Case cases[] = {
        {"websites without end", endless + rows, false, {}, {}, {tooLarge}},
        {"counts that never come", endless + noKeywords, false, {"a.test", "b.test"}, {"0", "0"}, {kNoProgress}},
        {"Cancel while the counts are read", endless + noKeywords, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = MakeFile(QStringLiteral("Termquarrys/Termquarrys"), c.script);
        const QByteArray before = Sha256(file);
        std::optional<EndlessReads> endlessReads;
        if (c.cancel) {
            endlessReads.emplace();
        }
        std::optional<qvtest::EventLoopGaps> gaps(std::in_place);
        QPointer<WNDTermquarry> w = StartWindow();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->Reading()) << "the file is read on a worker";
        if (c.cancel) {
            // Said once the read runs on (it runs until cancelled).
            ASSERT_TRUE(qvtest::WaitUntil([&] { return w->StatProgress->isVisible(); }, qvtest::kHangMs));
            EXPECT_EQ(w->StatProgress->text(), QStringLiteral("Listing the websites…"));
            EXPECT_TRUE(w->Progress->isVisible());
            w->PushButton2->click();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return !w; }, qvtest::kHangMs)) << "Cancel closes the window";
            qvtest::Pump(5);
            EXPECT_LE(gaps->LongestUntilNow(), qvtest::kTurningLoopMs);
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
            EXPECT_EQ(Sha256(file), before);
            continue;
        }
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !w->Reading(); }, qvtest::kHangMs));
        EXPECT_LE(gaps->LongestUntilNow(), qvtest::kTurningLoopMs)
            << "the longest gap while the file was read (ms of processor time)";
        gaps.reset();
        EXPECT_FALSE(w->StatProgress->isVisible());
        ASSERT_EQ(messages, QStringList{kNotRead});
        const QString why = Dialogs::MessageLog().last().explanation;
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const QString& r) {
            return why.startsWith(r);
        })) << why.toStdString();
        EXPECT_EQ(Column(w, 1), c.rows);
        EXPECT_EQ(Captions(w), c.captions);
        w->CloseWindowNow();
        qvtest::Pump(5);
        EXPECT_EQ(Sha256(file), before);
    }
}

// Termquarry's file cut short after the window listed it: the import says in
// plain words that the website's keywords could not be read, never SQLite's,
// and adds nothing.
TEST_F(TermquarryWindow, AFileCutShortBeforeTheImportIsToldInPlainWords) {
    const QString file = MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Captions(w), (QStringList{"3", "3", "0"}));
    Choose(w, 0, 1); // alpha
    ASSERT_TRUE(QFile::resize(file, 2 * 4096));
    messages.clear();
    Dialogs::ClearMessageLog();
    ImportAndWait(w);
    EXPECT_EQ(messages, QStringList{kNotEvery});
    EXPECT_EQ(Told(), QStringLiteral("“http://www.alpha.test” was not imported: its keywords could not be read from "
                                     "Termquarry's file. Part of the file could not be read: it is damaged, or it "
                                     "was cut short or changed while it was read."));
    EXPECT_FALSE(Told().contains(QStringLiteral("malformed")));
    EXPECT_EQ(Keywords(alpha), "red shoes|blue hats|green socks");
}

TEST_F(TermquarryWindow, AnEmptyTermquarryListHasNothingToImport) {
    MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
             QString::fromUtf8(kTermquarrySchema) + QStringLiteral("DELETE FROM urls;"));
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(w->LSTTermquarrys->ListCount(), 0);
    w->PushButton1->click();
    EXPECT_EQ(messages, QStringList{kNothingAssigned});
    EXPECT_EQ(WNDTermquarry::Peek(), w);
}

// A chosen website edited in the main window shows its new address in the
// menu and its rows; one deleted leaves both, and Import says it was not
// imported. The website added next takes the deleted one's id and starts
// empty: the import never writes under an id the user did not choose.
TEST_F(TermquarryWindow, AWebsiteEditedOrDeletedBeforeImportIsFollowedAtOnce) {
    MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 0, 2); // beta
    Choose(w, 1, 3); // gamma
    EXPECT_EQ(Column(w, 2), (QStringList{"http://www.beta.test", "https://gamma.test", " "}));

    // Beta renamed in its list cell.
    int row = main->LSTWebSites->GetWebsiteRowByID(beta);
    ASSERT_GE(row, 0);
    main->EditWebSite(row);
    TypeAndCommit(main->LSTWebSites, QStringLiteral("http://www.beta-renamed.test"));
    EXPECT_EQ(Column(w, 2), (QStringList{"http://www.beta-renamed.test", "https://gamma.test", " "}));

    // Gamma deleted by the key on the websites list, then delta added: it
    // takes gamma's id.
    Select(main, gamma);
    QTest::keyClick(main->LSTWebSites, Qt::Key_Backspace);
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(gamma)), "0");
    EXPECT_EQ(Column(w, 2), (QStringList{"http://www.beta-renamed.test", "", " "}));
    EXPECT_EQ(w->LSTTermquarrys->CellTag(1, 2).toLongLong(), 0);
    main->_FileNewWebSite_Action();
    TypeAndCommit(main->LSTWebSites, QStringLiteral("http://www.delta.test"));
    const qint64 delta = Sql(QStringLiteral("SELECT id FROM urls WHERE url='http://www.delta.test'")).toLongLong();
    ASSERT_EQ(delta, gamma) << "the id is reused";
    Choose(w, 2, 0);
    EXPECT_EQ(menu, (QStringList{"none", "http://www.alpha.test", "http://www.beta-renamed.test"}));

    messages.clear();
    ImportAndWait(w);
    EXPECT_EQ(messages, QStringList{kNotEvery});
    EXPECT_EQ(Told(), QStringLiteral("“https://gamma.test” was deleted before the import: no keywords were imported "
                                     "into it.\n“http://www.beta-renamed.test”: 3 keywords added, 0 already there."));
    EXPECT_EQ(Keywords(beta), "o'brien shoes|100% cotton|blue widgets|red widgets|Blue Widgets");
    EXPECT_EQ(Keywords(delta), "") << "no keyword of the old website";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList{});
}

// Gamma deleted by the key on the main window's websites list while the
// import stages its keywords, and delta added, taking its id, before they
// are stored: nothing is stored under the id, the websites before it stay,
// and the user is told.
TEST_F(TermquarryWindow, AWebsiteDeletedDuringTheImportGetsNothingAndIsTold) {
    MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 0, 1); // alpha
    Choose(w, 1, 3); // gamma
    Hold hold{gamma};
    QPointer<WNDTermquarry> window(w);
    ASSERT_TRUE(ImportHeld(w, hold));
    Select(main, gamma);
    QTest::keyClick(main->LSTWebSites, Qt::Key_Backspace);
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(gamma)), "0") << "deleted meanwhile";
    main->_FileNewWebSite_Action();
    TypeAndCommit(main->LSTWebSites, QStringLiteral("http://www.delta.test"));
    const qint64 delta = Sql(QStringLiteral("SELECT id FROM urls WHERE url='http://www.delta.test'")).toLongLong();
    ASSERT_EQ(delta, gamma) << "the id is reused";
    messages.clear();
    hold.released = true;
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !window; }));
    EXPECT_EQ(messages, QStringList{kNotEvery});
    EXPECT_EQ(Told(),
              QStringLiteral("“http://www.alpha.test”: 3 keywords added, 0 already there.\n“https://gamma.test” "
                             "was deleted or renamed during the import: no keywords were imported into it."));
    EXPECT_EQ(Keywords(alpha), "red shoes|blue hats|green socks|blue widgets|red widgets|Blue Widgets");
    EXPECT_EQ(Keywords(delta), "") << "no keyword of the old website";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList{});
}

// The disk refuses the second website's keywords as they move (every write
// past the first page of any file fails, as on a full disk): the first
// website is stored whole, the second not at all, the third not tried. One
// message names the cause and gives the counts.
TEST_F(TermquarryWindow, AFullDiskLeavesEachWebsiteWholeOrUntouchedAndSaysSoOnce) {
    MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 0, 1); // alpha
    Choose(w, 1, 2); // beta
    Choose(w, 2, 3); // gamma, with no keyword exported
    std::optional<qvtest::FileSizeLimit> full;
    w->StagingHook = [&](qint64 site, qint64 staged, qint64 total) {
        if (site == beta && staged == total && !full) {
            full.emplace(rlim_t(4096));
        }
    };
    messages.clear();
    ImportAndWait(w);
    full.reset();
    EXPECT_EQ(messages, QStringList{kNotEvery}) << "told once";
    const QString told = Told();
    EXPECT_TRUE(told.startsWith(QStringLiteral("“http://www.alpha.test”: 3 keywords added, 0 already there.\n"
                                               "“http://www.beta.test” was not imported, none of its keywords were "
                                               "kept: The file “%1” would be larger than the system lets this program "
                                               "write.")
                                    .arg(dbFile() + QStringLiteral("-wal"))))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("The import stopped there.\n“https://gamma.test” was not imported: the "
                                             "import stopped before it.")))
        << told.toStdString();
    EXPECT_EQ(Keywords(alpha), "red shoes|blue hats|green socks|blue widgets|red widgets|Blue Widgets");
    EXPECT_EQ(Keywords(beta), "o'brien shoes|100% cotton") << "nothing of the refused website";
    EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    // With room again, the same choices import the rest.
    w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 1, 2);
    messages.clear();
    ImportAndWait(w);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(Keywords(beta), "o'brien shoes|100% cotton|blue widgets|cheap shoes|o'neill boots");
}

// A main window write refused while the import runs (held as it stages its
// keywords) is told in the main window's own message: the import quiets only
// its own failures.
TEST_F(TermquarryWindow, AMainWindowWriteRefusedDuringTheImportShowsItsOwnMessage) {
    MakeTermquarry();
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN "
                                                "NEW.keyword='refused by the trigger' BEGIN SELECT RAISE(ABORT, "
                                                "'refused by the trigger'); END")));
    db()->CommitDB();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 0, 1); // alpha
    Hold hold{alpha};
    QPointer<WNDTermquarry> window(w);
    ASSERT_TRUE(ImportHeld(w, hold));
    Select(main, beta);
    messages.clear();
    main->_FileNewKeyword_Action();
    TypeAndCommit(main->LSTKeyWORDS, QStringLiteral("refused by the trigger"));
    EXPECT_EQ(messages, QStringList{cDBStrings::kDBError()}) << "the main window's own message";
    EXPECT_TRUE(Told().contains(QStringLiteral("The database could not carry out the operation.")))
        << Told().toStdString();
    EXPECT_FALSE(Told().contains(QStringLiteral("refused by the trigger"))) << "SQLite's words go to the log only";
    hold.released = true;
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !window; }));
    EXPECT_EQ(messages, QStringList{cDBStrings::kDBError()}) << "the import itself was whole: nothing more to say";
    EXPECT_EQ(Keywords(alpha), "red shoes|blue hats|green socks|blue widgets|red widgets|Blue Widgets");
    EXPECT_EQ(Keywords(beta), "o'brien shoes|100% cotton");
}

// A website of three million exported keywords (a Termquarry file of about
// 115 MB, whose rows hold more than one query of a companion's file may, and
// whose count per website once needed more memory than one statement may
// take), listed and read for the import with the whole process on one core
// beside three busy loops: counted and read in parts whose bounds count work,
// never the clock, so that the counts are right and the import whole however
// busy the machine is, the window closing without a word. The loops stop once
// the keywords are read and the rank database stores them (its own work, which
// the suite's loaded runs cover). Big on purpose, made by one statement; it
// stands for the largest files users have.
TEST_F(TermquarryWindow, ThreeMillionKeywordsOfOneWebsiteAreListedAndImportedWholeOnABusyCore) {
    constexpr int kCount = 3000000;
    MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
             QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") + QString::fromUtf8(kTermquarrySchema) +
                 QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                                "INSERT INTO suggested (urlid, keyword, export) SELECT 2, 'termquarry keyword '||i, "
                                "1 FROM k;")
                     .arg(kCount - 1));
    // A hang guard only: on one shared core the reads take a while.
    constexpr int kHang = 10 * qvtest::kHangMs;
    std::optional<BusyCore> busy(std::in_place);
    ASSERT_TRUE(busy->Busy());
    WNDTermquarry* w = StartWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([w] { return !w->Reading(); }, kHang));
    EXPECT_TRUE(busy->Busy()) << "the loops ran beside the whole listing";
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(Captions(w), (QStringList{"3", QString::number(kCount + 3), "0"}));
    Choose(w, 1, 3); // gamma
    bool wholeReadBusy = false;
    w->StagingHook = [&](qint64 site, qint64 staged, qint64 total) {
        if (busy && staged == total) { // told once every keyword is read
            wholeReadBusy = site == gamma && total == kCount + 3 && busy->Busy();
            busy.reset();
        }
    };
    messages.clear();
    QPointer<WNDTermquarry> window(w);
    w->PushButton1->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; }, kHang)) << "the window closes after the import";
    EXPECT_TRUE(wholeReadBusy) << "every keyword read beside the loops";
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT count(*)||'/'||count(DISTINCT keyword) FROM keywords WHERE urlid=%1").arg(gamma)),
        QStringLiteral("%1/%1").arg(kCount + 3));
    EXPECT_EQ(SiteCaption(gamma), QString::number(kCount + 3));
}
// Whether another connection holds the file's write lock now (the sqlite3
// tool, waiting for nothing).
bool WriteLockHeld(const QString& file) {
    QByteArray out, err;
    const int rc = qvtest::RunProgram(
        qvtest::RequireTool(QStringLiteral("sqlite3")),
        {QStringLiteral("-cmd"), QStringLiteral(".timeout 0"), file, QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")},
        &out, &err);
    return rc != 0 && err.contains("locked");
}

// The main window's keyword add and rename while the import moves a million
// keywords in one transaction (its write lock held for seconds): the windows
// answer throughout, the longest unanswered moment of the GUI thread under
// 100 ms, and the keyword is stored once the move has ended (or refused in
// words), with the import whole.
TEST_F(TermquarryWindow, TheMainWindowsKeywordEditsBesideAMillionKeywordsMovingLeaveTheWindowsAnswering) {
    constexpr int kCount = 1000000;
    MakeManyKeywords(kCount);
    struct Case {
        const char* name;
        qint64 into; // the website the import fills
        std::function<void()> edit;
        QString stored; // the SQL whose answer says the edit was stored
    };
    const qint64 hats = kw.value(QStringLiteral("blue hats"));
    const Case cases[] = {
        {"a keyword added", gamma,
         [&] {
             Select(main, beta);
             main->_FileNewKeyword_Action();
             TypeAndCommit(main->LSTKeyWORDS, QStringLiteral("added beside the import"));
         },
         QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1 AND keyword='added beside the import'")
             .arg(beta)},
        {"a keyword renamed", beta,
         [&] {
             Select(main, alpha);
             main->EditKeyWord(main->LSTKeyWORDS->GetRowByKeywordByID(hats));
             TypeAndCommit(main->LSTKeyWORDS, QStringLiteral("renamed beside the import"));
         },
         QStringLiteral("SELECT count(*) FROM keywords WHERE id=%1 AND keyword='renamed beside the import'").arg(hats)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(c.into));
        WNDTermquarry* w = OpenWindow();
        ASSERT_NE(w, nullptr);
        Choose(w, 1, c.into == gamma ? 3 : 2);
        QPointer<WNDTermquarry> window(w);
        messages.clear();
        w->PushButton1->click();
        // Until the move holds the file (the staged keywords moving in).
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !window || WriteLockHeld(dbFile()); }));
        ASSERT_TRUE(window) << "the import was still under way";
        std::optional<qvtest::UnansweredGaps> gaps(std::in_place);
        c.edit();
        const qint64 unanswered = gaps->LongestUntilNow();
        gaps.reset();
        EXPECT_LT(unanswered, 100) << "the GUI thread's longest unanswered moment in the edit (ms)";
        const bool stored = Sql(c.stored) == QLatin1String("1");
        EXPECT_TRUE(stored || messages.contains(cDBStrings::kWriteFailed())) << qPrintable(messages.join('|'));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !window; }));
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(c.into)),
                  QString::number(before.toLongLong() + kCount + 3))
            << "the import whole";
    }
}

} // namespace

namespace {

// The user sizes the two website columns by dragging the heading; the narrow
// first column stays, and neither website column gets narrower than 100 pixels.
TEST_F(TermquarryWindow, TheWebsiteColumnsAreSizedByHandAndKeepTheirMinimum) {
    MakeTermquarry();
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    MegaListbox* list = w->LSTTermquarrys;
    QWidget* view = list->viewport();
    QApplication::processEvents();
    const int width = view->width();
    ASSERT_GE(width, 20 + 100 + 100);
    ASSERT_EQ(list->ContentWidth(), width);
    ASSERT_EQ(list->WidthActual(0), 20);
    ASSERT_EQ(list->WidthActual(1), 200);

    auto drag = [&](int from, int to) {
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(from, 8));
        QTest::mouseMove(view, QPoint(to, 8));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(to, 8));
    };
    drag(20, 200); // the first column's boundary
    EXPECT_EQ(list->WidthActual(0), 20);
    EXPECT_EQ(list->WidthActual(1), 200);

    drag(220, 0);
    EXPECT_EQ(list->WidthActual(1), 100);
    EXPECT_EQ(list->WidthActual(2), width - 120);
    drag(120, width + 400);
    EXPECT_EQ(list->WidthActual(1), width - 120);
    EXPECT_EQ(list->WidthActual(2), 100);
    EXPECT_EQ(list->WidthActual(0), 20);
    drag(width - 100, 200);
    EXPECT_EQ(list->WidthActual(1), 180);
    EXPECT_EQ(list->WidthActual(2), width - 200);
    // The last column, grabbed at the list's right edge.
    drag(width - 1, width - 51);
    EXPECT_EQ(list->WidthActual(2), width - 250);
    drag(width - 51, 0);
    EXPECT_EQ(list->WidthActual(2), 100);
    EXPECT_EQ(list->WidthActual(1), 180);
}

// A Termquarry website of more than a million exported keywords: its count,
// seven digits on the row's button, is painted whole beside the website's
// address, which ends (elided) before the button however the column is sized
// and whether the row is selected (bold) or not. Read from what the list paints.
TEST_F(TermquarryWindow, ACountOfSevenDigitsIsPaintedWholeBesideTheWebsitesAddress) {
    constexpr int kCount = 1000000;
    const QString address = QStringLiteral("http://www.a-rather-long-termquarry-website-address.example/");
    MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
             QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") + QString::fromUtf8(kTermquarrySchema) +
                 QStringLiteral("UPDATE urls SET url='%1' WHERE id=2;"
                                "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%2) "
                                "INSERT INTO suggested (urlid, keyword, export) SELECT 2, 'keyword '||i, 1 FROM k;")
                     .arg(address)
                     .arg(kCount - 1));
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    const QString count = QString::number(kCount + 3);
    ASSERT_EQ(Captions(w), (QStringList{"3", count, "0"}));
    MegaListbox* list = w->LSTTermquarrys;
    QWidget* view = list->viewport();
    constexpr int row = 1;
    struct Case {
        const char* name;
        int width; // of the Termquarry column
        bool selected;
    };
    const Case cases[] = {{"as it opens", 200, false},
                          {"selected", 200, true},
                          {"at its narrowest", 100, false},
                          {"at its narrowest, selected", 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (list->WidthActual(1) != c.width) {
            // The boundary dragged as the user drags it.
            const int edge = 20 + list->WidthActual(1);
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(edge, 8));
            QTest::mouseMove(view, QPoint(20 + c.width, 8));
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20 + c.width, 8));
        }
        ASSERT_EQ(list->WidthActual(1), c.width);
        list->SetSelected(row, c.selected);
        const QList<MegaListboxGeometry::ButtonSlot> slots = list->ButtonSlots(row, list->WidthActual(1));
        ASSERT_EQ(slots.size(), 1);
        const QRect cell = list->CellRect(row, 1).translated(-view->pos());
        qvtest::PaintedTexts painted;
        {
            Graphics g(&painted, view->width(), view->height());
            list->PaintContent(g, view->rect());
            g.Flush();
        }
        QStringList counts, addresses;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            if (!cell.contains(line.baseline.toPoint() + QPoint(1, -1))) {
                continue;
            }
            if (line.text == count) {
                counts << line.text;
                EXPECT_GE(line.box.left(), cell.left() + slots[0].left - 0.5) << "the count stays on its button";
                EXPECT_LE(line.box.right(), cell.right() + 1.5) << "the count stays in its column";
            } else if (address.startsWith(line.text.chopped(line.text.endsWith(QChar(0x2026)) ? 1 : 0))) {
                addresses << line.text;
                EXPECT_LE(line.box.right(), cell.left() + slots[0].left + 0.5)
                    << "\"" << line.text.toStdString() << "\" runs under the count";
            } else {
                ADD_FAILURE() << "painted in the cell: \"" << line.text.toStdString() << "\"";
            }
        }
        EXPECT_EQ(counts, QStringList{count});
        EXPECT_FALSE(addresses.isEmpty()) << "the address is painted";
        for (const QString& a : addresses) {
            EXPECT_TRUE(a.endsWith(QChar(0x2026))) << "elided: " << a.toStdString();
        }
    }
}

// Once a website of many keywords is imported, the main window shows its
// new count without counting its keywords in one statement on the GUI
// thread (which, for millions, held the windows for most of a second as the
// import ended): the import counts it in parts and the list reads it kept,
// however often the list repaints afterwards.
TEST_F(TermquarryWindow, TheImportedWebsiteIsNeverCountedInOneGo) {
    constexpr int kCount = 30000;
    MakeManyKeywords(kCount);
    WNDTermquarry* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    Choose(w, 1, 3); // gamma
    const QString before = Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(gamma));
    const QString atOnce = QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=%1").arg(gamma);
    const QString countSql = QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=?");
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    ImportAndWait(w);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    for (int i = 0; i < 10; ++i) {
        main->LSTWebSites->grab();
        qvtest::Pump(1);
    }
    const QString count = QString::number(before.toLongLong() + kCount + 3);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(gamma)), count);
    EXPECT_EQ(SiteCaption(gamma), count);
    EXPECT_EQ(trace.WithValues(countSql).count(atOnce), 0) << "counted in one statement";
}

} // namespace
