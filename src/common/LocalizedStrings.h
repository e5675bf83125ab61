#pragma once
// The localised texts that several windows share.

#include "runtime/Localization.h"

#include <QString>

namespace kCommonStrings {
QV_LOCALIZED(kCantFindHelp, "kCommonStrings", "The Manual Could Not Be Found")
QString kCantFindHelpExpl(const QString& language = QString());
QV_LOCALIZED(kCancel, "kCommonStrings", "Cancel")
QV_LOCALIZED(KDelete, "kCommonStrings", "Delete")
QV_LOCALIZED(kSave, "kCommonStrings", "Save")
QV_LOCALIZED(kRename, "kCommonStrings", "Rename")
QV_LOCALIZED(kSaveAs, "kCommonStrings", "Save As...")
QV_LOCALIZED(kOpenInWebMsg, "kCommonStrings", "Would you like to open, ^0 in your web browser?")
QV_LOCALIZED(kWebPageNotOpened, "kCommonStrings", "The web page could not be opened.")
QV_LOCALIZED(kWebPageNotOpenedExpl, "kCommonStrings",
             "No web browser could be started on this computer. Install one, or copy this address into a browser "
             "yourself: %1")
QV_LOCALIZED(kOpenInWeb, "kCommonStrings", "Would You Like to Open the following URL in your Web browser?")
QV_LOCALIZED(kOK, "kCommonStrings", "OK")
QV_LOCALIZED(kSelect, "kCommonStrings", "Select")
QV_LOCALIZED(kPreferences, "kCommonStrings", "Preferences")
QV_LOCALIZED(kIf, "kCommonStrings", "If")
QV_LOCALIZED(kAny, "kCommonStrings", "Any")
QV_LOCALIZED(kAll, "kCommonStrings", "All")
QV_LOCALIZED(kDays, "kCommonStrings", "days")
QV_LOCALIZED(kSelectAll, "kCommonStrings", "Select All")
QV_LOCALIZED(kDeselectAll, "kCommonStrings", "Deselect All")
QV_LOCALIZED(kSelectNone, "kCommonStrings", "Select None")
QV_LOCALIZED(kUnableToCreateDatabase, "kCommonStrings", "Unable To Create Database")
QString kUnableToMakeDatabaseMSG(const QString& language = QString());
} // namespace kCommonStrings

namespace mLocalization {
QV_LOCALIZED(kLibrary, "mLocalization", "Library")
QV_LOCALIZED(kImportKeywords, "mLocalization", "Import Keywords...")
QV_LOCALIZED(kSelectMatching, "mLocalization", "Select Matching...")
QV_LOCALIZED(kDeselectMatching, "mLocalization", "Deselect Matching...")
QV_LOCALIZED(kImportKeywordsFilterMsg, "mLocalization", "Select a list of keywords to import...")
QV_LOCALIZED(kNoWebSiteSelected, "mLocalization",
             "Please select a website to add keywords\r\rKeywords are assigned to each individual websites so you must "
             "select one from the websites list.")
QV_LOCALIZED(kConfirmDeleteSearchDate, "mLocalization",
             "Are you sure you want to delete this search?\r\rThe data for this search will be lost. This action can "
             "not be undone.")
QV_LOCALIZED(kDiscardReportEditorChanges, "mLocalization",
             "You are currently editing a report item. Would you like to discard the changes you have made to the "
             "current report item?\r\rAny changes will be lost. This action can not be undone.")
QV_LOCALIZED(kEditDescription, "mLocalization", "Edit Description...")
QV_LOCALIZED(kDuplicate, "mLocalization", "Duplicate")
QV_LOCALIZED(kEditFilterProperties, "mLocalization", "Edit Filter...")
QV_LOCALIZED(kEditFooter, "mLocalization", "Edit Footer")
QV_LOCALIZED(kEditHeader, "mLocalization", "Edit Header")
QV_LOCALIZED(kConfirmDeleteTemplate, "mLocalization",
             "Are you sure you want to permanently delete this report template?\r\rYour template settings will be "
             "permanently removed. This action can not be undone.")
QV_LOCALIZED(kCustom, "mLocalization", "Custom")
QV_LOCALIZED(kNoFilter, "mLocalization", "No Filter")
QV_LOCALIZED(kAddAFilter, "mLocalization", "Add A Filter")
QV_LOCALIZED(kErrorWebSiteNotScanned, "mLocalization",
             "You have not yet checked the ranking for the selected website.\r\rCheck your rankings first before "
             "creating a report.")
QV_LOCALIZED(kAddResultsFilter, "mLocalization", "Add Results Filter")
QV_LOCALIZED(KPressReturnToEditTitle, "mLocalization", "Press Return To Edit Title")
QV_LOCALIZED(kDeleteKeywordChecks, "mLocalization",
             "Are you sure you want to modify this keyword?\r\rAll previous scans for this keyword will be lost. If "
             "you would like to keep this keyword's statistics, try adding a new keyword instead of replacing this "
             "one. Modify this keyword?")
QV_LOCALIZED(kConfirmDeleteWebSite, "mLocalization",
             "Are you sure you want to delete this website?\r\rYou will lose all past rank data for this website. This "
             "action can not be undone.")
QV_LOCALIZED(kPleaseSelectAURL, "mLocalization",
             "Please select a website to create a report\r\rYou must first select a website from the websites list.")
QV_LOCALIZED(kCantDeleteKeywordsURLSDuringScan, "mLocalization",
             "You can not delete keywords or URLs while your website is being checked.\r\rYou must wait until the rank "
             "check has completed or cancel the rank check.")
QV_LOCALIZED(kNoRankData, "mLocalization", "No Rank Data Found")
QV_LOCALIZED(kEditTextFor, "mLocalization", "Edit Description For")
QV_LOCALIZED(kSearchKeywords, "mLocalization", "Search Keywords")
QV_LOCALIZED(kConnecting, "mLocalization", "Connecting")
QV_LOCALIZED(kFTPLoggedIn, "mLocalization", "Logged In")
QV_LOCALIZED(kFTPTimedOut, "mLocalization", "Timed Out")
QV_LOCALIZED(kCantCreateReport, "mLocalization",
             "A report could not be generated for the selected website.\r\rMake sure your rank check actually returned "
             "results for your targeted keywords and your filters are not too restrictive on their output.")
QV_LOCALIZED(kSearchEngines, "mLocalization", "Search Engines")
QV_LOCALIZED(kIsCheckingRanking, "mLocalization",
             "Quorvane is currently checking your website's search engine ranking.")
QV_LOCALIZED(kIsCheckingRankingDesc, "mLocalization", "Are you sure you want to cancel the process?")
QV_LOCALIZED(kEditColumnWidths, "mLocalization", "Edit Column Widths...")
QV_LOCALIZED(kFTPUploading, "mLocalization", "Uploading")
QV_LOCALIZED(kDownloaded, "mLocalization", "Downloaded")
QV_LOCALIZED(kConnectionTimedOut, "mLocalization", "Connection timed out")
QV_LOCALIZED(kDone, "mLocalization", "Done")
QV_LOCALIZED(kSearchEngine, "mLocalization", "Search Engine")
QV_LOCALIZED(kWebsites, "mLocalization", "Websites")
QV_LOCALIZED(kWebsite, "mLocalization", "Website")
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
