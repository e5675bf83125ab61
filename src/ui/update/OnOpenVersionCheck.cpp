/*
 * Turns the result code of a version check into a window, a message or silence. Start creates the
 * object without a parent and sets its flags before CheckVersion, because Finished reads them when
 * the check ends. Finished then records the time and deletes the object, whatever the code was.
 */
#include "ui/update/OnOpenVersionCheck.h"

#include "common/Maker.h"
#include "prefs/Preferences.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "ui/update/WNDCheckNew.h"
#include "update/CheckVersionStrings.h"

#include <QCoreApplication>

OnOpenVersionCheck::OnOpenVersionCheck(QObject* parent) : MacPADVersionCheckSocket(parent) {}

void OnOpenVersionCheck::Start(bool fromMenu, const UpdateSource& source) {
    auto* check = new OnOpenVersionCheck();
    check->source_ = source;
    check->SurpressMessages = !fromMenu;
    check->AlwaysCheckForNewVersion = fromMenu;
    check->CheckVersion(Maker::VersionDescriptionUrl(), QCoreApplication::applicationVersion());
}

void OnOpenVersionCheck::Finished(int code) {
    MacPADVersionCheckSocket::Finished(code);
    if (code == 5) {
        const bool skipped = Preferences::BooleanValue(QStringLiteral("SkipVersion-") + NewVersion(), false);
        // A skipped version stays hidden at launch, but a check from the menu announces it anyway.
        if (!skipped || AlwaysCheckForNewVersion) {
            WNDCheckNew::Get()->NewVersion(NewVersion(), ReleaseNotes(), ProductPageURL(),
                                           ChooseDownload(pDownloadURLs), source_);
        }
    } else if (!SurpressMessages) {
        Dialogs::MessageRequest r;
        if (code == 0) {
            r.message = CheckVersionStrings::kYourUpTodate();
            r.explanation = CheckVersionStrings::kUsingLatestVersion();
            // Only the first %1 is replaced, by name and version together; a text without it is
            // shown unchanged.
            const qsizetype at = r.explanation.indexOf(QStringLiteral("%1"));
            if (at >= 0) {
                r.explanation.replace(
                    at, 2, WNDCheckNew::ApplicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
            }
        } else {
            r.icon = Dialogs::Icon::Caution;
            r.message = CheckVersionStrings::kErrorCheckingForUpdate();
            r.explanation = CheckVersionStrings::kErrorCheckingForUpdateMsg();
        }
        Dialogs::ShowMessage(r);
    }
    Preferences::SetDoubleValue(QStringLiteral("Last_Update_Check"), Clock::Now().TotalSeconds());
    // Deletion waits for the event loop, since the caller of Finished may still be using this
    // object.
    deleteLater();
}
