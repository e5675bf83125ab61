#pragma once
// The chart: a widget-free model of a chart control that owns its plot
// region, five axes ("X" below, "Y" left, "X2" above, "Y2" right, "Z"), curves,
// title, legend, curve separators and zoom-undo records, lays them out for a
// size, draws them into a picture and handles the pointer (dragging titles,
// rubber-band zoom with undo, tool-tips over nodes, double-clicks).
//
// Who calls it: PlotmarkCanvas (charts/gui) on screen, and off-screen owners
// (report rendering, competitor analysis) that call Open with a size and
// DrawGraph with their own Graphics. Everything runs on the GUI thread or a
// cooperative fiber; nothing is locked.
//
// Lists are 1-based (Axis, Curve, CurveDrawOrder, CurveSeparator,
// UndoResizeBuffer; element 0 stays empty). Owners handle the chart's events
// through the On... members; an event without a handler answers its default.
// Failures are reported to the chart error sink (ChartErrors); no message box
// is ever shown from chart code.

#include "charts/ChartMarks.h"
#include "charts/cCurve.h"
#include "charts/cLegend.h"

#include <QString>
#include <functional>
#include <vector>

class cPlotmark {
public:
    cPlotmark();
    virtual ~cPlotmark();
    cPlotmark(const cPlotmark&) = delete;
    cPlotmark& operator=(const cPlotmark&) = delete;

    // Builds the default chart for a control of width x height (once).
    void Open(int width, int height);
    bool IsOpen() const { return opened_; }
    // The control's size; call ChartResized after changing it.
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height);

    // Layout.
    void ChartResized();
    void PositionAxes(double widthRatio, double heightRatio);
    void SetConstants();
    int ReturnStringWidth(const QString& s);
    static double removeINFnNAN(double value);
    // The context texts are measured with (the control's own).
    Graphics* MeasureGraphics();

    // Drawing: the whole chart into CachePicture, then onto g at (0, 0).
    void DrawGraph(Graphics& g);
    // A fresh picture of the chart at the control's size (the clipboard copy
    // and off-screen owners); nullptr when it cannot be made.
    PicturePtr RenderPicture();
    // Asks the owner to repaint (OnRedraw).
    void Redraw();
    bool FIreLegendDrawEvent(Graphics& g, cLegend& legend);

    // Axes.
    void AddAxis(const cAxisPtr& axis);
    int GetAxisIndexFromAxisName(const QString& name) const;
    cAxisPtr GetAXIS(const QString& name) const;
    bool AxisIsVisible(const QString& name) const;
    void AXISSetVisible(const QString& name, bool visible);
    void AxesAutoSize(bool on);
    int NumberOfAxes() const { return int(Axis.size()) - 1; }
    void AXISChangeLabelText(const QString& axisName, const QString& s);

    // Title.
    void TitleChange(const QString& s);
    void TitleCentre();

    // Curves and nodes.
    int NumberOfCurves() const { return int(Curve.size()) - 1; }
    void AddCurve(const cCurvePtr& curve);
    void AddCurve(const QString& name);
    void AddNode(int curvePosition, const cNodePtr& node);
    // A node at (x, y) named text on the last curve (a red "Untitled Curve"
    // is made first when there is none).
    void AddNode(double x, double y, const QString& text);
    // A copy of the curve's last node with the date's seconds as X, the date
    // itself as DateX, value as Y and the long date as its text.
    void AddNode(int curvePosition, const std::shared_ptr<Date>& date, double value);
    cNodePtr NodeCloneLast(int curvePosition);
    void ClearAllNodes();
    cCurveSeparatorPtr AddCurveSeparator(const cCurvePtr& curve1, const cCurvePtr& curve2);

    // Zoom: the X and Y ranges become those under the rubber band's
    // rectangle (the previous ranges are pushed for undo); Undo pops one.
    void ZoomTo(const cGraphObject& band);
    void UndoZoom();

    // Pointer handling (control coordinates; modifiers as Qt gives them).
    // MouseDown answers whether the chart takes the drag.
    bool MouseDown(int x, int y, Qt::KeyboardModifiers modifiers);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y, Qt::KeyboardModifiers modifiers);
    void MouseMove(int x, int y);
    void MouseExit();
    // Ctrl+Z and the Edit menu reach the zoom undo here.
    void UndoLastZoom();
    // The tool-tip text for a node (the MouseOverNode answer or the default).
    QString NodeTipText(int x, int y, const cCurvePtr& curve, int drawPosition, const cNodePtr& node, int nodeIndex);

    // Chart-type constants (0 until SetConstants runs).
    int k2DCartesian = 0;
    int k2DPie = 0;
    int k2DColumn = 0;
    int k3DColumn = 0;
    int k2DColumnHorizontal = 0;
    int k2DPolar = 0;

    int GraphType = 0;
    int ControlTop = 0;
    bool TitleKeepCentred = true;
    int xDoubleClickRange = 5;
    int yDoubleClickRange = 5;
    int doubleClickTime = 30;
    bool IgnoreChange = false;
    bool DrawOutline = false;
    Charts::Color DrawOutlineColour = 0x000000;
    bool BevelledOutline = true;
    Charts::Color BackGroundColour = 0xFFFFFF;
    cGraphObjectPtr GraphRegion;
    int RegionGraphInsetDistanceLeft = 50;
    int RegionGraphInsetDistanceTop = 50;
    int RegionGraphInsetDistanceRight = 50;
    int RegionGraphInsetDistanceBottom = 50;
    bool ShowVerticalGrid = false;
    bool ShowHorizontalGrid = false;
    std::vector<cAxisPtr> Axis;
    cAxisPtr Xaxis;
    cAxisPtr Yaxis;
    cAxisPtr X2Axis;
    cAxisPtr Y2axis;
    std::vector<cCurvePtr> Curve;
    std::vector<int> CurveDrawOrder;
    std::vector<cCurveSeparatorPtr> CurveSeparator;
    std::vector<cUndoSizeChangePtr> UndoResizeBuffer;
    cTextPtr title;
    cLegendPtr Legend;
    cGraphObjectPtr DragGraphObject;
    PicturePtr CachePicture;
    bool ShowNodeInfo = true;
    bool AllowNodeDoubleClick = true;
    bool ignoreMouseMove = false;
    int CentreX = 0;
    int CentreY = 0;
    int InitX = 0;
    int InitY = 0;
    int lastX = 0;
    int lastY = 0;
    cNodePtr ToolTipOverNode;

    // Events.
    std::function<void()> OnOpen;
    std::function<void()> OnResized;
    std::function<void()> OnUpdateMajorTickFormatSpec;
    std::function<bool(Graphics& g, cLegend& legend)> OnDrawLegend;
    std::function<bool(Graphics& g, const QString& text)> OnDrawTitle;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<QString(int x, int y, const cCurvePtr& curve, int drawPosition, const cNodePtr& node, int nodeIndex)>
        OnMouseOverNode;
    // Double-clicks, in this order; true means handled and ends the release.
    std::function<bool(int axisIndex, int x, int y)> OnDoubleClickAXISlabel;
    std::function<bool(int curveIndex, int nodeIndex, int x, int y)> OnNodeDoubleClick;
    std::function<bool(int x, int y)> OndoDoubleClick;
    // Presentation hooks the canvas fills: repaint, show the tip with a text at
    // the pointer (control coordinates), hide it, the pointer's cursor.
    std::function<void()> OnRedraw;
    std::function<void(const QString& text, int x, int y)> OnShowTip;
    std::function<void()> OnHideTip;
    std::function<void(bool dragging)> OnCursor;

    // A rubber band smaller than this on either side is a click, not a zoom.
    static constexpr int kSmallestZoomBand() { return 3; }

protected:
    // The moment a double-click is judged against (ticks).
    virtual qint64 Now() const;

private:
    void HideTip();
    void ReleasePick();

    bool opened_ = false;
    int width_ = 0;
    int height_ = 0;
    PicturePtr measure_;
    qint64 LastMouseUp_ = -1000000;
};
