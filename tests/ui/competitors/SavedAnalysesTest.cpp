// Saved competitor analyses: saving, applying and deleting through the
// preferences file, checked with xmllint and Python's ElementTree; deleted
// websites and keywords; damaged stored analyses; the id texts.

#include "CompetitorFixture.h"

#include "prefs/TransportableValues.h"
#include "ui/windows/WNDAskWindow.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

using Fixture = CompetitorFixture;

using competitortest::Choose;
using competitortest::Save;

// Row 0 is "Custom Analysis" and row 1 the "-" separator, so the first saved analysis stands at
// index 2 of the returned list.
QStringList PopupRows(WNDCompareGraph* w) {
    QStringList rows;
    for (int i = 0; i < w->popTemplates->ListCount(); ++i) {
        rows << w->popTemplates->List(i);
    }
    return rows;
}

TEST_F(Fixture, SaveApplyAndDeleteRoundTripThroughThePreferencesFile) {
    WNDCompareGraph* w = Show(1);
    TickWebsite(w, 3, true);
    TickKeyword(w, 12, true);
    TickKeyword(w, 305, true);
    // The engine is found by the id in its row tag, so the test does not depend on where engine
    // 901 stands in the popup.
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(qint64(901))));
    w->PopSearchEngines_UserChange();
    w->popRank->SetTo(QStringLiteral("50"));
    w->popRank_UserChange();
    // Cancel and an empty name save nothing.
    Save(session, w, QString());
    Save(session, w, QStringLiteral(""));
    // A null object means that not even an empty list was stored under the key by the two refused
    // saves.
    EXPECT_EQ(Preferences::ObjectValue(mCompetitorAnalysis::TemplatesKey()), nullptr);
    // The name holds characters that XML must escape; both readers below fail or print another
    // name if they reach the file raw.
    Save(session, w, QStringLiteral("Boots & <socks>"));
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "Boots & <socks>"}));
    EXPECT_EQ(w->popTemplates->ListIndex(), 2);
    EXPECT_TRUE(w->TBDeleteAnalysis->isEnabled());
    // Any change by hand parts the window from the saved analysis: the popup falls back to row 0
    // and deleting is switched off. The next save, "Second", therefore holds keyword 12 alone.
    TickKeyword(w, 305, false);
    EXPECT_EQ(w->popTemplates->ListIndex(), 0);
    EXPECT_FALSE(w->TBDeleteAnalysis->isEnabled());
    Save(session, w, QStringLiteral("Second"));
    ASSERT_TRUE(w->CloseWindowNow());
    qvtest::Pump(5);

    EXPECT_TRUE(Preferences::Save().ok());
    ASSERT_EQ(Preferences::LastError(), 0);
    const QString file = Preferences::GetPreferencesFile();
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool("xmllint"), {"--noout", file}, &out, &err), 0) << err.data();
    // Prints one line per stored analysis, its entries joined by ";" as key=tag:text, for example
    // "MaxRank=integer:50". The tag is that of the first child that is not the key, so the stored
    // type is checked along with the value.
    const QString script = QStringLiteral(
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "for item in root.iter('item'):\n"
        "    key = item.find('key')\n"
        "    if key is not None and key.text == 'Competitor_Analysis_Templates':\n"
        "        for d in item.find('array').findall('dictionary'):\n"
        "            print(';'.join(i.find('key').text + '=' + [c for c in i if c.tag != 'key'][0].tag + ':' + "
        "([c for c in i if c.tag != 'key'][0].text or '') for i in d.findall('item')))\n");
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool("python3"), {"-c", script, file}, &out, &err), 0) << err.data();
    const QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << out.data();
    // The whole line is compared, so the order of the entries counts too. Website 1 comes from
    // Show(1) and 3 from the tick; the ids are stored as comma-separated text, the engine as int64
    // and the rank as integer.
    EXPECT_EQ(lines[0], "MyName=string:Boots & <socks>;searchEngineID=int64:901;keywordIDs=string:12,305;"
                        "websiteIDs=string:1,3;Title=string:Compare Keywords;MaxRank=integer:50");
    EXPECT_TRUE(lines[1].startsWith("MyName=string:Second;searchEngineID=int64:901;keywordIDs=string:12;"));

    // After a reload: a new window lists both; choosing one applies it.
    context.NewRun();
    EXPECT_TRUE(Preferences::Load().ok());
    w = Show(-1);
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "Boots & <socks>", "Second"}));
    Choose(w, "Boots & <socks>");
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), "1,3");
    EXPECT_EQ(w->GetSelectedKeywordsAsString(), "12,305");
    // An applied analysis selects its keywords without entering them in CheckedKeywords, so an
    // empty map does not mean that nothing is selected.
    EXPECT_TRUE(w->CheckedKeywords.isEmpty());
    EXPECT_EQ(w->PopSearchEngines->RowTag(w->PopSearchEngines->ListIndex()).toLongLong(), 901);
    EXPECT_EQ(w->popRank->text, "50");
    EXPECT_EQ(w->graph->title->Text, "Compare Keywords");
    EXPECT_EQ(Names(*w->graph), QStringList{"boots - http://own.example/"});
    EXPECT_TRUE(w->TBDeleteAnalysis->isEnabled());

    // Deleting asks, removes the chosen analysis from the store and the popup.
    answerOK = false;
    // With the question declined, all four rows stay: the two fixed ones and the two analyses.
    w->TBDeleteAnalysis_Action();
    EXPECT_EQ(PopupRows(w).size(), 4);
    answerOK = true;
    w->TBDeleteAnalysis_Action();
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "Second"}));
    EXPECT_EQ(w->popTemplates->ListIndex(), 0);
    EXPECT_FALSE(w->TBDeleteAnalysis->isEnabled());
    // The store is read again apart from the popup, since a row could vanish while its analysis
    // stayed stored.
    TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    ASSERT_EQ(stored->Count(), 1);
    EXPECT_EQ(mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(0)))->name,
              "Second");
}

TEST_F(Fixture, DeletedWebsitesAndKeywordsTickNothing) {
    // Keywords come before websites in Make. Of "99,22,,x,0" only 22 ends up selected, and of
    // "77,2," only website 2; unknown ids, empty parts, text and zero drop out without disturbing
    // their neighbours.
    mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make("Gone", 900, "99,22,,x,0", "77,2,", "T", 25));
    mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make("Empty", 900, "", "", "U", 0));
    WNDCompareGraph* w = Show(1);
    Choose(w, "Gone");
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), "2");
    EXPECT_EQ(w->GetSelectedKeywordsAsString(), "22");
    // No row "25": the popup shows the number and the graph is limited to it.
    EXPECT_EQ(w->popRank->text, "25");
    EXPECT_EQ(w->MaxRank(), 25);
    Choose(w, "Empty");
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), "");
    EXPECT_EQ(w->LSTKeywords->ListCount(), 0);
    // A stored rank of 0 stands for no limit and is shown as "Max Ranking", the text LeadingNumber
    // turns back into 0.
    EXPECT_EQ(w->popRank->text, "Max Ranking");
    EXPECT_EQ(w->graph->NumberOfCurves(), 0);
    // "Custom Analysis" keeps what the analysis left.
    Choose(w, "Custom Analysis");
    EXPECT_FALSE(w->TBDeleteAnalysis->isEnabled());
    // Choosing row 0 applies nothing: the title "U" of the last analysis stays, and only the
    // delete button changes.
    EXPECT_EQ(w->graph->title->Text, "U");
}

// The store holds six entries, of which the popup lists those at 3, 4 and 5 as its rows 2, 3 and
// 4. A popup row less the two fixed rows is therefore no index into the store.
TEST_F(Fixture, DamagedAnalysesAreSkippedAndTheChosenOneIsDeleted) {
    auto list = std::make_shared<TransportableArray>();
    auto noName = mCompetitorAnalysis::Make("x", 900, "11", "1", "T", 0);
    noName->Remove("MyName");
    auto wrongKind = mCompetitorAnalysis::Make("Wrong", 900, "11", "1", "T", 0);
    // Text where a number belongs makes the whole analysis unreadable, so it gets no row instead
    // of a guessed rank.
    wrongKind->SetValue("MaxRank", std::make_shared<TransportableString>("fifty"));
    auto noEngine = mCompetitorAnalysis::Make("No engine", 900, "11", "1", "Kept title", 0);
    // A missing engine is tolerated when the popup is filled and reported only once the analysis
    // is chosen; its title is still applied.
    noEngine->Remove("searchEngineID");
    list->Append(noName);
    list->Append(std::make_shared<TransportableString>("not an analysis"));
    list->Append(wrongKind);
    list->Append(mCompetitorAnalysis::Make("First", 900, "11", "1", "A", 0));
    list->Append(noEngine);
    list->Append(mCompetitorAnalysis::Make("Last", 900, "21", "2", "B", 0));
    // The preferences keep this very array, not a copy: the checks below see the window's deletion
    // through list, and list->Remove changes what the window finds.
    Preferences::SetObjectValue(mCompetitorAnalysis::TemplatesKey(), list);

    WNDCompareGraph* w = Show(-1);
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "First", "No engine", "Last"}));
    messages.clear();
    Choose(w, "No engine");
    EXPECT_EQ(messages, QStringList{"Error loading template. Could not find search engine."});
    EXPECT_EQ(w->graph->title->Text, "Kept title");
    EXPECT_EQ(w->LSTKeywords->ListCount(), 0);

    Choose(w, "Last");
    answerOK = true;
    w->TBDeleteAnalysis_Action();
    // "Last" was popup row 4 and store index 5. Deleting at 4 - 2 = 2 would have removed "Wrong"
    // and left "Last" behind, so noEngine would no longer be at index 4.
    ASSERT_EQ(list->Count(), 5);
    EXPECT_EQ(list->Item(4).get(), noEngine.get());
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "First", "No engine"}));

    // An analysis the store no longer holds: the row stays, the user is told.
    Choose(w, "First");
    // Index 3 is "First", taken out behind the window's back while its popup row is still chosen.
    list->Remove(3);
    messages.clear();
    w->TBDeleteAnalysis_Action();
    EXPECT_EQ(messages.size(), 2); // the question, then the error
    EXPECT_EQ(messages.last(), "Error: Tried to delete a non-existent template.");
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "First", "No engine"}));
}

// Text stands where the list belongs. Saving must not replace it with a new list, as that would
// destroy whatever the user's file held.
TEST_F(Fixture, AStoredValueThatIsNotAListIsLeftAloneAndToldOnce) {
    Preferences::SetStringValue(mCompetitorAnalysis::TemplatesKey(), "damaged");
    messages.clear();
    WNDCompareGraph* w = Show(1);
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-"}));
    Save(session, w, "Mine");
    Save(session, w, "Mine again");
    EXPECT_EQ(Preferences::StringValue(mCompetitorAnalysis::TemplatesKey(), ""), "damaged");
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-"}));
    // The stored value is told of once; each save it refuses says so.
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.count(QStringLiteral("The analysis could not be saved.")), 2);
    EXPECT_EQ(mCompetitorAnalysis::LoadTemplates()->Count(), 0);
}

TEST(CompetitorIds, TextsToIds) {
    struct Case {
        QString text;
        QList<qint64> ids;
    };
    // In the third text blanks are trimmed, "8x" gives its leading 8, "x9" has no leading digits,
    // 0 and -3 are not positive, and "+4" gives 4. The twenty-digit number exceeds qint64 and
    // yields no id instead of a wrapped one.
    const Case cases[] = {
        {"", {}}, {"12,15", {12, 15}}, {" 7 , 8x,,x9,0,-3,+4", {7, 8, 4}}, {"99999999999999999999", {}}, {"header", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCompetitorAnalysis::ParseIds(c.text), c.ids) << c.text.toStdString();
    }
    EXPECT_EQ(mCompetitorAnalysis::LeadingNumber("50"), 50);
    EXPECT_EQ(mCompetitorAnalysis::LeadingNumber("Max Ranking"), 0);
}

} // namespace

namespace {

// Runs inside the sheet once it shows: what has the keyboard, then the keys.
struct SheetKeys {
    // Left empty, only Return is sent, which is how the refusal of an empty title is tested.
    QString typed;
    bool seen = false;
    bool fieldHadFocus = false;
    QObject timerContext; // the armed look ends with the test that armed it
    // Call this before the click: the click returns only after the sheet has closed, so the keys
    // must come from a timer that fires while it is open. The lambda holds this object's address,
    // so the object must stay in place until then.
    void Arm() {
        QTimer::singleShot(0, &timerContext, [this] {
            WNDAskWindow* ask = nullptr;
            seen = qvtest::WaitUntil([&] {
                // Cleared on each pass so that a sheet seen earlier but since hidden or gone is
                // not used.
                ask = nullptr;
                for (QWidget* shown : QApplication::topLevelWidgets()) {
                    // The sheet is looked for among the descendants of the top-level windows, and
                    // hidden ones are passed over.
                    for (WNDAskWindow* sheet : shown->findChildren<WNDAskWindow*>()) {
                        if (sheet->isVisible()) {
                            ask = sheet;
                        }
                    }
                }
                return ask != nullptr;
            });
            // Without a sheet nothing is typed and seen stays false, which the test reports after
            // the click.
            if (!seen) {
                return;
            }
            // What the sheet gives the keyboard to as it takes it.
            QWidget* focus = ask->focusWidget();
            QWidget* field = ask->RowCount() > 0 ? ask->EditField1(1) : nullptr;
            // The focus may sit on a widget inside the edit field, so a descendant counts as the
            // field too.
            fieldHadFocus = focus && field && (focus == field || field->isAncestorOf(focus));
            if (!focus) {
                focus = ask;
            }
            // The keys go to whatever holds the focus, not to the field directly; a sheet opening
            // with the focus elsewhere thus loses the title, as it would for a user.
            QTest::keyClicks(focus, typed);
            QTest::keyClick(focus, Qt::Key_Return);
            // If Return left the sheet open, Escape dismisses it so that the click can return and
            // the test does not hang.
            if (ask->isVisible()) {
                QTest::keyClick(ask, Qt::Key_Escape);
            }
        });
    }
};

// Save Analysis as the user does it: a click on the button, the title typed
// at once, Return. Every click opens the sheet with the keyboard in its
// field; the popup then names the analysis saved. Return on an empty title
// says why and saves nothing.
TEST_F(Fixture, SaveAnalysisTakesTheTitleTypedAtOnce) {
    WNDCompareGraph* w = Show(1);
    // The first start's offer of the engine definitions goes first.
    if (WNDUpdateSearchEngines* offer = WNDUpdateSearchEngines::Peek()) {
        offer->CloseWindowNow();
    }
    // A still open offer could take the place of the sheet in what follows, so the test goes on
    // only once it is gone.
    ASSERT_TRUE(qvtest::WaitUntil([] { return !WNDUpdateSearchEngines::Peek(); }));
    TickWebsite(w, 3, true);
    const QPoint centre = w->TBSaveAnalysis->rect().center();
    // The sheet shows for real: no test answers it.
    session.AnswerModals(nullptr);
    // The repeated "Q3 report" shows that a title already in use adds a further analysis and does
    // not replace the earlier one.
    for (const char* title : {"Q3 report", "Q4 report", "Q3 report"}) {
        SCOPED_TRACE(title);
        // A fresh object for each title, so that seen and fieldHadFocus cannot carry over from the
        // round before.
        SheetKeys keys;
        keys.typed = QString::fromUtf8(title);
        keys.Arm();
        QTest::mouseClick(w->TBSaveAnalysis, Qt::LeftButton, {}, centre);
        EXPECT_TRUE(keys.seen) << "the click opened nothing";
        EXPECT_TRUE(keys.fieldHadFocus) << "the sheet opened without the keyboard in its field";
        EXPECT_EQ(w->popTemplates->text, keys.typed) << "the popup does not name the saved analysis";
        EXPECT_TRUE(w->TBDeleteAnalysis->isEnabled());
    }
    EXPECT_EQ(PopupRows(w), (QStringList{"Custom Analysis", "-", "Q3 report", "Q4 report", "Q3 report"}));

    messages.clear();
    SheetKeys empty;
    empty.Arm();
    QTest::mouseClick(w->TBSaveAnalysis, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(empty.seen);
    ASSERT_EQ(messages.size(), 1) << "an empty title was refused without a word";
    EXPECT_EQ(messages.first(), "The analysis needs a title.");
    // Still the two fixed rows and the three analyses saved above.
    EXPECT_EQ(PopupRows(w).size(), 5);
}

} // namespace
