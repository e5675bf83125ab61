#pragma once
// The floating graph legend: a small dark panel with one row per visible
// curve of a chart, a round swatch in the curve's colour and the curve's name
// on two lines (the text before its first " - " in bold, the rest below, each
// cut to the row as LegendEntry says: an address keeps its end). The
// chart windows push their chart into it with AddCurves whenever they redraw
// or come to the front, or push nothing to empty it; it keeps no reference to
// the chart. One at a time; its bounds are kept between openings and
// MGlobals::LegendWindowVisible is true exactly while it is open.

#include "widgets/platform/WNDOSXFloatingWindow.h"

class FWListbox;
class Graphics;
class canvasbutton;
class cPlotmark;
class cScroller;

class WNDLegend : public WNDOSXFloatingWindow {
    Q_OBJECT
public:
    // The open legend, or a new one, opened and shown.
    static WNDLegend* Get();
    static bool Exists();

    // Refills the list from the chart's visible curves and brings the legend
    // forward; with nullptr it only empties the list.
    void AddCurves(const cPlotmark* chart);

    FWListbox* LSTCurves = nullptr;
    cScroller* cScroller1 = nullptr;
    canvasbutton* CNVCloseWindow = nullptr;

    // The list's painting: the swatch (or the empty-list text) and the name.
    bool LSTCurves_CellBackgroundPaint(Graphics& g, int row, int column);
    bool LSTCurves_CellTextPaint(Graphics& g, int row, int column, int x, int y);

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 342;

    WNDLegend();

protected:
    void Open() override;
    void CloseWindow() override;
    void Resized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
