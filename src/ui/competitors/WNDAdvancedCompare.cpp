/*
 * Builds a small sheet with one text field and holds the answer until the caller has read it. The
 * buttons and the Return and Escape keys lead to the same two action methods, which only hide the
 * window; that lets RunWithin return with OK and the text still readable.
 */
#include "ui/competitors/WNDAdvancedCompare.h"

#include "runtime/Localization.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/SpellCheckEditField.h"

#include <QLabel>
#include <QPushButton>

namespace {
QV_LOCALIZED(kAdvancedSettings, "WNDAdvancedCompare", "Advanced Settings")
QV_LOCALIZED(kEnterYourSettingsForYour, "WNDAdvancedCompare", "Enter your settings for your graph...")
QV_LOCALIZED(kGraphTitle, "WNDAdvancedCompare", "Graph Title:")
//: Button of the advanced comparison window: closes it without changes.
QV_LOCALIZED(kCancel, "WNDAdvancedCompare", "Cancel")
//: Button of the advanced comparison window: takes the choices.
QV_LOCALIZED(kOK, "WNDAdvancedCompare", "OK")
} // namespace

WNDAdvancedCompare::WNDAdvancedCompare(QWidget* parent) : WindowMenuWindow(parent) {
    // Closing destroys the dialog, so the caller has to read OK and GraphTitle before it closes
    // the window.
    setAttribute(Qt::WA_DeleteOnClose, true);
    SetTitle(kAdvancedSettings());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    IgnoreFromWindowMenu = true;
    SetSize(416, 127);
    // Equal minimum and maximum keep the sheet at the one size its controls are placed for.
    MinWidth = MaxWidth = 416;
    MinHeight = MaxHeight = 127;
    ApplySizeLimits();

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);

    StaticText2 = new QLabel(kEnterYourSettingsForYour());
    StaticText2->setFont(small);
    Place(StaticText2, 20, 14, 376, 20, 0);
    StaticText1 = new QLabel(kGraphTitle());
    Place(StaticText1, 20, 47, 79, 20, 0);
    txtGraphTitle = new SpellCheckEditField();
    txtGraphTitle->setObjectName(QStringLiteral("txtGraphTitle"));
    Place(txtGraphTitle, 105, 46, 291, 22, 0);
    DialogSupport::NameByCaption(StaticText1, txtGraphTitle);
    DialogSupport::LimitText(txtGraphTitle, -1, false, false);
    PushButton2 = new QPushButton(kCancel());
    Place(PushButton2, 224, 87, 80, 20, 0);
    PushButton1 = new QPushButton(kOK());
    PushButton1->setDefault(true);
    Place(PushButton1, 316, 87, 80, 20, 0);
    // Tab follows the layout: the field, then Cancel, then OK to its right.
    setTabOrder(txtGraphTitle, PushButton2);
    setTabOrder(PushButton2, PushButton1);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    keys_ = new DialogKeys(this);
    keys_->Watch(txtGraphTitle);
    keys_->OnReturn = [this] {
        PushButton1_Action();
        return true;
    };
    keys_->OnEscape = [this] {
        PushButton2_Action();
        return true;
    };
    WindowMenuManager::AddWindowMenuHandlers(this);
}

void WNDAdvancedCompare::SetGraphTitle(const QString& title) {
    txtGraphTitle->SetText(title);
    // Selected after the text is set, so that typing replaces the whole title.
    txtGraphTitle->selectAll();
}

QString WNDAdvancedCompare::GraphTitle() const {
    return txtGraphTitle->Text();
}

void WNDAdvancedCompare::RunWithin(QWidget* parent) {
    // Must come before RunSheet, which returns only once the dialog is hidden again.
    txtGraphTitle->setFocus();
    DialogSupport::RunSheet(this, parent);
}

void WNDAdvancedCompare::PushButton1_Action() {
    // Set before hiding, since hiding is what lets the caller go on and read it.
    OK = true;
    hide();
}

void WNDAdvancedCompare::PushButton2_Action() {
    // OK is not reset here: it starts false, and the caller makes a new dialog for each question.
    hide();
}
