// Every item of the menu bar either does its job or is disabled: an item whose
// window or feature is not built yet must never be enabled and silent.

#include "MainFixture.h"

#include "ui/update/UpdateRegistration.h"
#include "widgets/base/MenuItem.h"

#include <QHash>

namespace {

// What is expected of an item in one fixed situation: the main window in front, a website selected
// and no text field focused. Works and Context describe that moment only, so an item marked
// Context may well be enabled elsewhere. Menu has to stay first, since its value 0 is also what a
// lookup of an unknown name gives.
enum Kind {
    Menu,     // a menu, submenu or separator
    Works,    // enabled with the main window in front and a website selected
    Context,  // needs a focused text field or another window in front
    NotBuilt, // its window or feature does not exist yet: always disabled
};

// Keyed by the item's Name(), not by its visible text. The table is built at the first call and
// shared from then on. A name entered twice would not be reported: the later entry replaces the
// earlier one. The hash keeps no order, so the menu order of the entries is only for the reader.
const QHash<QString, Kind>& Table() {
    static const QHash<QString, Kind> table = {
        {"FileMenu", Menu},
        {"FileNewWebSite", Works},
        {"FileNewKeyword", Works},
        {"UntitledSeparator1", Menu},
        {"FileImportKeywords", Works},
        {"FileImportFromTellmoorTermquarry", Works},
        {"UntitledSeparator2", Menu},
        {"FileExport", Menu},
        {"FileExportAsXML", Works},
        {"ExportExportTableAsCSV", Works},
        {"ExportExportTableAsTabDelimited", Works},
        {"UntitledSeparator12", Menu},
        {"FileCheckRankings", Works},
        {"UntitledSeparator15", Menu},
        {"FileOptimizeDatabase", Works},
        {"UntitledSeparator13", Menu},
        {"FilePageSetup", NotBuilt},
        {"FilePrint", Context}, // the report window
        {"UntitledItem1", Menu},
        {"FileClose", Context}, // the import panel, the rank check and floating panels
        {"FileQuit", Works},
        {"EditMenu", Menu},
        {"EditUndo", Context},
        {"EditRedo", Context},
        {"UntitledMenu1", Menu},
        {"EditCut", NotBuilt},
        {"EditCopy", NotBuilt},
        {"EditPaste", Works},
        {"EditClear", NotBuilt},
        {"EditSelectAll", Context},
        {"UntitledMenu0", Menu},
        {"EditFind", Menu},
        {"FindFind", NotBuilt},
        {"FindFindAgain", NotBuilt},
        {"FindFindPrevious", NotBuilt},
        {"FindUseSelectionForFind", NotBuilt},
        {"FindScrollToSelection", NotBuilt},
        {"EditSpelling", Menu},
        {"SpellingSpelling", Context},
        {"SpellingCheckSpelling", Context},
        {"SpellingCheckSpellingasYouType", Context},
        {"EditSpeech", Menu},
        {"SpeechStartSpeaking", Context},
        {"SpeechStopSpeaking", Context},
        {"UntitledItem01", Menu},
        {"EditSpecialCharacters", NotBuilt},
        {"EditPreferences", Works},
        {"ViewMenu", Menu},
        {"ViewShowYourRanking", Works},
        {"ViewShowAllResults", Works},
        {"UntitledSeparator8", Menu},
        {"ViewShowTable", Works},
        {"ViewShowGraph", Works},
        {"UntitledSeparator3", Menu},
        {"ViewShowLegend", Works},
        {"UntitledSeparator9", Menu},
        {"ViewSortKeywordsAlphabetically", Works},
        {"ViewSortKeywordsbyVisitors", Works},
        {"UntitledSeparator18", Menu},
        {"ViewShowDomainDetails", Works},
        {"UntitledSeparator14", Menu},
        {"ViewShowHideToolbar", Works},
        {"ReportsMenu", Menu},
        {"ReportsCreateReport", Works},
        {"UntitledSeparator4", Menu},
        {"ReportsNewFilter", Context}, // these with the report window in front
        {"ReportsAddTextItem", Context},
        {"UntitledSeparator6", Menu},
        {"ReportsDuplicate", Context},
        {"ReportsEditDescription", Context},
        {"ReportsEditFilterProperties", Context},
        {"ReportsEditColumnWidths", Context},
        {"UntitledSeparator5", Menu},
        {"ReportsSaveReport", Context},
        {"ReportsSaveReportTemplateAs", Context},
        {"UntitledSeparator7", Menu},
        {"ReportsExportReportAsPDF", Context},
        {"ReportsPublishReport", Context},
        {"WindowMenu", Menu},
        {"WindowMinimize", Works},
        {"WindowZoom", Works},
        {"UntitledSeparator", Menu},
        {"WindowGatherWindows", Works},
        {"WindowBringAllToFront", Works},
        {"UntitledSeparator0", Menu},
        {"WindowHistory", Works},
        {"WindowNamescout", Works},
        {"WindowTellmoorTermquarry", Works},
        {"UntitledItem2", Menu},
        {"WindowMenuItem", Works}, // the main window's own item
        {"HelpMenu", Menu},
        {"HelpTellmoorQuorvaneHelp", Works},
        {"HelpAbout", Works},
        {"UntitledSeparator10", Menu},
        {"HelpCheckForUpdate", Works},
        {"HelpCheckForSearchEngineScriptUpdates", Works},
        {"UntitledSeparator11", Menu},
    };
    return table;
}

TEST_F(MainFixture, EveryMenuItemDoesItsJobOrIsDisabled) {
    // As start-up registers it.
    UpdateRegistration::Install();
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    // Takes the focus away from text fields. With one focused, items such as Undo or Select All
    // could be enabled and their Context entries would fail.
    w->Content()->setFocus();
    // Must come after the selection and the focus are set, because the enabled states are worked
    // out here for the situation of the moment.
    app->UpdateMenus();

    // Collects the names found in the bar for the reverse check after the loop.
    QStringList seen;
    for (MenuItem* item : MenuBar1::Instance()->AllItems()) {
        const QString name = item->Name();
        seen << name;
        // This has to end the test rather than just note a failure: value() would return Menu for
        // a missing name, and the item would pass without a check.
        ASSERT_TRUE(Table().contains(name)) << qPrintable(name) << " is missing from the table: classify it";
        switch (Table().value(name)) {
        case Menu:
            break;
        case Works:
            EXPECT_TRUE(item->Enabled()) << qPrintable(name);
            break;
        case Context:
            EXPECT_FALSE(item->Enabled()) << qPrintable(name) << " with no field focused and the main window in front";
            break;
        case NotBuilt: {
            EXPECT_FALSE(item->Enabled()) << qPrintable(name);
            // The item's own state and its QAction's are checked separately, as the action is what
            // reacts to the shortcut.
            EXPECT_FALSE(item->Action()->isEnabled()) << qPrintable(name) << ": its shortcut would still fire";
            // Asked for by name, it does nothing: no window, no message.
            messages.clear();
            // Counted just before the command, so windows already open do not matter; messages is
            // emptied for the same reason.
            const int windows = Window::AllWindows().size();
            EXPECT_FALSE(app->DoMenuCommand(name)) << qPrintable(name);
            EXPECT_EQ(Window::AllWindows().size(), windows) << qPrintable(name);
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(name);
            break;
        }
        }
    }
    // The loop above finds items missing from the table, and this one finds entries whose item has
    // left the bar. Together they keep the two sets of names equal.
    for (auto it = Table().cbegin(); it != Table().cend(); ++it) {
        EXPECT_TRUE(seen.contains(it.key())) << qPrintable(it.key()) << " is no longer in the bar";
    }
}

TEST_F(MainFixture, TheVersionCheckItemFollowsTheRegistry) {
    Open();
    MenuItem* item = MenuBar1::Instance()->FindItem(QStringLiteral("HelpCheckForUpdate"));
    app->UpdateMenus();
    // This test does not call UpdateRegistration::Install, so nothing is registered for the
    // version check yet and the item must be disabled.
    EXPECT_FALSE(item->Enabled());
    QList<bool> asked;
    // Filling the slot is what makes the command available. The function only records its
    // argument, so no real version check is started.
    session.Slots().checkVersion = [&](bool fromMenu) { asked << fromMenu; };
    // Registering alone does not refresh the item; its state is worked out again here.
    app->UpdateMenus();
    EXPECT_TRUE(item->Enabled());
    EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("HelpCheckForUpdate")));
    // The list must hold exactly one true: the command ran the function once and told it that the
    // request came from the menu.
    EXPECT_EQ(asked, QList<bool>{true});
}

} // namespace
