// The program's windows on a real desktop: an X server with a window manager
// (scripts/desktop-session), every window opened in turn and checked from X11
// itself: its frame lies whole on the screen's work area, palettes never take
// the keyboard focus and stay above their owner, Zoom keeps the frame on
// screen, a window that grows stays on screen; and no text of any window is
// wider or taller than its control, at the platform font and at one 1.25 times
// larger.

#include "CompanionFixtures.h"
#include "DesktopFixture.h"
#include "PaintedTexts.h"
#include "QuitRefuser.h"
#include "XKeys.h"

#include "runtime/Thread.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/competitors/WNDAdvancedCompare.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDAddressBook.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/reports/WNDReportOptions.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/WNDVariables.h"
#include "ui/results/ResultsPane.h"
#include "ui/results/ResultsTable.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/update/WNDDownloadUpdate.h"
#include "ui/windows/AboutWindow.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/WorkProgress.h"
#include "widgets/controls/canvasbutton.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/shell/WindowMenu.h"

#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The program's windows, one after the other, at the platform font and at a
// font 1.25 times larger.
struct Pass {
    double fontScale;
    bool texts; // the text sweep as well
};

class EveryWindow : public Desktop, public ::testing::WithParamInterface<Pass> {
protected:
    void SetUp() override {
        if (GetParam().fontScale != 1.0) {
            QFont larger = QApplication::font();
            larger.setPointSizeF(larger.pointSizeF() * GetParam().fontScale);
            QApplication::setFont(larger);
        }
        sweepTexts = GetParam().texts;
        Desktop::SetUp();
    }
};

TEST_P(EveryWindow, OpensWholeOnScreen) {
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("FileCheckRankings")));
    Check(QStringLiteral("rank check"), WNDCheckRank::Exists() ? WNDCheckRank::Get() : nullptr);
    CloseAllBut(main);

    WNDPreferences* prefs = WNDPreferences::Get();
    for (int pane = 0; prefs->TBPrefs1->Item(pane); ++pane) {
        prefs->Show(pane);
        // The pane shows once the window has taken its height.
        EXPECT_TRUE(qvtest::WaitUntil([&] { return prefs->CurrentPanel() == pane; })) << "pane " << pane;
        Check(QStringLiteral("preferences, pane %1").arg(pane), prefs);
    }
    CloseAllBut(main);

    app->DoMenuCommand(QStringLiteral("ReportsCreateReport"));
    WNDReports* reports = WNDReports::Peek();
    Check(QStringLiteral("report window"), reports);
    ASSERT_NE(reports, nullptr);
    CheckModal(
        QStringLiteral("report appearance sheet"), [&] { reports->ShowAppearance(); },
        [] { return WNDReportOptions::Get(); });
    CheckModal(
        QStringLiteral("report variables sheet"), [&] { reports->ShowVariables(); },
        [] { return WNDVariables::Get(); });
    CheckModal(
        QStringLiteral("report filter sheet"), [&] { reports->AddNewReportFilter(); },
        [] { return qobject_cast<Window*>(QApplication::activeModalWidget()); });
    CheckModal(
        QStringLiteral("report name sheet"), [&] { WNDAskReportName::Get()->ShowMe(reports); },
        [] { return WNDAskReportName::Get(); });
    WNDAddressBook::Get()->ShowWindow();
    Check(QStringLiteral("address book"), WNDAddressBook::Get());
    if (sweepTexts) {
        // This home has no cards: the list says where they come from, all of
        // it inside the list at every font size.
        QTextEdit* where = WNDAddressBook::Get()->txtNoCards;
        EXPECT_TRUE(where->isVisible());
        EXPECT_TRUE(where->toPlainText().endsWith(QDir::toNativeSeparators(WNDAddressBook::CardsFolder())));
        EXPECT_LE(where->document()->idealWidth(), where->viewport()->width());
        EXPECT_EQ(where->verticalScrollBar()->maximum(), 0) << QApplication::font().pointSizeF() << " pt";
    }

    CheckFTPUploads(reports);
    CloseAllBut(main);

    WNDCompareGraph::Get()->Showme(alpha);
    Check(QStringLiteral("competitor analysis"), WNDCompareGraph::Get());
    CheckModal(
        QStringLiteral("competitor graph title"), [] { WNDCompareGraph::Get()->PushButton1->click(); },
        [] { return qobject_cast<Window*>(QApplication::activeModalWidget()); });
    CloseAllBut(main);

    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowHistory")));
    Check(QStringLiteral("history"), DRWHistory::Peek());
    main->RefreshLegend();
    Check(QStringLiteral("legend"), WNDLegend::Exists() ? WNDLegend::Get() : nullptr);
    CloseAllBut(main);

    const QString keywords =
        qvtest::WriteHomeFile(QStringLiteral("keywords.txt"), "red shoes\nwool socks\nfelt hats\n");
    WNDImportKeywords::Get()->LoadFile(keywords, main);
    Check(QStringLiteral("import panel"), WNDImportKeywords::Exists() ? WNDImportKeywords::Get() : nullptr);
    CloseAllBut(main);

    app->DoMenuCommand(QStringLiteral("HelpAbout"));
    Check(QStringLiteral("about box"), AboutWindow::Get());
    CloseAllBut(main);

    CheckModal(
        QStringLiteral("database optimisation"), [] { WNDOptimizeDatabase::Get()->ShowModal(); },
        [] { return WNDOptimizeDatabase::Exists() ? WNDOptimizeDatabase::Get() : nullptr; });

    // The window a long delete shows (a website, a check), held open by its
    // work until it has been checked.
    {
        WorkProgress progress(main, QStringLiteral("Delete Website"),
                              QStringLiteral("Deleting the website and its results…"));
        bool checked = false;
        QObject timerContext;
        QTimer::singleShot(0, &timerContext, [&] {
            QDialog* d = progress.Window();
            if (qvtest::WaitUntil([d] { return d->isVisible(); })) {
                Check(QStringLiteral("progress of a long delete"), d);
            } else {
                ADD_FAILURE() << "the progress of a long delete never showed";
            }
            checked = true;
        });
        progress.Run([&] {
            progress.Show(QStringLiteral("Deleting the website and its results: 400000 of 1000001"), 400000, 1000001);
            for (int turn = 0; !checked && turn < 6000; ++turn) {
                Thread::Sleep(10);
            }
        });
        EXPECT_TRUE(checked);
        EXPECT_FALSE(progress.Window()->isVisible());
    }

    companiontest::MakeNamescout();
    companiontest::MakeTermquarry();
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowNamescout")));
    Check(QStringLiteral("Namescout"), WNDNamescout::Get());
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowTellmoorTermquarry")));
    Check(QStringLiteral("Termquarry"), WNDTermquarry::Peek());
    CloseAllBut(main);

    WNDCheckNew* newVersion = WNDCheckNew::Get();
    newVersion->NewVersion(QStringLiteral("9.1"), QStringLiteral("Faster checks.\nSharper graphs."),
                           QStringLiteral("https://127.0.0.1/product"), QStringLiteral("https://127.0.0.1/q.zip"));
    Check(QStringLiteral("new version"), newVersion);
    WNDDownloadUpdate* download = WNDDownloadUpdate::Get();
    download->ShowWindow();
    Check(QStringLiteral("update download"), download);
    CloseAllBut(main);
    Check(QStringLiteral("engine definitions update"), WNDUpdateSearchEngines::Show());
    CloseAllBut(main);

    auto* reporter = new WNDCrashReporter();
    reporter->ShowWindow();
    Check(QStringLiteral("crash report"), reporter);
    reporter->CloseWindowNow(true);
    auto* quit = new WNDCrashQuit();
    quit->ShowWindow();
    Check(QStringLiteral("crash quit"), quit);
    quit->CloseWindowNow(true);
}

INSTANTIATE_TEST_SUITE_P(Placement, EveryWindow, ::testing::Values(Pass{1.0, false}));
INSTANTIATE_TEST_SUITE_P(TextFit, EveryWindow, ::testing::Values(Pass{1.0, true}, Pass{1.25, true}),
                         [](const auto& pass) {
                             return pass.param.fontScale == 1.0 ? std::string("PlatformFont")
                                                                : std::string("LargerFont");
                         });

// A palette shows without taking the focus from the window the user works
// in, is kept above it by the window manager, and a click on that window
// leaves it the active one (typing goes there, its shortcuts work).
TEST_F(Desktop, PalettesNeverTakeTheFocusAndStayAboveTheirOwner) {
    const X11Probe::WindowId mainId = X11Probe::Id(main);
    const std::optional<QRect> frame = probe.SettledFrame(main);
    ASSERT_TRUE(frame);
    // The user clicks the main window's title (each activation refreshes the
    // legend); the palettes may cover its middle.
    const QMargins extents = probe.FrameExtents(mainId);
    ASSERT_GE(extents.top(), 10) << "the main window has no title bar to click";
    const QPoint inside(frame->left() + 120, frame->top() + extents.top() / 2);
    ClickAt(inside);
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == mainId; }))
        << "the main window was never made active";
    // That click reached the window manager, not the program, which still
    // knows the keys of a case before this one in the process: a press the
    // program sees stands for the user's pointer, which chooses the command.
    QWidget pointed;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&pointed, &press);

    main->RefreshLegend();
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("WindowHistory")));
    QList<QWidget*> palettes{WNDLegend::Get(), DRWHistory::Peek()};
    for (QWidget* palette : palettes) {
        ASSERT_TRUE(probe.SettledFrame(palette)) << qPrintable(palette->windowTitle()) << " never showed";
        const X11Probe::WindowId id = X11Probe::Id(palette);
        EXPECT_EQ(probe.TransientFor(id), mainId) << qPrintable(palette->windowTitle()) << " has no owner";
        EXPECT_TRUE(probe.WindowTypes(id).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")))
            << qPrintable(palette->windowTitle()) << ": " << qPrintable(probe.WindowTypes(id).join(' '));
    }
    EXPECT_EQ(probe.ActiveWindow(), mainId)
        << "a palette took the focus: " << qPrintable(probe.Name(probe.ActiveWindow()));

    for (int click = 0; click < 2; ++click) {
        ClickAt(inside);
        X11Probe::WaitUntil([&] { return probe.ActiveWindow() == mainId && QApplication::activeWindow() == main; });
        qvtest::Pump(50);
        // A click that reached anything but the title bar proves nothing.
        ASSERT_EQ(Describe(probe.SettledFrame(main)), Describe(frame)) << "the main window moved under the click";
        EXPECT_EQ(probe.ActiveWindow(), mainId)
            << "after a click on the main window, " << qPrintable(probe.Name(probe.ActiveWindow())) << " is active";
        EXPECT_EQ(QApplication::activeWindow(), main);
    }
    // Kept above the main window, which the click raised.
    const QList<X11Probe::WindowId> stacking = probe.Stacking();
    for (QWidget* palette : palettes) {
        EXPECT_GT(stacking.indexOf(X11Probe::Id(palette)), stacking.indexOf(mainId))
            << qPrintable(palette->windowTitle()) << " fell behind the main window";
    }
}

// The history panel as a user meets it: the toolbar's History button shows
// it and hides it again, its close box is drawn in its header and closes it,
// and once it has the keyboard Ctrl+W closes it and Ctrl+Q still reaches the
// application. Every press is the user's own, through the X server.
TEST_F(Desktop, TheHistoryPanelClosesByItsBoxItsKeyAndItsButton) {
    QWidget* button = main->TBMain1->widgetForAction(main->TBMain1->Item(QStringLiteral("TBHistory")));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(probe.SettledFrame(main));
    const QPoint history = button->mapToGlobal(button->rect().center());
    const auto shown = [&] {
        return X11Probe::WaitUntil([&] {
            DRWHistory* h = DRWHistory::Peek();
            return h && h->isVisible() && probe.SettledFrame(h, 200);
        });
    };
    const auto gone = [&] { return X11Probe::WaitUntil([&] { return !DRWHistory::Exists(); }); };
    const auto key = [](const char* keys) { xkeys::Press(keys); };
    // The user clicks into the panel's date list: from then on it has the keyboard.
    const auto takeKeyboard = [&] {
        DRWHistory* h = DRWHistory::Peek();
        ClickAt(h->LSTHistory->mapToGlobal(QPoint(h->LSTHistory->width() / 2, 10)));
        return X11Probe::WaitUntil(
            [&] { return probe.ActiveWindow() == X11Probe::Id(h) && QApplication::focusWidget() == h->LSTHistory; });
    };

    // The toolbar button shows the panel, and hides it again.
    ClickAt(history);
    ASSERT_TRUE(shown()) << "the History button showed nothing";
    ClickAt(history);
    EXPECT_TRUE(gone()) << "a second press of the History button left the panel open";

    // The close box is drawn: the screen shows its picture in the header,
    // not the header's own band.
    ClickAt(history);
    ASSERT_TRUE(shown());
    DRWHistory* h = DRWHistory::Peek();
    const QRect box(h->CNVCloseWindow->mapToGlobal(QPoint(0, 0)), h->CNVCloseWindow->size());
    const QImage screen =
        X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(QStringLiteral("history-panel.png")));
    ASSERT_FALSE(screen.isNull()) << "no screenshot";
    const QImage drawn = screen.copy(box);
    const QImage band = screen.copy(box.translated(box.width() + 4, 0));
    int differ = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            differ += drawn.pixel(x, y) != band.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GE(differ, box.width() * box.height() / 4) << "the close box is not drawn (" << differ << " pixels)";
    // A click on it closes the panel.
    ClickAt(box.center());
    EXPECT_TRUE(gone()) << "a click on the close box left the panel open";

    // With the keyboard in the panel, Ctrl+W closes the panel (not the main
    // window) and Ctrl+Q asks the application to quit (a window of the
    // test's own refuses).
    ClickAt(history);
    ASSERT_TRUE(shown());
    ASSERT_TRUE(takeKeyboard()) << "the panel never took the keyboard";
    key("ctrl+w");
    EXPECT_TRUE(gone()) << "Ctrl+W left the panel open";
    EXPECT_TRUE(main->isVisible() && !main->IsClosing()) << "Ctrl+W closed the main window";
    qvtest::QuitRefuser refuser;
    ASSERT_TRUE(probe.SettledFrame(&refuser));
    ClickAt(history);
    ASSERT_TRUE(shown());
    ASSERT_TRUE(takeKeyboard());
    key("ctrl+q");
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return refuser.quits == 1; })) << "Ctrl+Q was swallowed by the panel";
}

// The results table on the desktop: regrouped by keyword with a real click
// on its heading, rows of two engines whose names differ only at their end
// show tags that tell them apart; a real drag on the first column's boundary
// resizes it (never below a readable width) and sorts nothing.
TEST_F(Desktop, ResultRowsTellTheirEnginesApartAndABoundaryDragResizes) {
    for (const char* name : {"Fake Engine 01", "Fake Engine 02"}) {
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {QString::fromLatin1(name), QStringLiteral("http://127.0.0.1:9/?q=%KEYWORD%"),
                          QStringLiteral("Test"), QStringLiteral("<a href=\"(.*?)\">")});
        db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                           "VALUES(?,?,?,1,3,?,'Fake',?)"),
            {alpha, kw[QStringLiteral("red shoes")], db()->GetSearchEngineIDForName(QString::fromLatin1(name)),
             QStringLiteral("http://www.alpha.test/%1").arg(QString::fromLatin1(name).right(2)),
             QStringLiteral("2026-12-01 10:00:00")});
    }
    db()->CommitDB();
    main->Results()->ShowResults();
    MegaListbox* table = main->LSTResults;
    ASSERT_TRUE(probe.SettledFrame(main));
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !main->Results()->Filling() && table->ListCount() > 0; }));
    const int keyword = table->GetColumnFromHeader(QStringLiteral("Keyword"));
    ASSERT_GE(keyword, 0);
    QWidget* view = table->viewport();
    const int headingY = table->HeaderHeight() / 2;
    table->SetScrollPositionX(table->ColumnLeft(keyword));
    ClickAt(view->mapToGlobal(
        QPoint(table->ColumnLeft(keyword) + table->WidthActual(keyword) / 2 - table->ScrollPositionX(), headingY)));
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return table->SortedColumn() == keyword && !main->Results()->Filling(); }))
        << "a click on the Keyword heading did not sort";
    table->SetScrollPositionX(0);

    // The tags the rows of "red shoes" paint.
    const auto tags = [&] {
        QStringList out;
        qvtest::PaintedTexts painted;
        {
            Graphics g(&painted, view->width(), view->height());
            table->PaintContent(g, view->rect());
        }
        for (int row = 0; row < table->ListCount(); ++row) {
            if (!ResultsTable::EngineOfRow(*table, row).startsWith(QStringLiteral("Fake Engine"))) {
                continue;
            }
            const int top = table->HeaderHeight() + (row - table->ScrollPosition()) * table->RowHeight();
            qreal left = table->WidthActual(0);
            QString tag;
            for (const qvtest::PaintedTexts::Line& t : painted.lines) {
                if (t.baseline.y() >= top && t.baseline.y() < top + table->RowHeight() && t.baseline.x() < left) {
                    left = t.baseline.x();
                    tag = t.text;
                }
            }
            out << tag;
        }
        return out;
    };
    QStringList shown = tags();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown[0], shown[1]) << "both rows show " << qPrintable(shown[0]);

    // Drags on the first column's boundary, as the user makes them: out, then
    // in as far as it goes.
    const auto drag = [&](int dx) {
        if (lastClick.isValid() && lastClick.elapsed() < kPastDoubleClickMs) {
            qvtest::Pump(static_cast<int>(kPastDoubleClickMs - lastClick.elapsed()));
        }
        const QPoint from = view->mapToGlobal(QPoint(table->WidthActual(0) - table->ScrollPositionX(), headingY));
        const auto at = [](int x, int y) { return QStringList{QString::number(x), QString::number(y)}; };
        QStringList args{QStringLiteral("mousemove")};
        args << at(from.x(), from.y()) << QStringLiteral("mousedown") << QStringLiteral("1")
             << QStringLiteral("mousemove") << at(from.x() + dx / 2, from.y()) << QStringLiteral("mousemove")
             << at(from.x() + dx, from.y()) << QStringLiteral("mouseup") << QStringLiteral("1");
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")), args), 0);
        lastClick.start();
    };
    const int before = table->WidthActual(0);
    drag(80);
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return table->WidthActual(0) == before + 80; }))
        << "the drag left the column at " << table->WidthActual(0) << ", not " << before + 80;
    drag(-400);
    EXPECT_TRUE(X11Probe::WaitUntil([&] { return table->WidthActual(0) == table->ColumnMinWidthActual(0); }))
        << "the drag left the column at " << table->WidthActual(0) << ", not at its narrowest, "
        << table->ColumnMinWidthActual(0);
    qvtest::Pump(200);
    EXPECT_EQ(table->SortedColumn(), keyword) << "a drag sorted the table";
    EXPECT_FALSE(main->Results()->Filling()) << "a drag rebuilt the table";
    shown = tags();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown[0], shown[1]) << "at its narrowest both rows show " << qPrintable(shown[0]);
    const QImage screen =
        X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(QStringLiteral("results-table.png")));
    EXPECT_FALSE(screen.isNull()) << "no screenshot";
}

// FTP Accounts opens by the report window it was opened from: its frame
// centred on its owner's (as near as the work area lets it), whole on screen.
TEST_F(Desktop, FTPAccountsOpensByItsOwner) {
    app->DoMenuCommand(QStringLiteral("ReportsCreateReport"));
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    // The owner away from the screen's middle, so that centring on it shows.
    const QRect area = probe.WorkArea();
    reports->SetPosition(area.right() - reports->Width() - 30, area.top() + 40);
    const std::optional<QRect> owner = probe.SettledFrame(reports);
    ASSERT_TRUE(owner);
    const QString file = qvtest::WriteHomeFile(QStringLiteral("report.pdf"), QByteArrayLiteral("%PDF-1.4\n"));
    WNDFTPUpload* ftp = WNDFTPUpload::Get();
    ftp->ShowMe(file, reports);
    const std::optional<QRect> frame = probe.SettledFrame(ftp);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(area.contains(*frame)) << qPrintable(Describe(frame)) << " on " << qPrintable(Describe(area));
    // Centred on the owner, moved only as far as the work area needs.
    QRect centred(QPoint(0, 0), frame->size());
    centred.moveCenter(owner->center());
    centred.moveLeft(std::clamp(centred.left(), area.left(), area.right() + 1 - centred.width()));
    centred.moveTop(std::clamp(centred.top(), area.top(), area.bottom() + 1 - centred.height()));
    EXPECT_LE((frame->center() - centred.center()).manhattanLength(), 40)
        << "FTP Accounts at " << qPrintable(Describe(frame)) << ", its owner at " << qPrintable(Describe(owner));
    ftp->CloseWindowNow();
}

// Zoom fills the work area with the whole frame, title bar included, and
// gives the window its size back; a window grown past the screen's edge is
// moved back on it.
TEST_F(Desktop, ZoomAndGrowthKeepTheWholeFrameOnScreen) {
    const QRect area = probe.WorkArea();
    const std::optional<QRect> before = probe.SettledFrame(main);
    ASSERT_TRUE(before);
    WindowMenuManager::Zoom(main);
    X11Probe::WaitUntil([&] {
        const std::optional<QRect> now = probe.SettledFrame(main);
        return now && *now != *before;
    });
    const std::optional<QRect> zoomed = probe.SettledFrame(main);
    EXPECT_TRUE(zoomed && area.contains(*zoomed))
        << "zoomed to " << qPrintable(Describe(zoomed)) << " on " << qPrintable(Describe(area));
    EXPECT_TRUE(zoomed && zoomed->width() * zoomed->height() > area.width() * area.height() * 9 / 10)
        << "zoomed to " << qPrintable(Describe(zoomed));
    WindowMenuManager::Zoom(main);
    X11Probe::WaitUntil([&] { return probe.SettledFrame(main) == before; });
    EXPECT_EQ(Describe(probe.SettledFrame(main)), Describe(before));

    // Near the bottom right corner, then grown by its owner.
    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(0);
    ASSERT_TRUE(probe.SettledFrame(prefs));
    prefs->SetPosition(area.right() - prefs->Width() - 20, area.bottom() - prefs->Height() - 40);
    ASSERT_TRUE(probe.SettledFrame(prefs));
    prefs->SetSize(prefs->Width() + 120, prefs->Height() + 160);
    const std::optional<QRect> grown = probe.SettledFrame(prefs);
    EXPECT_TRUE(grown && area.contains(*grown)) << "grown to " << qPrintable(Describe(grown));
}

TEST_F(Desktop, APreferencesPaneShowsWhateverHeightTheWindowManagerAnswers) {
    // A window manager on a busy desktop answers the resize's steps late, the
    // last after the final size, or keeps the window shorter than asked: for
    // the first 400 ms of each switch the window is set 40 px short again
    // every 10 ms, as such answers would leave it. The pane shows all the
    // same, and the window gets its pane's height.
    WNDPreferences* prefs = WNDPreferences::Get();
    prefs->Show(0);
    ASSERT_TRUE(probe.SettledFrame(prefs));
    for (const int pane : {3, 1}) {
        SCOPED_TRACE(pane);
        const int before = prefs->Height();
        prefs->Show(pane);
        QElapsedTimer fight;
        fight.start();
        QTimer late;
        QObject::connect(&late, &QTimer::timeout, &late, [&] {
            if (fight.elapsed() > 400) {
                late.stop();
                return;
            }
            prefs->resize(prefs->width(), std::max(before, prefs->height()) - 40);
        });
        late.start(10);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return prefs->CurrentPanel() == pane; }));
        EXPECT_TRUE(qvtest::WaitUntil([&] { return !late.isActive(); }));
        EXPECT_TRUE(qvtest::WaitUntil([&] { return prefs->Height() == prefs->PaneHeight(pane); }))
            << prefs->Height() << " for " << prefs->PaneHeight(pane);
    }
}

} // namespace
