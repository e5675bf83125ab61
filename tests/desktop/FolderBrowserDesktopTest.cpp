// The FTP folder browser on the desktop against a real pyftpdlib server:
// Root Directory pressed by keys again and again, each listing waited for,
// and the browser keeps the keyboard throughout, for the X server and for
// Qt (no progress sheet, shown or hidden, takes it), so the keys after it
// still work.

#include "DesktopFixture.h"
#include "XKeys.h"

#include "ftp/FTPSocket.h"
#include "ui/publish/SessionWin.h"
#include "widgets/lists/MegaListbox.h"

#include <QDir>
#include <QToolButton>

TEST_F(Desktop, TheFolderBrowserKeepsTheKeyboardThroughManyRootDirectoryPresses) {
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    QDir(server.root).mkpath("www");
    QDir(server.root).mkpath("docs");
    SessionWin* w = SessionWin::Get();
    int listings = 0;
    const auto previous = w->mySocket->OnListReceived;
    w->mySocket->OnListReceived = [&, previous](const FTPListingPtr& listing, bool all) {
        ++listings;
        previous(listing, all);
    };
    w->Start("127.0.0.1", server.port, "user", "secret", false, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return listings == 1 && w->mySocket->IsIdle(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, qvtest::kHangMs));
    ASSERT_TRUE(xkeys::ActivateForKeys(w));
    ASSERT_TRUE(xkeys::TabTo(w->RootButton));
    const auto holder = [] {
        QWidget* active = QApplication::activeWindow();
        return active ? active->metaObject()->className() + std::string(" \"") + active->windowTitle().toStdString() +
                            "\" " + std::to_string(active->width()) + "x" + std::to_string(active->height())
                      : std::string("no window");
    };
    for (int press = 0; press < 30; ++press) {
        SCOPED_TRACE(press);
        xkeys::Press("space");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return listings == 2 + press && w->mySocket->IsIdle(); }))
            << "the listing never came: " << holder();
        EXPECT_EQ(w->Progress(), nullptr) << "a progress sheet outlived its listing";
        ASSERT_TRUE(qvtest::WaitUntil([&] { return xkeys::KeysGoTo(w) && w->RootButton->hasFocus(); }))
            << "the browser lost the keyboard to " << holder();
    }
    // The keys still work: Tab to the folders, Down selects the first.
    ASSERT_TRUE(xkeys::TabTo(w->FileList));
    xkeys::Press("Down");
    EXPECT_TRUE(qvtest::WaitUntil([&] { return w->FileList->ListIndex() == 0; })) << holder();
    w->CloseWindowNow();
}
