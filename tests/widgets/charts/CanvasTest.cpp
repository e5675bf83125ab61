// The chart on screen: real mouse and key events on a shown canvas (zoom,
// undo, tool-tips, copy), and a golden picture of a dated rank graph.

#include "ChartTestSupport.h"
#include "TestSupport.h"
#include "charts/ChartErrors.h"
#include "widgets/charts/NodeTip.h"
#include "widgets/charts/PlotmarkCanvas.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

using namespace charttest;

namespace {

// Drives a chart canvas with synthetic mouse and key events and checks what they do to the chart's
// axes, undo buffer, tip, clipboard picture and failure reports. The fixture gives the chart a
// scale of whole pixels per unit, so that a drag between two points has axis limits that can be
// worked out by hand. Canvas and tests act on the same chart object, which is why a test can alter
// it directly and then look at the canvas. Other tests cover direct calls to the chart, a chart
// that outlives its canvas, and a chart drawn without a canvas and compared with a stored picture.
class PlotmarkCanvasFixture : public ::testing::Test {
protected:
    QWidget window;
    // Owned by the window as its child. A test that deletes it earlier sets this to null, after
    // which Send and Drag can't be used.
    PlotmarkCanvas* canvas = nullptr;

    void SetUp() override {
        window.resize(400, 400);
        canvas = new PlotmarkCanvas(&window);
        // The size fits the insets below: 300 - 50 - 50 and 270 - 20 - 50 both leave 200 pixels,
        // hence 200 / 100 = 2 pixels a unit across and 200 / 50 = 4 down. Changing one of these
        // numbers shifts the expected values of the tests.
        canvas->setGeometry(0, 0, 300, 270);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
        cPlotmark& chart = canvas->Chart();
        ASSERT_TRUE(chart.IsOpen());
        // Plot region (50, 20, 200, 200); X 0..100 at 2, Y 0..50 at 4 pixels a unit.
        chart.RegionGraphInsetDistanceLeft = 50;
        chart.RegionGraphInsetDistanceTop = 20;
        chart.RegionGraphInsetDistanceRight = 50;
        chart.RegionGraphInsetDistanceBottom = 50;
        chart.AddCurve(QStringLiteral("seo"));
        chart.AddNode(1, 0.0, 0.0);
        chart.AddNode(1, 50.0, 25.0);
        // Auto-sizing goes off before the limits are set so that they hold as given. ChartResized
        // comes last, when insets, nodes and limits are all in place.
        chart.AxesAutoSize(false);
        chart.Xaxis->MinValue = 0;
        chart.Xaxis->MaxValue = 100;
        chart.Yaxis->MinValue = 0;
        chart.Yaxis->MaxValue = 50;
        chart.ChartResized();
    }

    // The buttons argument is the state after the event, so a release passes none, while the
    // button that caused the event is always the left one except for a move, which has none.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, buttons, modifiers);
        // Delivery is synchronous: the canvas has handled the event when this returns, and the
        // event can live on the stack.
        QApplication::sendEvent(canvas, &e);
    }

    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        Send(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }
};

} // namespace

TEST_F(PlotmarkCanvasFixture, ControlDragZoomsAndUndoRestoresExactly) {
    cPlotmark& chart = canvas->Chart();
    // The numbers expected below rest on this scale, so the test stops here if it is off.
    ASSERT_EQ(chart.Xaxis->PixelsPerUnit, 2);
    ASSERT_EQ(chart.Yaxis->PixelsPerUnit, 4);
    // Across, (110 - 50) / 2 = 30 and (210 - 50) / 2 = 80. Down, values rise from the plot's lower
    // edge at 220: (220 - 160) / 4 = 15 and (220 - 60) / 4 = 40.
    Drag(QPoint(110, 60), QPoint(210, 160), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(chart.Xaxis->MinValue, 30);
    EXPECT_DOUBLE_EQ(chart.Xaxis->MaxValue, 80);
    EXPECT_DOUBLE_EQ(chart.Yaxis->MinValue, 15);
    EXPECT_DOUBLE_EQ(chart.Yaxis->MaxValue, 40);
    // One zoom leaves two entries, the first view among them. Undoing everything later brings the
    // buffer down to one, not to zero.
    EXPECT_EQ(chart.UndoResizeBuffer.size(), 2u);
    EXPECT_FALSE(chart.DragGraphObject);

    // A second zoom into an odd band keeps whole steps, then two undos by Ctrl+Z.
    Drag(QPoint(63, 33), QPoint(151, 111), Qt::ControlModifier);
    // After the first zoom a unit is 200 / 50 = 4 pixels wide, so the drag's left edge at 63 lies
    // at 30 + 13 / 4 = 33.25. The axis must start at a whole number all the same.
    EXPECT_EQ(chart.Xaxis->MinValue, std::floor(chart.Xaxis->MinValue));
    const double x1 = chart.Xaxis->MinValue;
    // A third zoom, there to be taken back: the first Ctrl+Z must land on the second zoom, the
    // next one on the first.
    Drag(QPoint(70, 40), QPoint(150, 100), Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    // Compared exactly, without the tolerance used after the first zoom, since an undo has to
    // bring back the very same value.
    EXPECT_EQ(chart.Xaxis->MinValue, x1) << "an undo restores the zoom before";
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chart.Xaxis->MinValue, 30);
    EXPECT_EQ(chart.Xaxis->MaxValue, 80);
    EXPECT_EQ(chart.Yaxis->MinValue, 15);
    EXPECT_EQ(chart.Yaxis->MaxValue, 40);
    EXPECT_FALSE(chart.Xaxis->AutoSizeMin);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(chart.UndoResizeBuffer.size(), 1u);
    // The first view as it was: fixed axes stay fixed.
    EXPECT_EQ(chart.Xaxis->MinValue, 0);
    EXPECT_EQ(chart.Xaxis->MaxValue, 100);
    EXPECT_EQ(chart.Yaxis->MinValue, 0);
    EXPECT_EQ(chart.Yaxis->MaxValue, 50);
    EXPECT_FALSE(chart.Xaxis->AutoSizeMin) << "auto-sizing comes back as it was before the first zoom";

    // Control-Option release undoes as well; a plain drag changes nothing.
    chart.AxesAutoSize(false);
    // This zoom adds an entry to the one that remains, and the Control-Option drag after it must
    // remove that entry again without zooming itself.
    Drag(QPoint(110, 60), QPoint(210, 160), Qt::ControlModifier);
    Drag(QPoint(120, 70), QPoint(130, 80), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(chart.UndoResizeBuffer.size(), 1u);
    const double before = chart.Xaxis->MaxValue;
    // The same path as the zooming drag above, so only the missing modifier makes the difference.
    Drag(QPoint(110, 60), QPoint(210, 160), Qt::NoModifier);
    EXPECT_EQ(chart.Xaxis->MaxValue, before);
}

TEST_F(PlotmarkCanvasFixture, RubberBandShowsWhileItIsPulled) {
    Send(QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::NoModifier);
    Send(QEvent::MouseMove, QPoint(160, 120), Qt::LeftButton, Qt::NoModifier);
    // Paints at once, so that LastPaint shows the state after the move.
    canvas->UpdateNow();
    const QImage shown = canvas->LastPaint();
    // The mask drops the alpha byte. The point checked is the corner where the press began.
    EXPECT_EQ(shown.pixel(100, 50) & 0xFFFFFF, 0x000000u) << "the band's frame";
    // The middle of the band, (100 + 160) / 2 and (50 + 120) / 2: it stays white because only the
    // outline is drawn.
    EXPECT_EQ(shown.pixel(130, 85) & 0xFFFFFF, 0xFFFFFFu);
    Send(QEvent::MouseButtonRelease, QPoint(160, 120), Qt::NoButton, Qt::NoModifier);
    canvas->UpdateNow();
    EXPECT_EQ(canvas->LastPaint().pixel(100, 50) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PlotmarkCanvasFixture, TipFollowsThePointerOverNodes) {
    cPlotmark& chart = canvas->Chart();
    // Counts from 1, so this is the second node added, at 50 and 25, which is where the rank in
    // the tip's text comes from.
    const cNode& node = *chart.GetNode(1, 2);
    Send(QEvent::MouseMove, QPoint(node.Left, node.Top), Qt::NoButton, Qt::NoModifier);
    ASSERT_TRUE(canvas->TheNodeTip());
    EXPECT_TRUE(canvas->TheNodeTip()->isVisible());
    EXPECT_TRUE(canvas->TheNodeTip()->text().startsWith(QStringLiteral("Keyword: 'seo'\rRank: 25")));
    const QPoint global = canvas->mapToGlobal(QPoint(node.Left, node.Top));
    // The tip is placed in screen coordinates, 20 pixels below the pointer, so the node's position
    // has to be mapped before comparing.
    EXPECT_EQ(canvas->TheNodeTip()->y(), global.y() + 20);
    // A point outside the plot region, away from both nodes. The tip is hidden but still exists,
    // as the next line uses it.
    Send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(canvas->TheNodeTip()->isVisible());
}

TEST_F(PlotmarkCanvasFixture, CopyPutsAFreshPictureOnTheClipboard) {
    ASSERT_TRUE(canvas->Copy());
    const QImage first = QApplication::clipboard()->image();
    // The picture covers the whole canvas, not just the plot region.
    EXPECT_EQ(first.size(), QSize(300, 270));
    // Nothing asks for a redraw after these changes, so the second copy differs only if Copy draws
    // the chart itself.
    canvas->Chart().TitleChange(QStringLiteral("Copied"));
    canvas->Chart().title->Visible = true;
    ASSERT_TRUE(canvas->Copy());
    EXPECT_NE(QApplication::clipboard()->image(), first) << "every copy is drawn anew";
}

// A failure of the chart's own work reaches the box of the canvas's owner once
// the press is handled, never from inside it, and a text only once.
TEST_F(PlotmarkCanvasFixture, AChartFailureShowsThroughTheOwnersSinkOnce) {
    const QString missingTitle = QStringLiteral("Error #6. nilObjectException in MouseDown");
    QStringList shown;
    canvas->OnFailure = [&shown](const Failures::Failure& failure) { shown << failure.message; };
    // Takes away an object that the press handler needs, which makes the chart report a failure.
    canvas->Chart().title.reset();
    // Marks the place in the shared error list, so that only failures from this test are counted.
    const qsizetype before = ChartErrors::Count();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ChartErrors::Since(before).contains(missingTitle));
    EXPECT_TRUE(shown.isEmpty()) << "shown from inside the press";
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return shown.contains(missingTitle); }));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    // Gives a second showing the time to arrive, so that the count of one below means something.
    qvtest::Pump(20);
    EXPECT_EQ(shown.count(missingTitle), 1);
    // One report for each of the two presses, though the text was shown once.
    EXPECT_EQ(ChartErrors::Since(before).count(missingTitle), 2) << "each failure is still reported";
}

// The owner's own calls to the chart, outside the canvas's handlers, answer
// what the chart reported during them and show it as the canvas's own
// failures are shown: after the call, from the loop, a text once.
TEST_F(PlotmarkCanvasFixture, AFailingDirectCallIsAnsweredAndShownOnce) {
    const QString missingRegion = QStringLiteral("Error. nilObjectException");
    QStringList shown;
    canvas->OnFailure = [&shown](const Failures::Failure& failure) { shown << failure.message; };
    cPlotmark& chart = canvas->Chart();
    // Leaves null in the chart and keeps the region, so that it can be put back for the calls that
    // have to succeed.
    const cGraphObjectPtr region = std::exchange(chart.GraphRegion, nullptr);
    const qsizetype before = ChartErrors::Count();
    // The first round gets the text shown, the second proves that it is not shown again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const Result<void> answered = canvas->Run([&] {
            // Two failing calls in one run report the same text twice, yet the answer must hold it
            // once. Over two rounds that makes 2 * 2 = 4 reports.
            chart.ChartResized();
            chart.ChartResized();
        });
        ASSERT_FALSE(answered);
        EXPECT_EQ(answered.failure().message, missingRegion) << "each text once";
        // Right after the call nothing new may have been shown: 0 in the first round, and in the
        // second just the 1 left from the first.
        EXPECT_EQ(shown.count(missingRegion), round - 1) << "shown from inside the call";
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !shown.isEmpty(); }));
        qvtest::Pump(20);
    }
    EXPECT_EQ(shown, QStringList{missingRegion});
    EXPECT_EQ(ChartErrors::Since(before).count(missingRegion), 4) << "each failure is still reported";

    // Calls that work answer nothing and show nothing.
    chart.GraphRegion = region;
    EXPECT_TRUE(canvas->Run([&] { chart.ChartResized(); }));
    qvtest::Pump(20);
    EXPECT_EQ(shown, QStringList{missingRegion});
}

TEST_F(PlotmarkCanvasFixture, ContextualMenuAndInLineEditField) {
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    canvas->MyContextualMenu = &menu;
    int opened = 0;
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&opened] { ++opened; });
    // Built by hand because Send knows only the left button.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &right);
    EXPECT_EQ(opened, 1);
    // Closed before the release is sent, so that the release reaches the canvas with no menu open.
    menu.hide();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
    EXPECT_FALSE(canvas->Chart().DragGraphObject) << "the menu took the press";

    // Declared after the fixture's canvas, the field is destroyed first and takes itself off its
    // parent's list, so it is not deleted twice.
    QLineEdit field(canvas);
    field.setText(QStringLiteral("Rank over time"));
    field.setGeometry(60, 4, 150, 20);
    field.show();
    canvas->InLineEditField = &field;
    // The press falls below the field, which ends at y 24. It only puts the field away and must
    // not start a drag as well.
    Send(QEvent::MouseButtonPress, QPoint(120, 100), Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(field.isVisible());
    EXPECT_FALSE(canvas->Chart().DragGraphObject);
}

TEST(ChartGoldenTest, ThreeDatedCurves) {
    const QLocale saved;
    // Dates and numbers are written in the default locale, so it is fixed for a picture that is
    // the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    cPlotmark chart;
    chart.Open(600, 360);
    const Charts::Color colours[] = {0xCC2222, 0x2266CC, 0x22AA44};
    const char* names[] = {"seo tools", "rank tracker", "keyword report"};
    const int ranks[3][6] = {{12, 9, 7, 8, 4, 3}, {30, 28, 25, 19, 22, 17}, {5, 6, 6, 9, 11, 14}};
    for (int c = 0; c < 3; ++c) {
        auto curve = std::make_shared<cCurve>(&chart, QString::fromLatin1(names[c]), colours[c]);
        curve->JoinLineWidth = 2;
        auto model = std::make_shared<cNode>(QString(), 0, 0, 6, 6, QStringLiteral("circle"), nullptr, colours[c],
                                             nullptr, false);
        // Slot 0 holds the model for the curve's look, a circle of 6 by 6 in its colour, while
        // real nodes count from 1. It is set before any node is added.
        curve->Node[0] = model;
        chart.AddCurve(curve);
        for (int d = 0; d < 6; ++d) {
            // The dates are a week apart, and the last one, 1 + 7 * 5 = 36, runs past the end of
            // March. Ranks are negated so that a better rank lies higher: -3 is drawn above -30.
            chart.AddNode(c + 1, std::make_shared<Date>(2024, 3, 1 + 7 * d), -double(ranks[c][d]));
        }
    }
    chart.Yaxis->MajorTickFormatSpec = QStringLiteral("0");
    chart.Xaxis->MajorTickDateFormatSpec = QStringLiteral("1");
    chart.Xaxis->NumberMajorTicks = 3;
    chart.ShowHorizontalGrid = true;
    chart.Yaxis->GridColour = 0xDDDDDD;
    chart.TitleChange(QStringLiteral("Rank over time"));
    chart.title->Visible = true;
    chart.Legend->Visible = true;
    chart.Legend->Move(470, 60);
    chart.AXISChangeLabelText(QStringLiteral("Y"), QStringLiteral("Rank"));
    chart.ChartResized();
    PicturePtr picture = chart.RenderPicture();
    // Restored before the assertions, as a failed one leaves the test at once and would pass the
    // changed locale on to later tests.
    QLocale::setDefault(saved);
    ASSERT_TRUE(picture);

    const QString golden = qvtest::Fixture(QStringLiteral("charts/three-dated-curves.png"));
    // With the variable set, the new drawing replaces the stored picture and is then compared with
    // itself, so such a run says nothing about whether the drawing is right.
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(picture->Save(golden));
    }
    const QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
    // Images of different formats compare as unequal even with the same pixels, so both sides are
    // converted to one format.
    const QImage actual = picture->Image().convertToFormat(QImage::Format_RGB32);
    const QString actualPath = QDir(qvtest::Home()).filePath(QStringLiteral("three-dated-curves.png"));
    // Written only on a mismatch, to have something to hold against the stored picture.
    if (actual != expected.convertToFormat(QImage::Format_RGB32)) {
        actual.save(actualPath);
    }
    EXPECT_EQ(actual, expected.convertToFormat(QImage::Format_RGB32))
        << "the drawing is in " << actualPath.toStdString();
}

TEST_F(PlotmarkCanvasFixture, AChartThatOutlivesItsCanvasCallsNothingOfIt) {
    // The chart is shared with its owner; the canvas goes first (its window
    // closed), then the chart is drawn again and hovered. Nothing of the gone
    // canvas may run (under the sanitizers a call would be a use after free).
    std::shared_ptr<cPlotmark> chart = canvas->ChartPtr();
    // The position is copied while the canvas still exists, to hover over the same node later.
    const QPoint node(chart->GetNode(1, 2)->Left, chart->GetNode(1, 2)->Top);
    delete canvas;
    canvas = nullptr;
    // The chart's callbacks must be empty once the canvas is gone, since the calls below would
    // otherwise run into it.
    EXPECT_FALSE(chart->OnRedraw);
    EXPECT_FALSE(chart->OnShowTip);
    chart->Redraw();
    // Called on the chart itself, because Send needs a canvas.
    chart->MouseMove(node.x(), node.y());
    EXPECT_FALSE(chart->OnContextualMenu(100, 100));
    EXPECT_FALSE(chart->IsInLineEditShown());
    chart->MouseDown(120, 100, Qt::NoModifier);
    chart->MouseUp(120, 100, Qt::NoModifier);

    // A second canvas showing the same chart, made while the first still
    // lives, keeps the chart's events when the first goes.
    auto* first = new PlotmarkCanvas(&window, chart);
    // Made second, this canvas takes over the chart's callbacks. Deleting the first must clear
    // only what is still its own, or the hover below would show no tip.
    auto* second = new PlotmarkCanvas(&window, chart);
    second->setGeometry(0, 0, 300, 270);
    second->show();
    delete first;
    chart->MouseMove(node.x(), node.y());
    ASSERT_TRUE(second->TheNodeTip());
    EXPECT_TRUE(second->TheNodeTip()->isVisible());
    chart->MouseMove(5, 5);
    EXPECT_FALSE(second->TheNodeTip()->isVisible());
}
