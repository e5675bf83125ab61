/*
 * Builds the product page addresses on the maker's host and puts a dialog in front of two steps:
 * the database is looked for only once the user's data folder proves usable, and an address
 * reaches the browser only after a Yes.
 */
#include "ui/companions/CompanionPages.h"

#include "common/FileCommands.h"
#include "common/Launcher.h"
#include "common/LocalizedStrings.h"
#include "common/Maker.h"
#include "companions/CompanionFiles.h"
#include "runtime/Dialogs.h"

#include <QStandardPaths>

namespace CompanionPages {

QString NamescoutPage() {
    return Maker::Url(QStringLiteral("/products/namescout.html"));
}

QString TermquarryPage() {
    return Maker::Url(QStringLiteral("/products/termquarry.html"));
}

// An empty answer has two sources, the data folder (reported here) and CompanionFiles;
// WNDNamescout shows its "not installed" page for both.
QString FindNamescoutDatabase(QWidget* parent) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!FileCommands::FileIsOK(data)) {
        Dialogs::MessageRequest r;
        r.message = kCommonStrings::kUnableToCreateDatabase();
        r.explanation = kCommonStrings::kUnableToMakeDatabaseMSG();
        r.parent = parent;
        Dialogs::ShowMessage(r);
        return QString();
    }
    return CompanionFiles::NamescoutDatabase();
}

bool ShowInWeb(const QString& url, const QString& message, QWidget* parent) {
    const QString explanation = kCommonStrings::OpenInWebExplanation(message, url);
    // Any answer but 6 ends with false, as a failed launch does.
    if (Dialogs::AskYesNo(kCommonStrings::kOpenInWeb(), explanation, parent) != 6) {
        return false;
    }
    const Result<void> opened = Launcher::OpenURLForUser(url);
    if (!opened) {
        Dialogs::ShowFailureOver(opened.failure(), parent);
    }
    return opened.ok();
}

} // namespace CompanionPages
