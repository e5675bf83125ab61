// WNDMain: the road to the Termquarry keyword import and back.

#include "runtime/AppRegistry.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/main/WNDMain.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QPointer>

void WNDMain::AddTermquarryHandlers() {
    AddMenuHandler(QStringLiteral("FileImportFromTellmoorTermquarry"),
                   [this] { return _FileImportFromTellmoorTermquarry_Action(); });
    AppRegistry::Get().keywordsImported = [self = QPointer<WNDMain>(this)] {
        if (self) {
            self->TermquarryKeywordsImported();
        }
    };
}

bool WNDMain::_FileImportFromTellmoorTermquarry_Action() {
    return WNDTermquarry::Show();
}

void WNDMain::TermquarryKeywordsImported() {
    // The buttons ask for their counts again as they are painted.
    LSTWebSites->InvalidateCell(-1, -1);
    // The import may end while a change of the keywords asks its question or
    // waits for the file, or while a keyword is typed: the list is read again
    // once that has ended, its selection kept by id.
    RelistKeywordsWhenFree();
    LSTWebSites->Refresh();
}
