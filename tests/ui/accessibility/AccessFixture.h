#pragma once
// The main window on a seeded database, with accessibility installed as the
// program installs it, and helpers that find a window's input controls, put
// them in the order the eye reads them and follow Tab through the window.

#include "../main/MainFixture.h"
#include "CompanionFixtures.h"
#include "Context.h"
#include "EveryWindow.h"

#include "common/LocalizedStrings.h"
#include "runtime/CredentialStore.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/accessibility/DrawnParts.h"
#include "widgets/base/ListBox.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// Secrets kept in this process's memory: the desktop's keyring, reached
// from the preferences, would put its unlock prompt on the screen, over the
// windows a test reads and points at.
class MemoryKeyring : public CredentialStore::Backend {
public:
    void Read(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        CredentialStore::Result r;
        r.code = stored_.contains(key) ? CredentialStore::Result::Ok : CredentialStore::Result::NotFound;
        r.value = stored_.value(key);
        done(r);
    }
    void Write(const QString&, const QString& key, const QByteArray& value,
               std::function<void(CredentialStore::Result)> done) override {
        stored_.insert(key, value);
        done({});
    }
    void Remove(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        stored_.remove(key);
        done({});
    }

private:
    QHash<QString, QByteArray> stored_;
};

class AccessFixture : public MainFixture {
protected:
    void SetUp() override {
        context_.Change([](AppContext& c) { c.keyring = std::make_shared<MemoryKeyring>(); });
        Accessibility::Install();
        MainFixture::SetUp();
        // Every pop-up menu (the popup buttons', the keywords bar's Action
        // menu) is dismissed at once.
        context_.Change([this](AppContext& c) {
            c.popUpChoice = [this](const QStringList& items) {
                menus << items.join(QLatin1Char('|'));
                return -1;
            };
        });
    }
    void TearDown() override {
        MainFixture::TearDown();
        context_.Reset();
    }

    // Opens each window in turn over the main window, hands it to look, and
    // closes every window but the main one again.
    void OverEveryWindow(const qvtest::WindowOpeners& windows, WNDMain* main,
                         const std::function<void(const QString& what)>& look) {
        for (const auto& [what, open] : windows) {
            open();
            look(what);
            for (Window* w : Window::AllWindows()) {
                if (w != main) {
                    w->CloseWindowNow(true);
                }
            }
            qvtest::Pump(5);
        }
    }

    // The main window on alpha, with one check of two keywords in the results.
    WNDMain* OpenSeeded() { return OpenWithOneCheck(4); }

    // The seeded main window without the offer of new search engine
    // definitions that the seeded database calls for: it would hold the
    // keyboard and the mouse away from the main window.
    WNDMain* OpenSeededAlone() {
        WNDMain* main = OpenSeeded();
        qvtest::Pump(10);
        if (WNDUpdateSearchEngines* offer = WNDUpdateSearchEngines::Peek()) {
            offer->CloseWindowNow(true);
        }
        return main;
    }

    // The search engines' definitions the check window opens with (nothing
    // is asked of them).
    void AddEngines() {
        for (int i = 0; i < 50; ++i) {
            EXPECT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                {QStringLiteral("Engine %1").arg(i), QStringLiteral("http://127.0.0.1:9/?q=%1").arg(i),
                 QStringLiteral("Zz"), QStringLiteral("x")}));
        }
        db()->CommitDB();
    }

    // The check window on the seeded database.
    // A report window with unsaved changes, and the text editor of its
    // header with a word typed: both titles carry Qt's modified marker.
    std::pair<WNDReports*, WNDReportEditor*> OpenEditedReport() {
        OpenSeeded();
        WNDReports::Get()->ShowMe(alpha);
        WNDReports* reports = WNDReports::Peek();
        if (!reports) {
            return {nullptr, nullptr};
        }
        reports->TMRReDoScan->stop();
        auto header = std::make_shared<FilterDetails>();
        header->FIltername = mLocalization::kEditHeader();
        WNDReportEditor* editor = WNDReportEditor::Get();
        editor->ShowMe(header, QStringLiteral("header"), reports);
        QTest::keyClicks(editor->txtEditor, QStringLiteral("Quarterly"));
        reports->SetUnsaved();
        EXPECT_TRUE(reports->Title().endsWith(QStringLiteral("[*]")) && reports->isWindowModified() &&
                    editor->isWindowModified())
            << "no marker in the titles: nothing to look for";
        return {reports, editor};
    }

    // The competitors window on alpha with beta ticked too: its keyword list
    // holds both websites' headings, each over its keywords. With more, five
    // keywords are added first: two headings over seven keywords of alpha's
    // and three of beta's make twelve rows.
    WNDCompareGraph* CompareAlphaAndBeta(bool more) {
        if (more) {
            for (const char* k : {"white gloves", "grey scarves", "tan boots", "wool caps"}) {
                db()->AddKeywordForURL(QString::fromLatin1(k), alpha);
            }
            db()->AddKeywordForURL(QStringLiteral("black belts"), beta);
            db()->CommitDB();
        }
        WNDCompareGraph* w = WNDCompareGraph::Get();
        w->Showme(alpha);
        for (int row = 0; row < w->LSTWebsites->ListCount(); ++row) {
            if (w->LSTWebsites->GetIDForRow(row) == beta) {
                w->LSTWebsites->SetCellCheck(row, 0, true);
                w->LSTWebsites_CellAction(row, 0);
            }
        }
        return w;
    }

    WNDCheckRank* OpenCheckWindow() {
        OpenSeeded();
        AddEngines();
        WNDCheckRank* w = WNDCheckRank::Get();
        w->ShowMe(WNDMain::Peek(), alpha);
        EXPECT_TRUE(w->isVisible());
        return w;
    }

    static bool InsideCompound(QWidget* w, QWidget* window) {
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) {
                return true;
            }
        }
        return false;
    }

    // The controls of the window that take input from the keyboard: shown,
    // enabled, reached by Tab.
    static QList<QWidget*> InputControls(QWidget* window) {
        QList<QWidget*> controls;
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (w->isWindow() || !w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
                w->focusProxy() || InsideCompound(w, window)) {
                continue;
            }
            controls << w;
        }
        return controls;
    }

    // The controls that only the program draws or that sit on a tool bar:
    // the ones a user must be able to press from the keyboard.
    static QList<QWidget*> PressableControls(QWidget* window) {
        QList<QWidget*> controls;
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        for (QWidget* w : all) {
            const bool toolButton = qobject_cast<QToolButton*>(w) && qobject_cast<QToolBar*>(w->parentWidget());
            if (w->isVisibleTo(window) && w->isEnabled() && (toolButton || DrawnParts::Known(w))) {
                controls << w;
            }
        }
        return controls;
    }

    static QRect Place(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

    // The controls cut into bands across (rows) or down (columns) where no
    // control spans the gap (two pixels of overlap allowed, as panes share an
    // edge), with the widest gap between two bands.
    struct Cut {
        QList<QList<QWidget*>> bands;
        int widestGap = std::numeric_limits<int>::min();
    };
    static Cut CutInto(QList<QWidget*> controls, QWidget* window, bool across) {
        auto start = [&](QWidget* w) { return across ? Place(w, window).top() : Place(w, window).left(); };
        auto end = [&](QWidget* w) { return across ? Place(w, window).bottom() : Place(w, window).right(); };
        std::stable_sort(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) { return start(a) < start(b); });
        Cut cut;
        cut.bands.append(QList<QWidget*>());
        int reach = std::numeric_limits<int>::min();
        for (QWidget* w : controls) {
            if (!cut.bands.last().isEmpty() && start(w) > reach - 2) {
                cut.widestGap = std::max(cut.widestGap, start(w) - reach);
                cut.bands.append(QList<QWidget*>());
            }
            cut.bands.last() << w;
            reach = std::max(reach, end(w));
        }
        return cut;
    }

    // Reading order: the controls are cut into rows or columns, whichever
    // leaves the wider gap (a form's lines lie far apart, side-by-side panes
    // touch, but a pane's heading touches its list too; columns win a tie),
    // then each band the same way; what cannot be cut goes top to bottom,
    // left to right.
    static QList<QWidget*> ReadingOrder(QList<QWidget*> controls, QWidget* window) {
        if (controls.size() <= 1) {
            return controls;
        }
        const Cut rows = CutInto(controls, window, true);
        const Cut columns = CutInto(controls, window, false);
        if (rows.bands.size() == 1 && columns.bands.size() == 1) {
            std::stable_sort(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) {
                const QRect ra = Place(a, window), rb = Place(b, window);
                return std::make_pair(ra.top(), ra.left()) < std::make_pair(rb.top(), rb.left());
            });
            return controls;
        }
        const bool byColumns =
            columns.bands.size() > 1 && (rows.bands.size() == 1 || columns.widestGap >= rows.widestGap);
        QList<QWidget*> ordered;
        for (const QList<QWidget*>& band : (byColumns ? columns : rows).bands) {
            ordered << ReadingOrder(band, window);
        }
        return ordered;
    }

    // The order Tab should take: the tool bar's buttons first, then the
    // window's own controls in reading order.
    static QList<QWidget*> ScreenOrder(const QList<QWidget*>& controls, QWidget* window) {
        QList<QWidget*> tools, rest;
        for (QWidget* w : controls) {
            (qobject_cast<QToolBar*>(w->parentWidget()) ? tools : rest) << w;
        }
        return ReadingOrder(tools, window) + ReadingOrder(rest, window);
    }

    // The controls Tab goes through from the first, until it comes back.
    static QList<QWidget*> TabCycle(QWidget* first, int limit) {
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> cycle{first};
        for (int i = 0; i < limit; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at) {
                break;
            }
            QTest::keyClick(at, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            if (!next || next == first) {
                break;
            }
            cycle << next;
        }
        return cycle;
    }

    // Every window beside the main one, each with what opens it (Termquarry
    // installed, so its window opens, not its product page), the FTP upload
    // window and Optimize Database shown on their own among them.
    qvtest::WindowOpeners EveryWindowOpener() {
        companiontest::MakeTermquarry();
        qvtest::WindowOpeners windows =
            qvtest::EveryWindow([this] { WNDCheckRank::Get()->ShowMe(WNDMain::Peek(), alpha); }, alpha);
        windows.emplace_back(QStringLiteral("FTP upload"),
                             [] { WNDFTPUpload::Get()->ShowMe(QStringLiteral("report.pdf"), nullptr); });
        windows.emplace_back(QStringLiteral("optimise, shown"), [] { WNDOptimizeDatabase::Get()->ShowWindow(); });
        return windows;
    }

    // The sheets of the report window, each run modally over it by its opener.
    static std::vector<std::pair<QString, std::function<void(WNDReports*)>>> ReportSheets() {
        return {
            {QStringLiteral("report options"),
             [](WNDReports* reports) { WNDReportOptions::Get()->ShowMe(reports, nullptr); }},
            {QStringLiteral("report name"), [](WNDReports* reports) { WNDAskReportName::Get()->ShowMe(reports); }},
            {QStringLiteral("column widths"),
             [](WNDReports* reports) { WNDColumnWidths::Get()->ShowMe(FilterDetails(), reports); }},
            {QStringLiteral("variables"), [](WNDReports* reports) { WNDVariables::Get()->ShowMe(nullptr, reports); }},
        };
    }

    // The class of the window as the program declares it.
    static QString ClassOf(const Window* w) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(*w).name());
    }

    static QStringList Describe(const QList<QWidget*>& controls) {
        QStringList out;
        for (QWidget* w : controls) {
            QString name = w->objectName();
            if (name.isEmpty()) {
                name = w->accessibleName();
            }
            if (name.isEmpty()) {
                if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    name = b->text();
                }
            }
            out << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
        }
        return out;
    }

    QStringList menus;

private:
    qvtest::Context context_;
};
