// The main road by keys alone, on a real desktop: every step is a key
// pressed through the X server (xdotool) into the window that has the
// keyboard, and what the user gets is read from the windows afterwards.
// The steps (listed in docs/TESTING.md, The keys-only walk):
//  1. Ctrl+N adds a website: its address typed, Return stores it; Tab to
//     the websites list and Down select it.
//  2. Ctrl+Shift+N adds a keyword, typed and stored with Return; twice.
//     Meanwhile focus never visits the tool bar.
//  3. Alt+F and the arrows open Check Rankings; Tab reaches the search
//     engines, Space ticks the one on 127.0.0.1 (tests/check/FakeEngine.h);
//     Tab reaches Check Rankings, Space starts the check, which ends and
//     closes the window.
//  4. Tab reaches the results; Down and Right walk a row cell by cell: the
//     keyword's row shows the rank the engine gave.
//  5. Ctrl+2 shows the graph, with a curve for each keyword; Ctrl+1 the
//     table again.
//  6. Alt+R and the arrows open Create Report; Export Report (Alt+R again)
//     asks for a file, its name typed and Return: a PDF that names the
//     website.
//  7. Ctrl+, opens Preferences; Escape closes it.
//  8. Ctrl+W closes the report window: no window is left but the main one
//     (which Ctrl+W leaves alone).

#include "../check/FakeEngine.h"
#include "KeyRoad.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/main/MainWidgets.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReports.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include "graphs/SEStatsGraph.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

namespace {

class KeysOnlyRoad : public KeyRoad {
protected:
    void SetUp() override {
        // The screen reader's view of the windows, as the program installs it.
        Accessibility::Install();
        KeyRoad::SetUp();
        QuickChecks();
        // Beside the fixture's engines (never ticked), the one that answers.
        ASSERT_TRUE(db()->SQLExecute(
            QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
            {kEngine, engine.Template(QStringLiteral("one")), QStringLiteral("Test"), FakeEngine::Expression()}));
        db()->CommitDB();
        engine.siteUrl = QStringLiteral("http://www.keys.test/landing");
        engine.positions[QStringLiteral("one")] = {{QStringLiteral("purple boots"), 3},
                                                   {QStringLiteral("grey gloves"), 8}};
    }

    // A cell of the list is edited and its field has the keyboard: what is
    // typed now goes into it.
    static bool Editing(ListBox* list) {
        ListBoxEditField* field = list->ActiveCell();
        return field && field->Widget() && field->Widget()->hasFocus();
    }

    // The row of the list whose first cell reads text (-1: none).
    static int RowOf(ListBox* list, const QString& text) {
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->Cell(row, 0) == text) {
                return row;
            }
        }
        return -1;
    }

    static inline const QString kEngine = QStringLiteral("Fake Engine 01");
    FakeEngine engine;
};

TEST_F(KeysOnlyRoad, TheMainRoadWalkedByKeysAlone) {
    main->raise();
    main->activateWindow();
    ASSERT_TRUE(HasKeyboard(main)) << "the main window never took the keyboard";

    // 1. A website: Ctrl+N opens its address for editing after "http://www.".
    const QString site = QStringLiteral("http://www.keys.test");
    // Focus stays with the lists and their editors while websites and
    // keywords are added: it never visits the tool bar.
    QStringList toolbarVisits;
    QObject recorder;
    QObject::connect(qApp, &QApplication::focusChanged, &recorder, [&](QWidget*, QWidget* now) {
        if (now && main->TBMain1->isAncestorOf(now)) {
            toolbarVisits << now->accessibleName();
        }
    });
    Key("ctrl+n");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Editing(main->LSTWebSites); })) << "Ctrl+N opened no address to edit";
    Type(QStringLiteral("keys.test"));
    Key("Return");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return RowOf(main->LSTWebSites, site) >= 0; }))
        << "the typed website is not listed";
    const qint64 siteId = main->LSTWebSites->GetIDForRow(RowOf(main->LSTWebSites, site));
    EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(siteId)), site);
    // The user selects it: Tab to the websites list, Down to its row.
    ASSERT_TRUE(TabTo(main->LSTWebSites)) << "Tab never reached the websites list";
    for (int i = 0; i < main->LSTWebSites->ListCount() && main->LSTWebSites->GetIDForSelectedURL() != siteId; ++i) {
        const int before = main->LSTWebSites->ListIndex();
        Key("Down");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return main->LSTWebSites->ListIndex() != before; }));
    }
    ASSERT_EQ(main->LSTWebSites->GetIDForSelectedURL(), siteId) << "Down never reached the new website";

    // 2. Two keywords, each Ctrl+Shift+N, typed, Return.
    for (const QString& keyword : {QStringLiteral("purple boots"), QStringLiteral("grey gloves")}) {
        Key("ctrl+shift+n");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return Editing(main->LSTKeyWORDS); }))
            << "Ctrl+Shift+N opened no keyword to edit";
        Type(keyword);
        Key("Return");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return RowOf(main->LSTKeyWORDS, keyword) >= 0; }))
            << keyword.toStdString() << " is not listed";
        if (main->LSTKeyWORDS->ActiveCell()) {
            Key("Escape"); // the list offers the next keyword: none
        }
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !main->LSTKeyWORDS->ActiveCell(); }));
    }
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(siteId)), QStringLiteral("2"));
    QObject::disconnect(qApp, nullptr, &recorder, nullptr);
    EXPECT_TRUE(toolbarVisits.isEmpty()) << "focus visited the tool bar's "
                                         << toolbarVisits.join(QStringLiteral(", ")).toStdString();

    // 3. Check Rankings from the File menu; the engine ticked with Space; the
    // check started with Space on its button.
    ASSERT_TRUE(MenuItem(main, "alt+f", QStringLiteral("Check Rankings...")));
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDCheckRank::Exists() && WNDCheckRank::Get()->isVisible(); }));
    WNDCheckRank* check = WNDCheckRank::Get();
    ASSERT_TRUE(HasKeyboard(check)) << "Check Rankings never took the keyboard";
    check->Checker->SocketTimeoutMs = qvtest::kHangMs; // the engine answers; a stalled answer is a hang
    QTreeWidget* engines = check->LSTSearchEngines;
    ASSERT_TRUE(TabTo(engines)) << "Tab never reached the search engines";
    const auto onEngine = [&] { return engines->currentItem() && engines->currentItem()->text(0) == kEngine; };
    for (int i = 0; i < 2 * engines->topLevelItemCount() + 120 && !onEngine(); ++i) {
        // Right opens a country's engines, Down goes on to the next row.
        QTreeWidgetItem* before = engines->currentItem();
        const bool open = before && before->childCount() && !before->isExpanded();
        Key(open ? "Right" : "Down");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return open ? before->isExpanded() : engines->currentItem() != before; }))
            << (open ? "Right did not open " : "Down did not leave ")
            << (before ? before->text(0).toStdString() : std::string("no row"));
    }
    ASSERT_TRUE(onEngine()) << "the arrows never reached " << kEngine.toStdString();
    if (engines->currentItem()->checkState(0) != Qt::Checked) {
        Key("space");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return engines->currentItem()->checkState(0) == Qt::Checked; }))
            << "Space did not tick the engine";
    }
    ASSERT_TRUE(TabTo(check->BTNCheck)) << "Tab never reached " << check->BTNCheck->text().toStdString();
    QPointer<WNDCheckRank> checking(check);
    Key("space");
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !checking; })) << "the check never ended";
    ASSERT_EQ(Sql(QStringLiteral("SELECT group_concat(rank, ',') FROM (SELECT rank FROM checks c JOIN keywords k "
                                 "ON k.id=c.keywordId WHERE c.urlId=%1 AND c.found=1 ORDER BY k.keyword)")
                      .arg(siteId)),
              QStringLiteral("8,3"));

    // 4. The results: Tab to the table, Down to the row of "purple boots",
    // Right through its cells; its rank cell reads 3.
    ASSERT_TRUE(HasKeyboard(main));
    MegaListbox* results = main->LSTResults;
    ASSERT_TRUE(TabTo(results)) << "Tab never reached the results";
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(results)->tableInterface();
    ASSERT_NE(table, nullptr);
    const auto read = [&](int row, int column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    int rankColumn = -1;
    for (int c = 0; c < results->ColumnCount(); ++c) {
        rankColumn = results->Heading(c) == QLatin1String("Rank") ? c : rankColumn;
    }
    ASSERT_GE(rankColumn, 0);
    QStringList walked;
    bool onKeyword = false;
    for (int i = 0; i <= results->ListCount() && !onKeyword; ++i) {
        const int before = results->ListIndex();
        Key("Down");
        qvtest::WaitUntil([&] { return results->ListIndex() != before; });
        const int row = results->ListIndex();
        for (int c = 0; c < results->ColumnCount() && row >= 0; ++c) {
            onKeyword = onKeyword || read(row, c) == QLatin1String("purple boots");
        }
    }
    ASSERT_TRUE(onKeyword) << "Down never reached the row of purple boots";
    const int row = results->ListIndex();
    while (ListKeys::CurrentColumn(results) > 0) {
        const int before = ListKeys::CurrentColumn(results);
        Key("Left");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ListKeys::CurrentColumn(results) != before; }));
    }
    int lastShown = 0;
    for (int c = 0; c < results->ColumnCount(); ++c) {
        lastShown = results->WidthActual(c) > 0 ? c : lastShown;
    }
    walked << read(row, 0);
    while (ListKeys::CurrentColumn(results) < lastShown) {
        const int before = ListKeys::CurrentColumn(results);
        Key("Right");
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ListKeys::CurrentColumn(results) != before; }))
            << "Right did not move from column " << before;
        walked << read(row, ListKeys::CurrentColumn(results));
        if (ListKeys::CurrentColumn(results) == rankColumn) {
            EXPECT_EQ(read(row, rankColumn).toStdString(), "3");
        }
    }
    EXPECT_TRUE(walked.contains(QStringLiteral("3")) && walked.contains(QStringLiteral("purple boots")))
        << "the row read " << walked.join(QStringLiteral(" | ")).toStdString();

    // 5. The graph and back.
    Key("ctrl+2");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return main->PagePanel1->Value() == 1; })) << "Ctrl+2 did not show the graph";
    EXPECT_TRUE(qvtest::WaitUntil([&] { return main->GraphWords().NumberOfCurves() == 2; }))
        << main->GraphWords().NumberOfCurves() << " curves";
    Key("ctrl+1");
    ASSERT_TRUE(qvtest::WaitUntil([&] { return main->PagePanel1->Value() == 0; })) << "Ctrl+1 did not show the table";

    // 6. A report, exported as PDF.
    ASSERT_TRUE(MenuItem(main, "alt+r", QStringLiteral("Create Report...")));
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDReports::Peek() && WNDReports::Peek()->isVisible(); }));
    WNDReports* reports = WNDReports::Peek();
    ASSERT_TRUE(HasKeyboard(reports)) << "the report window never took the keyboard";
    const QString file = QDir::home().filePath(QStringLiteral("keys-report.pdf"));
    // The file chooser runs in a loop of its own: it is answered from there,
    // by keys, once it shows.
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (asked || !dialog || !dialog->isVisible()) {
            return;
        }
        asked = true;
        watch.stop();
        EXPECT_TRUE(HasKeyboard(dialog)) << "the file chooser never took the keyboard";
        Key("ctrl+a");
        Type(file);
        Key("Return");
    });
    watch.start(50);
    ASSERT_TRUE(MenuItem(reports, "alt+r", QStringLiteral("Export Report As PDF...")));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return asked && QFile::exists(file) && !QApplication::activeModalWidget(); }))
        << "no file was asked for, or none written";
    QFile pdf(file);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return pdf.size() > 0; }));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    QByteArray text;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")), {file, QStringLiteral("-")}, &text),
              0);
    EXPECT_TRUE(text.contains("keys.test")) << "the report does not name the website:\n" << text.toStdString();

    // 7. Preferences, closed by Escape.
    ASSERT_TRUE(HasKeyboard(reports));
    Key("ctrl+comma");
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDPreferences::Exists() && WNDPreferences::Get()->isVisible(); }))
        << "Ctrl+, did not open Preferences";
    ASSERT_TRUE(HasKeyboard(WNDPreferences::Get()));
    Key("Escape");
    ASSERT_TRUE(qvtest::WaitUntil([] { return !WNDPreferences::Exists() || !WNDPreferences::Get()->isVisible(); }))
        << "Escape left Preferences open";

    // 8. Every window closed.
    ASSERT_TRUE(HasKeyboard(reports));
    Key("ctrl+w");
    ASSERT_TRUE(qvtest::WaitUntil([] { return !WNDReports::Peek(); })) << "Ctrl+W left the report window open";
    QStringList open;
    for (Window* w : Window::AllWindows()) {
        if (w != main && w->isVisible()) {
            open << w->windowTitle();
        }
    }
    EXPECT_TRUE(open.isEmpty()) << "still open: " << open.join(QStringLiteral(", ")).toStdString();
}

} // namespace
