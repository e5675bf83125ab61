#pragma once
// The chart: a widget-free model of a chart control that owns its plot
// region, five axes ("X" below, "Y" left, "X2" above, "Y2" right, "Z"), curves,
// title, legend, curve separators and zoom-undo records, lays them out for a
// size, draws them into a picture and handles the pointer (dragging titles,
// rubber-band zoom with undo, tool-tips over nodes, double-clicks).
//
// Who calls it: PlotmarkCanvas (widgets/charts) on screen, and off-screen owners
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
#include "runtime/Event.h"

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
    // The desktop's double-click interval in ticks (sixtieths of a second).
    static int CalcDoubleClickTimePlotmark();
    int ReturnStringWidth(const QString& s);
    static double removeINFnNAN(double value);
    // The context texts are measured with (the control's own).
    Graphics* MeasureGraphics();

    // Drawing: the whole chart into CachePicture, then onto g at (0, 0); into
    // a vector context (Graphics::IsVector) straight, as shapes and text.
    void DrawGraph(Graphics& g);
    // A fresh picture of the chart at the control's size (the clipboard copy
    // and off-screen owners); nullptr when it cannot be made.
    PicturePtr RenderPicture();
    // Asks the owner to repaint (OnRedraw); DrawGraph(bool) is the same
    // request (the flag is not read).
    void Redraw();
    void DrawGraph(bool) { Redraw(); }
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
    QString AXISGetText(int index) const;
    void AXISSetColour(const QString& name, Charts::Color colour);
    void AXISSetHairLine(const QString& name, bool show, double value);
    void AXISMajorTickFormat(const QString& name, const QString& format);
    // The axis's tick texts in the caller's order, one per tick; the number
    // of intervals becomes one less than the number of texts (0 for one text
    // or none). A single text is kept.
    void AXISSetMajorTickStrings(const QString& name, const QStringList& texts);

    // Title.
    void TitleChange(const QString& s);
    void TitleCentre();

    // Curves and nodes. Curves are found by 1-based index or by name
    // (without regard to case, the lowest index first). "The last curve" is
    // the one at NumberOfCurves; operations on it make a red (AddNode) or
    // black (AddColouredNode) "Untitled Curve" first when there is none.
    // Nodes added by value or date are copies of the curve's last node (or of
    // its default node at element 0), titled with their position or date,
    // and the curve's MaxNodes limit drops its oldest node after an add.
    int NumberOfCurves() const { return int(Curve.size()) - 1; }
    void AddCurve(const cCurvePtr& curve);
    void AddCurve(const QString& name);
    int GetCurveIndexFromCurveName(const QString& name) const;
    cCurvePtr GetCurve(const QString& name) const;
    void AddNode(int curveIndex, const cNodePtr& node);
    void AddNode(int curveIndex, double x, double y);
    void AddNode(int curveIndex, const std::shared_ptr<Date>& date, double y);
    void AddNode(double x, double y);
    void AddNode(double y);
    void AddNode(const std::shared_ptr<Date>& date, double y);
    void AddNode(const QString& curveName, double x, double y);
    // A plain 2 x 2 node titled nodeTitle on the last curve, outside the limit.
    void AddNode(double x, double y, const QString& nodeTitle);
    void AddColouredNode(int curveIndex, double x, double y, Charts::Color colour);
    void AddColouredNode(double x, double y, Charts::Color colour);
    void AddColouredNode(const QString& curveName, double x, double y, Charts::Color colour);
    void AddColouredNode(double x, double y, Charts::Color colour, const QString& nodeTitle);
    // Replaces the curve's default node (element 0), the model of the first
    // node of an empty curve.
    void AddDefaultNode(const QString& curveName, double x, double y);
    cNodePtr GetNode(int curveIndex, int nodeIndex) const;
    cNodePtr GetNode(const QString& curveName, int nodeIndex) const;
    cNodePtr CurveGetLastNode(int curveIndex) const;
    cNodePtr CurveGetLastNode(const QString& curveName) const;
    cNodePtr NodeCloneLast(int curveIndex);
    void NodeChangeTitle(const QString& nodeTitle, int nodeIndex, int curveIndex);
    int CurveNodeCount(int curveIndex) const;
    int CurveNodeCount(const QString& curveName) const;
    // Empties the chart: every curve and separator goes, every axis fits its
    // data again.
    void ClearAllNodes();
    void DeleteAllNodes() { ClearAllNodes(); }
    void CurveClearAllNodes(int curveIndex);
    void CurveClearAllNodes(const QString& curveName);
    void ClearAllVisibleNodes();
    cCurveSeparatorPtr AddCurveSeparator(const cCurvePtr& curve1, const cCurvePtr& curve2);

    // Curve appearance, visibility, order and comments.
    void CurveChangeAllNodeSize(int curveIndex, int width, int height);
    void CurveChangeShapeAllNodes(int curveIndex, const QString& shape, const goPolygonPtr& polygon);
    void CurveChangeTextSizeAllNodes(int curveIndex, int size);
    void CurveChangeTextFontAllNodes(int curveIndex, const QString& font);
    void CurveShowErrorBars(int curveIndex, bool show);
    void CurveChangeColourAllNodes(const QString& curveName, Charts::Color colour);
    void CurveColour(const QString& curveName, Charts::Color colour);
    void CurveFillAreaUnderLine(int curveIndex, bool fill);
    void CurveFillAreaUnderLine(const QString& curveName, bool fill);
    void CurveShowLineBestFit(int curveIndex, bool show);
    void CurveShowLineBestFit(const QString& curveName, bool show);
    void CurveSetVisible(int curveIndex, bool visible);
    void CurveSetVisible(const QString& curveName, bool visible);
    void HideAllCurves();
    void HideAllCurvesExcept(const QString& curveName);
    void CurveSort(int curveIndex, bool flag = true);
    void CurveSort(const QString& curveName, bool flag = true);
    void CurveChangeComment(const QString& curveName, const QString& comment);
    void CurveAppendComment(const QString& curveName, const QString& text);
    QString CurveGetComment(int curveIndex) const;
    QString CurveGetComment(const QString& curveName) const;

    // The curves as text: every (visible) curve on a line with its points
    // and statistics, or one curve's points one per line (lines end with a
    // carriage return). The clipboard forms put the text there unless it
    // has 30,000 characters or more; they answer whether they did.
    QString CurveAllText(bool visibleOnly);
    QString CurveText(int curveIndex) const;
    bool CurveCopyAllToClipboard(bool visibleOnly);
    bool CurveCopyToClipboard(int curveIndex);
    bool CurveCopyToClipboard(const QString& curveName);
    void CurveCalcSums(int curveIndex);
    void CurveCalcSums(const QString& curveName);

    // Zoom: the X and Y ranges become those under the rubber band's
    // rectangle (the previous ranges are pushed for undo); Undo pops one.
    void ZoomTo(const cGraphObject& band);
    void UndoZoom();

    // Pointer handling (control coordinates; modifiers as Qt gives them).
    // MouseDown answers whether the chart takes the drag; contextual is a
    // secondary-button click or a Control-click.
    bool MouseDown(int x, int y, Qt::KeyboardModifiers modifiers, bool contextual = false);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y, Qt::KeyboardModifiers modifiers);
    void MouseMove(int x, int y);
    void MouseExit();
    // Ctrl+Z and the Edit menu reach the zoom undo here.
    void UndoLastZoom();
    // The tool-tip text for a node (the MouseOverNode answer or the default).
    // The default names the node after its curve (KeywordTipText).
    QString NodeTipText(int x, int y, const cCurvePtr& curve, int drawPosition, const cNodePtr& node, int nodeIndex);
    // "Keyword: '<name>'", the node's rank and its date, on three lines.
    static QString KeywordTipText(const QString& name, const cNode& node);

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
    // A press offered to the owner first; true means the owner took it.
    std::function<bool(int x, int y)> OnMouseDown;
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
    // Presentation events for the canvas that shows the chart, which connects
    // with itself as the receiver (a chart may outlive its canvas): repaint,
    // show the tip with a text at the pointer (control coordinates), hide it,
    // the pointer's cursor.
    Event<void()> OnRedraw;
    Event<void(const QString& text, int x, int y)> OnShowTip;
    Event<void()> OnHideTip;
    Event<void(bool dragging)> OnCursor;
    // The canvas's contextual menu: opens it and answers true, or answers
    // false when the chart has none (the click is then an ordinary press).
    Event<bool(int x, int y)> OnContextualMenu;
    // The canvas's in-line edit field over the chart: whether it shows, and
    // hiding it. While it shows, a press only hides it and pointer moves show
    // no tips.
    Event<bool()> IsInLineEditShown;
    Event<void()> OnHideInLineEdit;

    // A rubber band smaller than this on either side is a click, not a zoom.
    static constexpr int kSmallestZoomBand() { return 3; }

protected:
    // The moment a double-click is judged against (ticks).
    virtual qint64 Now() const;
    // How far (pixels) the second click of a double-click may lie from the first.
    void SetRange(int x, int y) {
        xDoubleClickRange = x;
        yDoubleClickRange = y;
    }

private:
    // The background, region, axes, curves, separators, title and legend
    // into p, a w x h context.
    void DrawLayers(Graphics& p, int w, int h);
    // The curve at a 1-based index; nullptr outside 1..NumberOfCurves.
    cCurve* CurveAt(int index) const;
    // The index of the last curve, made (colour) when there is none.
    int LastCurveIndex(Charts::Color colour);
    // The index of the named curve, made black when there is none.
    int NamedCurveIndex(const QString& name);
    void HideTip();
    void ReleasePick();
    // The tip search's view of the nodes: every visible node's box in one
    // array, in the order the search takes them (the curve drawn last first,
    // then node by node), made again when a node's geometry or the curves
    // changed since (GeometryStamp, and each curve's visibility and node list).
    struct TipBox {
        int left, right, top, bottom; // edges included
    };
    struct TipNode {
        int position; // in CurveDrawOrder
        int curve;    // index in Curve
        int node;     // index in the curve's Node
        bool polygon; // the box bounds an outline that decides
    };
    struct TipCurve {
        const cCurve* curve;
        const cNodePtr* nodes;
        size_t count;
        bool visible;
        bool operator==(const TipCurve&) const = default;
    };
    bool TipIndexCurrent() const;
    void BuildTipIndex();

    bool opened_ = false;
    int width_ = 0;
    int height_ = 0;
    PicturePtr measure_;
    qint64 LastMouseUp_ = -1000000;
    std::vector<TipBox> tipBoxes_;
    std::vector<TipNode> tipNodes_;
    std::vector<TipCurve> tipCurves_;
    std::vector<int> tipOrder_;
    quint64 tipStamp_ = 0;
    bool tipBuilt_ = false;
};
