/*
 * Runs a chart: it builds the axes, title and legend, lays them out around the plot region, paints
 * the layers and handles zooming. Open must come first, as it creates the objects the other
 * methods work on; later SetSize stores a new size and ChartResized applies it to the layout.
 * DrawGraph paints through a cached picture, or straight into a vector target. ZoomTo narrows the
 * ranges of the X and Y axes and stacks the former view, which UndoZoom takes back. The lists of
 * axes, curves and undo steps keep an unused slot 0, so their loops and indexes start at 1.
 */
#include "charts/cPlotmark.h"

#include "charts/RotateModules.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <cmath>

using Charts::toPixel;

namespace {
constexpr Charts::Color kLightTinge = 0xF2F2F2;
constexpr Charts::Color kDarkTinge = 0x9A9A9A;
// Holds ignoreMouseMove set for as long as a layout or a drawing runs, and
// clears it however that ends, so one failure never turns the tool-tips off
// for good.
class IgnoreMouseMoves {
public:
    explicit IgnoreMouseMoves(bool& flag) : flag_(flag) { flag_ = true; }
    ~IgnoreMouseMoves() { flag_ = false; }
    IgnoreMouseMoves(const IgnoreMouseMoves&) = delete;
    IgnoreMouseMoves& operator=(const IgnoreMouseMoves&) = delete;

private:
    bool& flag_;
};
} // namespace

// Each list starts with one placeholder element, which makes the first real entry number 1. An
// UndoResizeBuffer of size 1 therefore means that there is nothing to undo.
cPlotmark::cPlotmark() : Axis(1), Curve(1), CurveDrawOrder(1, 0), CurveSeparator(1), UndoResizeBuffer(1) {}

cPlotmark::~cPlotmark() = default;

qint64 cPlotmark::Now() const {
    return Clock::Ticks();
}

// Gives a context for measuring text outside a paint. The 1 x 1 picture behind it is made on first
// use and kept; the result is null if it cannot be created, so callers have to allow for that.
Graphics* cPlotmark::MeasureGraphics() {
    if (!measure_) {
        measure_ = Picture::Create(1, 1, 32);
    }
    return measure_ ? measure_->Graphics() : nullptr;
}

int cPlotmark::CalcDoubleClickTimePlotmark() {
    const QStyleHints* hints = QGuiApplication::styleHints();
    // Turns milliseconds into sixtieths of a second: 400 ms gives 24. The lower bound of 1 keeps a
    // very short interval from becoming 0, and 30, half a second, serves when there are no style
    // hints.
    return hints ? std::max(1, hints->mouseDoubleClickInterval() * 60 / 1000) : 30;
}

void cPlotmark::SetConstants() {
    k2DCartesian = 1;
    k2DPie = 2;
    k2DColumn = 3;
    k3DColumn = 4;
    k2DColumnHorizontal = 5;
    k2DPolar = 6;
}

void cPlotmark::SetSize(int width, int height) {
    // Negative sizes become 0. Only the numbers are stored here; the layout follows when
    // ChartResized runs.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

void cPlotmark::Open(int width, int height) {
    if (opened_) {
        return;
    }
    // Set before the work starts, so a second call does nothing, even one made from the OnOpen
    // handler or after a failed opening.
    opened_ = true;
    SetSize(width, height);
    try {
        SetConstants();
        doubleClickTime = CalcDoubleClickTimePlotmark();
        GraphType = k2DCartesian;
        CachePicture.reset();
        TitleKeepCentred = true;
        xDoubleClickRange = 5;
        yDoubleClickRange = 5;
        IgnoreChange = false;
        DrawOutline = false;
        DrawOutlineColour = 0x000000;
        BevelledOutline = true;
        BackGroundColour = 0xFFFFFF;
        GraphRegion = std::make_shared<cGraphObject>(0, 0, 0, 0);
        GraphRegion->HasBackgroundColor = true;
        GraphRegion->goForeColor = 0xFFFFFF;
        RegionGraphInsetDistanceLeft = RegionGraphInsetDistanceTop = 50;
        RegionGraphInsetDistanceRight = RegionGraphInsetDistanceBottom = 50;
        ShowVerticalGrid = ShowHorizontalGrid = false;
        // Derives the plot region from the chart size less the insets: 500 x 400 with insets of 50
        // gives a region of 400 x 300 at (50, 50).
        auto placeRegion = [this] {
            GraphRegion->Position(RegionGraphInsetDistanceLeft, RegionGraphInsetDistanceTop,
                                  width_ - RegionGraphInsetDistanceLeft - RegionGraphInsetDistanceRight,
                                  height_ - RegionGraphInsetDistanceTop - RegionGraphInsetDistanceBottom);
        };
        placeRegion();
        // The order of these calls fixes the axis numbers: X is 1, Y 2, X2 3, Y2 4 and Z, added
        // further down, 5. The names must match those looked up below, or Xaxis and its fellows
        // stay null.
        AddAxis(std::make_shared<cAxis>(this, false, QStringLiteral("X"), QStringLiteral("below"), 0, 0, 0, 26, 5, 2,
                                        0x000000, 0x0000FF, nullptr));
        AddAxis(std::make_shared<cAxis>(this, true, QStringLiteral("Y"), QStringLiteral("left"), 0, 0, 1, 0, 5, 2,
                                        0x000000, 0xFF0000, nullptr));
        AddAxis(std::make_shared<cAxis>(this, false, QStringLiteral("X2"), QStringLiteral("above"), 0, 0, 0, 1, 5, 2,
                                        0x000000, 0xFF0000, nullptr));
        AddAxis(std::make_shared<cAxis>(this, true, QStringLiteral("Y2"), QStringLiteral("right"), 0, 0, 1, 0, 5, 2,
                                        0x000000, 0x0000FF, nullptr));
        AXISSetVisible(QStringLiteral("X"), true);
        AXISSetVisible(QStringLiteral("X2"), false);
        AXISSetVisible(QStringLiteral("Y"), true);
        AXISSetVisible(QStringLiteral("Y2"), false);
        Xaxis = GetAXIS(QStringLiteral("X"));
        Yaxis = GetAXIS(QStringLiteral("Y"));
        Y2axis = GetAXIS(QStringLiteral("Y2"));
        X2Axis = GetAXIS(QStringLiteral("X2"));
        AddAxis(std::make_shared<cAxis>(this, true, QStringLiteral("Z"), QStringLiteral("left"), 0, 0, 1, 0, 5, 2,
                                        0x000000, 0x0000FF, nullptr));
        AXISSetVisible(QStringLiteral("Z"), false);
        ShowNodeInfo = true;
        AllowNodeDoubleClick = true;
        title = std::make_shared<cText>();
        title->Move(0, 10);
        TitleCentre();
        title->IsDraggable = true;
        title->Visible = false;
        // The legend receives this chart as its owner and reads the curves from it at each draw,
        // so curves added later need no registration with it.
        Legend = std::make_shared<cLegend>(this);
        Legend->DrawOutline = false;
        const cGraphObject& r = *GraphRegion;
        Legend->Move(width_ / 2 - 58, r.Top + r.Height / 2);
        Legend->IsDraggable = true;
        Legend->Visible = false;
        {
            // First placement of the axes and labels, hidden ones included. For a region of 400 x
            // 300 at (50, 50) the X axis lies at (50, 350) and its label at (250, 372). Later
            // layouts scale some of these label positions, so they need a sensible start.
            Xaxis->Position(r.Left, r.Top + r.Height, r.Width, 26);
            Xaxis->AXISLabelText->Move(r.Left + r.Width / 2, r.Top + r.Height + 22);
            Yaxis->Position(r.Left, r.Top, 1, r.Height);
            Yaxis->AXISLabelText->Move(r.Left - 40,
                                       r.Top + r.Height / 2 - ReturnStringWidth(Yaxis->AXISLabelText->Text));
            X2Axis->Position(r.Left + 1, r.Top, r.Width, 1);
            X2Axis->AXISLabelText->Move(r.Left + r.Width / 2, r.Top - 26);
            Y2axis->Position(r.Left + r.Width, r.Top, 1, r.Height);
            Y2axis->AXISLabelText->Move(r.Left + r.Width + 32,
                                        r.Top + r.Height / 2 - ReturnStringWidth(Y2axis->AXISLabelText->Text));
        }
        // The handler runs once the axes, title and legend exist, so it can set them up and add
        // curves. The steps after it take up what it changed.
        if (OnOpen) {
            OnOpen();
        }
        AxesAutoSize(true);
        // The region is placed again because the handler may have changed the insets; axes,
        // curves, title and legend then follow from the new region, in that order.
        placeRegion();
        PositionAxes(1, 1);
        for (int i = 1; i <= NumberOfCurves(); ++i) {
            if (Curve[size_t(i)]) {
                Curve[size_t(i)]->SyncWithAxis();
            }
        }
        TitleCentre();
        Legend->Move(width_ / 2 - 58, GraphRegion->Top + GraphRegion->Height / 2);
    } catch (const NilObjectException&) {
        ChartErrors::Report(QStringLiteral("Error. nilObjectException when opening"));
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. OutOfBoundsException when opening"));
    }
}

void cPlotmark::PositionAxes(double widthRatio, double heightRatio) {
    try {
        const cGraphObject& r = *GraphRegion;
        // A hidden axis is left where it was, so one made visible later takes its proper place at
        // the next layout.
        if (AxisIsVisible(QStringLiteral("X")) && Xaxis) {
            Xaxis->Position(r.Left, r.Top + r.Height, r.Width, 26);
            // The X label keeps its relative place: at 250 in a region that doubles in width it
            // moves to 500. Its height is taken from the region instead, always 22 below the lower
            // edge.
            Xaxis->AXISLabelText->Move(toPixel(Xaxis->AXISLabelText->Left * widthRatio), r.Top + r.Height + 22);
        }
        if (AxisIsVisible(QStringLiteral("Y")) && Yaxis) {
            Yaxis->Position(r.Left, r.Top, 1, r.Height);
            cText& label = *Yaxis->AXISLabelText;
            label.Move(label.Left, toPixel(Yaxis->Top + Yaxis->Height / 2 - label.Height / 2 - heightRatio));
        }
        if (AxisIsVisible(QStringLiteral("X2")) && X2Axis) {
            X2Axis->Position(r.Left + 1, r.Top, r.Width, 1);
            X2Axis->AXISLabelText->Move(toPixel(widthRatio * X2Axis->AXISLabelText->Left), r.Top - 26);
        }
        if (AxisIsVisible(QStringLiteral("Y2")) && Y2axis) {
            Y2axis->Position(r.Left + r.Width, r.Top, 1, r.Height);
            Y2axis->AXISLabelText->Move(r.Left + r.Width + 32, r.Top + r.Height / 2);
        }
    }
    QV_CHART_CATCH(QStringLiteral("Error. Exception in PositionAxes"))
}

void cPlotmark::ChartResized() {
    IgnoreMouseMoves guard(ignoreMouseMove);
    try {
        if (!GraphRegion) {
            throw NilObjectException(QStringLiteral("no plot region"));
        }
        cGraphObject& r = *GraphRegion;
        // The old size has to be read before it is overwritten, since the ratios below compare new
        // with old: a region going from 400 to 600 wide gives wr 1.5 and moves a title from 200 to
        // 300.
        const int w0 = r.Width;
        const int h0 = r.Height;
        r.Width = width_ - RegionGraphInsetDistanceLeft - RegionGraphInsetDistanceRight;
        r.Height = height_ - RegionGraphInsetDistanceTop - RegionGraphInsetDistanceBottom;
        r.Move(RegionGraphInsetDistanceLeft, RegionGraphInsetDistanceTop);
        CentreX = toPixel(r.Left + r.Width / 2.0);
        CentreY = toPixel(r.Top + r.Height / 2.0);
        // A region that had no size yet keeps the title, legend and labels
        // where they are.
        const double wr = w0 != 0 ? double(r.Width) / w0 : 1.0;
        const double hr = h0 != 0 ? double(r.Height) / h0 : 1.0;
        // The axes move before the curves are synchronised, because the curves take their layout
        // from them.
        PositionAxes(wr, hr);
        for (int pass = 1; pass <= NumberOfAxes(); ++pass) {
            for (int i = 1; i <= NumberOfCurves(); ++i) {
                if (Curve[size_t(i)]) {
                    Curve[size_t(i)]->SyncWithAxis();
                }
            }
        }
        if (title && title->Visible) {
            title->Move(toPixel(title->Left * wr), title->Top);
        }
        if (Legend && Legend->Visible) {
            Legend->Move(toPixel(Legend->Left * wr), toPixel(Legend->Top * hr));
        }
        // The handlers run after the layout is complete and before the redraw, so what they adjust
        // shows in the same paint.
        if (OnResized) {
            OnResized();
        }
        if (OnUpdateMajorTickFormatSpec) {
            OnUpdateMajorTickFormatSpec();
        }
        Redraw();
    } catch (const NilObjectException&) {
        ChartErrors::Report(QStringLiteral("Error. nilObjectException"));
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. OutOfBoundsException"));
    }
}

int cPlotmark::ReturnStringWidth(const QString& s) {
    Graphics* g = MeasureGraphics();
    return g ? toPixel(g->StringWidth(s)) : 0;
}

double cPlotmark::removeINFnNAN(double value) {
    // NaN fails both tests and becomes 0, as does positive infinity. Finite values and everything
    // below zero come back unchanged.
    return std::isfinite(value) || value < 0 ? value : 0.0;
}

void cPlotmark::Redraw() {
    if (OnRedraw) {
        OnRedraw();
    }
}

bool cPlotmark::FIreLegendDrawEvent(Graphics& g, cLegend& legend) {
    // True means that the handler has drawn the legend, and cLegend then skips its own rows.
    // Without a handler the answer is false and the legend draws itself.
    return OnDrawLegend ? OnDrawLegend(g, legend) : false;
}

void cPlotmark::DrawGraph(Graphics& g) {
    IgnoreMouseMoves guard(ignoreMouseMove);
    try {
        const int w = g.Width();
        const int h = g.Height();
        if (g.IsVector()) {
            // Shapes and text go straight to the target, which keeps them
            // sharp at any scale: no picture in between.
            DrawLayers(g, w, h);
            return;
        }
        // The picture is kept between paints and replaced only when the target's size changes.
        // Reusing it leaves no old marks behind, because DrawLayers first fills the whole area.
        if (!CachePicture || CachePicture->Width() != w || CachePicture->Height() != h) {
            CachePicture = Picture::Create(w, h, 32);
        }
        if (!CachePicture) {
            return;
        }
        DrawLayers(*CachePicture->Graphics(), w, h);
        g.DrawPicture(CachePicture, 0, 0);
    }
    QV_CHART_CATCH(QStringLiteral("Exception in DrawGraph"))
}

// Paints from back to front: background and frame, region, axes, curves, separators, title, legend
// and last the object being dragged. The order decides what covers what, so a new layer has to be
// put at its proper depth.
void cPlotmark::DrawLayers(Graphics& p, int w, int h) {
    {
        p.SetPenWidth(1);
        p.SetPenHeight(1);
        p.SetForeColor(BackGroundColour);
        p.FillRect(0, 0, w, h);
        if (DrawOutline) {
            p.SetForeColor(DrawOutlineColour);
            p.DrawRect(0, 0, w, h);
        }
        if (BevelledOutline) {
            p.SetPenWidth(2);
            p.SetPenHeight(2);
            p.SetForeColor(kLightTinge);
            p.DrawLine(1, 1, w - 3, 1);
            p.DrawLine(1, 1, 1, h - 4);
            p.SetForeColor(kDarkTinge);
            p.DrawLine(w - 3, 2, w - 3, h - 3);
            p.DrawLine(2, h - 3, w - 4, h - 3);
        }
        // The bevel used a pen of 2, and the pen goes back to 1 so that the layers after it do not
        // inherit the thicker lines.
        p.SetPenWidth(1);
        p.SetPenHeight(1);
        // Before Open there is no region, and the chart then shows only its background and frame.
        if (!GraphRegion) {
            return;
        }
        GraphRegion->goDraw(&p);
        for (size_t i = 1; i < Axis.size(); ++i) {
            if (Axis[i] && Axis[i]->Visible) {
                Axis[i]->goDraw(&p);
            }
            Thread::Yield();
        }
        for (int i = 1; i <= NumberOfCurves(); ++i) {
            // CurveDrawOrder holds curve numbers: an order of 2, 1 from slot 1 on draws curve 2
            // first and curve 1 over it. A number outside the curves is skipped, while a list
            // shorter than the curves makes at() throw.
            const int index = CurveDrawOrder.at(size_t(i));
            if (index >= 1 && index <= NumberOfCurves()) {
                const cCurvePtr& curve = Curve[size_t(index)];
                if (curve && curve->Visible) {
                    curve->goDraw(&p);
                }
            }
            Thread::Yield();
        }
        for (size_t i = 1; i < CurveSeparator.size(); ++i) {
            if (CurveSeparator[i] && CurveSeparator[i]->Visible) {
                CurveSeparator[i]->goDraw(&p);
            }
        }
        if (title && title->Visible) {
            // A handler that returns true has drawn the title itself; otherwise the title object
            // draws as usual.
            const bool handled = OnDrawTitle ? OnDrawTitle(p, title->Text) : false;
            if (!handled) {
                title->goDraw(&p);
            }
        }
        if (Legend && Legend->Visible) {
            Legend->goDraw(&p);
        }
        if (DragGraphObject && DragGraphObject->Visible) {
            DragGraphObject->goDraw(&p);
        }
    }
}

PicturePtr cPlotmark::RenderPicture() {
    // At least 1 x 1, so a chart without a size still asks for a valid picture.
    PicturePtr out = Picture::Create(std::max(1, width_), std::max(1, height_), 32);
    if (!out) {
        return nullptr;
    }
    DrawGraph(*out->Graphics());
    // The copy must not be drawn into again by a later paint.
    CachePicture.reset();
    return out;
}

// Axes

void cPlotmark::AddAxis(const cAxisPtr& axis) {
    Axis.push_back(axis);
}

// An axis is found by its Text, without regard to case, and the first match wins. Changing that
// Text therefore changes the name it answers to; the caption on the chart is the separate
// AXISLabelText.
int cPlotmark::GetAxisIndexFromAxisName(const QString& name) const {
    for (size_t i = 1; i < Axis.size(); ++i) {
        if (Axis[i] && Axis[i]->Text.compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

cAxisPtr cPlotmark::GetAXIS(const QString& name) const {
    const int i = GetAxisIndexFromAxisName(name);
    return i < 1 ? nullptr : Axis[size_t(i)];
}

bool cPlotmark::AxisIsVisible(const QString& name) const {
    const cAxisPtr axis = GetAXIS(name);
    // An axis that does not exist counts as hidden, so callers need no check of their own.
    return axis && axis->Visible;
}

void cPlotmark::AXISSetVisible(const QString& name, bool visible) {
    if (const cAxisPtr axis = GetAXIS(name)) {
        axis->Visible = visible;
    }
}

void cPlotmark::AxesAutoSize(bool on) {
    for (size_t i = 1; i < Axis.size(); ++i) {
        if (Axis[i]) {
            Axis[i]->AutoSizeMax = on;
            Axis[i]->AutoSizeMin = on;
        }
    }
}

void cPlotmark::AXISChangeLabelText(const QString& axisName, const QString& s) {
    // An empty name is ignored silently, while a name that no axis bears is reported.
    if (axisName.isEmpty()) {
        return;
    }
    const cAxisPtr axis = GetAXIS(axisName);
    if (!axis || !axis->AXISLabelText) {
        ChartErrors::Report(QStringLiteral("Error. nilObjectException in AXISChangeLabelText"));
        return;
    }
    axis->AXISLabelText->ChangeText(s, MeasureGraphics());
}

// Title

void cPlotmark::TitleChange(const QString& s) {
    if (!title) {
        return;
    }
    title->ChangeText(s, MeasureGraphics());
    // Centring measures the text, so it has to come after the change; the other way round the
    // title would be placed by its old width.
    if (TitleKeepCentred) {
        TitleCentre();
    }
}

void cPlotmark::TitleCentre() {
    if (!title || !GraphRegion) {
        return;
    }
    const int w = ReturnStringWidth(title->Text);
    // Only the horizontal place changes. A region at 50 that is 400 wide and a text of 100 give 50
    // + 200 - 50 = 200.
    title->Move(GraphRegion->Left + GraphRegion->Width / 2 - w / 2, title->Top);
}

// Zoom

namespace {

// The decimals a number mask writes ("0.00" two, "-#" none).
int MaskDecimals(const QString& mask) {
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    if (point < 0) {
        return 0;
    }
    int decimals = 0;
    // Digits after the first point are counted and other characters passed over, so "0.0#%" gives
    // 2.
    for (qsizetype i = point + 1; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('0') || mask.at(i) == QLatin1Char('#')) {
            ++decimals;
        }
    }
    return std::min(decimals, 9);
}

// Widens a zoomed value axis to whole steps its number mask writes exactly,
// about as many as it had, so every label is the value of its grid line and
// the labels go in even steps. Date and string axes keep the zoomed range.
void FitZoomedTicks(cAxis& axis) {
    if (!axis.MajorTickDateFormatSpec.isEmpty() || axis.MajorTickStrings.size() > 1) {
        return;
    }
    const double span = axis.MaxValue - axis.MinValue;
    if (!std::isfinite(span) || span <= 0) {
        return;
    }
    const double unit = std::pow(10.0, -MaskDecimals(axis.MajorTickFormatSpec));
    const int wanted = std::max(1, axis.NumberMajorTicks);
    // From 1.3 to 8.7 with mask "0" and 5 ticks, 7.4 / 5 is rounded up to a step of 2. The range
    // then becomes 0 to 10 with 5 ticks. The 1e-9 here and below absorbs rounding noise: 0.3 / 0.1
    // comes out just under 3 and would otherwise be floored to 2.
    const double units = std::ceil(span / wanted / unit - 1e-9);
    const double step = std::max(1.0, units) * unit;
    const double low = std::floor(axis.MinValue / step + 1e-9) * step;
    const double count = std::max(1.0, std::ceil((axis.MaxValue - low) / step - 1e-9));
    // Nothing has been written to the axis yet, so returning here keeps the zoomed range as it is.
    // The limit also keeps the count well within int.
    if (!std::isfinite(low) || count > 10000) {
        return;
    }
    axis.MinValue = low;
    axis.MaxValue = low + count * step;
    axis.NumberMajorTicks = int(count);
}

} // namespace

void cPlotmark::ZoomTo(const cGraphObject& band) {
    if (!Xaxis || !Yaxis || !GraphRegion) {
        return;
    }
    // Without a scale (no data fitted yet, or an empty range) the band maps
    // to no values: dividing by it would leave infinite ranges.
    auto usable = [](double scale) { return std::isfinite(scale) && scale > 0; };
    if (!usable(Xaxis->PixelsPerUnit) || !usable(Yaxis->PixelsPerUnit)) {
        return;
    }
    // The undo step has to be recorded before AxesAutoSize and the new ranges overwrite what it
    // saves. Its arguments run left, top, right, bottom: lowest X, highest Y, highest X, lowest Y.
    auto undo = std::make_shared<cUndoSizeChange>(Xaxis->MinValue, Yaxis->MaxValue, Xaxis->MaxValue, Yaxis->MinValue);
    for (const cAxisPtr& axis : Axis) {
        // An empty slot gets an entry too, so the positions in undo->Axes stay equal to those in
        // Axis when UndoZoom reads them back.
        undo->Axes.push_back(
            axis ? cUndoSizeChange::AxisState{axis->NumberMajorTicks, axis->AutoSizeMin, axis->AutoSizeMax}
                 : cUndoSizeChange::AxisState{});
    }
    UndoResizeBuffer.push_back(undo);
    AxesAutoSize(false);
    const cGraphObject& r = *GraphRegion;
    // The old minimum and scale are copied because both new limits are reckoned from them. With
    // minimum 10, 4 pixels per unit and the region at 50, a band at 90 that is 80 wide gives 20 to
    // 40.
    const double m = Xaxis->MinValue;
    const double p = Xaxis->PixelsPerUnit;
    Xaxis->MaxValue = m + double(band.Left + band.Width - r.Left) / p;
    Xaxis->MinValue = m + double(band.Left - r.Left) / p;
    // Pixels grow downwards and values upwards, so Y is reckoned from the maximum. With maximum
    // 100, 3 pixels per unit and the region at 50, a band at 80 that is 60 high gives 70 to 90.
    const double big = Yaxis->MaxValue;
    const double q = Yaxis->PixelsPerUnit;
    Yaxis->MinValue = big - double(band.Top + band.Height - r.Top) / q;
    Yaxis->MaxValue = big - double(band.Top - r.Top) / q;
    // Fitting comes last, as it needs both new limits. It may widen the view a little beyond the
    // band.
    FitZoomedTicks(*Xaxis);
    FitZoomedTicks(*Yaxis);
}

void cPlotmark::UndoZoom() {
    // Slot 0 is the placeholder, so fewer than two entries mean that no zoom is left to undo.
    if (UndoResizeBuffer.size() < 2 || !Xaxis || !Yaxis) {
        return;
    }
    // The view before the zoom comes back as it was: its ranges, its ticks
    // and whether each axis fitted itself to the data.
    const cUndoSizeChange& u = *UndoResizeBuffer.back();
    Xaxis->MaxValue = u.XMax;
    Xaxis->MinValue = u.XMin;
    Yaxis->MinValue = u.YMin;
    Yaxis->MaxValue = u.YMax;
    // Bounded by both lists: an axis added since the zoom has no saved state and keeps its present
    // settings.
    for (size_t i = 0; i < Axis.size() && i < u.Axes.size(); ++i) {
        if (Axis[i]) {
            Axis[i]->NumberMajorTicks = u.Axes[i].NumberMajorTicks;
            Axis[i]->AutoSizeMin = u.Axes[i].AutoSizeMin;
            Axis[i]->AutoSizeMax = u.Axes[i].AutoSizeMax;
        }
    }
    // The entry is removed last because u refers to it until here. Repeated calls step back
    // through nested zooms, the latest first.
    UndoResizeBuffer.pop_back();
}

void cPlotmark::UndoLastZoom() {
    UndoZoom();
    // UndoZoom restores only the axis settings; the layout, the curves and the picture follow from
    // this call, which also runs when there was nothing to undo.
    ChartResized();
}
