#include "widgets/shell/MenuBar1.h"

#include "common/LocalizedStrings.h"
#include "runtime/RuntimeException.h"
#include "widgets/shell/ShellMenuItems.h"
#include "widgets/shell/WindowMenu.h"

#include <QHash>
#include <QPointer>

namespace {
QPointer<MenuBar1>& Single() {
    static QPointer<MenuBar1> bar;
    return bar;
}

MenuItem* MakeItem(const char* itemClass) {
    using Factory = MenuItem* (*)();
    static const QHash<QString, Factory> factories = {
        {QStringLiteral("QuitMenuItem"), []() -> MenuItem* { return new QuitMenuItem(); }},
        {QStringLiteral("PrefsMenuItem"), []() -> MenuItem* { return new PrefsMenuItem(); }},
        {QStringLiteral("AppleMenuItem"), []() -> MenuItem* { return new AppleMenuItem(); }},
        {QStringLiteral("SpellingMenuItem"), []() -> MenuItem* { return new SpellingMenuItem(); }},
        {QStringLiteral("CharacterPaletteMenuItem"), []() -> MenuItem* { return new CharacterPaletteMenuItem(); }},
        {QStringLiteral("ShowToolbarMenuItem"), []() -> MenuItem* { return new ShowToolbarMenuItem(); }},
        {QStringLiteral("MICheckForUpdate"), []() -> MenuItem* { return new MICheckForUpdate(); }},
        {QStringLiteral("WindowMenuItem"), []() -> MenuItem* { return new WindowMenuItem(nullptr); }},
    };
    const Factory make = factories.value(QString::fromLatin1(itemClass ? itemClass : ""));
    return make ? make() : new MenuItem();
}
} // namespace

MenuBar1* MenuBar1::Instance() {
    if (!Single()) {
        Single() = new MenuBar1();
    }
    return Single().data();
}

void MenuBar1::Release() {
    delete Single().data();
}

QList<MenuBar1::ItemRow> MenuBar1::ItemTable() {
    auto S = [](const char* s) { return QString::fromLatin1(s); };
    // Two pairs of items share a shortcut in the original tables (Find Previous and
    // Show Domain Details on Cmd+D; Use Selection For Find and Export As CSV on
    // Cmd+Shift+E), and Special Characters shares Cmd+Option+T with the toolbar
    // item. An ambiguous shortcut fires neither action, so the Find items and the
    // special-characters item carry none.
    QList<ItemRow> rows = {
        //: Menu of the menu bar; & marks the access key.
        {nullptr, nullptr, "FileMenu", S("&File"), "", nullptr},
        {"FileMenu", nullptr, "FileNewWebSite", S("New Website"), "Cmd+N", nullptr},
        {"FileMenu", nullptr, "FileNewKeyword", S("New Keyword"), "Cmd+Shift+N", nullptr},
        {"FileMenu", nullptr, "UntitledSeparator1", S("-"), "", nullptr},
        {"FileMenu", nullptr, "FileImportKeywords", S("Import Keyword List..."), "Cmd+O", nullptr},
        {"FileMenu", nullptr, "FileImportFromTellmoorTermquarry", S("Import From Termquarry..."), "", nullptr},
        {"FileMenu", nullptr, "UntitledSeparator2", S("-"), "", nullptr},
        //: Item of the File menu: a submenu of export formats.
        {"FileMenu", nullptr, "FileExport", S("Export"), "", nullptr},
        {"FileMenu", "FileExport", "FileExportAsXML", S("Export Table As XML..."), "Cmd+E", nullptr},
        {"FileMenu", "FileExport", "ExportExportTableAsCSV", S("Export Table As CSV..."), "Cmd+Shift+E", nullptr},
        {"FileMenu", "FileExport", "ExportExportTableAsTabDelimited", S("Export Table As Tab Delimited..."),
         "Cmd+Option+E", nullptr},
        {"FileMenu", nullptr, "UntitledSeparator12", S("-"), "", nullptr},
        {"FileMenu", nullptr, "FileCheckRankings", S("Check Rankings..."), "", nullptr},
        {"FileMenu", nullptr, "UntitledSeparator15", S("-"), "", nullptr},
        {"FileMenu", nullptr, "FileOptimizeDatabase", S("Optimize Database..."), "", nullptr},
        {"FileMenu", nullptr, "UntitledSeparator13", S("-"), "", nullptr},
        {"FileMenu", nullptr, "FilePageSetup", S("Page Setup..."), "Cmd+Shift+P", nullptr},
        //: Item of the File menu.
        {"FileMenu", nullptr, "FilePrint", S("Print..."), "Cmd+P", nullptr},
        {"FileMenu", nullptr, "UntitledItem1", S("-"), "", nullptr},
        {"FileMenu", nullptr, "FileClose", S("Close Window"), "Cmd+W", nullptr},
        //: Item of the File menu: quits the program; & marks the access key.
        {"FileMenu", nullptr, "FileQuit", S("&Quit"), "Cmd+Q", "QuitMenuItem"},

        //: Menu of the menu bar; & marks the access key.
        {nullptr, nullptr, "EditMenu", S("&Edit"), "", nullptr},
        //: Item of the Edit menu; & marks the access key.
        {"EditMenu", nullptr, "EditUndo", S("&Undo"), "Cmd+Z", nullptr},
        //: Item of the Edit menu.
        {"EditMenu", nullptr, "EditRedo", S("Redo"), "Cmd+Shift+Z", nullptr},
        {"EditMenu", nullptr, "UntitledMenu1", S("-"), "", nullptr},
        //: Item of the Edit menu; & marks the access key.
        {"EditMenu", nullptr, "EditCut", S("Cu&t"), "Cmd+X", nullptr},
        //: Item of the Edit menu; & marks the access key.
        {"EditMenu", nullptr, "EditCopy", S("&Copy"), "Cmd+C", nullptr},
        //: Item of the Edit menu; & marks the access key.
        {"EditMenu", nullptr, "EditPaste", S("&Paste"), "Cmd+V", nullptr},
        //: Item of the Edit menu: deletes the selection; & marks the access key.
        {"EditMenu", nullptr, "EditClear", S("&Delete"), "", nullptr},
        {"EditMenu", nullptr, "EditSelectAll", S("Select &All"), "Cmd+A", nullptr},
        {"EditMenu", nullptr, "UntitledMenu0", S("-"), "", nullptr},
        //: Submenu of the Edit menu.
        {"EditMenu", nullptr, "EditFind", S("Find"), "", nullptr},
        //: Item of the Edit menu's Find submenu: opens the search field.
        {"EditMenu", "EditFind", "FindFind", S("Find..."), "", nullptr},
        {"EditMenu", "EditFind", "FindFindAgain", S("Find Again"), "", nullptr},
        {"EditMenu", "EditFind", "FindFindPrevious", S("Find Previous"), "", nullptr},
        {"EditMenu", "EditFind", "FindUseSelectionForFind", S("Use Selection For Find"), "", nullptr},
        {"EditMenu", "EditFind", "FindScrollToSelection", S("Scroll To Selection"), "", nullptr},
        //: Submenu of the Edit menu.
        {"EditMenu", nullptr, "EditSpelling", S("Spelling"), "", "SpellingMenuItem"},
        {"EditMenu", "EditSpelling", "SpellingCheckSpellingasYouType", S("Check Spelling as You Type"), "", nullptr},
        //: Submenu of the Edit menu: reads text aloud.
        {"EditMenu", nullptr, "EditSpeech", S("Speech"), "", nullptr},
        {"EditMenu", "EditSpeech", "SpeechStartSpeaking", S("Start Speaking"), "", nullptr},
        {"EditMenu", "EditSpeech", "SpeechStopSpeaking", S("Stop Speaking"), "", nullptr},
        {"EditMenu", nullptr, "UntitledItem01", S("-"), "", nullptr},
        {"EditMenu", nullptr, "EditSpecialCharacters", S("Special Characters..."), "", "CharacterPaletteMenuItem"},
        //: Item of the Edit menu: opens the preferences window.
        {"EditMenu", nullptr, "EditPreferences", S("Preferences..."), "Cmd+,", "PrefsMenuItem"},

        //: Menu of the menu bar; & marks the access key.
        {nullptr, nullptr, "ViewMenu", S("&View"), "", nullptr},
        {"ViewMenu", nullptr, "ViewShowYourRanking", S("Show Your Ranking"), "", nullptr},
        {"ViewMenu", nullptr, "ViewShowAllResults", S("Show All Results"), "", nullptr},
        {"ViewMenu", nullptr, "UntitledSeparator8", S("-"), "", nullptr},
        {"ViewMenu", nullptr, "ViewShowTable", S("Show Table"), "Cmd+1", nullptr},
        {"ViewMenu", nullptr, "ViewShowGraph", S("Show Graph"), "Cmd+2", nullptr},
        {"ViewMenu", nullptr, "UntitledSeparator3", S("-"), "", nullptr},
        {"ViewMenu", nullptr, "ViewShowLegend", S("Show Legend"), "", nullptr},
        {"ViewMenu", nullptr, "UntitledSeparator9", S("-"), "", nullptr},
        {"ViewMenu", nullptr, "ViewSortKeywordsAlphabetically", S("Sort Keywords Alphabetically"), "", nullptr},
        {"ViewMenu", nullptr, "ViewSortKeywordsbyVisitors", S("Sort Keywords by Visitors"), "", nullptr},
        {"ViewMenu", nullptr, "UntitledSeparator18", S("-"), "", nullptr},
        {"ViewMenu", nullptr, "ViewShowDomainDetails", mLocalization::kShowDomainDetails(), "Cmd+D", nullptr},
        {"ViewMenu", nullptr, "UntitledSeparator14", S("-"), "", nullptr},
        //: Item of the View menu: shows or hides the toolbar.
        {"ViewMenu", nullptr, "ViewShowHideToolbar", S("Show/HideToolbar"), "", "ShowToolbarMenuItem"},

        //: Menu of the menu bar; & marks the access key.
        {nullptr, nullptr, "ReportsMenu", S("&Reports"), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsCreateReport", S("Create Report..."), "", nullptr},
        {"ReportsMenu", nullptr, "UntitledSeparator4", S("-"), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsNewFilter", mLocalization::kAddResultsFilter(), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsAddTextItem", S("Add Text Section"), "", nullptr},
        {"ReportsMenu", nullptr, "UntitledSeparator6", S("-"), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsDuplicate", mLocalization::kDuplicate(), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsEditDescription", mLocalization::kEditDescription(), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsEditFilterProperties", mLocalization::kEditFilterProperties(), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsEditColumnWidths", mLocalization::kEditColumnWidths(), "", nullptr},
        {"ReportsMenu", nullptr, "UntitledSeparator5", S("-"), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsSaveReport", S("Save Report"), "Cmd+S", nullptr},
        {"ReportsMenu", nullptr, "ReportsSaveReportTemplateAs", S("Save Report Template As..."), "Cmd+Shift+S",
         nullptr},
        {"ReportsMenu", nullptr, "UntitledSeparator7", S("-"), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsExportReportAsPDF", S("Export Report As PDF..."), "", nullptr},
        {"ReportsMenu", nullptr, "ReportsPublishReport", S("Publish Report Online..."), "", nullptr},

        //: Menu of the menu bar that lists the open windows; & marks the access key.
        {nullptr, nullptr, "WindowMenu", S("&Window"), "", nullptr},
        //: Item of the Window menu.
        {"WindowMenu", nullptr, "WindowMinimize", S("Minimize"), "Cmd+M", nullptr},
        //: Item of the Window menu: makes the window as large as its content needs.
        {"WindowMenu", nullptr, "WindowZoom", S("Zoom"), "", nullptr},
        {"WindowMenu", nullptr, "UntitledSeparator", S("-"), "", nullptr},
        {"WindowMenu", nullptr, "WindowGatherWindows", S("Gather Windows"), "", nullptr},
        {"WindowMenu", nullptr, "WindowBringAllToFront", S("Bring All To Front"), "", nullptr},
        {"WindowMenu", nullptr, "UntitledSeparator0", S("-"), "", nullptr},
        {"WindowMenu", nullptr, "WindowHistory", S("History Window..."), "", nullptr},
        //: Item of the Window menu: opens the Namescout window (a product name).
        {"WindowMenu", nullptr, "WindowNamescout", S("Namescout..."), "", nullptr},
        //: Item of the Window menu: opens the Termquarry window (a product name).
        {"WindowMenu", nullptr, "WindowTellmoorTermquarry", S("Termquarry..."), "", nullptr},
        {"WindowMenu", nullptr, "UntitledItem2", S("-"), "", nullptr},
        //: Item of the Window menu for a window without a title.
        {"WindowMenu", nullptr, "UntitledItem", S("Untitled"), "", "WindowMenuItem"},

        //: Menu of the menu bar; & marks the access key.
        {nullptr, nullptr, "HelpMenu", S("&Help"), "", nullptr},
        {"HelpMenu", nullptr, "HelpTellmoorQuorvaneHelp", S("Quorvane Help"), "Cmd+?", nullptr},
        {"HelpMenu", nullptr, "HelpAbout", S("About Quorvane"), "", "AppleMenuItem"},
        {"HelpMenu", nullptr, "UntitledSeparator10", S("-"), "", "AppleMenuItem"},
        {"HelpMenu", nullptr, "HelpCheckForUpdate", S("Check For Update..."), "", "MICheckForUpdate"},
        {"HelpMenu", nullptr, "HelpCheckForSearchEngineScriptUpdates", S("Update Search Engine Scripts..."), "",
         "AppleMenuItem"},
        {"HelpMenu", nullptr, "UntitledSeparator11", S("-"), "", "AppleMenuItem"},
    };
    // Each caption is looked up under "MenuBar1.<item name>", its English text
    // the default, the way a localised constant is.
    for (ItemRow& row : rows) {
        if (row.caption != QLatin1String("-")) {
            row.caption = SystemGetLocalizedString(QStringLiteral("MenuBar1.") + QLatin1String(row.name), row.caption);
        }
    }
    return rows;
}

MenuBar1::MenuBar1() : MenuBar(QStringLiteral("MenuBar1")) {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
}

MenuItem* MenuBar1::Add(const ItemRow& row) {
    MenuItem* target = this;
    if (row.menu) {
        target = Child(QString::fromLatin1(row.menu));
        if (target && row.submenu) {
            target = target->Child(QString::fromLatin1(row.submenu));
        }
        if (!target) {
            throw NilObjectException(QStringLiteral("No menu named %1").arg(QString::fromLatin1(row.menu)));
        }
    }
    MenuItem* item = MakeItem(row.itemClass);
    item->SetName(QString::fromLatin1(row.name));
    item->AutoEnable = true;
    item->SetText(row.caption);
    item->SetKeyboardShortcut(QString::fromLatin1(row.shortcut));
    target->Append(item);
    return item;
}

namespace {
void BuildMenu(MenuBar1* bar, const char* menuName, const std::function<MenuItem*(const MenuBar1::ItemRow&)>& add) {
    for (const MenuBar1::ItemRow& row : MenuBar1::ItemTable()) {
        const bool isMenu = !row.menu && qstrcmp(row.name, menuName) == 0;
        const bool inMenu = row.menu && qstrcmp(row.menu, menuName) == 0;
        if (isMenu || inMenu) {
            add(row);
        }
    }
    Q_UNUSED(bar);
}
} // namespace

void MenuBar1::Untitled0() {
    BuildMenu(this, "FileMenu", [this](const ItemRow& s) { return Add(s); });
}
void MenuBar1::Untitled1() {
    BuildMenu(this, "EditMenu", [this](const ItemRow& s) { return Add(s); });
}
void MenuBar1::Untitled2() {
    BuildMenu(this, "ViewMenu", [this](const ItemRow& s) { return Add(s); });
}
void MenuBar1::Untitled3() {
    BuildMenu(this, "ReportsMenu", [this](const ItemRow& s) { return Add(s); });
}
void MenuBar1::Untitled4() {
    BuildMenu(this, "WindowMenu", [this](const ItemRow& s) { return Add(s); });
}
void MenuBar1::Untitled5() {
    BuildMenu(this, "HelpMenu", [this](const ItemRow& s) { return Add(s); });
}
