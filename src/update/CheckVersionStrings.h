#pragma once
// The texts of the update check and installer.

#include "runtime/Localization.h"

namespace CheckVersionStrings {
QV_LOCALIZED(kNewVersionAvailable, "CheckVersionStrings", "A new version of ^0 is available")
QV_LOCALIZED(kReleaseNotes, "CheckVersionStrings", "Release Notes:")
QV_LOCALIZED(kSkipThisVersion, "CheckVersionStrings", "Skip This Version")
QV_LOCALIZED(kRemindMeLater, "CheckVersionStrings", "Remind Me Later")
QV_LOCALIZED(kSoftwareUpdate, "CheckVersionStrings", "Software Update")
QV_LOCALIZED(kWhichVersion, "CheckVersionStrings",
             "^0 is now available (you have ^1). Would you like to download it now?")
QV_LOCALIZED(kYourUpTodate, "CheckVersionStrings", "Your copy is up to date!")
QV_LOCALIZED(kUsingLatestVersion, "CheckVersionStrings", "^0 is currently the newest version available.")
QV_LOCALIZED(kErrorCheckingForUpdate, "CheckVersionStrings", "An error occurred while trying to check for updates")
QV_LOCALIZED(kErrorCheckingForUpdateMsg, "CheckVersionStrings", "Check your internet connection and try again later")
QV_LOCALIZED(kCheckForUpdate, "CheckVersionStrings", "Check For Update...")
QV_LOCALIZED(kInstallUpdate, "CheckVersionStrings", "Install Update")
QV_LOCALIZED(kReleaseNotesUnavailable, "CheckVersionStrings", "Release notes unavailable")
QV_LOCALIZED(kUpdatingApp, "CheckVersionStrings", "Updating ^0")
QV_LOCALIZED(kDownloadingUpdate, "CheckVersionStrings", "Downloading Update...")
QV_LOCALIZED(kcancel, "CheckVersionStrings", "Cancel")
QV_LOCALIZED(kOf, "CheckVersionStrings", "%1 Of %2")
QV_LOCALIZED(kTimoutWhileDownloading, "CheckVersionStrings",
             "The operation has timed out\r\rThe file could not be downloaded because the operation timed out. The "
             "file may have been moved or temporarily unavailable. Please try again later.")
QV_LOCALIZED(kDownload, "CheckVersionStrings", "%1 Download")
QV_LOCALIZED(kExtractingUpdate, "CheckVersionStrings", "Extracting Update")
QV_LOCALIZED(kReadytoInstall, "CheckVersionStrings", "Ready to Install")
QV_LOCALIZED(kinstallandRelaunch, "CheckVersionStrings", "Install and Relaunch")
QV_LOCALIZED(kUpdateHoldsNoProgram, "CheckVersionStrings", "The update holds no program.")
QV_LOCALIZED(kNoDownloadFolder, "CheckVersionStrings", "There is no folder to download the update into.")
} // namespace CheckVersionStrings
