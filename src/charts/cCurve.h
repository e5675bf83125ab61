#pragma once
// One data series of a chart: a named, coloured, ordered list of nodes with a
// cached extent and statistics and the options of its renderers (cartesian
// lines and points, vertical and horizontal columns, pie, polar).
//
// Node is 1-based: element 0 exists and stays empty; nodes sit at 1..NodeCount.
// AddNode keeps the very node it is given. The chart owns its series; a series
// refers to its chart through BaseGP and shares the chart's X and Y axes
// (HorizontalAxis, VerticalAxis); PolarAxis is its own.
//
// SyncWithAxis fits the series to its axes: it recomputes the extent, widens
// the axes that may auto-size (by a margin of AutoSizeAxisBufferRatio - 1
// times the extent each side; on a date axis by no more than the mean spacing
// of the dates all the chart's visible series place on it, so the axis ends
// within one spacing of the last date whatever their count), sets their pixel
// scales from the plot region and places every node in pixels. Drawing (through goDraw) dispatches on
// CurveType to a renderer. Failures go to the chart error sink with their
// fixed texts; nothing throws to the caller.

#include "charts/cAxis.h"
#include "charts/cNode.h"

#include <vector>

class cCurve;
using cCurvePtr = std::shared_ptr<cCurve>;

class cCurve : public cGraphObject {
public:
    // A series of the chart named name, black (or colour), cartesian. A nil
    // chart is reported and leaves the series without type and axes.
    cCurve(cPlotmark* chart, const QString& name);
    cCurve(cPlotmark* chart, const QString& name, Charts::Color colour);
    ~cCurve() override;

    // Point list.
    int NodeCount() const;
    // Appends the node itself; a nil node is reported and nothing changes.
    void AddNode(const cNodePtr& node);
    // Removes the node at a 1-based position; nothing outside 1..NodeCount.
    void DeleteNode(int position);
    // Closes every node (element 0 included) and empties the list.
    void ClearAllNodes();
    // A copy of the last node (or of element 0 for an empty list holding one),
    // else a black 5 x 5 circle at (0, 0). Not added to the series.
    cNodePtr CloneLastNode();
    cNodePtr GetLastNode();
    // Sorts by ascending XValue, keeping equal values in their order; the node
    // objects are moved, not copied.
    void Sort();
    // Exchanges the nodes at two positions.
    void Swap(int first, int second);
    void ChangeSizeAllNodes(int width, int height);
    void ChangeColourAllNodes(Charts::Color colour);
    void ChangeShapeAllNodes(const QString& shape, const goPolygonPtr& polygon);
    void ChangeTextSizeAllNodes(int size);
    void ChangeTextFontAllNodes(const QString& font);
    void ShowErrors();
    void ClearHighLight();

    // Extent and fitting.
    void CalcMaxMinValues();
    void SyncWithAxis();

    // Statistics (computed in one stable pass when asked for, see the .cpp).
    void CalcSums();
    void LinearRegression();
    void StandardDeviations();
    void Correlation();
    double NormalDistribution(double value);
    void tTest(bool pooled, double hypothesisedDifference);
    void CalculateAllStats();
    // Brings the statistics and the extent up to date when nodes were added
    // or removed since they were computed (AddNode with autoCalculateStats
    // defers the work to here, so filling a series stays linear).
    void UpdateStats();

    // Renderers; the Draw event picks one by CurveType.
    void DrawCartesian(Graphics& g);
    void DrawColumn2D(Graphics& g);
    void DrawColumn2DHorizontal(Graphics& g);
    void DrawPie(Graphics& g);
    void DrawPolar(Graphics& g);

    std::vector<cNodePtr> Node;
    bool Join = true;
    double MaxXValue = 0;
    double MinXValue = 0;
    int MinYNodePos = -1;
    double MaxYValue = 0;
    double MinYValue = 0;
    int MaxXNodePos = -1;
    int MaxYNodePos = -1;
    int MinXNodePos = -1;
    double Slope = 0;
    double Intercept = 0;
    double RegCoeff = 0;
    double SumX = 0;
    double SumY = 0;
    double SumXY = 0;
    double SumXX = 0;
    double SumYY = 0;
    double sdX = 0;
    double MeanX = 0;
    double corr = 0;
    double MeanY = 0;
    double sdY = 0;
    QString LinePattern;
    bool NodesShowErrorBars = false;
    double MaxNodes = -1.0;
    bool FillAreaUnderCurve = false;
    QString Comment;
    bool ShowLineBestFit = false;
    bool SumsCached = false;
    double sumx2 = 0;
    double sumy2 = 0;
    bool ShowNodeLabels = false;
    int DepthOffSet = 9;
    int CurveType = 0;
    int JoinLineWidth = 1;
    double PieScale = 0.7;
    double totalRadians = 6.283185307179586;
    double PieTiltScale = 1.0;
    double PieStartArcAngle = 0.0;
    bool PieShowPercentages = true;
    bool autoCalculateStats = true;
    double pieYTotal = 0;
    bool PiePercentageBelow = false;
    bool drawSliceOutLines = false;
    int idx = 0;
    bool PieDrawOutlineCircle = true;
    int PieCentreX = -1;
    int PieCentreY = -1;
    bool ShowColumnTextBelow = false;
    cAxisPtr VerticalAxis;
    cAxisPtr HorizontalAxis;
    int barGraphGap = -1;
    bool ShowNodeValue = false;
    int BarGraphOffset = 0;
    double ShowColumnTextRotationRadians = 0;
    double ShowNodeRotationRadians = 0;
    double diameter = 0;
    bool ShowPolarAxis = false;
    cAxisPtr PolarAxis;
    double AutoSizeAxisBufferRatio = 1.1;
    Charts::Color LinearRegressionLineColour = cAxis::kDarkBevelColour;
    double t = 0;
    bool ShowCurveLabel = false;
    bool UseInflectionPlaneY = false;
    bool DrawInflectionPlaneY = false;

protected:
    void Draw(Graphics& g) override;

private:
    void Construct(cPlotmark* chart, const QString& name);
    void ComputeStats();
    // The spacing of the column slots, worked out when it is below 0.
    int ColumnGap(bool vertical);
    bool piePercentagesCalculated = false;
    bool statsStale_ = true;
};
