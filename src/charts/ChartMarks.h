#pragma once
// Three small chart objects that serve the chart's mouse handling:
//
//  - cMarchingAntsMarquee, the rubber band a zoom drag spans (its bounds are
//    the spanned rectangle); drawing it frames it.
//  - cUndoSizeChange, one saved state of the chart's X and Y axes on the
//    zoom-undo stack. It keeps the ranges as they were, to the last bit, with
//    the axes' tick counts and auto-sizing, so an undo restores the view
//    exactly. It is never drawn and never hit.
//  - cCurveSeparator, a thin line (patterned when OutLinePatternString is set,
//    captioned with Text) in the gap between two curves: vertical
//    (VerticalAngle 0) midway between Curve1's rightmost and Curve2's leftmost
//    node, horizontal (90) midway between Curve1's lowest and Curve2's highest
//    node, or at its stored bounds for any other angle.

#include "charts/cGraphObject.h"

#include <vector>

class cCurve;

class cMarchingAntsMarquee : public cGraphObject {
public:
    using cGraphObject::cGraphObject;

protected:
    void Draw(Graphics& g) override;
};

class cUndoSizeChange : public cGraphObject {
public:
    // The X axis's minimum and maximum and the Y axis's minimum and maximum
    // at the time of the zoom. None of the chart-object defaults are set.
    cUndoSizeChange(double xMin, double yMax, double xMax, double yMin);

    double XMin = 0;
    double YMax = 0;
    double XMax = 0;
    double YMin = 0;

    // What else a zoom changes on an axis, as it was; one per place of the
    // chart's Axis array.
    struct AxisState {
        int NumberMajorTicks = 0;
        bool AutoSizeMin = true;
        bool AutoSizeMax = true;
    };
    std::vector<AxisState> Axes;
};

class cCurveSeparator : public cGraphObject {
public:
    using cGraphObject::cGraphObject;
    ~cCurveSeparator() override;

    std::shared_ptr<cCurve> Curve1;
    std::shared_ptr<cCurve> Curve2;

protected:
    void Draw(Graphics& g) override;
};

using cMarchingAntsMarqueePtr = std::shared_ptr<cMarchingAntsMarquee>;
using cUndoSizeChangePtr = std::shared_ptr<cUndoSizeChange>;
using cCurveSeparatorPtr = std::shared_ptr<cCurveSeparator>;
