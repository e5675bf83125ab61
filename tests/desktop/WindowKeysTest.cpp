// Every window beside the main one reached and left by keys alone, on a real
// desktop: each key goes through the X server (xdotool), and who has the
// keyboard is read from the X server and from Qt. For each window, and for
// each of the two closing keys (Escape, Ctrl+W):
//  - it opens (a palette opened by the program leaves the keyboard in the
//    main window, one the keys chose from a menu takes it; any other window
//    takes it, and Ctrl+Shift+F6 gives it back to the main window);
//  - its road gives it the keyboard: its Window menu item chosen again while
//    it shows (History, Namescout), else Ctrl+F6 (a sheet keeps it);
//  - its opening control has the keyboard (History: its dates; Software
//    Update: Install Update; Check Rankings: its first control);
//  - the key closes it, and the keyboard is back in the window it came from.
// A palette opened by a click leaves the keyboard where it was. Software
// Update and Check Rankings open over the main window.

#include "EveryWindow.h"
#include "KeyRoad.h"

#include "app/App.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/competitors/WNDAdvancedCompare.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/main/WNDMain.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/publish/SessionWin.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/reports/cLSTVariables.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDAskWindow.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/SelectColorBevel.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

class WindowKeys : public KeyRoad {
protected:
    // The report window the report's sheets and editor open over.
    Window* Reports() {
        WNDReports::Get()->ShowMe(alpha);
        return WNDReports::Peek();
    }

    // The program's window classes (those declared on the window base, the
    // bases of other windows aside) that are neither walked nor left out.
    static QStringList MissingWindowClasses(const QStringList& walked) {
        // Left out of the walk, each with why.
        static const char* const leftOut[][2] = {
            {"WNDMain", "the main window: the walk starts and ends in it, and neither key closes it"},
            {"WNDTips", "a tip balloon: it takes no focus, so no key reaches it"},
            {"WNDCaptcha", "shown only while a check waits on an engine's blocking page"},
            {"WNDYandexCaptcha", "shown only while a check waits on an engine's blocking page"},
            {"WNDCrashReporter", "shown only after a crash, with Escape its own (send nothing)"},
            {"WNDCrashQuit", "shown only after a crash, with Escape its own"},
            {"SessionWin", "the FTP folder browser: it needs a logged-in FTP session"},
            {"ProgressWin", "a sheet of the FTP folder browser"},
            {"ErrorWin", "a sheet of the FTP folder browser"},
            {"WNDAskWindow", "made anew for each question its caller asks, and answered by it"},
            {"WNDAdvancedCompare", "a sheet of the competitor graph, opened from its options"},
            {"WNDFilterWindow", "the filter editor, a sheet whose Escape is its own Cancel"},
            {"WNDTermquarry", "opens only where the companion program is installed (else its web page)"},
        };
        QStringList known = walked;
        for (const auto& [cls, why] : leftOut) {
            known << QString::fromLatin1(cls);
        }
        QStringList missing;
        for (const QString& cls : qvtest::WindowClasses(QStringLiteral(QV_SOURCE_DIR))) {
            if (!known.contains(cls)) {
                missing << cls;
            }
        }
        missing.sort();
        return missing;
    }

    // The text of the focused button, for a failure's message.
    static QString FocusedText() {
        const auto* button = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
        return button ? button->text() : QString();
    }

    // The keyboard is in the window, on one of its controls or on itself.
    bool KeyboardIn(QWidget* w) {
        return HasKeyboard(w) && X11Probe::WaitUntil([&] {
                   QWidget* focus = QApplication::focusWidget();
                   return !focus || focus == w || w->isAncestorOf(focus);
               });
    }
};

struct WindowCase {
    const char* name;
    // Its class: every window class of the program is in the table, or
    // among those left out with the reason.
    const char* cls;
    // Opens it; a sheet's opening returns once the sheet has closed.
    std::function<void(WNDMain* main, App* app)> open;
    std::function<Window*()> find;
    // The Window menu item that reaches the window; none: Ctrl+F6.
    const char* menuItem;
    // Whether it takes the keyboard as it opens (palettes do not).
    bool takesKeyboard;
    // The control the keyboard starts on; nullptr: any of the window's.
    std::function<QWidget*(Window*)> opening;
    // The window it opens over, opened first and given the keyboard back
    // when it closes; nullptr: the main window.
    std::function<Window*()> over = nullptr;
    // A sheet, which runs in a loop of its own and holds the keyboard.
    bool sheet = false;
    // A modal window that returns at once: it holds the keyboard too.
    bool modal = false;
};

template <class W> Window* Shown() {
    W* w = SingleInstance<W>::Peek();
    return w && w->isVisible() && !w->IsClosing() ? w : nullptr;
}

// A shown window of the class, made anew for each opening (the standard
// dialogs, the sheets a window makes for each question).
template <class W> QWidget* ShownOf() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const auto* window = qobject_cast<const Window*>(w);
        if (qobject_cast<W*>(w) && w->isVisible() && !(window && window->IsClosing())) {
            return w;
        }
    }
    return nullptr;
}

TEST_F(WindowKeys, EveryWindowIsReachedByKeysAndClosedByEscapeAndCtrlW) {
    QuickChecks();
    const WindowCase windows[] = {
        // Chosen from the menu by keys, a palette takes the keyboard.
        {"History", "DRWHistory",
         [this](WNDMain* m, App*) { MenuItem(m, "alt+w", QStringLiteral("History Window...")); },
         [] { return Shown<DRWHistory>(); }, "History Window...", true,
         [](Window* w) -> QWidget* { return static_cast<DRWHistory*>(w)->LSTHistory; }},
        // Shown by the program as the graph shows, it leaves the keyboard.
        {"Legend", "WNDLegend", [](WNDMain* m, App*) { m->RefreshLegend(); }, [] { return Shown<WNDLegend>(); },
         nullptr, false, nullptr},
        {"Namescout", "WNDNamescout",
         [this](WNDMain* m, App*) { MenuItem(m, "alt+w", QStringLiteral("Namescout...")); },
         [] { return Shown<WNDNamescout>(); }, "Namescout...", true, nullptr},
        {"About", "AboutWindow", [](WNDMain*, App* a) { a->DoMenuCommand(QStringLiteral("HelpAbout")); },
         [] { return Shown<AboutWindow>(); }, nullptr, true, nullptr},
        {"Addresses", "WNDAddressBook", [](WNDMain* m, App*) { WNDAddressBook::Get()->ShowOver(m); },
         []() -> Window* {
             for (Window* w : Window::AllWindows()) {
                 if (qobject_cast<WNDAddressBook*>(w) && w->isVisible() && !w->IsClosing()) {
                     return w;
                 }
             }
             return nullptr;
         },
         nullptr, true, nullptr},
        {"Software Update", "WNDCheckNew",
         [](WNDMain*, App*) {
             WNDCheckNew::Get()->NewVersion(QStringLiteral("99.0"), QStringLiteral("What is new."),
                                            QStringLiteral("https://127.0.0.1:9/"), QString());
         },
         [] { return Shown<WNDCheckNew>(); }, nullptr, true,
         [](Window* w) -> QWidget* { return static_cast<WNDCheckNew*>(w)->PBGetUpdate; }},
        {"Check Rankings", "WNDCheckRank", [](WNDMain* m, App*) { m->CheckRankings(); },
         []() -> Window* {
             return WNDCheckRank::Exists() && WNDCheckRank::Get()->isVisible() ? WNDCheckRank::Get() : nullptr;
         },
         nullptr, true, [](Window* w) -> QWidget* { return static_cast<WNDCheckRank*>(w)->BTNSelectEngines; }},
        {"Report Variables", "WNDVariables",
         [](WNDMain*, App*) {
             WNDReports* reports = WNDReports::Peek();
             WNDVariables::Get()->ShowMe(reports->Variables, reports);
         },
         [] { return Shown<WNDVariables>(); }, nullptr, true,
         [](Window* w) -> QWidget* { return static_cast<WNDVariables*>(w)->LSTVariables; },
         [this] { return Reports(); }, true},
        {"Report Options", "WNDReportOptions",
         [](WNDMain*, App*) { WNDReportOptions::Get()->ShowMe(WNDReports::Peek(), nullptr); },
         [] { return Shown<WNDReportOptions>(); }, nullptr, true, nullptr, [this] { return Reports(); }, true},
        {"Report Name", "WNDAskReportName", [](WNDMain*, App*) { WNDAskReportName::Get()->ShowMe(WNDReports::Peek()); },
         [] { return Shown<WNDAskReportName>(); }, nullptr, true, nullptr, [this] { return Reports(); }, true},
        {"Column Widths", "WNDColumnWidths",
         [](WNDMain*, App*) { WNDColumnWidths::Get()->ShowMe(FilterDetails(), WNDReports::Peek()); },
         [] { return Shown<WNDColumnWidths>(); }, nullptr, true, nullptr, [this] { return Reports(); }, true},
        {"Create Report", "WNDReports", [this](WNDMain*, App*) { WNDReports::Get()->ShowMe(alpha); },
         [] { return Shown<WNDReports>(); }, nullptr, true, nullptr},
        {"Report Text Editor", "WNDReportEditor",
         [](WNDMain*, App*) {
             auto header = std::make_shared<FilterDetails>();
             header->FIltername = QStringLiteral("Edit Header");
             WNDReportEditor::Get()->ShowMe(header, QStringLiteral("header"), WNDReports::Peek());
         },
         [] { return Shown<WNDReportEditor>(); }, nullptr, true,
         [](Window* w) -> QWidget* { return static_cast<WNDReportEditor*>(w)->txtEditor; },
         [this] { return Reports(); }},
        {"Preferences", "WNDPreferences", [](WNDMain*, App*) { WNDPreferences::Get()->Show(0); },
         [] { return Shown<WNDPreferences>(); }, nullptr, true, nullptr},
        {"Competitors Analysis", "WNDCompareGraph", [this](WNDMain*, App*) { WNDCompareGraph::Get()->Showme(alpha); },
         [] { return Shown<WNDCompareGraph>(); }, nullptr, true, nullptr},
        {"Import Keywords", "WNDImportKeywords",
         [](WNDMain* m, App*) {
             WNDImportKeywords::Get()->LoadFile(qvtest::WriteHomeFile(QStringLiteral("keywords.txt"),
                                                                      QByteArrayLiteral("green socks\nwhite gloves\n")),
                                                m);
         },
         [] { return Shown<WNDImportKeywords>(); }, nullptr, false, nullptr},
        {"FTP Accounts", "WNDFTPUpload",
         [](WNDMain* m, App*) {
             WNDFTPUpload::Get()->ShowMe(
                 qvtest::WriteHomeFile(QStringLiteral("report.pdf"), QByteArrayLiteral("%PDF-1.4\n")), m);
         },
         [] { return Shown<WNDFTPUpload>(); }, nullptr, true, nullptr, nullptr, false, true},
        {"Optimize Database", "WNDOptimizeDatabase", [](WNDMain*, App*) { WNDOptimizeDatabase::Get()->ShowWindow(); },
         [] { return Shown<WNDOptimizeDatabase>(); }, nullptr, true, nullptr},
        {"Update Search Engines", "WNDUpdateSearchEngines", [](WNDMain*, App*) { WNDUpdateSearchEngines::Show(); },
         [] { return Shown<WNDUpdateSearchEngines>(); }, nullptr, true, nullptr},
        {"Download Update", "WNDDownloadUpdate", [](WNDMain*, App*) { WNDDownloadUpdate::Get()->ShowWindow(); },
         [] { return Shown<WNDDownloadUpdate>(); }, nullptr, true, nullptr},
    };
    // A window class that is neither here nor left out below fails, so that
    // a window added later is walked too.
    QStringList tabled;
    for (const WindowCase& c : windows) {
        tabled << QString::fromLatin1(c.cls);
    }
    const QStringList missing = MissingWindowClasses(tabled);
    EXPECT_TRUE(missing.isEmpty()) << "window classes neither walked nor left out: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    main->raise();
    main->activateWindow();
    ASSERT_TRUE(HasKeyboard(main)) << "the main window never took the keyboard";
    // The steps once the window is open; a sheet's run inside its loop.
    const auto walk = [&](const WindowCase& c, Window* owner, const char* key) {
        Window* w = nullptr;
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return (w = c.find()) != nullptr; })) << "it never opened";
        ASSERT_TRUE(probe.SettledFrame(w)) << "the window manager never framed it";
        if (c.takesKeyboard) {
            ASSERT_TRUE(KeyboardIn(w)) << "it opened without the keyboard: " << KeyboardHolder();
        } else {
            EXPECT_EQ(probe.ActiveWindow(), X11Probe::Id(owner))
                << "the palette took the keyboard as it opened: " << KeyboardHolder();
        }
        if (!c.sheet && !c.modal) {
            if (c.takesKeyboard) {
                Key("ctrl+shift+F6");
                ASSERT_TRUE(HasKeyboard(owner))
                    << "Ctrl+Shift+F6 left the keyboard away from the window before it: " << KeyboardHolder();
            }
            if (c.menuItem) {
                ASSERT_TRUE(MenuItem(owner, "alt+w", QString::fromLatin1(c.menuItem)));
            } else {
                Key("ctrl+F6");
            }
            ASSERT_TRUE(KeyboardIn(w)) << (c.menuItem ? c.menuItem : "Ctrl+F6")
                                       << " did not give it the keyboard: " << KeyboardHolder();
        }
        if (c.opening) {
            QWidget* expected = c.opening(w);
            EXPECT_TRUE(X11Probe::WaitUntil([&] { return QApplication::focusWidget() == expected; }))
                << "the keyboard is not on " << qPrintable(expected->metaObject()->className()) << ": "
                << KeyboardHolder();
        }
        Key(key);
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return c.find() == nullptr; })) << "the key left it open";
        EXPECT_TRUE(owner->isVisible() && !owner->IsClosing()) << "the key closed the window it opened over";
        EXPECT_TRUE(HasKeyboard(owner)) << "the keyboard did not come back: " << KeyboardHolder();
    };
    for (const WindowCase& c : windows) {
        for (const char* key : {"Escape", "ctrl+w"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + key);
            ASSERT_TRUE(HasKeyboard(main)) << KeyboardHolder();
            Window* owner = main;
            if (c.over) {
                owner = c.over();
                ASSERT_NE(owner, nullptr);
                ASSERT_TRUE(probe.SettledFrame(owner));
                ASSERT_TRUE(HasKeyboard(owner)) << KeyboardHolder();
            }
            if (c.sheet) {
                QObject inside;
                bool walked = false;
                QTimer::singleShot(0, &inside, [&] {
                    walk(c, owner, key);
                    walked = true;
                    if (Window* left = c.find()) {
                        left->hide(); // its loop ends, whatever failed
                    }
                });
                c.open(main, app);
                EXPECT_TRUE(walked);
            } else {
                c.open(main, app);
                walk(c, owner, key);
            }
            if (auto* reports = WNDReports::Peek()) {
                reports->SetSaved(); // closing asks nothing
            }
            CloseAllBut(main);
            if (!HasKeyboard(main)) {
                main->activateWindow(); // the next case starts from the main window all the same
            }
        }
    }
}

// A window opened from another, a sheet or a modal dialog among them, by a
// key or a click in it: it comes in front over its opener (centred on it), it
// is the active window for the X server and for Qt, a typed key reaches it,
// and Escape closes it and gives the keyboard back to the opener. Each road
// starts in the window the user presses its control in.
TEST_F(WindowKeys, AWindowOpenedFromASheetOrDialogComesInFrontWithTheKeyboard) {
    session.AnswerMessages(nullptr); // the message boxes show
    // Company Details opens Preferences, as the program registers it.
    session.Slots().showPreferences = [](int pane) { WNDPreferences::Get()->Show(pane); };
    ftptest::PyFtpd server;
    ASSERT_NE(server.port, 0);
    const auto reportAppearance = [] { WNDReportOptions::Get()->ShowMe(WNDReports::Peek(), nullptr); };
    const auto competitors = [this] { WNDCompareGraph::Get()->Showme(alpha); };
    const auto ftpAccounts = [this, &server] {
        WNDFTPUpload* ftp = WNDFTPUpload::Get();
        ftp->SetDefaultPort(server.port);
        ftp->ShowMe(qvtest::WriteHomeFile(QStringLiteral("report.pdf"), QByteArrayLiteral("%PDF-1.4\n")), main);
        ftp->TXTServer->setText(QStringLiteral("127.0.0.1"));
        ftp->TXTName->setText(QStringLiteral("user"));
        ftp->TXTPass->setText(QStringLiteral("secret"));
    };
    struct Road {
        const char* name;
        // Opens the window the road starts in; a sheet's opening returns
        // once it closed (it runs in a loop of its own).
        std::function<void()> open;
        std::function<QWidget*()> opener;
        bool openerRunsALoop;
        // The control the user presses there, by Space or by a click;
        // none: the program opens the window (an answer that comes in).
        std::function<QWidget*(QWidget* opener)> control;
        bool click;
        std::function<QWidget*()> opened;
        // What opens it where no control does.
        std::function<void()> program = nullptr;
        // The control of the opened window that has the keyboard; none: any.
        std::function<QWidget*(QWidget* opened)> focus = nullptr;
    };
    const auto options = [](QWidget* w) { return static_cast<WNDReportOptions*>(w); };
    const Road roads[] = {
        {"Report Appearance, Addresses... by Space", reportAppearance, [] { return Shown<WNDReportOptions>(); }, true,
         [options](QWidget* w) -> QWidget* { return options(w)->PBAddresses; }, false,
         [] { return ShownOf<WNDAddressBook>(); }},
        {"Report Appearance, Addresses... by a click", reportAppearance, [] { return Shown<WNDReportOptions>(); }, true,
         [options](QWidget* w) -> QWidget* { return options(w)->PBAddresses; }, true,
         [] { return ShownOf<WNDAddressBook>(); }},
        // The pane it shows has the keyboard, not the bar's General button.
        {"Report Appearance, Edit Company Details...", reportAppearance, [] { return Shown<WNDReportOptions>(); }, true,
         [options](QWidget* w) -> QWidget* { return options(w)->PBCompanyDetails; }, false,
         [] { return Shown<WNDPreferences>(); }, nullptr,
         [](QWidget* w) -> QWidget* { return static_cast<WNDPreferences*>(w)->txtCompanyDetails; }},
        {"Report Appearance, Select Logo...", reportAppearance, [] { return Shown<WNDReportOptions>(); }, true,
         [options](QWidget* w) -> QWidget* { return options(w)->PBSelectLogo; }, false,
         [] { return ShownOf<QFileDialog>(); }},
        {"Report Appearance, a colour swatch", reportAppearance, [] { return Shown<WNDReportOptions>(); }, true,
         [options](QWidget* w) -> QWidget* { return options(w)->CLBHeaderText; }, false,
         [] { return ShownOf<QColorDialog>(); }},
        {"the filter editor, OK without columns",
         [this] {
             auto* editor = new WNDFilterWindow();
             DialogSupport::RunSheet(editor, main);
             editor->CloseWindowNow();
         },
         [] { return ShownOf<WNDFilterWindow>(); }, true,
         [](QWidget* w) -> QWidget* { return static_cast<WNDFilterWindow*>(w)->PushButton1; }, true,
         [] { return ShownOf<QMessageBox>(); }},
        {"Optimize Database, OK", [] { WNDOptimizeDatabase::Get()->ShowModal(); },
         [] { return Shown<WNDOptimizeDatabase>(); }, true,
         [](QWidget* w) -> QWidget* { return static_cast<WNDOptimizeDatabase*>(w)->PushButton1; }, false,
         [] { return ShownOf<QMessageBox>(); }},
        // An application-modal window holds the program as a window of its
        // own opens (the version check's answer): that window is the modal
        // one's, so Qt lets the keys reach it.
        {"Optimize Database, the version check's answer", [] { WNDOptimizeDatabase::Get()->ShowModal(); },
         [] { return Shown<WNDOptimizeDatabase>(); }, true, nullptr, false, [] { return Shown<WNDCheckNew>(); },
         [] {
             WNDCheckNew::Get()->NewVersion(QStringLiteral("99.0"), QStringLiteral("What is new."),
                                            QStringLiteral("https://127.0.0.1:9/"), QString());
         },
         [](QWidget* w) -> QWidget* { return static_cast<WNDCheckNew*>(w)->PBGetUpdate; }},
        {"FTP Accounts, the folder browser", ftpAccounts, [] { return Shown<WNDFTPUpload>(); }, false,
         [](QWidget* w) -> QWidget* { return static_cast<WNDFTPUpload*>(w)->BBFTPDir; }, false,
         [] { return ShownOf<SessionWin>(); }},
        {"Competitors Analysis, Advanced...", competitors, [] { return Shown<WNDCompareGraph>(); }, false,
         [](QWidget* w) -> QWidget* { return static_cast<WNDCompareGraph*>(w)->PushButton1; }, false,
         [] { return ShownOf<WNDAdvancedCompare>(); }},
        {"Competitors Analysis, Save Analysis (its title)", competitors, [] { return Shown<WNDCompareGraph>(); }, false,
         [](QWidget* w) -> QWidget* { return static_cast<WNDCompareGraph*>(w)->TBSaveAnalysis; }, true,
         [] { return ShownOf<WNDAskWindow>(); }},
    };
    // Which window each key pressed went to.
    class KeysReceived : public QObject {
    public:
        KeysReceived() { qApp->installEventFilter(this); }
        QList<QPointer<QWidget>> windows;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
                windows << static_cast<QWidget*>(o)->window();
            }
            return false;
        }
    };
    // A window moved by the user off the middle of the screen, where a window
    // that does not open over it would still seem to.
    const auto offCentre = [this](QWidget* w) {
        ASSERT_TRUE(probe.SettledFrame(w));
        const QPoint to = probe.WorkArea().topLeft() + QPoint(40, 40);
        w->move(to);
        EXPECT_TRUE(X11Probe::WaitUntil([&] {
            const std::optional<QRect> frame = probe.SettledFrame(w);
            return frame && (frame->topLeft() - to).manhattanLength() <= 60;
        })) << "the window never moved";
    };
    const auto walk = [&](const Road& road, QWidget* opener) {
        ASSERT_TRUE(probe.SettledFrame(opener)) << "the window manager never framed the opener";
        if (!road.openerRunsALoop) {
            offCentre(opener);
        }
        ASSERT_TRUE(HasKeyboard(opener)) << "the opener never took the keyboard: " << KeyboardHolder();
        const std::optional<QRect> openerFrame = probe.SettledFrame(opener);
        QWidget* control = road.control ? road.control(opener) : nullptr;
        // What the road opens is looked at from the loop it runs in, a
        // modal dialog's own: the look runs as soon as it shows.
        bool looked = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            QWidget* w = road.opened();
            if (!w || looked) {
                return;
            }
            look.stop();
            looked = true;
            const std::optional<QRect> frame = probe.SettledFrame(w);
            ASSERT_TRUE(frame) << "the window manager never framed it";
            EXPECT_TRUE(HasKeyboard(w)) << "it opened without the keyboard: " << KeyboardHolder();
            const QList<X11Probe::WindowId> stacking = probe.Stacking();
            EXPECT_GT(stacking.indexOf(X11Probe::Id(w)), stacking.indexOf(X11Probe::Id(opener)))
                << "it opened behind its opener";
            // Over its opener: centred on it, moved only as far as keeps it
            // whole on the work area, to within the frame the window manager
            // adds.
            const QRect area = probe.WorkArea();
            QRect expected(QPoint(), frame->size());
            expected.moveCenter(openerFrame->center());
            expected.moveLeft(std::clamp(expected.left(), area.left(), area.right() + 1 - expected.width()));
            expected.moveTop(std::clamp(expected.top(), area.top(), area.bottom() + 1 - expected.height()));
            const QMargins e = probe.FrameExtents(X11Probe::Id(w));
            const QPoint off = frame->topLeft() - expected.topLeft();
            EXPECT_TRUE(std::abs(off.x()) <= e.left() + e.right() + 1 && std::abs(off.y()) <= e.top() + e.bottom() + 1)
                << Describe(frame).toStdString() << " over " << Describe(openerFrame).toStdString();
            EXPECT_TRUE(area.contains(*frame)) << Describe(frame).toStdString();
            if (road.focus) {
                QWidget* expectedFocus = road.focus(w);
                EXPECT_TRUE(X11Probe::WaitUntil([&] { return QApplication::focusWidget() == expectedFocus; }))
                    << "the keyboard is not on " << expectedFocus->metaObject()->className() << ": "
                    << KeyboardHolder();
            }
            KeysReceived keys;
            Key("shift");
            EXPECT_TRUE(X11Probe::WaitUntil([&] { return keys.windows.contains(w); }))
                << "a typed key did not reach it: " << KeyboardHolder();
            const QPointer<QWidget> shown(w);
            Key("Escape");
            EXPECT_TRUE(X11Probe::WaitUntil([&] { return !shown || !shown->isVisible(); })) << "Escape left it open";
        });
        look.start();
        if (road.program) {
            road.program();
        } else if (road.click) {
            ClickAt(control->mapToGlobal(control->rect().center()));
        } else {
            ASSERT_TRUE(TabTo(control)) << "Tab never reached the control: " << KeyboardHolder() << " ("
                                        << qPrintable(FocusedText()) << ")";
            Key("space");
        }
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return looked; })) << "the road opened nothing";
        look.stop();
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return road.opened() == nullptr; })) << "it is still open";
        EXPECT_TRUE(opener->isVisible()) << "Escape closed the opener too";
        EXPECT_TRUE(HasKeyboard(opener)) << "the keyboard did not come back to the opener: " << KeyboardHolder();
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        main->raise();
        main->activateWindow();
        ASSERT_TRUE(HasKeyboard(main)) << KeyboardHolder();
        if (std::string(road.name).rfind("Report", 0) == 0) {
            offCentre(Reports());
        }
        if (road.openerRunsALoop) {
            QObject inside;
            bool walked = false;
            QTimer::singleShot(0, &inside, [&] {
                QWidget* opener = nullptr;
                if (X11Probe::WaitUntil([&] { return (opener = road.opener()) != nullptr; })) {
                    walk(road, opener);
                } else {
                    ADD_FAILURE() << "the opener never showed";
                }
                walked = true;
                if (QWidget* left = road.opener()) {
                    left->hide(); // its loop ends, whatever failed
                }
            });
            road.open();
            EXPECT_TRUE(walked);
        } else {
            road.open();
            QWidget* opener = nullptr;
            ASSERT_TRUE(X11Probe::WaitUntil([&] { return (opener = road.opener()) != nullptr; }));
            walk(road, opener);
        }
        if (auto* reports = WNDReports::Peek()) {
            reports->SetSaved(); // closing asks nothing
        }
        CloseAllBut(main);
        if (!HasKeyboard(main)) {
            main->activateWindow();
        }
    }
}

// Addresses, opened from Report Appearance and left open as the sheet
// closes, belongs to the report window from then on (it was once left tied to
// the hidden sheet, under the main and report windows, out of reach of both
// roads): once the main window covers it, the report window's Window menu
// item brings it in front again, and so does Bring All To Front.
TEST_F(WindowKeys, AddressesLeftOpenAfterReportAppearanceClosesIsBroughtBack) {
    Window* reports = Reports();
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(probe.SettledFrame(reports));
    ASSERT_TRUE(xkeys::Activate(reports));
    QPointer<QWidget> book;
    QObject inside;
    bool walked = false;
    QTimer::singleShot(0, &inside, [&] {
        walked = true;
        WNDReportOptions* sheet = nullptr;
        if (!X11Probe::WaitUntil([&] { return (sheet = static_cast<WNDReportOptions*>(Shown<WNDReportOptions>())); })) {
            ADD_FAILURE() << "Report Appearance never showed";
            return;
        }
        EXPECT_TRUE(HasKeyboard(sheet)) << KeyboardHolder();
        EXPECT_TRUE(TabTo(sheet->PBAddresses)) << KeyboardHolder();
        Key("space");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return (book = ShownOf<WNDAddressBook>()) != nullptr; }))
            << "Addresses never opened";
        EXPECT_TRUE(book && probe.SettledFrame(book));
        // Back in the sheet, Escape closes it and leaves Addresses open.
        EXPECT_TRUE(xkeys::ActivateForKeys(sheet)) << KeyboardHolder();
        Key("Escape");
        if (!X11Probe::WaitUntil([&] { return !sheet->isVisible(); })) {
            ADD_FAILURE() << "Escape left Report Appearance open";
            sheet->hide();
        }
    });
    WNDReportOptions::Get()->ShowMe(WNDReports::Peek(), nullptr);
    ASSERT_TRUE(walked);
    ASSERT_TRUE(book && book->isVisible()) << "Addresses closed with the sheet";
    ASSERT_TRUE(HasKeyboard(reports)) << "the keyboard did not come back to the report window: " << KeyboardHolder();
    EXPECT_EQ(book->windowHandle()->transientParent(), reports->windowHandle())
        << "Addresses is not the report window's";
    const auto above = [&](QWidget* over) {
        const QList<X11Probe::WindowId> stacking = probe.Stacking();
        return stacking.indexOf(X11Probe::Id(book)) > stacking.indexOf(X11Probe::Id(over));
    };
    const struct {
        const char* name;
        QString item;
        // The window that has the keyboard then.
        Window* keyboard;
    } roads[] = {
        {"the report window's Window menu item", reports->ShownTitle(), reports},
        {"Bring All To Front", QStringLiteral("Bring All To Front"), main},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // The main window over both, with the keyboard.
        ASSERT_TRUE(xkeys::ActivateForKeys(main));
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return above(main) == false; }))
            << "Addresses stayed over the main window";
        ASSERT_TRUE(MenuItem(main, "alt+w", road.item));
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return above(main) && above(reports); }))
            << "Addresses is still under the main or the report window";
        EXPECT_TRUE(book->isVisible());
        EXPECT_TRUE(HasKeyboard(road.keyboard)) << KeyboardHolder();
    }
    // The report window closes, Addresses stays: it is the main window's
    // now, which never covers it, and Bring All To Front leaves it in front.
    static_cast<WNDReports*>(reports)->SetSaved(); // closing asks nothing
    QPointer<Window> closing(reports);
    ASSERT_TRUE(reports->CloseWindowNow());
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !closing; }));
    ASSERT_TRUE(X11Probe::WaitUntil([&] {
        return book && book->isVisible() && book->windowHandle()->transientParent() == main->windowHandle();
    })) << "Addresses is still tied to the closed report window";
    ASSERT_TRUE(xkeys::ActivateForKeys(main));
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return above(main); })) << "the main window covers Addresses";
    ASSERT_TRUE(MenuItem(main, "alt+w", QStringLiteral("Bring All To Front")));
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return book && book->isVisible() && above(main); }))
        << "Bring All To Front left Addresses under the main window";
    CloseAllBut(main);
}

// Software Update and Check Rankings open over the window the user works
// in, not where the screen begins (over the main window's menu and tool bar).
TEST_F(WindowKeys, SoftwareUpdateAndCheckRankingsOpenOverTheMainWindow) {
    const struct {
        const char* name;
        std::function<Window*()> open;
    } windows[] = {
        {"Software Update",
         [] {
             WNDCheckNew* update = WNDCheckNew::Get();
             update->NewVersion(QStringLiteral("99.0"), QStringLiteral("What is new."),
                                QStringLiteral("https://127.0.0.1:9/"), QString());
             return update;
         }},
        {"Check Rankings",
         [this]() -> Window* {
             main->CheckRankings();
             return WNDCheckRank::Exists() ? WNDCheckRank::Get() : nullptr;
         }},
        // Asked for before the engines were there, it offered their update
        // instead and never showed: that left no place of its own behind.
        {"Check Rankings once the engines came",
         [this]() -> Window* {
             db()->SQLExecute(QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM searchengines"));
             db()->SQLExecute(QStringLiteral("DELETE FROM searchengines"));
             db()->CommitDB();
             // The note that the engines must be updated first is answered.
             session.AnswerMessages([](const Dialogs::MessageRequest&) { return Dialogs::Button::Action; });
             main->CheckRankings();
             if (WNDUpdateSearchEngines* offer = WNDUpdateSearchEngines::Peek()) {
                 offer->CloseWindowNow();
             }
             qvtest::Pump(1);
             db()->SQLExecute(QStringLiteral("INSERT INTO searchengines SELECT * FROM kept"));
             db()->SQLExecute(QStringLiteral("DROP TABLE kept"));
             db()->CommitDB();
             main->raise();
             main->activateWindow();
             EXPECT_TRUE(HasKeyboard(main));
             main->CheckRankings();
             return WNDCheckRank::Exists() ? WNDCheckRank::Get() : nullptr;
         }},
    };
    const std::optional<QRect> owner = probe.SettledFrame(main);
    ASSERT_TRUE(owner);
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        main->raise();
        main->activateWindow();
        ASSERT_TRUE(HasKeyboard(main));
        Window* w = c.open();
        ASSERT_NE(w, nullptr);
        // Centred on the main window to within the frame the window manager
        // adds. The window manager frames it and applies its place in steps
        // of its own: the frame is read once it is centred and has stopped
        // moving (or the wait gives up, and the place it took fails below).
        const auto centred = [&](const QRect& at) {
            const QMargins e = probe.FrameExtents(X11Probe::Id(w));
            const QPoint o = at.center() - owner->center();
            return std::abs(o.x()) <= e.left() + e.right() + 1 && std::abs(o.y()) <= e.top() + e.bottom() + 1;
        };
        X11Probe::WaitUntil([&] {
            const X11Probe::WindowId id = X11Probe::Id(w);
            const std::optional<QRect> now = probe.Framed(id) ? probe.Frame(id) : std::nullopt;
            return now && centred(*now);
        });
        const std::optional<QRect> frame = probe.SettledFrame(w);
        ASSERT_TRUE(frame);
        const QMargins extents = probe.FrameExtents(X11Probe::Id(w));
        const QPoint off = frame->center() - owner->center();
        EXPECT_LE(std::abs(off.x()), extents.left() + extents.right() + 1)
            << Describe(frame).toStdString() << " over " << Describe(owner).toStdString();
        EXPECT_LE(std::abs(off.y()), extents.top() + extents.bottom() + 1)
            << Describe(frame).toStdString() << " over " << Describe(owner).toStdString();
        w->CloseWindowNow();
        qvtest::Pump(1);
    }
}

// A palette opened by a click on its button leaves the keyboard in the
// window the user clicked in; chosen by the keyboard (its menu item), it
// takes the keyboard, and the window manager makes it the active window.
TEST_F(WindowKeys, APaletteOpenedByAClickLeavesTheKeyboardAndByAKeyTakesIt) {
    main->raise();
    main->activateWindow();
    ASSERT_TRUE(HasKeyboard(main));
    QAction* history = nullptr;
    for (QAction* a : main->TBMain1->actions()) {
        history = a->objectName() == QLatin1String("TBHistory") ? a : history;
    }
    ASSERT_NE(history, nullptr);
    QWidget* button = main->TBMain1->widgetForAction(history);
    ASSERT_NE(button, nullptr);
    ClickAt(button->mapToGlobal(button->rect().center()));
    ASSERT_TRUE(X11Probe::WaitUntil([] { return Shown<DRWHistory>() != nullptr; })) << "the click opened nothing";
    Window* panel = Shown<DRWHistory>();
    ASSERT_TRUE(probe.SettledFrame(panel));
    EXPECT_TRUE(HasKeyboard(main)) << "the clicked palette took the keyboard: " << KeyboardHolder();
    // The same button again closes it; then the keys open it.
    ClickAt(button->mapToGlobal(button->rect().center()));
    ASSERT_TRUE(X11Probe::WaitUntil([] { return Shown<DRWHistory>() == nullptr; }));
    ASSERT_TRUE(HasKeyboard(main));
    ASSERT_TRUE(MenuItem(main, "alt+w", QStringLiteral("History Window...")));
    ASSERT_TRUE(X11Probe::WaitUntil([] { return Shown<DRWHistory>() != nullptr; })) << "the item opened nothing";
    EXPECT_TRUE(KeyboardIn(Shown<DRWHistory>())) << "it opened without the keyboard: " << KeyboardHolder();
    CloseAllBut(main);
}

} // namespace
