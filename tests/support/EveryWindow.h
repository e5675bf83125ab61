#pragma once
// The program's windows for the tests that look at every one of them in turn
// (names for screen readers, translated and uncut texts): each with what opens
// it. The rank check window comes first and is opened by the test itself.
// The sheets, which run modally over a window, come apart with the window
// they open over; and every window class the program declares is read from
// its headers, so that a test can tell a class it never opened.

#include "TestSupport.h"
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

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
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

// The bases a class declaration's base list names ("public QObject, protected
// ns::Window, private Mixin<int>"): each one's own name, without its access,
// virtual, namespace or template arguments.
inline QStringList BaseNames(const QString& baseList) {
    QStringList names;
    QString part;
    int depth = 0;
    const auto close = [&] {
        QString base = part.trimmed();
        part.clear();
        static const QRegularExpression words(QStringLiteral(R"(^(?:(?:public|protected|private|virtual)\s+)*)"));
        base.remove(words);
        base = base.left(base.indexOf(QLatin1Char('<')) < 0 ? base.size() : base.indexOf(QLatin1Char('<')));
        base = base.mid(base.lastIndexOf(QLatin1String("::")) < 0 ? 0 : base.lastIndexOf(QLatin1String("::")) + 2);
        if (!base.trimmed().isEmpty()) {
            names << base.trimmed();
        }
    };
    for (const QChar c : baseList) {
        if (c == QLatin1Char('<') || c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char('>') || c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            close();
            continue;
        }
        part += c;
    }
    close();
    return names;
}

// The window classes declared under a folder (those built on the window base,
// the bases of other windows aside), read from every C++ file, headers and
// sources alike, whatever the order of their bases.
inline QStringList WindowClasses(const QString& sourceDir) {
    QHash<QString, QStringList> basesOf;
    // Literals and comments, blanked before the declarations are read: a
    // string such as "image/*" must not open a comment, nor a comment hide a
    // declaration.
    static const QRegularExpression literalsAndComments(QStringLiteral(
        R"re(R"([^(\s]{0,16})\((?:.|\n)*?\)\1"|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*(?:.|\n)*?\*/)re"));
    static const QRegularExpression declared(QStringLiteral(
        R"(\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*|\w+\s*\([^)]*\)\s*|\w+\s+)*?)"
        R"(((?:\w+\s*::\s*)*\w+)\s*(?:final\s*)?:(?!:)\s*([^{;]*)\{)"));
    QDirIterator it(sourceDir,
                    {QStringLiteral("*.h"), QStringLiteral("*.hpp"), QStringLiteral("*.hh"), QStringLiteral("*.hxx"),
                     QStringLiteral("*.inl"), QStringLiteral("*.ipp"), QStringLiteral("*.tpp"), QStringLiteral("*.tcc"),
                     QStringLiteral("*.txx"), QStringLiteral("*.cpp"), QStringLiteral("*.cc"), QStringLiteral("*.cxx")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            continue;
        }
        QString text = QString::fromUtf8(file.readAll());
        text.replace(literalsAndComments, QStringLiteral(" "));
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch d = m.next();
            const QString name = d.captured(1);
            basesOf[name.mid(name.lastIndexOf(QLatin1Char(':')) + 1).trimmed()] << BaseNames(d.captured(2));
        }
    }
    const auto isWindow = [&](const QString& cls) {
        QStringList todo = basesOf.value(cls);
        QSet<QString> seen;
        while (!todo.isEmpty()) {
            const QString base = todo.takeFirst();
            if (base == QLatin1String("Window")) {
                return true;
            }
            if (!seen.contains(base)) {
                seen.insert(base);
                todo << basesOf.value(base);
            }
        }
        return false;
    };
    QSet<QString> bases;
    for (auto p = basesOf.cbegin(); p != basesOf.cend(); ++p) {
        for (const QString& base : p.value()) {
            bases.insert(base);
        }
    }
    QStringList classes;
    for (auto p = basesOf.cbegin(); p != basesOf.cend(); ++p) {
        if (isWindow(p.key()) && !bases.contains(p.key())) {
            classes << p.key();
        }
    }
    classes.sort();
    return classes;
}

} // namespace qvtest
