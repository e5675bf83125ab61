#include "FtpTestSupport.h"
#include "PublishTestSupport.h"
#include "TestSupport.h"

#include "widgets/lists/MegaListbox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

using publishtest::PublishTest;

namespace {

QStringList Rows(SessionWin* w) {
    QStringList names;
    for (int row = 0; row < w->FileList->ListCount(); ++row) {
        names << w->FileList->Cell(row, 0);
    }
    return names;
}

int RowOf(SessionWin* w, const QString& name) {
    return Rows(w).indexOf(name);
}

} // namespace

// The browser lists the login folder without hidden names, goes down, up and
// to the root, and hands the chosen folder's full path to the accounts window.
TEST_F(PublishTest, BrowserListsNavigatesAndReturnsTheFolder) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    QDir root(server.root);
    root.mkpath("www/site");
    root.mkpath(".hidden");
    ftptest::WriteFile(server.root + "/notes.txt", "x");
    ftptest::WriteFile(server.root + "/www/.htaccess", "x");
    WNDFTPUpload::SetPortForTesting(server.port);

    WNDFTPUpload* upload = WNDFTPUpload::Get();
    upload->ShowWindow();
    upload->TXTServer->setText("127.0.0.1");
    upload->TXTName->setText("user");
    upload->TXTPass->setText("secret");
    upload->BBFTPDir_Action();
    SessionWin* w = SessionWin::Get();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/"; }, 10000));
    EXPECT_EQ(w->Title(), "127.0.0.1/");
    QStringList rows = Rows(w);
    rows.sort();
    EXPECT_EQ(rows, QStringList({"notes.txt", "www"}));
    EXPECT_FALSE(w->btnSelect->isEnabled());

    // A file row opens nothing and cannot be chosen.
    w->FileList->SetListIndex(RowOf(w, "notes.txt"));
    EXPECT_FALSE(w->btnSelect->isEnabled());
    w->OpenSelectedRow();
    qvtest::Pump(200);
    EXPECT_EQ(w->CurrentPath(), "/");

    w->FileList->SetListIndex(RowOf(w, "www"));
    w->OpenSelectedRow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/www"; }, 10000));
    EXPECT_EQ(Rows(w), QStringList({"site"})) << "hidden names never show";
    EXPECT_EQ(w->Title(), "127.0.0.1/www");

    w->FileList->SetListIndex(0);
    w->OpenSelectedRow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/www/site"; }, 10000));
    EXPECT_TRUE(Rows(w).isEmpty());
    w->UpButton_Action();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/www"; }, 10000));
    w->RootButton_Action();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/"; }, 10000));
    w->UpButton_Action(); // at the root, the root again
    qvtest::Pump(300);
    EXPECT_EQ(w->CurrentPath(), "/");

    w->FileList->SetListIndex(RowOf(w, "www"));
    EXPECT_TRUE(w->btnSelect->isEnabled());
    w->btnSelect_Action();
    EXPECT_EQ(w->SelectedPath, "/www");
    EXPECT_EQ(upload->TXTDir->text(), "/www");
    qvtest::Pump(50);
    EXPECT_FALSE(SessionWin::Exists());
}

TEST_F(PublishTest, BrowserShowsALoginFailureInAnErrorSheet) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    SessionWin* w = SessionWin::Get();
    w->Start("127.0.0.1", server.port, "user", "wrong", false, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LastError() != nullptr; }, 10000));
    EXPECT_EQ(w->LastError()->TitleField->text(), "Login Failure");
    EXPECT_TRUE(w->LastError()->MessageField->text().startsWith("530 "))
        << w->LastError()->MessageField->text().toStdString();
    EXPECT_EQ(w->LastError()->MessageField->textFormat(), Qt::PlainText);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PublishTest, ProgressSheetShowsByteCounts) {
    SessionWin* w = SessionWin::Get();
    w->ShowWindow();
    ProgressWin sheet;
    sheet.Set(w);
    const struct {
        double done, total;
        const char* text;
        int maximum;
    } cases[] = {
        {512, 2048, "512B of 2K", 2048},
        {0, 0, "0B of 0B", 0},
        {1048576, 0, "1.0MB transferred", 0},
        {3145728, 10485760, "3.0MB of 10.0MB", 10485760},
    };
    for (const auto& c : cases) {
        sheet.Transfer(c.done, c.total, 99);
        EXPECT_EQ(sheet.TransferDetails->text(), c.text);
        EXPECT_EQ(sheet.TransferBar->maximum(), c.maximum) << c.text;
    }
    sheet.Update("Listing...", "Transferring List");
    sheet.HideSheet();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.TaskField->text(), "");
    EXPECT_EQ(sheet.TransferDetails->text(), "");
    EXPECT_EQ(sheet.TransferBar->maximum(), 0);
    sheet.Update("Logging In...", "Opening Connection");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.TaskField->text(), "Logging In...");
    EXPECT_EQ(sheet.ProgressField->text(), "Opening Connection");
}
