/*
 * Checks the application's menu bar against a fixed table, then how its commands are enabled and
 * routed, how exceptions and messages reach the user, and how web pages and the user guide are
 * opened. The AppFixture cases work on its app and session members; the three plain TEST cases run
 * without that fixture. What would leave the process, such as a browser or a document viewer, is
 * replaced by a recording function passed through qvtest::Context. Message boxes are answered by a
 * function or read back from the shared message log, which a case clears before it counts the
 * entries.
 */
#include "AppFixture.h"
#include "Context.h"
#include "TestSupport.h"

#include "app/App.h"
#include "common/LocalizedStrings.h"
#include "common/RuntimeExceptionPlus.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Unhandled.h"
#include "widgets/base/Window.h"
#include "widgets/shell/MenuAccessors.h"
#include "widgets/shell/MenuBar1.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using qvtest::AppFixture;

namespace {

// One expected menu item. Rows are matched to the bar by position, not by name, so they follow the
// order of AllItems(): a menu comes first, then its items, with a submenu's items directly after
// the submenu's own row.
struct Row {
    const char* parentName; // the menu or submenu the item sits in
    const char* name;
    // Compared with its ampersand, which marks the mnemonic letter. The caption "-" means that the
    // item must be a separator.
    const char* caption;
    // Empty where the item has no shortcut; the row is still compared, so a shortcut added to such
    // an item fails the test.
    const char* qtShortcut; // as Qt shows it
};

// Every item of the bar: where it sits, its caption and its shortcut.
const Row kRows[] = {
    {"MenuBar1", "FileMenu", "&File", ""},
    {"FileMenu", "FileNewWebSite", "New Website", "Ctrl+N"},
    {"FileMenu", "FileNewKeyword", "New Keyword", "Ctrl+Shift+N"},
    {"FileMenu", "UntitledSeparator1", "-", ""},
    {"FileMenu", "FileImportKeywords", "Import Keyword List...", "Ctrl+O"},
    {"FileMenu", "FileImportFromTellmoorTermquarry", "Import From Termquarry...", ""},
    {"FileMenu", "UntitledSeparator2", "-", ""},
    {"FileMenu", "FileExport", "Export", ""},
    {"FileExport", "FileExportAsXML", "Export Table As XML...", "Ctrl+E"},
    {"FileExport", "ExportExportTableAsCSV", "Export Table As CSV...", "Ctrl+Shift+E"},
    {"FileExport", "ExportExportTableAsTabDelimited", "Export Table As Tab Delimited...", "Ctrl+Alt+E"},
    {"FileMenu", "UntitledSeparator12", "-", ""},
    {"FileMenu", "FileCheckRankings", "Check Rankings...", ""},
    {"FileMenu", "UntitledSeparator15", "-", ""},
    {"FileMenu", "FileOptimizeDatabase", "Optimize Database...", ""},
    {"FileMenu", "UntitledSeparator13", "-", ""},
    {"FileMenu", "FilePageSetup", "Page Setup...", "Ctrl+Shift+P"},
    {"FileMenu", "FilePrint", "Print...", "Ctrl+P"},
    {"FileMenu", "UntitledItem1", "-", ""},
    {"FileMenu", "FileClose", "Close Window", "Ctrl+W"},
    {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q"},
    {"MenuBar1", "EditMenu", "&Edit", ""},
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
    {"EditMenu", "EditRedo", "Redo", "Ctrl+Shift+Z"},
    {"EditMenu", "UntitledMenu1", "-", ""},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
    {"EditMenu", "EditClear", "&Delete", ""},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
    {"EditMenu", "UntitledMenu0", "-", ""},
    {"EditMenu", "EditFind", "Find", ""},
    {"EditFind", "FindFind", "Find...", ""},
    {"EditFind", "FindFindAgain", "Find Again", ""},
    {"EditFind", "FindFindPrevious", "Find Previous", ""},
    {"EditFind", "FindUseSelectionForFind", "Use Selection For Find", ""},
    {"EditFind", "FindScrollToSelection", "Scroll To Selection", ""},
    {"EditMenu", "EditSpelling", "Spelling", ""},
    {"EditSpelling", "SpellingSpelling", "Spelling...", "Ctrl+:"},
    {"EditSpelling", "SpellingCheckSpelling", "Check Spelling", "Ctrl+;"},
    {"EditSpelling", "SpellingCheckSpellingasYouType", "Check Spelling as You Type", ""},
    {"EditMenu", "EditSpeech", "Speech", ""},
    {"EditSpeech", "SpeechStartSpeaking", "Start Speaking", ""},
    {"EditSpeech", "SpeechStopSpeaking", "Stop Speaking", ""},
    {"EditMenu", "UntitledItem01", "-", ""},
    {"EditMenu", "EditSpecialCharacters", "Special Characters...", ""},
    {"EditMenu", "EditPreferences", "Preferences...", "Ctrl+,"},
    {"MenuBar1", "ViewMenu", "&View", ""},
    {"ViewMenu", "ViewShowYourRanking", "Show Your Ranking", ""},
    {"ViewMenu", "ViewShowAllResults", "Show All Results", ""},
    {"ViewMenu", "UntitledSeparator8", "-", ""},
    {"ViewMenu", "ViewShowTable", "Show Table", "Ctrl+1"},
    {"ViewMenu", "ViewShowGraph", "Show Graph", "Ctrl+2"},
    {"ViewMenu", "UntitledSeparator3", "-", ""},
    {"ViewMenu", "ViewShowLegend", "Show Legend", ""},
    {"ViewMenu", "UntitledSeparator9", "-", ""},
    {"ViewMenu", "ViewSortKeywordsAlphabetically", "Sort Keywords Alphabetically", ""},
    {"ViewMenu", "ViewSortKeywordsbyVisitors", "Sort Keywords by Visitors", ""},
    {"ViewMenu", "UntitledSeparator18", "-", ""},
    {"ViewMenu", "ViewShowDomainDetails", "Show Domain Details", "Ctrl+D"},
    {"ViewMenu", "UntitledSeparator14", "-", ""},
    {"ViewMenu", "ViewShowHideToolbar", "Show/HideToolbar", ""},
    {"MenuBar1", "ReportsMenu", "&Reports", ""},
    {"ReportsMenu", "ReportsCreateReport", "Create Report...", ""},
    {"ReportsMenu", "UntitledSeparator4", "-", ""},
    {"ReportsMenu", "ReportsNewFilter", "Add Results Filter", ""},
    {"ReportsMenu", "ReportsAddTextItem", "Add Text Section", ""},
    {"ReportsMenu", "UntitledSeparator6", "-", ""},
    {"ReportsMenu", "ReportsDuplicate", "Duplicate", ""},
    {"ReportsMenu", "ReportsEditDescription", "Edit Description...", ""},
    {"ReportsMenu", "ReportsEditFilterProperties", "Edit Filter...", ""},
    {"ReportsMenu", "ReportsEditColumnWidths", "Edit Column Widths...", ""},
    {"ReportsMenu", "UntitledSeparator5", "-", ""},
    {"ReportsMenu", "ReportsSaveReport", "Save Report", "Ctrl+S"},
    {"ReportsMenu", "ReportsSaveReportTemplateAs", "Save Report Template As...", "Ctrl+Shift+S"},
    {"ReportsMenu", "UntitledSeparator7", "-", ""},
    {"ReportsMenu", "ReportsExportReportAsPDF", "Export Report As PDF...", ""},
    {"ReportsMenu", "ReportsPublishReport", "Publish Report Online...", ""},
    {"MenuBar1", "WindowMenu", "&Window", ""},
    {"WindowMenu", "WindowMinimize", "Minimize", "Ctrl+M"},
    {"WindowMenu", "WindowZoom", "Zoom", ""},
    {"WindowMenu", "UntitledSeparator", "-", ""},
    {"WindowMenu", "WindowGatherWindows", "Gather Windows", ""},
    {"WindowMenu", "WindowBringAllToFront", "Bring All To Front", ""},
    {"WindowMenu", "UntitledSeparator0", "-", ""},
    {"WindowMenu", "WindowHistory", "History Window...", ""},
    {"WindowMenu", "WindowNamescout", "Namescout...", ""},
    {"WindowMenu", "WindowTellmoorTermquarry", "Termquarry...", ""},
    {"WindowMenu", "UntitledItem2", "-", ""},
    {"WindowMenu", "UntitledItem", "Untitled", ""},
    {"MenuBar1", "HelpMenu", "&Help", ""},
    {"HelpMenu", "HelpTellmoorQuorvaneHelp", "Quorvane Help", "Ctrl+?"},
    {"HelpMenu", "HelpAbout", "About Quorvane", ""},
    {"HelpMenu", "UntitledSeparator10", "-", ""},
    {"HelpMenu", "HelpCheckForUpdate", "Check For Update...", ""},
    {"HelpMenu", "HelpCheckForSearchEngineScriptUpdates", "Update Search Engine Scripts...", ""},
    {"HelpMenu", "UntitledSeparator11", "-", ""},
};

// Walks the bar and kRows side by side. An item added, removed or moved in the bar needs the same
// change at the same place in the table, otherwise the rows after it are compared with the wrong
// items.
TEST_F(AppFixture, EveryItemHasItsPlaceCaptionAndShortcut) {
    MenuBar* bar = app->GetMenuBar();
    QList<MenuItem*> all = bar->AllItems();
    // Must stop the test on a mismatch, because the loop takes its bound from the bar and indexes
    // kRows with it: one item too many would read past the end of the array.
    ASSERT_EQ(all.size(), static_cast<qsizetype>(std::size(kRows)));
    for (int i = 0; i < all.size(); ++i) {
        const Row& r = kRows[i];
        MenuItem* item = all[i];
        // The checks below do not say which item they concern, so the trace adds the row's name to
        // each failure.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(item->Name(), QLatin1String(r.name));
        // Fatal because the next line dereferences the parent. Top-level menus have one too: the
        // bar itself, named MenuBar1 in the table.
        ASSERT_NE(item->Parent(), nullptr);
        EXPECT_EQ(item->Parent()->Name(), QLatin1String(r.parentName));
        EXPECT_EQ(item->Text(), QString::fromUtf8(r.caption));
        // toString() without an argument gives Qt's portable form, so the expected text is the
        // same on each platform.
        EXPECT_EQ(item->Action()->shortcut().toString(), QLatin1String(r.qtShortcut));
        EXPECT_TRUE(item->AutoEnable);
        // Tested both ways: a "-" row must be a separator, and a row with a real caption must not
        // be.
        EXPECT_EQ(item->Action()->isSeparator(), QLatin1String(r.caption) == QLatin1String("-"));
    }
}

TEST_F(AppFixture, NoTwoItemsShareAShortcut) {
    // Maps each shortcut met so far to the name of the item that holds it, so that a clash can
    // name both items.
    QHash<QString, QString> seen;
    for (MenuItem* item : app->GetMenuBar()->AllItems()) {
        const QString s = item->Action()->shortcut().toString();
        // Items without a shortcut all give the same empty text and would otherwise count as
        // duplicates of each other.
        if (s.isEmpty()) {
            continue;
        }
        EXPECT_FALSE(seen.contains(s)) << s.toStdString() << " on " << item->Name().toStdString() << " and "
                                       << seen.value(s).toStdString();
        seen.insert(s, item->Name());
    }
    // These two look-ups also show that the loop really collected shortcuts; with an empty bar it
    // would pass without checking anything.
    EXPECT_EQ(seen.value(QStringLiteral("Ctrl+D")), QStringLiteral("ViewShowDomainDetails"));
    EXPECT_EQ(seen.value(QStringLiteral("Ctrl+Shift+E")), QStringLiteral("ExportExportTableAsCSV"));
}

TEST_F(AppFixture, AccessorsFindTheirItemsAtAnyDepthAndTheBarIsShared) {
    EXPECT_EQ(SpeechStartSpeaking()->Name(), QStringLiteral("SpeechStartSpeaking"));
    EXPECT_EQ(WindowMenu()->Name(), QStringLiteral("WindowMenu"));
    EXPECT_EQ(EditSelectAll()->Name(), QStringLiteral("EditSelectAll"));
    // Find() answers an unknown name with null, so a caller can test for an item.
    EXPECT_EQ(MenuAccess::Find(QStringLiteral("NoSuchItem")), nullptr);
    EXPECT_EQ(MenuBar1::Instance(), MenuBar1::Instance());
    // Checking an item through the accessor is what every window's bar shows.
    WindowHistory()->SetChecked(true);
    // Set through the accessor and read through the shared instance: the check mark shows here
    // only if both lead to the same item.
    EXPECT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("WindowHistory"))->Action()->isChecked());
}

// Uses TEST, not TEST_F, so that no fixture sets up an application first. The accessor must then
// throw and not hand back a null pointer for its caller to dereference.
TEST(MenuAccessorsWithoutApp, RaiseNilObject) {
    EXPECT_THROW(WindowMenu(), NilObjectException);
}

TEST_F(AppFixture, SpellingSubmenuHoldsExactlyThreeItems) {
    MenuItem* spelling = MenuBar1::Instance()->FindItem(QStringLiteral("EditSpelling"));
    ASSERT_EQ(spelling->Count(), 3);
    // Counts the actions in the Qt menu as well, so that the item tree and what Qt displays cannot
    // drift apart.
    EXPECT_EQ(spelling->Menu()->actions().size(), 3);
}

TEST_F(AppFixture, ItemsAreEnabledExactlyWhenSomethingHandlesThem) {
    // Brings the enabled states up to date before they are read below.
    app->UpdateMenus();
    auto enabled = [](const char* name) {
        return MenuBar1::Instance()->FindItem(QString::fromLatin1(name))->Enabled();
    };
    EXPECT_TRUE(enabled("HelpTellmoorQuorvaneHelp")); // bound by the application object
    EXPECT_TRUE(enabled("HelpAbout"));                // opens the About box
    EXPECT_TRUE(enabled("WindowGatherWindows"));
    EXPECT_TRUE(enabled("FileQuit"));        // handles itself
    EXPECT_FALSE(enabled("FileNewWebSite")); // no window binds it yet
    EXPECT_FALSE(enabled("FilePageSetup"));  // nothing ever binds it
    EXPECT_FALSE(MenuBar1::Instance()->FindItem(QStringLiteral("EditSpecialCharacters"))->Visible());

    // A window that binds a handler enables the item while it is in front, and the
    // command reaches the window before the application.
    Window w;
    int calls = 0;
    // Binds the command to this one window. The handler returns true, and DoMenuCommand() is
    // expected to return true in turn; the counter shows that it ran exactly once.
    w.AddMenuHandler(QStringLiteral("FileNewWebSite"), [&] {
        ++calls;
        return true;
    });
    w.ShowWindow();
    // A window may come to the front only after events have been processed, so the test waits.
    // Without the window in front, the command below would have no handler to reach.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Window::FrontWindow() == &w; }));
    EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("FileNewWebSite")));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(enabled("FileNewWebSite"));
    // A disabled item does nothing, even when asked for by name.
    EXPECT_FALSE(app->DoMenuCommand(QStringLiteral("FilePageSetup")));
}

TEST_F(AppFixture, AnExceptionInAMenuHandlerReachesTheHandlerWithItsTrail) {
    std::vector<Runtime::ExceptionInfo> seen;
    session.Slots().handleException = [&](std::exception_ptr e) {
        seen.push_back(Runtime::Describe(e));
        return true;
    };
    // Uses FilePageSetup because nothing else binds it, so this handler is the one that runs.
    app->AddMenuHandler(QStringLiteral("FilePageSetup"), [] {
        try {
            try {
                // Follows the exception through both steps: the inner one adds "\nInner.Step" to
                // the trail and passes it on, the outer one adds "\nOuter.Step". The return after
                // them is not reached.
                throw IOException(QStringLiteral("disk gone"), 5);
            }
            // Stands where the try block needs its catch clause. It must let the exception travel
            // on after noting the step, or the outer step would not appear in the trail.
            QV_CASCADE(QStringLiteral("Inner.Step"))
        }
        QV_CASCADE(QStringLiteral("Outer.Step"))
        return true;
    });
    // Chosen as the user would: the item's action fires from an event of the loop.
    QAction* action = MenuBar1::Instance()->FindItem(QStringLiteral("FilePageSetup"))->Action();
    // Zero delay only queues the trigger; it fires once WaitUntil() runs the event loop. The
    // exception is thus raised beneath Qt's event dispatch, and has to be caught before it gets
    // back there.
    QTimer::singleShot(0, action, &QAction::trigger);
    // Fatal on timeout, since seen[0] is read next.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].className, QStringLiteral("IOException"));
    EXPECT_EQ(seen[0].message, QStringLiteral("disk gone"));
    EXPECT_EQ(seen[0].errorNumber, 5);
    // Innermost step first, each on a line of its own with the line break in front.
    EXPECT_EQ(seen[0].trail, QStringLiteral("\nInner.Step\nOuter.Step"));
}

TEST_F(AppFixture, UnhandledExceptionWithoutCrashReporterIsShownOnce) {
    // The log is shared by the whole process, so messages from earlier cases would spoil the count
    // of one.
    Dialogs::ClearMessageLog();
    // Hands the exception over directly, with no handler or event loop involved.
    EXPECT_TRUE(app->UnhandledException(std::make_exception_ptr(NilObjectException(QStringLiteral("x")))));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.contains(QStringLiteral("NilObjectException")));
}

TEST_F(AppFixture, ShowInWebAsksFirstAndOpensOnlyOnYes) {
    QStringList opened;
    // Records the address instead of starting a browser, and reports success.
    const qvtest::Context context([&](AppContext& c) {
        c.openWebAddress = [&](const QString& u) {
            opened << u;
            return true;
        };
    });
    QString explanation;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        explanation = r.explanation;
        return Dialogs::Button::Cancel; // No
    });
    app->ShowInWeb(QStringLiteral("https://example.org/"), QString());
    // An empty second argument selects the standard question, with the address filled in.
    EXPECT_EQ(explanation, QStringLiteral("Would you like to open, https://example.org/ in your web browser?"));
    EXPECT_TRUE(opened.isEmpty());
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        explanation = r.explanation;
        return Dialogs::Button::Action; // Yes
    });
    app->ShowInWeb(QStringLiteral("https://example.org/a"), QStringLiteral("Go ^0 and ^0"));
    EXPECT_EQ(explanation, QStringLiteral("Go https://example.org/a and ^0"));
    // Exactly one address, the second: the cancelled call before it left nothing in the list.
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/a")});
}

TEST_F(AppFixture, MissingUserGuideIsReportedWithTheProgramName) {
    qvtest::Context context;
    // Points the resources folder at the test's home folder, so that the guide is not found there.
    context.Change([&](AppContext& c) { c.resourcesFolder = qvtest::Home(); });
    Dialogs::ClearMessageLog();
    app->_HelpTellmoorQuorvaneHelp_Action();
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("The Manual Could Not Be Found"));
    // Here the program's name is test_app. Only the start of the text is compared, which leaves
    // the rest free to change.
    EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.startsWith(
        QStringLiteral("The manual is included in the test_app folder.")));
}

TEST_F(AppFixture, ThePresentUserGuideOpensInTheViewerOrTheUserIsToldThereIsNone) {
    // The desktop either opens the guide, or has no program for it: then the
    // user learns why nothing happened and where the guide is.
    for (const bool viewerOpens : {true, false}) {
        QStringList launched;
        qvtest::Context context([&](AppContext& c) {
            // Stands in for the desktop: notes the path and returns this pass's outcome, first
            // success, then failure.
            c.openDocument = [&](const QString& path) {
                launched << path;
                return viewerOpens;
            };
        });
        Dialogs::ClearMessageLog();
        app->_HelpTellmoorQuorvaneHelp_Action();
        context.Reset();
        // One attempt in both passes: a viewer that fails to open is not tried again.
        ASSERT_EQ(launched.size(), 1);
        EXPECT_TRUE(launched[0].endsWith(QStringLiteral("/Tellmoor Quorvane User Guide.pdf")));
        EXPECT_TRUE(QFileInfo(launched[0]).isFile());
        if (viewerOpens) {
            EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
        } else {
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("The user guide could not be opened."));
            // The message must end with the very path that was tried, so the user can find the
            // guide by hand.
            EXPECT_TRUE(Dialogs::MessageLog()[0].explanation.endsWith(launched[0]));
        }
    }
}

// The keys that move the keyboard between windows are found only by keys:
// the user guide names every one a window answers.
TEST_F(AppFixture, TheUserGuideNamesTheKeysThatMoveBetweenWindows) {
    const QString guide = QDir(Folders::ResourcesFolder()).filePath(QStringLiteral("Tellmoor Quorvane User Guide.pdf"));
    ASSERT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();
    QByteArray out;
    // The "-" makes pdftotext write the text to standard output, where it is collected in out; an
    // exit code other than 0 ends the test.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")), {guide, QStringLiteral("-")}, &out),
              0);
    // The words as read, whatever line a key's name was set on.
    const QString text = QString::fromUtf8(out).simplified();
    // A plain base window will do, as the keys wanted are those found among its own actions.
    Window window;
    QStringList keys;
    for (const QAction* a : window.actions()) {
        // An action can carry several shortcuts, and the guide must name each of them.
        for (const QKeySequence& k : a->shortcuts()) {
            // Native text is the form in which a user sees the key, and so the form to look for in
            // the guide.
            keys << k.toString(QKeySequence::NativeText);
        }
    }
    // Guards the loop below, which would pass without checking anything if the list of keys were
    // empty.
    ASSERT_TRUE(keys.contains(QStringLiteral("Ctrl+F6"))) << keys.join(' ').toStdString();
    for (const QString& key : keys) {
        EXPECT_TRUE(text.contains(key)) << key.toStdString() << " is not in the guide";
    }
}

TEST(BuildDate, IsTheFixedDateEveryTime) {
    // The same instant as the text below, counted in seconds from the start of 1904: 39,507 days
    // lead to 1 March 2012, and the remaining 40,539 seconds are 11:15:39.
    EXPECT_EQ(App::BuildDate().TotalSeconds(), 3413445339.0);
    EXPECT_EQ(App::BuildDate().SQLDateTime(), QStringLiteral("2012-03-01 11:15:39"));
}

TEST(LocalizedTexts, EveryConstantFallsBackToItsEnglishDefaultAndFollowsATranslation) {
    int count = 0;
    const LocalizedConstant* all = SharedLocalizedConstants(&count);
    // A constant added or removed changes this number, so the count has to be updated with it.
    EXPECT_EQ(count, 68);
    for (int i = 0; i < count; ++i) {
        // An empty language name asks for the default text.
        const QString text = all[i].lookup(QString());
        EXPECT_FALSE(text.isEmpty()) << all[i].key;
        // A blank at either end would differ from the trimmed copy and fail.
        EXPECT_EQ(text, text.trimmed()) << all[i].key;
        EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << all[i].key;
    }
    // Compares the length instead of repeating the long text; size() counts UTF-16 units.
    EXPECT_EQ(mLocalization::kConfirmDeleteWebSite().size(), 128);
    EXPECT_EQ(kCommonStrings::kSaveAs(), QStringLiteral("Save As..."));
    // Translates a single constant, its key made of the group and the constant's name joined by a
    // dot. KDelete then follows the translation, while kSave has no German entry and falls back to
    // "Save".
    Localization::InstallTranslations(QStringLiteral("de"),
                                      {{QStringLiteral("kCommonStrings.KDelete"), QStringLiteral("Löschen")}});
    EXPECT_EQ(kCommonStrings::KDelete(QStringLiteral("de")), QStringLiteral("Löschen"));
    EXPECT_EQ(kCommonStrings::kSave(QStringLiteral("de")), QStringLiteral("Save"));
    // Installed translations outlive the test, so they are removed for the cases that follow. The
    // checks above are all EXPECT, which lets the test get here even when one fails.
    Localization::ClearTranslations();
}

} // namespace
