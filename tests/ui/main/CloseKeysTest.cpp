// The keys that close windows, offscreen: Escape closes Check Rankings while
// no check runs (never during one) and Preferences; every window but the main
// one that is not modal carries the menu bar's shortcuts and is closed by
// Close Window (Ctrl+W), whether or not it binds the command itself.

#include "../../check/FakeEngine.h"
#include "MainFixture.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/windows/AboutWindow.h"
#include "widgets/base/MenuItem.h"
#include "widgets/shell/MenuAccessors.h"

#include <QPushButton>

namespace {

TEST_F(MainFixture, EscapeClosesCheckRankingsOnlyWhileNoCheckRunsAndPreferences) {
    for (const char* key :
         {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay", "Random_Seconds_Connection_Delay"}) {
        Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
    }
    FakeEngine engine;
    for (int i = 0; i < 51; ++i) {
        // The first never answers: the check runs until it is stopped.
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {i == 0 ? QStringLiteral("silent") : QStringLiteral("Filler %1").arg(i),
                          engine.Template(i == 0 ? QStringLiteral("silent") : QStringLiteral("filler")),
                          QStringLiteral("Test"), FakeEngine::Expression()});
    }
    db()->CommitDB();
    Seed();
    db()->CommitDB();
    WNDMain* w = Open();
    Select(w, alpha);

    w->CheckRankings();
    ASSERT_TRUE(WNDCheckRank::Exists());
    WNDCheckRank* check = WNDCheckRank::Get();
    check->Checker->SocketTimeoutMs = qvtest::kHangMs;
    check->SelectAllEngines(false);
    check->SetEngineTicked(db()->GetSearchEngineIDForName(QStringLiteral("silent")), true);
    check->CheckRankings();
    ASSERT_TRUE(check->isChecking);
    QTest::keyClick(check, Qt::Key_Escape);
    qvtest::Pump(50);
    EXPECT_TRUE(WNDCheckRank::Exists()) << "Escape closed the window while its check ran";
    EXPECT_TRUE(check->isChecking);
    EXPECT_TRUE(messages.isEmpty()) << "Escape asked to stop the check: " << qPrintable(messages.join('|'));
    QTest::mouseClick(check->BTNCheck, Qt::LeftButton); // Stop
    ASSERT_FALSE(check->isChecking);
    QTest::keyClick(check, Qt::Key_Escape);
    EXPECT_TRUE(qvtest::WaitUntil([] { return !WNDCheckRank::Exists(); }));

    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(0);
    QTest::keyClick(prefs, Qt::Key_Escape);
    EXPECT_TRUE(qvtest::WaitUntil([] { return !WNDPreferences::Exists(); }));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainFixture, CloseWindowClosesEveryWindowButTheMainOne) {
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    MenuItem* close = MenuAccess::Find(QStringLiteral("FileClose"));
    ASSERT_NE(close, nullptr);
    struct Case {
        const char* name;
        std::function<Window*()> open;
    };
    const Case cases[] = {
        {"Preferences",
         [] {
             WNDPreferences* p = WNDPreferences::Get();
             p->Show(1);
             return p;
         }},
        {"Check Rankings",
         [w]() -> Window* {
             w->CheckRankings();
             if (WNDUpdateSearchEngines* offer = WNDUpdateSearchEngines::Peek()) {
                 return offer; // too few engines: the definitions update is offered instead
             }
             return WNDCheckRank::Exists() ? WNDCheckRank::Get() : nullptr;
         }},
        {"Competitors Analysis",
         [this] {
             WNDCompareGraph* c = WNDCompareGraph::Get();
             c->Showme(alpha);
             return c;
         }},
        {"About",
         [] {
             AboutWindow* a = AboutWindow::Get();
             a->ShowWindow();
             return a;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Window> shown = c.open();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->isVisible());
        // The window answers the bar's shortcuts while it has the keyboard.
        EXPECT_TRUE(shown->actions().contains(close->Action()));
        QApplication::setActiveWindow(shown);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == shown; }));
        // (About's own handler answers "not handled" once it has closed.)
        app->DoMenuCommand(QStringLiteral("FileClose"));
        EXPECT_TRUE(qvtest::WaitUntil([&] { return shown.isNull() || !shown->isVisible(); }));
        EXPECT_TRUE(w->isVisible() && !w->IsClosing());
    }
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == w; }));
    app->UpdateMenus();
    EXPECT_FALSE(close->Enabled()) << "Close Window is not the main window's command";
    app->DoMenuCommand(QStringLiteral("FileClose"));
    EXPECT_TRUE(w->isVisible() && !w->IsClosing());
}

} // namespace
