#include "ui/publish/WNDFTPUpload.h"

#include "common/FileCommands.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/mServer.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/publish/SessionWin.h"
#include "widgets/base/Application.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
QV_LOCALIZED(kFTPAccounts2, "WNDFTPUpload", "FTP Accounts")
QV_LOCALIZED(kAccountsNotSaved, "WNDFTPUpload", "Your FTP accounts could not be saved.")
QV_LOCALIZED(kSecureFTP, "WNDFTPUpload", "Secure FTP")
QV_LOCALIZED(kNewAccount, "WNDFTPUpload", "New Account")

QV_LOCALIZED(kFTPAccounts, "WNDFTPUpload", "FTP Accounts")
//: Label before the upload window's status line.
QV_LOCALIZED(kStatus, "WNDFTPUpload", "Status:")
//: Label of the upload window's server field.
QV_LOCALIZED(kServer, "WNDFTPUpload", "Server:")
//: Label before the server field: the address's scheme, keep it as it is.
QV_LOCALIZED(kFtp, "WNDFTPUpload", "ftp://")
//: Label of the upload window's user name field.
QV_LOCALIZED(kUsername, "WNDFTPUpload", "Username:")
//: Label of the upload window's password field.
QV_LOCALIZED(kPassword, "WNDFTPUpload", "Password:")
//: Label of the upload window's folder field.
QV_LOCALIZED(kDirectory, "WNDFTPUpload", "Directory:")
QV_LOCALIZED(kEnterTheNameOfThe, "WNDFTPUpload",
             "Enter the name of the main directory where all of your website files are "
             "placed in. Typically this will be public_html/")
QV_LOCALIZED(kFileName, "WNDFTPUpload", "File Name:")
//: Button of the upload window: closes it.
QV_LOCALIZED(kCancel, "WNDFTPUpload", "Cancel")
//: Button of the upload window: sends the report.
QV_LOCALIZED(kUpload, "WNDFTPUpload", "Upload")
//: Button of the upload window while it sends: stops.
QV_LOCALIZED(kStop, "WNDFTPUpload", "Stop")
//: Status of the upload window; %1: the size sent, %2: the whole size (such as "12 K").
QV_LOCALIZED(kUploadingSizeOf, "WNDFTPUpload", "Uploading %1 of %2")
//: Message, then its explanation after the blank line; %1: the report's path on the server, %2: the server.
QV_LOCALIZED(kReportUploaded, "WNDFTPUpload", "The report was uploaded.\n\n%1 is now on the server %2.")
//: Status of the upload window; %1: the server address as typed.
QV_LOCALIZED(
    kBadServerAddress, "WNDFTPUpload",
    "\u201C%1\u201D is not a server address. Write a host name or address, followed by \u201C:\u201D and a port "
    "from 1 to 65535 when the server does not use port 21.")

const QString kAccountsKey = QStringLiteral("FTP_Accounts");
// The name the report was last given on the server.
const QString kFileNameKey = QStringLiteral("FTP_File_Name");

QLabel* MakeLabel(const QString& text, QWidget* parent, bool small = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (small) {
        QFont f = label->font();
        f.setPixelSize(11);
        label->setFont(f);
    }
    return label;
}

} // namespace

WNDFTPUpload* WNDFTPUpload::Get() {
    return SingleInstance<WNDFTPUpload>::Get([](WNDFTPUpload* window) { window->LoadAccounts(); });
}

bool WNDFTPUpload::Exists() {
    return SingleInstance<WNDFTPUpload>::Exists();
}

QString WNDFTPUpload::RemotePath(const QString& directory, const QString& fileName) {
    QString dir = directory;
    while (dir.endsWith(QLatin1Char('/'))) {
        dir.chop(1);
    }
    QString name = fileName;
    while (name.startsWith(QLatin1Char('/'))) {
        name.remove(0, 1);
    }
    return dir + QLatin1Char('/') + name;
}

WNDFTPUpload::WNDFTPUpload() : SmoothWindow(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetTitle(kFTPAccounts());
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(438, 397);
    MinWidth = MaxWidth = 438;
    MinHeight = 397;
    MaxHeight = 492;
    ApplySizeLimits();
    QWidget* c = Content();

    Separator1 = new QFrame(c);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Place(Separator1, 0, 397, 438, 2);

    LSTAccounts = new MegaListbox(c);
    LSTAccounts->SetColumnCount(1);
    LSTAccounts->SetHasHeading(true);
    LSTAccounts->SetHeading(0, kFTPAccounts2());
    LSTAccounts->UseAlternateRows = true;
    LSTAccounts->SetColumnType(0, 3);
    Place(LSTAccounts, 20, 20, 160, 300);

    StaticText8 = MakeLabel(kStatus(), c);
    StaticText8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(StaticText8, 20, 415, 60, 20);

    AddRemoveButtons1 = new AddRemoveButtons(c);
    Place(AddRemoveButtons1, 20, 319, 45, 20);

    // Each field is named by the label over it (its buddy), as a screen reader reads a form.
    QLabel* serverLabel = MakeLabel(kServer(), c);
    Place(serverLabel, 196, 20, 220, 17);
    Place(MakeLabel(kFtp(), c), 196, 42, 36, 22);
    TXTServer = new QLineEdit(c);
    Place(TXTServer, 234, 42, 184, 22);
    serverLabel->setBuddy(TXTServer);
    QLabel* nameLabel = MakeLabel(kUsername(), c);
    Place(nameLabel, 196, 72, 220, 17);
    TXTName = new QLineEdit(c);
    Place(TXTName, 196, 92, 222, 22);
    nameLabel->setBuddy(TXTName);
    QLabel* passwordLabel = MakeLabel(kPassword(), c);
    Place(passwordLabel, 196, 122, 220, 17);
    TXTPass = new QLineEdit(c);
    TXTPass->setEchoMode(QLineEdit::Password);
    Place(TXTPass, 196, 142, 222, 22);
    passwordLabel->setBuddy(TXTPass);
    QLabel* folderLabel = MakeLabel(kDirectory(), c);
    Place(folderLabel, 196, 172, 220, 17);
    TXTDir = new QLineEdit(c);
    Place(TXTDir, 196, 192, 190, 22);
    folderLabel->setBuddy(TXTDir);
    BBFTPDir = new QToolButton(c);
    BBFTPDir->setText(QStringLiteral("..."));
    BBFTPDir->setEnabled(false);
    Place(BBFTPDir, 390, 192, 28, 22);

    PBBytesSent = new QProgressBar(c);
    PBBytesSent->setRange(0, 100);
    PBBytesSent->setValue(0);
    PBBytesSent->setTextVisible(false);
    Place(PBBytesSent, 86, 415, 260, 20);

    QLabel* help = MakeLabel(kEnterTheNameOfThe(), c, true);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(help, 196, 218, 222, 44);

    QLabel* fileLabel = MakeLabel(kFileName(), c);
    Place(fileLabel, 196, 266, 220, 17);
    txtfileName = new QLineEdit(Preferences::StringValue(kFileNameKey, QStringLiteral("report.pdf")), c);
    Place(txtfileName, 196, 286, 222, 22);
    fileLabel->setBuddy(txtfileName);

    chkSecure = new QCheckBox(kSecureFTP(), c);
    Place(chkSecure, 196, 316, 222, 20);

    TXTResponse = MakeLabel(QStringLiteral(":"), c, true);
    TXTResponse->setWordWrap(true);
    TXTResponse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines, whole inside the window grown for the status (to 492).
    Place(TXTResponse, 20, 452, 398, 36);

    PushButton2 = new QPushButton(kCancel(), c);
    Place(PushButton2, 246, 355, 80, 24);
    BTNUpload = new QPushButton(kUpload(), c);
    BTNUpload->setDefault(true);
    BTNUpload->setEnabled(false);
    Place(BTNUpload, 338, 355, 80, 24);
    BTNStop = new QPushButton(kStop(), c);
    BTNStop->setEnabled(false);
    Place(BTNStop, 352, 413, 66, 24);

    FTPupload = new FTPSocket(this);

    // Handlers.
    LSTAccounts->OnOpen = [this] { LSTAccounts->SetColumnType(0, 3); };
    LSTAccounts->OnChange = [this] { LSTAccounts_Change(); };
    LSTAccounts->OnCellLostFocus = [this](int row, int column) { LSTAccounts_CellLostFocus(row, column); };
    LSTAccounts->OnSortColumn = [](int) { return true; };
    // The remove half works only while one account is selected.
    AddRemoveButtons1->OnOpen = [this] { AddRemoveButtons1->SetRemoveEnabled(LSTAccounts->SelCount() == 1); };
    AddRemoveButtons1->OnAdd = [this] { AddRemoveButtons1_Add(); };
    AddRemoveButtons1->OnRemove = [this] { AddRemoveButtons1_Remove(); };
    connect(TXTServer, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(txtfileName, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    for (QLineEdit* field : {TXTServer, TXTName, TXTPass, TXTDir}) {
        field->installEventFilter(this);
    }
    // Toggled, not clicked: an assistive tool's Toggle changes the account too.
    connect(chkSecure, &QCheckBox::toggled, this, [this] { UpdateFTPItem(); });
    connect(BTNUpload, &QPushButton::clicked, this, [this] { BTNUpload_Action(); });
    connect(BTNStop, &QPushButton::clicked, this, [this] { BTNStop_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(BBFTPDir, &QToolButton::clicked, this, [this] { BBFTPDir_Action(); });

    FTPupload->OnLoggedIn = [this] { FTPupload_LoggedIn(); };
    FTPupload->OnTransferProgress = [this](double done, double total, double step) {
        FTPupload_TransferProgress(done, total, step);
    };
    FTPupload->OnFileComplete = [this](const QString&, const QString&, const QByteArray&, bool, bool, bool, bool) {
        FTPupload_FileComplete();
    };
    FTPupload->OnTimedOut = [this](const FTPCommandPtr&, const FTPResponsePtr&) {
        EndedWithError(mLocalization::kFTPTimedOut(), true);
    };
    FTPupload->OnLoginFailed = [this](const FTPResponsePtr& reply) {
        EndedWithError(reply ? reply->Message() : QString(), true);
    };
    FTPupload->OnProtocolError = [this](const FTPResponsePtr& reply) {
        // The upload cannot go on: the connection ends and the fields come
        // back at once, the server's answer still shown.
        const QString text = reply ? reply->Message() : QString();
        FTPupload->DisconnectFromServer();
        EndedWithError(text, true);
    };
    FTPupload->OnTCPError = [this](int code) { EndedWithError(mServer::ReturnSocketError(code), false); };
    // The Window menu's commands are bound by WindowMenuWindow.
}

void WNDFTPUpload::LoadAccounts() {
    const auto stored = std::dynamic_pointer_cast<FTPAccounts>(Preferences::ObjectValue(kAccountsKey));
    if (!stored) {
        return;
    }
    // A working copy through the stored form: the stored object stays as it is.
    const FTPAccounts copy(stored->AsXMLElement());
    for (int i = 0; i < copy.Count(); ++i) {
        const FTPAccountItemPtr item = copy.Item(i);
        LSTAccounts->AddRow(item->Name);
        LSTAccounts->SetCellTag(LSTAccounts->LastIndex(), 0, QVariant::fromValue(item));
        loadedKeys_ << FTPAccountItem::PasswordKey(item->login, item->server);
    }
}

void WNDFTPUpload::ShowMe(const QString& file, QWidget* parent) {
    SiteFile = file;
    fileLength_ = QFileInfo(file).size();
    PBBytesSent->setRange(0, int(std::min<qint64>(fileLength_, INT_MAX)));
    if (parent) {
        setParent(parent->window(), windowFlags());
    }
    setWindowModality(Qt::WindowModal);
    ShowWindow();
}

void WNDFTPUpload::ShowStatus(const QString& text) {
    TXTResponse->setText(text);
}

QVariant WNDFTPUpload::ReceiveMessage(const QString& name, const QVariant& value) {
    if (name.compare(QStringLiteral("Directory_Path"), Qt::CaseInsensitive) == 0) {
        TXTDir->setText(value.toString());
    }
    return {};
}

void WNDFTPUpload::EnableControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{BTNUpload, TXTDir, TXTName, TXTPass, TXTServer, txtfileName}) {
        w->setEnabled(enabled);
    }
    BTNStop->setEnabled(!enabled);
    // The accounts cannot change under a running upload.
    LSTAccounts->setEnabled(enabled);
    AddRemoveButtons1->setEnabled(enabled);
    if (enabled) {
        UpdateButtons();
    }
}

bool WNDFTPUpload::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == TXTServer || watched == TXTName || watched == TXTPass || watched == TXTDir)) {
        UpdateFTPItem();
    }
    return SmoothWindow::eventFilter(watched, event);
}

FTPAccountItemPtr WNDFTPUpload::AccountAt(int row) const {
    if (row < 0 || row >= LSTAccounts->ListCount()) {
        return nullptr;
    }
    return LSTAccounts->CellTag(row, 0).value<FTPAccountItemPtr>();
}

void WNDFTPUpload::UpdateFTPItem() {
    if (LSTAccounts->SelCount() != 1) {
        return;
    }
    const FTPAccountItemPtr item = AccountAt(LSTAccounts->ListIndex());
    if (!item) {
        return;
    }
    item->password = TXTPass->text();
    item->login = TXTName->text();
    item->server = TXTServer->text();
    item->directory = TXTDir->text();
    item->secure = chkSecure->isChecked();
}

void WNDFTPUpload::LSTAccounts_Change() {
    AddRemoveButtons1->SetRemoveEnabled(LSTAccounts->SelCount() == 1);
    if (LSTAccounts->SelCount() != 1) {
        return;
    }
    const FTPAccountItemPtr item = AccountAt(LSTAccounts->ListIndex());
    if (!item) {
        return;
    }
    TXTServer->setText(item->server);
    TXTName->setText(item->login);
    TXTDir->setText(item->directory);
    TXTPass->setText(item->password);
    chkSecure->setChecked(item->secure);
}

void WNDFTPUpload::LSTAccounts_CellLostFocus(int row, int) {
    const FTPAccountItemPtr item = AccountAt(row);
    if (!item) {
        return;
    }
    const QString text = LSTAccounts->Cell(row, 0);
    if (!text.isEmpty()) {
        item->Name = text;
    } else {
        LSTAccounts->SetCell(row, 0, item->Name);
    }
}

void WNDFTPUpload::UpdateButtons() {
    if (BTNStop->isEnabled()) {
        return; // an upload runs: EnableControls decides
    }
    const bool server = !TXTServer->text().isEmpty();
    BTNUpload->setEnabled(server && !txtfileName->text().isEmpty());
    BBFTPDir->setEnabled(server);
}

void WNDFTPUpload::AddRemoveButtons1_Add() {
    // The shown account keeps what was typed into its fields; the new one
    // starts from them and is the selected row, so what is typed next is its.
    UpdateFTPItem();
    auto item = std::make_shared<FTPAccountItem>();
    item->Name = kNewAccount();
    item->password = TXTPass->text();
    item->login = TXTName->text();
    item->server = TXTServer->text();
    item->directory = TXTDir->text();
    item->secure = chkSecure->isChecked();
    LSTAccounts->AddRow(item->Name);
    const int row = LSTAccounts->LastIndex();
    LSTAccounts->SetCellTag(row, 0, QVariant::fromValue(item));
    LSTAccounts->SetListIndex(row);
    LSTAccounts->EditCell(row, 0);
}

void WNDFTPUpload::AddRemoveButtons1_Remove() {
    const int row = LSTAccounts->ListIndex();
    if (row < 0) {
        return;
    }
    LSTAccounts->RemoveSingleRow(row);
    AddRemoveButtons1->SetRemoveEnabled(LSTAccounts->SelCount() == 1);
}

void WNDFTPUpload::CloseWindow() {
    // Here rather than in CancelClose: a quit another window refuses leaves
    // the upload going.
    if (FTPupload->IsConnected()) {
        FTPupload->DisconnectFromServer();
    }
    LSTAccounts->EndEditing(true);
    QList<FTPAccountItemPtr> items;
    QStringList keys;
    for (int row = 0; row < LSTAccounts->ListCount(); ++row) {
        if (const FTPAccountItemPtr item = AccountAt(row)) {
            items << item;
            item->StorePassword();
            keys << FTPAccountItem::PasswordKey(item->login, item->server);
        }
    }
    // Passwords of accounts that are gone leave the credential store too.
    for (const QString& key : std::as_const(loadedKeys_)) {
        if (!keys.contains(key)) {
            Preferences::SetSecretValue(key, {});
        }
    }
    Preferences::SetObjectValue(kAccountsKey, std::make_shared<FTPAccounts>(items));
    if (!txtfileName->text().trimmed().isEmpty()) {
        Preferences::SetStringValue(kFileNameKey, txtfileName->text());
    }
    // Closed by the quit, the quit's own save writes them.
    if (const Application* app = Application::Instance(); !app || !app->IsQuitting()) {
        Preferences::SaveNow(kAccountsNotSaved(), Dialogs::ShowFailure, this);
    }
}

void WNDFTPUpload::BTNUpload_Action() {
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        focus->clearFocus();
    }
    UpdateFTPItem();
    if (SiteFile.isEmpty() || !FileCommands::FileIsOK(SiteFile)) {
        QApplication::beep();
        return;
    }
    // The status rows lie below the separator, outside the window until it
    // grows (the separator sits lower when a larger font made room for texts).
    if (Height() <= Separator1->y()) {
        SmoothResize(0, 95, 1);
    }
    const std::optional<FTPServerAddress> address = ParseFTPServer(TXTServer->text(), defaultPort_);
    if (!address) {
        QApplication::beep();
        ShowStatus(kBadServerAddress().arg(TXTServer->text()));
        return;
    }
    run_ = {TXTServer->text(), TXTName->text(), TXTPass->text(), TXTDir->text(), txtfileName->text()};
    fileLength_ = QFileInfo(SiteFile).size();
    PBBytesSent->setRange(0, int(std::min<qint64>(fileLength_, INT_MAX)));
    PBBytesSent->setValue(0);
    Count = 0;
    FTPupload->ConnectionType(chkSecure->isChecked() ? FTPSocket::kTLS : FTPSocket::kPlain);
    FTPupload->Encoding(TextEncoding::UTF8);
    FTPupload->Login(address->host, address->port, run_.login, run_.password);
    ShowStatus(mLocalization::kConnecting());
    EnableControls(false);
}

void WNDFTPUpload::FTPupload_LoggedIn() {
    ShowStatus(mLocalization::kFTPLoggedIn());
    // Binary whatever the name's extension: a report must arrive byte for byte.
    FTPupload->UploadFile(SiteFile, RemotePath(run_.directory, run_.fileName), true, false);
}

void WNDFTPUpload::FTPupload_TransferProgress(double done, double total, double) {
    ShowStatus(kUploadingSizeOf().arg(FileCommands::FormatFileSize(done), FileCommands::FormatFileSize(total)));
    const int maximum = int(std::clamp<double>(total, 0, INT_MAX));
    PBBytesSent->setRange(0, maximum);
    PBBytesSent->setValue(int(std::clamp<double>(done, 0, maximum)));
    if (++Count >= 25) {
        Count = 0;
        repaint();
    }
}

void WNDFTPUpload::FTPupload_FileComplete() {
    FTPupload->DisconnectFromServer();
    // The window closes, and the window it was opened from says the report
    // arrived (once this event is over, not inside the client's callback).
    const QString done = kReportUploaded().arg(RemotePath(run_.directory, run_.fileName), run_.server);
    QPointer<QWidget> owner = parentWidget();
    CloseWindowNow();
    QObject* context = owner ? static_cast<QObject*>(owner.data()) : static_cast<QObject*>(qApp);
    QTimer::singleShot(0, context, [owner, done] { MGlobals::ShowNotice(done, owner); });
}

void WNDFTPUpload::EndedWithError(const QString& text, bool beep) {
    if (beep) {
        QApplication::beep();
    }
    EnableControls(true);
    ShowStatus(text);
}

void WNDFTPUpload::BTNStop_Action() {
    FTPupload->DisconnectFromServer();
    EnableControls(true);
    ShowStatus(QString());
}

void WNDFTPUpload::PushButton2_Action() {
    CloseWindowNow();
}

void WNDFTPUpload::BBFTPDir_Action() {
    const std::optional<FTPServerAddress> address = ParseFTPServer(TXTServer->text(), defaultPort_);
    if (!address) {
        QApplication::beep();
        ShowStatus(kBadServerAddress().arg(TXTServer->text()));
        return;
    }
    SessionWin::Get()->Start(address->host, address->port, TXTName->text(), TXTPass->text(), chkSecure->isChecked(),
                             this);
}
