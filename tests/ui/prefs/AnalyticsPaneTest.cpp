// The Google Analytics pane against the local HTTPS traffic peer (throwaway
// CA): the sign-in states, a profile per website chosen by its place in the
// menu, the profiles stored (read back with sqlite3), and every failure ending
// where "Log out" works.

#include "PrefsFixture.h"

#include "../../analytics/TrafficPeer.h"

#include "analytics/socketGoogleAPI.h"
#include "ui/analytics/TrafficProgress.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QLabel>
#include <QPushButton>

namespace {

class AnalyticsPaneFixture : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        ASSERT_TRUE(peer.ok) << "the traffic peer did not start";
        Seed();
        ASSERT_TRUE(db()->SetgaTableIdForURLId(alpha, QStringLiteral("ga:1001")));
        ASSERT_TRUE(db()->SetgaTableIdForURLId(beta, QStringLiteral("ga:4242")));
        db()->CommitDB();
        w = WNDPreferences::Get();
        w->Show(4);
        w->sockGaAPI->TimeOutMs = peer.SocketTimeOutMs();
    }

    QString Status() const { return w->lblGoogleStatus->text(); }
    bool SignInEnabled() const {
        return w->txtGoogleUsername->isEnabled() && w->txtGooglePassword->isEnabled() &&
               w->PBGoogleAuthenticate->isEnabled();
    }
    int Row(qint64 id) const { return w->LSTWebSites->GetWebsiteRowByID(id); }
    QString Account(qint64 id) const {
        return w->LSTWebSites->Cell(Row(id), 1) + QLatin1Char('|') + w->LSTWebSites->CellTag(Row(id), 1).toString();
    }
    // Signs in with the peer in a mode and waits until the exchanges are over.
    void SignIn(const QString& mode) {
        peer.UseMode(mode);
        w->sockGaAPI->TimeOutMs = peer.SocketTimeOutMs();
        w->txtGoogleUsername->SetText(QStringLiteral("owner@example.test"));
        w->txtGooglePassword->SetText(QStringLiteral("pass word"));
        w->PBGoogleAuthenticate->click();
        EXPECT_EQ(Status(), QStringLiteral("Connecting..."));
        EXPECT_FALSE(SignInEnabled());
        const QStringList busy = {QStringLiteral("Connecting..."), QStringLiteral("Getting Profiles...")};
        EXPECT_TRUE(qvtest::WaitUntil([&] { return !busy.contains(Status()) && !w->sockGaAPI->IsBusy(); }))
            << qPrintable(mode) << " stuck at " << qPrintable(Status());
        qvtest::Pump(20);
    }
    // Picks a row of the Account column's menu as the list does.
    void Choose(qint64 id, int option) {
        const QStringList options = w->LSTWebSites->ColumnOptions(1)->Options;
        w->LSTWebSites->SetCell(Row(id), 1, options.value(option));
        w->LSTWebSites_CellOptionChange(Row(id), 1, options.value(option), option);
    }
    QString Stored(qint64 id) {
        return Sql(QStringLiteral("SELECT coalesce(gaProfileId,'') FROM urls WHERE id=%1").arg(id));
    }

    TrafficPeer peer;
    WNDPreferences* w = nullptr;
};

} // namespace

TEST_F(AnalyticsPaneFixture, SigningInListsTheProfilesAndTheSaveStoresTheChosenOnes) {
    EXPECT_EQ(Status(), QStringLiteral("Status"));
    EXPECT_TRUE(SignInEnabled());
    EXPECT_FALSE(w->LSTWebSites->isEnabled());
    ASSERT_EQ(w->LSTWebSites->ListCount(), 3);
    // No account read yet: a choice changes nothing.
    w->LSTWebSites_CellOptionChange(Row(alpha), 1, QStringLiteral("x"), 1);
    EXPECT_EQ(Account(alpha), QStringLiteral("|"));

    SignIn(QStringLiteral("ok"));
    EXPECT_EQ(Status(), QStringLiteral("Profiles Retrieved"));
    EXPECT_TRUE(w->LSTWebSites->isEnabled());
    EXPECT_FALSE(SignInEnabled());
    EXPECT_EQ(w->gaProgress->Window(), nullptr);
    EXPECT_EQ(w->LSTWebSites->ColumnOptions(1)->Options,
              (QStringList{"No Profile", "alpha.test & shop", "Beta.test", "BETA.TEST", "Look-alike table id"}));
    // The stored profile shows; one the account lacks leaves the cell as it was.
    EXPECT_EQ(Account(alpha), QStringLiteral("alpha.test & shop|ga:1001"));
    EXPECT_EQ(Account(beta), QStringLiteral("|"));

    // Two profiles that read alike keep their own table ids.
    Choose(beta, 3);
    EXPECT_EQ(Account(beta), QStringLiteral("BETA.TEST|ga:1003"));
    Choose(gamma, 2);
    EXPECT_EQ(Account(gamma), QStringLiteral("Beta.test|GA:1002"));
    Choose(gamma, 0);
    EXPECT_EQ(Account(gamma), QStringLiteral("|"));
    Choose(gamma, 2);

    // Only the rows chosen or matched are written; the unmatched one keeps its profile.
    ASSERT_TRUE(db()->SetgaTableIdForURLId(beta, QStringLiteral("ga:4242")));
    db()->CommitDB();
    Choose(beta, 3);
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(Stored(alpha), QStringLiteral("ga:1001"));
    EXPECT_EQ(Stored(beta), QStringLiteral("ga:1003"));
    EXPECT_EQ(Stored(gamma), QStringLiteral("GA:1002"));
}

TEST_F(AnalyticsPaneFixture, AnAccountThatLacksAProfileDoesNotClearIt) {
    SignIn(QStringLiteral("ok"));
    ASSERT_EQ(Status(), QStringLiteral("Profiles Retrieved"));
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(Stored(alpha), QStringLiteral("ga:1001"));
    EXPECT_EQ(Stored(beta), QStringLiteral("ga:4242"));
}

TEST_F(AnalyticsPaneFixture, EveryFailureEndsWhereLogOutWorks) {
    struct Case {
        const char* mode;
        const char* status;
        const char* message; // the first line shown, "" for none of ours
        bool signInBack;
    };
    const QString transport = socketGoogleAPI::TransportErrorText();
    const Case cases[] = {
        {"401", "Authentication Error", "Could not authenticate your Google Analytics account", true},
        {"403", "Authentication Error", "Could not authenticate your Google Analytics account", true},
        {"400", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"500", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"redirect", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"drop", "Connection Error", "", true},
        {"stall", "Connection Error", "", true},
        {"feed400", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"feed500", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"feedstall", "Connection Error", "", true},
        {"malformed", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"bomb", "Connection Error", "Could not get your Google Analytics profiles", true},
        {"empty", "No Profiles", "No profiles have been added to this Google Account.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        messages.clear();
        SignIn(QString::fromLatin1(c.mode));
        EXPECT_EQ(Status(), QLatin1String(c.status));
        EXPECT_EQ(SignInEnabled(), c.signInBack);
        EXPECT_FALSE(w->LSTWebSites->isEnabled());
        EXPECT_EQ(w->gaProgress->Window(), nullptr) << "the progress window stayed";
        QStringList ours = messages;
        ours.removeAll(transport);
        EXPECT_EQ(ours, QString::fromLatin1(c.message).isEmpty() ? QStringList()
                                                                 : QStringList{QString::fromLatin1(c.message)});
        EXPECT_LE(messages.size(), 1) << "one message per failure";
        w->PBGoogleAuthenticate1->click();
        EXPECT_EQ(Status(), QStringLiteral("Enter Google Login"));
        EXPECT_TRUE(SignInEnabled());
        EXPECT_FALSE(w->LSTWebSites->isEnabled());
    }
    EXPECT_EQ(Stored(alpha), QStringLiteral("ga:1001"));
}

TEST_F(AnalyticsPaneFixture, LogOutThenAnotherAccount) {
    SignIn(QStringLiteral("ok"));
    Choose(gamma, 1);
    EXPECT_EQ(Account(gamma), QStringLiteral("alpha.test & shop|ga:1001"));
    w->PBGoogleAuthenticate1->click();
    EXPECT_FALSE(w->LSTWebSites->isEnabled());
    // Log out while signed in keeps the cells; a second account adds its own.
    SignIn(QStringLiteral("other"));
    ASSERT_EQ(Status(), QStringLiteral("Profiles Retrieved"));
    EXPECT_EQ(Account(alpha), QStringLiteral("alpha.test & shop|ga:1001"));
    // A profile titled "No Profile" can be chosen: its place in the menu names it.
    Choose(beta, 1);
    EXPECT_EQ(Account(beta), QStringLiteral("No Profile|ga:2001"));
    Choose(alpha, 2);
    // Choices made before a Log out are not stored once the list is disabled.
    w->PBGoogleAuthenticate1->click();
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(Stored(alpha), QStringLiteral("ga:1001"));
    EXPECT_EQ(Stored(beta), QStringLiteral("ga:4242"));
    EXPECT_EQ(Stored(gamma), QString());
}

TEST_F(AnalyticsPaneFixture, EmptyAccountCellsSayNoProfile) {
    PicturePtr cell = Picture::Create(200, 22);
    ASSERT_TRUE(w->LSTWebSites_CellBackgroundPaint(*cell->Graphics(), Row(gamma), 1));
    bool grey = false;
    for (int y = 0; y < 22 && !grey; ++y) {
        for (int x = 0; x < 80 && !grey; ++x) {
            grey = (cell->Image().pixel(x, y) & 0xFFFFFF) == 0xC0C0C0u;
        }
    }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(w->LSTWebSites_CellBackgroundPaint(*cell->Graphics(), Row(gamma), 0));
    EXPECT_FALSE(w->LSTWebSites_CellBackgroundPaint(*cell->Graphics(), 3, 1));
}

TEST_F(AnalyticsPaneFixture, ARefusedProfileWriteStoresNoneAndSaysSo) {
    // The database refuses gamma's row: the profiles go in together or not at all.
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("CREATE TRIGGER refuse_gamma BEFORE UPDATE OF gaProfileId ON urls "
                                                "WHEN NEW.id=%1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                     .arg(gamma)));
    db()->CommitDB();
    SignIn(QStringLiteral("ok"));
    ASSERT_EQ(Status(), QStringLiteral("Profiles Retrieved"));
    Choose(beta, 3);
    Choose(gamma, 2);
    messages.clear();
    ASSERT_TRUE(w->CloseWindowNow());
    EXPECT_FALSE(messages.isEmpty()) << "the failure was not reported";
    EXPECT_EQ(Stored(beta), QStringLiteral("ga:4242"));
    EXPECT_EQ(Stored(gamma), QString());
    // The other settings were stored all the same.
    EXPECT_TRUE(Preferences::ObjectValue(QStringLiteral("Max_Results")));
}

namespace {

// Gamma (the newest website) gets a profile; it is deleted and delta, added
// next, takes its id. Deleted in the main window, the pane follows at once;
// deleted by another program (no change told), the save finds the id naming
// another address. Either way delta gets no profile and the rest is stored.
class DeletedWebsiteProfileFixture : public AnalyticsPaneFixture {
protected:
    void Run(bool inMainWindow) {
        SignIn(QStringLiteral("ok"));
        ASSERT_EQ(Status(), QStringLiteral("Profiles Retrieved"));
        Choose(beta, 3);
        Choose(gamma, 2);
        ASSERT_EQ(Account(gamma), QStringLiteral("Beta.test|GA:1002"));
        messages.clear();
        qint64 delta = -1;
        if (inMainWindow) {
            ASSERT_TRUE(DeleteInMain(gamma));
            EXPECT_EQ(Row(gamma), -1) << "the deleted website's row stayed";
            delta = AddInMain(QStringLiteral("http://www.delta.test"));
            ASSERT_NE(Row(delta), -1) << "the new website got no row";
            EXPECT_EQ(w->LSTWebSites->Cell(Row(delta), 0), QStringLiteral("http://www.delta.test"));
            EXPECT_EQ(Account(delta), QStringLiteral("|"));
        } else {
            Sql(QStringLiteral("SELECT 1")); // commits what the window's connection holds
            qvtest::SqliteQuery(dbFile(), QStringLiteral("DELETE FROM urls WHERE id=%1; INSERT INTO urls (id,url) "
                                                         "VALUES (%1,'http://www.delta.test');")
                                              .arg(gamma));
            delta = gamma;
        }
        ASSERT_EQ(delta, gamma) << "the new website did not take the id";
        ASSERT_TRUE(w->CloseWindowNow());
        EXPECT_EQ(Stored(delta), QString()) << "the new website got the deleted one's profile";
        EXPECT_EQ(Stored(beta), QStringLiteral("ga:1003")) << "the other choices were not stored";
        EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
        const QString told = messages.join(QLatin1Char('|'));
        if (inMainWindow) {
            EXPECT_FALSE(told.contains(QStringLiteral("was not stored"))) << qPrintable(told);
        } else {
            EXPECT_TRUE(told.contains(QStringLiteral("https://gamma.test"))) << qPrintable(told);
            EXPECT_TRUE(told.contains(QStringLiteral("was not stored"))) << qPrintable(told);
            // The pane shows what the file holds now.
            EXPECT_EQ(w->LSTWebSites->Cell(Row(delta), 0), QStringLiteral("http://www.delta.test"));
            EXPECT_EQ(w->LSTWebSites->CellTag(Row(delta), 1).toString(), QString());
        }
    }
};

} // namespace

TEST_F(DeletedWebsiteProfileFixture, DeletedInTheMainWindowThePaneDropsItsRowAndChoiceAtOnce) {
    Run(true);
}

TEST_F(DeletedWebsiteProfileFixture, DeletedByAnotherProgramTheSaveStoresNothingForItsIdAndSaysSo) {
    Run(false);
}
