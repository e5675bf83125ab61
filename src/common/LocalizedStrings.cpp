/*
 * Builds the shared texts that need an address filled in, and lists localised constants by key for
 * code that walks them as a table. The two hand-written lookups fetch a text in the language asked
 * for and then insert an address from Maker. OpenInWebExplanation instead edits a message the
 * caller supplies and falls back on a constant when there is none. The table holds functions
 * rather than texts, so a text is looked up when its row is called, not when the table is built.
 */
#include "common/LocalizedStrings.h"

#include "common/Maker.h"

namespace kCommonStrings {

// Both markers are filled by one two-argument arg() call, which replaces them in a single pass:
// "%1" is put back as itself and "%2" becomes the address. Two chained calls would not do, because
// the second would fill the "%1" that the first had just put back, and the address would land
// where the folder belongs. The caller must still call arg() once with the folder's name before
// showing the text.
QString kCantFindHelpExpl(const QString& language) {
    //: Explanation of a message; %1: the program's file name, %2: the address of the maker's web site.
    return SystemGetLocalizedString(QStringLiteral("kCommonStrings.kCantFindHelpExpl"),
                                    QStringLiteral("The manual is included in the %1 folder. If you do not have it, "
                                                   "you can go to %2 and download it again."),
                                    language)
        // The address is filled in here, the folder by the caller: "%1" stays.
        .arg(QStringLiteral("%1"), Maker::WebSite());
}

// The result is finished text. Passing it through arg() again could damage it, since an escape in
// the address such as "%20" reads as a place marker. A message with neither marker comes back
// unchanged, without the address.
QString OpenInWebExplanation(const QString& message, const QString& url) {
    QString explanation = message.isEmpty() ? kOpenInWebMsg() : message;
    qsizetype at = explanation.indexOf(QStringLiteral("%1"));
    // "^0" is looked for only when "%1" is absent, so in a message that holds both, the "^0" stays
    // as written.
    if (at < 0) {
        at = explanation.indexOf(QStringLiteral("^0"));
    }
    if (at >= 0) {
        // Both markers are two characters long, so one replacement length serves either: in "Visit
        // ^0?" the marker is found at 6, and characters 6 and 7 give way to the address. Replacing
        // by position touches this one place only, and the inserted address is not searched for
        // markers.
        explanation.replace(at, 2, url);
    }
    return explanation;
}

// Unlike kCantFindHelpExpl, this text leaves nothing for the caller to fill in. The address is
// inserted after the lookup, so a translation has to keep "%1" for the support page to appear. The
// key is spelled out here and again in the table below, so a rename must change both.
QString kUnableToMakeDatabaseMSG(const QString& language) {
    //: Explanation of a message at start-up; %1: the address of the maker's support page.
    return SystemGetLocalizedString(
               QStringLiteral("kCommonStrings.kUnableToMakeDatabaseMSG"),
               QStringLiteral("Quorvane could not create the database in your Application Support folder. Make sure "
                              "you have write permission on this directory. Quorvane will now quit. If you are unable "
                              "to solve this issue, please visit %1 and we will work with you to solve this problem."),
               language)
        .arg(Maker::SupportPage());
}

} // namespace kCommonStrings

// Rows are called through a plain function pointer, which carries no default argument, so the
// caller has to pass a language each time, even an empty one. A constant is listed only once a row
// is added here by hand. count is written unconditionally and must not be null.
const LocalizedConstant* SharedLocalizedConstants(int* count) {
    // Static, so the returned pointer stays valid after the call and the caller has nothing to
    // free.
    static const LocalizedConstant all[] = {
        {"kCommonStrings.kCantFindHelp", &kCommonStrings::kCantFindHelp},
        {"kCommonStrings.kCantFindHelpExpl", &kCommonStrings::kCantFindHelpExpl},
        {"kCommonStrings.kCancel", &kCommonStrings::kCancel},
        {"kCommonStrings.KDelete", &kCommonStrings::KDelete},
        {"kCommonStrings.kSave", &kCommonStrings::kSave},
        {"kCommonStrings.kRename", &kCommonStrings::kRename},
        {"kCommonStrings.kSaveAs", &kCommonStrings::kSaveAs},
        {"kCommonStrings.kOpenInWebMsg", &kCommonStrings::kOpenInWebMsg},
        {"kCommonStrings.kOpenInWeb", &kCommonStrings::kOpenInWeb},
        {"kCommonStrings.kOK", &kCommonStrings::kOK},
        {"kCommonStrings.kSelect", &kCommonStrings::kSelect},
        {"kCommonStrings.kPreferences", &kCommonStrings::kPreferences},
        {"kCommonStrings.kIf", &kCommonStrings::kIf},
        {"kCommonStrings.kAny", &kCommonStrings::kAny},
        {"kCommonStrings.kAll", &kCommonStrings::kAll},
        {"kCommonStrings.kDays", &kCommonStrings::kDays},
        {"kCommonStrings.kSelectAll", &kCommonStrings::kSelectAll},
        {"kCommonStrings.kDeselectAll", &kCommonStrings::kDeselectAll},
        {"kCommonStrings.kSelectNone", &kCommonStrings::kSelectNone},
        {"kCommonStrings.kUnableToCreateDatabase", &kCommonStrings::kUnableToCreateDatabase},
        {"kCommonStrings.kUnableToMakeDatabaseMSG", &kCommonStrings::kUnableToMakeDatabaseMSG},
        {"mLocalization.kLibrary", &mLocalization::kLibrary},
        {"mLocalization.kImportKeywords", &mLocalization::kImportKeywords},
        {"mLocalization.kSelectMatching", &mLocalization::kSelectMatching},
        {"mLocalization.kDeselectMatching", &mLocalization::kDeselectMatching},
        {"mLocalization.kImportKeywordsFilterMsg", &mLocalization::kImportKeywordsFilterMsg},
        {"mLocalization.kNoWebSiteSelected", &mLocalization::kNoWebSiteSelected},
        {"mLocalization.kConfirmDeleteSearchDate", &mLocalization::kConfirmDeleteSearchDate},
        {"mLocalization.kDiscardReportEditorChanges", &mLocalization::kDiscardReportEditorChanges},
        {"mLocalization.kEditDescription", &mLocalization::kEditDescription},
        {"mLocalization.kDuplicate", &mLocalization::kDuplicate},
        {"mLocalization.kEditFilterProperties", &mLocalization::kEditFilterProperties},
        {"mLocalization.kEditFooter", &mLocalization::kEditFooter},
        {"mLocalization.kEditHeader", &mLocalization::kEditHeader},
        {"mLocalization.kConfirmDeleteTemplate", &mLocalization::kConfirmDeleteTemplate},
        {"mLocalization.kCustom", &mLocalization::kCustom},
        {"mLocalization.kNoFilter", &mLocalization::kNoFilter},
        {"mLocalization.kAddAFilter", &mLocalization::kAddAFilter},
        {"mLocalization.kErrorWebSiteNotScanned", &mLocalization::kErrorWebSiteNotScanned},
        {"mLocalization.kAddResultsFilter", &mLocalization::kAddResultsFilter},
        {"mLocalization.KPressReturnToEditTitle", &mLocalization::KPressReturnToEditTitle},
        {"mLocalization.kDeleteKeywordChecks", &mLocalization::kDeleteKeywordChecks},
        {"mLocalization.kConfirmDeleteWebSite", &mLocalization::kConfirmDeleteWebSite},
        {"mLocalization.kPleaseSelectAURL", &mLocalization::kPleaseSelectAURL},
        {"mLocalization.kCantDeleteKeywordsURLSDuringScan", &mLocalization::kCantDeleteKeywordsURLSDuringScan},
        {"mLocalization.kNoRankData", &mLocalization::kNoRankData},
        {"mLocalization.kEditTextFor", &mLocalization::kEditTextFor},
        {"mLocalization.kSearchKeywords", &mLocalization::kSearchKeywords},
        {"mLocalization.kConnecting", &mLocalization::kConnecting},
        {"mLocalization.kFTPLoggedIn", &mLocalization::kFTPLoggedIn},
        {"mLocalization.kFTPTimedOut", &mLocalization::kFTPTimedOut},
        {"mLocalization.kCantCreateReport", &mLocalization::kCantCreateReport},
        {"mLocalization.kSearchEngines", &mLocalization::kSearchEngines},
        {"mLocalization.kIsCheckingRanking", &mLocalization::kIsCheckingRanking},
        {"mLocalization.kIsCheckingRankingDesc", &mLocalization::kIsCheckingRankingDesc},
        {"mLocalization.kEditColumnWidths", &mLocalization::kEditColumnWidths},
        {"mLocalization.kFTPUploading", &mLocalization::kFTPUploading},
        {"mLocalization.kDownloaded", &mLocalization::kDownloaded},
        {"mLocalization.kConnectionTimedOut", &mLocalization::kConnectionTimedOut},
        {"mLocalization.kDone", &mLocalization::kDone},
        {"mLocalization.kSearchEngine", &mLocalization::kSearchEngine},
        {"mLocalization.kWebsites", &mLocalization::kWebsites},
        {"mLocalization.kWebsite", &mLocalization::kWebsite},
        {"mLocalization.kReady", &mLocalization::kReady},
        {"mLocalization.kSelectSearchEngines", &mLocalization::kSelectSearchEngines},
        {"mLocalization.kCheckRankings", &mLocalization::kCheckRankings},
        {"mLocalization.kShowDomainDetails", &mLocalization::kShowDomainDetails},
        {"mLocalization.kHideDomainDetails", &mLocalization::kHideDomainDetails},
    };
    *count = static_cast<int>(sizeof(all) / sizeof(all[0]));
    // The size is taken above while "all" is still an array; the caller receives a bare pointer
    // with no end row, and must stop at count.
    return all;
}
