/*
 * Holds a series' node list, measures the extent of its values and turns them into pixel positions
 * through the axes. Slot 0 of the list is an empty placeholder, so loops run from 1 and positions
 * double as vector indexes. Adding or deleting a node only marks the statistics, pie percentages
 * and column gap as out of date; the node's pixel position is left alone. SyncWithAxis does the
 * fitting: it has CalcMaxMinValues measure the extent, adjusts the axes, derives their scales and
 * then moves the nodes. The drawing dispatch relies on those positions and hands over to one
 * renderer chosen by CurveType.
 */
#include "charts/cCurve.h"

#include "charts/DotLine.h"
#include "charts/RotateModules.h"
#include "charts/cPlotmark.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using Charts::toPixel;

cCurve::cCurve(cPlotmark* chart, const QString& name) {
    Construct(chart, name);
}

cCurve::cCurve(cPlotmark* chart, const QString& name, Charts::Color colour) {
    Construct(chart, name);
    // Has to follow Construct, which sets the colour to black.
    goForeColor = colour;
}

cCurve::~cCurve() {
    HorizontalAxis.reset();
    VerticalAxis.reset();
}

// Both constructors come through here. The plain defaults are set before the chart is needed, so a
// series built without a chart still has defined fields and a valid empty list when the exception
// below ends the set-up.
void cCurve::Construct(cPlotmark* chart, const QString& name) {
    if (!chart) {
        ChartErrors::Report(QStringLiteral("The cCurve constructor is missing a vital reference - PlotmarkCanvas"));
    }
    try {
        LinearRegressionLineColour = cAxis::kDarkBevelColour;
        BaseGP = chart;
        cGraphObject::goInit();
        MaxXValue = MinXValue = MaxYValue = MinYValue = 0;
        // A position of -1 means that no extent has been worked out yet; CalcMaxMinValues sets 0
        // for an empty series and 1 or more otherwise.
        MinXNodePos = MaxXNodePos = MinYNodePos = MaxYNodePos = -1;
        PieCentreX = PieCentreY = -1;
        barGraphGap = -1;
        MaxNodes = -1.0;
        NodesShowErrorBars = false;
        FillAreaUnderCurve = false;
        Comment.clear();
        Join = true;
        JoinLineWidth = 1;
        ShowLineBestFit = false;
        ShowNodeLabels = false;
        ShowColumnTextBelow = false;
        PieScale = 0.7;
        drawSliceOutLines = false;
        DepthOffSet = 9;
        PieTiltScale = 1.0;
        PieStartArcAngle = 0.0;
        PieShowPercentages = true;
        PieDrawOutlineCircle = true;
        totalRadians = 6.283185307179586;
        Text = name;
        // One null slot is the empty list, which makes NodeCount return 0.
        Node.assign(1, nullptr);
        SumsCached = false;
        if (!chart) {
            // Jumps to the handler at the end, leaving the axis pointers null; SyncWithAxis and
            // DrawCartesian test for that before they use them.
            throw NilObjectException(QStringLiteral("no chart"));
        }
        CurveType = chart->k2DCartesian;
        goForeColor = 0x000000;
        pieYTotal = 0;
        PiePercentageBelow = false;
        piePercentagesCalculated = false;
        // The chart's shared axes keep their ranges: a new series must not
        // blank a chart the user has zoomed or fitted.
        VerticalAxis = chart->Yaxis;
        HorizontalAxis = chart->Xaxis;
        if (!VerticalAxis || !HorizontalAxis) {
            throw NilObjectException(QStringLiteral("chart without axes"));
        }
        // Only a polar curve that shows it draws this axis (and measures its
        // label then); most curves never do.
        PolarAxis = std::make_shared<cAxis>(chart, cAxis::LabelWhenDrawn{});
        PolarAxis->vertical = true;
        PolarAxis->Text = name;
        // The name is set without measuring it, in keeping with the axis having been built to
        // measure its label only when drawn.
        PolarAxis->AXISLabelText->SetTextUnmeasured(name);
        PolarAxis->Angle = 270;
        PolarAxis->CentreAxisText();
        BarGraphOffset = 0;
        ShowColumnTextRotationRadians = 0;
        ShowNodeRotationRadians = 0;
        ShowCurveLabel = false;
        // Leaves a margin of 0.1 times the extent at each end: values from 0 to 50 give an axis
        // from -5 to 55.
        AutoSizeAxisBufferRatio = 1.1;
        autoCalculateStats = true;
    }
    QV_CHART_CATCH(QStringLiteral("Error. Exception"))
}

void cCurve::Draw(Graphics& g) {
    // The renderers place columns and cut pie slices, a failure half-way too.
    const auto placed = qScopeGuard([] { GeometryChanged(); });
    if (!BaseGP) {
        return;
    }
    // The type codes are read from the chart, which is why a series without one cannot be drawn. A
    // CurveType that matches none of them draws nothing.
    if (CurveType == BaseGP->k2DCartesian) {
        DrawCartesian(g);
    } else if (CurveType == BaseGP->k2DPie) {
        DrawPie(g);
    } else if (CurveType == BaseGP->k2DColumn) {
        DrawColumn2D(g);
    } else if (CurveType == BaseGP->k2DColumnHorizontal) {
        DrawColumn2DHorizontal(g);
    } else if (CurveType == BaseGP->k2DPolar) {
        DrawPolar(g);
    }
}

// Point list

int cCurve::NodeCount() const {
    // Slot 0 is not counted, so four slots mean three nodes. The vector must never be left without
    // that slot, or the count would be -1.
    return int(Node.size()) - 1;
}

void cCurve::AddNode(const cNodePtr& node) {
    GeometryChanged();
    if (!node) {
        ChartErrors::Report(QStringLiteral("Curve '") + Text +
                            QStringLiteral("' did not add the last Node as the Node supplied was nil"));
        return;
    }
    Node.push_back(node);
    SumsCached = false;
    // A gap below 0 tells ColumnGap to work the spacing out again, as the number of nodes has
    // changed.
    barGraphGap = -1;
    statsStale_ = true;
    piePercentagesCalculated = false;
}

void cCurve::DeleteNode(int position) {
    GeometryChanged();
    // A position outside the list is ignored without a report, unlike in Swap. The test also
    // protects slot 0, whose removal would shift the 1-based numbering.
    if (position < 1 || position > NodeCount()) {
        return;
    }
    Node.erase(Node.begin() + position);
    SumsCached = false;
    piePercentagesCalculated = false;
    barGraphGap = -1;
    statsStale_ = true;
    autoCalculateStats = true;
}

// Close runs on the shared node object itself, so a node that some other owner still holds is
// closed too. The list ends up with just its empty slot 0.
void cCurve::ClearAllNodes() {
    GeometryChanged();
    for (cNodePtr& node : Node) {
        if (node) {
            node->Close();
        }
        node.reset();
    }
    Node.assign(1, nullptr);
}

// The default circle is also returned when the list has nodes but its last slot is null.
cNodePtr cCurve::CloneLastNode() {
    const int n = NodeCount();
    if (n > 0 && Node.back()) {
        return Node.back()->Clone();
    }
    if (n == 0 && !Node.empty() && Node.front()) {
        return Node.front()->Clone();
    }
    return std::make_shared<cNode>(QString(), 0.0, 0.0, 5, 5, QStringLiteral("circle"), nullptr, 0x000000, nullptr,
                                   false);
}

// Hands out the node held by the series, not a copy, so changes to it show in the chart. An empty
// list gives null.
cNodePtr cCurve::GetLastNode() {
    return NodeCount() > 0 ? Node.back() : nullptr;
}

void cCurve::Sort() {
    GeometryChanged();
    if (NodeCount() < 1) {
        return;
    }
    // The comparison below dereferences both nodes, so one empty slot makes the whole sort give up
    // before anything has moved.
    if (std::any_of(Node.begin() + 1, Node.end(), [](const cNodePtr& n) { return !n; })) {
        ChartErrors::Report(QStringLiteral("An exception has occurred in cCurve::SortNumeric"));
        return;
    }
    // Sorting starts after slot 0. The extent's node positions, such as MaxXNodePos, are list
    // indexes and keep their old numbers until CalcMaxMinValues runs again.
    std::stable_sort(Node.begin() + 1, Node.end(),
                     [](const cNodePtr& a, const cNodePtr& b) { return a->XValue < b->XValue; });
}

void cCurve::Swap(int first, int second) {
    GeometryChanged();
    // The range tests come first so that at() is reached only with valid indexes. Slot 0 is
    // refused, as it must stay in place.
    if (first < 1 || second < 1 || first > NodeCount() || second > NodeCount() || !Node.at(size_t(first)) ||
        !Node.at(size_t(second))) {
        ChartErrors::Report(QStringLiteral("An exception has occurred in cCurve::swap"));
        return;
    }
    std::swap(Node[size_t(first)], Node[size_t(second)]);
}

// What a node is made of decides how it takes the size: a polygon is resized, a column takes only
// the new width, a picture is scaled in proportion and any other node takes both measures. An
// empty slot ends the loop, with the nodes before it already changed.
void cCurve::ChangeSizeAllNodes(int width, int height) {
    GeometryChanged();
    const int n = NodeCount();
    for (int i = 1; i <= n; ++i) {
        const cNodePtr& node = Node.at(size_t(i));
        if (!node) {
            ChartErrors::Report(QStringLiteral("Error. Exception"));
            return;
        }
        if (node->thePolygon) {
            node->thePolygon->Resize(width, height);
            // The size is read back from the polygon's edges, so the node records what the polygon
            // really became.
            node->Height = node->thePolygon->BottomEdge() - node->thePolygon->TopEdge();
            node->Width = node->thePolygon->RightEdge() - node->thePolygon->LeftEdge();
        } else if (BaseGP && CurveType == BaseGP->k2DColumn) {
            // The column's present height is passed back in, so the height asked for has no effect
            // here.
            node->resized(width, node->Height);
        } else if (node->NodePict) {
            // Guards the division below. A picture 10 wide asked to be 20 is scaled by 2.0, and
            // its height follows from the scaled picture, not from the height argument.
            if (node->Width != 0) {
                PicturePtr scaled = RotateModules::ScalePicture(node->NodePict, double(width) / node->Width);
                if (scaled) {
                    node->NodePict = scaled;
                    node->Height = scaled->Height();
                    node->Width = scaled->Width();
                }
            }
        } else {
            node->resized(width, height);
        }
    }
}

namespace {
// Runs f on the nodes in order, skipping slot 0. The first null slot is reported and stops the
// walk, so later nodes stay unchanged while earlier ones keep the change.
template <class F> void ForEachNode(std::vector<cNodePtr>& nodes, F&& f) {
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (!nodes[i]) {
            ChartErrors::Report(QStringLiteral("Error. Exception"));
            return;
        }
        f(*nodes[i]);
    }
}
} // namespace

void cCurve::ChangeColourAllNodes(Charts::Color colour) {
    ForEachNode(Node, [colour](cNode& n) { n.goForeColor = colour; });
}

void cCurve::ChangeShapeAllNodes(const QString& shape, const goPolygonPtr& polygon) {
    GeometryChanged();
    if (shape.isEmpty() && !polygon) {
        return;
    }
    // A polygon wins when both arguments are given; the shape name is then not used.
    if (polygon) {
        ForEachNode(Node, [&polygon](cNode& n) {
            n.NodePict.reset();
            // Each node gets its own clone, because nodes move and resize their polygons
            // separately.
            n.thePolygon = polygon->ClonePoly();
            if (n.thePolygon) {
                // Moving the node to where it already is brings the new polygon to the node's
                // position.
                n.Move(n.Left, n.Top);
            }
        });
    } else {
        ForEachNode(Node, [&shape](cNode& n) {
            n.thePolygon.reset();
            n.Shape = shape;
        });
    }
}

void cCurve::ChangeTextSizeAllNodes(int size) {
    ForEachNode(Node, [size](cNode& n) { n.TextSize = size; });
}

void cCurve::ChangeTextFontAllNodes(const QString& font) {
    ForEachNode(Node, [&font](cNode& n) { n.TextFont = font; });
}

// Copies the series' setting to the nodes. Both matter: CalcMaxMinValues reads the series' flag to
// make room for the bars, while DrawCartesian reads each node's own flag to draw them.
void cCurve::ShowErrors() {
    ForEachNode(Node, [this](cNode& n) { n.ShowErrorBars = NodesShowErrorBars; });
}

void cCurve::ClearHighLight() {
    ForEachNode(Node, [](cNode& n) { n.Highlight = false; });
}

// Extent and fitting

void cCurve::CalcMaxMinValues() {
    // A hidden series keeps its last extent.
    if (!Visible) {
        return;
    }
    try {
        const int n = NodeCount();
        if (n < 1) {
            // Only the positions are reset for an empty series; the four extreme values stay as
            // they were.
            MaxXNodePos = MinXNodePos = MaxYNodePos = MinYNodePos = 0;
            return;
        }
        auto at = [this](int i) -> const cNode& {
            const cNodePtr& node = Node.at(size_t(i));
            if (!node) {
                throw NilObjectException(QStringLiteral("empty node slot"));
            }
            return *node;
        };
        // With error bars the extent reaches to their ends: a value of 10 with a lower limit of 2
        // and an upper limit of 3 counts as 8 to 13.
        const bool errors = NodesShowErrorBars;
        MaxXValue = at(1).XValue;
        MinXValue = at(1).XValue;
        MaxXNodePos = MinXNodePos = 1;
        for (int i = 1; i <= n; ++i) {
            const cNode& node = at(i);
            if (errors) {
                const double hi = node.XValue + node.XErrorUpperLimit;
                if (MaxXValue < hi) {
                    MaxXValue = hi;
                    MaxXNodePos = i;
                }
                const double lo = node.XValue - node.XErrorLowerLimit;
                if (lo < MinXValue) {
                    MinXValue = lo;
                    MinXNodePos = i;
                }
            } else {
                // Written as "not less", so among equal values the last node takes the position:
                // for X values 5, 7, 7 MaxXNodePos is 3. The error bar branch and the Y loop use
                // strict comparisons and keep the first.
                if (!(node.XValue < MaxXValue)) {
                    MaxXValue = node.XValue;
                    MaxXNodePos = i;
                }
                if (!(MinXValue < node.XValue)) {
                    MinXValue = node.XValue;
                    MinXNodePos = i;
                }
            }
            Thread::Yield();
        }
        MaxYValue = MinYValue = at(1).YValue;
        MaxYNodePos = MinYNodePos = 1;
        for (int i = 1; i <= n; ++i) {
            const cNode& node = at(i);
            const double hi = errors ? node.YValue + node.YErrorUpperLimit : node.YValue;
            const double lo = errors ? node.YValue - node.YErrorLowerLimit : node.YValue;
            if (MaxYValue < hi) {
                MaxYValue = hi;
                MaxYNodePos = i;
            }
            if (lo < MinYValue) {
                MinYValue = lo;
                MinYNodePos = i;
            }
            Thread::Yield();
        }
        piePercentagesCalculated = false;
    }
    QV_CHART_CATCH(QStringLiteral("Error. Exception in cCurve::CalcMaxMinValues"))
}

namespace {

// An axis sized to its series alone spans nothing when they hold one value,
// and a date axis spans one day when every value falls on it: both ends then
// read alike and the nodes sit on the axis's start. Such an axis is widened
// around its middle instead, a day each side for dates, a tenth of the value
// (or 1) for numbers, so the nodes stand in the middle.
void WidenASpanOfOneValue(cAxis& axis) {
    // If the caller has fixed either end, the range is left as it is.
    if (!axis.AutoSizeMin || !axis.AutoSizeMax) {
        return;
    }
    // Dates are compared by their labels, since two different times of one day still read alike on
    // the axis.
    const bool dates = !axis.MajorTickDateFormatSpec.isEmpty();
    const bool alike =
        dates ? axis.ValueLabel(axis.MinValue) == axis.ValueLabel(axis.MaxValue) : axis.MinValue == axis.MaxValue;
    if (!alike) {
        return;
    }
    constexpr double kDay = 24 * 60 * 60;
    const double middle = (axis.MinValue + axis.MaxValue) / 2;
    // A lone value of 50 gives 45 to 55. A value of 0 has no tenth to use and gives -1 to 1.
    const double half = dates ? kDay : (middle != 0 ? std::fabs(middle) / 10 : 1.0);
    axis.MinValue = middle - half;
    axis.MaxValue = middle + half;
}

// The mean spacing of the distinct values the chart's visible series place on
// an axis as their x (0 with fewer than two).
double MeanSpacingOnAxis(const cPlotmark& chart, const cAxis* axis) {
    std::vector<double> xs;
    for (const cCurvePtr& curve : chart.Curve) {
        if (!curve || !curve->Visible || curve->HorizontalAxis.get() != axis) {
            continue;
        }
        for (int i = 1; i <= curve->NodeCount(); ++i) {
            if (const cNodePtr& node = curve->Node.at(size_t(i))) {
                xs.push_back(node->XValue);
            }
        }
    }
    // unique removes only neighbouring duplicates, so the sort must come first. The gaps between
    // sorted values add up to last minus first: 0, 0, 10, 30 leaves three values and a mean of 30
    // / 2 = 15.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs.size() < 2 ? 0.0 : (xs.back() - xs.front()) / double(xs.size() - 1);
}

} // namespace

// The order is fixed, as each step reads the result of the one before: extent, axis ranges, pixels
// per unit, node positions. The X and Y axes are shared, so a range changed here also affects the
// other series on them, whose nodes are not moved by this call.
void cCurve::SyncWithAxis() {
    GeometryChanged();
    if (!Visible || !BaseGP || !HorizontalAxis || !VerticalAxis) {
        return;
    }
    try {
        CalcMaxMinValues();
        cAxis& h = *HorizontalAxis;
        cAxis& v = *VerticalAxis;
        double mx = std::fabs(MaxXValue - MinXValue) * (AutoSizeAxisBufferRatio - 1);
        // A date axis is widened by no more than the dates' mean spacing: a
        // margin of a tenth of the span would leave months empty at each end
        // of a long run of checks, past the first and the last.
        if (!h.MajorTickDateFormatSpec.isEmpty()) {
            const double spacing = MeanSpacingOnAxis(*BaseGP, &h);
            if (spacing > 0) {
                mx = std::min(mx, spacing);
            }
        }
        // A bound of exactly 0 counts as not yet set and is replaced; any other bound only moves
        // outward. With X from 20 to 120 and a plain number axis, a minimum of 0 becomes 20 - 10 =
        // 10, whereas a minimum of 5 stays.
        if (h.AutoSizeMin && (MinXValue < h.MinValue || h.MinValue == 0)) {
            h.MinValue = MinXValue - mx;
        }
        if (h.AutoSizeMax && (h.MaxValue < MaxXValue || h.MaxValue == 0)) {
            h.MaxValue = MaxXValue + mx;
        }
        const double my = std::fabs(MaxYValue - MinYValue) * (AutoSizeAxisBufferRatio - 1);
        if (v.AutoSizeMin && (MinYValue < v.MinValue || v.MinValue == 0)) {
            v.MinValue = MinYValue - my;
        }
        if (v.AutoSizeMax && (v.MaxValue < MaxYValue || v.MaxValue == 0)) {
            v.MaxValue = MaxYValue + my;
        }
        // An empty series has no value to centre on and must not widen the shared axes.
        if (NodeCount() > 0) {
            WidenASpanOfOneValue(h);
            WidenASpanOfOneValue(v);
        }
        // This axis belongs to the series alone, so its range is set afresh each time instead of
        // only growing.
        if (PolarAxis) {
            if (PolarAxis->AutoSizeMin) {
                PolarAxis->MinValue = MinYValue - std::fabs(MinYValue * AutoSizeAxisBufferRatio);
            }
            if (PolarAxis->AutoSizeMax) {
                PolarAxis->MaxValue = MaxYValue + std::fabs(MaxYValue * AutoSizeAxisBufferRatio);
            }
        }
        const cGraphObject& r = *BaseGP->GraphRegion;
        // Cleared first so that an axis spanning nothing ends with a scale of 0 and not with an
        // old one. The nodes then land on the region's left or top edge.
        v.PixelsPerUnit = 0;
        h.PixelsPerUnit = 0;
        if (PolarAxis) {
            PolarAxis->PixelsPerUnit = 0;
        }
        if (v.MaxValue - v.MinValue != 0) {
            v.PixelsPerUnit = r.Height / (v.MaxValue - v.MinValue);
        }
        if (h.MaxValue - h.MinValue != 0) {
            h.PixelsPerUnit = r.Width / (h.MaxValue - h.MinValue);
        }
        if (PolarAxis && PolarAxis->MaxValue - PolarAxis->MinValue != 0) {
            PolarAxis->PixelsPerUnit = PolarAxis->Height / (PolarAxis->MaxValue - PolarAxis->MinValue);
        }
        const int n = NodeCount();
        const bool pie = CurveType == BaseGP->k2DPie;
        for (int i = 1; i <= n; ++i) {
            const cNodePtr& node = Node.at(size_t(i));
            if (!node) {
                throw NilObjectException(QStringLiteral("empty node slot"));
            }
            if (pie) {
                node->thePolygon.reset();
            }
            // Pixels grow downwards, so the distance is taken from the maximum. With a top of 20,
            // 4 pixels per unit and a maximum of 50, a value of 30 lies 80 pixels down, at 120 -
            // 20 = 100.
            const double py = v.PixelsPerUnit * (v.MaxValue - node->YValue);
            const int y = py == 0 ? r.Top : toPixel(r.Top + py);
            const double px = h.PixelsPerUnit * (node->XValue - h.MinValue);
            const int x = px == 0 ? r.Left : toPixel(r.Left + px);
            node->Move(x, y);
            Thread::Yield();
        }
        piePercentagesCalculated = false;
        barGraphGap = -1;
    }
    QV_CHART_CATCH(QStringLiteral("Error. Exception in cAxis::SyncWithCurve"))
}
