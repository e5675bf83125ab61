#pragma once
// The localised texts that several windows share.

#include "runtime/Localization.h"

#include <QString>

namespace kCommonStrings {
QV_LOCALIZED(kCantFindHelp, "kCommonStrings", "The Manual Could Not Be Found")
QString kCantFindHelpExpl(const QString& language = QString());
//: Button that closes a window or question without doing anything.
QV_LOCALIZED(kCancel, "kCommonStrings", "Cancel")
//: Item of the report templates menu: deletes the chosen template.
QV_LOCALIZED(KDelete, "kCommonStrings", "Delete")
//: Button and item of the report templates menu: saves.
QV_LOCALIZED(kSave, "kCommonStrings", "Save")
//: Item of the report templates menu: renames the chosen template.
QV_LOCALIZED(kRename, "kCommonStrings", "Rename")
QV_LOCALIZED(kSaveAs, "kCommonStrings", "Save As...")
//: Explanation of the question whether to open a web page; %1: the page's address.
QV_LOCALIZED(kOpenInWebMsg, "kCommonStrings", "Would you like to open, %1 in your web browser?")
// The open-in-browser question's explanation: the message, or kOpenInWebMsg
// when it is empty, with its first "%1" filled with the address (a message
// written the earlier way, with "^0", has its first "^0" filled instead).
QString OpenInWebExplanation(const QString& message, const QString& url);
QV_LOCALIZED(kWebPageNotOpened, "kCommonStrings", "The web page could not be opened.")
//: Explanation of a message; %1: the web page's address.
QV_LOCALIZED(kWebPageNotOpenedExpl, "kCommonStrings",
             "No web browser could be started on this computer. Install one, or copy this address into a browser "
             "yourself: %1")
QV_LOCALIZED(kOpenInWeb, "kCommonStrings", "Would You Like to Open the following URL in your Web browser?")
//: Button that accepts a message or window.
QV_LOCALIZED(kOK, "kCommonStrings", "OK")
//: Button of the rank check window that selects search engines.
QV_LOCALIZED(kSelect, "kCommonStrings", "Select")
//: Title of the preferences window.
QV_LOCALIZED(kPreferences, "kCommonStrings", "Preferences")
//: Label at the start of a filter's rule: "If" [Any/All] of the conditions match.
QV_LOCALIZED(kIf, "kCommonStrings", "If")
//: Item of the filter window's menu: if any of the conditions matches.
QV_LOCALIZED(kAny, "kCommonStrings", "Any")
//: Item of the filter window's menu (if all of the conditions match), and the address book's row of all groups.
QV_LOCALIZED(kAll, "kCommonStrings", "All")
//: Label after a number in a filter's condition: results that many days old.
QV_LOCALIZED(kDays, "kCommonStrings", "days")
QV_LOCALIZED(kSelectAll, "kCommonStrings", "Select All")
QV_LOCALIZED(kDeselectAll, "kCommonStrings", "Deselect All")
QV_LOCALIZED(kSelectNone, "kCommonStrings", "Select None")
QV_LOCALIZED(kUnableToCreateDatabase, "kCommonStrings", "Unable To Create Database")
QString kUnableToMakeDatabaseMSG(const QString& language = QString());
} // namespace kCommonStrings

namespace mLocalization {
//: The whole collection of Namescout's domains, shown as the first row of its groups list.
QV_LOCALIZED(kLibrary, "mLocalization", "Library")
QV_LOCALIZED(kImportKeywords, "mLocalization", "Import Keywords...")
QV_LOCALIZED(kSelectMatching, "mLocalization", "Select Matching...")
QV_LOCALIZED(kDeselectMatching, "mLocalization", "Deselect Matching...")
QV_LOCALIZED(kImportKeywordsFilterMsg, "mLocalization", "Select a list of keywords to import...")
QV_LOCALIZED(kNoWebSiteSelected, "mLocalization",
             "Please select a website to add keywords\n\nKeywords are assigned to each individual websites so you must "
             "select one from the websites list.")
QV_LOCALIZED(kConfirmDeleteSearchDate, "mLocalization",
             "Are you sure you want to delete this search?\n\nThe data for this search will be lost. This action can "
             "not be undone.")
QV_LOCALIZED(kDiscardReportEditorChanges, "mLocalization",
             "You are currently editing a report item. Would you like to discard the changes you have made to the "
             "current report item?\n\nAny changes will be lost. This action can not be undone.")
QV_LOCALIZED(kEditDescription, "mLocalization", "Edit Description...")
//: Menu item: duplicates the chosen report or section.
QV_LOCALIZED(kDuplicate, "mLocalization", "Duplicate")
QV_LOCALIZED(kEditFilterProperties, "mLocalization", "Edit Filter...")
QV_LOCALIZED(kEditFooter, "mLocalization", "Edit Footer")
QV_LOCALIZED(kEditHeader, "mLocalization", "Edit Header")
QV_LOCALIZED(kConfirmDeleteTemplate, "mLocalization",
             "Are you sure you want to permanently delete this report template?\n\nYour template settings will be "
             "permanently removed. This action can not be undone.")
//: Caption of a report window's menu button when its choice matches no preset.
QV_LOCALIZED(kCustom, "mLocalization", "Custom")
QV_LOCALIZED(kNoFilter, "mLocalization", "No Filter")
QV_LOCALIZED(kAddAFilter, "mLocalization", "Add A Filter")
QV_LOCALIZED(kErrorWebSiteNotScanned, "mLocalization",
             "You have not yet checked the ranking for the selected website.\n\nCheck your rankings first before "
             "creating a report.")
QV_LOCALIZED(kAddResultsFilter, "mLocalization", "Add Results Filter")
QV_LOCALIZED(KPressReturnToEditTitle, "mLocalization", "Press Return To Edit Title")
QV_LOCALIZED(kDeleteKeywordChecks, "mLocalization",
             "Are you sure you want to modify this keyword?\n\nAll previous scans for this keyword will be lost. If "
             "you would like to keep this keyword's statistics, try adding a new keyword instead of replacing this "
             "one. Modify this keyword?")
QV_LOCALIZED(kConfirmDeleteWebSite, "mLocalization",
             "Are you sure you want to delete this website?\n\nYou will lose all past rank data for this website. This "
             "action can not be undone.")
QV_LOCALIZED(kPleaseSelectAURL, "mLocalization",
             "Please select a website to create a report\n\nYou must first select a website from the websites list.")
QV_LOCALIZED(kCantDeleteKeywordsURLSDuringScan, "mLocalization",
             "You can not delete keywords or URLs while your website is being checked.\n\nYou must wait until the rank "
             "check has completed or cancel the rank check.")
QV_LOCALIZED(kNoRankData, "mLocalization", "No Rank Data Found")
QV_LOCALIZED(kEditTextFor, "mLocalization", "Edit Description For")
QV_LOCALIZED(kSearchKeywords, "mLocalization", "Search Keywords")
//: Status while a connection to a server is made.
QV_LOCALIZED(kConnecting, "mLocalization", "Connecting")
QV_LOCALIZED(kFTPLoggedIn, "mLocalization", "Logged In")
QV_LOCALIZED(kFTPTimedOut, "mLocalization", "Timed Out")
QV_LOCALIZED(kCantCreateReport, "mLocalization",
             "A report could not be generated for the selected website.\n\nMake sure your rank check actually returned "
             "results for your targeted keywords and your filters are not too restrictive on their output.")
QV_LOCALIZED(kSearchEngines, "mLocalization", "Search Engines")
QV_LOCALIZED(kIsCheckingRanking, "mLocalization",
             "Quorvane is currently checking your website's search engine ranking.")
QV_LOCALIZED(kIsCheckingRankingDesc, "mLocalization", "Are you sure you want to cancel the process?")
QV_LOCALIZED(kEditColumnWidths, "mLocalization", "Edit Column Widths...")
//: Status of the upload window while files are sent.
QV_LOCALIZED(kFTPUploading, "mLocalization", "Uploading")
//: Status of the search engine update window when the scripts have arrived.
QV_LOCALIZED(kDownloaded, "mLocalization", "Downloaded")
QV_LOCALIZED(kConnectionTimedOut, "mLocalization", "Connection timed out")
//: Status of the search engine update window when the update is over.
QV_LOCALIZED(kDone, "mLocalization", "Done")
QV_LOCALIZED(kSearchEngine, "mLocalization", "Search Engine")
//: Label of the rank check window's list of websites, and the plural counted there ("3 Websites").
QV_LOCALIZED(kWebsites, "mLocalization", "Websites")
//: The singular counted in the rank check window ("1 Website").
QV_LOCALIZED(kWebsite, "mLocalization", "Website")
//: Status line of the rank check window before a check starts.
QV_LOCALIZED(kReady, "mLocalization", "Ready")
QV_LOCALIZED(kSelectSearchEngines, "mLocalization", "Select the search engines below;")
QV_LOCALIZED(kCheckRankings, "mLocalization", "Check Rankings")
// The View menu's item for the main window's details pane, as it toggles.
QV_LOCALIZED(kShowDomainDetails, "mLocalization", "Show Domain Details")
QV_LOCALIZED(kHideDomainDetails, "mLocalization", "Hide Domain Details")
} // namespace mLocalization

// Every constant of the two modules as (key, English default), in declaration order.
struct LocalizedConstant {
    const char* key;
    QString (*lookup)(const QString&);
};
const LocalizedConstant* SharedLocalizedConstants(int* count);
