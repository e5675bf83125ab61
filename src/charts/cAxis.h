#pragma once
// One axis of a chart: the value range it spans (MinValue to MaxValue), the
// pixels per value unit (set by the series when they fit themselves to it),
// the major ticks and how their labels are written (a number mask, short
// dates, or the caller's strings), its title (AXISLabelText), an optional hair
// line and the colour of the grid lines it draws across the plot region.
//
// A horizontal axis's rectangle starts at the axis line (its Top) and spans
// the plot region's width; a vertical one starts at the line (its Left) and
// spans its height. The chart owns its axes; BaseGP must be set for an axis to
// draw (and, in the constructors, to measure its label).
//
// Ticks: n intervals (the highest index of MajorTickStrings when that is 1 or
// more, else NumberMajorTicks, or fewer on a date axis where as many would
// label two ticks with one day or, placed below or above, set two labels less
// than an em apart; where even one interval's two would, only the newest date
// is written), spaced evenly over the axis's own rectangle,
// labelled from MaxValue down in steps of (MaxValue - MinValue) / n. The
// caller's strings label the ticks only when they cover every tick (one per
// tick, left to right); otherwise the values are written, except on an axis
// that spans nothing (MinValue equal to MaxValue: every tick would read the
// same) and on a date axis of a chart without a point (no date to write).

#include "charts/cText.h"

#include <QStringList>

class cAxis : public cGraphObject {
public:
    // The full constructor: owner, vertical, name (also the label's text),
    // placement ("left", "right", "below", "above", any case), bounds, major
    // and minor ticks, axis colour, label colour, picture. The owner's
    // measuring context sizes the label; an unknown placement is reported and
    // the label stays where its own constructor put it.
    cAxis(cPlotmark* owner, bool vertical, const QString& name, const QString& placement, int left, int top, int width,
          int height, int majorTicks, int minorTicks, Charts::Color axisColour, Charts::Color labelColour,
          const PicturePtr& picture);
    // "Untitled", placed "left", all bounds 0, two major ticks, black.
    explicit cAxis(cPlotmark* owner);
    // The same, with the label measured (and, turned, rendered) only when it
    // is first drawn: for an axis most owners never draw.
    struct LabelWhenDrawn {};
    cAxis(cPlotmark* owner, LabelWhenDrawn);
    ~cAxis() override;

    // Moves the label to the middle of the axis's length.
    void CentreAxisText();

    // The value of tick i and the text its label shows (for tests and the
    // chart's clipboard export).
    double TickValue(int i) const;
    QString ValueLabel(double v) const;
    // The number of intervals the ticks divide the axis into. A date axis
    // takes fewer than NumberMajorTicks when as many would write one day
    // twice or run two labels together (down to one interval).
    int IntervalCount() const;

    int NumberMajorTicks = 2;
    int NumberMinorTicks = 0;
    int Angle = 90;
    Charts::Color AxisColour = 0x000000;
    QString AXISTextPlacement = QStringLiteral("left");
    cTextPtr AXISLabelText;
    bool vertical = false;
    bool AutoSizeMax = true;
    PicturePtr AXISPict;
    QString MajorTickFormatSpec = QStringLiteral("-#");
    bool ShowHairLine = false;
    double HairLineValue = 0.0;
    bool ShowTicks = true;
    double MaxValue = 0.0;
    double MinValue = 0.0;
    bool AutoSizeMin = true;
    QString MajorTickDateFormatSpec;
    QStringList MajorTickStrings;
    double PixelsPerUnit = 0.0;
    bool HideAxisLine = false;
    Charts::Color GridColour = 0x000000;

    // The fixed dark grey of the hair line.
    static constexpr Charts::Color kDarkBevelColour = 0x6D6D6D;

protected:
    void Draw(Graphics& g) override;

private:
    // Tick i of n intervals.
    double TickValueOf(int i, int n) const;
    // Whether the ticks' values are written (see the ticks above).
    bool WritesValues() const;
    // Placed "below" or "above": tick labels stand side by side.
    bool LabelsAlongTheAxis() const;
    // The left edge of value label i of n intervals, centred on its tick.
    int ValueLabelLeft(int i, int n, double textWidth) const;
    // Whether the date labels of n intervals keep an em apart along a
    // horizontal placement, measured in the chart's measuring context (true
    // for the vertical placements, which stack their labels).
    bool DateLabelsKeepApart(int n) const;
    void Construct(cPlotmark* owner, bool vertical, const QString& name, const QString& placement, int left, int top,
                   int width, int height, int majorTicks, int minorTicks, Charts::Color axisColour,
                   Charts::Color labelColour, const PicturePtr& picture, bool measureLabel = true);
};

using cAxisPtr = std::shared_ptr<cAxis>;
