// The domain library window on a Namescout file made with sqlite3, with the
// main window it adds websites to.

#include "CompanionFixtures.h"
#include "Context.h"
#include "MainFixture.h"
#include "Session.h"
#include "UrlCatcher.h"

#include "companions/CompanionDB.h"
#include "ui/companions/CompanionPages.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/cNamescoutLibraryList.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/TigerButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <optional>

namespace {

class NamescoutWindow : public MainFixture {
protected:
    qvtest::Context context;
    void SetUp() override {
        MainFixture::SetUp();
        QDir().mkpath(companiontest::DataHome()); // the user's data folder is there
    }
    void TearDown() override {
        MainFixture::TearDown();
        context.Reset();
    }
    static QStringList Rows(ListBox* list) {
        QStringList rows;
        for (int row = 0; row < list->ListCount(); ++row) {
            rows << list->Cell(row, 0);
        }
        return rows;
    }
    static int GroupRow(WNDNamescout* w, const QString& name) {
        for (int row = 0; row < w->LSTGroups->ListCount(); ++row) {
            if (w->LSTGroups->Cell(row, 0) == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no group " << qPrintable(name);
        return -1;
    }
    // Chooses the group and waits for its domains (listed on a worker).
    static void SelectGroup(WNDNamescout* w, const QString& name) {
        w->LSTGroups->SetListIndex(GroupRow(w, name));
        EXPECT_TRUE(Listed(w));
    }
    static bool Listed(WNDNamescout* w) {
        return qvtest::WaitUntil([w] { return !w->Listing(); });
    }
    // The window, opened, once the library is listed.
    static WNDNamescout* Opened() {
        WNDNamescout* w = WNDNamescout::Get();
        EXPECT_TRUE(Listed(w));
        return w;
    }
    static void SelectDomains(WNDNamescout* w, const QList<int>& rows) {
        w->LSTDomains->DeselectAll();
        for (int row : rows) {
            w->LSTDomains->SetSelected(row, true);
        }
    }
    QStringList TrackedUrls() { return Sql(QStringLiteral("SELECT url FROM urls ORDER BY rowid")).split('\n'); }
    static void Close(WNDNamescout* w) {
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
};

TEST_F(NamescoutWindow, ListsTheLibraryItsFoldersAndSmartGroupsWithoutTouchingTheFile) {
    const QString file = companiontest::MakeNamescout();
    const QByteArray before = companiontest::Sha256(file);
    Open();
    WNDNamescout* w = Opened();
    EXPECT_EQ(w->Page(), 0);
    EXPECT_TRUE(MGlobals::NamescoutWindowVisible);
    // The library row, then the groups in the library's order, the library chosen.
    EXPECT_EQ(Rows(w->LSTGroups), (QStringList{"Library", "Short ones", "Parked", "Empty folder"}));
    EXPECT_EQ(w->LSTGroups->ListIndex(), 0);
    EXPECT_EQ(Rows(w->LSTDomains), (QStringList{"myexample.com", "Example.com", "o'brien.net", "a.io"}));
    EXPECT_EQ(w->LSTGroups->GetGroup(0), nullptr);
    ASSERT_NE(w->LSTGroups->GetGroup(1), nullptr);
    EXPECT_TRUE(w->LSTGroups->GetGroup(1)->IsSmart());
    EXPECT_EQ(w->LSTGroups->GetGroup(4), nullptr);

    struct Case {
        const char* group;
        QStringList domains;
    } cases[] = {
        {"Parked", {"myexample.com", "a.io", "a.io"}}, // listed once per relation
        {"Short ones", {"Example.com", "o'brien.net", "a.io"}},
        {"Empty folder", {}},
        {"Library", {"myexample.com", "Example.com", "o'brien.net", "a.io"}},
    };
    for (const Case& c : cases) {
        SelectGroup(w, QString::fromLatin1(c.group));
        EXPECT_EQ(Rows(w->LSTDomains), c.domains) << c.group;
        EXPECT_FALSE(w->ABAddSites->GetIsEnabled()) << "nothing chosen yet in " << c.group;
    }
    // A click that leaves no group chosen keeps the domains.
    w->LSTGroups->SetListIndex(-1);
    EXPECT_EQ(Rows(w->LSTDomains).size(), 4);
    // Clicking a heading sorts nothing.
    EXPECT_TRUE(w->LSTDomains->OnSortColumn(0));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    Close(w);
    EXPECT_FALSE(MGlobals::NamescoutWindowVisible);
    EXPECT_EQ(companiontest::Sha256(file), before);
}

TEST_F(NamescoutWindow, AHostileSmartGroupIsRefusedOnceAndChangesNothing) {
    const QString file = companiontest::MakeFile(
        QStringLiteral("Namescout/Namescout Database"),
        QString::fromUtf8(companiontest::kNamescoutSchema) +
            QStringLiteral(
                "INSERT INTO groups VALUES(11,'Tidy up','DELETE FROM domains',4);\n"
                "INSERT INTO groups VALUES(12,'Two','SELECT domainName FROM domains; DROP TABLE domains',5);\n"));
    const QByteArray before = companiontest::Sha256(file);
    Open();
    WNDNamescout* w = Opened();
    for (const char* group : {"Tidy up", "Two"}) {
        messages.clear();
        SelectGroup(w, QString::fromLatin1(group));
        EXPECT_TRUE(Rows(w->LSTDomains).isEmpty()) << group;
        EXPECT_EQ(messages.size(), 1) << group;
    }
    Close(w);
    EXPECT_EQ(companiontest::Sha256(file), before);
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("4"));
}

// A product page no browser took: after the question, the window that asked
// shows why, over itself, with the address for copying.
TEST(CompanionPagesTest, APageNoBrowserTookIsToldOverTheWindowThatAsked) {
    qvtest::Session session;
    QWidget window;
    QList<Dialogs::MessageRequest> said;
    session.AnswerMessages([&said](const Dialogs::MessageRequest& r) {
        said << r;
        return Dialogs::Button::Action; // Yes, open it
    });
    qputenv("PATH", qvtest::Home().toLocal8Bit());
    qunsetenv("BROWSER");
    const QString page = QStringLiteral("https://www.example.com/products/namescout.html");
    EXPECT_FALSE(CompanionPages::ShowInWeb(page, QString(), &window));
    session.AnswerMessages(nullptr);
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[1].message, QStringLiteral("The web page could not be opened."));
    EXPECT_TRUE(said[1].explanation.endsWith(QStringLiteral(": ") + page)) << said[1].explanation.toStdString();
    EXPECT_EQ(said[1].parent, &window);
}

// Groups that cannot be read: the window says so with the reason the library
// answered, and still lists the whole library.
TEST_F(NamescoutWindow, GroupsThatCannotBeReadAreToldWithTheirReason) {
    QString script = QString::fromUtf8(companiontest::kNamescoutSchema);
    script.replace(QStringLiteral("groupSql TEXT, sortOrder INTEGER"),
                   QStringLiteral("groupSql TEXT, position INTEGER"));
    companiontest::MakeFile(QStringLiteral("Namescout/Namescout Database"), script);
    Open();
    messages.clear();
    Dialogs::ClearMessageLog();
    WNDNamescout* w = Opened();
    ASSERT_EQ(messages, QStringList{QStringLiteral("The groups of the Namescout library could not be read.")});
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    const QString why = Dialogs::MessageLog().last().explanation;
    // What the library lacks, in plain words, never SQLite's.
    EXPECT_EQ(why,
              QStringLiteral("The file is not a Namescout library: its table “groups” has no column “sortOrder”."));
    EXPECT_EQ(Rows(w->LSTGroups), QStringList{"Library"});
    EXPECT_EQ(Rows(w->LSTDomains).size(), 4);
    Close(w);
}

TEST_F(NamescoutWindow, ALibraryThatNeverEndsIsReportedOnceAndTheWindowStaysUsable) {
    const QString file = companiontest::EndlessNamescout(
        true, {{QStringLiteral("Plain"), QStringLiteral("SELECT 'plain.example' AS domainName")}});
    const QByteArray before = companiontest::Sha256(file);
    Open();
    messages.clear();
    Dialogs::ClearMessageLog();
    // The worker stops at one of its bounds (the answer's size, its steps, its
    // own processor time), none of which a busy machine moves: the reason
    // names the bound.
    WNDNamescout* w = Opened();
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('|'));
    EXPECT_EQ(messages.first(), QStringLiteral("The domains of \"Library\" could not be listed."));
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    const QString why = Dialogs::MessageLog().last().explanation;
    const QStringList bounds{
        QStringLiteral("The file's answer is larger than 64 MB and was not read."),
        QStringLiteral(
            "Reading the file went through more than 20 million steps without finding a row and was stopped."),
        QStringLiteral("Reading the file took more than 10 seconds of processor time and was stopped.")};
    EXPECT_TRUE(bounds.contains(why)) << why.toStdString();
    EXPECT_EQ(Rows(w->LSTGroups), (QStringList{"Library", "Plain"}));
    EXPECT_TRUE(Rows(w->LSTDomains).isEmpty());
    SelectGroup(w, QStringLiteral("Plain"));
    EXPECT_EQ(Rows(w->LSTDomains), QStringList{"plain.example"});
    EXPECT_EQ(messages.size(), 1);
    Close(w);
    EXPECT_EQ(companiontest::Sha256(file), before);
}

TEST_F(NamescoutWindow, ALongListingRunsBesideTheWindowWithinItsCapAndGivesWay) {
    // The library is a view that crosses ten digits twelve times, with no
    // recursion: it yields rows until the answer's 64 MB cap stops it, and
    // "Nothing" reads it for a row that never comes.
    const QString file = companiontest::EndlessNamescout(
        true, {{QStringLiteral("Plain"), QStringLiteral("SELECT 'plain.example' AS domainName")},
               {QStringLiteral("Nothing"), QStringLiteral("SELECT domainName FROM domains WHERE domainName = 'x'")}});
    const QByteArray before = companiontest::Sha256(file);
    Open();
    messages.clear();
    Dialogs::ClearMessageLog();
    WNDNamescout* w = nullptr;
    // What the window showed as the event loop turned while a listing ran.
    int turnsWhileListing = 0;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        if (w && w->Listing()) {
            ++turnsWhileListing;
        }
    });
    look.start();
    std::optional<qvtest::EventLoopGaps> gaps(std::in_place);
    w = WNDNamescout::Get();
    EXPECT_TRUE(w->Listing()) << "the library is read on a worker";
    ASSERT_TRUE(Listed(w));
    const qint64 gap = gaps->LongestUntilNow();
    EXPECT_LE(gap, qvtest::kTurningLoopMs) << "the longest gap while the library was read (ms of processor time)";
    EXPECT_GT(turnsWhileListing, 0);
    EXPECT_FALSE(w->ABCancelListing->isVisible());
    // The bounds held: one message, in plain words, and nothing listed. The
    // answer's 64 MB cap stops the view, however busy the machine is.
    ASSERT_EQ(messages, QStringList{QStringLiteral("The domains of \"Library\" could not be listed.")});
    const QString why = Dialogs::MessageLog().last().explanation;
    EXPECT_TRUE(why.startsWith(QStringLiteral("The file's answer is larger than 64 MB"))) << why.toStdString();
    EXPECT_TRUE(Rows(w->LSTDomains).isEmpty());

    // A listing under way gives way to a click on another group, which
    // answers at once, and to Cancel, which says nothing.
    struct Case {
        const char* name;
        std::function<void()> then;
        QStringList rows;
    };
    const Case cases[] = {
        {"another group chosen",
         [&] { w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Plain"))); },
         {QStringLiteral("plain.example")}},
        {"Cancel",
         [&] {
             // Offered once the listing runs on ("Nothing" runs until it is
             // stopped).
             ASSERT_TRUE(qvtest::WaitUntil([&] { return w->ABCancelListing->isVisible(); }));
             EXPECT_TRUE(w->StatListing->isVisible());
             EXPECT_EQ(w->StatListing->text(), QStringLiteral("Listing the domains…"));
             w->ABCancelListing->OnAction();
         },
         {}},
    };
    const companiontest::EndlessReads endless;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        gaps.emplace();
        w->LSTGroups->SetListIndex(GroupRow(w, QStringLiteral("Nothing")));
        ASSERT_TRUE(w->Listing());
        c.then();
        ASSERT_TRUE(Listed(w));
        EXPECT_LE(gaps->LongestUntilNow(), qvtest::kTurningLoopMs);
        EXPECT_EQ(Rows(w->LSTDomains), c.rows);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
        EXPECT_FALSE(w->ABCancelListing->isVisible());
    }
    gaps.reset();
    Close(w);
    EXPECT_EQ(companiontest::Sha256(file), before);
}

TEST_F(NamescoutWindow, GroupsThatNeverEndAreReadBesideTheWindowWithinTheBounds) {
    // "groups" is a view that crosses ten digits twelve times, with no
    // recursion, yielding rows (sorted until a bound stops it) or none (read
    // until cancelled); the domains are as usual.
    auto make = [](bool rows) {
        return companiontest::MakeFile(
            QStringLiteral("Namescout/Namescout Database"),
            QString::fromUtf8(companiontest::kDigits) + QString::fromUtf8(companiontest::kNamescoutSchema) +
                QStringLiteral("DROP TABLE groups;\n"
                               "CREATE VIEW groups AS SELECT a.d AS groupid, 'g' || b.d || c.d AS groupName, "
                               "'' AS groupSql, d.d AS sortOrder FROM %1 WHERE %2;\n")
                    .arg(companiontest::Digits12(),
                         rows ? QStringLiteral("1")
                              : QStringLiteral("%1 < 0").arg(QString::fromUtf8(companiontest::kDigitSum))));
    };
    const QStringList library{"myexample.com", "Example.com", "o'brien.net", "a.io"};
    struct Case {
        const char* name;
        bool rows;
        bool cancel; // Cancel while reading, else the read runs to its bound
        QStringList domains;
    };
    const Case cases[] = {
        {"groups without end", true, false, library},
        {"groups that never come, cancelled", false, true, {}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = make(c.rows);
        const QByteArray before = companiontest::Sha256(file);
        messages.clear();
        Dialogs::ClearMessageLog();
        std::optional<companiontest::EndlessReads> endless;
        if (c.cancel) {
            endless.emplace();
        }
        std::optional<qvtest::EventLoopGaps> gaps(std::in_place);
        WNDNamescout* w = WNDNamescout::Get();
        EXPECT_TRUE(w->Listing()) << "the groups are read on a worker";
        if (c.cancel) {
            ASSERT_TRUE(qvtest::WaitUntil([&] { return w->ABCancelListing->isVisible(); }, qvtest::kHangMs));
            EXPECT_EQ(w->StatListing->text(), QStringLiteral("Listing the groups…"));
            w->ABCancelListing->OnAction();
        }
        ASSERT_TRUE(Listed(w));
        EXPECT_LE(gaps->LongestUntilNow(), qvtest::kTurningLoopMs)
            << "the longest gap while the groups were read (ms of processor time)";
        gaps.reset();
        EXPECT_FALSE(w->ABCancelListing->isVisible());
        if (c.cancel) {
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
        } else {
            ASSERT_EQ(messages, QStringList{QStringLiteral("The groups of the Namescout library could not be read.")});
            const QString why = Dialogs::MessageLog().last().explanation;
            EXPECT_TRUE(why.startsWith(QStringLiteral("Reading the file needed more than 96 MB")) ||
                        why.startsWith(QStringLiteral("The file's answer is larger than 64 MB")) ||
                        why.startsWith(companiontest::kNoProgress))
                << why.toStdString();
        }
        // The library is left, and listed unless the user gave up.
        EXPECT_EQ(Rows(w->LSTGroups), QStringList{"Library"});
        EXPECT_EQ(Rows(w->LSTDomains), c.domains);
        SelectGroup(w, QStringLiteral("Library"));
        EXPECT_EQ(Rows(w->LSTDomains), library);
        Close(w);
        EXPECT_EQ(companiontest::Sha256(file), before);
    }
}

TEST_F(NamescoutWindow, AddsTheChosenDomainsOnceAndSaysWhichWereTrackedAlready) {
    companiontest::MakeNamescout();
    Seed();
    db()->AddURL(QStringLiteral("http://www.EXAMPLE.com/"));
    WNDMain* main = Open();
    const int rowsBefore = main->LSTWebSites->ListCount();
    WNDNamescout* w = Opened();
    // myexample.com, Example.com (tracked as http://www.EXAMPLE.com/) and a.io.
    SelectDomains(w, {0, 1, 3});
    EXPECT_TRUE(w->ABAddSites->GetIsEnabled());
    messages.clear();
    w->ABAddSites_Action();
    QStringList urls = TrackedUrls();
    EXPECT_EQ(urls.mid(urls.size() - 2), (QStringList{"myexample.com", "a.io"}));
    EXPECT_EQ(urls.filter(QStringLiteral("example.com"), Qt::CaseInsensitive).size(), 2) << qPrintable(urls.join(' '));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("Example.com"))) << qPrintable(messages.first());
    EXPECT_EQ(main->LSTWebSites->ListCount(), rowsBefore + 2);
    // The selection stays; the window stays open.
    EXPECT_TRUE(w->LSTDomains->Selected(0) && w->LSTDomains->Selected(3));

    // A folder listing a.io twice, both rows chosen with a new domain.
    SelectGroup(w, QStringLiteral("Parked"));
    SelectDomains(w, {0, 1, 2});
    messages.clear();
    w->ABAddSites_Action();
    EXPECT_EQ(TrackedUrls().size(), urls.size()) << "nothing new";
    ASSERT_EQ(messages.size(), 1);

    // A domain of another entry is added as any other.
    SelectGroup(w, QStringLiteral("Short ones"));
    SelectDomains(w, {1});
    w->ABAddSites_Action();
    EXPECT_EQ(TrackedUrls().last(), QStringLiteral("o'brien.net"));
    Close(w);
}

TEST_F(NamescoutWindow, WithoutNamescoutItPresentsTheProgramAndItsPage) {
    context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("https://maker.test"); });
    UrlCatcher catcher;
    Open();
    WNDNamescout* w = Opened();
    EXPECT_EQ(w->Page(), 1);
    EXPECT_TRUE(w->TigerButton1->isVisible() || !w->isVisible());
    EXPECT_FALSE(w->LSTGroups->isVisibleTo(w));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(MGlobals::NamescoutWindowVisible);
    answerOK = false;
    w->TigerButton1_Action();
    EXPECT_TRUE(catcher.urls.isEmpty()) << "opened without the user's yes";
    answerOK = true;
    w->TigerButton1_Action();
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/products/namescout.html"))});
    Close(w);
}

TEST_F(NamescoutWindow, ADamagedFileIsReportedAndLeavesEmptyLists) {
    const QString path = QDir(companiontest::DataHome()).filePath(QStringLiteral("Namescout/Namescout Database"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
    file.close();
    Open();
    messages.clear(); // the details pane's own report
    WNDNamescout* w = Opened();
    EXPECT_EQ(w->Page(), 0);
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('|'));
    EXPECT_EQ(messages.first(), QStringLiteral("Error opening namescout database."));
    EXPECT_EQ(w->LSTGroups->ListCount(), 0);
    EXPECT_EQ(w->LSTDomains->ListCount(), 0);
    EXPECT_FALSE(w->ABAddSites->GetIsEnabled());
    Close(w);
}

TEST_F(NamescoutWindow, KeepsItsPlaceAndSizeAndTheMenuItemFollowsIt) {
    companiontest::MakeNamescout();
    Open();
    MenuItem* item = MenuBar1::Instance()->FindItem(QStringLiteral("WindowNamescout"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowNamescout")));
    WNDNamescout* w = WNDNamescout::Peek();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Width(), WNDNamescout::kWidth);
    EXPECT_EQ(w->Height(), WNDNamescout::kHeight);
    app->UpdateMenus();
    EXPECT_TRUE(item->Checked());
    w->SetSize(640, 300);
    Close(w);
    app->UpdateMenus();
    EXPECT_FALSE(item->Checked());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Namescout_Width"), 0), 640);

    w = Opened();
    EXPECT_EQ(w->Width(), 640);
    EXPECT_EQ(w->Height(), 300);
    EXPECT_EQ(w->LSTGroups->ListIndex(), 0) << "groups are read again and the library chosen";
    Close(w);

    // A left edge of -10000 means nothing stored.
    Preferences::SetIntegerValue(QStringLiteral("Namescout_Left"), -10000);
    w = Opened();
    EXPECT_EQ(w->Width(), WNDNamescout::kWidth);
    Close(w);
}

} // namespace
