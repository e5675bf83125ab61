// The history panel: the check dates of the main window's website newest
// first, the details of the chosen check, choosing a check for the main
// window, removing exactly one check's rows (never during a rank check), the
// page switch, and its stored, screen-bound position. Checks are written by
// the sqlite3 tool and counted by it.

#include "../main/MainFixture.h"

#include "ui/controls/FWListbox.h"
#include "ui/controls/FWPushbutton.h"
#include "ui/windows/DRWHistory.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class History : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        engine = db()->GetSearchEngineIDForName(QStringLiteral("Google NL"));
        other = db()->GetSearchEngineIDForName(QStringLiteral("Bing NL"));
        QString s;
        for (const char* date : {"2023-05-01 08:00:00", "2023-06-01 08:00:00", "2023-07-01 08:30:15"}) {
            for (const char* keyword : {"red shoes", "blue hats"}) {
                s += Row(alpha, kw[QString::fromLatin1(keyword)], engine, date);
            }
        }
        s += Row(alpha, kw["red shoes"], other, "2023-06-01 08:00:00");
        // Another website checked at the same moment keeps its rows.
        s += Row(beta, kw["o'brien shoes"], engine, "2023-06-01 08:00:00");
        Sql(s);
        w = Open();
        Select(w, alpha);
    }
    void TearDown() override {
        if (DRWHistory* h = DRWHistory::Peek()) {
            h->CloseWindowNow();
        }
        MainFixture::TearDown();
    }
    static QString Row(qint64 url, qint64 keyword, qint64 se, const char* date) {
        return CheckRow(url, keyword, se, 3, date);
    }
    QStringList Tags(DRWHistory* h) {
        QStringList tags;
        for (int row = 0; row < h->LSTHistory->ListCount(); ++row) {
            tags << h->LSTHistory->CellTag(row, 0).toString();
        }
        return tags;
    }
    static QStringList Rows(FWListbox* list) {
        QStringList rows;
        for (int row = 0; row < list->ListCount(); ++row) {
            rows << list->Cell(row, 0);
        }
        rows.sort();
        return rows;
    }
    QString Count(const char* date) {
        return Sql(QStringLiteral("SELECT count(*) FROM checks WHERE dateChecked='%1'").arg(QString::fromLatin1(date)));
    }

    WNDMain* w = nullptr;
    qint64 engine = 0;
    qint64 other = 0;
};

TEST_F(History, OpensOnTheNewestCheckWithItsDetails) {
    // The main window sets the hook again whenever it is made.
    int chosen = 0;
    DRWHistory::OnDateChosen() = [&chosen] { ++chosen; };
    DRWHistory* h = DRWHistory::Get();
    EXPECT_TRUE(MGlobals::HistoryWindowOpened);
    EXPECT_EQ(Tags(h), (QStringList{"2023-07-01 08:30:15", "2023-06-01 08:00:00", "2023-05-01 08:00:00"}));
    const Date newest(2023, 7, 1, 8, 30, 15);
    EXPECT_EQ(h->LSTHistory->Cell(0, 1), newest.LongDate() + QLatin1Char(' ') + newest.ShortTime());
    EXPECT_EQ(h->LSTHistory->ListIndex(), 0);
    EXPECT_EQ(chosen, 0) << "opening leaves the main window as it was";
    EXPECT_EQ(Rows(h->FWKeywords), (QStringList{"blue hats", "red shoes"}));
    EXPECT_EQ(Rows(h->FWLEngines), (QStringList{"Google NL"}));

    // Choosing a date tells the main window and fills the details afresh.
    h->LSTHistory->SetListIndex(1);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(h->FWPRemove->isEnabled());
    h->FWPDetails_Action();
    EXPECT_EQ(h->PageValue(), 1);
    EXPECT_EQ(h->FWPDetails->Caption(), "List");
    EXPECT_FALSE(h->FWPRemove->isVisible());
    EXPECT_EQ(Rows(h->FWLEngines), (QStringList{"Bing NL", "Google NL"}));
    h->FWPDetails_Action();
    EXPECT_EQ(h->PageValue(), 0);
    EXPECT_EQ(h->FWPDetails->Caption(), "Details");
    EXPECT_EQ(h->SelectedDate(), "2023-06-01 08:00:00");

    // Another website without checks: no dates and both buttons disabled.
    Select(w, gamma);
    EXPECT_TRUE(Tags(h).isEmpty());
    EXPECT_FALSE(h->FWPRemove->isEnabled());
    EXPECT_FALSE(h->FWPDetails->isEnabled());
}

TEST_F(History, RemovingACheckDeletesExactlyItsRows) {
    DRWHistory* h = DRWHistory::Get();
    h->LSTHistory->SetListIndex(1);
    ASSERT_EQ(Count("2023-06-01 08:00:00"), "4");

    answerOK = false; // Cancel in the confirmation
    h->FWPRemove_Action();
    EXPECT_EQ(Count("2023-06-01 08:00:00"), "4");
    EXPECT_EQ(Tags(h).size(), 3);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), "Are you sure you want to delete this search?");

    answerOK = true;
    h->FWPRemove_Action();
    // The website's rows of that check in every engine went; the other
    // website's row of the same moment and the other checks stayed.
    EXPECT_EQ(Count("2023-06-01 08:00:00"), "1");
    EXPECT_EQ(Sql(QStringLiteral("SELECT urlId FROM checks WHERE dateChecked='2023-06-01 08:00:00'")),
              QString::number(beta));
    EXPECT_EQ(Count("2023-05-01 08:00:00"), "2");
    EXPECT_EQ(Count("2023-07-01 08:30:15"), "2");
    EXPECT_EQ(Tags(h), (QStringList{"2023-07-01 08:30:15", "2023-05-01 08:00:00"}));
    // The next older check is chosen now.
    EXPECT_EQ(h->SelectedDate(), "2023-05-01 08:00:00");

    // Removing the last rows leaves nothing chosen and the buttons off.
    h->FWPRemove_Action();
    h->FWPRemove_Action();
    EXPECT_TRUE(Tags(h).isEmpty());
    EXPECT_EQ(h->SelectedDate(), "");
    EXPECT_FALSE(h->FWPRemove->isEnabled());
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(alpha)), "0");
}

TEST_F(History, NoRemovalWhileARankCheckRuns) {
    DRWHistory* h = DRWHistory::Get();
    MGlobals::IsCheckingRanking = true;
    messages.clear();
    h->FWPRemove_Action();
    EXPECT_EQ(Count("2023-07-01 08:30:15"), "2");
    EXPECT_EQ(Tags(h).size(), 3);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("while the rankings are being checked")));
    MGlobals::IsCheckingRanking = false;
}

TEST_F(History, PositionIsKeptAndBroughtBackOnScreen) {
    DRWHistory* h = DRWHistory::Get();
    h->SetPosition(40, 60);
    const int left = h->Left();
    const int top = h->Top();
    h->CloseWindowNow();
    ASSERT_TRUE(qvtest::WaitUntil([] { return !MGlobals::HistoryWindowOpened && !DRWHistory::Exists(); }));
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("History_left"), 0), left);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("History_top"), 0), top);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Preferences::SetIntegerValue(QStringLiteral("History_left"), 90000);
    Preferences::SetIntegerValue(QStringLiteral("History_top"), -90000);
    h = DRWHistory::Get();
    EXPECT_GE(h->Left(), area.left());
    EXPECT_LE(h->Left() + h->Width(), area.right() + 1);
    EXPECT_GE(h->Top(), area.top());
}

TEST_F(History, TheMainWindowOpensItAndTicksItsMenuItem) {
    app->UpdateMenus();
    EXPECT_FALSE(MenuBar1::Instance()->FindItem(QStringLiteral("WindowHistory"))->Checked());
    w->TBMain1->Click(QStringLiteral("TBHistory"));
    ASSERT_TRUE(DRWHistory::Exists());
    w->activateWindow();
    app->UpdateMenus();
    EXPECT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("WindowHistory"))->Checked());
    EXPECT_EQ(w->ChosenCheckDate(), "2023-07-01 08:30:15");
}

} // namespace
