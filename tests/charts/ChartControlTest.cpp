// The chart as its owners use it: set-up and layout, axis and title
// operations, adding and finding curves and nodes, appearance operations,
// the text export, tool-tips, double-clicks and zoom, on charts opened at
// fixed sizes.

#include "ChartTestSupport.h"
#include "charts/cPlotmark.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

using namespace charttest;

namespace {

// Packs the four layout fields into one QRect, so one comparison checks place and size together.
// The last two numbers are width and height, not right and bottom: QRect(50, 50, 300, 200) ends at
// x 350.
QRect Bounds(const cGraphObject& o) {
    return QRect(o.Left, o.Top, o.Width, o.Height);
}

// A chart whose double-click clock the test sets.
class ClockedChart : public cPlotmark {
public:
    // The time stands still unless a test adds to it, so the gap between two clicks is exact and
    // does not depend on how fast the test runs. It counts in the unit of doubleClickTime.
    qint64 now = 1000;

protected:
    qint64 Now() const override { return now; }
};

} // namespace

// The expected numbers follow from insets of 50 on every side: 400 - 2 * 50 = 300 wide and 300 - 2
// * 50 = 200 high. The X axis starts where the region ends, at 50 + 200 = 250, and its label
// stands at the middle, 50 + 300 / 2 = 200.
TEST(ChartLayoutTest, DefaultChartOn400By300) {
    auto chart = OpenChart();
    EXPECT_EQ(Bounds(*chart->GraphRegion), QRect(50, 50, 300, 200));
    EXPECT_EQ(Bounds(*chart->Xaxis), QRect(50, 250, 300, 26));
    EXPECT_EQ(chart->Xaxis->AXISLabelText->Left, 200);
    EXPECT_EQ(chart->Xaxis->AXISLabelText->Top, 272);
    EXPECT_EQ(Bounds(*chart->Yaxis), QRect(50, 50, 1, 200));
    EXPECT_EQ(chart->Legend->Left, 142);
    EXPECT_EQ(chart->Legend->Top, 150);
    EXPECT_EQ(chart->title->Left, 200);
    EXPECT_EQ(chart->title->Top, 10);
    EXPECT_FALSE(chart->title->Visible);
    EXPECT_FALSE(chart->Legend->Visible);
    // Axes count from 1. Slot 0 of the list exists but holds nothing, and the count of 5 leaves it
    // out. Asking for the text of index 0 or of 6, one past the end, gives an empty text instead
    // of failing.
    EXPECT_EQ(chart->NumberOfAxes(), 5);
    EXPECT_FALSE(chart->Axis[0]);
    EXPECT_EQ(chart->AXISGetText(3), QStringLiteral("X2"));
    EXPECT_TRUE(chart->AXISGetText(0).isEmpty());
    EXPECT_TRUE(chart->AXISGetText(6).isEmpty());
    // The lookup ignores case and answers -1 for an unknown name, so callers have to test the
    // result before they use it as an index.
    EXPECT_EQ(chart->GetAxisIndexFromAxisName(QStringLiteral("y2")), 4);
    EXPECT_EQ(chart->GetAxisIndexFromAxisName(QStringLiteral("W")), -1);
    EXPECT_TRUE(chart->AxisIsVisible(QStringLiteral("X")) && chart->AxisIsVisible(QStringLiteral("Y")));
    for (const char* hidden : {"X2", "Y2", "Z"}) {
        EXPECT_FALSE(chart->AxisIsVisible(QString::fromLatin1(hidden))) << hidden;
    }
    EXPECT_EQ(chart->k2DPolar, 6);

    // Widening to 500 keeps the visible title's place in proportion.
    chart->title->Visible = true;
    // The new places are read only after ChartResized has laid the chart out for the new size.
    chart->SetSize(500, 300);
    chart->ChartResized();
    EXPECT_EQ(chart->GraphRegion->Width, 400);
    // The region grew from 300 to 400, so 200 becomes 200 * 400 / 300 = 266.67, cut to 266. The
    // axis label scales the same way, while the centre is simply half of 500.
    EXPECT_EQ(chart->title->Left, 266);
    EXPECT_EQ(chart->Xaxis->AXISLabelText->Left, 266);
    EXPECT_EQ(chart->CentreX, 250);
}

// Opens the same chart twice: the handler must run on the first call only, and the layout must
// come after it, or the region would still start at the default 50.
TEST(ChartLayoutTest, OpenHandlerMayChangeTheInsets) {
    cPlotmark chart;
    int opened = 0;
    chart.OnOpen = [&] {
        ++opened;
        chart.RegionGraphInsetDistanceLeft = 80;
        // Switched off here only to show that Open turns automatic sizing on again once the
        // handler has returned. An owner that wants fixed axes has to set them after Open.
        chart.AxesAutoSize(false);
    };
    chart.Open(400, 300);
    chart.Open(400, 300);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(chart.GraphRegion->Left, 80);
    EXPECT_EQ(chart.Xaxis->Left, 80);
    EXPECT_TRUE(chart.Xaxis->AutoSizeMin) << "every axis sizes itself again after the Open event";
}

TEST(ChartLayoutTest, InfiniteAndUndefinedValuesBecomeZero) {
    EXPECT_EQ(cPlotmark::removeINFnNAN(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(cPlotmark::removeINFnNAN(std::nan("")), 0.0);
    EXPECT_EQ(cPlotmark::removeINFnNAN(3.5), 3.5);
    // Negative infinity passes through unchanged; only the positive one and NaN turn into 0.
    // Callers cannot take the result to be finite in every case.
    EXPECT_EQ(cPlotmark::removeINFnNAN(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
}

TEST(ChartAxisOpsTest, TickTextsKeepTheCallersOrder) {
    auto chart = OpenChart();
    chart->AXISSetMajorTickStrings(QStringLiteral("x"), {"Jan", "Feb", "Mar"});
    // The tick number counts intervals, not texts: three texts give 2, and the single text further
    // down gives 0.
    EXPECT_EQ(chart->Xaxis->NumberMajorTicks, 2);
    EXPECT_EQ(chart->Xaxis->MajorTickStrings, (QStringList{"Jan", "Feb", "Mar"}));
    chart->AXISSetMajorTickStrings(QStringLiteral("X"), {"Jan"});
    EXPECT_EQ(chart->Xaxis->MajorTickStrings, QStringList{"Jan"});
    EXPECT_EQ(chart->Xaxis->NumberMajorTicks, 0);
    chart->AXISSetMajorTickStrings(QStringLiteral("X"), {});
    EXPECT_TRUE(chart->Xaxis->MajorTickStrings.isEmpty());

    // No axis goes by an empty name, so this call only has to return without failing. The colour
    // check that follows reads the Y axis alone.
    chart->AXISSetColour(QString(), 0xFF0000);
    chart->AXISSetColour(QStringLiteral("y"), 0x00FF00);
    EXPECT_EQ(chart->Yaxis->AxisColour, 0x00FF00u);
    chart->AXISSetHairLine(QStringLiteral("Y"), true, 42.5);
    EXPECT_TRUE(chart->Yaxis->ShowHairLine);
    EXPECT_EQ(chart->Yaxis->HairLineValue, 42.5);
    chart->AXISMajorTickFormat(QStringLiteral("Y"), QStringLiteral("0"));
    EXPECT_EQ(chart->Yaxis->MajorTickFormatSpec, QStringLiteral("0"));
    chart->AXISChangeLabelText(QStringLiteral("Y"), QStringLiteral("Rank"));
    EXPECT_EQ(chart->Yaxis->AXISLabelText->Text, QStringLiteral("Rank"));
    // "Rank" written level is wider than high, so a height above the width shows that the box was
    // measured for the turned text.
    EXPECT_GT(chart->Yaxis->AXISLabelText->Height, chart->Yaxis->AXISLabelText->Width) << "turned label";

    // The new axis goes to the end of the list and takes a name already in use. The lookup must
    // still give the first match, index 1, so a later axis cannot take over the name.
    chart->AddAxis(std::make_shared<cAxis>(chart.get()));
    chart->Axis.back()->Text = QStringLiteral("X");
    EXPECT_EQ(chart->NumberOfAxes(), 6);
    EXPECT_EQ(chart->GetAxisIndexFromAxisName(QStringLiteral("X")), 1);

    chart->TitleChange(QStringLiteral("Ranks"));
    EXPECT_EQ(chart->title->Text, QStringLiteral("Ranks"));
    // Changing the text centres the title again on the 400 wide chart, half the text width left of
    // 200, and does not make a hidden title visible.
    EXPECT_EQ(chart->title->Left, 200 - chart->ReturnStringWidth(QStringLiteral("Ranks")) / 2);
    EXPECT_FALSE(chart->title->Visible);
}

// All rows run on one chart, so each expectation builds on the rows before it, and moving or
// removing a row changes those after it. A refused add repeats the numbers of the row above, which
// shows that nothing was added.
TEST(ChartCurveOpsTest, AddNodeOverloads) {
    // The curve fields describe the last curve after the step, and nodes, x, y and title describe
    // its last node. A null title stands for the long form of the shared date.
    struct Step {
        const char* name;
        std::function<void(cPlotmark&)> add;
        int curves;
        const char* curveName;
        quint32 curveColour;
        int nodes;
        double x, y;
        const char* title;
    };
    // Kept outside the table because the same object is compared again at the end: the node must
    // hold this very pointer, not an equal date.
    auto date = std::make_shared<Date>(2024, 2, 3);
    const Step steps[] = {
        {"(x, y) on an empty chart", [](cPlotmark& c) { c.AddNode(2.5, 7.0); }, 1, "Untitled Curve", 0xFF0000, 1, 2.5,
         7, "1"},
        {"(x, y) again", [](cPlotmark& c) { c.AddNode(3.0, 8.0); }, 1, "Untitled Curve", 0xFF0000, 2, 3, 8, "2"},
        {"(y)", [](cPlotmark& c) { c.AddNode(9.0); }, 1, "Untitled Curve", 0xFF0000, 3, 3, 9, "3"},
        {"(index, x, y)", [](cPlotmark& c) { c.AddNode(1, 4.0, 1.0); }, 1, "Untitled Curve", 0xFF0000, 4, 4, 1, "4"},
        {"(date, y)", [date](cPlotmark& c) { c.AddNode(date, 5.0); }, 1, "Untitled Curve", 0xFF0000, 5,
         date->TotalSeconds(), 5, nullptr},
        {"(name, x, y) makes a black curve", [](cPlotmark& c) { c.AddNode(QStringLiteral("seo"), 1.0, 2.0); }, 2, "seo",
         0x000000, 1, 1, 2, "1"},
        {"(name, x, y) finds it in any case", [](cPlotmark& c) { c.AddNode(QStringLiteral("SEO"), 2.0, 3.0); }, 2,
         "seo", 0x000000, 2, 2, 3, "2"},
        {"(x, y, title)", [](cPlotmark& c) { c.AddNode(6.0, 6.0, QStringLiteral("six")); }, 2, "seo", 0x000000, 3, 6, 6,
         "six"},
        {"coloured (index, ...)", [](cPlotmark& c) { c.AddColouredNode(2, 7.0, 7.0, 0x00FF00); }, 2, "seo", 0x000000, 4,
         7, 7, "4"},
        {"coloured out of range", [](cPlotmark& c) { c.AddColouredNode(5, 7.0, 7.0, 0x00FF00); }, 2, "seo", 0x000000, 4,
         7, 7, "4"},
        {"coloured with a title", [](cPlotmark& c) { c.AddColouredNode(8.0, 8.0, 0x0000FF, QStringLiteral("t")); }, 2,
         "seo", 0x000000, 5, 8, 8, "t"},
        {"(index, node) out of range", [](cPlotmark& c) { c.AddNode(3, std::make_shared<cNode>(1, 1)); }, 2, "seo",
         0x000000, 5, 8, 8, "t"},
        {"(nil date, y)", [](cPlotmark& c) { c.AddNode(std::shared_ptr<Date>(), 1.0); }, 2, "seo", 0x000000, 5, 8, 8,
         "t"},
    };
    auto chart = OpenChart();
    // The report list is shared between charts, and the count at the end covers the whole run, so
    // reports of earlier tests must be gone first.
    ChartErrors::Clear();
    for (const Step& s : steps) {
        s.add(*chart);
        // Stops the test on a wrong count, because the next lines read the last curve and its last
        // node, which may not exist then.
        ASSERT_EQ(chart->NumberOfCurves(), s.curves) << s.name;
        const cCurvePtr& curve = chart->Curve.back();
        EXPECT_EQ(curve->Text, QString::fromLatin1(s.curveName)) << s.name;
        EXPECT_EQ(curve->goForeColor, s.curveColour) << s.name;
        ASSERT_EQ(curve->NodeCount(), s.nodes) << s.name;
        const cNodePtr node = curve->GetLastNode();
        EXPECT_EQ(node->XValue, s.x) << s.name;
        EXPECT_EQ(node->YValue, s.y) << s.name;
        EXPECT_EQ(node->Text, s.title ? QString::fromLatin1(s.title) : date->LongDate()) << s.name;
    }
    EXPECT_EQ(chart->Curve[1]->Node[1]->Width, 5) << "the first clone is the plain 5 x 5 circle";
    // A coloured add paints its own node only. The table expects the curve itself to stay black
    // through the same steps.
    EXPECT_EQ(chart->Curve[2]->Node[4]->goForeColor, 0x00FF00u);
    EXPECT_EQ(chart->Curve[1]->Node[5]->DateX, date);
    // Three rows are refused: a curve index of 5, one of 3, and a null date. This text must still
    // appear exactly once among the reports.
    EXPECT_EQ(ChartErrors::Reports().count(
                  QStringLiteral("Could not add Node to curve as the specified curve was not present")),
              1);
}

TEST(ChartCurveOpsTest, NodeLimitKeepsTheNewest) {
    auto chart = OpenChart();
    chart->AddCurve(QStringLiteral("window"));
    // Set before the adds, because each add then drops the oldest node once three are present.
    // Adding 1 to 5 leaves 3, 4 and 5, so the first node has X 3.
    chart->Curve[1]->MaxNodes = 3;
    for (int i = 1; i <= 5; ++i) {
        chart->AddNode(1, double(i), double(i * 10));
    }
    ASSERT_EQ(chart->CurveNodeCount(1), 3);
    EXPECT_EQ(chart->GetNode(1, 1)->XValue, 3);
    EXPECT_EQ(chart->GetNode(1, 3)->XValue, 5);
    // The fifth add finds three nodes in the curve, so the title is 3 + 1 = 4 although it is the
    // fifth node added. Titles made this way can repeat under a limit.
    EXPECT_EQ(chart->GetNode(1, 3)->Text, QStringLiteral("4")) << "titled by the count before the add";
    chart->AddNode(9.0, 9.0, QStringLiteral("free"));
    EXPECT_EQ(chart->CurveNodeCount(1), 4) << "the titled plain node is outside the limit";
}

TEST(ChartCurveOpsTest, DefaultNodesLookupsAndClearing) {
    auto chart = OpenChart();
    EXPECT_EQ(chart->GetCurveIndexFromCurveName(QStringLiteral("a")), -1);
    EXPECT_FALSE(chart->GetCurve(QStringLiteral("a")));
    // A missing curve counts -1 nodes, which keeps it apart from an existing but empty curve,
    // whose count is 0.
    EXPECT_EQ(chart->CurveNodeCount(1), -1);
    EXPECT_FALSE(chart->CurveGetLastNode(1));

    // Creates the curve when the name is new and puts the node in slot 0, where it serves as the
    // pattern for later adds. It is not counted: after one ordinary add the count is 1, and that
    // node has taken over the square shape.
    chart->AddDefaultNode(QStringLiteral("a"), 0, 0);
    chart->Curve[1]->Node[0]->Shape = QStringLiteral("square");
    chart->AddNode(QStringLiteral("a"), 5, 6);
    EXPECT_EQ(chart->CurveNodeCount(QStringLiteral("a")), 1);
    EXPECT_EQ(chart->GetNode(QStringLiteral("a"), 1)->Shape, QStringLiteral("square"));
    EXPECT_EQ(chart->GetNode(QStringLiteral("a"), 0)->Text, QStringLiteral("default"));
    EXPECT_FALSE(chart->GetNode(1, 2));
    EXPECT_FALSE(chart->GetNode(QStringLiteral("zz"), 1));
    // There is neither a fifth curve nor a fifth node, so this call only has to return without
    // failing before the valid one sets the title.
    chart->NodeChangeTitle(QStringLiteral("t"), 5, 1);
    chart->NodeChangeTitle(QStringLiteral("t"), 1, 1);
    EXPECT_EQ(chart->CurveGetLastNode(QStringLiteral("A"))->Text, QStringLiteral("t"));

    chart->AddCurve(QStringLiteral("b"));
    chart->AddNode(2, 1.0, 1.0);
    // Hiding the curve shields its nodes: ClearAllVisibleNodes empties the visible curve, skips
    // this one, and leaves both curves in the chart.
    chart->CurveSetVisible(QStringLiteral("b"), false);
    chart->ClearAllVisibleNodes();
    EXPECT_EQ(chart->CurveNodeCount(1), 0);
    EXPECT_EQ(chart->CurveNodeCount(2), 1);
    EXPECT_EQ(chart->NumberOfCurves(), 2);

    chart->AxesAutoSize(false);
    // Unlike the clearing of visible nodes, this removes the curves too and turns automatic sizing
    // on again for the axes. The chart stays usable: the next plain add makes a new curve at index
    // 1.
    chart->ClearAllNodes();
    EXPECT_EQ(chart->NumberOfCurves(), 0);
    EXPECT_TRUE(chart->Xaxis->AutoSizeMin && chart->Axis[5]->AutoSizeMax);
    chart->AddNode(1.0, 1.0);
    EXPECT_EQ(chart->Curve[1]->Text, QStringLiteral("Untitled Curve"));
}

TEST(ChartCurveOpsTest, AppearanceVisibilityOrderAndComments) {
    auto chart = OpenChart();
    chart->AddCurve(QStringLiteral("one"));
    chart->AddCurve(QStringLiteral("two"));
    chart->AddCurve(QStringLiteral("Two"));
    for (double x : {3.0, 1.0, 2.0}) {
        chart->AddNode(1, x, x);
    }
    cCurve& one = *chart->Curve[1];
    // Keeps hold of the node with X 3, which was added first. After the sort the same object must
    // stand in the third place, so pointers that others hold stay good.
    const cNodePtr third = one.Node[1];

    chart->CurveChangeAllNodeSize(0, 8, 8);
    chart->CurveChangeAllNodeSize(1, 8, 9);
    EXPECT_EQ(one.Node[2]->Height, 9);
    // With neither a shape name nor a polygon there is nothing to apply, and the call must simply
    // return.
    chart->CurveChangeShapeAllNodes(1, QString(), nullptr);
    chart->CurveChangeShapeAllNodes(1, QStringLiteral("square"), nullptr);
    EXPECT_EQ(one.Node[3]->Shape, QStringLiteral("square"));
    chart->CurveChangeTextSizeAllNodes(1, -1);
    chart->CurveChangeTextSizeAllNodes(1, 0);
    EXPECT_EQ(one.Node[1]->TextSize, 0);
    chart->CurveChangeColourAllNodes(QStringLiteral("one"), 0x123456);
    // Comes after the node colours on purpose: a curve and its nodes hold separate colours, and
    // setting the curve's must not overwrite those just given to the nodes.
    chart->CurveColour(QStringLiteral("one"), 0x654321);
    EXPECT_EQ(one.Node[1]->goForeColor, 0x123456u);
    EXPECT_EQ(one.goForeColor, 0x654321u);
    chart->CurveShowErrorBars(1, true);
    EXPECT_TRUE(one.NodesShowErrorBars && one.Node[3]->ShowErrorBars);

    chart->CurveSetVisible(1, false);
    chart->CurveShowLineBestFit(1, true);
    EXPECT_FALSE(one.ShowLineBestFit) << "a hidden curve keeps its setting";
    chart->CurveSetVisible(1, true);
    chart->CurveShowLineBestFit(QStringLiteral("ONE"), true);
    EXPECT_TRUE(one.ShowLineBestFit);
    chart->CurveFillAreaUnderLine(QStringLiteral("nobody"), true);
    chart->CurveFillAreaUnderLine(QStringLiteral("one"), true);
    EXPECT_TRUE(one.FillAreaUnderCurve);

    // Names match in any case, so "two" and "Two" are equal and the lower index wins. An unknown
    // name, as in the second call, leaves no curve showing at all.
    chart->HideAllCurvesExcept(QStringLiteral("two"));
    EXPECT_FALSE(chart->Curve[1]->Visible);
    EXPECT_TRUE(chart->Curve[2]->Visible);
    EXPECT_FALSE(chart->Curve[3]->Visible) << "only the first of equal names shows";
    chart->HideAllCurvesExcept(QStringLiteral("nobody"));
    EXPECT_FALSE(chart->Curve[2]->Visible);

    chart->CurveSort(QStringLiteral("one"), false);
    EXPECT_EQ(one.Node[1]->XValue, 1);
    EXPECT_EQ(one.Node[3]->XValue, 3);
    EXPECT_EQ(one.Node[3], third) << "sorting moves the nodes themselves";
    // The node with X 3 was the first one added and so was titled "1". It keeps that title in the
    // third place, so a title does not tell a node's place after sorting.
    EXPECT_EQ(one.Node[3]->Text, QStringLiteral("1")) << "titles move along";

    // Appending joins the texts with nothing between them, while CurveChangeComment replaces the
    // whole text.
    chart->CurveAppendComment(QStringLiteral("one"), QStringLiteral("ab"));
    chart->CurveAppendComment(QStringLiteral("one"), QStringLiteral("cd"));
    EXPECT_EQ(chart->CurveGetComment(1), QStringLiteral("abcd"));
    chart->CurveChangeComment(QStringLiteral("one"), QStringLiteral("new"));
    EXPECT_EQ(chart->CurveGetComment(QStringLiteral("one")), QStringLiteral("new"));
    EXPECT_TRUE(chart->CurveGetComment(0).isEmpty());
    EXPECT_TRUE(chart->CurveGetComment(QString()).isEmpty());
}

TEST(ChartCurveOpsTest, CurvesAsText) {
    auto chart = OpenChart();
    chart->AddCurve(QStringLiteral("a"));
    chart->AddNode(1, 2.4, 7.0);
    chart->AddNode(1, 3.6, 1.375);
    chart->AddCurve(QStringLiteral("hidden"));
    chart->Curve[2]->Visible = false;
    chart->AddCurve(QStringLiteral("empty"));
    // The listed points are rounded, X to a whole number and Y to two decimals, so 2.4 reads 2 and
    // 1.375 reads 1.38. The summary works on the full values: MeanY is (7 + 1.375) / 2 = 4.1875.
    // Passing true leaves out the hidden curve but keeps the empty one.
    EXPECT_EQ(chart->CurveAllText(true),
              QStringLiteral("a: 2, 7.00; 4, 1.38;  (NodeCount=2, MeanX=3, MeanY=4.1875, MaxX=3.6, MaxY=7)\r"
                             "empty:  (NodeCount=0, MeanX=0, MeanY=0, MaxX=0, MaxY=0)"));
    EXPECT_TRUE(chart->CurveAllText(false).contains(QStringLiteral("\rhidden: ")));
    // The text of one curve has another form: the name first, then one point to a row, each row
    // closed by a carriage return. A curve without nodes gives an empty text, not even its name.
    EXPECT_EQ(chart->CurveText(1), QStringLiteral("a\r2, 7.00\r4, 1.38\r"));
    EXPECT_TRUE(chart->CurveText(3).isEmpty());

    ASSERT_TRUE(chart->CurveCopyToClipboard(QStringLiteral("A")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), chart->CurveText(1));
    EXPECT_FALSE(chart->CurveCopyToClipboard(0));

    // 30,000 characters or more are refused and leave the clipboard alone.
    chart->Curve[3]->Text = QString(29960, QLatin1Char('n'));
    ChartErrors::Clear();
    // The name of 29,960 characters is below the limit alone, but the 50 characters of its own
    // summary bring it to 30,010, before the other curves are counted.
    EXPECT_FALSE(chart->CurveCopyAllToClipboard(false));
    EXPECT_EQ(ChartErrors::Reports(), QStringList{QStringLiteral("Too much text to add to clipboard")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), chart->CurveText(1));
}

TEST(ChartTipTest, TipTextAndSearchOrder) {
    auto chart = OpenChart();
    QString shown;
    int shows = 0;
    int hides = 0;
    EventScope receiver; // the canvas
    chart->OnShowTip.Connect(receiver, [&](const QString& text, int, int) {
        shown = text;
        ++shows;
    });
    chart->OnHideTip.Connect(receiver, [&] { ++hides; });
    auto date = std::make_shared<Date>(2024, 6, 1);
    chart->AddCurve(QStringLiteral("seo tools"));
    // A Y of -4 is shown as rank 4, since ranks are stored as negative values so that better ones
    // plot higher. The second curve has no name and a plain number for X, which leads to the other
    // form of the tip.
    chart->AddNode(1, date, -4.0);
    chart->AddCurve(QString());
    chart->AddNode(2, 1234.5, 3.0);
    chart->GetNode(2, 1)->Text = QStringLiteral("p");
    // The layout places the nodes by their values, so it has to run before the moves below or it
    // would undo them.
    chart->ChartResized();
    cNode& named = *chart->GetNode(1, 1);
    cNode& plain = *chart->GetNode(2, 1);
    named.Move(100, 100);
    plain.Move(200, 100);

    chart->MouseMove(100, 100);
    EXPECT_EQ(shown, QStringLiteral("Keyword: 'seo tools'\rRank: 4\rDate: ") + date->LongDate());
    chart->MouseMove(200, 100);
    EXPECT_EQ(shown, QStringLiteral("Date='p', X=1235, Y=3"));
    // The flag stays false even though a tip has just been shown, so it cannot be used to ask
    // whether one is up.
    EXPECT_FALSE(chart->ToolTipOverNode);

    // The curve drawn last wins where two nodes overlap; an owner's text wins.
    plain.Move(100, 100);
    chart->MouseMove(100, 100);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Date='p'")));
    chart->OnMouseOverNode = [](int, int, const cCurvePtr&, int position, const cNodePtr&, int index) {
        return QStringLiteral("pos %1 node %2").arg(position).arg(index);
    };
    chart->MouseMove(100, 100);
    // The handler receives the place in the drawing order and the node's index within its curve,
    // both counted from 1.
    EXPECT_EQ(shown, QStringLiteral("pos 2 node 1"));

    const int before = shows;
    chart->MouseMove(300, 200); // inside the region, on no node
    EXPECT_EQ(shows, before);
    chart->MouseMove(10, 10); // outside the region
    // Only a lower bound, because earlier moves may have hidden a tip as well.
    EXPECT_GE(hides, 1);
    chart->ShowNodeInfo = false;
    chart->MouseMove(100, 100);
    EXPECT_EQ(shows, before);
}

// The tip search keeps its own view of the node boxes; after every kind of
// change it must still name the node a walk over the nodes in drawing order
// (the curve drawn last first) finds, at every pixel around them.
TEST(ChartTipTest, SearchAgreesWithTheNodesAfterEveryChange) {
    auto chart = OpenChart();
    // Turns the tip text into "position/node", the same form the reference walk below returns, so
    // the two can be compared as texts.
    chart->OnMouseOverNode = [](int, int, const cCurvePtr&, int position, const cNodePtr&, int index) {
        return QStringLiteral("%1/%2").arg(position).arg(index);
    };
    QString shown;
    EventScope receiver; // the canvas
    chart->OnShowTip.Connect(receiver, [&](const QString& text, int, int) { shown = text; });
    for (const char* name : {"a", "b", "c"}) {
        chart->AddCurve(QString::fromLatin1(name));
    }
    for (int c = 1; c <= 3; ++c) {
        for (int i = 0; i < 4; ++i) {
            chart->AddNode(c, double(i), double(c));
        }
    }
    chart->ChartResized();
    const auto place = [&](int c, int i, int x, int y) { chart->GetNode(c, i)->Move(x, y); };
    // Nodes of every curve near (150, 150), some overlapping.
    for (int c = 1; c <= 3; ++c) {
        for (int i = 1; i <= 4; ++i) {
            // Nodes of a curve stand 6 pixels apart, and each further curve lies 5 lower and 1 to
            // the right. Node 1 of curve 1 is at (147, 145) and node 4 of curve 3 at (167, 155),
            // well inside the square scanned below.
            place(c, i, 140 + 6 * i + c, 140 + 5 * c);
        }
    }
    // The reference answer: a plain walk from the last drawing position to the first, and within a
    // curve from node 1 up, that stops at the first hit. It reads the live fields on every call
    // and stores nothing, so it cannot go stale after a change.
    const auto expected = [&](int x, int y) {
        for (int pos = chart->NumberOfCurves(); pos >= 1; --pos) {
            const int index = chart->CurveDrawOrder[size_t(pos)];
            const cCurvePtr& curve = chart->Curve[size_t(index)];
            if (!curve->Visible) {
                continue;
            }
            for (int i = 1; i <= curve->NodeCount(); ++i) {
                const cNodePtr& node = curve->Node[size_t(i)];
                if (node->Visible && node->IsWithIn(x, y)) {
                    return QStringLiteral("%1/%2").arg(pos).arg(i);
                }
            }
        }
        return QString();
    };
    const auto agree = [&](const char* step) {
        SCOPED_TRACE(step);
        int hits = 0;
        for (int y = 130; y <= 175; ++y) {
            for (int x = 130; x <= 185; ++x) {
                // A move over an empty spot sends no tip, so without this the text of the previous
                // pixel would remain and be taken for a hit.
                shown.clear();
                chart->MouseMove(x, y);
                const QString want = expected(x, y);
                // A failure ends only this lambda, at the first of the 46 x 56 = 2576 pixels that
                // differs. The remaining steps still run.
                ASSERT_EQ(shown, want) << x << "," << y;
                hits += want.isEmpty() ? 0 : 1;
            }
        }
        // Without a single hit both sides would agree on empty texts throughout, and the step
        // would prove nothing.
        EXPECT_GT(hits, 0);
    };
    // The changes add up on one chart: a curve hidden in one step stays hidden until the step that
    // draws again, and the swapped drawing order remains to the end. A step moved elsewhere tests
    // something different.
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"as placed", [] {}},
        {"a node moved", [&] { place(3, 2, 170, 170); }},
        {"sizes odd and even",
         [&] {
             chart->CurveChangeAllNodeSize(1, 5, 5);
             chart->CurveChangeAllNodeSize(2, 4, 7);
         }},
        {"bars, named in any case", [&] { chart->CurveChangeShapeAllNodes(2, QStringLiteral("BaR"), nullptr); }},
        {"a triangle outline",
         [&] {
             // The triangle covers only half of its 12 x 12 box, so the outline has a say in which
             // pixels belong to the node.
             chart->CurveChangeShapeAllNodes(3, QString(),
                                             std::make_shared<goPolygon>(Poly({{0, 0}, {12, 0}, {0, 12}})));
         }},
        {"a curve hidden", [&] { chart->Curve[3]->Visible = false; }},
        {"the drawing order turned", [&] { std::swap(chart->CurveDrawOrder[1], chart->CurveDrawOrder[2]); }},
        {"a node deleted", [&] { chart->Curve[1]->DeleteNode(2); }},
        {"a node added",
         [&] {
             // Curve 2 still has its four nodes, as the deletion was in curve 1, so the new one is
             // number 5 and can be placed by that index.
             chart->AddNode(2, 9.0, 9.0);
             place(2, 5, 150, 150);
         }},
        {"laid out and drawn again",
         [&] {
             chart->Curve[3]->Visible = true;
             chart->ChartResized();
             PicturePtr pic = Picture::Create(400, 300, 32);
             chart->DrawGraph(*pic->Graphics());
             for (int c = 1; c <= 3; ++c) {
                 // Takes the live count, because the curves no longer have four nodes each: curve
                 // 1 has lost one and curve 2 has gained one. The nodes go back into the scanned
                 // square after the layout has placed them by value.
                 for (int i = 1; i <= chart->CurveNodeCount(c); ++i) {
                     place(c, i, 140 + 6 * i + c, 140 + 5 * c);
                 }
             }
         }},
        {"a curve emptied", [&] { chart->CurveClearAllNodes(2); }},
    };
    for (const auto& s : steps) {
        s.change();
        agree(s.step);
    }
}

TEST(ChartMouseTest, DoubleClickEventsInOrder) {
    ClockedChart chart;
    chart.Open(400, 300);
    chart.doubleClickTime = 30;
    chart.AddCurve(QStringLiteral("a"));
    chart.AddNode(1, 1.0, 1.0);
    chart.AddCurve(QStringLiteral("b"));
    chart.AddNode(2, 1.0, 1.0);
    chart.ChartResized();
    const cNode& node = *chart.GetNode(1, 1);
    // Node, node and axis label now share one point, so a single double-click can reach every
    // handler and show their order.
    chart.GetNode(2, 1)->Move(node.Left, node.Top);
    cText& label = *chart.Xaxis->AXISLabelText;
    label.Move(node.Left - 2, node.Top - 2);
    std::vector<QString> events;
    chart.OnDoubleClickAXISlabel = [&](int axis, int, int) {
        events.push_back(QStringLiteral("axis %1").arg(axis));
        // False means not taken, so the event passes on to the next handler. Here all three
        // decline, and the nodes are asked from curve 1 upwards, not the curve drawn last first as
        // for tips.
        return false;
    };
    chart.OnNodeDoubleClick = [&](int curve, int n, int, int) {
        events.push_back(QStringLiteral("node %1.%2").arg(curve).arg(n));
        return false;
    };
    chart.OndoDoubleClick = [&](int, int) {
        events.push_back(QStringLiteral("chart"));
        return false;
    };
    const int x = node.Left;
    const int y = node.Top;
    chart.MouseDown(x, y, Qt::NoModifier);
    chart.MouseUp(x, y, Qt::NoModifier);
    EXPECT_TRUE(events.empty());
    // The second click comes 10 after the first, inside the limit of 30, and so completes the
    // pair.
    chart.now += 10;
    chart.MouseDown(x, y, Qt::NoModifier);
    chart.MouseUp(x, y, Qt::NoModifier);
    EXPECT_EQ(events, (std::vector<QString>{"axis 1", "node 1.1", "node 2.1", "chart"}));

    events.clear();
    chart.now += 100; // too late
    chart.MouseDown(x, y, Qt::NoModifier);
    chart.MouseUp(x, y, Qt::NoModifier);
    EXPECT_TRUE(events.empty());

    chart.OnDoubleClickAXISlabel = [&](int, int, int) {
        events.push_back(QStringLiteral("taken"));
        return true;
    };
    // The late click above counts as a new first click, and this one, 5 later, completes the pair
    // with it. The label handler now returns true, which keeps the nodes and the chart from being
    // asked.
    chart.now += 5;
    chart.MouseDown(x, y, Qt::NoModifier);
    chart.MouseUp(x, y, Qt::NoModifier);
    EXPECT_EQ(events, std::vector<QString>{"taken"});
}

TEST(ChartMouseTest, DraggingTheTitleAndSmallBands) {
    auto chart = OpenChart();
    chart->title->Visible = true;
    chart->TitleChange(QStringLiteral("Ranks"));
    // Read after TitleChange, which moves the title when it centres the new text.
    const int left = chart->title->Left;
    chart->MouseDown(left + 2, 12, Qt::NoModifier);
    EXPECT_EQ(chart->DragGraphObject, chart->title);
    EXPECT_TRUE(chart->title->DrawOutline);
    // The press was at (left + 2, 12) and the pointer is now 10 further right and 5 lower. The
    // title moves by that difference, from top 10 to 15, rather than jumping to the pointer.
    chart->MouseDrag(left + 12, 17);
    EXPECT_EQ(chart->title->Left, left + 10);
    EXPECT_EQ(chart->title->Top, 15);
    const double xMax = chart->Xaxis->MaxValue;
    // Control is held on purpose: with a band this release could zoom, but the object being
    // dragged is the title, so the axis range must stay.
    chart->MouseUp(left + 12, 17, Qt::ControlModifier);
    EXPECT_EQ(chart->Xaxis->MaxValue, xMax) << "a dragged title is no zoom";
    EXPECT_FALSE(chart->DragGraphObject);
    EXPECT_EQ(chart->UndoResizeBuffer.size(), 1u);

    // A Control-click without a drag (a 2 x 2 band) does not zoom.
    chart->AddNode(1.0, 1.0);
    chart->AddNode(10.0, 10.0);
    // Fits the axes to the two new points before the range is noted, so that a later change could
    // come only from the click.
    chart->ChartResized();
    const double before = chart->Xaxis->MaxValue;
    chart->MouseDown(200, 150, Qt::ControlModifier);
    chart->MouseUp(200, 150, Qt::ControlModifier);
    EXPECT_EQ(chart->Xaxis->MaxValue, before);
    // Still the one entry from before, so the click has not left an undo step behind either.
    EXPECT_EQ(chart->UndoResizeBuffer.size(), 1u);
}

TEST(ChartMouseTest, PressesTheOwnerOrAMenuTakes) {
    auto chart = OpenChart();
    // A marker value, to show whether the press overwrites it. InitX is set before the owner is
    // asked, while lastX is left alone when the owner takes the press.
    chart->lastX = 7;
    chart->OnMouseDown = [](int, int) { return true; };
    EXPECT_TRUE(chart->MouseDown(200, 150, Qt::NoModifier));
    EXPECT_FALSE(chart->DragGraphObject);
    EXPECT_EQ(chart->InitX, 200);
    EXPECT_EQ(chart->lastX, 7) << "a press the owner took leaves the last point";
    // Removed because it would take every later press before the menu or the edit field had its
    // turn.
    chart->OnMouseDown = nullptr;

    int menus = 0;
    EventScope receiver; // the canvas
    chart->OnContextualMenu.Connect(receiver, [&menus](int, int) {
        ++menus;
        return true;
    });
    EXPECT_TRUE(chart->MouseDown(200, 150, Qt::NoModifier, true));
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(chart->DragGraphObject);
    // With false as the answer the press is not used up by a menu: it goes on like a plain one and
    // starts a marquee.
    chart->OnContextualMenu.Connect(receiver, [](int, int) { return false; }); // no menu set
    EXPECT_TRUE(chart->MouseDown(200, 150, Qt::NoModifier, true));
    EXPECT_TRUE(std::dynamic_pointer_cast<cMarchingAntsMarquee>(chart->DragGraphObject));
    // Ends the marquee, since the part below expects that no object is being dragged.
    chart->MouseUp(200, 150, Qt::NoModifier);

    // While an in-line edit field shows, a press only hides it.
    bool shown = true;
    chart->IsInLineEditShown.Connect(receiver, [&shown] { return shown; });
    chart->OnHideInLineEdit.Connect(receiver, [&shown] { shown = false; });
    chart->title->Visible = true;
    chart->title->DrawOutline = true;
    // The press lands on the visible title, which would otherwise start a drag. Instead the field
    // is hidden, the outline goes away and the result is false.
    EXPECT_FALSE(chart->MouseDown(chart->title->Left, chart->title->Top, Qt::NoModifier));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(chart->title->DrawOutline);
    EXPECT_FALSE(chart->DragGraphObject);

    // A chart without its title fails the press with the missing-object text.
    ChartErrors::Clear();
    chart->title.reset();
    // The failure does not reach the caller as an exception: MouseDown returns false and leaves
    // one report. The whole list is compared, so it was emptied just before.
    EXPECT_FALSE(chart->MouseDown(10, 10, Qt::NoModifier));
    EXPECT_EQ(ChartErrors::Reports(), QStringList{QStringLiteral("Error #6. nilObjectException in MouseDown")});
}
