#pragma once
// The labels a chart paints under its X axis, read from a paint of the whole
// chart into a PaintedTexts recorder: the texts whose baseline lies within a
// pixel of the axis's label line, left to right.
//
// Header-only, as PaintedTexts.h.

#include "PaintedTexts.h"

#include "charts/cPlotmark.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qvtest {

inline QStringList PaintedXLabels(cPlotmark& chart) {
    PaintedTexts painted;
    {
        Graphics g(&painted, chart.Width(), chart.Height());
        chart.DrawGraph(g);
    }
    const cAxis& x = *chart.Xaxis;
    const int baseline = x.Top + x.AXISLabelText->TextSize + 6;
    QList<PaintedTexts::Line> labels;
    for (const PaintedTexts::Line& line : painted.lines) {
        if (std::abs(line.baseline.y() - baseline) <= 1) {
            labels << line;
        }
    }
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const PaintedTexts::Line& l : labels) {
        texts << l.text;
    }
    return texts;
}

} // namespace qvtest
