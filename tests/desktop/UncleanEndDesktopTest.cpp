// A start after an unclean end on a real desktop: the main window comes up at
// once, and the check's window in front of it, framed by the window manager,
// active, its texts whole, its bar moving while the check reads the file; a
// click on the main window leaves it in front, owned by that window. The
// Escape key pressed on the X server cancels the check and takes the window
// away; the lock then still says "open", so the next start checks again.

#include "Context.h"
#include "Session.h"
#include "TestSupport.h"
#include "TextFit.h"
#include "X11Probe.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "db/BackgroundCheck.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/Window.h"
#include "widgets/shell/MenuBar1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace {

QString UncleanDesktopFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

// The check's thread held after its 200th page until released.
struct ReadingGate {
    std::mutex mutex;
    std::condition_variable open;
    bool held = false;
    bool released = false;
    void Hold(qint64 reads) {
        if (reads != 200) {
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        open.wait(lock, [this] { return released; });
    }
    bool Held() {
        const std::lock_guard<std::mutex> lock(mutex);
        return held;
    }
    // Never leaves the check's thread waiting (an assertion that ends the
    // test early).
    ~ReadingGate() { Release(); }
    void Release() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        open.notify_all();
    }
};

QWidget* ShownCheckWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("DatabaseCheckProgress") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

TEST(UncleanEndDesktop, TheCheckRunsInFrontOfAWorkingMainWindowAndEscapeCancelsIt) {
    qvtest::Session session;
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "the desktop tests run on X11 with a window manager: scripts/desktop-session";
    X11Probe probe;
    ASSERT_TRUE(probe.Connected()) << "no X server at DISPLAY";
    EXPECT_TRUE(Preferences::Load().ok());
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    EXPECT_TRUE(Preferences::Save().ok());
    // The start that follows reads them afresh.
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    QStringList messages;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        messages << r.message;
        return Dialogs::Button::Cancel;
    });
    // A file of some thousand pages, left open by the copy before.
    QDir().mkpath(UncleanDesktopFolder());
    {
        RankDB db;
        db.inHibitMsgBox = true;
        db.NewDB(QStringLiteral("Ostrelle"), UncleanDesktopFolder());
        db.CloseDB();
    }
    const QString file = QDir(UncleanDesktopFolder()).filePath(QStringLiteral("Ostrelle"));
    qvtest::SqliteQuery(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                                             "i<40000) INSERT INTO checks (keywordId,found,urlId,seId,rank,title,"
                                             "foundurl,dateChecked) SELECT i%300,0,999,1,i%100,printf('title %d',i),"
                                             "printf('http://other.test/%d',i),'2012-03-01 11:15:39' FROM n;"
                                             "PRAGMA wal_checkpoint(TRUNCATE);"));
    const QString lockFile = InstanceLock::FilePath(UncleanDesktopFolder());
    {
        QFile lock(lockFile);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("open\n");
    }
    auto* app = new App();
    ReadingGate gate;
    app->SetCheckPageRead([&gate](qint64 reads) { gate.Hold(reads); });
    app->SetMenuBar(session.MenuBar());
    app->Register();
    session.AtEnd([app] { delete app; });
    session.EndsRankDB();
    QTimer::singleShot(0, app, [app] { app->Open(); });
    ASSERT_TRUE(qvtest::WaitUntil([] { return ShownCheckWindow() != nullptr; }));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return gate.Held(); }));
    WNDMain* main = WNDMain::Peek();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(probe.SettledFrame(main)) << "the main window was not framed";

    QWidget* window = ShownCheckWindow();
    ASSERT_TRUE(probe.SettledFrame(window)) << "the check's window was not framed";
    const QList<X11Probe::WindowId> stacking = probe.Stacking();
    ASSERT_FALSE(stacking.isEmpty());
    EXPECT_EQ(stacking.last(), X11Probe::Id(window)) << "not in front";
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(window); }))
        << "not the active window";
    EXPECT_EQ(probe.Name(X11Probe::Id(window)), window->windowTitle());
    const QList<TextFit::Overflow> clipped = TextFit::Sweep(window);
    EXPECT_TRUE(clipped.isEmpty()) << qPrintable(TextFit::Describe(clipped));
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("DatabaseCheckBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return bar->value() > 0; })) << "the bar does not move";

    // The user clicks the main window's title bar, beside the check's window:
    // the main window is active, and the check's window, which it owns, stays
    // in front of it, its progress and its Cancel in sight.
    const X11Probe::WindowId mainId = X11Probe::Id(main);
    const X11Probe::WindowId checkId = X11Probe::Id(window);
    EXPECT_EQ(probe.TransientFor(checkId), mainId) << "the main window does not own the check's window";
    const std::optional<QRect> mainFrame = probe.SettledFrame(main);
    const std::optional<QRect> checkFrame = probe.SettledFrame(window);
    ASSERT_TRUE(mainFrame && checkFrame);
    const auto clickTitle = [&](const QRect& frame, X11Probe::WindowId id, const QRect& avoid) {
        const int y = frame.top() + probe.FrameExtents(id).top() / 2;
        for (int x = frame.left() + 40; x < frame.right() - 40; x += 40) {
            if (!avoid.contains(QPoint(x, y))) {
                return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")),
                                          {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                           QStringLiteral("click"), QStringLiteral("1")}) == 0;
            }
        }
        return false;
    };
    ASSERT_GE(probe.FrameExtents(mainId).top(), 10) << "the main window has no title bar to click";
    ASSERT_TRUE(clickTitle(*mainFrame, mainId, *checkFrame)) << "no free spot on the main window's title bar";
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == mainId; }))
        << "the click did not reach the main window";
    qvtest::Pump(50);
    const QList<X11Probe::WindowId> afterClick = probe.Stacking();
    EXPECT_GT(afterClick.indexOf(checkId), afterClick.indexOf(mainId)) << "the check's window fell behind";
    // The keyboard goes back to the check's window by a click on its title.
    ASSERT_TRUE(clickTitle(*checkFrame, checkId, QRect()));
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == checkId; }));

    // Escape, as the keyboard gives it to the active window.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")),
                                 {QStringLiteral("key"), QStringLiteral("Escape")}),
              0);
    EXPECT_TRUE(qvtest::WaitUntil([] { return ShownCheckWindow() == nullptr; })) << "Escape left it up";
    gate.Release();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return app->RunningCheck() == nullptr; }));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" / ")).toStdString();
    app->Quit(0);
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QByteArray("open\n")) << "a cancelled check is due again";

    session.End();
}
