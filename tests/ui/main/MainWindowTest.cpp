/*
 * Drives the main window through MainFixture and compares control geometry, stored preferences,
 * list rows and values read back with SQL. Tests that need data call Seed before Open, then
 * address the rows by the ids alpha, beta and gamma and the keyword map kw. Window methods are
 * called directly, and Pump runs the event loop where a result, such as a closed window being
 * destroyed, arrives later. Message texts collect in messages, answerOK sets the reply to a
 * confirmation, and MGlobals::IsCheckingRanking is switched by hand to imitate a running check.
 */
#include "MainFixture.h"

#include "ui/main/MainWidgets.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/platform/HISearchField.h"

#include <QMimeData>

namespace {

// ---- window, layout and lifecycle -------------------------------------------------

TEST_F(MainFixture, FirstStartOpensAt892x500WithTheColumnLayoutAndOffersTheDefinitionsUpdate) {
    WNDMain* w = Open();
    EXPECT_EQ(w->Width(), 892);
    EXPECT_EQ(w->Height(), 500);
    struct Expect {
        QWidget* control;
        QRect rect;
    };
    // The three columns fill the width, 200 + 200 + 492 = 892, and the bottom bars end at 477 + 23
    // = 500. Some neighbours overlap by a pixel on purpose of the layout: the table ends at 47 +
    // 354 = 401 while the details pane starts at 400.
    const Expect controls[] = {
        {w->LSTWebSites, {0, 18, 200, 459}},       {w->ActionBar1, {0, 477, 200, 23}},
        {w->cListHeaders1, {0, -1, 201, 20}},      {w->LSTKeyWORDS, {200, 18, 200, 460}}, // 31 taller: no search field
        {w->ABAddKeyword, {200, 477, 200, 23}},    {w->cLHKeywords, {200, -1, 200, 20}},
        {w->GradientCanvas1, {400, 0, 492, 20}},   {w->LSTResults, {400, 47, 492, 354}},
        {w->cDomainDetails, {400, 400, 492, 100}}, {w->PagePanel1, {400, 20, 493, 480}},
    };
    for (const Expect& e : controls) {
        EXPECT_EQ(e.control->geometry(), e.rect) << e.control->metaObject()->className();
    }
    EXPECT_FALSE(w->SearchKeywords->SetVisible());
    EXPECT_EQ(w->LSTKeyWORDS->SortedColumn(), 0);
    // isVisibleTo asks whether the pane would show if the window did, so the answer does not
    // depend on the window being on screen at that moment.
    EXPECT_TRUE(w->cDomainDetails->isVisibleTo(w));
    EXPECT_EQ(w->LSTWebSites->Heading(0), QStringLiteral("Websites"));
    EXPECT_TRUE(DefinitionsOffered());
    // By now the running version has been stored, although the update was offered because none was
    // stored before.
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Current_Version"), QString()), QStringLiteral("2.5"));
}

TEST(MainWindowDefinitions, UpdateIsDueWhenTheVersionDiffersOrMoreThan2000000SecondsPassed) {
    struct Case {
        const char* stored;
        const char* running;
        // Seconds since the last update; the loop turns it into a moment by subtracting it from
        // now.
        double elapsed;
        bool due;
    };
    const Case cases[] = {
        {"", "2.5", 0, true},           // nothing stored: the first start
        {"2.4", "2.5", 0, true},        // another version
        {"2.5b", "2.5B", 0, false},     // letter case does not count
        {"2.5", "2.5", 0, false},       // ses_updated not stored: difference 0
        {"2.5", "2.5", 2000000, false}, // exactly 2,000,000 s
        {"2.5", "2.5", 2000001, true},
    };
    // A double holds whole numbers of this size exactly, so 3500000000 - 2000001 = 3497999999 has
    // no rounding and the limit is tested to the second.
    const double now = 3.5e9;
    for (const Case& c : cases) {
        EXPECT_EQ(WNDMain::DefinitionsUpdateDue(QString::fromLatin1(c.stored), QString::fromLatin1(c.running), now,
                                                now - c.elapsed),
                  c.due)
            << c.stored << " / " << c.running << " / " << c.elapsed;
    }
}

TEST_F(MainFixture, ReopeningRestoresGeometryColumnWidthsSortAndHiddenDetails) {
    // With the running version already stored, this opening does not count as a first start, which
    // is what the next check on the offer relies on.
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QStringLiteral("2.5"));
    WNDMain* w = Open();
    EXPECT_FALSE(DefinitionsOffered());
    w->SetContentSize(1000, 620);
    w->LSTResults->SetColumnWidths(QStringLiteral("200,40,40,40,80,*"));
    w->ToggleNamescoutView(true);
    // A QPointer turns null when its object is destroyed, so the check below proves that the
    // window is really gone and not just hidden. Without that, Open could hand back the old window
    // and nothing would have been restored.
    QPointer<WNDMain> closed(w);
    w->CloseWindowNow();
    qvtest::Pump(5);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Main_Width"), 0), 1000);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Main_Height"), 0), 620);
    // These are written between the two windows, so the second one can know them only by reading
    // the preferences as it opens. Sorting by visitors shows as column 1, by name as column 0.
    Preferences::SetBooleanValue(QStringLiteral("Sort_Keywords"), false);
    Preferences::SetBooleanValue(QStringLiteral("Sort_Keywords_Visitors"), true);

    WNDMain* again = Open();
    EXPECT_EQ(again->Width(), 1000);
    EXPECT_EQ(again->Height(), 620);
    EXPECT_EQ(again->LSTResults->ColumnWidths(), QStringLiteral("200,40,40,40,80,*"));
    EXPECT_FALSE(again->cDomainDetails->isVisibleTo(again));
    EXPECT_EQ(again->LSTKeyWORDS->SortedColumn(), 1);
    // The table reaches down where the pane was (454 at the opening height of 500).
    EXPECT_EQ(again->LSTResults->height(), 354 + 120 + 100);
}

// A window saved and reopened comes back where it was, however often: the
// stored corner is the content's, below the menu bar and the toolbar.
TEST_F(MainFixture, ReopenedFiveTimesTheMainWindowKeepsItsFrame) {
    WNDMain* w = Open();
    w->SetContentSize(900, 540);
    w->SetPosition(130, 170);
    qvtest::Pump(5);
    const QRect frame = w->geometry();
    EXPECT_EQ(QRect(w->Left(), w->Top(), w->Width(), w->Height()), QRect(130, 170, 900, 540));
    // The comparison is with the toolbar alone, so it is strictly greater only because the menu
    // bar takes up height as well.
    EXPECT_GT(w->Top() - frame.top(), w->TBMain1->height()) << "the content sits below the menu bar and toolbar";
    // One reopening could hide a small shift. If the outer corner were saved and then restored as
    // the content's, the window would move by the height of the bars each round.
    for (int reopen = 1; reopen <= 5; ++reopen) {
        SCOPED_TRACE(reopen);
        w->CloseWindowNow();
        qvtest::Pump(5);
        w = Open();
        qvtest::Pump(5);
        EXPECT_EQ(w->geometry(), frame);
        EXPECT_EQ(QRect(w->Left(), w->Top(), w->Width(), w->Height()), QRect(130, 170, 900, 540));
    }
}

TEST_F(MainFixture, DetailsPaneToggleTwiceRestoresTableAndPreference) {
    WNDMain* w = Open();
    // Passing true hides the pane. The table then takes over its 100 pixels, 354 + 100 = 454.
    w->ToggleNamescoutView(true);
    EXPECT_FALSE(w->cDomainDetails->isVisibleTo(w));
    EXPECT_EQ(w->LSTResults->height(), 454);
    // The default passed is the opposite of the expected value, here and in the check after
    // showing the pane again, so a preference that was never written fails the test instead of
    // passing by luck.
    EXPECT_FALSE(Preferences::BooleanValue(QStringLiteral("DomainDetails_Visible"), true));
    EXPECT_TRUE(w->_ViewShowDomainDetails_Action());
    EXPECT_TRUE(w->cDomainDetails->isVisibleTo(w));
    EXPECT_EQ(w->LSTResults->height(), 354);
    EXPECT_TRUE(Preferences::BooleanValue(QStringLiteral("DomainDetails_Visible"), false));
}

TEST_F(MainFixture, ResizingWidensTheRightSideAndNarrowsListColumnsOnlyOnceTheTableIsAt500) {
    WNDMain* w = Open();
    // 100 wider than the opening 892, and the right side takes all of it: 492 + 100 = 592, while
    // both lists stay at 200.
    w->SetContentSize(992, 500);
    EXPECT_EQ(w->LSTResults->width(), 592);
    EXPECT_EQ(w->GradientCanvas1->width(), 592);
    EXPECT_EQ(w->LSTWebSites->width(), 200);
    EXPECT_EQ(w->LSTKeyWORDS->width(), 200);

    // Back to 900: the table is wider than 500, so only the right side narrows.
    w->SetContentSize(900, 500);
    EXPECT_EQ(w->LSTResults->width(), 500);
    EXPECT_EQ(w->LSTKeyWORDS->width(), 200);

    // At 500 the keywords column gives way, step by step, down to 150.
    for (int width = 890; width >= 850; width -= 10) {
        // With the table held at 500 and the websites at 200, the keywords get the rest: 890
        // leaves 190 and 850 leaves 150.
        w->SetContentSize(width, 500);
    }
    EXPECT_EQ(w->LSTResults->width(), 500);
    EXPECT_EQ(w->LSTKeyWORDS->width(), 150);
    EXPECT_EQ(w->LSTWebSites->width(), 200);
    // Below 150 the keywords column moves left and the websites column narrows.
    for (int width = 840; width >= 800; width -= 10) {
        w->SetContentSize(width, 500);
    }
    // At 800 the table keeps its 500 and the two lists share 300. The split between them is not
    // fixed here, only that both became narrower and that the columns still meet without a gap and
    // end at the window's edge.
    EXPECT_EQ(w->LSTResults->width(), 500);
    EXPECT_LT(w->LSTKeyWORDS->width(), 150);
    EXPECT_LT(w->LSTWebSites->width(), 200);
    EXPECT_EQ(w->LSTKeyWORDS->x(), w->LSTWebSites->width());
    EXPECT_EQ(w->LSTResults->x() + w->LSTResults->width(), w->Width());
}

// ---- websites --------------------------------------------------------------------------

TEST_F(MainFixture, ANewWebsiteIsStoredOnlyWhenItsEditingIsCommittedAndValid) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    w->AddNewWebsite();
    // The new row is in the list while it is being typed, before the database has it, so the count
    // is 4 here and back to 3 after Escape.
    ASSERT_EQ(w->LSTWebSites->ListCount(), 4);
    ASSERT_NE(w->LSTWebSites->ActiveCell(), nullptr);
    EXPECT_EQ(w->LSTWebSites->ActiveCell()->SelStart(), 11);
    // The unfinished row must not take over the selection, since it has no stored website behind
    // it yet.
    EXPECT_EQ(w->LSTWebSites->GetIDForSelectedURL(), alpha);
    Escape(w->LSTWebSites);
    EXPECT_EQ(w->LSTWebSites->ListCount(), 3);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("3"));

    w->AddNewWebsite();
    TypeAndCommit(w->LSTWebSites, QStringLiteral("  ftp://wrong.test "));
    EXPECT_EQ(w->LSTWebSites->ListCount(), 3);
    // The messages are joined because this one need not be the first in the list.
    EXPECT_TRUE(messages.join(QLatin1Char('|')).contains(QStringLiteral("not a website address")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("3"));

    w->_FileNewWebSite_Action();
    TypeAndCommit(w->LSTWebSites, QStringLiteral("  https://www.delta.test/  "));
    ASSERT_EQ(w->LSTWebSites->ListCount(), 4);
    // The outer spaces are trimmed but the slash at the end stays. The row and the database are
    // checked separately, as either could keep the untrimmed text.
    EXPECT_EQ(w->LSTWebSites->Cell(3, 0), QStringLiteral("https://www.delta.test/"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(w->LSTWebSites->GetIDForRow(3))),
              QStringLiteral("https://www.delta.test/"));
}

TEST_F(MainFixture, EditingAWebsiteTrimsRefusesBadAddressesAndIsRefusedDuringACheck) {
    Seed();
    WNDMain* w = Open();
    Select(w, beta);
    struct Case {
        const char* typed;
        const char* stored; // what the row and the database hold afterwards
        bool checking;
    };
    // The cases run in order on the same row: the first stores a new address and the others must
    // leave it as it is. Its apostrophe would end an SQL string early if the address were put into
    // the statement unescaped.
    const Case cases[] = {
        {" http://www.beta.test/o'neil ", "http://www.beta.test/o'neil", false},
        {"", "http://www.beta.test/o'neil", false},
        {"just text", "http://www.beta.test/o'neil", false},
        {"http://www.changed.test", "http://www.beta.test/o'neil", true},
    };
    for (const Case& c : cases) {
        MGlobals::IsCheckingRanking = c.checking;
        w->EditWebSite(1);
        if (c.checking) {
            EXPECT_EQ(w->LSTWebSites->ActiveCell(), nullptr) << "refused before the editor opens";
        } else {
            TypeAndCommit(w->LSTWebSites, QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(w->LSTWebSites->Cell(1, 0), QString::fromUtf8(c.stored)) << c.typed;
        EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(beta)), QString::fromUtf8(c.stored));
    }
}

TEST_F(MainFixture, DeletingAWebsiteTakesItsKeywordsAndChecksAndIsRefusedDuringACheck) {
    Seed();
    // Both websites get a check, so the test can tell a deletion limited to alpha from one that
    // empties the table.
    AddCheck(alpha, kw.value(QStringLiteral("red shoes")));
    AddCheck(beta, kw.value(QStringLiteral("100% cotton")));
    WNDMain* w = Open();
    Select(w, alpha);

    MGlobals::IsCheckingRanking = true;
    w->DeleteWebSite();
    // value(0) gives an empty string when no message came, so the comparison fails cleanly where
    // indexing would run past the end.
    EXPECT_EQ(messages.value(0),
              QStringLiteral("You can not delete keywords or URLs while your website is being checked."));
    MGlobals::IsCheckingRanking = false;

    // The question is answered with a refusal first, and the three websites must still be there.
    answerOK = false;
    w->DeleteWebSite();
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("3"));

    answerOK = true;
    w->DeleteWebSite();
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(alpha)), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(alpha)), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(alpha)), QStringLiteral("0"));
    // The totals guard the other website's rows: of 3 + 2 keywords beta's 2 remain, and of 2
    // checks beta's 1.
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords")), QStringLiteral("2"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("1"));
    // The row that moved into its place is selected and its keywords listed.
    EXPECT_EQ(w->LSTWebSites->GetIDForSelectedURL(), beta);
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 2);
}

TEST_F(MainFixture, BadgesCountKeywordsAndSearchKeepsQuotesAndPercentLiteral) {
    Seed();
    WNDMain* w = Open();
    auto badge = [w](int row) { return w->LSTWebSites->OnGetButtonCaption(row); };
    EXPECT_EQ(badge(0), QStringLiteral("3"));
    EXPECT_EQ(badge(1), QStringLiteral("2"));
    EXPECT_EQ(badge(2), QStringLiteral("0"));
    // Row 3 is one past the last of the three websites and must give an empty caption, unlike the
    // "0" of a website without keywords.
    EXPECT_EQ(badge(3), QString());

    Select(w, beta);
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 2);
    struct Case {
        const char* search;
        QStringList rows;
    };
    // Taken as a wildcard, a lone % would match both keywords, so a single row shows that it is
    // searched for literally. The apostrophe tests the quoting and SHOES that letter case is
    // ignored.
    const Case cases[] = {
        {"o'b", {QStringLiteral("o'brien shoes")}},
        {"100%", {QStringLiteral("100% cotton")}},
        {"%", {QStringLiteral("100% cotton")}},
        {"SHOES", {QStringLiteral("o'brien shoes")}},
        {"", {QStringLiteral("100% cotton"), QStringLiteral("o'brien shoes")}},
    };
    for (const Case& c : cases) {
        w->SearchKeywords->SetText(QString::fromUtf8(c.search));
        EXPECT_EQ(KeywordRows(w), c.rows) << c.search;
    }
    // Selecting another website empties the search and lists all its keywords.
    w->SearchKeywords->SetText(QStringLiteral("red"));
    // Had the search text "red" survived the change of website, only one of alpha's three keywords
    // would be listed.
    Select(w, alpha);
    EXPECT_EQ(w->SearchKeywords->Text(), QString());
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 3);
    // No website selected: the list is emptied.
    w->LSTWebSites->SetListIndex(-1);
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 0);
}

TEST_F(MainFixture, SortingByNameAndByRealVisitorCounts) {
    Seed();
    db()->updateKeywordVisitorCountforKeywordid(kw.value(QStringLiteral("red shoes")), 5);
    db()->updateKeywordVisitorCountforKeywordid(kw.value(QStringLiteral("green socks")), 40);
    db()->CommitDB();
    WNDMain* w = Open();
    Select(w, alpha);
    EXPECT_EQ(KeywordRows(w), (QStringList{"blue hats", "green socks", "red shoes"}));

    EXPECT_TRUE(w->_ViewSortKeywordsbyVisitors_Action());
    // Highest count first: 40, then 5, then blue hats, for which no count was set.
    EXPECT_EQ(KeywordRows(w), (QStringList{"green socks", "red shoes", "blue hats"}));
    EXPECT_FALSE(Preferences::BooleanValue(QStringLiteral("Sort_Keywords"), true));

    // Counts change behind the list; after a check every cached count is
    // dropped and the sort reads the real counts, painted or not.
    db()->updateKeywordVisitorCountforKeywordid(kw.value(QStringLiteral("blue hats")), 900);
    db()->CommitDB();
    // The message is acted on although the call returns false.
    EXPECT_FALSE(w->SendMessage(QStringLiteral("RANK-CHECK-DONE"), QVariant()));
    EXPECT_EQ(KeywordRows(w), (QStringList{"blue hats", "green socks", "red shoes"}));
    // The order 900, 40, 5 happens to equal the alphabetical one, so the cell is read too, to show
    // that the new count reached the list.
    EXPECT_EQ(w->LSTKeyWORDS->Cell(0, 1), QStringLiteral("900"));

    // Turning the sort off leaves the rows; the alphabetical command switches at once.
    EXPECT_TRUE(w->_ViewSortKeywordsbyVisitors_Action());
    // -1 means that no column is sorted.
    EXPECT_EQ(w->LSTKeyWORDS->SortedColumn(), -1);
    EXPECT_TRUE(w->_ViewSortKeywordsAlphabetically_Action());
    EXPECT_EQ(KeywordRows(w), (QStringList{"blue hats", "green socks", "red shoes"}));
    EXPECT_TRUE(Preferences::BooleanValue(QStringLiteral("Sort_Keywords"), false));
    EXPECT_FALSE(Preferences::BooleanValue(QStringLiteral("Sort_Keywords_Visitors"), true));
}

TEST_F(MainFixture, ComingToTheFrontReloadsChangedWebsitesKeepingTheSelection) {
    Seed();
    WNDMain* w = Open();
    Select(w, beta);
    // Same count, other contents: another window renamed one and replaced one.
    db()->EditURL(alpha, QStringLiteral("http://www.renamed.test"));
    // Deleting gamma and adding another keeps the count at 3, so comparing counts alone would miss
    // the change.
    db()->DeleteURL(gamma);
    db()->AddURL(QStringLiteral("http://www.new.test"));
    w->AppBroughtToFront();
    EXPECT_EQ(w->LSTWebSites->Cell(0, 0), QStringLiteral("http://www.renamed.test"));
    EXPECT_EQ(w->LSTWebSites->Cell(2, 0), QStringLiteral("http://www.new.test"));
    EXPECT_EQ(w->LSTWebSites->GetIDForSelectedURL(), beta);

    // A closed main window is created again and filled on activation.
    w->CloseWindowNow();
    qvtest::Pump(5);
    app->Activate();
    // Peek can return null, so the test stops here before using the pointer.
    ASSERT_NE(WNDMain::Peek(), nullptr);
    EXPECT_EQ(WNDMain::Peek()->LSTWebSites->ListCount(), 3);

    // Once the quit has closed the file, an activation leaves the list as it
    // is and reports nothing.
    {
        // A query tried on the closed database would be counted here even if the list kept its
        // three rows.
        int reported = 0;
        auto sink = db()->OnFailure;
        db()->OnFailure = [&reported](const Failures::Failure&) { ++reported; };
        ASSERT_TRUE(db()->LinksDb->Close());
        app->Activate();
        EXPECT_EQ(WNDMain::Peek()->LSTWebSites->ListCount(), 3);
        WNDMain::Peek()->AppBroughtToFront();
        EXPECT_EQ(WNDMain::Peek()->LSTWebSites->ListCount(), 3);
        EXPECT_EQ(reported, 0);
        db()->OnFailure = sink;
    }
}

TEST_F(MainFixture, OnlyRankCheckDoneIsActedOn) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    // Both kinds of message return false, so this date serves as the marker: only the message that
    // is acted on empties it.
    w->dateToSearch = QStringLiteral("2012-03-01 11:15:39");
    EXPECT_FALSE(w->SendMessage(QStringLiteral("Cancel"), QVariant()));
    EXPECT_EQ(w->dateToSearch, QStringLiteral("2012-03-01 11:15:39"));
    // Sent in lower case, unlike in the sorting test, because the name is matched without regard
    // to letter case.
    EXPECT_FALSE(w->SendMessage(QStringLiteral("rank-check-done"), QString()));
    EXPECT_TRUE(w->dateToSearch.isEmpty());
}

} // namespace
