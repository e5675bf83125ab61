/*
 * Lets the user walk through the folders of an FTP server and hands the chosen path to a receiver.
 * Start shows the window and logs in; the login asks for the first listing, and ShowListing fills
 * the list and keeps the current path in myPath. Double-clicks, Return and the two folder buttons
 * ask for further listings once StillConnected agrees. Progress reports are noted and reach a
 * sheet only if the work lasts, while failures close that sheet and put up an error. Closing the
 * window ends the progress display and the connection.
 */
#include "ui/publish/SessionWin.h"

#include "common/Resources.h"
#include "ftp/FTPModule.h"
#include "runtime/Graphics.h"
#include "runtime/Localization.h"
#include "ui/publish/BrowserSheets.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>

namespace {
QV_LOCALIZED(kUpOneLevel, "SessionWin", "Up One Level")
QV_LOCALIZED(kRootDirectory, "SessionWin", "Root Directory")
//: Button of the server browser: chooses the folder.
QV_LOCALIZED(kSelect, "SessionWin", "Select")
//: Column heading of the server browser's file list.
QV_LOCALIZED(kFilename, "SessionWin", "Filename")
//: Column heading of the server browser's file list: the date of the last change.
QV_LOCALIZED(kModified, "SessionWin", "Modified")
QV_LOCALIZED(kLoginFailure, "SessionWin", "Login Failure")
QV_LOCALIZED(kProtocolError, "SessionWin", "Protocol Error")
QV_LOCALIZED(kConnectionClosed, "SessionWin", "Connection closed")
QV_LOCALIZED(kConnectionLost, "SessionWin", "Connection Lost")
//: Explanation of the server browser's error; %1: a number of seconds.
QV_LOCALIZED(kServerTimeout, "SessionWin", "The server exceeded the %1 second timeout.")
//: Explanation of the server browser's error; %1: the error number.
QV_LOCALIZED(kTCPError, "SessionWin", "A TCP Error %1 was encountered.")
//: Explanation of the server browser's error when a folder is asked for after the server closed the connection.
QV_LOCALIZED(kNoConnection, "SessionWin",
             "The server closed the connection. Close this window and browse again to connect anew.")

//: Title of the server browser before it connects: an example server address.
QV_LOCALIZED(kServerTitle, "SessionWin", "ftp.example.com/")
QV_LOCALIZED(kSelectTheDirectoryContainingYour, "SessionWin", "Select the directory containing your website files...")

QToolButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    return button;
}

} // namespace

SessionWin* SessionWin::Get() {
    return SingleInstance<SessionWin>::Instance();
}

bool SessionWin::Exists() {
    return SingleInstance<SessionWin>::Exists();
}

SessionWin::SessionWin() : Window(nullptr, Qt::Window) {
    SetTitle(kServerTitle());
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(515, 319);
    MinWidth = 400;
    MinHeight = 300;
    ApplySizeLimits();
    QWidget* c = Content();

    UpButton = MakeButton(kUpOneLevel(), c);
    Place(UpButton, 12, 14, 114, 22);
    RootButton = MakeButton(kRootDirectory(), c);
    Place(RootButton, 138, 14, 114, 22);
    btnSelect = MakeButton(kSelect(), c);
    // There is nothing to choose before the first listing; from then on FileList_Change decides.
    btnSelect->setEnabled(false);
    // Locked to the right edge, the button keeps its distance of 20 pixels (515 - 409 - 86) when
    // the window is widened.
    Place(btnSelect, 409, 14, 86, 22, LockTop | LockRight);
    auto* hint = new QLabel(kSelectTheDirectoryContainingYour(), c);
    hint->setTextFormat(Qt::PlainText);
    QFont small = hint->font();
    small.setPixelSize(11);
    hint->setFont(small);
    Place(hint, 12, 41, 400, 20);

    FileList = new MegaListbox(c);
    FileList->SetColumnCount(2);
    FileList->SetHasHeading(true);
    FileList->SetHeading(0, kFilename());
    FileList->SetHeading(1, kModified());
    FileList->SetColumnWidths(QStringLiteral("55%,*"));
    FileList->SetSelectionType(ListBox::SelectionMultiple);
    FileList->UseAlternateRows = true;
    FileList->EvenColor = 0xEDF3FE;
    FileList->OddColor = 0xFFFFFF;
    FileList->SelectionGradientStart = 0x50ABE9;
    FileList->SelectionGradientEnd = 0x0276D7;
    FileList->SelectionGradientTop = 0x0F91E0;
    FileList->UseGradient = true;
    FileList->EnableTypeSelection = true;
    FileList->SetTextFont(QStringLiteral("SmallSystem"));
    FileList->SetDefaultRowHeight(20);
    FileList->SetColumnsResizable(true);
    FileList->SetScrollBarVertical(true);
    FileList->SetScrollBarHorizontal(true);
    // Each name stands right of its row picture.
    FileList->SetColumnAlignmentOffset(0, kRowPictureRoom);
    Place(FileList, 0, 63, 515, 256, LockLeft | LockTop | LockRight | LockBottom);
    // Loaded once here, since RowPicture is asked for them each time a name cell is painted.
    folderPicture_ = Resources::GetPNGPicture(QStringLiteral("small-folder.png"));
    filePicture_ = Resources::GetPNGPicture(QStringLiteral("file-small.png"));

    mySocket = new FTPSocket(this);

    connect(UpButton, &QToolButton::clicked, this, [this] { UpButton_Action(); });
    connect(RootButton, &QToolButton::clicked, this, [this] { RootButton_Action(); });
    connect(btnSelect, &QToolButton::clicked, this, [this] { btnSelect_Action(); });
    FileList->OnChange = [this] { FileList_Change(); };
    FileList->OnCellBackgroundPaint = [this](Graphics& g, int row, int column) {
        FileList_CellBackgroundPaint(g, row, column);
        return false;
    };
    FileList->OnCellTextPaint = [this](Graphics& g, int row, int column, int, int) {
        // Folders in bold, links in italics; the list draws the text.
        const FTPListItemPtr item = column == 0 ? ItemAt(row) : nullptr;
        // Both styles are set for each cell, also to false, so no cell depends on what an earlier
        // one left. An item that is both folder and link is bold only.
        g.SetBold(item && item->IsDirectory());
        g.SetItalic(item && !item->IsDirectory() && item->IsLink());
        return false;
    };
    FileList->OnDoubleClick = [this](int) {
        if (FileList->ListIndex() >= 0) {
            OpenSelectedRow();
        }
    };
    FileList->OnKeyDown = [this](const QString& key) {
        // The list allows several selected rows, but the keys open a folder only when exactly one
        // is selected. The handler returns false for a handled key too.
        if ((key == QString(QChar(13)) || key == QString(QChar(3))) && FileList->SelCount() == 1) {
            OpenSelectedRow();
        }
        return false;
    };

    // No path is passed: the folder the session starts in becomes known from the listing's own
    // path, in ShowListing.
    mySocket->OnLoggedIn = [this] { mySocket->ListFiles(true); };
    mySocket->OnListReceived = [this](const FTPListingPtr& listing, bool) { ShowListing(listing); };
    mySocket->OnProgressChange = [this](const QString& task, const QString& detail) { NoteProgress(task, detail); };
    mySocket->OnTransferProgress = [this](double done, double total, double block) {
        NoteTransfer(done, total, block);
    };
    mySocket->OnOperationCompleted = [this](const FTPObjectPtr&) {
        // An operation may finish while others still wait; the sheet stays until the socket has
        // nothing left to do.
        if (mySocket->IsIdle()) {
            CloseProgress();
        }
    };
    mySocket->OnAbortSuccess = [this] { CloseProgress(); };
    mySocket->OnLoginFailed = [this](const FTPResponsePtr& reply) {
        // As in the handlers below, the progress ends before the error appears, which also cancels
        // a sheet that is due but not yet shown. The reply may be null, and the message is then
        // empty.
        CloseProgress();
        ShowError(kLoginFailure(), reply ? reply->Text() : QString());
    };
    mySocket->OnProtocolError = [this](const FTPResponsePtr& reply) {
        CloseProgress();
        ShowError(kProtocolError(), reply ? reply->Text() : QString());
    };
    mySocket->OnTimedOut = [this](const FTPCommandPtr&, const FTPResponsePtr&) {
        CloseProgress();
        ShowError(kConnectionClosed(), kServerTimeout().arg(mySocket->Timeout()));
    };
    mySocket->OnTCPError = [this](int code) {
        CloseProgress();
        ShowError(kConnectionLost(), kTCPError().arg(code));
    };

    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return true;
    });
    AddMenuHandler(QStringLiteral("FileCloseWindow"), [this] {
        CloseWindowNow();
        return true;
    });
}

void SessionWin::Start(const QString& server, int port, const QString& user, const QString& password, bool secure,
                       MessageReceiver* receiver) {
    // Shows the server with a bare slash until the first listing replaces the title with the real
    // path.
    SetTitle(server + QLatin1Char('/'));
    ShowWindow();
    mySocket->ConnectionType(secure ? FTPSocket::kTLS : FTPSocket::kPlain);
    Receiver = receiver;
    // The cast gives null for a receiver that is not a QObject, and btnSelect_Action then delivers
    // nothing, so a receiver has to derive from both classes.
    receiverObject_ = dynamic_cast<QObject*>(receiver);
    mySocket->Encoding(TextEncoding::UTF8);
    myServer = server;
    // Comes last: connection type, encoding, receiver and server name have to be in place before
    // the session begins.
    mySocket->Login(server, port, user, password);
}

// After the login the socket is asked to abort, and OnAbortSuccess ends the progress. Before it
// there is no session to keep, so the progress is ended here and the connection dropped.
void SessionWin::AbortTransfer() {
    if (mySocket->LoggedIn()) {
        mySocket->Abort(true);
    } else {
        CloseProgress();
        mySocket->Disconnect();
    }
}

void SessionWin::ProgressClosed(ProgressWin* sheet) {
    // The comparison keeps an old sheet that closes late from clearing the pointer to a newer one.
    // It also finds no match when CloseProgress does the closing, as that clears myProgress
    // beforehand.
    if (myProgress == sheet) {
        myProgress = nullptr;
    }
}

// Returns null for a row out of range, -1 included, so callers can pass ListIndex() straight in
// when nothing is selected.
FTPListItemPtr SessionWin::ItemAt(int row) const {
    if (row < 0 || row >= FileList->ListCount()) {
        return nullptr;
    }
    return FileList->CellTag(row, 0).value<FTPListItemPtr>();
}

void SessionWin::ShowListing(const FTPListingPtr& listing) {
    if (!listing) {
        // A null listing leaves the rows, the title and myPath as they were.
        return;
    }
    const FTPListing visible = listing->VisibleFiles();
    SetTitle(myServer + visible.Path());
    // Must be set before FileList_Change below, which reads it to decide about the Select button.
    myPath = visible.Path();
    FileList->DeleteAllRows();
    const QLocale locale = QLocale::system();
    for (int i = 0; i < visible.Count(); ++i) {
        const FTPListItemPtr item = visible.Item(i);
        const QDateTime when = item->LastModified();
        FileList->AddRow(item->Name(), locale.toString(when.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                                           locale.toString(when.time(), QLocale::ShortFormat));
        // The tag carries the whole item, so opening, choosing and painting read the path and kind
        // from it, not from the displayed text.
        FileList->SetCellTag(FileList->LastIndex(), 0, QVariant::fromValue(item));
    }
    FileList->update();
    // Called directly, so the Select button fits the new folder whether or not the list reports a
    // change of its own.
    FileList_Change();
}

PicturePtr SessionWin::RowPicture(int row) const {
    const FTPListItemPtr item = ItemAt(row);
    if (!item) {
        return nullptr;
    }
    // A link gets the folder picture because it may lead to a folder; opening and choosing treat
    // it the same way.
    return item->IsDirectory() || item->IsLink() ? folderPicture_ : filePicture_;
}

void SessionWin::FileList_CellBackgroundPaint(Graphics& g, int row, int column) {
    const PicturePtr picture = column == 0 ? RowPicture(row) : nullptr;
    if (picture) {
        // Centres the picture: in a cell 20 high, a picture 16 high starts at 2.
        g.DrawPicture(picture, kRowPictureLeft, (g.Height() - picture->Height()) / 2);
    }
}

void SessionWin::TakeAction(const FTPListItemPtr& item) {
    // The connection is tested last, so a double-click on a plain file does nothing and brings up
    // no connection error.
    if (item && !item->IsFile() && StillConnected()) {
        mySocket->ListFiles(item->Path(), true);
    }
}

// Opens the first selected row only and stops there, even if more are selected: the window shows
// one folder at a time.
void SessionWin::OpenSelectedRow() {
    for (int row = 0; row < FileList->ListCount(); ++row) {
        if (FileList->Selected(row)) {
            TakeAction(ItemAt(row));
            return;
        }
    }
}

void SessionWin::UpButton_Action() {
    if (StillConnected()) {
        // The parent is worked out from myPath, so the button depends on the path of the last
        // listing and not on the selection.
        mySocket->ListFiles(FTPModule::ParentDirectory(myPath, QStringLiteral("/")), false);
    }
}

void SessionWin::RootButton_Action() {
    if (StillConnected()) {
        mySocket->ListFiles(QStringLiteral("/"), false);
    }
}

// Guards the listings the user asks for. On false the caller must send nothing; the user has been
// told already if a folder had been listed.
bool SessionWin::StillConnected() {
    // A close of the server's that the socket has not read yet counts as
    // one read: the press says so at once, never after the command is sent.
    if (mySocket->StillThere()) {
        return true;
    }
    // Before the login there is nothing to lose yet.
    if (!myPath.isEmpty()) {
        ShowError(kConnectionLost(), kNoConnection());
    }
    return false;
}

// A selected plain file turns the button off. btnSelect_Action tests the same cases again, so a
// change to the rule has to be made in both.
void SessionWin::FileList_Change() {
    // A selected folder, or else the folder shown (the root among them).
    const FTPListItemPtr item = ItemAt(FileList->ListIndex());
    btnSelect->setEnabled((item && (item->IsDirectory() || item->IsLink())) || (!item && !myPath.isEmpty()));
}

void SessionWin::btnSelect_Action() {
    const FTPListItemPtr item = ItemAt(FileList->ListIndex());
    if (item && !item->IsDirectory() && !item->IsLink()) {
        QApplication::beep();
        return;
    }
    if (!item && myPath.isEmpty()) {
        return; // nothing listed yet
    }
    // With /www shown and nothing selected the result is /www; with a folder selected in it, that
    // folder's own path.
    SelectedPath = item ? item->Path() : myPath;
    if (Receiver && receiverObject_) {
        // Receivers recognise the result by this message name. It is sent before the window
        // closes, and without a receiver the window stays open.
        Receiver->ReceiveMessage(QStringLiteral("Directory_Path"), SelectedPath);
        CloseWindowNow();
    }
}

void SessionWin::NoteProgress(const QString& task, const QString& detail) {
    if (myProgress) {
        myProgress->Update(task, detail);
        return;
    }
    // Only the latest report is kept, so a sheet that opens late starts with the current text.
    noted_.task = task;
    noted_.detail = detail;
    ShowProgressSoon();
}

void SessionWin::NoteTransfer(double done, double total, double block) {
    if (myProgress) {
        myProgress->Transfer(done, total, block);
        return;
    }
    // Tells that byte counts have arrived, even if they are 0; without it ShowProgress leaves the
    // bar busy.
    noted_.transfer = true;
    noted_.done = done;
    noted_.total = total;
    noted_.block = block;
    ShowProgressSoon();
}

// A sheet shown and hidden again around a quick operation could be handed the
// keyboard by the window manager after it had gone, leaving the browser
// without it: work that ends within a moment shows none.
void SessionWin::ShowProgressSoon() {
    // One timer is enough for a piece of work; further reports only refresh what is noted.
    if (progressDue_) {
        return;
    }
    progressDue_ = true;
    // The number of the work is captured as well, because progressDue_ alone could belong to later
    // work. If the timer starts during work 4, which ends, and work 5 sets the flag again, the old
    // timer finds 4 against 5 and shows nothing. With this as its context, the timer also dies
    // with the window.
    QTimer::singleShot(kProgressShowsAfterMs, this, [this, work = work_] {
        if (progressDue_ && work == work_) {
            ShowProgress();
        }
    });
}

void SessionWin::ShowProgress() {
    // Cleared before the early return, so that a later report can start a new timer.
    progressDue_ = false;
    if (myProgress || IsClosing()) {
        return;
    }
    myProgress = new ProgressWin();
    // Set binds and shows the sheet first; the noted values follow, as they would have arrived
    // live.
    myProgress->Set(this);
    myProgress->Update(noted_.task, noted_.detail);
    if (noted_.transfer) {
        myProgress->Transfer(noted_.done, noted_.total, noted_.block);
    }
}

// May be called with no sheet open; it then still cancels a due one and forgets the noted values,
// so the next work does not start with old text.
void SessionWin::CloseProgress() {
    // The work ended: its sheet closes, and none is due for it.
    ++work_;
    progressDue_ = false;
    noted_ = {};
    if (myProgress) {
        ProgressWin* sheet = myProgress.data();
        // Cleared before the sheet closes, so a report arriving meanwhile is noted for later and
        // not sent to a closing sheet.
        myProgress = nullptr;
        // Has to be read before closing, since a closed sheet is no longer active. The browser
        // takes the keyboard back only if its sheet had it, so it does not push itself in front of
        // another window.
        const bool hadKeyboard = sheet->isActiveWindow();
        sheet->CloseWindowNow();
        if (hadKeyboard && isVisible() && !IsClosing()) {
            activateWindow();
        }
    }
}

// Each error gets a sheet of its own and the call returns at once; lastError_ refers to the
// newest.
void SessionWin::ShowError(const QString& title, const QString& message) {
    auto* sheet = new ErrorWin();
    sheet->Set(this, title, message);
    lastError_ = sheet;
}

void SessionWin::CloseWindow() {
    // Comes first so that a timer still running finds its work ended and opens no sheet on a
    // closing window.
    CloseProgress();
    if (mySocket->IsConnected()) {
        mySocket->Disconnect();
    }
}
