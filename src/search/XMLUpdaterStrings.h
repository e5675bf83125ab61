#pragma once
// The texts of the search-engine definitions update.

#include "runtime/Localization.h"

namespace XMLUpdaterStrings {
QV_LOCALIZED(kXMLDialogTitle, "XMLUpdaterStrings", "Update Search Engines")
QV_LOCALIZED(kXMLDialogMsg, "XMLUpdaterStrings",
             "Since search engines update their algorithms every so often, you need to download the most up to date "
             "search engine scripts. If you don't update your search engine scripts then checking your rankings for "
             "some search engines may stop working.")
QV_LOCALIZED(kXMLDialogDefaultButton, "XMLUpdaterStrings", "Update Search Engines")
//: Status of the search engine update window before it starts.
QV_LOCALIZED(kXMLDialogStatusDefaultText, "XMLUpdaterStrings", "Waiting...")
//: Status of the search engine update window; %1: the network's error text.
QV_LOCALIZED(kXMLDialogConnectionError, "XMLUpdaterStrings", "Connection Error: %1")
//: Status of the search engine update window; %1: the network's error text.
QV_LOCALIZED(kXMLDialogErrorDownloadingScripts, "XMLUpdaterStrings", "Error downloading scripts: %1")
//: Status of the search engine update window; %1: why the update failed.
QV_LOCALIZED(kXMLDialogErrorUpdatingScripts, "XMLUpdaterStrings", "Error updating search engines: %1")
QV_LOCALIZED(kXMLSearchEngineScriptsUpdated, "XMLUpdaterStrings",
             "Your search engine scripts have been updated.\n\nYour search engine scripts have been successfully "
             "updated.")
QV_LOCALIZED(kXMLAsWellSearchEngines, "XMLUpdaterStrings", "As well, the following search engines have been added:")
QV_LOCALIZED(kXMLDialogVersionTooOld, "XMLUpdaterStrings",
             "Your version of Quorvane is too old for the new search engine script format.\n\nPlease update to the "
             "latest release for Quorvane by using the Check for Update option under the Quorvane Menu in the top "
             "left hand corner.")
//: Status of the search engine update window; %1: the definition's number, %2: the search engine's name, %3: why it is
//: not valid (begins with "its").
QV_LOCALIZED(kXMLDialogInvalidDefinition, "XMLUpdaterStrings",
             "The downloaded search engine scripts were not used because definition %1 (\"%2\") is not valid: %3")
QV_LOCALIZED(kXMLOfferShippedDefinitions, "XMLUpdaterStrings",
             "The search engine server could not be reached. Use the search engine scripts that came with "
             "Quorvane?\n\nThey may be older than the ones on the server; you can update again later from the Help "
             "menu.")
QV_LOCALIZED(kXMLShippedDefinitionsUsed, "XMLUpdaterStrings",
             "These search engine scripts came with Quorvane, not from the search engine server.")
QV_LOCALIZED(kXMLUseShippedDefinitions, "XMLUpdaterStrings", "Use Scripts")
} // namespace XMLUpdaterStrings
