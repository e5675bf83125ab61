// The main window's roads to the companion programs: the domain library hands
// its domains to the websites list, and the details pane follows the selected
// website.

#include "ui/main/WNDMain.h"

#include "ui/companions/CNVNamescoutDetails.h"
#include "ui/companions/NamescoutSpecific.h"
#include "widgets/lists/cLSTWebSites.h"

void WNDMain::WireCompanions() {
    connect(NamescoutSpecific::WebsiteRequests::Get(), &NamescoutSpecific::WebsiteRequests::AddURLPressed, this,
            [this](const QString& url) { return !IsClosing() && LSTWebSites->AddURL(url); });
}

void WNDMain::ShowWebsiteDomainDetails() {
    const int row = LSTWebSites->ListIndex();
    if (row >= 0 && LSTWebSites->isURL(row)) {
        cDomainDetails->GetInfo(LSTWebSites->Cell(row, 0));
    }
}
