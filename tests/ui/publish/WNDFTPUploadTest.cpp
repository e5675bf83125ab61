/*
 * Drives the upload window through its widgets and action methods, then checks the results in the
 * window itself, the stored account list, the preferences file and the folder of a local FTP
 * server. A test usually files accounts with StoreAccounts or fills the fields through OpenFor,
 * starts an upload, and turns the event loop until the window closes or Editing holds again.
 * Passwords take a separate path from the other account fields: they go to the credential store,
 * so tests that begin a new session check both halves together. The last test starts this same
 * binary again as a child process on a D-Bus session of its own.
 */
#include "Context.h"
#include "FtpTestSupport.h"
#include "PublishTestSupport.h"
#include "Session.h"
#include "TestSupport.h"

#include "prefs/FTPAccounts.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using publishtest::PublishTest;

namespace {

// The account travels as the tag of the row's first cell. The pointer is shared with the window,
// so a test sees later edits through it, and comparing two pointers tells whether two rows share
// one record.
FTPAccountItemPtr RowAccount(WNDFTPUpload* w, int row) {
    return w->LSTAccounts->CellTag(row, 0).value<FTPAccountItemPtr>();
}

// Types into a field the way a user does: focus in, text, focus out.
void Type(QLineEdit* field, const QString& text) {
    // Only a widget in the active window can take the focus, so the window is activated first. The
    // text is set after the focus has arrived; the account does not have it until Blur follows.
    field->window()->activateWindow();
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::TabFocusReason);
    qvtest::WaitUntil([field] { return field->hasFocus(); });
    field->setText(text);
}

// A field without the focus sends no focus-out event, so this commits a value only after Type has
// given the field the focus.
void Blur(QLineEdit* field) {
    field->clearFocus();
}

// Null when the key holds nothing or an object of another type, so tests assert the result before
// reading accounts from it.
std::shared_ptr<FTPAccounts> Stored() {
    return std::dynamic_pointer_cast<FTPAccounts>(Preferences::ObjectValue(QStringLiteral("FTP_Accounts")));
}

// Puts accounts in place before a window opens. The passwords are filed separately because the
// preferences record does not carry them: its pass element reads as empty in the file test below.
void StoreAccounts(QList<FTPAccountItemPtr> items) {
    for (const auto& a : items) {
        a->StorePassword();
    }
    Preferences::SetObjectValue(QStringLiteral("FTP_Accounts"), std::make_shared<FTPAccounts>(items));
}

// Builds the record in memory only; nothing is stored until StoreAccounts takes it. All five
// arguments are strings, so two given in the wrong order still compile.
FTPAccountItemPtr Account(const QString& name, const QString& server, const QString& login, const QString& password,
                          const QString& directory) {
    auto a = std::make_shared<FTPAccountItem>();
    a->Name = name;
    a->server = server;
    a->login = login;
    a->password = password;
    a->directory = directory;
    return a;
}

// True when an upload could be started now. Upload is also off while the server or file name is
// empty, so false need not mean that work is running. It holds before an upload too, so a wait on
// it must come after BTNUpload_Action, which locks the fields before it returns.
bool Editing(WNDFTPUpload* w) {
    return w->BTNUpload->isEnabled() && w->TXTServer->isEnabled() && w->TXTPass->isEnabled() &&
           !w->BTNStop->isEnabled() && w->LSTAccounts->isEnabled() && w->AddRemoveButtons1->isEnabled();
}

} // namespace

// One long walk in which each step starts from the rows and fields the step before it left, so
// moving or dropping a step changes what the later checks see.
TEST_F(PublishTest, AccountsAreAddedRenamedSelectedAndRemoved) {
    StoreAccounts({Account("One", "one.example", "u1", "pw-one", "www")});
    WNDFTPUpload* w = WNDFTPUpload::Get();
    w->ShowWindow();
    ASSERT_EQ(w->LSTAccounts->ListCount(), 1);
    EXPECT_EQ(w->LSTAccounts->SelCount(), 0);
    EXPECT_FALSE(w->AddRemoveButtons1->RemoveEnabled());
    EXPECT_EQ(w->txtfileName->text(), "report.pdf");
    EXPECT_FALSE(w->BTNUpload->isEnabled());
    EXPECT_FALSE(w->BBFTPDir->isEnabled());

    // The window works on a copy: the stored record does not change under it.
    EXPECT_NE(RowAccount(w, 0), Stored()->Item(0));

    // Selecting a row fills the fields within the call, so the checks follow without turning the
    // event loop.
    w->LSTAccounts->SetListIndex(0);
    EXPECT_EQ(w->TXTServer->text(), "one.example");
    EXPECT_EQ(w->TXTName->text(), "u1");
    EXPECT_EQ(w->TXTPass->text(), "pw-one");
    EXPECT_EQ(w->TXTDir->text(), "www");
    EXPECT_TRUE(w->AddRemoveButtons1->RemoveEnabled());
    EXPECT_TRUE(w->BTNUpload->isEnabled());
    EXPECT_TRUE(w->BBFTPDir->isEnabled());

    // A typed value reaches the account when its field loses the focus.
    Type(w->TXTPass, "pw-new");
    // The field already shows the new text here while the account keeps the old one: setting the
    // text alone must not write it through.
    EXPECT_EQ(RowAccount(w, 0)->password, "pw-one");
    Blur(w->TXTPass);
    EXPECT_EQ(RowAccount(w, 0)->password, "pw-new");

    // Adding copies the account shown as "New Account", the last row.
    w->AddRemoveButtons1_Add();
    // The new row has copied "pw-new", the value just committed, and is a record of its own, so
    // editing one account leaves the other alone.
    ASSERT_EQ(w->LSTAccounts->ListCount(), 2);
    EXPECT_EQ(w->LSTAccounts->Cell(1, 0), "New Account");
    EXPECT_EQ(RowAccount(w, 1)->server, "one.example");
    EXPECT_EQ(RowAccount(w, 1)->password, "pw-new");
    EXPECT_NE(RowAccount(w, 1), RowAccount(w, 0));

    // Renaming; an emptied name is refused.
    w->LSTAccounts->EndEditing(false);
    // The edit that Add opened has been ended, and SetCell with CellLostFocus now plays the part
    // of a user's rename. With "Two" the account takes the name; with an empty text the cell goes
    // back to "Two".
    w->LSTAccounts->SetCell(1, 0, "Two");
    w->LSTAccounts->CellLostFocus(1, 0);
    EXPECT_EQ(RowAccount(w, 1)->Name, "Two");
    w->LSTAccounts->SetCell(1, 0, "");
    w->LSTAccounts->CellLostFocus(1, 0);
    EXPECT_EQ(w->LSTAccounts->Cell(1, 0), "Two");

    // Emptying the fields' server disables Upload and "...", no file name only Upload.
    w->TXTServer->setText("");
    // The buttons follow the text of the fields directly, so they change without the field losing
    // the focus.
    EXPECT_FALSE(w->BTNUpload->isEnabled());
    EXPECT_FALSE(w->BBFTPDir->isEnabled());
    w->TXTServer->setText("one.example");
    w->txtfileName->setText("");
    EXPECT_FALSE(w->BTNUpload->isEnabled());
    EXPECT_TRUE(w->BBFTPDir->isEnabled());
    w->txtfileName->setText("report.pdf");

    // Removing the last row selects the row above it.
    w->LSTAccounts->SetListIndex(1);
    // With rows 0 and 1 and row 1 selected, one row is left and the selection moves to index 0.
    w->AddRemoveButtons1_Remove();
    ASSERT_EQ(w->LSTAccounts->ListCount(), 1);
    EXPECT_EQ(w->LSTAccounts->ListIndex(), 0);
    // A second row is added again so that the stored list has two entries. Its name stays "New
    // Account", which tells it apart from the removed "Two" in the checks below.
    w->AddRemoveButtons1_Add();
    w->LSTAccounts->EndEditing(false);

    // Cancel keeps the edits: the rows are stored and the file written.
    w->PushButton2_Action();
    // The window goes only once the event loop has turned, so Exists is asked after this.
    qvtest::Pump(50);
    EXPECT_FALSE(WNDFTPUpload::Exists());
    ASSERT_TRUE(Stored());
    ASSERT_EQ(Stored()->Count(), 2);
    EXPECT_EQ(Stored()->Item(0)->password, "pw-new");
    EXPECT_EQ(Stored()->Item(1)->Name, "New Account");
    EXPECT_EQ(Preferences::LastError(), 0);

    // A new session sees the accounts, the new password from the keyring.
    publishtest::NextSession(context);
    // The decoder is registered before Load, so that the entry read from the file can come back as
    // an FTPAccounts object.
    FTPAccounts::RegisterDecoder();
    EXPECT_TRUE(Preferences::Load().ok());
    WNDFTPUpload* again = WNDFTPUpload::Get();
    ASSERT_EQ(again->LSTAccounts->ListCount(), 2);
    again->LSTAccounts->SetListIndex(0);
    EXPECT_EQ(again->TXTPass->text(), "pw-new");
}

// "+", a name and Return, then the fields typed: the new account carries them
// into the preferences file, as any reader of the file finds them.
TEST_F(PublishTest, AnAccountAddedThenTypedIsStoredWithItsFields) {
    StoreAccounts({Account("One", "one.example", "u1", "pw-one", "www")});
    WNDFTPUpload* w = WNDFTPUpload::Get();
    w->ShowWindow();
    w->LSTAccounts->SetListIndex(0);
    w->AddRemoveButtons1_Add();
    ListBoxEditField* name = w->LSTAccounts->ActiveCell();
    ASSERT_NE(name, nullptr) << "the new row's name is being edited";
    name->SetText(QStringLiteral("Second site"));
    // Return is sent to the edit field's own widget, as a user's key would be, and ends the
    // renaming there.
    QTest::keyClick(name->Widget(), Qt::Key_Return);
    qvtest::Pump(5);
    // If the selection fell back to row 0, the values typed next would land in account "One"; the
    // check of its server in the file guards against the same mistake.
    EXPECT_EQ(w->LSTAccounts->ListIndex(), 1) << "the new row stays selected";
    const QList<std::pair<QLineEdit*, QString>> typed = {{w->TXTServer, QStringLiteral("127.0.0.1:2121")},
                                                         {w->TXTName, QStringLiteral("ann")},
                                                         {w->TXTPass, QStringLiteral("pw-two")},
                                                         {w->TXTDir, QStringLiteral("public_html")}};
    for (const auto& [field, text] : typed) {
        // Each field is left before the next is entered, since leaving it is what hands its value
        // to the account.
        Type(field, text);
        Blur(field);
    }
    w->PushButton2_Action();
    qvtest::Pump(50);
    ASSERT_FALSE(WNDFTPUpload::Exists());
    ASSERT_EQ(Preferences::LastError(), 0);

    const QString file = Preferences::GetPreferencesFile();
    // Reads one element of one account with xmllint, independently of the program's own reader.
    // XPath counts from 1, and the parentheses make the index run over the whole document rather
    // than within each parent. The text is Base64, so "T25l" comes back as "One". A missing
    // element also gives an empty string, so the empty result for pass covers both an empty
    // element and none.
    auto field = [&](int account, const char* tag) {
        QByteArray out, err;
        EXPECT_EQ(qvtest::RunProgram(
                      qvtest::RequireTool("xmllint"),
                      {"--xpath", QStringLiteral("string((//AccountItem)[%1]/%2)").arg(account).arg(tag), file}, &out,
                      &err),
                  0)
            << err.data();
        return QString::fromUtf8(QByteArray::fromBase64(out.trimmed()));
    };
    EXPECT_EQ(field(1, "name"), "One");
    EXPECT_EQ(field(1, "server"), "one.example") << "the first account keeps its own fields";
    EXPECT_EQ(field(2, "name"), "Second site");
    EXPECT_EQ(field(2, "server"), "127.0.0.1:2121");
    EXPECT_EQ(field(2, "login"), "ann");
    EXPECT_EQ(field(2, "directory"), "public_html");
    EXPECT_EQ(field(2, "pass"), "") << "the password lives in the credential store";

    // The file was just seen to hold no password, so "pw-two" can reach the field after this only
    // by way of the credential store.
    publishtest::NextSession(context);
    FTPAccounts::RegisterDecoder();
    EXPECT_TRUE(Preferences::Load().ok());
    WNDFTPUpload* again = WNDFTPUpload::Get();
    ASSERT_EQ(again->LSTAccounts->ListCount(), 2);
    again->LSTAccounts->SetListIndex(1);
    EXPECT_EQ(again->TXTServer->text(), "127.0.0.1:2121");
    EXPECT_EQ(again->TXTPass->text(), "pw-two");
}

TEST_F(PublishTest, TypingWithoutASelectedAccountStoresNothing) {
    StoreAccounts({Account("One", "one.example", "u1", "pw-one", "www")});
    WNDFTPUpload* w = WNDFTPUpload::Get();
    w->ShowWindow();
    // No row is selected, so the typed server has no account to go to. Selecting row 0 afterwards
    // replaces it with the stored "one.example".
    Type(w->TXTServer, "typed.example");
    Blur(w->TXTServer);
    EXPECT_EQ(RowAccount(w, 0)->server, "one.example");
    w->LSTAccounts->SetListIndex(0);
    EXPECT_EQ(w->TXTServer->text(), "one.example");
}

// Slashes at the end of the folder and at the start of the name give way to a single one:
// "/www/site//" and "//r.pdf" become "/www/site", "/" and "r.pdf". The folder's leading slash
// stays. An empty folder and "/" both leave nothing before the joining slash, so both give
// "/report.pdf".
TEST_F(PublishTest, RemotePathJoinsWithOneSlash) {
    const struct {
        const char *dir, *name, *path;
    } cases[] = {
        {"public_html", "report.pdf", "public_html/report.pdf"},
        {"public_html/", "report.pdf", "public_html/report.pdf"},
        {"", "report.pdf", "/report.pdf"},
        {"/", "report.pdf", "/report.pdf"},
        {"web", "/report.pdf", "web/report.pdf"},
        {"web/", "/report.pdf", "web/report.pdf"},
        {"/www/site//", "//r.pdf", "/www/site/r.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WNDFTPUpload::RemotePath(c.dir, c.name), c.path) << c.dir << " + " << c.name;
    }
}

namespace {

// A report file of 300000 bytes in a temporary folder that is deleted with the object, so the
// fixture has to outlive the upload that reads it. The bytes are kept for comparison with what the
// server received.
struct UploadFixture {
    QTemporaryDir dir;
    QString file;
    QByteArray bytes;
    UploadFixture(const QString& name = QStringLiteral("report.html")) {
        // Bytes a text-mode transfer would change (CR LF, lone LF): the
        // upload must send them as they are, whatever the name says.
        bytes = ftptest::BinaryBytes(300000);
        file = dir.filePath(name);
        ftptest::WriteFile(file, bytes);
    }
};

// The fields are filled after ShowMe because ShowMe puts in a file name itself, which would
// otherwise replace the one given. No account is selected, so the values belong to this window
// alone. The port is left to the caller, who sets it before starting the upload.
WNDFTPUpload* OpenFor(const QString& file, const QString& server, const QString& user, const QString& password,
                      const QString& directory, const QString& remoteName) {
    WNDFTPUpload* w = WNDFTPUpload::Get();
    w->ShowMe(file, nullptr);
    w->TXTServer->setText(server);
    w->TXTName->setText(user);
    w->TXTPass->setText(password);
    w->TXTDir->setText(directory);
    w->txtfileName->setText(remoteName);
    return w;
}

} // namespace

TEST_F(PublishTest, UploadPutsTheFileOnTheServerAndCloses) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    QDir(server.root).mkpath("public_html");
    UploadFixture f;
    StoreAccounts({Account("Local", "127.0.0.1", "user", "secret", "public_html/")});
    WNDFTPUpload* w = WNDFTPUpload::Get();
    // The account's server names no port, so the default is pointed at the port the test server
    // listens on.
    w->SetDefaultPort(server.port);
    w->ShowMe(f.file, nullptr);
    w->LSTAccounts->SetListIndex(0);
    w->txtfileName->setText("/site.html");
    // Taken before the upload starts, as the base for the growth of 95 that makes room for the
    // status part.
    const int before = w->Height();
    w->BTNUpload_Action();
    // These checks run before the event loop turns again, so they show that the action itself
    // locks the window and does not wait for the connection.
    EXPECT_EQ(w->TXTResponse->text(), "Connecting");
    EXPECT_FALSE(w->TXTServer->isEnabled());
    EXPECT_FALSE(w->LSTAccounts->isEnabled());
    EXPECT_FALSE(w->AddRemoveButtons1->isEnabled());
    EXPECT_TRUE(w->BTNStop->isEnabled());
    qvtest::WaitUntil([&] { return w->Height() > before; });
    EXPECT_EQ(w->Height(), before + 95);

    // The settings were taken at the start: later edits do not change the target.
    w->TXTDir->setText("elsewhere");
    QPointer<WNDFTPUpload> watch(w);
    // Emptied so that the first entry read below can only be a message shown after this point.
    Dialogs::ClearMessageLog();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !WNDFTPUpload::Exists(); })) << "window still open";
    // From here on the window has gone, so the checks read the server, the store and the message
    // log and leave w alone. Both the folder "public_html/" and the name "/site.html" carried a
    // slash, and the file lies under one.
    EXPECT_EQ(ftptest::ReadFile(server.root + "/public_html/site.html"), f.bytes);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->Count(), 1);
    // The user hears that it arrived, and where.
    ASSERT_TRUE(qvtest::WaitUntil([] { return !Dialogs::MessageLog().isEmpty(); }));
    EXPECT_EQ(Dialogs::MessageLog().front().message, "The report was uploaded.");
    EXPECT_EQ(Dialogs::MessageLog().front().explanation, "public_html/site.html is now on the server 127.0.0.1.");

    // The name given is the name offered the next time.
    WNDFTPUpload* again = WNDFTPUpload::Get();
    again->ShowMe(f.file, nullptr);
    // The name comes back as it was typed, with its leading slash, not as the joined remote path.
    EXPECT_EQ(again->txtfileName->text(), "/site.html");
}

// The server field may carry the port: the upload reaches a server on another
// port than 21 as "127.0.0.1:PORT", and a field that is no address is said
// in the status line without a connection.
TEST_F(PublishTest, AServerFieldWithAPortUploadsThereAndABadOneIsSaid) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    // No default port is set in this test, so a server on 21 could be reached without the port in
    // the field being read at all.
    ASSERT_NE(server.port, 21);
    UploadFixture f;
    // One fault each: an empty port, a port above 65535, a port with a sign, a bracket that is
    // never closed, and a port without a host.
    for (const QString& bad : {QStringLiteral("127.0.0.1:"), QStringLiteral("127.0.0.1:70000"),
                               QStringLiteral("127.0.0.1:+21"), QStringLiteral("[::1"), QStringLiteral(":2121")}) {
        WNDFTPUpload* w = OpenFor(f.file, bad, "user", "secret", "", "r.pdf");
        w->BTNUpload_Action();
        // Checked straight after the action, without turning the event loop: the address is
        // refused before anything is sent.
        EXPECT_TRUE(w->TXTResponse->text().contains(QStringLiteral("\u201C%1\u201D is not a server address").arg(bad)))
            << w->TXTResponse->text().toStdString();
        EXPECT_TRUE(Editing(w)) << bad.toStdString();
        EXPECT_FALSE(w->FTPupload->IsConnected());
        // The status line shows below the fields.
        EXPECT_TRUE(qvtest::WaitUntil([&] { return w->Height() > w->Separator1->y(); }));
        // The window is closed and the loop turned so that the next round starts with a new window
        // and an empty status line.
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
    StoreAccounts({Account("Port", QStringLiteral("127.0.0.1:%1").arg(server.port), "user", "secret", "")});
    WNDFTPUpload* w = WNDFTPUpload::Get();
    w->ShowMe(f.file, nullptr);
    w->LSTAccounts->SetListIndex(0);
    w->txtfileName->setText("ported.html");
    w->BTNUpload_Action();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !WNDFTPUpload::Exists(); })) << w->TXTResponse->text().toStdString();
    EXPECT_EQ(ftptest::ReadFile(server.root + "/ported.html"), f.bytes);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->Item(0)->server, QStringLiteral("127.0.0.1:%1").arg(server.port)) << "kept as typed";
}

TEST_F(PublishTest, MissingReportOnlyBeeps) {
    UploadFixture f;
    WNDFTPUpload* w = OpenFor(f.file, "127.0.0.1", "user", "secret", "", "r.pdf");
    // Removed only after the window has opened for it, so it is the Upload action that meets the
    // missing file.
    QFile::remove(f.file);
    const int before = w->Height();
    w->BTNUpload_Action();
    qvtest::Pump(50);
    // A started upload would have made the window taller, turned Stop on and locked the fields;
    // none of that may happen.
    EXPECT_EQ(w->Height(), before);
    EXPECT_FALSE(w->BTNStop->isEnabled());
    EXPECT_TRUE(w->TXTServer->isEnabled());
}

// Failures that end the connection are reported in the status line and hand
// the fields back for editing.
TEST_F(PublishTest, FailuresAreReportedAndEditingComesBack) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    UploadFixture f;
    {
        WNDFTPUpload* w = OpenFor(f.file, "127.0.0.1", "user", "wrong", "", "r.pdf");
        w->SetDefaultPort(server.port);
        w->BTNUpload_Action();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return Editing(w); })) << w->TXTResponse->text().toStdString();
        // The reason is shown without the reply code 530 that FTP puts in front of it.
        EXPECT_TRUE(w->TXTResponse->text().contains("Authentication failed")) << w->TXTResponse->text().toStdString();
        EXPECT_FALSE(w->TXTResponse->text().startsWith("530"));
        w->CloseWindowNow();
        qvtest::Pump(20);
    }
    {
        // A server that drops the connection after the user name.
        ftptest::ScriptedPeer peer;
        // The peer answers nothing to USER and aborts the socket, which closes it at once, so the
        // client has only the lost connection to report.
        peer.onCommand = [&](QTcpSocket* s, const QByteArray& line) {
            if (line.startsWith("USER")) {
                s->abort();
            }
        };
        WNDFTPUpload* w = OpenFor(f.file, "127.0.0.1", "user", "secret", "", "r.pdf");
        w->SetDefaultPort(peer.Port());
        w->BTNUpload_Action();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return Editing(w); })) << w->TXTResponse->text().toStdString();
        EXPECT_EQ(w->TXTResponse->text(), "Connection dropped.");
        w->CloseWindowNow();
        qvtest::Pump(20);
    }
    {
        // A server that logs in and then stalls the upload.
        ftptest::ScriptedPeer peer;
        // Commands beyond those AnswerLogin deals with get no reply, so the upload hangs after the
        // login and only the time-out can end it.
        peer.onCommand = [&](QTcpSocket*, const QByteArray& line) { ftptest::AnswerLogin(peer, line); };
        WNDFTPUpload* w = OpenFor(f.file, "127.0.0.1", "user", "secret", "", "r.pdf");
        w->SetDefaultPort(peer.Port());
        // Set before the upload starts; 400 ms keeps the wait for the stall short.
        w->FTPupload->TimeoutMilliseconds(400);
        w->BTNUpload_Action();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return Editing(w); })) << w->TXTResponse->text().toStdString();
        EXPECT_EQ(w->TXTResponse->text(), "Timed Out");
    }
}

// A refused directory ends the upload: the fields are usable again at once,
// the server's answer still shown, the connection closed and Stop off.
TEST_F(PublishTest, ARefusedDirectoryGivesTheFieldsBackWithItsAnswer) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    UploadFixture f;
    WNDFTPUpload* w = OpenFor(f.file, "127.0.0.1", "user", "secret", "no/such/folder", "r.pdf");
    w->SetDefaultPort(server.port);
    w->BTNUpload_Action();
    // Ends at the first status text that is not a step of a running upload. Editing is then
    // checked without another wait, because the fields must be free as soon as the answer shows.
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        return w->TXTResponse->text() != "Connecting" && w->TXTResponse->text() != "Logged In" &&
               !w->TXTResponse->text().startsWith("Uploading");
    }));
    EXPECT_TRUE(w->TXTResponse->text().contains("No such file or directory")) << w->TXTResponse->text().toStdString();
    EXPECT_TRUE(Editing(w));
    EXPECT_FALSE(w->BTNStop->isEnabled());
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !w->FTPupload->IsConnected(); }));
    // Closing the connection brings events of its own; the loop turns once more to show that they
    // do not overwrite the server's answer.
    qvtest::Pump(50);
    EXPECT_TRUE(w->TXTResponse->text().contains("No such file or directory")) << "the answer stays shown";

    // Put right, the next upload goes through in the same window.
    QDir(server.root).mkpath("no/such/folder");
    // A real click does nothing on a disabled button, so this also proves that Upload is usable
    // again.
    QTest::mouseClick(w->BTNUpload, Qt::LeftButton);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !WNDFTPUpload::Exists(); })) << w->TXTResponse->text().toStdString();
    EXPECT_EQ(ftptest::ReadFile(server.root + "/no/such/folder/r.pdf"), f.bytes);
}

namespace {

// A D-Bus session of the test's own with gnome-keyring's Secret Service in
// a fresh home: no login collection exists, and none can be made (there is no
// prompter). Both processes end with the object.
class KeyringWithoutLogin {
public:
    // The order matters: the bus starts first and prints its address, and only then can the
    // keyring daemon be started with that address in its environment. Failures here are EXPECTs
    // because a constructor cannot hold gtest's ASSERTs, which return; the test asserts afterwards
    // that the address is not empty.
    KeyringWithoutLogin() {
        home_.setAutoRemove(true);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The home and the XDG folders all point into the temporary folder, so the daemon finds no
        // keyring of the user running the tests.
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("DISPLAY"));
        QDir(home_.path()).mkpath(QStringLiteral("run"));
        // Owner-only access, as the XDG rules ask of a runtime folder.
        QFile::setPermissions(home_.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        bus_.setProcessEnvironment(env);
        // The address goes to descriptor 1, the standard output read below. With --nofork the bus
        // stays the process started here, so the destructor's kill reaches it.
        bus_.start(qvtest::RequireTool(QStringLiteral("dbus-daemon")),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        EXPECT_TRUE(bus_.waitForStarted(qvtest::kHangMs));
        EXPECT_TRUE(qvtest::WaitUntil([&] { return bus_.canReadLine(); })) << "dbus-daemon gave no address";
        address = QString::fromUtf8(bus_.readLine()).trimmed();
        // The bus already has its own copy of the environment; the address added now is for the
        // keyring daemon and, through childEnv, for the child test.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        keyring_.setProcessEnvironment(env);
        keyring_.setProcessChannelMode(QProcess::MergedChannels);
        keyring_.start(qvtest::RequireTool(QStringLiteral("gnome-keyring-daemon")),
                       {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")});
        EXPECT_TRUE(keyring_.waitForStarted(qvtest::kHangMs));
        childEnv = env;
    }
    ~KeyringWithoutLogin() {
        // The daemon is ended before the bus it is connected to, each with up to five seconds to
        // go.
        for (QProcess* p : {&keyring_, &bus_}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

    QString address;
    QProcessEnvironment childEnv;

private:
    // Declared first and so destroyed last: the folder is removed after both process objects have
    // gone.
    QTemporaryDir home_;
    QProcess bus_;
    QProcess keyring_;
};

} // namespace

// Without a login collection in the keyring, a password typed in the FTP
// window is told once, in plain words and without the service's own error
// text; closing the window again with nothing changed says nothing.
// The real QtKeychain path runs in a child process on the private session.
TEST_F(PublishTest, NoLoginKeyringIsToldOnceInPlainWords) {
    // The test runs in two roles. The parent starts this binary again with the variable set and a
    // filter naming this very test, and the child takes this branch and prints what it saw. If the
    // test is renamed, the filter below must follow, or the child prints no rounds and the parent
    // fails.
    if (qEnvironmentVariableIsSet("QV_CHILD_KEYRING_WITHOUT_LOGIN")) {
        const qvtest::Context keyring([](AppContext& c) { c.keyringWaitMs = 8000; });
        QStringList shown;
        // Every message is answered at once and noted as "message | explanation", the form the
        // parent looks for in the output.
        session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
            shown << r.message + QStringLiteral(" | ") + r.explanation;
            return Dialogs::Button::Action;
        });
        // The notice as the application shows it.
        session.Slots().credentialsUnavailable = [](const QString&) {
            // The string handed to the slot is dropped and the fixed notice shown in its place.
            Dialogs::ShowFailure(Preferences::SessionOnlyNotice());
        };
        // An account saved earlier, its password never stored.
        Preferences::SetObjectValue(QStringLiteral("FTP_Accounts"),
                                    std::make_shared<FTPAccounts>(QList<FTPAccountItemPtr>{
                                        Account("One", "one.example", "u1", QString(), "www")}));
        EXPECT_TRUE(Preferences::Save().ok());
        publishtest::NextSession(context);
        FTPAccounts::RegisterDecoder();
        EXPECT_TRUE(Preferences::Load().ok());
        // Round 1 types a password that cannot be kept; round 2 opens and closes the window with
        // nothing changed.
        for (int round = 1; round <= 2; ++round) {
            WNDFTPUpload* w = WNDFTPUpload::Get();
            w->ShowWindow();
            w->LSTAccounts->SetListIndex(0);
            if (round == 1) {
                // A password typed now: the keyring cannot keep it.
                Type(w->TXTPass, QStringLiteral("pw-one"));
                Blur(w->TXTPass);
            }
            qvtest::Pump(50);
            w->CloseWindowNow();
            // Flushed and pumped before the count is printed, so that a notice set off by closing
            // the window still counts in this round.
            CredentialStore::Flush();
            qvtest::Pump(50);
            // The count runs on over both rounds: 1 and then 1 means the second round added
            // nothing, while 1 and then 2 would mean the notice was repeated.
            printf("round %d: %lld message(s)\n", round, qlonglong{shown.size()});
        }
        for (const QString& s : shown) {
            printf("shown: %s\n", qPrintable(s));
        }
        // The handler refers to the local list shown, so it is taken away before that list goes
        // out of scope.
        session.AnswerMessages(nullptr);
        return;
    }
    KeyringWithoutLogin keyring;
    ASSERT_FALSE(keyring.address.isEmpty());
    QProcess child;
    QProcessEnvironment env = keyring.childEnv;
    env.insert(QStringLiteral("QV_CHILD_KEYRING_WITHOUT_LOGIN"), QStringLiteral("1"));
    // DISPLAY was removed from this environment, so the child needs a platform that works without
    // a screen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PublishTest.NoLoginKeyringIsToldOnceInPlainWords")});
    ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    const QRegularExpressionMatch first = QRegularExpression(QStringLiteral("round 1: (\\d+) message")).match(out);
    const QRegularExpressionMatch second = QRegularExpression(QStringLiteral("round 2: (\\d+) message")).match(out);
    // Both lines must be there before their numbers are read; a child that stopped early or ran no
    // test fails here with its output shown.
    ASSERT_TRUE(first.hasMatch() && second.hasMatch()) << out.toStdString();
    EXPECT_EQ(first.captured(1), "1") << out.toStdString();
    EXPECT_EQ(second.captured(1), "1") << "the second close says nothing\n" << out.toStdString();
    // Plain words alone: none of the service's own error text.
    EXPECT_TRUE(out.contains(QStringLiteral(
        "shown: Passwords will be kept for this session only. | Quorvane keeps passwords in the system keyring, which "
        "could not be reached or has no keyring to keep them in. Passwords you enter are forgotten when Quorvane "
        "quits.\n")))
        << out.toStdString();
}
