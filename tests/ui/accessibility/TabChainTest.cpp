// Every window and sheet of the program, each opened as the user opens it,
// walked by Tab and by Shift+Tab from its first control: the chain reaches
// every control that takes the keyboard and comes back to the first, Shift+Tab
// walks it the other way, no control keeps the keyboard over two presses and
// none hands it outside the window. Every window class the program declares is
// walked, or left out with the reason.

#include "AccessFixture.h"
#include "CompanionFixtures.h"
#include "EveryWindow.h"

#include "ui/filters/WNDFilterWindow.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDColumnWidths.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/DialogSupport.h"

#include <QSet>
#include <QTimer>

namespace {

class TabChain : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        answerOK = false;
    }

    QSet<QString> walked;
    QStringList faults;

    static void Activate(QWidget* window) {
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        qvtest::WaitUntil([&] { return QApplication::activeWindow() == window; });
    }

    // Where the keyboard is: the control, and where it stands in the window
    // (a list's cell editor moves from cell to cell).
    using Stop = std::pair<QWidget*, QPoint>;
    static Stop Here(QWidget* window) {
        QWidget* at = QApplication::focusWidget();
        return {at, at && (at == window || window->isAncestorOf(at)) ? at->mapTo(window, QPoint()) : QPoint()};
    }

    // The presses of one way round from the first control: where the
    // keyboard is after each.
    static QList<Stop> Round(QWidget* window, QWidget* first, bool back) {
        first->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        QList<Stop> seen{Here(window)};
        for (int i = 0; i < 300; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at) {
                break;
            }
            QTest::keyClick(at, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            seen << Here(window);
            if (seen.last().first == first) {
                break;
            }
        }
        return seen;
    }

    // Walks the window that shows now, both ways.
    void Walk(QWidget* window, const QString& what) {
        if (auto* w = qobject_cast<Window*>(window)) {
            walked.insert(ClassOf(w));
        }
        Activate(window);
        // Its own controls: a sheet over it is walked on its own.
        QList<QWidget*> inputs = InputControls(window);
        inputs.erase(
            std::remove_if(inputs.begin(), inputs.end(), [window](QWidget* w) { return w->window() != window; }),
            inputs.end());
        if (inputs.isEmpty()) {
            return; // nothing takes the keyboard (About, a progress sheet)
        }
        QWidget* first = ScreenOrder(inputs, window).first();
        for (const bool back : {false, true}) {
            const QString way = what + (back ? QStringLiteral(", Shift+Tab") : QStringLiteral(", Tab"));
            const QList<Stop> stops = Round(window, first, back);
            QList<QWidget*> seen;
            for (const Stop& stop : stops) {
                seen << stop.first;
            }
            if (seen.first() != first) {
                faults << way + QStringLiteral(": the first control takes no keyboard: ") + Describe({first}).join("");
                continue;
            }
            if (seen.last() != first) {
                faults << way + QStringLiteral(": never came back to the first control; went ") +
                              Describe(seen.mid(0, 12)).join(QStringLiteral(" > "));
            }
            for (int i = 2; i < stops.size(); ++i) {
                if (seen[i] && stops[i] == stops[i - 1] && stops[i] == stops[i - 2]) {
                    faults << way + QStringLiteral(": kept over two presses by ") + Describe({seen[i]}).join("");
                    break;
                }
            }
            for (QWidget* w : seen) {
                if (!w || (w != window && !window->isAncestorOf(w))) {
                    faults << way + QStringLiteral(": the keyboard left the window for ") +
                                  (w ? Describe({w}).join("") : QStringLiteral("nothing"));
                    break;
                }
            }
            QStringList missed;
            for (QWidget* w : inputs) {
                if (!seen.contains(w)) {
                    missed << Describe({w}).join("");
                }
            }
            if (!missed.isEmpty()) {
                faults << way + QStringLiteral(": never reached ") + missed.join(QStringLiteral(", "));
            }
        }
    }

    // A sheet runs modally: walked while it shows, then dismissed.
    void WalkSheet(const QString& what, QObject* context, const std::function<void()>& run) {
        QTimer::singleShot(20, context, [this, what] {
            QWidget* sheet = QApplication::activeModalWidget();
            if (!sheet) {
                faults << what + QStringLiteral(": no sheet showed");
                return;
            }
            Walk(sheet, what);
            sheet->hide();
        });
        run();
    }

    static void CloseAllBut(Window* keep) {
        for (Window* w : Window::AllWindows()) {
            if (w != keep) {
                w->CloseWindowNow(true);
            }
        }
        qvtest::Pump(5);
    }
};

TEST_F(TabChain, EveryWindowAndSheetIsWalkedWholeByTabAndShiftTab) {
    WNDMain* main = OpenSeeded();
    AddEngines();
    Walk(main, QStringLiteral("main, table"));
    main->_ViewShowGraph_Action();
    Walk(main, QStringLiteral("main, graph"));
    main->_ViewShowTable_Action();

    const qvtest::WindowOpeners windows = EveryWindowOpener();
    for (const auto& [what, open] : windows) {
        open();
        qvtest::Pump(10);
        for (Window* w : Window::AllWindows()) {
            if (w != main && w->isVisible() && !w->IsClosing()) {
                Walk(w, what + QStringLiteral(" (") + ClassOf(w) + QLatin1Char(')'));
            }
        }
        CloseAllBut(main);
    }
    for (const qvtest::SheetOpener& sheet : qvtest::EverySheet(alpha)) {
        Window* over = sheet.over();
        ASSERT_NE(over, nullptr) << sheet.what.toStdString();
        WalkSheet(sheet.what, over, [&sheet, over] { sheet.run(over); });
        CloseAllBut(main);
    }
    // The filter editor with three conditions, one added in the middle.
    WalkSheet(QStringLiteral("filter editor, three conditions"), main, [main] {
        auto* editor = new WNDFilterWindow();
        editor->AddControl(0);
        editor->AddControl(0);
        DialogSupport::RunSheet(editor, main);
        editor->close();
    });

    for (int pane = 0; pane < WNDPreferences::Get()->PagePanel1->count(); ++pane) {
        WNDPreferences::Get()->Show(pane);
        qvtest::Pump(5);
        Walk(WNDPreferences::Get(), QStringLiteral("preferences pane %1").arg(pane));
    }
    WNDPreferences::Get()->CloseWindowNow(true);

    WNDReports::Get()->ShowMe(alpha);
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    reports->TMRReDoScan->stop();
    Walk(reports, QStringLiteral("reports"));
    for (const auto& [what, open] : ReportSheets()) {
        WalkSheet(what, reports, [&open = open, reports] { open(reports); });
    }
    WNDAddressBook::Get()->ShowOver(reports);
    qvtest::Pump(5);
    Walk(WNDAddressBook::Get(), QStringLiteral("address book"));
    for (const char* mode : {"header", "Footer", "filter"}) {
        auto item = std::make_shared<FilterDetails>();
        item->FIltername = QStringLiteral("Top Ten");
        WNDReportEditor::Get()->ShowMe(item, QString::fromLatin1(mode), reports);
        qvtest::Pump(5);
        Walk(WNDReportEditor::Get(), QStringLiteral("report text editor, ") + QLatin1String(mode));
    }
    WNDReportEditor::Get()->setWindowModified(false);
    reports->SetSaved(); // closing asks nothing
    CloseAllBut(main);

    EXPECT_EQ(faults.join('\n').toStdString(), std::string());
    // Every window class was walked; a window added later is walked too.
    QStringList missing;
    for (const QString& cls : qvtest::WindowClasses(QStringLiteral(QV_SOURCE_DIR))) {
        if (!walked.contains(cls)) {
            missing << cls;
        }
    }
    EXPECT_EQ(missing.join(QStringLiteral(", ")).toStdString(), std::string()) << "window classes never walked";
}

} // namespace
