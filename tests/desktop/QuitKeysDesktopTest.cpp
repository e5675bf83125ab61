// Quit by its keys on a real desktop: Ctrl+Q goes through the X server into
// the window that has the keyboard, and takes the road of the menu's Quit.
// Ctrl+Q in the Namescout window during a listing of a million domains ends
// it, and the test's own waits go on turning the event loop.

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
