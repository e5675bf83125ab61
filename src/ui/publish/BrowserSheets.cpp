/*
 * Builds two fixed-size sheets that hang on a browser window: one follows running FTP work, the
 * other shows an error. The progress sheet is bound with Set, then fed through Update and
 * Transfer, which also bring it back after HideSheet. Abort passes the request to the browser and
 * then closes the sheet. Closing is final: it sets closed_, tells the browser to drop its pointer,
 * and later reports are ignored.
 */
#include "ui/publish/BrowserSheets.h"

#include "ftp/FTPModule.h"
#include "runtime/Localization.h"
#include "ui/publish/SessionWin.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace {
//: Title of the upload window's progress sheet.
QV_LOCALIZED(kProgress, "BrowserSheets", "Progress")
//: Button of the upload window's progress sheet: stops the transfer.
QV_LOCALIZED(kAbort, "BrowserSheets", "Abort")
//: Title of the upload window's error sheet.
QV_LOCALIZED(kError, "BrowserSheets", "Error")
//: Button of the upload window's error sheet: closes it.
QV_LOCALIZED(kOK, "BrowserSheets", "OK")
//: Progress of a transfer of unknown size; %1: a size such as "12K".
QV_LOCALIZED(kTransferred, "BrowserSheets", "%1 transferred")
//: Progress of a transfer; %1: the size done, %2: the whole size (such as "12K").
QV_LOCALIZED(kTransferredOf, "BrowserSheets", "%1 of %2")

QLabel* MakeLabel(QWidget* parent, int pixels, bool bold) {
    // Left to itself, QLabel guesses the format and would render a server reply that looks like
    // HTML. The size is in pixels because the labels stand in places of fixed pixel height.
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    label->setFont(f);
    return label;
}

// setParent hides a widget, so ShowWindow has to come last. Window modality blocks input to the
// parent window only, and the call returns at once.
void MakeSheet(Window* sheet, Window* parent) {
    sheet->setParent(parent, Qt::Sheet | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->ShowWindow();
}

} // namespace

ProgressWin::ProgressWin() : Window(nullptr, Qt::Sheet | Qt::Dialog) {
    SetTitle(kProgress());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(253, 123);
    MinWidth = MaxWidth = 253;
    MinHeight = MaxHeight = 123;
    ApplySizeLimits();
    QWidget* c = Content();
    TaskField = MakeLabel(c, 13, true);
    Place(TaskField, 20, 14, 213, 17);
    ProgressField = MakeLabel(c, 11, false);
    Place(ProgressField, 20, 36, 213, 15);
    TransferBar = new QProgressBar(c);
    // An empty range makes QProgressBar show its busy state, which stands until Transfer brings a
    // usable total.
    TransferBar->setRange(0, 0);
    TransferBar->setValue(0);
    TransferBar->setTextVisible(false);
    Place(TransferBar, 20, 58, 213, 12);
    TransferDetails = MakeLabel(c, 11, false);
    Place(TransferDetails, 20, 88, 130, 15);
    AbortButton = new QPushButton(kAbort(), c);
    AbortButton->setAutoDefault(false);
    Place(AbortButton, 163, 83, 70, 24);
    connect(AbortButton, &QPushButton::clicked, this, [this] { AbortButton_Action(); });
    // Escape goes through the button's click, so it takes the same path as the mouse and does
    // nothing while the button is disabled.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, AbortButton, &QPushButton::click);
}

SessionWin* ProgressWin::Parent() const {
    return parent_.data();
}

// The browser is stored before the sheet appears, so Abort finds it from the first moment.
void ProgressWin::Set(SessionWin* parent) {
    parent_ = parent;
    MakeSheet(this, parent);
}

void ProgressWin::ShowAgain() {
    if (!isVisible() && !closed_) {
        show();
    }
}

void ProgressWin::Update(const QString& task, const QString& detail) {
    if (closed_) {
        return;
    }
    TaskField->setText(task);
    ProgressField->setText(detail);
    ShowAgain();
}

void ProgressWin::Transfer(double done, double total, double) {
    if (closed_) {
        return;
    }
    // A total of 0 with 0 done takes the other branch, but its range 0 to 0 is the busy bar as
    // well.
    if (total < done) {
        TransferBar->setRange(0, 0);
        TransferBar->setValue(0);
        TransferDetails->setText(kTransferred().arg(FTPModule::FormatBytes(done)));
    } else {
        // The bar counts in steps small enough for its 32-bit value.
        double scale = 1;
        // With a total of 5,000,000,000, which is above INT_MAX, scale becomes 1024 and the range
        // 0 to 4,882,812; 2,500,000,000 done then gives 2,441,406, still half. Both values must be
        // divided by the same scale.
        while (total / scale > INT_MAX) {
            scale *= 1024;
        }
        TransferBar->setRange(0, int(total / scale));
        TransferBar->setValue(int(done / scale));
        TransferDetails->setText(kTransferredOf().arg(FTPModule::FormatBytes(done), FTPModule::FormatBytes(total)));
    }
    ShowAgain();
}

// Leaves closed_ alone, unlike closing, so the next Update or Transfer shows the sheet again, with
// nothing left over from the last request.
void ProgressWin::HideSheet() {
    hide();
    AbortButton->setEnabled(true);
    TaskField->clear();
    ProgressField->clear();
    TransferDetails->clear();
    TransferBar->setRange(0, 0);
    TransferBar->setValue(0);
}

// The browser is told before the sheet closes, because CloseWindow clears parent_.
void ProgressWin::AbortButton_Action() {
    if (SessionWin* parent = parent_.data()) {
        parent->AbortTransfer();
    }
    CloseWindowNow();
}

void ProgressWin::CloseWindow() {
    // Set first, so a report that arrives while the browser is being told cannot show the sheet
    // again.
    closed_ = true;
    if (SessionWin* parent = parent_.data()) {
        parent->ProgressClosed(this);
    }
    parent_ = nullptr;
}

ErrorWin::ErrorWin() : Window(nullptr, Qt::Sheet | Qt::Dialog) {
    SetTitle(kError());
    Frame = FrameSheet;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(303, 105);
    MinWidth = MaxWidth = 303;
    MinHeight = MaxHeight = 105;
    ApplySizeLimits();
    QWidget* c = Content();
    IconCanvas = new QLabel(c);
    IconCanvas->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Place(IconCanvas, 0, 0, 48, 48);
    TitleField = MakeLabel(c, 13, true);
    Place(TitleField, 64, 10, 225, 17);
    MessageField = MakeLabel(c, 11, false);
    MessageField->setWordWrap(true);
    MessageField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(MessageField, 64, 32, 225, 36);
    OKButton = new QPushButton(kOK(), c);
    OKButton->setDefault(true);
    Place(OKButton, 219, 72, 70, 24);
    connect(OKButton, &QPushButton::clicked, this, [this] { CloseWindowNow(); });
    // Qt tells the main Return key from the keypad's Enter, so both are bound, and Escape closes
    // the sheet too.
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, OKButton, &QPushButton::click);
    }
}

// The texts are filled in before MakeSheet shows the sheet, so it never appears empty.
void ErrorWin::Set(Window* parent, const QString& title, const QString& message) {
    TitleField->setText(title);
    MessageField->setText(message);
    MakeSheet(this, parent);
}
