// Where the keyboard starts in each window beside the main one, offscreen:
// on the first control of its Tab order the user works with, or on its
// default button where nothing comes before it but read-only text and other
// buttons (Software Update: Install Update, not its release notes). Read
// from the window that was just opened, through its own accessor.

#include "MainFixture.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/cNamescoutLibraryList.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

TEST_F(MainFixture, EveryWindowOpensWithTheKeyboardOnItsOpeningControl) {
    for (int i = 0; i < 50; ++i) {
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {QStringLiteral("Engine %1").arg(i), QStringLiteral("http://127.0.0.1:9/?q=%KEYWORD%"),
                          QStringLiteral("Test"), QStringLiteral("<a href=\"(.*?)\">")});
    }
    Seed();
    db()->CommitDB();
    WNDMain* w = Open();
    Select(w, alpha);
    struct Case {
        const char* window;
        std::function<Window*()> open;
        // The control expected; nullptr: the window itself, which has none.
        std::function<QWidget*(Window*)> opening;
    };
    const Case cases[] = {
        {"History", [] { return DRWHistory::Get(); },
         [](Window* x) -> QWidget* { return static_cast<DRWHistory*>(x)->LSTHistory; }},
        {"Legend", [] { return WNDLegend::Get(); },
         [](Window* x) -> QWidget* { return static_cast<WNDLegend*>(x)->LSTCurves; }},
        {"Namescout", [] { return WNDNamescout::Get(); },
         // Without the Namescout library it shows only where to get it: its
         // Download button.
         [](Window* x) -> QWidget* {
             auto* n = static_cast<WNDNamescout*>(x);
             return n->LSTGroups->isVisibleTo(n) ? static_cast<QWidget*>(n->LSTGroups)
                                                 : static_cast<QWidget*>(n->TigerButton1);
         }},
        {"About",
         [] {
             AboutWindow::Get()->Show(false);
             return AboutWindow::Get();
         },
         [](Window*) -> QWidget* { return nullptr; }},
        {"Addresses",
         [w] {
             WNDAddressBook* a = WNDAddressBook::Get();
             a->ShowOver(w);
             return a;
         },
         [](Window* x) -> QWidget* { return static_cast<WNDAddressBook*>(x)->LSTGroups; }},
        {"Software Update",
         [] {
             WNDCheckNew* u = WNDCheckNew::Get();
             u->NewVersion(QStringLiteral("99.0"), QStringLiteral("Notes"), QStringLiteral("https://127.0.0.1:9/"),
                           QString());
             return u;
         },
         [](Window* x) -> QWidget* { return static_cast<WNDCheckNew*>(x)->PBGetUpdate; }},
        {"Check Rankings",
         [w]() -> Window* {
             w->CheckRankings();
             return WNDCheckRank::Exists() ? WNDCheckRank::Get() : nullptr;
         },
         // The first of its Tab order, which reads the screen from the top:
         // Select, above both lists (not the default button, Check Rankings).
         [](Window* x) -> QWidget* { return static_cast<WNDCheckRank*>(x)->BTNSelectEngines; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<Window> shown = c.open();
        ASSERT_TRUE(shown && shown->isVisible());
        QWidget* expected = c.opening(shown);
        QWidget* focus = shown->focusWidget();
        EXPECT_EQ(focus, expected) << "the keyboard starts on "
                                   << (focus ? focus->metaObject()->className() + std::string(" ") +
                                                   focus->accessibleName().toStdString()
                                             : std::string("the window"));
        // Given the keyboard, the window has it there.
        shown->TakeKeyboard();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return QApplication::activeWindow() == shown; }));
        EXPECT_TRUE(qvtest::WaitUntil([&] {
            QWidget* now = QApplication::focusWidget();
            return expected ? now == expected : (!now || now == shown); // keys reach the window itself
        })) << "the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        shown->CloseWindowNow();
        qvtest::Pump(1);
    }
}

} // namespace
