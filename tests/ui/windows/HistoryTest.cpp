// The history panel: the check dates of the main window's website newest
// first, the details of the chosen check, choosing a check for the main
// window, removing exactly one check's rows (never during a rank check), the
// page switch, its stored, screen-bound position, and the ways it closes (its
// close box, Ctrl+W, the toolbar button). Checks are written by
// the sqlite3 tool and counted by it.

#include "../main/MainFixture.h"
#include "QuitRefuser.h"
#include "Session.h"

#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/cScroller.h"
#include "widgets/controls/canvasbutton.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <functional>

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
    // Replaces the website's checks by one per day from 2022-01-01, in one engine.
    void Dates(qint64 url, int days) {
        QString s = QStringLiteral("DELETE FROM checks WHERE urlId=%1;").arg(url);
        for (int d = 1; d <= days; ++d) {
            const QByteArray date = QStringLiteral("2022-01-%1 08:00:00").arg(d, 2, 10, QLatin1Char('0')).toLatin1();
            s += CheckRow(url, kw[url == alpha ? "red shoes" : "o'brien shoes"], engine, 3, date.constData());
        }
        Sql(s);
    }
    static void Backspace(FWListbox* list) { QTest::keyClick(list, Qt::Key_Backspace); }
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
    session.Slots().historyDateChosen = [&chosen] { ++chosen; };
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

// The selection moves to another check while the removal is asked (a click
// held back, the list read again): the other check is asked about, by its
// date, and only an answered question removes anything; a selection lost is
// refused in words.
TEST_F(History, ASelectionChangedUnderTheQuestionIsAskedAgainOrRefused) {
    DRWHistory* h = DRWHistory::Get();
    struct Case {
        const char* name;
        int movedTo; // -1: the selection is lost
        bool second; // the second question's answer
        const char* removed;
    };
    const Case cases[] = {
        {"moved, cancelled", 0, false, ""},
        {"moved, confirmed", 0, true, "2023-07-01 08:30:15"},
        {"lost", -1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->ShowHistory();
        const QStringList before = Tags(h);
        h->LSTHistory->SetListIndex(before.indexOf(QStringLiteral("2023-06-01 08:00:00")));
        const QString moved = c.movedTo >= 0 ? h->LSTHistory->Cell(c.movedTo, 1) : QString();
        int asked = 0;
        QStringList questions, notes;
        session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
            if (!r.cancelVisible) {
                notes << r.message;
                return Dialogs::Button::Action;
            }
            questions << r.message;
            if (++asked == 1) {
                h->LSTHistory->SetListIndex(c.movedTo);
                return Dialogs::Button::Action;
            }
            return c.second ? Dialogs::Button::Action : Dialogs::Button::Cancel;
        });
        h->FWPRemove_Action();
        qvtest::Pump(5);
        if (c.movedTo >= 0) {
            ASSERT_EQ(questions.size(), 2);
            EXPECT_EQ(questions.last(),
                      QStringLiteral("Are you sure you want to delete the search of %1 for http://www.alpha.test?")
                          .arg(moved));
            EXPECT_TRUE(notes.isEmpty());
        } else {
            EXPECT_EQ(questions.size(), 1);
            EXPECT_EQ(notes, QStringList{QStringLiteral("The search was not removed.")});
        }
        EXPECT_EQ(Count("2023-06-01 08:00:00"), "4") << "the check first asked about stays";
        QStringList left = before;
        left.removeAll(QString::fromLatin1(c.removed));
        EXPECT_EQ(Tags(h), left);
        EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(d, '|') FROM (SELECT DISTINCT dateChecked AS d FROM checks "
                                     "WHERE urlId=%1 ORDER BY d DESC)")
                          .arg(alpha)),
                  left.join(QLatin1Char('|')));
    }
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
    EXPECT_EQ(messages.last(),
              QStringLiteral("Are you sure you want to delete the search of %1 for http://www.alpha.test?")
                  .arg(h->LSTHistory->Cell(1, 1)))
        << "the question names the search and its website";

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

TEST_F(History, TheDateScrollerShowsFromNineDates) {
    DRWHistory* h = DRWHistory::Get();
    // 263 pixels hold nine rows of 28 and a part: up to eight dates fit
    // without the bar, which then gives its 21 pixels to the list.
    struct Case {
        int dates;
        bool shown;
    };
    const Case cases[] = {{8, false}, {9, true}, {30, true}, {3, false}, {0, false}, {9, true}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates);
        Dates(alpha, c.dates);
        h->ShowHistory();
        ASSERT_EQ(h->LSTHistory->ListCount(), c.dates);
        EXPECT_EQ(h->cScrollHistory->isVisible(), c.shown);
        EXPECT_EQ(h->cScrollHistory->WidgetHeight >= 0, c.shown);
        EXPECT_EQ(h->LSTHistory->width(), c.shown ? 280 : 301);
    }
}

TEST_F(History, DetailScrollersShowFromFourRowsAndOnlyOnTheDetailsPage) {
    const qint64 fourth = db()->AddKeywordForURL(QStringLiteral("white gloves"), alpha);
    const QStringList engines =
        Sql(QStringLiteral("SELECT id FROM searchengines ORDER BY id LIMIT 4")).split(QLatin1Char('\n'));
    ASSERT_EQ(engines.size(), 4);
    const QList<qint64> keywords = {kw["red shoes"], kw["blue hats"], kw["green socks"], fourth};
    struct Case {
        int engines;
        int keywords;
    };
    // The newest check of each case; heights 100 and 105 hold four rows of 24
    // only in part, so three rows fit without a bar.
    const Case cases[] = {{4, 4}, {3, 4}, {4, 3}, {1, 1}, {4, 4}};
    int day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.engines) + " engines, " + std::to_string(c.keywords) + " keywords");
        const QByteArray date = QStringLiteral("2024-02-%1 08:00:00").arg(day++).toLatin1();
        QString s;
        for (int e = 0; e < c.engines; ++e) {
            for (int k = 0; k < c.keywords; ++k) {
                s += CheckRow(alpha, keywords[k], engines[e].toLongLong(), 3, date.constData());
            }
        }
        Sql(s);
        DRWHistory* h = DRWHistory::Get();
        ASSERT_EQ(h->SelectedDate(), QString::fromLatin1(date));
        ASSERT_EQ(h->FWLEngines->ListCount(), c.engines);
        ASSERT_EQ(h->FWKeywords->ListCount(), c.keywords);
        // The date page shows no scroller of the details page.
        EXPECT_FALSE(h->cScrollSE->isVisible());
        EXPECT_FALSE(h->cScrollKey->isVisible());
        h->FWPDetails_Action();
        ASSERT_EQ(h->PageValue(), 1);
        EXPECT_EQ(h->cScrollSE->isVisible(), c.engines >= 4);
        EXPECT_EQ(h->FWLEngines->width(), c.engines >= 4 ? 261 : 282);
        EXPECT_EQ(h->cScrollKey->isVisible(), c.keywords >= 4);
        EXPECT_EQ(h->FWKeywords->width(), c.keywords >= 4 ? 261 : 282);
        EXPECT_FALSE(h->cScrollHistory->isVisible());
        h->FWPDetails_Action();
        EXPECT_FALSE(h->cScrollSE->isVisible());
        EXPECT_FALSE(h->cScrollKey->isVisible());
        h->CloseWindowNow();
        ASSERT_TRUE(qvtest::WaitUntil([] { return !DRWHistory::Exists(); }));
    }
}

TEST_F(History, TheDeleteKeyTakesARowOutOfThatListOnly) {
    DRWHistory* h = DRWHistory::Get();
    const QString total = Sql(QStringLiteral("SELECT count(*) FROM checks"));
    h->LSTHistory->SetListIndex(1);
    h->LSTHistory->setFocus();
    Backspace(h->LSTHistory);
    // The next older check is chosen and shown; nothing left the database.
    EXPECT_EQ(Tags(h), (QStringList{"2023-07-01 08:30:15", "2023-05-01 08:00:00"}));
    EXPECT_EQ(h->SelectedDate(), "2023-05-01 08:00:00");
    EXPECT_EQ(w->ChosenCheckDate(), "2023-05-01 08:00:00");
    EXPECT_EQ(Count("2023-06-01 08:00:00"), "4");

    h->FWPDetails_Action();
    ASSERT_EQ(Rows(h->FWKeywords), (QStringList{"blue hats", "red shoes"}));
    ASSERT_EQ(Rows(h->FWLEngines), (QStringList{"Google NL"}));
    h->FWKeywords->SetListIndex(0);
    Backspace(h->FWKeywords);
    EXPECT_EQ(h->FWKeywords->ListCount(), 1);
    EXPECT_EQ(h->FWLEngines->ListCount(), 1);
    h->FWLEngines->SetListIndex(0);
    Backspace(h->FWLEngines);
    EXPECT_EQ(h->FWLEngines->ListCount(), 0);
    EXPECT_EQ(h->FWKeywords->ListCount(), 1);
    EXPECT_EQ(Tags(h).size(), 2);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks")), total);

    // Filled again, every row is back.
    h->FWPDetails_Action();
    h->ShowHistory();
    EXPECT_EQ(Tags(h).size(), 3);
    h->LSTHistory->SetListIndex(2);
    h->getSearchDetails();
    EXPECT_EQ(Rows(h->FWKeywords), (QStringList{"blue hats", "red shoes"}));
    EXPECT_EQ(Rows(h->FWLEngines), (QStringList{"Google NL"}));
}

TEST_F(History, AnotherWebsiteRefillsTheHiddenDateListAndKeepsTheDetails) {
    Dates(beta, 9);
    DRWHistory* h = DRWHistory::Get();
    h->FWPDetails_Action();
    ASSERT_EQ(h->PageValue(), 1);
    Select(w, beta);
    // The date list holds the new website's checks, none chosen, out of sight.
    ASSERT_EQ(Tags(h).size(), 9);
    EXPECT_EQ(Tags(h).first(), "2022-01-09 08:00:00");
    EXPECT_EQ(h->LSTHistory->ListIndex(), -1);
    EXPECT_EQ(h->SelectedDate(), "");
    EXPECT_EQ(w->ChosenCheckDate(), "");
    EXPECT_EQ(h->PageValue(), 1);
    EXPECT_EQ(h->FWPDetails->Caption(), "List");
    EXPECT_FALSE(h->LSTHistory->isVisible());
    EXPECT_FALSE(h->cScrollHistory->isVisible()) << "the date page's bar stays on its page";
    EXPECT_FALSE(h->FWPRemove->isVisible());
    EXPECT_EQ(Rows(h->FWKeywords), (QStringList{"blue hats", "red shoes"}));
    EXPECT_EQ(Rows(h->FWLEngines), (QStringList{"Google NL"}));

    // Back on the date page: the new list with its bar, still nothing chosen.
    h->FWPDetails_Action();
    EXPECT_EQ(h->PageValue(), 0);
    EXPECT_TRUE(h->LSTHistory->isVisible());
    EXPECT_TRUE(h->cScrollHistory->isVisible());
    EXPECT_EQ(h->SelectedDate(), "");
    h->FWPRemove_Action(); // nothing chosen: nothing removed
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(beta)), "9");
}

// The close box of each floating panel shows its picture in the header and
// closes the panel when clicked, as the user clicks it.
TEST_F(History, EachPanelsCloseBoxIsDrawnAndClosesIt) {
    struct Case {
        const char* panel;
        std::function<Window*()> open;
        std::function<canvasbutton*(Window*)> box;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"history", [] { return DRWHistory::Get(); },
         [](Window* p) { return static_cast<DRWHistory*>(p)->CNVCloseWindow; },
         [] { return DRWHistory::Exists() || MGlobals::HistoryWindowOpened; }},
        {"legend", [] { return WNDLegend::Get(); },
         [](Window* p) { return static_cast<WNDLegend*>(p)->CNVCloseWindow; },
         [] { return WNDLegend::Exists() || MGlobals::LegendWindowVisible; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Window* panel = c.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, qvtest::kHangMs));
        canvasbutton* box = c.box(panel);
        const QRect at(box->mapTo(panel, QPoint(0, 0)), box->size());
        const QImage painted = panel->grab().toImage();
        const QImage header = painted.copy(at.translated(at.width() + 4, 0));
        const QImage face = painted.copy(at);
        int differ = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                differ += face.pixel(x, y) != header.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_GE(differ, at.width() * at.height() / 4) << "the close box is not drawn";
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_TRUE(qvtest::WaitUntil([&] { return !c.isOpen(); })) << "a click on the close box left it open";
    }
}

// With the keyboard in the panel the menu bar's shortcuts work: Ctrl+W closes
// the panel (not the main window), Ctrl+Q asks the application to quit (a
// window of the test's own refuses, so the test goes on).
TEST_F(History, ThePanelAnswersTheApplicationsShortcuts) {
    const auto keyboardInPanel = [] {
        DRWHistory* h = DRWHistory::Get();
        h->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(h, qvtest::kHangMs));
        h->LSTHistory->setFocus();
        // The menus follow the focus on a turn of the event loop, as they have
        // by the time a user presses a key.
        EXPECT_TRUE(
            qvtest::WaitUntil([] { return MenuBar1::Instance()->FindItem(QStringLiteral("FileClose"))->Enabled(); }));
        return h;
    };
    DRWHistory* h = keyboardInPanel();
    QTest::keyClick(h->LSTHistory, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(qvtest::WaitUntil([] { return !DRWHistory::Exists() && !MGlobals::HistoryWindowOpened; }))
        << "Ctrl+W left the panel open";
    EXPECT_TRUE(w->isVisible() && !w->IsClosing()) << "Ctrl+W closed the main window";

    qvtest::QuitRefuser refuser;
    h = keyboardInPanel();
    QTest::keyClick(h->LSTHistory, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(refuser.quits, 1) << "Ctrl+Q was swallowed";
}

// The toolbar's History button shows the panel and hides it again; the
// Window menu's item only ever shows it (an open one comes forward).
TEST_F(History, TheHistoryButtonShowsAndHidesThePanel) {
    QWidget* button = w->TBMain1->widgetForAction(w->TBMain1->Item(QStringLiteral("TBHistory")));
    ASSERT_NE(button, nullptr);
    for (const bool shown : {true, false, true}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return DRWHistory::Exists() == shown; }));
        EXPECT_EQ(MGlobals::HistoryWindowOpened, shown);
    }
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowHistory")));
    qvtest::Pump(5);
    EXPECT_TRUE(DRWHistory::Exists()) << "the menu item closed the panel";
}

// The details page lists keywords and engines as people read them, not by
// code point: capitals and accented letters stand among their letters.
TEST_F(History, DetailsAreInReadingOrder) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto reset = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    QString s;
    for (const char* keyword : {"zoo tickets",
                                "\xc3\x89"
                                "CLAIR widget",
                                "Zebra mugs", "apple pie", "Blue widget"}) {
        const qint64 id = db()->AddKeywordForURL(QString::fromUtf8(keyword), alpha);
        s += Row(alpha, id, engine, "2024-03-01 08:00:00");
    }
    Sql(s);
    DRWHistory* h = DRWHistory::Get();
    ASSERT_EQ(h->SelectedDate(), "2024-03-01 08:00:00");
    QStringList shown;
    for (int row = 0; row < h->FWKeywords->ListCount(); ++row) {
        shown << h->FWKeywords->Cell(row, 0);
    }
    EXPECT_EQ(shown, (QStringList{"apple pie", "Blue widget",
                                  QString::fromUtf8("\xc3\x89"
                                                    "CLAIR widget"),
                                  "Zebra mugs", "zoo tickets"}));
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

namespace {

// Gamma (the newest website) with one check is listed; it is deleted and
// delta, added next, takes its id and has a check of the same moment. The
// panel never removes delta's check for gamma's row.
class HistoryOfADeletedWebsite : public History {
protected:
    enum class When { BeforeRemove, WhileRemoveIsAsked, ByAnotherProgram };
    static constexpr const char* kMoment = "2023-08-01 09:00:00";

    void Run(When when) {
        const qint64 gammaWord = db()->AddKeywordForURL(QStringLiteral("gamma word"), gamma);
        Sql(Row(gamma, gammaWord, engine, kMoment));
        Select(w, gamma);
        DRWHistory* h = DRWHistory::Get();
        ASSERT_EQ(Tags(h), QStringList{kMoment});
        h->LSTHistory->SetListIndex(0);
        auto replace = [this, when, h] {
            if (when == When::ByAnotherProgram) {
                Sql(QStringLiteral("SELECT 1"));
                qvtest::SqliteQuery(dbFile(),
                                    QStringLiteral("DELETE FROM checks WHERE urlId=%1; DELETE FROM keywords WHERE "
                                                   "urlId=%1; DELETE FROM urls WHERE id=%1; INSERT INTO urls (id,url) "
                                                   "VALUES (%1,'http://delta.test'); INSERT INTO keywords "
                                                   "(id,urlId,keyword) VALUES (900,%1,'delta word');")
                                            .arg(gamma) +
                                        Row(gamma, 900, engine, kMoment));
                return;
            }
            ASSERT_TRUE(DeleteInMain(gamma));
            EXPECT_FALSE(Tags(h).contains(QString::fromLatin1(kMoment))) << "the deleted website's check stayed listed";
            ASSERT_EQ(AddInMain(QStringLiteral("http://delta.test")), gamma) << "the new website took another id";
            Sql(Row(gamma, db()->AddKeywordForURL(QStringLiteral("delta word"), gamma), engine, kMoment));
            Select(w, gamma); // delta chosen in the main window: its own check is listed
        };
        messages.clear();
        if (when != When::WhileRemoveIsAsked) {
            replace();
        } else {
            bool replaced = false;
            session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
                messages << r.message;
                if (!replaced && r.message.contains(QStringLiteral("delete the search of"))) {
                    replaced = true;
                    replace();
                }
                return Dialogs::Button::Action;
            });
        }
        if (when == When::BeforeRemove) {
            // Followed at once: the list is delta's now, and removing its row
            // removes delta's own check, which the user chose.
            EXPECT_EQ(Tags(h), QStringList{kMoment});
        } else {
            h->FWPRemove_Action();
            const QString told = messages.join(QLatin1Char('|'));
            EXPECT_TRUE(told.contains(QStringLiteral("The search was not removed."))) << qPrintable(told);
            EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(gamma)), "1")
                << "delta's check was removed for the deleted website's row";
        }
        EXPECT_EQ(Sql(QStringLiteral("SELECT k.keyword FROM checks c JOIN keywords k ON k.id=c.keywordId "
                                     "WHERE c.urlId=%1")
                          .arg(gamma)),
                  QStringLiteral("delta word"));
        EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
    }
};

} // namespace

TEST_F(HistoryOfADeletedWebsite, DeletedBeforeRemoveTheListFollowsAtOnce) {
    Run(When::BeforeRemove);
}

TEST_F(HistoryOfADeletedWebsite, DeletedWhileRemoveIsAskedNothingIsRemovedAndTheUserIsTold) {
    Run(When::WhileRemoveIsAsked);
}

TEST_F(HistoryOfADeletedWebsite, DeletedByAnotherProgramNothingIsRemovedAndTheUserIsTold) {
    Run(When::ByAnotherProgram);
}
