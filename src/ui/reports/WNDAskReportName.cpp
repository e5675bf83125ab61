/*
 * Lets the user type one line and reports whether it was confirmed. A text change switches the OK
 * button on or off, and the two button handlers write the public result fields and then hide the
 * dialog, which ends the showing started by ShowMe. The caller therefore reads the flag first and
 * the name second, since a cancelled showing leaves the name of an earlier one in place.
 */
#include "ui/reports/WNDAskReportName.h"

#include "common/LocalizedStrings.h"
#include "runtime/Localization.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cAppIcon.h"

#include <QLabel>
#include <QPushButton>

namespace {
QV_LOCALIZED(kReportName, "WNDAskReportName", "Report Name")
QV_LOCALIZED(kEnterTheNameOfYour, "WNDAskReportName", "Enter the name of your new report template below.")
} // namespace

WNDAskReportName* WNDAskReportName::Get() {
    return SingleInstance<WNDAskReportName>::Instance();
}

WNDAskReportName::WNDAskReportName() : WindowMenuWindow(nullptr, Qt::Dialog) {
    SetTitle(kReportName());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(451, 137);
    MinWidth = MaxWidth = 451;
    MinHeight = MaxHeight = 137;
    ApplySizeLimits();

    txtName = new SpellCheckEditField(Content());
    Place(txtName, 96, 56, 335, 22);
    DialogSupport::LimitText(txtName, -1, false, false);
    StaticText1 = new QLabel(kEnterTheNameOfYour(), Content());
    StaticText1->setWordWrap(true);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    Place(StaticText1, 96, 14, 335, 30);
    StaticText1->setBuddy(txtName);
    PBOK = new QPushButton(kCommonStrings::kOK(), Content());
    Place(PBOK, 351, 97, 80, 20);
    // The field starts empty and no text change has been reported yet, so the button has to start
    // disabled here.
    PBOK->setEnabled(false);
    PushButton2 = new QPushButton(kCommonStrings::kCancel(), Content());
    Place(PushButton2, 259, 97, 80, 20);
    cAppIcon1 = new cAppIcon(Content());
    Place(cAppIcon1, 20, 14, 64, 64);
    setTabOrder(txtName, PBOK);
    setTabOrder(PBOK, PushButton2);

    txtName->OnTextChange = [this] { txtName_TextChange(); };
    connect(PBOK, &QPushButton::clicked, this, [this] { PBOK_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    auto* keys = new DialogKeys(this);
    keys->Watch(txtName);
    keys->OnReturn = [this] {
        // Return is reported as handled even while OK is disabled, so with an empty field it does
        // nothing.
        if (PBOK->isEnabled()) {
            PBOK->click();
        }
        return true;
    };
    WindowMenuManager::AddWindowMenuHandlers(this);
}

void WNDAskReportName::ShowMe(QWidget* parent) {
    // Left any way but OK (Cancel, Escape, Close Window), it answers no: an
    // OK of an earlier showing is not read again.
    OK = false;
    txtName->setFocus();
    DialogSupport::RunSheet(this, parent);
}

void WNDAskReportName::txtName_TextChange() {
    // Only the length counts: a single space already enables OK, and PBOK_Action passes it on
    // untrimmed.
    PBOK->setEnabled(!txtName->Text().isEmpty());
}

void WNDAskReportName::PBOK_Action() {
    OK = true;
    // Both results are set before hide(), so they are in place when ShowMe returns.
    ReportName = txtName->Text();
    hide();
}

void WNDAskReportName::PushButton2_Action() {
    OK = false;
    hide();
}
