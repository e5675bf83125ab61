#pragma once
// The program's windows for the tests that look at every one of them in turn
// (names for screen readers, translated and uncut texts): each with what opens
// it. The rank check window comes first and is opened by the test itself.

#include "ui/companions/WNDNamescout.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace qvtest {

using WindowOpeners = std::vector<std::pair<QString, std::function<void()>>>;

// `check` opens the rank check window; `site` is the website the competitors
// window shows.
inline WindowOpeners EveryWindow(std::function<void()> check, qint64 site) {
    return {
        {QStringLiteral("check"), std::move(check)},
        {QStringLiteral("import"), [] { WNDImportKeywords::Get(); }},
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
    };
}

} // namespace qvtest
