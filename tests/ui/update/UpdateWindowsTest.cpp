// The outcome of a check (messages, the new-version window, skipped versions,
// "Last_Update_Check") and the download window end to end: a signed archive
// from the real server installed into a fake prefix, and every way it must
// refuse, leaving the prefix as it was.

#include "UpdateWindowsSupport.h"

#include "FileSizeLimit.h"
#include "Session.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "UrlCatcher.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/update/OnOpenVersionCheck.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "update/UpdateFetcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace updatetest;

namespace {

// Drives the update windows against the test server and checks what the user is told and what is
// left on disk. Outcome records each message box request in messages and replies with answer, so a
// test sets answer before the step that may ask. Download builds on it with a fake installed copy
// whose digest is taken before the test, so that a refusal is proved by an equal digest. RunCheck
// and Run wait for a check or a download to end, and the test then reads messages, the windows
// through Peek and the folders.
class Outcome : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        // The checks compare against this version: a served 2.2.0 is up to date, a served 2.3B is
        // new.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0"));
        // The handler reads answer at the moment of each request, so a test can change the reply
        // between two steps.
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r;
            return answer;
        });
    }
    void TearDown() override {
        // The handler holds this fixture's address, so it is taken out before the fixture goes
        // away.
        session.AnswerMessages(nullptr);
        CloseUpdateWindows();
        UpdateTest::TearDown();
    }
    // Runs a check as the launch (false) or the menu (true) starts it.
    void RunCheck(bool fromMenu) {
        // The stamp is set back to zero so that only this check can end the wait below. Without it
        // a second RunCheck in one test would return at once on the stamp of the first.
        Preferences::SetDoubleValue(QStringLiteral("Last_Update_Check"), 0);
        OnOpenVersionCheck::Start(fromMenu, Source());
        // ASSERT_TRUE compiles only in a function that returns void; Run in the Download fixture
        // returns a QString and has to use EXPECT_TRUE.
        ASSERT_TRUE(
            qvtest::WaitUntil([] { return Preferences::DoubleValue(QStringLiteral("Last_Update_Check"), 0) > 0; }));
    }
    // Requests in the order they came. Tests clear the list between steps so that its size counts
    // one step alone.
    QList<Dialogs::MessageRequest> messages;
    // Cancel declines what a message offers, so no product page is opened unless a test sets
    // Action.
    Dialogs::Button answer = Dialogs::Button::Cancel;
};

// The steps build on one another: the skip recorded for 2.3b is what keeps the later launch check
// silent, and removing the description at the end makes the last two checks fail.
TEST_F(Outcome, WhatEachStarterShows) {
    // Replaces the served description. The .dmg address stands first and the zip ends in capitals,
    // so picking the zip shows that neither list order nor letter case decides.
    auto serve = [](const QString& version) {
        Description(QStringLiteral("pads/quorvanePAD.plist"), version,
                    {QStringLiteral("--notes"), QStringLiteral("All new"), QStringLiteral("--url"),
                     QStringLiteral("https://e/q.dmg"), QStringLiteral("--url"), QStringLiteral("https://e/q.ZIP")});
    };
    QDir().mkpath(Peer::Get().Root() + QStringLiteral("/pads"));

    serve(QStringLiteral("2.2.0"));
    RunCheck(false);
    EXPECT_TRUE(messages.isEmpty()) << "the launch check is silent";
    // The launch check added no message, so the single one counted here comes from the menu check.
    RunCheck(true);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].message, "Your copy is up to date!");
    EXPECT_EQ(messages[0].explanation, "Quorvane 2.2.0 is currently the newest version available.");

    messages.clear();
    // Served with a capital B but expected as 2.3b in the window's text and in the preference
    // name, so the version is lowered before either is made.
    serve(QStringLiteral("2.3B"));
    RunCheck(false);
    WNDCheckNew* w = WNDCheckNew::Peek();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->StaticText1->text(), "A new version of Quorvane is available");
    EXPECT_EQ(w->TxtINfo->text(),
              "Quorvane 2.3b is now available (you have 2.2.0). Would you like to download it now?");
    EXPECT_EQ(w->EditField1->toPlainText(), "All new");
    EXPECT_EQ(w->DownloadUrl(), "https://e/q.ZIP") << "a .zip before any .dmg";
    w->PBSkipThisVersion_Action();
    // Lets the window's pending events run, so that the next Peek sees only what the next check
    // opened.
    qvtest::Pump(20);
    EXPECT_TRUE(Preferences::BooleanValue(QStringLiteral("SkipVersion-2.3b"), false));

    RunCheck(false);
    EXPECT_EQ(WNDCheckNew::Peek(), nullptr) << "a skipped version stays silent at launch";
    RunCheck(true);
    // Fatal on failure because the next line calls through the pointer.
    ASSERT_NE(WNDCheckNew::Peek(), nullptr) << "but is offered when asked for";
    WNDCheckNew::Peek()->PBRemindMeLater_Action();
    qvtest::Pump(20);

    // A failed check tells only when asked for and still counts as a check.
    QFile::remove(Peer::Get().Root() + QStringLiteral("/pads/quorvanePAD.plist"));
    // That a failed check counts is shown by RunCheck itself, whose wait ends only once the stamp
    // is written.
    RunCheck(false);
    EXPECT_TRUE(messages.isEmpty());
    RunCheck(true);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].message, "An error occurred while trying to check for updates");
    EXPECT_TRUE(WNDCheckNew::Peek() == nullptr);
}

TEST_F(Outcome, TheDownloadChoice) {
    // The first .zip in the list wins, then a .dmg in either letter case, returned as it was
    // written. In the third row the address ends in ?x=1 and not in .zip, so nothing is chosen and
    // the result is empty, as for an empty list.
    const std::pair<QStringList, const char*> cases[] = {
        {{"https://e/a.dmg", "https://e/b.zip", "https://e/c.zip"}, "https://e/b.zip"},
        {{"https://e/a.DMG", "https://e/b.tgz"}, "https://e/a.DMG"},
        {{"https://e/a.zip?x=1", "https://e/b.tgz"}, ""},
        {{}, ""},
    };
    for (const auto& [urls, chosen] : cases) {
        EXPECT_EQ(OnOpenVersionCheck::ChooseDownload(urls), QString::fromUtf8(chosen)) << urls.join(' ').toStdString();
    }
}

class Download : public Outcome {
protected:
    void SetUp() override {
        Outcome::SetUp();
        // The prefix has this folder to itself, so that whatever an install leaves next to it
        // shows up in Beside.
        base = qvtest::Home() + QStringLiteral("/apps");
        prefix = base + QStringLiteral("/quorvane");
        MakePrefix(prefix, QStringLiteral("2.2.0"));
        // Must follow MakePrefix and come before any download, as the tests compare the prefix
        // with it afterwards.
        before = Digest(prefix);
        installTo = prefix;
        // Records the program path handed over for the relaunch. While updateFile is empty, no
        // update has been handed over.
        session.Slots().setUpdateFile = [this](const QString& f) { updateFile = f; };
    }
    // Runs the download window on an address until it is ready or gone; the
    // server answers unless the case says otherwise, so only a hang reaches
    // the time-out.
    QString Run(const QString& path, int timeOutMs = qvtest::kHangMs) {
        WNDDownloadUpdate* w = WNDDownloadUpdate::Get();
        // Set before GetFile, which starts the transfer.
        w->SetTimeOutMs(timeOutMs);
        // The announced version is 2.3.0 whatever the archive holds, and the example.com page is
        // the one a refusal offers to open.
        w->GetFile(Peer::Get().Url(path), QStringLiteral("https://example.com/product"), QStringLiteral("2.3.0"),
                   Source(installTo));
        // A window that is gone counts as an end too. Peek is tested first so that StageName is
        // not called on null.
        EXPECT_TRUE(qvtest::WaitUntil(
            [] { return !WNDDownloadUpdate::Peek() || WNDDownloadUpdate::Peek()->StageName() == "ready"; }));
        // If the wait ran out, this is the stage the window was stuck in, so the caller's failed
        // comparison names it.
        return WNDDownloadUpdate::Peek() ? WNDDownloadUpdate::Peek()->StageName() : QStringLiteral("closed");
    }
    // Hidden entries are listed as well, so a leftover folder whose name starts with a dot is not
    // missed.
    QStringList Beside() const { return QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    // Looks one level down, since each download sits in a subfolder of the download folder. An
    // empty subfolder adds nothing to the list.
    QStringList Downloads() const {
        const QString folder = WNDCheckNew::DownloadFolder();
        QStringList all;
        for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            all += QDir(folder + QLatin1Char('/') + sub).entryList(QDir::Files | QDir::Hidden);
        }
        return all;
    }
    QString base, prefix, updateFile;
    QString installTo; // the prefix the download replaces
    QByteArray before;
};

TEST_F(Download, ASignedArchiveIsInstalledAndTheRelaunchAsked) {
    Archive(QStringLiteral("good.zip"), QStringLiteral("2.3.0"), {QStringLiteral("--top"), QStringLiteral("q")});
    Sign(QStringLiteral("good.zip"));
    // Two redirects are followed; the next test asks for five and is refused.
    EXPECT_EQ(Run(QStringLiteral("/redirect/2/good.zip")), "ready");
    EXPECT_TRUE(messages.isEmpty());
    // The path is reported with symbolic links resolved, so the prefix is resolved the same way
    // before comparing.
    EXPECT_EQ(updateFile, QFileInfo(prefix).canonicalFilePath() + QStringLiteral("/bin/quorvane"));
    QFile v(prefix + QStringLiteral("/share/quorvane/version"));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "2.3.0\n");
    // Only the prefix is left: neither the unpacked files nor the replaced copy stays beside it.
    EXPECT_EQ(Beside(), QStringList{"quorvane"});
    WNDDownloadUpdate* w = WNDDownloadUpdate::Peek();
    EXPECT_EQ(w->PBMainButton->text(), "Install and Relaunch");
    EXPECT_TRUE(w->txtTransfer->isHidden());
    EXPECT_TRUE(Downloads().isEmpty()) << "the archive is not kept";
}

TEST_F(Download, NothingIsUnpackedWithoutAValidSignature) {
    UrlCatcher browser;
    Archive(QStringLiteral("flipped.zip"), QStringLiteral("2.3.0"));
    Sign(QStringLiteral("flipped.zip"));
    {
        // Changed after signing, so the signature no longer fits. The inner block closes the file,
        // which writes the byte out before the server sends it.
        QFile f(Peer::Get().Root() + QStringLiteral("/flipped.zip"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(40);
        char c = 0;
        f.getChar(&c);
        // getChar moved the position on to 41, so it goes back to overwrite the byte just read.
        // Flipping the lowest bit always changes the byte, for example 0x41 to 0x40, and keeps the
        // file's length.
        f.seek(40);
        f.putChar(char(c ^ 0x01));
    }
    Archive(QStringLiteral("otherkey.zip"), QStringLiteral("2.3.0"));
    Sign(QStringLiteral("otherkey.zip"), true);
    Archive(QStringLiteral("unsigned.zip"), QStringLiteral("2.3.0"));
    Archive(QStringLiteral("badsig.zip"), QStringLiteral("2.3.0"));
    RawFile(QStringLiteral("badsig.zip.sig"), "not base64 at all!\n");
    Archive(QStringLiteral("older.zip"), QStringLiteral("2.3.0"));
    Sign(QStringLiteral("older.zip"));
    Archive(QStringLiteral("hugesig.zip"), QStringLiteral("2.3.0"));
    // 10000 letters A are well-formed Base64 for 7500 bytes, so this case turns on size, unlike
    // the unreadable text of badsig.
    RawFile(QStringLiteral("hugesig.zip.sig"), QByteArray(10000, 'A'));

    // older.zip carries a good signature; its four paths are refused for the way the server
    // delivers it.
    const char* paths[] = {"/flipped.zip",          "/otherkey.zip",       "/unsigned.zip",
                           "/badsig.zip",           "/insecure/older.zip", "/redirect/5/older.zip",
                           "/status/500/older.zip", "/declared/older.zip", "/hugesig.zip"};
    for (const char* path : paths) {
        messages.clear();
        // Accepts the offer to open the product page, which the count after the loop relies on.
        answer = Dialogs::Button::Action;
        EXPECT_EQ(Run(QString::fromUtf8(path)), "closed") << path;
        ASSERT_EQ(messages.size(), 1) << path;
        EXPECT_TRUE(messages[0].message.startsWith("The application can not be installed")) << path;
        EXPECT_EQ(Digest(prefix), before) << path;
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << path;
        EXPECT_TRUE(Downloads().isEmpty()) << path << ": the partial download is deleted";
        EXPECT_EQ(updateFile, QString());
    }
    // One page for each of the nine refused paths.
    EXPECT_EQ(browser.urls.size(), int(std::size(paths)));
    // value(0) gives an empty address on an empty list, so a miss fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(browser.urls.value(0), QUrl("https://example.com/product"));
}

// The download's reasons are looked up when the failure happens, so an
// installed translation reaches the explanation the window shows.
TEST_F(Download, TheReasonShownFollowsTheInstalledTranslation) {
    Archive(QStringLiteral("unsigned.zip"), QStringLiteral("2.3.0"));
    Localization::InstallTranslations(QString(), {{QStringLiteral("UpdateFetcher.kNoSignatureOnServer"),
                                                   QStringLiteral("Das Update hat keine Signatur auf dem Server.")}});
    // The stage is kept so that the translations can be cleared before the ASSERT below, which
    // could leave the test early and pass them on to later tests.
    const QString stage = Run(QStringLiteral("/unsigned.zip"));
    Localization::ClearTranslations();
    EXPECT_EQ(stage, "closed");
    ASSERT_EQ(messages.size(), 1);
    // The reason is the last paragraph of the explanation, set off by a blank line.
    EXPECT_TRUE(messages[0].explanation.endsWith(QStringLiteral("\n\nDas Update hat keine Signatur auf dem Server.")))
        << messages[0].explanation.toStdString();
    EXPECT_EQ(Digest(prefix), before);
}

TEST_F(Download, WhatIsNeverDownloadedOrNeverInstalled) {
    UrlCatcher browser;
    // A disk image is never opened; a prefix under /usr or a shared one is never
    // touched; an archive announcing another version is refused after unpacking.
    Archive(QStringLiteral("q.dmg"), QStringLiteral("2.3.0"));
    // Made and signed like the accepted archives, so the .dmg ending is what sets it apart.
    Sign(QStringLiteral("q.dmg"));
    EXPECT_EQ(Run(QStringLiteral("/q.dmg")), "closed");
    ASSERT_EQ(messages.size(), 1);

    // The signature is good, but the archive holds 2.4.0 while Run announces 2.3.0.
    Archive(QStringLiteral("v24.zip"), QStringLiteral("2.4.0"));
    Sign(QStringLiteral("v24.zip"));
    messages.clear();
    EXPECT_EQ(Run(QStringLiteral("/v24.zip")), "closed");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].explanation.contains("not the version 2.3.0 announced"))
        << messages[0].explanation.toStdString();
    EXPECT_EQ(Digest(prefix), before);
    EXPECT_EQ(Beside(), QStringList{"quorvane"});

    for (const QString& other : {QStringLiteral("/usr"), qvtest::Home()}) {
        // Run passes this on as the copy to replace. The archive is a good one, so the place is
        // the only ground for refusing.
        installTo = other;
        messages.clear();
        Archive(QStringLiteral("good.zip"), QStringLiteral("2.3.0"));
        Sign(QStringLiteral("good.zip"));
        EXPECT_EQ(Run(QStringLiteral("/good.zip")), "closed") << other.toStdString();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(Downloads().isEmpty());
    }
    EXPECT_TRUE(browser.urls.isEmpty()) << "the offer was declined each time";
}

TEST_F(Download, AStalledServerEndsWithTheTimeOutMessage) {
    Archive(QStringLiteral("slow.zip"), QStringLiteral("2.3.0"));
    Sign(QStringLiteral("slow.zip"));
    // 600 ms replaces the long limit that Run passes by default, so the window's own time-out ends
    // the stall.
    EXPECT_EQ(Run(QStringLiteral("/stallbody/slow.zip"), 600), "closed");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].message, "The operation has timed out");
    EXPECT_TRUE(Downloads().isEmpty());
    EXPECT_EQ(Digest(prefix), before);
}

TEST_F(Download, AFullDiskLeavesNothingBehind) {
    // Full while the archive arrives, and full while it is unpacked.
    Archive(QStringLiteral("big.zip"), QStringLiteral("2.3.0"), {QStringLiteral("--big"), QStringLiteral("4000000")});
    Sign(QStringLiteral("big.zip"));
    const qint64 archiveSize = QFileInfo(Peer::Get().Root() + QStringLiteral("/big.zip")).size();
    // Half the archive's size stops the transfer; 100000 bytes above it lets the archive arrive
    // whole and stops a larger file unpacked from it. For an archive of 200000 bytes the limits
    // would be 100000 and 300000.
    for (const qint64 room : {archiveSize / 2, archiveSize + 100000}) {
        messages.clear();
        {
            // Kept to this inner block so that the limit covers the download alone and not the
            // checks after it.
            qvtest::FileSizeLimit full{rlim_t(room)};
            EXPECT_EQ(Run(QStringLiteral("/big.zip")), "closed") << room;
        }
        ASSERT_FALSE(messages.isEmpty()) << room;
        EXPECT_TRUE(messages.last().message.startsWith("The application can not be installed")) << room;
        // Each stage names its cause: past the size the system lets the
        // program write, the archive or the file unpacked from it.
        QStringList shown;
        // More than one message may come, so the cause is looked for in all of them together,
        // while the last must be the refusal.
        for (const Dialogs::MessageRequest& m : messages) {
            shown << m.message + QStringLiteral("\n") + m.explanation;
        }
        const QString all = shown.join(QStringLiteral("\n--\n"));
        EXPECT_TRUE(all.contains(QStringLiteral("would be larger than the system lets"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("disk full?"))) << all.toStdString();
        EXPECT_EQ(Digest(prefix), before) << room;
        EXPECT_EQ(Beside(), QStringList{"quorvane"}) << room;
        EXPECT_TRUE(Downloads().isEmpty()) << room;
        EXPECT_EQ(updateFile, QString());
    }
}

// The download folder's disk full while the archive arrives: the window's
// message names that disk by its folder, not a network error number or a
// guess.
TEST_F(Download, AFullDiskIsNamedByItsFolderInTheMessage) {
    Archive(QStringLiteral("big.zip"), QStringLiteral("2.3.0"), {QStringLiteral("--big"), QStringLiteral("4000000")});
    Sign(QStringLiteral("big.zip"));
    const qint64 archiveSize = QFileInfo(Peer::Get().Root() + QStringLiteral("/big.zip")).size();
    const QString folder = WNDCheckNew::DownloadFolder();
    // The small disk and the expected text are both built from this path.
    ASSERT_FALSE(folder.isEmpty());
    {
        // The download folder on a disk of its own, with room for half the archive.
        qvtest::SmallDisk disk(folder, archiveSize / 2);
        // Without a disk of its own the folder would have room enough and the case would prove
        // nothing.
        ASSERT_TRUE(disk.Mounted());
        messages.clear();
        EXPECT_EQ(Run(QStringLiteral("/big.zip")), "closed");
        ASSERT_FALSE(messages.isEmpty());
        const QString explanation = messages.last().explanation;
        EXPECT_TRUE(messages.last().message.startsWith("The application can not be installed"));
        // Stops at "update-" because the rest of the subfolder's name is not known here; the end
        // of the sentence is checked separately.
        const QString named = QStringLiteral("The disk that holds the folder “") + folder + QStringLiteral("/update-");
        EXPECT_TRUE(explanation.contains(named)) << explanation.toStdString();
        EXPECT_TRUE(explanation.contains(QStringLiteral("” is full."))) << explanation.toStdString();
        // The bare question mark rules out a cause worded as a guess.
        for (const char* unknown : {"Unknown error", "Maybe", "?", "error 1"}) {
            EXPECT_FALSE(explanation.contains(QLatin1String(unknown))) << explanation.toStdString();
        }
        EXPECT_EQ(Digest(prefix), before);
        EXPECT_EQ(updateFile, QString());
    }
}

TEST_F(Download, CancelWhileUnpackingStopsTheWorkerAndIgnoresItsReport) {
    Archive(QStringLiteral("good.zip"), QStringLiteral("2.3.0"));
    Sign(QStringLiteral("good.zip"));
    // Run is not used here, as it returns only when the window is ready or gone and this test has
    // to step in between.
    WNDDownloadUpdate* w = WNDDownloadUpdate::Get();
    w->GetFile(Peer::Get().Url(QStringLiteral("/good.zip")), QStringLiteral("https://e/p"), QStringLiteral("2.3.0"),
               Source(prefix));
    ASSERT_TRUE(qvtest::WaitUntil([w] { return w->StageName() == "unpacking"; }));
    w->PBMainButton_Action();
    // Gives a late report from the worker time to arrive; if it were heeded, updateFile would be
    // set.
    qvtest::Pump(500);
    EXPECT_EQ(WNDDownloadUpdate::Peek(), nullptr);
    EXPECT_EQ(updateFile, QString());
    EXPECT_EQ(Digest(prefix), before);
    // Waited for and not checked once, because the worker may still be clearing its files after
    // the window has gone.
    EXPECT_TRUE(qvtest::WaitUntil([this] { return Beside() == QStringList{"quorvane"}; }))
        << Beside().join(' ').toStdString();
}

TEST_F(Download, GetUpdateOffersTheProductPageWhenThisCopyCannotBeReplaced) {
    UrlCatcher browser;
    WNDCheckNew* w = WNDCheckNew::Get();
    // Fills the window directly, without a check. /usr stands for a copy that may not be replaced,
    // so good.zip is not fetched and need not be served.
    w->NewVersion(QStringLiteral("2.3.0"), QStringLiteral("notes"), QStringLiteral("https://example.com/product"),
                  Peer::Get().Url(QStringLiteral("/good.zip")), Source(QStringLiteral("/usr")));
    // Set before the button is pressed, since the question is asked and answered inside that call.
    answer = Dialogs::Button::Action;
    w->PBGetUpdate_Action();
    qvtest::Pump(20);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].explanation.contains("package manager"));
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl("https://example.com/product")});
    EXPECT_NE(WNDCheckNew::Peek(), nullptr) << "the window stays open";
    EXPECT_EQ(WNDDownloadUpdate::Peek(), nullptr);
}

} // namespace
