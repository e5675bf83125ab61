/*
 * Builds the crash report dialog, gathers what the user typed and hands it to a CrashReportSender.
 * The constructor makes the controls and wires the two buttons and the sender's callbacks. A click
 * on the submit button turns the busy state on and calls Send; the answer comes back later through
 * OnAccepted or OnFailure, which pass it on to Accepted or Failed in a later turn of the event
 * loop. The window may be closing by then, so these handlers ask IsClosing() before they touch the
 * controls.
 */
#include "ui/crash/WNDCrashReporter.h"

#include "crash/CrashReport.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/crash/CrashWindowParts.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/TextAreaUndo.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/controls/cAppIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {
QV_LOCALIZED(kCrashReporter, "WNDCrashReporter", "Crash Reporter")
QV_LOCALIZED(kYourDetails, "WNDCrashReporter", "Your Details")
QV_LOCALIZED(kCrashReport, "WNDCrashReporter", "Crash Report")

QV_LOCALIZED(kThisApplicationHasEncountered, "WNDCrashReporter",
             "This application has encountered an error in its programming. Please submit a report.")
QV_LOCALIZED(kSubmittingCrashReportsHelpsUs, "WNDCrashReporter",
             "Submitting crash reports helps us locate and fix bugs more effectively "
             "than submitting a support request on our website.")
//: Label of the crash reporter's field for the user's name.
QV_LOCALIZED(kName, "WNDCrashReporter", "Name")
QV_LOCALIZED(kEMailAddress, "WNDCrashReporter", "E-Mail Address")
QV_LOCALIZED(kWhatWereYouDoingWhen, "WNDCrashReporter", "What were you doing when this error occurred?")
QV_LOCALIZED(kWithoutYourNameEMail, "WNDCrashReporter",
             "Without your name, e-mail address, and steps to reproduce this error we may not be "
             "able to resolve it and contact you when it is fixed.")
//: Spoken name of the crash reporter's busy wheel, which turns while the report is sent.
QV_LOCALIZED(kSendingTheReport, "WNDCrashReporter", "Sending the report")
//: Button of the crash reporter: closes it without sending.
QV_LOCALIZED(kDismiss, "WNDCrashReporter", "Dismiss")
QV_LOCALIZED(kSubmitReport, "WNDCrashReporter", "Submit Report")
//: Button of the crash reporter's question.
QV_LOCALIZED(kYes, "WNDCrashReporter", "Yes")
//: Button of the crash reporter's question.
QV_LOCALIZED(kNo, "WNDCrashReporter", "No")

// A page's controls sit at window positions; the page starts where the tab
// panel's page area does.
void PlaceOnPage(QWidget* control, QWidget* page, int left, int top, int width, int height) {
    control->setParent(page);
    // The tab panel is placed at 96, 92 in the window, and 2 and 28 more are taken off for its
    // border and tab bar. The caption given as 108, 133 so lands at 10, 13 on its page. If the
    // panel is moved, these numbers must follow.
    control->setGeometry(left - 96 - 2, top - 92 - 28, width, height);
}

} // namespace

WNDCrashReporter::WNDCrashReporter(const std::function<void(WNDCrashReporter&)>& built)
    : WindowMenuWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using namespace CrashWindowParts;
    SetFixedModalFrame(this, kCrashReporter(), 458, 426);

    cvsAppIcon = new cAppIcon(Content());
    lblBigBoldInfo = MakeLabel(kThisApplicationHasEncountered(), Content(), Bold | Wrapping);
    lblSmallInfo = MakeLabel(kSubmittingCrashReportsHelpsUs(), Content(), Small | Wrapping);
    tabCrashReporter = new QTabWidget(Content());
    // The two pages start without a parent; addTab hands them to the tab widget, which then owns
    // them.
    auto* details = new QWidget;
    auto* report = new QWidget;
    tabCrashReporter->addTab(details, kYourDetails());
    tabCrashReporter->addTab(report, kCrashReport());

    lblSmallBoldInfo[0] = MakeLabel(kName(), details, Bold | Small);
    txtName = new TextFieldUndo(details);
    lblSmallBoldInfo[1] = MakeLabel(kEMailAddress(), details, Bold | Small);
    txtEMail = new TextFieldUndo(details);
    lblSmallBoldInfo[2] = MakeLabel(kWhatWereYouDoingWhen(), details, Bold | Small);
    txtActivity = new TextAreaUndo(details);
    // A screen reader reads each field by the caption painted above it.
    DialogSupport::NameByCaption(lblSmallBoldInfo[0], txtName);
    DialogSupport::NameByCaption(lblSmallBoldInfo[1], txtEMail);
    DialogSupport::NameByCaption(lblSmallBoldInfo[2], txtActivity);
    txtActivity->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the next control, as from every field of the window.
    txtActivity->setTabChangesFocus(true);
    txtActivity->SetSpellChecking(true);
    lblSmallBlueInfo1 = MakeLabel(kWithoutYourNameEMail(), details, Small | Wrapping);
    // palette() yields a copy, so the changed colour reaches the label only through setPalette.
    QPalette red = lblSmallBlueInfo1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblSmallBlueInfo1->setPalette(red);
    PlaceOnPage(lblSmallBoldInfo[0], details, 108, 133, 318, 13);
    PlaceOnPage(txtName, details, 108, 150, 318, 20);
    PlaceOnPage(lblSmallBoldInfo[1], details, 108, 176, 318, 13);
    PlaceOnPage(txtEMail, details, 108, 193, 318, 20);
    PlaceOnPage(lblSmallBoldInfo[2], details, 108, 219, 318, 13);
    PlaceOnPage(txtActivity, details, 108, 236, 318, 66);
    PlaceOnPage(lblSmallBlueInfo1, details, 108, 314, 318, 49);

    txtCrashReport = new TextAreaUndo(report);
    // The page holds the report alone: it is read by the page's caption.
    txtCrashReport->setAccessibleName(kCrashReport());
    txtCrashReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCrashReport->setTabChangesFocus(true);
    txtCrashReport->SetSpellChecking(true);
    PlaceOnPage(txtCrashReport, report, 117, 133, 307, 230);

    btnQuit = new QPushButton(kDismiss(), Content());
    btnQuit->setAutoDefault(false);
    arwBusy = new QProgressBar(Content());
    arwBusy->setRange(0, 0); // indeterminate: it turns while shown
    arwBusy->setTextVisible(false);
    arwBusy->setAccessibleName(kSendingTheReport());
    // A child that is not hidden explicitly would appear together with the window, and the wheel
    // would turn before anything is sent.
    arwBusy->hide();
    btnSubmitReport = new QPushButton(kSubmitReport(), Content());
    btnSubmitReport->setAutoDefault(false);
    btnSubmitReport->setDefault(false);

    Place(cvsAppIcon, 20, 14, 64, 64);
    Place(lblBigBoldInfo, 96, 14, 342, 32);
    Place(lblSmallInfo, 96, 54, 342, 35);
    Place(tabCrashReporter, 96, 92, 342, 282);
    Place(btnQuit, 96, 386, 84, 20);
    Place(arwBusy, 291, 389, 16, 16);
    Place(btnSubmitReport, 315, 386, 123, 20);
    setTabOrder(tabCrashReporter, btnQuit);
    setTabOrder(btnQuit, btnSubmitReport);
    setTabOrder(txtName, txtEMail);
    setTabOrder(txtEMail, txtActivity);

    // The sender is a child of the window and its callbacks capture this, so it must not outlive
    // the window or call back after Close().
    sktReport = new CrashReportSender(this);
    // The outcome is shown from the event loop, not from inside the socket's event.
    sktReport->OnAccepted = [this] { QTimer::singleShot(0, this, [this] { Accepted(); }); };
    sktReport->OnFailure = [this](const Failures::Failure& failure) {
        // The text is taken out now, because the failure is only a reference and the lambda runs
        // after this callback has returned. With this as the timer's context, the call is dropped
        // if the window is destroyed first.
        QTimer::singleShot(0, this, [this, text = failure.Text()] { Failed(text); });
    };
    connect(btnSubmitReport, &QPushButton::clicked, this, [this] { btnSubmitReport_Action(); });
    connect(btnQuit, &QPushButton::clicked, this, [this] { btnQuit_Action(); });
    // Runs last so that the callback finds the controls, the sender and the connections in place.
    // An exception from it leaves the constructor, and then the destructor below does not run.
    if (built) {
        built(*this);
    }
}

WNDCrashReporter::~WNDCrashReporter() {
    // Closed here, while the window's own members still exist; the base class deletes the child
    // objects only afterwards.
    sktReport->Close();
}

void WNDCrashReporter::ShowModal() {
    DialogSupport::RunSheet(this, nullptr);
}

void WNDCrashReporter::btnSubmitReport_Action() {
    // Ignores a second request while a report is on its way, whatever state the button is in.
    if (sktReport->IsSending() || IsClosing()) {
        return;
    }
    // Only an entirely empty address raises the question; the text is not checked in other ways.
    // Any answer but Yes returns to the form with nothing sent.
    if (txtEMail->Text().isEmpty()) {
        Dialogs::MessageRequest r;
        r.message = CrashReport::NoEmailQuestion();
        r.explanation = CrashReport::NoEmailExplanation();
        r.icon = Dialogs::Icon::Stop;
        r.actionCaption = kYes();
        r.cancelCaption = kNo();
        r.cancelVisible = true;
        r.parent = this;
        // ShowMessage waits for the user, and the window may have begun to close meanwhile, so
        // IsClosing() is asked again.
        if (Dialogs::ShowMessage(r) != Dialogs::Button::Action || IsClosing()) {
            return;
        }
    }
    // Busy goes on before Send. Even if Send reports a failure at once, Failed runs from the event
    // loop and so switches busy off after this line, not before it.
    SetBusy(true);
    CrashReportFields fields;
    fields.name = txtName->Text();
    fields.email = txtEMail->Text();
    fields.message = txtActivity->Text();
    // The log is read from the text area at this moment, so the user's edits and deletions are
    // what is sent.
    fields.crashLog = CrashReport::CrashLog(CrashReport::BuildDate(), txtCrashReport->Text());
    sktReport->Send(fields);
}

void WNDCrashReporter::btnQuit_Action() {
    CloseWindowNow();
}

void WNDCrashReporter::CloseWindow() {
    // The destructor calls Close() too, so the sender has to accept being closed twice.
    sktReport->Close();
}

void WNDCrashReporter::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Escape takes the same way out as the button, also while a report is being sent.
        btnQuit_Action();
        return;
    }
    WindowMenuWindow::keyPressEvent(e);
}

void WNDCrashReporter::SetBusy(bool busy) {
    arwBusy->setVisible(busy);
    // The button mirrors the busy state; the IsSending() test in btnSubmitReport_Action covers
    // calls that do not come from a click.
    btnSubmitReport->setEnabled(!busy);
}

void WNDCrashReporter::Accepted() {
    // This runs one event loop turn after the sender's callback, time enough for the user to have
    // dismissed the window.
    if (IsClosing()) {
        return;
    }
    // The wheel stops before the message appears, since the message holds this method until it is
    // answered.
    SetBusy(false);
    Dialogs::MessageRequest r;
    r.message = CrashReport::SuccessText();
    r.parent = this;
    Dialogs::ShowMessage(r);
    CloseWindowNow();
}

void WNDCrashReporter::Failed(const QString& text) {
    if (IsClosing()) {
        return;
    }
    Dialogs::MessageRequest r;
    r.message = text;
    r.parent = this;
    Dialogs::ShowMessage(r);
    // Done after the message, so the report cannot be submitted again behind it. The window stays
    // open with its fields untouched, and the user can try once more.
    SetBusy(false);
}
