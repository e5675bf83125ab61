/*
 * Drives the main window's keyword commands and compares the outcome in up to three places: the
 * rows on display, the rows read back with SQL, and the notices collected in messages. Where a
 * test uses Seed it runs before Open, so the window opens on stored rows, and Select then names
 * the website the commands act on. Questions are answered through answerOK, file dialogs through
 * the handler given to session.AnswerModals, and pop-up menus through popUpChoice. Decoding and
 * splitting of keyword files is tested alone, without a window; the import tests then go from the
 * chosen file through the panel to the database.
 */
#include "Context.h"
#include "FileSizeLimit.h"
#include "MainFixture.h"
#include "WidgetPixels.h"

#include "ui/competitors/WNDCompareGraph.h"

#include "db/KeywordImport.h"
#include "runtime/SQLiteCheckpoints.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/main/MainWidgets.h"
#include "ui/main/WNDImportKeywords.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/MixedStateListbox.h"
#include "widgets/platform/HISearchField.h"
#include "widgets/shell/MenuAccessors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>

namespace {

// Declared ahead of its definition because the drop test calls it first.
QString KeywordsOf(MainFixture* f, qint64 urlId);

// ---- adding, renaming, deleting ------------------------------------------------------

TEST_F(MainFixture, ANewKeywordIsStoredWhenCommittedAndNothingWhenCancelled) {
    Seed();
    WNDMain* w = Open();
    // With no website selected the command ends at the notice and adds no row for typing.
    w->_FileNewKeyword_Action();
    EXPECT_EQ(messages.value(0), QStringLiteral("Please select a website to add keywords"));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 0);

    Select(w, gamma);
    w->_FileNewKeyword_Action();
    ASSERT_EQ(w->LSTKeyWORDS->ListCount(), 1);
    EXPECT_EQ(w->LSTKeyWORDS->ActiveCell()->Text(), QStringLiteral("Enter Keyword"));
    // The new row exists only in the list until it is committed, so Escape has to remove it again
    // and leave no trace in the table.
    Escape(w->LSTKeyWORDS);
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(gamma)), QStringLiteral("0"));

    w->_FileNewKeyword_Action();
    // The blanks around the text are deliberate: both the cell and the stored keyword must come
    // out trimmed.
    TypeAndCommit(w->LSTKeyWORDS, QStringLiteral("  yellow boots "));
    ASSERT_EQ(w->LSTKeyWORDS->ListCount(), 1);
    EXPECT_EQ(w->LSTKeyWORDS->Cell(0, 0), QStringLiteral("yellow boots"));
    EXPECT_EQ(w->LSTKeyWORDS->Cell(0, 1), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT keyword FROM keywords WHERE urlId=%1").arg(gamma)),
              QStringLiteral("yellow boots"));
    // Row 0 is the sole row here, so its id must be the one remembered for the latest addition.
    EXPECT_EQ(w->LSTKeyWORDS->LastAddedKeyId, w->LSTKeyWORDS->GetKeywordID(0));
    // Committing the placeholder unchanged stores it.
    w->_FileNewKeyword_Action();
    w->LSTKeyWORDS->EndEditing(true);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE keyword='Enter Keyword'")), QStringLiteral("1"));
}

TEST_F(MainFixture, RenamingAKeywordAsksWhenItHasChecksAndWritesCaseOnlyChanges) {
    Seed();
    const qint64 red = kw.value(QStringLiteral("red shoes"));
    const qint64 blue = kw.value(QStringLiteral("blue hats"));
    // Only red gets a check, which makes it the keyword whose renaming needs a question. Both get
    // a visitor count other than 0, so that a reset to 0 can be seen.
    AddCheck(alpha, red);
    db()->updateKeywordVisitorCountforKeywordid(red, 7);
    db()->updateKeywordVisitorCountforKeywordid(blue, 9);
    db()->CommitDB();
    WNDMain* w = Open();
    Select(w, alpha);
    // The row is looked up by id each time, because a rename can resort the list and make an
    // earlier row number point to another keyword.
    auto rename = [&](qint64 id, const QString& text) {
        const int row = w->LSTKeyWORDS->GetRowByKeywordByID(id);
        w->EditKeyWord(row);
        TypeAndCommit(w->LSTKeyWORDS, text);
    };
    // Puts text and visitor count into one string, for example "red shoes/7"; a missing count
    // reads as 0.
    auto stored = [&](qint64 id) {
        return Sql(QStringLiteral("SELECT keyword||'/'||ifnull(traffic,0) FROM keywords WHERE id=%1").arg(id));
    };

    // With checks, Cancel: nothing changes, the old text comes back.
    answerOK = false;
    rename(red, QStringLiteral("crimson shoes"));
    EXPECT_EQ(messages.value(0), QStringLiteral("Are you sure you want to modify this keyword?"));
    EXPECT_EQ(stored(red), QStringLiteral("red shoes/7"));
    // The cell must go back to the old text as well, or the list would show a name that the
    // database does not hold.
    EXPECT_EQ(w->LSTKeyWORDS->Cell(w->LSTKeyWORDS->GetRowByKeywordByID(red), 0), QStringLiteral("red shoes"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE keywordId=%1").arg(red)), QStringLiteral("1"));

    // With checks, OK: checks gone, count reset, text stored, list resorted.
    answerOK = true;
    rename(red, QStringLiteral("crimson shoes"));
    EXPECT_EQ(stored(red), QStringLiteral("crimson shoes/0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE keywordId=%1").arg(red)), QStringLiteral("0"));
    // In name order the keyword moves from the last row, as "red shoes", to the middle one, as
    // "crimson shoes". The selection is dropped with the resort.
    EXPECT_EQ(KeywordRows(w), (QStringList{"blue hats", "crimson shoes", "green socks"}));
    EXPECT_EQ(w->LSTKeyWORDS->SelCount(), 0);

    // Without checks: no question; a change of letter case alone is written.
    messages.clear();
    rename(blue, QStringLiteral("Blue Hats"));
    EXPECT_TRUE(messages.isEmpty());
    // The count falls from 9 to 0 even though only the letter case changed. Comparing old and new
    // text without regard to case would treat this rename as no change and lose it.
    EXPECT_EQ(stored(blue), QStringLiteral("Blue Hats/0"));

    // Refused while a check runs.
    MGlobals::IsCheckingRanking = true;
    // The refusal comes before the cell is opened, so no editor may be active afterwards.
    w->EditKeyWord(0);
    EXPECT_EQ(w->LSTKeyWORDS->ActiveCell(), nullptr);
    EXPECT_EQ(messages.last(),
              QStringLiteral("You can not change keywords or URLs while your website is being checked."));
}

TEST_F(MainFixture, DeletingSeveralKeywordsIsAllOrNothing) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    // The database refuses to delete "green socks".
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON keywords WHEN "
                                                "old.keyword='green socks' BEGIN SELECT RAISE(ABORT,'refused'); END")));
    // Committing now keeps the trigger out of any transaction that the refused delete rolls back.
    db()->CommitDB();
    // "blue hats" could be deleted without trouble, so its check shows whether the whole operation
    // is undone: after the failure the checks table must still hold 1 row.
    AddCheck(alpha, kw.value(QStringLiteral("blue hats")));
    for (int row = 0; row < 3; ++row) {
        w->LSTKeyWORDS->SetSelected(row, true);
    }
    answerOK = true;
    w->DeleteKeyWord();
    EXPECT_TRUE(messages.contains(QStringLiteral("error deleting keywords")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(alpha)), QStringLiteral("3"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("1"));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 3);
    EXPECT_EQ(w->LSTKeyWORDS->SelCount(), 3) << "the refused keywords stay selected";

    // Without the failure all selected keywords and their checks go at once.
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DROP TRIGGER refuse")));
    db()->CommitDB();
    // The failed attempt left all three rows selected. Rows 0 and 1 are "blue hats" and "green
    // socks", and row 2, "red shoes", has to be deselected to survive.
    w->LSTKeyWORDS->SetSelected(0, true);
    w->LSTKeyWORDS->SetSelected(1, true);
    w->LSTKeyWORDS->SetSelected(2, false);
    w->DeleteKeyWord();
    EXPECT_EQ(Sql(QStringLiteral("SELECT keyword FROM keywords WHERE urlId=%1").arg(alpha)),
              QStringLiteral("red shoes"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("0"));
    EXPECT_EQ(KeywordRows(w), QStringList{QStringLiteral("red shoes")});

    // Refused during a check before any question; Cancel deletes nothing.
    MGlobals::IsCheckingRanking = true;
    messages.clear();
    w->LSTKeyWORDS->SetListIndex(0);
    w->DeleteKeyWord();
    // The whole list is compared, not just its last entry, which also proves that no confirmation
    // was asked before the refusal.
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("You can not delete keywords or URLs while your website is being checked.")});
    MGlobals::IsCheckingRanking = false;
    answerOK = false;
    w->DeleteKeyWord();
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 1);
}

TEST_F(MainFixture, KeysActOnlyWithOneWebsiteSelected) {
    Seed();
    WNDMain* w = Open();
    // Character 13 is Return. False means that the key was not handled, as there is no website
    // whose keyword could be edited.
    EXPECT_FALSE(w->LSTKeyWORDS->OnKeyDown(QString(QChar(13))));
    Select(w, alpha);
    // In name order row 1 is "green socks", the keyword named in the question at the end.
    w->LSTKeyWORDS->SetListIndex(1);
    EXPECT_TRUE(w->LSTKeyWORDS->OnKeyDown(QString(QChar(13))));
    EXPECT_NE(w->LSTKeyWORDS->ActiveCell(), nullptr);
    // Closes the editor opened by Return without storing anything, so the next keys meet the list
    // and not an open cell.
    w->LSTKeyWORDS->EndEditing(false);
    EXPECT_FALSE(w->LSTKeyWORDS->OnKeyDown(QStringLiteral("x")));
    answerOK = false;
    // Character 8 is Backspace. The key counts as handled although the question is answered with
    // Cancel.
    EXPECT_TRUE(w->LSTKeyWORDS->OnKeyDown(QString(QChar(8))));
    EXPECT_EQ(messages.last(), QStringLiteral("Are you sure you want to delete the keyword \"green socks\"?"));
}

// ---- drag and drop, paste ----------------------------------------------------------------

TEST_F(MainFixture, DroppedTextGoesOneKeywordPerLineToTheRowItWasDroppedOn) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    // Dragging keywords out gives one keyword a line in list order.
    w->LSTKeyWORDS->SetSelected(0, true);
    w->LSTKeyWORDS->SetSelected(2, true);
    EXPECT_EQ(w->SelectedKeywordsDragText(), QStringLiteral("blue hats\nred shoes"));

    // The text mixes CRLF, CR and LF line ends with an empty line, a padded line and a repeat. Its
    // lines read "Red Shoes", "new one", "new two", "", "new one" and "blue hats", which leaves
    // four keywords for a website that has none yet.
    QMimeData data;
    data.setText(QStringLiteral("Red Shoes\r\nnew one\rnew two\n\n  new one \nblue hats"));
    DragItem item(&data);
    w->LSTWebSites->OnDroppedOnRow(2, item); // gamma, not the selected website
    EXPECT_EQ(KeywordsOf(this, gamma), QStringLiteral("Red Shoes|new one|new two|blue hats"));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 3) << "the list on display is alpha's";
    // Below the last row nothing happens; keywords alpha has are skipped.
    DragItem again(&data);
    w->LSTWebSites->OnDroppedOnRow(-1, again);
    DragItem toAlpha(&data);
    w->LSTWebSites->OnDroppedOnRow(0, toAlpha);
    // "Red Shoes" and "blue hats" are already there, the first in another letter case, so the old
    // spelling stays and only two keywords are added: 3 + 2 = 5 rows. This time the list on
    // display follows, because alpha is the selected website.
    EXPECT_EQ(KeywordsOf(this, alpha), QStringLiteral("red shoes|blue hats|green socks|new one|new two"));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 5);

    // No website selected: the notice, nothing stored.
    w->LSTWebSites->SetListIndex(-1);
    DragItem refused(&data);
    // Row 1 is a valid target, yet the drop is refused: a website has to be selected even when the
    // keywords would go to another one. Beta keeps its 2 keywords.
    w->LSTWebSites->OnDroppedOnRow(1, refused);
    EXPECT_EQ(messages.last(), QStringLiteral("Please select a website to add keywords"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(beta)), QStringLiteral("2"));
}

TEST_F(MainFixture, PasteImportsIntoTheSelectedWebsiteOnlyWhenTheWebsitesListHasTheFocus) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    // The line end after "two" must not produce a third, empty keyword.
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
    w->LSTKeyWORDS->setFocus();
    // False leaves the paste unhandled, as the focus is in the keyword list and not in the
    // websites list.
    EXPECT_FALSE(w->_EditPaste_Action());
    w->activateWindow();
    w->LSTWebSites->setFocus();
    // Activation and focus changes arrive as events, so they need a turn of the event loop before
    // hasFocus can be trusted.
    qvtest::Pump(5);
    if (!w->LSTWebSites->hasFocus()) {
        GTEST_SKIP() << "the offscreen platform gave no focus";
    }
    EXPECT_TRUE(w->_EditPaste_Action());
    EXPECT_EQ(KeywordRows(w), (QStringList{"one", "two"}));
    // An empty clipboard still counts as handled while the websites list has the focus; it just
    // adds nothing to the two rows.
    QApplication::clipboard()->setText(QString());
    EXPECT_TRUE(w->_EditPaste_Action());
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 2);
}

// Reads the keywords through the database and not from the list, so it also works for a website
// that is not on display. A website without keywords gives an empty string. The order is the one
// GetkeywordsForURL returns, which differs from the name order of the list.
QString KeywordsOf(MainFixture* f, qint64 urlId) {
    QStringList keywords;
    QList<qint64> ids;
    DBGlobals::MyDB()->GetkeywordsForURL(urlId, keywords, ids);
    Q_UNUSED(f);
    return keywords.join(QLatin1Char('|'));
}

// ---- menus and toolbar --------------------------------------------------------------------

TEST_F(MainFixture, MenuUpdateFollowsTheWindowState) {
    Seed();
    WNDMain* w = Open();
    auto item = [](const char* name) { return MenuAccess::Find(QString::fromLatin1(name)); };
    // Refreshes the menus, then packs their state into one string: six ticks in the order of the
    // names below, E or - for the ranking check, and the caption of the details item. For example
    // ".x.xx. E" means that your ranking, table and sort by name are ticked and the check can be
    // started.
    auto state = [&]() {
        w->EnableMenuItems();
        QString s;
        for (const char* name : {"ViewShowAllResults", "ViewShowYourRanking", "ViewShowGraph", "ViewShowTable",
                                 "ViewSortKeywordsAlphabetically", "ViewSortKeywordsbyVisitors"}) {
            s += item(name)->Checked() ? QLatin1Char('x') : QLatin1Char('.');
        }
        s += QLatin1Char(' ');
        s += item("FileCheckRankings")->Enabled() ? QLatin1Char('E') : QLatin1Char('-');
        return s + QLatin1Char(' ') + item("ViewShowDomainDetails")->Text();
    };
    // Nothing selected, table, your ranking, sort by name, details shown.
    EXPECT_EQ(state(), QStringLiteral(".x.xx. - Hide Domain Details"));
    Select(w, alpha);
    EXPECT_EQ(state(), QStringLiteral(".x.xx. E Hide Domain Details"));
    w->_ViewShowAllResults_Action();
    w->_ViewShowGraph_Action();
    EXPECT_EQ(state(), QStringLiteral("x.x.x. E Hide Domain Details"));
    w->_ViewShowTable_Action();
    w->_ViewShowYourRanking_Action();
    Preferences::SetBooleanValue(QStringLiteral("Sort_Keywords_Visitors"), true);
    w->ToggleNamescoutView(true);
    // Sorting by visitors adds a tick without taking the one from sorting by name, so both sort
    // items are ticked at once. The caption names what the command would do next, hence "Show"
    // while the details are hidden.
    EXPECT_EQ(state(), QStringLiteral(".x.xxx E Show Domain Details"));
    // A disabled item's shortcut does not reach the handler.
    w->LSTWebSites->SetListIndex(-1);
    app->InvalidateMenus();
    qvtest::Pump(5);
    app->UpdateMenus();
    EXPECT_FALSE(item("FileCheckRankings")->Enabled());
    // The QAction is looked at too, since Qt decides by its enabled state whether a shortcut
    // fires.
    EXPECT_FALSE(item("FileCheckRankings")->Action()->isEnabled());
}

TEST_F(MainFixture, ToolbarCommandsDispatchByItemName) {
    Seed();
    WNDMain* w = Open();
    // The order is part of the check, spacer items included.
    EXPECT_EQ(w->TBMain1->ItemNames(),
              (QStringList{"TBNewWebsite", "TBImportKeywords", "ToolItem1", "TBCompetitor", "ToolItem2", "ToolItem4",
                           "TBReports", "ToolItem3", "TBHistory", "TBCheckRanking"}));
    for (const char* name :
         {"TBNewWebsite", "TBImportKeywords", "TBReports", "TBCheckRanking", "TBHistory", "TBCompetitor"}) {
        EXPECT_TRUE(w->TBMain1->Item(QString::fromLatin1(name))->isEnabled()) << name;
    }
    // Notes the kind of every dialog that is asked for and answers without a file, so the import
    // command goes no further than its file dialog.
    QStringList asked;
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        asked << kind;
        return QVariant();
    });
    Select(w, beta);
    messages.clear();
    // The baseline for the window counts below. They add up, because the history window stays open
    // when the competitor window comes: + 1, then + 2.
    const int windows = Window::AllWindows().size();
    w->TBMain1_Action(QStringLiteral("ToolItem3"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Window::AllWindows().size(), windows);
    // Reports, for a website without checks, says so and opens nothing.
    w->TBMain1_Action(QStringLiteral("tbreports"));
    // The command was given as "tbreports", so item names are matched without regard to letter
    // case.
    EXPECT_EQ(messages, QStringList{"You have not yet checked the ranking for the selected website."});
    EXPECT_EQ(Window::AllWindows().size(), windows);
    messages.clear();
    w->TBMain1_Action(QStringLiteral("TBHistory"));
    EXPECT_TRUE(MGlobals::HistoryWindowOpened);
    EXPECT_EQ(Window::AllWindows().size(), windows + 1);
    // The competitor window opens with the selected website ticked.
    w->TBMain1_Action(QStringLiteral("TBCompetitor"));
    EXPECT_EQ(Window::AllWindows().size(), windows + 2);
    ASSERT_TRUE(WNDCompareGraph::Exists());
    // The ticked websites come back as a string of ids; with a single tick it is just the id of
    // beta.
    EXPECT_EQ(WNDCompareGraph::Get()->LSTWebsites->GetCheckedWebsitesAsString(),
              QString::number(w->LSTWebSites->GetIDForSelectedURL()));
    w->TBMain1_Action(QStringLiteral("TBImportKeywords"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("file-open")});
    w->TBMain1_Action(QStringLiteral("TBNewWebsite"));
    EXPECT_TRUE(w->LSTWebSites->HasPendingRow());
    w->LSTWebSites->EndEditing(true);
    // Three seeded websites and the one just committed with its placeholder text.
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("4"));
}

// ---- import ----------------------------------------------------------------------------------

TEST(KeywordImportFile, FixturesGiveExactlyTheExpectedKeywords) {
    // One file content with what must come out of it. invalidLines is the count from decoding,
    // corrections the counts from splitting: {1, 0} stands for one line left out and none changed,
    // {0, 2} for none left out and two changed.
    struct Case {
        const char* name;
        // Most cases fill this from a plain literal, which ends at its first NUL. The case with
        // NULs therefore passes its length, 6 + 4 + 4 + 6 = 20 bytes.
        QByteArray bytes;
        QStringList keywords;
        int invalidLines = 0;
        KeywordImport::Corrections corrections = {};
    };
    const QStringList abc = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    // Builds UTF-16LE by hand: the mark FF FE, then the low byte of each character before the high
    // one, so that U+00E9 becomes E9 00.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("caf\u00e9\r\nna\u00efve\r\n")) {
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    }
    // In these cases the first line settles the separator. "a,b" on top makes the whole file a
    // comma list, four keywords from two lines, while "alpha" on top keeps the later "beta,gamma"
    // as one keyword. Repeats are found without regard to letter case and the first spelling wins,
    // so "alpha" stays and "ALPHA" is dropped.
    const Case cases[] = {
        {"comma", "alpha,beta, gamma", abc},
        {"tab", "alpha\tbeta\tgamma\n", abc},
        {"lines", "alpha\nbeta\ngamma", abc},
        {"trailing newline", "alpha\nbeta\ngamma\n", abc},
        {"CRLF", "alpha\r\nbeta\r\ngamma\r\n", abc},
        {"CR", "alpha\rbeta\rgamma", abc},
        {"comma only later", "alpha\nbeta,gamma\n", {QStringLiteral("alpha"), QStringLiteral("beta,gamma")}},
        {"comma on two lines", "a,b\nc,d", {"a", "b", "c", "d"}},
        {"empty", "", {}},
        {"blanks and repeats",
         "  alpha \n\n ALPHA\nBeta\n\t\nbeta\n",
         {QStringLiteral("alpha"), QStringLiteral("Beta")}},
        {"UTF-8", "caf\xC3\xA9\nna\xC3\xAFve", {QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve")}},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         {QStringLiteral("caf\u00e9")}},
        {"UTF-16LE BOM", utf16, {QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve")}},
        {"Windows-1252",
         "caf\xE9\n\x93quoted\x94 \x80",
         {QStringLiteral("caf\u00e9"), QStringLiteral("\u201cquoted\u201d \u20ac")}},
        // One stray byte does not turn a UTF-8 file into Windows-1252; the
        // line that holds it is left out, never stored damaged.
        {"UTF-8 with a stray byte",
         "caf\xC3\xA9\nna\xC3\xAFve\nbad\xE9 one\n",
         {QStringLiteral("caf\u00e9"), QStringLiteral("na\u00efve")},
         1,
         {1, 0}},
        {"UTF-8 with bad bytes on two lines",
         "\xC3\xA9t\xC3\xA9 \xC3\xA0 \xC3\xA8\n\xC3\xBC"
         "ber\n\xFF\xFEx\ny\xC0\xAF\n",
         {QStringLiteral("\u00e9t\u00e9 \u00e0 \u00e8"), QStringLiteral("\u00fcber")},
         2,
         {2, 0}},
        {"a cut-off sequence at the end", "caf\xC3\xA9\nna\xC3", {QStringLiteral("caf\u00e9")}, 1, {1, 0}},
        // NULs are taken out before a keyword counts as empty.
        {"lines of NULs",
         QByteArray("alpha\n\0\0\0\n \0 \nbe\0ta\n", 20),
         {QStringLiteral("alpha"), QStringLiteral("beta")},
         0,
         {0, 1}},
        // A keyword keeps no tab or other control character: each run, with the
        // blanks around it, is one blank.
        {"a tab inside a keyword of a comma list",
         "red\tshoes,blue \t\x1B hats\ngreen\x7Fsocks, plain\n",
         {QStringLiteral("red shoes"), QStringLiteral("blue hats"), QStringLiteral("green socks"),
          QStringLiteral("plain")},
         0,
         {0, 2}},
        {"control characters of a line list", "bell\x07here\n\x0B\x0Cpaged\x0C\n", {"bell here", "paged"}, 0, {0, 1}},
        {"a C1 control in UTF-8", "caf\xC3\xA9\xC2\x85s\n", {QStringLiteral("caf\u00e9 s")}, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        // Starts at -1, a count that no case expects, so a decoder that failed to set it could not
        // pass as having found 0 bad lines.
        int invalidLines = -1;
        KeywordImport::Corrections corrections;
        // Decoding finds the bad lines and splitting leaves them out. Both counts are checked
        // below, so a line noticed by one step and missed by the other shows up.
        EXPECT_EQ(KeywordImport::SplitFileText(KeywordImport::DecodeText(c.bytes, &invalidLines), &corrections),
                  c.keywords)
            << c.name;
        EXPECT_EQ(invalidLines, c.invalidLines) << c.name;
        EXPECT_EQ(corrections.refusedLines, c.corrections.refusedLines) << c.name;
        EXPECT_EQ(corrections.repairedLines, c.corrections.repairedLines) << c.name;
    }
    EXPECT_EQ(KeywordImport::SplitLines(QStringLiteral("\u0000\u0000\n ok ")), QStringList{QStringLiteral("ok")});
    // Unlike the splitting of a whole file, SplitLines never takes a tab as a separator; it
    // becomes a blank inside the keyword.
    EXPECT_EQ(KeywordImport::SplitLines(QStringLiteral("a\tb\n")), QStringList{QStringLiteral("a b")});
    // The tab and the control character between the words form one run and give one blank, while
    // runs at either end vanish.
    EXPECT_EQ(KeywordImport::CleanKeyword(QStringLiteral(" \tred\t\x01shoes\t ")), QStringLiteral("red shoes"));
}

TEST_F(MainFixture, ImportSaysAWebsiteIsWantedBeforeAnyFileIsAsked) {
    Seed();
    WNDMain* w = Open();
    const QString file = qvtest::WriteHomeFile(QStringLiteral("new-site.txt"), "garden tools\ngarden chairs\n");
    QStringList asked;
    // Hands the prepared file to a file dialog and gives any other dialog an empty answer.
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        asked << kind;
        return kind == QLatin1String("file-open") ? QVariant(file) : QVariant();
    });
    const qvtest::Context menus([&](AppContext& c) {
        c.popUpChoice = [](const QStringList& items) {
            return qvtest::ItemOf(items, QStringLiteral("Import Keywords..."));
        };
    });
    w->show();
    w->Content()->setFocus();
    // Every road to the import: the tool bar's button, the File menu, the
    // keyword bar's menu.
    const std::function<void()> roads[] = {
        [&] {
            // Clicks the widget that the tool bar made for the item, so the connection from button
            // to command is tested as well. A failed ASSERT in here leaves only this lambda, not
            // the test.
            QWidget* button = w->TBMain1->widgetForAction(w->TBMain1->Item(QStringLiteral("TBImportKeywords")));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        },
        [&] { app->DoMenuCommand(QStringLiteral("FileImportKeywords")); },
        [&] { w->ABAddKeyword->OnButtonAction(w->ABAddKeyword->GetButtonByIdentifier(QStringLiteral("Action"))); },
    };
    // Takes every road in turn with both logs emptied first, so each road must produce exactly one
    // notice by itself and cannot pass on what an earlier one left behind.
    auto refusedEverywhere = [&](const char* when) {
        for (size_t road = 0; road < std::size(roads); ++road) {
            messages.clear();
            asked.clear();
            roads[road]();
            EXPECT_EQ(messages, QStringList{QStringLiteral("Please select a website to add keywords")})
                << when << ", road " << road;
            EXPECT_TRUE(asked.isEmpty()) << when << ", road " << road << ": no file is asked for";
            EXPECT_FALSE(WNDImportKeywords::Exists()) << when << ", road " << road;
        }
    };
    refusedEverywhere("nothing selected");

    // A website just added through New Web Site: the selection stays where
    // it was (none), so the import still says so first.
    QTest::mouseClick(w->TBMain1->widgetForAction(w->TBMain1->Item(QStringLiteral("TBNewWebsite"))), Qt::LeftButton);
    ASSERT_TRUE(w->LSTWebSites->HasPendingRow());
    TypeAndCommit(w->LSTWebSites, QStringLiteral("http://www.garden.test"));
    // The row is read after the commit, when the new website is a real row at the end of the list.
    const int added = w->LSTWebSites->LastIndex();
    ASSERT_EQ(w->LSTWebSites->Cell(added, 0), QStringLiteral("http://www.garden.test"));
    EXPECT_EQ(w->LSTWebSites->ListIndex(), -1);
    refusedEverywhere("after New Web Site");

    // Selected, each road asks for the file, and the keywords go to it.
    w->LSTWebSites->SetListIndex(added);
    for (size_t road = 0; road < std::size(roads); ++road) {
        messages.clear();
        asked.clear();
        roads[road]();
        EXPECT_EQ(asked, QStringList{QStringLiteral("file-open")}) << "road " << road;
        EXPECT_TRUE(messages.isEmpty()) << "road " << road;
        ASSERT_TRUE(WNDImportKeywords::Exists()) << "road " << road;
        EXPECT_EQ(WNDImportKeywords::Get()->TickedKeywords().join(QLatin1Char('|')).toStdString(),
                  "garden tools|garden chairs")
            << "road " << road;
        // Each panel but the last is closed and waited for. Otherwise the next road could find the
        // old panel still there and pass without opening one. The last panel stays open for the
        // import below.
        if (road + 1 < std::size(roads)) {
            WNDImportKeywords::Get()->CloseWindowNow();
            ASSERT_TRUE(qvtest::WaitUntil([] { return !WNDImportKeywords::Exists(); }));
        }
    }
    WNDImportKeywords::Get()->FWPushbutton1_Action();
    // Lets the event loop run so that the import and the closing of the panel can finish before
    // the database is read.
    qvtest::Pump(400);
    EXPECT_EQ(KeywordsOf(this, w->LSTWebSites->GetIDForRow(added)), QStringLiteral("garden tools|garden chairs"));
}

TEST_F(MainFixture, TheImportPanelStoresTheTickedKeywordsForTheWebsiteSelectedAtImport) {
    Seed();
    WNDMain* w = Open();
    const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("list.txt"));
    {
        // The inner scope closes the file, which flushes the text to disk before the import reads
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four lines with one repeat, so the panel announces 3 keywords. "RED SHOES" is kept here,
        // as the panel does not yet compare with what a website already has.
        f.write("RED SHOES\r\nwinter coats\r\nsummer hats\r\nsummer hats\r\n");
    }
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        return kind == QLatin1String("file-open") ? QVariant(file) : QVariant();
    });
    // Mind the sense of the result: true when the command is refused, false when the panel has
    // opened.
    EXPECT_TRUE(w->_FileImportKeywords_Action()) << "refused: no website selected";
    EXPECT_FALSE(WNDImportKeywords::Exists());
    Select(w, gamma);
    EXPECT_FALSE(w->_FileImportKeywords_Action());
    ASSERT_TRUE(WNDImportKeywords::Exists());
    WNDImportKeywords* panel = WNDImportKeywords::Get();
    EXPECT_EQ(panel->StaticText1->text(), QStringLiteral("Importing 3 keyword(s)"));
    EXPECT_EQ(panel->TickedKeywords().size(), 3);
    // The arguments are row, column and state, where 0 is unticked, 1 ticked and 2 mixed. The rows
    // follow the file: "RED SHOES", "winter coats", "summer hats".
    panel->ListBox1->SetCheckboxValue(2, 0, 0); // summer hats unticked
    panel->ListBox1->SetCheckboxValue(1, 0, 2); // a mixed box is not imported either
    EXPECT_EQ(panel->TickedKeywords(), QStringList{QStringLiteral("RED SHOES")});
    panel->ListBox1->SetCheckboxValue(1, 0, 1); // winter coats ticked again

    // The website selected now receives them; with none, the panel stays.
    w->LSTWebSites->SetListIndex(-1);
    // Without a website the button must keep the panel and its ticks, so that the choice is not
    // lost and the import can be repeated after selecting one.
    panel->FWPushbutton1_Action();
    EXPECT_TRUE(WNDImportKeywords::Exists());
    // The panel was opened while gamma was selected. Choosing alpha now shows that the target is
    // read when Import is pressed and not when the panel opens.
    Select(w, alpha);
    messages.clear();
    panel->FWPushbutton1_Action();
    qvtest::Pump(400);
    EXPECT_FALSE(WNDImportKeywords::Exists());
    // Of the two ticked keywords only "winter coats" is new; "RED SHOES" matches the stored one
    // and does not change its spelling.
    EXPECT_EQ(KeywordsOf(this, alpha), QStringLiteral("red shoes|blue hats|green socks|winter coats"));
    // The import ends with a word of what it did: red shoes was there already.
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "1 keyword(s) added to the website; 1 of the chosen keywords were there already.")});
    EXPECT_EQ(KeywordsOf(this, gamma), QString());
    EXPECT_TRUE(KeywordRows(w).contains(QStringLiteral("winter coats")));
    // The second argument is what comes back when nothing is stored, so any other value proves
    // that the preference has been written.
    EXPECT_NE(Preferences::IntegerValue(QStringLiteral("Keywords_left"), -10000), -10000);
}

} // namespace

namespace {

TEST_F(MainFixture, TheKeywordBarActionMenuTogglesTheSearchFieldAndStartsTheImport) {
    Seed();
    WNDMain* w = Open();
    // The callback refers to both variables, which lets the test change the choice between clicks
    // and see which items were offered. They are declared before menus so that they outlive it.
    QStringList offered;
    QString choice;
    const qvtest::Context menus([&](AppContext& c) {
        c.popUpChoice = [&](const QStringList& items) {
            offered = items;
            return qvtest::ItemOf(items, choice);
        };
    });
    ActionButton* action = w->ABAddKeyword->GetButtonByIdentifier(QStringLiteral("Action"));
    ASSERT_NE(action, nullptr);
    w->ABAddKeyword->OnButtonAction(action);
    // The notice comes instead of the menu: popUpChoice was never asked.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(messages.last(), QStringLiteral("Please select a website to add keywords"));

    Select(w, alpha);
    // Measured before the search field appears, as the field takes its 30 pixels from the height
    // of the list.
    const int fullHeight = w->LSTKeyWORDS->height();
    choice = QStringLiteral("Search Keywords");
    w->ABAddKeyword->OnButtonAction(action);
    EXPECT_EQ(offered, (QStringList{"Search Keywords", "", "Import Keywords..."}));
    EXPECT_TRUE(w->SearchKeywords->SetVisible());
    EXPECT_EQ(w->LSTKeyWORDS->height(), fullHeight - 30);
    // Typing filters at once: of the three keywords only "red shoes" contains the text.
    w->SearchKeywords->SetText(QStringLiteral("red"));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 1);
    w->ABAddKeyword->OnButtonAction(action);
    EXPECT_FALSE(w->SearchKeywords->SetVisible());
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 3) << "hiding the field lists every keyword again";
    // The list has its full height back and overlaps the top line of the bar by one pixel.
    EXPECT_EQ(w->LSTKeyWORDS->y() + w->LSTKeyWORDS->height(), w->ABAddKeyword->y() + 1);

    QStringList asked;
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        asked << kind;
        return QVariant();
    });
    choice = QStringLiteral("Import Keywords...");
    w->ABAddKeyword->OnButtonAction(action);
    EXPECT_EQ(asked, QStringList{QStringLiteral("file-open")});
}

TEST_F(MainFixture, GripDragsWidenTheWindowWhileTheTableIsAt500OrLess) {
    WNDMain* w = Open();
    // The drag below depends on this: only with the table at 500 or less does the window itself
    // grow.
    ASSERT_LE(w->LSTResults->width(), 500);
    w->ActionBar1->OnControlsResized(30);
    EXPECT_EQ(w->Width(), 922);
    // At this size the table is past the limit, so the same drag of 30 must leave the window width
    // at 1100.
    w->SetContentSize(1100, 500);
    w->ABAddKeyword->OnControlsResized(30);
    EXPECT_EQ(w->Width(), 1100) << "a wider table gives the room itself";
}

TEST_F(MainFixture, AnImportTheDatabaseRefusesStoresNothingAndKeepsTheKeywords) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN "
                                                "new.keyword='bad' BEGIN SELECT RAISE(ABORT,'refused'); END")));
    db()->CommitDB();
    // The refused keyword stands between two good ones, so whichever end the loading starts from,
    // a good one is stored first and has to be taken back.
    EXPECT_FALSE(w->LoadKeywords({QStringLiteral("good one"), QStringLiteral("bad"), QStringLiteral("good two")}, -1));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(gamma)), QStringLiteral("0"));
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 0);
    // The trigger is still in place but nothing here sets it off. Trimming, the comparison without
    // letter case and the skipping of empty text reduce the three entries to one.
    EXPECT_TRUE(w->LoadKeywords({QStringLiteral(" good one "), QStringLiteral("GOOD ONE"), QString()}, -1));
    EXPECT_EQ(KeywordRows(w), QStringList{QStringLiteral("good one")});
}

TEST_F(MainFixture, ADiskTooFullForAnImportOrANewWebsiteShowsOnlyWhatTheFileHolds) {
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    // Far more text than spare room in the database could take in, so the import has to write and
    // meets the limit.
    const QStringList many = ManyKeywords(100000);
    messages.clear();
    // The log is emptied and not written back meanwhile, so every write must
    // grow it (a log that still has room takes a small write; a background
    // checkpoint finishing late would leave such room).
    SQLiteCheckpoints::Enable(*db()->LinksDb, false);
    {
        // No file may grow: what the disk holds stays, nothing more fits.
        Sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // The limit is the size the log has at this moment, so appending anything to it fails. It
        // lasts as long as this object, up to the closing brace, and the checks below run without
        // it.
        qvtest::FileSizeLimit full(rlim_t(QFileInfo(dbFile() + QStringLiteral("-wal")).size()));
        EXPECT_FALSE(w->LoadKeywords(many, -1));
        w->AddNewWebsite();
        TypeAndCommit(w->LSTWebSites, QStringLiteral("https://www.lost.test/"));
    }
    EXPECT_EQ(w->LSTKeyWORDS->ListCount(), 0);
    // The row of the lost website must be gone too, leaving the three seeded ones.
    EXPECT_EQ(w->LSTWebSites->ListCount(), 3);
    // One notice for each failed command: the import and the new website. A notice for every
    // refused keyword would flood the user.
    EXPECT_EQ(messages.count(cDBStrings::kWriteFailed()), 2) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(gamma)), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("3"));
}

// A list with a line of bytes that are not UTF-8 text and keywords holding
// tabs: the panel lists no damaged keyword and none with a tab, and says how
// many lines it left out or changed, and why. Its Import button is drawn
// whole, its capsule's border inside the button on every side.
TEST_F(MainFixture, TheImportPanelSaysWhichLinesItLeftOutOrChanged) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("damaged.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Of the four lines the first is valid UTF-8, the second holds a byte that UTF-8 never
        // uses, and the last two hold a tab and a control character. This gives the counts below:
        // 1 left out, 2 changed.
        f.write("caf\xC3\xA9 cr\xC3\xA8me\nbad\xFF line\nwinter\tcoats\nsummer \x01hats\n");
    }
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        return kind == QLatin1String("file-open") ? QVariant(file) : QVariant();
    });
    messages.clear();
    EXPECT_FALSE(w->_FileImportKeywords_Action());
    ASSERT_TRUE(WNDImportKeywords::Exists());
    WNDImportKeywords* panel = WNDImportKeywords::Get();
    EXPECT_EQ(panel->TickedKeywords(), QStringList({QStringLiteral("caf\u00e9 cr\u00e8me"),
                                                    QStringLiteral("winter coats"), QStringLiteral("summer hats")}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Some lines of the keyword list were not taken as they stand."));
    // Calling last() on an empty list is not allowed in Qt, so an empty log yields an empty list
    // and the comparison fails normally instead of stopping the program.
    const QStringList explained = Dialogs::MessageLog().isEmpty()
                                      ? QStringList()
                                      : Dialogs::MessageLog().last().explanation.split(QLatin1Char('\n'));
    EXPECT_EQ(explained, QStringList({QStringLiteral("1 line(s) held bytes that are not UTF-8 text and were left out: "
                                                     "correct them in the file and import it again."),
                                      QStringLiteral("2 line(s) held tabs or other control characters inside a "
                                                     "keyword: each run of them became one blank.")}));

    FWPushbutton* import = panel->FWPushbutton1;
    const QImage drawn = qvtest::Render(import);
    const int h = import->height(), wd = import->width();
    // The sample points below are worked out from this size: with 80 by 22 the right edge is read
    // at x 78 and 79 in row 11, the bottom edge at y 20 and 21 in column 40.
    ASSERT_EQ(import->size(), QSize(80, 22));
    // The border is light grey on a dark body: found just inside each edge.
    auto light = [&](int x, int y) { return qGray(drawn.pixel(x, y)) > 140; };
    // Either of the two outermost pixels may carry the border. A capsule drawn too large would be
    // cut off at the right or bottom and leave both of them dark.
    EXPECT_TRUE(light(wd - 2, h / 2) || light(wd - 1, h / 2)) << "right edge";
    EXPECT_TRUE(light(wd / 2, h - 2) || light(wd / 2, h - 1)) << "bottom edge";
    EXPECT_TRUE(light(1, h / 2) || light(0, h / 2)) << "left edge";
    // The point at x 10 proves the contrast: if the whole button were light, the edge checks would
    // pass without any border.
    EXPECT_FALSE(light(wd / 2 - 30, h / 2)) << "the body between the caption and the border is dark";
    panel->CloseWindowNow();
}

} // namespace
