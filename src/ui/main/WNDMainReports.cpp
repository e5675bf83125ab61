// The main window's road to the report window.

#include "ui/main/WNDMain.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "ui/reports/WNDReports.h"
#include "widgets/lists/cLSTWebSites.h"

// A report window already showing comes forward as it is, whatever website is selected. Otherwise
// the selected row must hold a URL; a notice takes the window's place when it does not.
void WNDMain::ShowReportWindow() {
    if (MGlobals::ReportsWindowVisible) {
        if (WNDReports* open = WNDReports::Peek()) {
            open->ShowWindow();
            return;
        }
    }
    const int row = LSTWebSites->ListIndex();
    if (row >= 0 && LSTWebSites->isURL(row)) {
        WNDReports::Get()->ShowMe(LSTWebSites->GetIDForRow(row));
        return;
    }
    MGlobals::ShowNotice(mLocalization::kPleaseSelectAURL(), this);
}

bool WNDMain::_ReportsCreateReport_Action() {
    ShowReportWindow();
    return false;
}
