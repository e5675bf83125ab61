#include "FtpTestSupport.h"
#include "PublishTestSupport.h"
#include "TestSupport.h"

#include "common/Resources.h"
#include "runtime/Graphics.h"
#include "widgets/lists/MegaListbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSslSocket>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <poll.h>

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

// The dark pixels (text) of an image part, cut to their bounding box.
QImage Ink(const QImage& image, const QRect& area) {
    const QImage part = image.copy(area).convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (qGray(part.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    QImage mask(box.size().expandedTo(QSize(1, 1)), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            mask.setPixel(x, y, qGray(part.pixel(box.x() + x, box.y() + y)) < 128 ? 1 : 0);
        }
    }
    return mask;
}

int InkDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 1 << 20;
    }
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differ += a.pixelIndex(x, y) != b.pixelIndex(x, y);
        }
    }
    return differ;
}

// Which look a name was drawn in: "plain", "bold" or "italic", by the ink of
// the same name drawn in each look in the list's font.
QString LookOf(MegaListbox* list, const QImage& shown, int row) {
    const QRect cell = list->CellRect(row, 0).adjusted(SessionWin::kRowPictureRoom - 2, 0, 0, 0);
    const QImage ink = Ink(shown, cell);
    QString best;
    int bestDifference = 1 << 30;
    for (const QString& look : {QStringLiteral("plain"), QStringLiteral("bold"), QStringLiteral("italic")}) {
        QImage sample(cell.size(), QImage::Format_ARGB32_Premultiplied);
        sample.fill(Qt::white);
        {
            Graphics g(&sample);
            g.SetTextFont(list->TextFont());
            g.SetTextSize(list->TextSize());
            g.SetBold(look == QLatin1String("bold"));
            g.SetItalic(look == QLatin1String("italic"));
            g.SetForeColor(0x000000);
            g.DrawString(list->Cell(row, 0), 4, (cell.height() - g.TextHeight()) / 2 + g.TextAscent());
            g.Flush();
        }
        const int difference = InkDifference(ink, Ink(sample, sample.rect()));
        if (difference < bestDifference) {
            bestDifference = difference;
            best = look;
        }
    }
    return best;
}

// Whether the picture's opaque pixels are drawn at the start of the row.
bool ShowsPicture(MegaListbox* list, const QImage& shown, int row, const PicturePtr& picture) {
    const QImage expected = picture->ComposedImage().convertToFormat(QImage::Format_ARGB32);
    const QRect cell = list->CellRect(row, 0);
    const QPoint at(cell.x() + SessionWin::kRowPictureLeft, cell.y() + (cell.height() - expected.height()) / 2);
    const QImage drawn = shown.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            if (qAlpha(want) != 255) {
                continue;
            }
            ++opaque;
            if ((drawn.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (want & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return opaque > 0;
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

    WNDFTPUpload* upload = WNDFTPUpload::Get();
    upload->SetDefaultPort(server.port);
    upload->ShowWindow();
    upload->TXTServer->setText("127.0.0.1");
    upload->TXTName->setText("user");
    upload->TXTPass->setText("secret");
    upload->BBFTPDir_Action();
    SessionWin* w = SessionWin::Get();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/"; }));
    EXPECT_EQ(w->Title(), "127.0.0.1/");
    QStringList rows = Rows(w);
    rows.sort();
    EXPECT_EQ(rows, QStringList({"notes.txt", "www"}));
    EXPECT_TRUE(w->btnSelect->isEnabled()) << "the folder shown can be chosen";

    // A file row opens nothing and cannot be chosen.
    w->FileList->SetListIndex(RowOf(w, "notes.txt"));
    EXPECT_FALSE(w->btnSelect->isEnabled());
    w->OpenSelectedRow();
    qvtest::Pump(200);
    EXPECT_EQ(w->CurrentPath(), "/");

    w->FileList->SetListIndex(RowOf(w, "www"));
    w->OpenSelectedRow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/www"; }));
    EXPECT_EQ(Rows(w), QStringList({"site"})) << "hidden names never show";
    EXPECT_EQ(w->Title(), "127.0.0.1/www");

    w->FileList->SetListIndex(0);
    w->OpenSelectedRow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/www/site"; }));
    EXPECT_TRUE(Rows(w).isEmpty());
    w->UpButton_Action();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/www"; }));
    w->RootButton_Action();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/"; }));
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

// A server whose root holds no folder at all: with no row selected, Select
// chooses the folder shown, the root itself; pressed as the user presses it.
TEST_F(PublishTest, TheBrowserChoosesTheRootWhenNoFolderIsSelected) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    ftptest::WriteFile(server.root + "/index.html", "x");
    WNDFTPUpload* upload = WNDFTPUpload::Get();
    upload->SetDefaultPort(server.port);
    upload->ShowWindow();
    upload->TXTServer->setText("127.0.0.1");
    upload->TXTName->setText("user");
    upload->TXTPass->setText("secret");
    upload->TXTDir->setText("public_html");
    QTest::mouseClick(upload->BBFTPDir, Qt::LeftButton);
    SessionWin* w = SessionWin::Get();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/" && w->FileList->ListCount() == 1; }));
    EXPECT_EQ(w->FileList->ListIndex(), -1);
    ASSERT_TRUE(w->btnSelect->isEnabled()) << "Select is off at the root";
    QTest::mouseClick(w->btnSelect, Qt::LeftButton);
    EXPECT_EQ(upload->TXTDir->text(), "/");
    EXPECT_TRUE(qvtest::WaitUntil([] { return !SessionWin::Exists(); }));
}

// Folders in bold with the folder picture, links in italics with the folder
// picture, files plain with the file picture, as the list draws them; the
// list in the small system font, rows 20 high, columns the user may resize,
// both scroll bars.
TEST_F(PublishTest, BrowserRowsShowWhatEachItemIs) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    QDir root(server.root);
    root.mkpath("fold");
    ftptest::WriteFile(server.root + "/file", "x");
    ASSERT_TRUE(QFile::link(server.root + "/fold", server.root + "/link"));
    SessionWin* w = SessionWin::Get();
    w->Start("127.0.0.1", server.port, "user", "secret", false, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/"; }));
    MegaListbox* list = w->FileList;
    ASSERT_EQ(list->ListCount(), 3) << Rows(w).join(',').toStdString();
    EXPECT_EQ(list->TextFont(), "SmallSystem");
    EXPECT_EQ(list->RowHeight(), 20);
    EXPECT_TRUE(list->ColumnsResizable());
    EXPECT_TRUE(list->ScrollBarVertical());
    EXPECT_TRUE(list->ScrollBarHorizontal());
    list->DeselectAll();
    const QImage shown = list->RenderViewport();
    const PicturePtr folder = Resources::GetPNGPicture("small-folder.png");
    const PicturePtr file = Resources::GetPNGPicture("file-small.png");
    ASSERT_TRUE(folder && file);
    const struct {
        const char* name;
        const char* look;
        bool folderPicture;
    } rows[] = {{"fold", "bold", true}, {"link", "italic", true}, {"file", "plain", false}};
    for (const auto& r : rows) {
        const int row = RowOf(w, r.name);
        ASSERT_GE(row, 0) << r.name;
        EXPECT_EQ(LookOf(list, shown, row), r.look) << r.name;
        EXPECT_TRUE(ShowsPicture(list, shown, row, r.folderPicture ? folder : file)) << r.name;
        EXPECT_FALSE(ShowsPicture(list, shown, row, r.folderPicture ? file : folder)) << r.name;
    }
    // The link is a folder the user may choose.
    list->SetListIndex(RowOf(w, "link"));
    EXPECT_TRUE(w->btnSelect->isEnabled());
}

TEST_F(PublishTest, BrowserShowsALoginFailureInAnErrorSheet) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    SessionWin* w = SessionWin::Get();
    w->Start("127.0.0.1", server.port, "user", "wrong", false, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LastError() != nullptr; }));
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

// A server that goes down under the browser: the browser says so as soon as
// the system has closed the connection, and says so again for a press of
// Root Directory after it, never waiting for the server to time out (the
// time-out is longer than the test could wait).
TEST_F(PublishTest, TheBrowserSaysAtOnceThatTheServerHasGone) {
    for (const bool listing : {false, true}) {
        SCOPED_TRACE(listing ? "while a folder is listed" : "while idle");
        ftptest::PyFtpd server;
        ASSERT_NE(server.port, 0);
        QDir(server.root).mkpath("www");
        SessionWin* w = SessionWin::Get();
        w->Start("127.0.0.1", server.port, "user", "secret", false, nullptr);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/" && w->mySocket->IsIdle(); }));
        w->mySocket->Timeout(24 * 3600);
        bool timedOut = false;
        const auto previous = w->mySocket->OnTimedOut;
        w->mySocket->OnTimedOut = [&, previous](const FTPCommandPtr& c, const FTPResponsePtr& r) {
            timedOut = true;
            previous(c, r);
        };
        if (listing) {
            w->RootButton_Action();
        }
        server.Kill();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LastError() != nullptr; })) << "nothing was said";
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(w->LastError()->TitleField->text().toStdString(), "Connection Lost");
        EXPECT_TRUE(w->LastError()->isVisible());
        EXPECT_EQ(w->Progress(), nullptr) << "no progress sheet is left";

        // Pressed again after the message: told again, at once.
        w->LastError()->OKButton->click();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LastError() == nullptr; }));
        w->RootButton_Action();
        EXPECT_NE(w->LastError(), nullptr) << "Root Directory on a lost connection says nothing";
        if (w->LastError()) {
            EXPECT_EQ(w->LastError()->TitleField->text().toStdString(), "Connection Lost");
        }
        EXPECT_FALSE(timedOut);
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
}

// Work that lasts shows its progress sheet, and the sheet goes as the work
// ends (closed, never left hidden, where the window manager could hand it
// the keyboard); quick work shows none. A server stopped in the middle of a
// listing stalls it.
TEST_F(PublishTest, TheProgressSheetShowsForLastingWorkAndGoesWithIt) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    QDir(server.root).mkpath("www");
    SessionWin* w = SessionWin::Get();
    const auto previous = w->mySocket->OnListReceived;
    int listings = 0;
    w->mySocket->OnListReceived = [&, previous](const FTPListingPtr& listing, bool all) {
        ++listings;
        previous(listing, all);
    };
    w->Start("127.0.0.1", server.port, "user", "secret", false, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return listings == 1 && w->mySocket->IsIdle(); }));
    for (int i = 0; i < 5; ++i) {
        w->RootButton_Action();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return listings == 2 + i && w->mySocket->IsIdle(); }));
        EXPECT_EQ(w->Progress(), nullptr) << "a sheet outlived its work";
    }
    qvtest::Pump(SessionWin::kProgressShowsAfterMs + 100);
    EXPECT_EQ(w->Progress(), nullptr) << "a sheet showed for quick work after it had ended";

    server.Pause(true);
    w->RootButton_Action();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->Progress() && w->Progress()->isVisible(); }))
        << "a stalled listing shows no progress";
    EXPECT_FALSE(w->mySocket->IsIdle());
    const QPointer<ProgressWin> sheet = w->Progress();
    EXPECT_FALSE(sheet->TaskField->text().isEmpty()) << "the sheet says what is under way";
    server.Pause(false);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return listings == 7 && w->mySocket->IsIdle(); }));
    EXPECT_EQ(w->Progress(), nullptr);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return sheet.isNull(); })) << "the sheet is left hidden";
    EXPECT_EQ(w->CurrentPath(), "/");
}

// A server gone under the browser before the event loop has read its close
// (the system holds the connection's end, the browser has not yet turned):
// the first press of Root Directory says so itself, at once, whichever way
// the server went, and sends nothing; nothing more is said after it.
TEST_F(PublishTest, TheFirstPressAfterTheServerWentSaysSoAtOnce) {
    const struct {
        const char* way;
        std::function<void(ftptest::PyFtpd&)> end;
    } ways[] = {
        {"killed", [](ftptest::PyFtpd& s) { s.Kill(); }},
        {"stopped by a signal", [](ftptest::PyFtpd& s) { s.Terminate(); }},
        {"closing its connections", [](ftptest::PyFtpd& s) { s.CloseAll(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ftptest::PyFtpd server;
        ASSERT_NE(server.port, 0);
        SessionWin* w = SessionWin::Get();
        w->Start("127.0.0.1", server.port, "user", "secret", false, nullptr);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->CurrentPath() == "/" && w->mySocket->IsIdle(); }));
        w->mySocket->Timeout(24 * 3600);
        qintptr fd = -1;
        for (const QSslSocket* control : w->mySocket->findChildren<QSslSocket*>()) {
            if (control->state() == QAbstractSocket::ConnectedState) {
                fd = control->socketDescriptor();
            }
        }
        ASSERT_GE(fd, 0);
        way.end(server); // waits for the server's end without turning the event loop
        // The system has the connection's end; the event loop has not read
        // it (nothing here turns it).
        pollfd end{int(fd), POLLRDHUP, 0};
        const QDeadlineTimer hang(qvtest::kHangMs);
        while (!(::poll(&end, 1, 10) == 1 && (end.revents & POLLRDHUP)) && !hang.hasExpired()) {
        }
        ASSERT_TRUE(end.revents & POLLRDHUP) << "the system never ended the connection";
        ASSERT_TRUE(w->mySocket->IsConnected()) << "the event loop read the close first";
        ASSERT_EQ(w->LastError(), nullptr);

        w->RootButton_Action();
        ASSERT_NE(w->LastError(), nullptr) << "the first press said nothing";
        ErrorWin* told = w->LastError();
        EXPECT_EQ(told->TitleField->text().toStdString(), "Connection Lost");
        EXPECT_EQ(told->MessageField->text().toStdString(),
                  "The server closed the connection. Close this window and browse again to connect anew.");
        EXPECT_FALSE(w->mySocket->IsConnected());
        EXPECT_TRUE(w->mySocket->IsIdle());
        // The close the system held is not told again once the loop turns.
        qvtest::Pump(50);
        EXPECT_EQ(w->LastError(), told);
        EXPECT_EQ(w->Progress(), nullptr);
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
}
