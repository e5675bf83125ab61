#pragma once
// The program's windows for the tests that look at every one of them in turn
// (names for screen readers, translated and uncut texts): each with what opens
// it. The rank check window comes first and is opened by the test itself.
// The sheets, which run modally over a window, come apart with the window
// they open over; and every window class the program declares is read from
// its headers, so that a test can tell a class it never opened.

#include "TestSupport.h"
#include "WindowClasses.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/competitors/WNDAdvancedCompare.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/main/WNDMain.h"
#include "ui/publish/BrowserSheets.h"
#include "ui/publish/SessionWin.h"
#include "ui/search/CaptchaWindows.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDAskWindow.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/TipsWindow.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace qvtest {

using WindowOpeners = std::vector<std::pair<QString, std::function<void()>>>;

// `check` opens the rank check window; `site` is the website the competitors
// window shows.
inline WindowOpeners EveryWindow(std::function<void()> check, qint64 site) {
    return {
        {QStringLiteral("check"), std::move(check)},
        // A list longer than the window, as a user's list is: its scroll bar shows.
        {QStringLiteral("import"),
         [] {
             QByteArray keywords;
             for (int i = 1; i <= 30; ++i) {
                 keywords += "keyword " + QByteArray::number(i) + '\n';
             }
             WNDImportKeywords::Get()->LoadFile(qvtest::WriteHomeFile(QStringLiteral("keywords.txt"), keywords),
                                                WNDMain::Peek());
         }},
        {QStringLiteral("competitors"), [site] { WNDCompareGraph::Get()->Showme(site); }},
        {QStringLiteral("history"), [] { DRWHistory::Get(); }},
        {QStringLiteral("legend"), [] { WNDLegend::Get(); }},
        {QStringLiteral("about"), [] { AboutWindow::Get()->Show(false); }},
        {QStringLiteral("optimise"), [] { WNDOptimizeDatabase::Get(); }},
        {QStringLiteral("namescout"), [] { WNDNamescout::Get(); }},
        {QStringLiteral("termquarry"), [] { WNDTermquarry::Show(); }},
        {QStringLiteral("new version"), [] { WNDCheckNew::Get(); }},
        {QStringLiteral("download update"), [] { WNDDownloadUpdate::Get(); }},
        {QStringLiteral("search engine update"), [] { WNDUpdateSearchEngines::Show(); }},
        {QStringLiteral("crash report"), [] { (new WNDCrashReporter())->ShowWindow(); }},
        {QStringLiteral("crash quit"), [] { (new WNDCrashQuit())->ShowWindow(); }},
        // Shown while a check waits on an engine's blocking page; here
        // without a page, its controls as it opens.
        {QStringLiteral("captcha"), [] { (new WNDCaptcha())->ShowWindow(); }},
        {QStringLiteral("yandex captcha"), [] { (new WNDYandexCaptcha())->ShowWindow(); }},
        // The FTP folder browser before it has logged in, and its sheets.
        {QStringLiteral("folder browser"), [] { SessionWin::Get()->ShowWindow(); }},
        {QStringLiteral("folder browser progress"),
         [] {
             SessionWin::Get()->ShowWindow();
             (new ProgressWin())->Set(SessionWin::Get());
         }},
        {QStringLiteral("folder browser error"),
         [] {
             SessionWin::Get()->ShowWindow();
             // Its words are its caller's (a server's answer among them).
             (new ErrorWin())->Set(SessionWin::Get(), QString(), QString());
         }},
        {QStringLiteral("tip"), [] { WNDTips::Get()->ShowAt(40, 40); }},
    };
}

// A sheet that runs modally over the window `over` gives, opened by `run`,
// which returns once the sheet has been dismissed.
struct SheetOpener {
    QString what;
    std::function<Window*()> over;
    std::function<void(Window* over)> run;
};

// The sheets that open over the main and the competitors windows (the report
// window's sheets need its report, and open there).
inline std::vector<SheetOpener> EverySheet(qint64 site) {
    const auto main = [] { return static_cast<Window*>(WNDMain::Peek()); };
    const auto competitors = [site] {
        WNDCompareGraph::Get()->Showme(site);
        return static_cast<Window*>(WNDCompareGraph::Get());
    };
    return {
        {QStringLiteral("advanced settings"), competitors,
         [](Window* over) {
             auto* sheet = new WNDAdvancedCompare();
             sheet->SetGraphTitle(QStringLiteral("Compare Keywords"));
             sheet->RunWithin(over);
             sheet->close();
         }},
        {QStringLiteral("filter editor"), main,
         [](Window* over) {
             auto* sheet = new WNDFilterWindow();
             DialogSupport::RunSheet(sheet, over);
             sheet->close();
         }},
        {QStringLiteral("ask"), competitors,
         [](Window* over) {
             auto option = std::make_shared<cAskOption>();
             option->ObjectType = cAskOption::kTextField;
             option->Label = QStringLiteral("Title:");
             option->Name = QStringLiteral("Template Title");
             auto* sheet = new WNDAskWindow(over);
             sheet->ShowMe({option}, QStringLiteral("Save Analysis"), QStringLiteral("Name the analysis."));
             sheet->close();
         }},
    };
}

} // namespace qvtest
