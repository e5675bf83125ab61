// How the main window looks on a real desktop once the user has been through
// another window: the toolbar's Competitors Analysis button, pressed by a
// click through the X server, is painted as before once its window has closed
// and the pointer has left it; the Namescout strip below the results shows
// its message with nothing showing through it; and the rank graph's date
// labels and the keywords list's two headings stand apart at every window
// width. Screenshots go to QV_DESKTOP_SHOTS when set.

#include "DesktopFixture.h"
#include "PaintedTexts.h"

#include "graphs/SEStatsGraph.h"
#include "ui/companions/CNVNamescoutDetails.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/results/ResultsPane.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTKeywords.h"

#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace {

// The pixels of a part of the screen that differ between two shots.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differ += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return differ;
}

class Looks : public Desktop {
protected:
    void MoveTo(const QPoint& p) {
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")),
                                     {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}),
                  0);
    }
    QImage Shot(const QString& name) { return X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(name)); }
};

TEST_F(Looks, TheCompetitorsButtonIsPaintedAsBeforeOnceItsWindowCloses) {
    QWidget* button = main->TBMain1->widgetForAction(main->TBMain1->Item(QStringLiteral("TBCompetitor")));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(probe.SettledFrame(main));
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Away from the toolbar: the middle of the websites list.
    const QPoint away = main->LSTWebSites->mapToGlobal(main->LSTWebSites->rect().center());
    MoveTo(away);
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !button->underMouse(); }));
    qvtest::Pump(50);
    const QImage before = Shot(QStringLiteral("competitors-button-before.png")).copy(onScreen);
    ASSERT_FALSE(before.isNull()) << "no screenshot";

    // Closed by the window manager's close box (the pointer then rests
    // there, off the button) or by the window's own close command, after
    // which the pointer is moved off.
    struct Close {
        const char* how;
        std::function<void(WNDCompareGraph*)> close;
        bool moveAway;
    };
    const Close closes[] = {
        {"close box",
         [&](WNDCompareGraph* w) {
             const std::optional<QRect> frame = probe.SettledFrame(w);
             ASSERT_TRUE(frame);
             const QMargins extents = probe.FrameExtents(X11Probe::Id(w));
             ASSERT_GE(extents.top(), 10) << "the window has no title bar";
             ClickAt(QPoint(frame->right() - extents.right() - 8, frame->top() + extents.top() / 2));
         },
         false},
        {"its close command", [](WNDCompareGraph* w) { w->CloseWindowNow(); }, true},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.how);
        ClickAt(onScreen.center());
        ASSERT_TRUE(X11Probe::WaitUntil([] {
            return WNDCompareGraph::Exists() && WNDCompareGraph::Get()->isVisible();
        })) << "the button opened nothing";
        QPointer<WNDCompareGraph> compare(WNDCompareGraph::Get());
        ASSERT_TRUE(probe.SettledFrame(compare));
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(compare); }));
        c.close(compare);
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return !compare || !compare->isVisible(); })) << "the window stayed";
        if (c.moveAway) {
            MoveTo(away);
        }
        X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(main) && !button->underMouse(); });
        // The window manager's activation reaches Qt in its own time, and the
        // button repaints when it does: the screen is read again until it
        // shows the button as before, and a button left otherwise fails at
        // the hang guard.
        const QString name =
            QStringLiteral("competitors-button-after-%1.png").arg(QString::fromLatin1(c.how).replace(' ', '-'));
        QImage after;
        X11Probe::WaitUntil([&] {
            qvtest::Pump(20);
            after = Shot(name).copy(onScreen);
            return Differing(before, after) == 0;
        });
        EXPECT_EQ(Differing(before, after), 0) << "the button is painted otherwise than before its window opened";
        EXPECT_FALSE(button->underMouse());
    }
}

// The Namescout strip as the main window shows it on this desktop, at its
// real size: no painted line of its sample runs into its message, into
// another line or under its button.
TEST_F(Looks, TheNamescoutStripShowsNothingThroughItsMessage) {
    auto* pane = main->findChild<CNVNamescoutDetails*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(probe.SettledFrame(main));
    ASSERT_TRUE(pane->isVisible());
    pane->grab(); // a paint at the pane's size, which lays out its button
    qvtest::PaintedTexts painted;
    {
        Graphics g(&painted, pane->width(), pane->height());
        pane->ShowNoInformation(&g);
    }
    const QStringList& message = pane->DrawnTexts();
    const auto ofMessage = [&](const QString& a, const QString& b) {
        return std::any_of(message.begin(), message.end(),
                           [&](const QString& t) { return t.contains(a) && t.contains(b); });
    };
    const QList<qvtest::PaintedTexts::Line>& lines = painted.lines;
    ASSERT_FALSE(lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i) {
        for (int j = i + 1; j < lines.size(); ++j) {
            const QRectF common = lines[i].box.intersected(lines[j].box);
            EXPECT_TRUE(ofMessage(lines[i].text, lines[j].text) || common.width() <= 1 || common.height() <= 1)
                << "\"" << lines[i].text.toStdString() << "\" runs into \"" << lines[j].text.toStdString() << "\"";
        }
        for (const CanvasItem& b : pane->Buttons) {
            const QRectF common = lines[i].box.intersected(QRectF(b.x, b.y, b.Width, b.Height));
            EXPECT_TRUE(common.width() <= 1 || common.height() <= 1)
                << "\"" << lines[i].text.toStdString() << "\" shows under " << b.Caption.toStdString();
        }
    }
    EXPECT_FALSE(Shot(QStringLiteral("namescout-strip.png")).isNull());
}

// The rank graph as the main window paints it on this desktop, at its
// default size, a narrower one and maximised: under the date axis, every
// label the axis writes stands apart as an ink run of its own, with more than
// a word's space between it and the next.
TEST_F(Looks, TheGraphsDateLabelsStandApartAtEveryWindowWidth) {
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // "26 Oct 2025": long dates
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    const qint64 engine = db()->GetSearchEngineIDForName(QStringLiteral("Engine 0"));
    for (const char* day : {"2025-10-26", "2025-12-14", "2026-02-02", "2026-04-16", "2026-07-10", "2026-09-30"}) {
        db()->SQLExecute(QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,"
                                        "dateChecked) VALUES(?,?,?,1,3,'http://www.alpha.test/','',?)"),
                         {alpha, kw[QStringLiteral("red shoes")], engine, QString::fromLatin1(day) + " 10:00:00"});
    }
    db()->CommitDB();
    Select(main, alpha);
    main->_ViewShowGraph_Action();
    PlotmarkCanvas* canvas = main->cGraphWords;
    ASSERT_NE(canvas, nullptr);
    const QSize normal = main->size();
    struct Size {
        const char* what;
        std::function<void()> apply;
    };
    const Size sizes[] = {
        {"default", [&] { main->resize(normal); }},
        {"narrow", [&] { main->resize(std::max(main->minimumWidth(), 760), normal.height()); }},
        {"maximised", [&] { main->showMaximized(); }},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.what);
        size.apply();
        ASSERT_TRUE(probe.SettledFrame(main));
        qvtest::Pump(100);
        SEStatsGraph& graph = main->GraphWords();
        ASSERT_GE(graph.NumberOfCurves(), 1);
        const cAxis& x = *graph.Xaxis;
        ASSERT_GE(x.NumberMajorTicks, 2);
        // The band of the labels, below the tick marks and above the axis's title.
        const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));
        const QRect band(origin.x(), origin.y() + x.Top + 5, canvas->width(), x.AXISLabelText->TextSize + 6);
        QImage shot;
        QList<QPair<int, int>> runs; // ink columns, words of one label joined
        X11Probe::WaitUntil([&] {
            qvtest::Pump(20);
            shot = Shot(QStringLiteral("graph-dates-%1.png").arg(QLatin1String(size.what))).copy(band);
            runs.clear();
            int blank = 1000;
            for (int col = 0; col < shot.width(); ++col) {
                bool ink = false;
                for (int row = 0; row < shot.height() && !ink; ++row) {
                    ink = qGray(shot.pixel(col, row)) < 128;
                }
                if (!ink) {
                    ++blank;
                    continue;
                }
                if (blank > 8 || runs.isEmpty()) {
                    runs << qMakePair(col, col);
                } else {
                    runs.back().second = col;
                }
                blank = 0;
            }
            return runs.size() >= 2;
        });
        QStringList seen;
        for (const auto& r : runs) {
            seen << QStringLiteral("%1-%2").arg(r.first).arg(r.second);
        }
        // Each label a run of its own: two that touched would read as one.
        EXPECT_EQ(runs.size(), x.IntervalCount() + 1) << "ink runs " << seen.join(QStringLiteral(", ")).toStdString()
                                                      << " on a canvas " << canvas->width() << " wide";
        if (std::string(size.what) == "maximised") {
            EXPECT_EQ(x.IntervalCount(), x.NumberMajorTicks) << "room for every label";
        }
    }
    main->showNormal();
}

// The keywords list's heading as the main window paints it on this desktop,
// at its default size, narrower and at its narrowest: "Keywords" and, at its
// end, the "Visitors" of the counts below, each whole or shortened, within
// the column and the bar, and apart from the other.
TEST_F(Looks, TheKeywordsHeadingsStandApartAndWholeAtEveryWindowWidth) {
    cListHeaders* bar = main->cLHKeywords;
    ListBox* list = main->LSTKeyWORDS;
    const QSize normal = main->size();
    struct Size {
        const char* what;
        int width;
    };
    const Size sizes[] = {
        {"default", normal.width()},
        {"narrow", std::max(main->minimumWidth(), 760)},
        {"narrowest", main->minimumWidth()},
    };
    // Whole, or its start with the dots that say it was shortened.
    const auto wholeOrShortened = [](const QString& painted, const QString& text) {
        return painted == text ||
               (painted.endsWith(QStringLiteral("...")) && painted.size() > 3 && text.startsWith(painted.chopped(3)));
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.what);
        main->resize(size.width, normal.height());
        ASSERT_TRUE(probe.SettledFrame(main));
        qvtest::Pump(100);
        Shot(QStringLiteral("keywords-heading-%1.png").arg(QLatin1String(size.what)));
        qvtest::PaintedTexts painted;
        {
            Graphics g(&painted, bar->width(), bar->height());
            bar->DrawHeaders(g);
            if (bar->OnPaint) {
                bar->OnPaint(g);
            }
            g.Flush();
        }
        // The ink of each heading (its light shadow under it left out).
        QList<qvtest::PaintedTexts::Line> headings;
        QStringList seen;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            if (qGray(line.colour.rgb()) < 128 && !line.text.trimmed().isEmpty()) {
                headings << line;
                seen << QStringLiteral("\"%1\" %2-%3").arg(line.text).arg(line.box.left()).arg(line.box.right());
            }
        }
        std::sort(headings.begin(), headings.end(),
                  [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        ASSERT_EQ(headings.size(), 2) << seen.join(QStringLiteral(", ")).toStdString();
        const std::string all = seen.join(QStringLiteral(", ")).toStdString() + " in a column " +
                                std::to_string(list->WidthActual(0)) + " wide";
        EXPECT_TRUE(wholeOrShortened(headings[0].text, QStringLiteral("Keywords"))) << all;
        EXPECT_TRUE(wholeOrShortened(headings[1].text, QStringLiteral("Visitors"))) << all;
        const double columnRight = list->WidthActual(0) - list->ScrollPositionX();
        for (const qvtest::PaintedTexts::Line& h : headings) {
            EXPECT_GE(h.box.left(), 0) << all;
            EXPECT_LE(h.box.right(), std::min<double>(columnRight, bar->width())) << all;
            EXPECT_GE(h.box.top(), 0) << all;
            EXPECT_LE(h.box.bottom(), bar->height()) << all;
        }
        EXPECT_LT(headings[0].box.right(), headings[1].box.left()) << "the headings touch: " << all;
    }
    main->resize(normal);
}

} // namespace

// The results table in the maximised main window: the user drags the Found
// URL column's boundary with the pointer to 300 pixels, narrower than its
// long address needs; the program ends and starts again, and the column is
// 300 pixels wide once more, every heading whole in view.
TEST_F(Looks, AColumnDraggedWithThePointerKeepsItsWidthAfterARestart) {
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("UPDATE checks SET foundurl=? WHERE urlId=?"),
        {QStringLiteral("http://www.alpha.test/a/rather/long/address/of/a/page/about/red-shoes-and-blue-hats.html"),
         alpha}));
    db()->CommitDB();
    std::optional<qvtest::Context> nextRun;
    const auto start = [&] {
        if (main) {
            main->CloseWindowNow();
            qvtest::Pump(20);
            ASSERT_TRUE(Preferences::Save().ok());
            nextRun.emplace([](AppContext& c) { c.NewRun(); });
            ASSERT_TRUE(Preferences::Load().ok());
        }
        main = Open();
        Select(main, alpha);
        main->showMaximized();
        ASSERT_TRUE(probe.SettledFrame(main));
        ASSERT_TRUE(X11Probe::WaitUntil([&] {
            qvtest::Pump(20);
            return main->LSTResults->ListCount() > 0 && !main->Results()->Filling() && main->LSTResults->width() > 700;
        }));
        main->LSTResults->RenderViewport(); // as the window paints it: its rows' texts read
    };
    start();
    ASSERT_FALSE(HasFatalFailure());
    MegaListbox* table = main->LSTResults;
    const int shared = table->WidthActual(0);
    ASSERT_GT(shared, 340) << "the long address takes room";

    const int y = table->HeaderHeight() / 2;
    const QPoint boundary = table->viewport()->mapToGlobal(QPoint(shared - table->ScrollPositionX(), y));
    const QPoint to = boundary - QPoint(shared - 300, 0);
    const auto number = [](int v) { return QString::number(v); };
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")),
                                 {QStringLiteral("mousemove"), number(boundary.x()), number(boundary.y()),
                                  QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                                  number((boundary.x() + to.x()) / 2), number(to.y()), QStringLiteral("mousemove"),
                                  number(to.x()), number(to.y()), QStringLiteral("mouseup"), QStringLiteral("1")}),
              0);
    ASSERT_TRUE(X11Probe::WaitUntil([&] {
        qvtest::Pump(20);
        return table->ColumnBeingResized() < 0 && table->WidthActual(0) == 300;
    })) << "dragged to "
        << table->WidthActual(0);

    start();
    ASSERT_FALSE(HasFatalFailure());
    table = main->LSTResults;
    EXPECT_EQ(table->WidthActual(0), 300) << "after a restart";
    qvtest::PaintedTexts painted;
    {
        Graphics g(&painted, table->viewport()->width(), table->viewport()->height());
        table->PaintContent(g, table->viewport()->rect());
    }
    QStringList inView;
    for (const qvtest::PaintedTexts::Line& line : painted.lines) {
        if (line.box.right() <= table->viewport()->width() + 0.5) {
            inView << line.text;
        }
    }
    for (int c = 0; c < table->ColumnCount(); ++c) {
        EXPECT_TRUE(inView.contains(table->Heading(c))) << table->Heading(c).toStdString() << " is cut";
    }
}
