// Quit by its keys from every modal window of the program, on a real desktop:
// Ctrl+Q goes through the X server into the modal window, which has the
// keyboard, and takes the road of the menu's Quit. Behind each, a report
// holds unsaved changes: Ctrl+Q asks its question, as the menu's Quit does,
// and Cancel leaves every window as it was, the modal one still open (Optimize
// Database's work going on). Answered Don't Save, the quit ends the program
// from inside the sheet, whose caller reads no answer of it; with nothing
// unsaved, Ctrl+Q in the application-modal Optimize Database ends the program
// at once. Ctrl+Q in the Namescout window during a listing of a million
// domains ends it, and the test's own waits go on turning the event loop.

#include "CompanionFixtures.h"
#include "EveryWindow.h"
#include "KeyRoad.h"

#include "ui/companions/WNDNamescout.h"
#include "ui/companions/cNamescoutLibraryList.h"
#include "ui/competitors/WNDAdvancedCompare.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/publish/BrowserSheets.h"
#include "ui/publish/SessionWin.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/search/CaptchaWindows.h"
#include "ui/windows/WNDAskWindow.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/DialogSupport.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// The file's own names, apart from those of the files batched with it.
namespace quit_keys {

namespace {

const char kSaveQuestion[] = "Do you want to save changes to this report template before closing?";

class QuitKeys : public KeyRoad {
protected:
    // The report window, holding an unsaved change.
    WNDReports* ModifiedReport() {
        WNDReports::Get()->ShowMe(alpha);
        WNDReports* report = WNDReports::Peek();
        if (!report) {
            return nullptr;
        }
        // Its first preview now, not a second later, so that what follows is an edit.
        report->TMRReDoScan->stop();
        report->TMRReDoScan_Action();
        report->AddNewReportText();
        return report->templateModified ? report : nullptr;
    }

    // The shown modal window of the class, not closing.
    template <class W> static Window* ShownModal() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<W*>(w);
            if (window && window->isVisible() && !window->IsClosing() && window->windowModality() != Qt::NonModal) {
                return window;
            }
        }
        return nullptr;
    }

    // The program's window classes that are neither tabled nor left out.
    static QStringList Untabled(const QStringList& tabled) {
        // Not modal: the menu bar's shortcuts are theirs (the desktop's
        // window walk and the menu's Quit test them).
        static const char* const notModal[] = {
            "WNDMain",           "DRWHistory",
            "WNDLegend",         "WNDNamescout",
            "AboutWindow",       "WNDAddressBook",
            "WNDCheckNew",       "WNDCheckRank",
            "WNDReports",        "WNDReportEditor",
            "WNDPreferences",    "WNDCompareGraph",
            "WNDImportKeywords", "WNDUpdateSearchEngines",
            "WNDDownloadUpdate", "WNDTips",
            "WNDTermquarry",     "SessionWin",
        };
        QStringList known = tabled;
        for (const char* cls : notModal) {
            known << QString::fromLatin1(cls);
        }
        QStringList missing;
        for (const QString& cls : qvtest::WindowClasses(QStringLiteral(QV_SOURCE_DIR))) {
            if (!known.contains(cls)) {
                missing << cls;
            }
        }
        return missing;
    }
};

struct ModalCase {
    const char* name;
    const char* cls;
    // Opens it; one that runs in a loop of its own returns once it is gone.
    std::function<void()> open;
    std::function<Window*()> find;
    bool runsALoop;
};

TEST_F(QuitKeys, CtrlQInEveryModalWindowAsksWhatTheMenusQuitAsks) {
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        asked << r.message;
        return Dialogs::Button::Cancel;
    });
    WNDReports* report = ModifiedReport();
    ASSERT_NE(report, nullptr) << "the report holds no unsaved change";
    const auto competitors = [this] {
        WNDCompareGraph::Get()->Showme(alpha);
        return static_cast<Window*>(WNDCompareGraph::Get());
    };
    const ModalCase cases[] = {
        {"Report Appearance", "WNDReportOptions", [r = report] { WNDReportOptions::Get()->ShowMe(r, nullptr); },
         [] { return ShownModal<WNDReportOptions>(); }, true},
        {"Report Name", "WNDAskReportName", [r = report] { WNDAskReportName::Get()->ShowMe(r); },
         [] { return ShownModal<WNDAskReportName>(); }, true},
        {"Column Widths", "WNDColumnWidths", [r = report] { WNDColumnWidths::Get()->ShowMe(FilterDetails(), r); },
         [] { return ShownModal<WNDColumnWidths>(); }, true},
        {"Report Variables", "WNDVariables", [r = report] { WNDVariables::Get()->ShowMe(r->Variables, r); },
         [] { return ShownModal<WNDVariables>(); }, true},
        {"the filter editor", "WNDFilterWindow",
         [this] {
             auto* editor = new WNDFilterWindow();
             DialogSupport::RunSheet(editor, main);
             editor->CloseWindowNow();
         },
         [] { return ShownModal<WNDFilterWindow>(); }, true},
        {"Save Analysis (its title)", "WNDAskWindow",
         [competitors] {
             auto option = std::make_shared<cAskOption>();
             option->ObjectType = cAskOption::kTextField;
             option->Label = QStringLiteral("Title:");
             option->Name = QStringLiteral("Template Title");
             auto* sheet = new WNDAskWindow(competitors());
             sheet->ShowMe({option}, QStringLiteral("Save Analysis"), QStringLiteral("Name the analysis."));
             sheet->CloseWindowNow();
         },
         [] { return ShownModal<WNDAskWindow>(); }, true},
        {"the competitors' advanced settings", "WNDAdvancedCompare",
         [competitors] {
             auto* sheet = new WNDAdvancedCompare();
             sheet->SetGraphTitle(QStringLiteral("Compare Keywords"));
             sheet->RunWithin(competitors());
             sheet->CloseWindowNow();
         },
         [] { return ShownModal<WNDAdvancedCompare>(); }, true},
        {"Optimize Database", "WNDOptimizeDatabase", [] { WNDOptimizeDatabase::Get()->ShowModal(); },
         [] { return ShownModal<WNDOptimizeDatabase>(); }, true},
        {"the crash report", "WNDCrashReporter",
         [] {
             auto* crash = new WNDCrashReporter();
             crash->ShowModal();
             crash->CloseWindowNow(true);
         },
         [] { return ShownModal<WNDCrashReporter>(); }, true},
        {"the crash's quit or go on", "WNDCrashQuit",
         [] {
             auto* crash = new WNDCrashQuit();
             crash->ShowModal();
             crash->CloseWindowNow(true);
         },
         [] { return ShownModal<WNDCrashQuit>(); }, true},
        {"FTP Accounts", "WNDFTPUpload",
         [this] {
             WNDFTPUpload::Get()->ShowMe(
                 qvtest::WriteHomeFile(QStringLiteral("report.pdf"), QByteArrayLiteral("%PDF-1.4\n")), main);
         },
         [] { return ShownModal<WNDFTPUpload>(); }, false},
        {"the folder browser's progress", "ProgressWin",
         [] {
             SessionWin::Get()->ShowWindow();
             (new ProgressWin())->Set(SessionWin::Get());
         },
         [] { return ShownModal<ProgressWin>(); }, false},
        {"the folder browser's error", "ErrorWin",
         [] {
             SessionWin::Get()->ShowWindow();
             (new ErrorWin())
                 ->Set(SessionWin::Get(), QStringLiteral("Not Connected"),
                       QStringLiteral("The server closed the connection."));
         },
         [] { return ShownModal<ErrorWin>(); }, false},
        {"the search engine's picture", "WNDCaptcha", [] { (new WNDCaptcha())->ShowWindow(); },
         [] { return ShownModal<WNDCaptcha>(); }, false},
        {"the other search engine's picture", "WNDYandexCaptcha", [] { (new WNDYandexCaptcha())->ShowWindow(); },
         [] { return ShownModal<WNDYandexCaptcha>(); }, false},
    };
    QStringList tabled;
    for (const ModalCase& c : cases) {
        tabled << QString::fromLatin1(c.cls);
    }
    EXPECT_EQ(Untabled(tabled), QStringList()) << "window classes neither tabled nor left out";

    const X11Probe::WindowId reportId = X11Probe::Id(report);
    const auto walk = [&](const ModalCase& c) {
        Window* w = nullptr;
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return (w = c.find()) != nullptr; })) << "it never opened, modal";
        ASSERT_TRUE(probe.SettledFrame(w)) << "the window manager never framed it";
        ASSERT_TRUE(HasKeyboard(w)) << "it opened without the keyboard: " << KeyboardHolder();
        asked.clear();
        Key("ctrl+q");
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return !asked.isEmpty(); })) << "Ctrl+Q asked nothing";
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(kSaveQuestion)});
        // Cancelled: nothing closed, nothing ended.
        EXPECT_FALSE(app->IsClosed());
        EXPECT_FALSE(app->IsQuitting());
        EXPECT_EQ(c.find(), w) << "the cancelled quit closed the modal window";
        EXPECT_EQ(WNDReports::Peek(), report);
        EXPECT_TRUE(report->templateModified);
        EXPECT_TRUE(probe.Stacking().contains(reportId));
        EXPECT_TRUE(probe.Stacking().contains(X11Probe::Id(w)));
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runsALoop) {
            QObject inside;
            bool walked = false;
            QTimer::singleShot(0, &inside, [&] {
                walk(c);
                walked = true;
                if (Window* left = c.find()) {
                    left->CloseWindowNow(true); // its loop ends, whatever failed
                }
            });
            c.open();
            EXPECT_TRUE(walked);
        } else {
            c.open();
            walk(c);
        }
        for (Window* w : Window::AllWindows()) {
            if (w != main && w != report) {
                w->CloseWindowNow(true);
            }
        }
        qvtest::Pump(1);
    }
    report->SetSaved();
    session.End();
}

// Answered Don't Save, Ctrl+Q in a sheet of the report ends the program from
// inside the sheet's loop: the sheet's caller returns with no answer of it,
// and every window leaves the screen.
TEST_F(QuitKeys, CtrlQInAModalWindowEndsTheProgramOnceAnswered) {
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        asked << r.message;
        return Dialogs::Button::Alternate; // Don't Save
    });
    WNDReports* report = ModifiedReport();
    ASSERT_NE(report, nullptr);
    const X11Probe::WindowId mainId = X11Probe::Id(main);
    const X11Probe::WindowId reportId = X11Probe::Id(report);
    QObject inside;
    X11Probe::WindowId sheetId = 0;
    QTimer::singleShot(0, &inside, [&] {
        Window* sheet = nullptr;
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return (sheet = ShownModal<WNDAskReportName>()) != nullptr; }));
        ASSERT_TRUE(probe.SettledFrame(sheet));
        ASSERT_TRUE(HasKeyboard(sheet)) << KeyboardHolder();
        sheetId = X11Probe::Id(sheet);
        Key("ctrl+q");
        if (!app->IsClosed() && ShownModal<WNDAskReportName>()) {
            ADD_FAILURE() << "Ctrl+Q left the sheet open";
            ShownModal<WNDAskReportName>()->CloseWindowNow(true);
        }
    });
    WNDAskReportName* name = WNDAskReportName::Get();
    name->ShowMe(report);
    EXPECT_FALSE(name->OK) << "the quit answered the sheet";
    EXPECT_EQ(asked, QStringList{QString::fromLatin1(kSaveQuestion)});
    EXPECT_TRUE(app->IsClosed()) << "Ctrl+Q did not end the program";
    EXPECT_TRUE(X11Probe::WaitUntil([&] {
        const QList<X11Probe::WindowId> shown = probe.Stacking();
        return !shown.contains(mainId) && !shown.contains(reportId) && !shown.contains(sheetId);
    })) << "a window stayed on the screen";
    session.End();
}

// With nothing unsaved, Ctrl+Q in the application-modal Optimize Database
// ends the program without a question (and after the case before, which
// ended the program inside a loop, the loops of this one run again).
TEST_F(QuitKeys, CtrlQInOptimizeDatabaseWithNothingUnsavedEndsTheProgram) {
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        asked << r.message;
        return Dialogs::Button::Cancel;
    });
    const X11Probe::WindowId mainId = X11Probe::Id(main);
    QObject inside;
    X11Probe::WindowId optimizeId = 0;
    QTimer::singleShot(0, &inside, [&] {
        Window* optimize = nullptr;
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return (optimize = ShownModal<WNDOptimizeDatabase>()) != nullptr; }));
        ASSERT_TRUE(probe.SettledFrame(optimize));
        ASSERT_TRUE(HasKeyboard(optimize)) << KeyboardHolder();
        optimizeId = X11Probe::Id(optimize);
        Key("ctrl+q");
        if (!app->IsClosed() && ShownModal<WNDOptimizeDatabase>()) {
            ADD_FAILURE() << "Ctrl+Q left Optimize Database open";
            ShownModal<WNDOptimizeDatabase>()->CloseWindowNow(true);
        }
    });
    WNDOptimizeDatabase::Get()->ShowModal();
    EXPECT_EQ(asked, QStringList());
    EXPECT_TRUE(app->IsClosed()) << "Ctrl+Q did not end the program";
    EXPECT_TRUE(X11Probe::WaitUntil([&] {
        const QList<X11Probe::WindowId> shown = probe.Stacking();
        return !shown.contains(mainId) && !shown.contains(optimizeId);
    })) << "a window stayed on the screen";
    session.End();
}

// Ctrl+Q in Optimize Database while its work runs (held in its check), an
// unsaved report behind it: the report's question is asked, as by any Quit,
// and Cancel leaves the work going and every window as it was; answered
// Don't Save, the work is stopped and the program ends.
TEST_F(QuitKeys, CtrlQInOptimizeDatabaseAtWorkStillAsksTheReport) {
    QList<Dialogs::Button> saveAnswers{Dialogs::Button::Cancel, Dialogs::Button::Alternate};
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        if (r.message == QLatin1String(kSaveQuestion)) {
            asked << r.message;
            return saveAnswers.isEmpty() ? Dialogs::Button::Cancel : saveAnswers.takeFirst();
        }
        return Dialogs::Button::Action; // Remove
    });
    WNDReports* report = ModifiedReport();
    ASSERT_NE(report, nullptr);
    std::atomic<bool> held{false};
    std::atomic<bool> stopSeen{false};
    WNDOptimizeDatabase* optimize = WNDOptimizeDatabase::Get();
    optimize->CheckingHook = [&held, &stopSeen](const std::atomic<bool>& stop) {
        held = true;
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopSeen = true;
    };
    QObject inside;
    QTimer::singleShot(0, &inside, [&] {
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return ShownModal<WNDOptimizeDatabase>() == optimize; }));
        ASSERT_TRUE(probe.SettledFrame(optimize));
        optimize->EditField1->setText(QStringLiteral("5"));
        optimize->PushButton1->click();
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return held.load(); })) << "the work never began";
        ASSERT_TRUE(optimize->Busy());
        ASSERT_TRUE(HasKeyboard(optimize)) << KeyboardHolder();
        Key("ctrl+q");
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return !asked.isEmpty(); })) << "Ctrl+Q asked nothing";
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(kSaveQuestion)});
        EXPECT_FALSE(app->IsQuitting());
        EXPECT_TRUE(optimize->Busy() && !stopSeen) << "the cancelled quit stopped the work";
        EXPECT_EQ(ShownModal<WNDOptimizeDatabase>(), optimize);
        EXPECT_TRUE(report->templateModified);

        ASSERT_TRUE(HasKeyboard(optimize)) << KeyboardHolder();
        Key("ctrl+q");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return app->IsClosed(); })) << "the second Ctrl+Q did not quit";
        if (!app->IsClosed()) {
            optimize->CloseWindowWithoutAsking();
        }
    });
    optimize->ShowModal();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(stopSeen) << "the work was not stopped";
    EXPECT_TRUE(app->IsClosed());
    session.End();
}

// Ctrl+Q through the X server while the Namescout window lists a library of
// a million domains, the keyboard in it: the program quits without a word,
// the window and its listing go, and the library stays as Namescout left it.
TEST_F(QuitKeys, CtrlQWhileNamescoutListsAMillionDomainsEndsTheListing) {
    QDir().mkpath(companiontest::DataHome());
    const QString file = companiontest::LargeNamescout(1000000, 0);
    const QByteArray before = companiontest::Sha256(file);
    QStringList asked;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        asked << r.message;
        return Dialogs::Button::Action;
    });
    const QPointer<WNDNamescout> w = WNDNamescout::Get();
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return w->LSTDomains->ListCount() > 0; }));
    ASSERT_TRUE(xkeys::ActivateForKeys(w)) << KeyboardHolder();
    ASSERT_TRUE(w->Listing()) << "a part is shown while the rest are read";
    Key("ctrl+q");
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return app->IsClosed(); })) << "Ctrl+Q did not quit";
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join('|'));
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return w.isNull(); })) << "the window is gone";
    EXPECT_EQ(companiontest::Sha256(file), before);
    // What the test waits for after the end still turns the event loop.
    bool turned = false;
    QTimer::singleShot(0, qApp, [&turned] { turned = true; });
    EXPECT_TRUE(qvtest::WaitUntil([&] { return turned; })) << "the event loop no longer turns";
    session.End();
}

} // namespace

} // namespace quit_keys
