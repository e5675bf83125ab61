// How the windows look on a large desktop (1920 x 1200, the ctest case
// desktop_large runs these alone at that size): the Namescout strip of the
// maximised main window, whose message then fits one line, keeps its button
// clear of the message's painted text; the report window's Date Checked cell
// and its popup show every check's date and time whole; and the maximised
// main window's graph of 200 weekly checks ends its date axis within one week
// of the last check. Screenshots go to QV_DESKTOP_SHOTS when set.

#include "DesktopFixture.h"
#include "PaintedAxis.h"

#include "graphs/SEStatsGraph.h"
#include "prefs/FilterDetails.h"
#include "ui/companions/CNVNamescoutDetails.h"
#include "ui/reports/WNDReports.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/lists/MegaListbox.h"

#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace {

class LooksLarge : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const QRect area = probe.WorkArea();
        ASSERT_GE(area.width(), 1900) << "these cases look at a 1920 x 1200 desktop (QV_DESKTOP_SIZE=1920x1200): "
                                      << qPrintable(Describe(area));
    }
    QImage Shot(const QString& name) { return X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(name)); }
    void Maximise() {
        main->showMaximized();
        ASSERT_TRUE(X11Probe::WaitUntil([&] {
            qvtest::Pump(20);
            return main->width() >= probe.WorkArea().width() - 40;
        })) << "the main window did not take the screen";
        ASSERT_TRUE(probe.SettledFrame(main));
        qvtest::Pump(100);
    }
    // Checks of alpha's first keyword in Engine 0, from the newest back.
    void AddChecks(const QStringList& times) {
        const qint64 engine = db()->GetSearchEngineIDForName(QStringLiteral("Engine 0"));
        for (const QString& t : times) {
            db()->SQLExecute(QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,"
                                            "dateChecked) VALUES(?,?,?,1,3,'http://www.alpha.test/','',?)"),
                             {alpha, kw[QStringLiteral("red shoes")], engine, t});
        }
        db()->CommitDB();
    }
};

// The strip in the maximised window: its long message on one line, the
// button under it, apart from every line's painted box.
TEST_F(LooksLarge, TheNamescoutStripsButtonStandsClearOfItsMessage) {
    Maximise();
    auto* pane = main->findChild<CNVNamescoutDetails*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    ASSERT_EQ(pane->CurrentView(), CNVNamescoutDetails::View::NotInstalled) << "this desktop has no Namescout";
    pane->grab();
    qvtest::PaintedTexts painted;
    {
        Graphics g(&painted, pane->width(), pane->height());
        pane->ShowNoInformation(&g);
    }
    ASSERT_EQ(pane->Buttons.size(), 1);
    const CanvasItem& b = pane->Buttons.first();
    const QRectF button(b.x, b.y, b.Width, b.Height);
    const QString message = pane->DrawnTexts().value(0);
    QList<QRectF> lines;
    for (const qvtest::PaintedTexts::Line& line : painted.lines) {
        if (message.contains(line.text)) {
            lines << line.box;
        }
    }
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.size(), 2) << "one line and its light copy, on a strip " << pane->width() << " wide";
    for (const QRectF& line : lines) {
        EXPECT_FALSE(line.intersects(button))
            << "the message (" << line.top() << "-" << line.bottom() << ") runs under the button (" << button.top()
            << "-" << button.bottom() << ")";
        EXPECT_TRUE(QRectF(pane->rect()).contains(line)) << "the message is cut";
    }
    EXPECT_TRUE(pane->rect().contains(button.toRect())) << "the button is cut";
    Shot(QStringLiteral("namescout-strip-maximised.png"));
}

// The report window's Date Checked column and the popup of its dates: two
// checks of one day read apart, each date and time whole in the cell and
// in every row of the popup, opened by a click through the X server.
TEST_F(LooksLarge, TheDateCheckedPopupShowsEveryDateAndTimeWhole) {
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // "28 Dec 2026; 03:15"
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QStringList times = {QStringLiteral("2026-12-28 03:15:00"), QStringLiteral("2026-12-28 09:40:00")};
    for (int day = 1; day <= 27; ++day) {
        times << QStringLiteral("2026-12-%1 23:55:00").arg(day, 2, 10, QLatin1Char('0'));
    }
    AddChecks(times);
    app->DoMenuCommand(QStringLiteral("ReportsCreateReport"));
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(probe.SettledFrame(reports));
    MegaListbox* list = reports->LSTFilters;
    if (list->ListCount() == 0) {
        FilterDetails section;
        section.FIltername = QStringLiteral("Top Ten Results");
        reports->AddFilterToList(section);
    }
    ASSERT_GE(list->ListCount(), 1);
    qvtest::Pump(100);

    // The cell: its text painted whole, left of the popup's arrows.
    const int left = list->ColumnLeft(1) - list->ScrollPositionX();
    const int right = left + list->WidthActual(1);
    qvtest::PaintedTexts painted;
    {
        Graphics g(&painted, list->viewport()->width(), list->viewport()->height());
        list->PaintContent(g, list->viewport()->rect());
    }
    const QString cell = list->Cell(0, 1);
    ASSERT_FALSE(cell.isEmpty());
    bool found = false;
    for (const qvtest::PaintedTexts::Line& line : painted.lines) {
        const double rowTop = list->HeaderHeight();
        if (line.box.left() >= left - 1 && line.baseline.y() > rowTop &&
            line.baseline.y() < rowTop + list->GetRowHeight() && !line.text.isEmpty()) {
            found = true;
            EXPECT_EQ(line.text.toStdString(), cell.toStdString()) << "the cell shows its date cut";
            EXPECT_LE(line.box.right(), right - 8) << "the date runs under the popup's arrows";
        }
    }
    EXPECT_TRUE(found) << "no date painted in the first row";
    Shot(QStringLiteral("date-checked-cell.png"));

    // The popup, opened on the arrows of the first row. Its menu runs a loop
    // of its own: a timer on that loop reads it and closes it.
    struct Seen {
        bool shown = false;
        QStringList texts;
    } seen;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (seen.shown || !menu || !menu->isVisible() || menu->actions().isEmpty() || probe.ActiveWindow() == 0) {
            return;
        }
        seen.shown = true;
        Shot(QStringLiteral("date-checked-popup.png"));
        const QFontMetrics fm(menu->font());
        for (QAction* action : menu->actions()) {
            seen.texts << action->text();
            const QRect row = menu->actionGeometry(action);
            EXPECT_GE(row.width(), fm.horizontalAdvance(action->text()))
                << "\"" << action->text().toStdString() << "\" is cut in the popup";
            EXPECT_TRUE(menu->rect().contains(row)) << action->text().toStdString() << " lies outside the popup";
        }
        EXPECT_TRUE(probe.WorkArea().contains(menu->frameGeometry()))
            << "the popup runs off the screen: " << qPrintable(Describe(menu->frameGeometry()));
        menu->close();
    });
    look.start();
    const int y = list->HeaderHeight() + list->GetRowHeight() / 2;
    ClickAt(list->viewport()->mapToGlobal(QPoint(right - 6, y)));
    ASSERT_TRUE(X11Probe::WaitUntil([&] {
        qvtest::Pump(20);
        return seen.shown && !QApplication::activePopupWidget();
    })) << "the click opened no popup";
    look.stop();
    EXPECT_EQ(seen.texts, list->ColumnOptions(1)->Options);
    EXPECT_GE(seen.texts.size(), times.size());
    EXPECT_EQ(seen.texts.removeDuplicates(), 0) << "two checks read alike";
}

// The maximised main window's graph of 200 weekly checks: the painted date
// axis ends within a week of the last check and begins within a week of the
// first, and its labels are the axis's own ends.
TEST_F(LooksLarge, TheGraphOf200ChecksEndsItsDatesAtTheLastCheck) {
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // "20 Dec 2026"
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    const QDate last(2026, 12, 20);
    QStringList times;
    for (int week = 0; week < 200; ++week) {
        times << last.addDays(-7 * week).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00");
    }
    AddChecks(times);
    Select(main, alpha);
    main->_ViewShowGraph_Action();
    Maximise();
    PlotmarkCanvas* canvas = main->cGraphWords;
    ASSERT_NE(canvas, nullptr);
    SEStatsGraph& graph = main->GraphWords();
    ASSERT_GE(graph.NumberOfCurves(), 1);
    const cAxis& x = *graph.Xaxis;
    const QStringList labels = qvtest::PaintedXLabels(graph);
    ASSERT_GE(labels.size(), 2) << qPrintable(labels.join(QStringLiteral(" | ")));
    const QDate end = QLocale::c().toDate(labels.back(), QStringLiteral("d MMM yyyy"));
    const QDate begin = QLocale::c().toDate(labels.front(), QStringLiteral("d MMM yyyy"));
    const QDate first = last.addDays(-7 * 199);
    const std::string all = labels.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(end >= last && last.daysTo(end) <= 7) << all;
    EXPECT_TRUE(begin <= first && begin.daysTo(first) <= 7) << all;
    EXPECT_EQ(labels.back(), x.ValueLabel(x.MaxValue));
    EXPECT_EQ(labels.front(), x.ValueLabel(x.MinValue));
    Shot(QStringLiteral("graph-200-checks.png"));
    main->showNormal();
}

} // namespace
