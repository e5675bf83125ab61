#pragma once
// The texts of the update check and installer.

#include "runtime/Localization.h"

namespace CheckVersionStrings {
//: Heading of the update window; %1: the program's name.
QV_LOCALIZED(kNewVersionAvailable, "CheckVersionStrings", "A new version of %1 is available")
QV_LOCALIZED(kReleaseNotes, "CheckVersionStrings", "Release Notes:")
QV_LOCALIZED(kSkipThisVersion, "CheckVersionStrings", "Skip This Version")
QV_LOCALIZED(kRemindMeLater, "CheckVersionStrings", "Remind Me Later")
QV_LOCALIZED(kSoftwareUpdate, "CheckVersionStrings", "Software Update")
//: Text of the update window; %1: the program's name and new version, %2: the version in use.
QV_LOCALIZED(kWhichVersion, "CheckVersionStrings",
             "%1 is now available (you have %2). Would you like to download it now?")
QV_LOCALIZED(kYourUpTodate, "CheckVersionStrings", "Your copy is up to date!")
//: Explanation of the update message; %1: the program's name and version.
QV_LOCALIZED(kUsingLatestVersion, "CheckVersionStrings", "%1 is currently the newest version available.")
QV_LOCALIZED(kErrorCheckingForUpdate, "CheckVersionStrings", "An error occurred while trying to check for updates")
QV_LOCALIZED(kErrorCheckingForUpdateMsg, "CheckVersionStrings", "Check your internet connection and try again later")
QV_LOCALIZED(kCheckForUpdate, "CheckVersionStrings", "Check For Update...")
QV_LOCALIZED(kInstallUpdate, "CheckVersionStrings", "Install Update")
QV_LOCALIZED(kReleaseNotesUnavailable, "CheckVersionStrings", "Release notes unavailable")
//: Title of the update download window; %1: the program's name.
QV_LOCALIZED(kUpdatingApp, "CheckVersionStrings", "Updating %1")
QV_LOCALIZED(kDownloadingUpdate, "CheckVersionStrings", "Downloading Update...")
//: Button of the update download window: stops the download.
QV_LOCALIZED(kcancel, "CheckVersionStrings", "Cancel")
//: Progress of the update download; %1: the size received, %2: the whole size.
QV_LOCALIZED(kOf, "CheckVersionStrings", "%1 Of %2")
QV_LOCALIZED(kTimoutWhileDownloading, "CheckVersionStrings",
             "The operation has timed out\n\nThe file could not be downloaded because the operation timed out. The "
             "file may have been moved or temporarily unavailable. Please try again later.")
//: Name of the downloaded update file; %1: the program's name.
QV_LOCALIZED(kDownload, "CheckVersionStrings", "%1 Download")
QV_LOCALIZED(kExtractingUpdate, "CheckVersionStrings", "Extracting Update")
QV_LOCALIZED(kReadytoInstall, "CheckVersionStrings", "Ready to Install")
QV_LOCALIZED(kinstallandRelaunch, "CheckVersionStrings", "Install and Relaunch")
QV_LOCALIZED(kUpdateHoldsNoProgram, "CheckVersionStrings", "The update holds no program.")
QV_LOCALIZED(kNoDownloadFolder, "CheckVersionStrings", "There is no folder to download the update into.")
} // namespace CheckVersionStrings
