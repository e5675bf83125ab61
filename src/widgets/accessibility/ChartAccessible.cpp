#include "widgets/accessibility/ChartAccessible.h"

#include "charts/cAxis.h"
#include "charts/cCurve.h"
#include "charts/cNode.h"
#include "charts/cText.h"
#include "runtime/Localization.h"
#include "widgets/charts/PlotmarkCanvas.h"

#include <cmath>
#include <map>

namespace {

QV_LOCALIZED(kChartNoData, "ChartAccessible", "No data is shown.")
//: What a screen reader says of a chart; %1: how many curves.
QV_LOCALIZED(kChartCurveCount, "ChartAccessible", "%1 curves.")
//: What a screen reader says of a curve; %1: the curve's name, %2: how many points, %3: the last value, %4: where it is
//: (a date or a label).
QV_LOCALIZED(kChartCurveLast, "ChartAccessible", "%1: %2 points, last %3 at %4.")
//: What a screen reader says of an empty curve; %1: the curve's name.
QV_LOCALIZED(kChartCurveEmpty, "ChartAccessible", "%1: no points.")
//: Name a screen reader says for a chart's horizontal axis that has no label.
QV_LOCALIZED(kChartAxisX, "ChartAccessible", "X")
//: Name a screen reader says for a chart that has no title.
QV_LOCALIZED(kChartDefaultName, "ChartAccessible", "Chart")

struct XKey {
    double order = 0;
    QString text;
};

XKey KeyOf(const cNode& node) {
    if (node.DateX) {
        return {node.DateX->TotalSeconds(), node.DateX->ShortDate()};
    }
    return {node.XValue, QString::number(node.XValue, 'g', 12)};
}

QString Number(double value) {
    return QString::number(value, 'g', 12);
}

// A point's value as the vertical axis writes its ticks: an axis whose mask
// shows no sign writes magnitudes (the rank graph keeps ranks negated so that
// rank 1 sits at the top, and its axis reads 1, 2, 3 downwards).
QString YText(const cPlotmark& chart, double value) {
    const cAxis* axis = chart.Yaxis.get();
    const bool magnitude = axis && axis->MajorTickDateFormatSpec.isEmpty() &&
                           !axis->MajorTickFormatSpec.contains(QLatin1Char('-')) &&
                           !axis->MajorTickFormatSpec.contains(QLatin1Char('+'));
    return Number(magnitude ? std::fabs(value) : value);
}

// The curves shown, in the chart's order.
QList<const cCurve*> ShownCurves(cPlotmark& chart) {
    QList<const cCurve*> curves;
    for (int i = 1; i <= chart.NumberOfCurves(); ++i) {
        const cCurve* curve = chart.Curve[size_t(i)].get();
        if (curve && curve->Visible) {
            curves.append(curve);
        }
    }
    return curves;
}

} // namespace

ChartAccessible::ChartAccessible(PlotmarkCanvas* chart) : TableAccessible(chart, QAccessible::Chart) {}

PlotmarkCanvas* ChartAccessible::Chart() const {
    return static_cast<PlotmarkCanvas*>(widget());
}

ChartAccessible::Data ChartAccessible::Read(PlotmarkCanvas* canvas) {
    Data data;
    cPlotmark& chart = canvas->Chart();
    const QList<const cCurve*> curves = ShownCurves(chart);
    const QString xName =
        chart.Xaxis && !chart.Xaxis->Text.trimmed().isEmpty() ? chart.Xaxis->Text.trimmed() : kChartAxisX();
    data.headings << xName;
    // Rows by the horizontal value, in ascending order; a curve without a
    // point at a value leaves its cell empty.
    std::map<double, QStringList> rows;
    for (int c = 0; c < curves.size(); ++c) {
        data.headings << curves[c]->Text;
        for (int n = 1; n <= curves[c]->NodeCount(); ++n) {
            const cNodePtr& node = curves[c]->Node[size_t(n)];
            if (!node) {
                continue;
            }
            const XKey key = KeyOf(*node);
            QStringList& row = rows[key.order];
            if (row.isEmpty()) {
                row.resize(curves.size() + 1);
                row[0] = key.text;
            }
            row[c + 1] = YText(chart, node->YValue);
        }
    }
    for (auto& [order, row] : rows) {
        Q_UNUSED(order);
        data.rows.append(row);
    }
    return data;
}

QString ChartAccessible::Describe(PlotmarkCanvas* canvas) {
    cPlotmark& chart = canvas->Chart();
    const QList<const cCurve*> curves = ShownCurves(chart);
    if (curves.isEmpty()) {
        return kChartNoData();
    }
    QStringList parts{kChartCurveCount().arg(curves.size())};
    for (const cCurve* curve : curves) {
        // The last value is the one furthest right, whatever order the points came in.
        const int count = curve->NodeCount();
        cNodePtr last;
        for (int n = 1; n <= count; ++n) {
            const cNodePtr& node = curve->Node[size_t(n)];
            if (node && (!last || KeyOf(*node).order >= KeyOf(*last).order)) {
                last = node;
            }
        }
        if (!last) {
            parts << kChartCurveEmpty().arg(curve->Text);
            continue;
        }
        parts << kChartCurveLast().arg(curve->Text).arg(count).arg(YText(chart, last->YValue), KeyOf(*last).text);
    }
    return parts.join(QChar(' '));
}

QString ChartAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        QString name = QAccessibleWidget::text(t);
        if (name.isEmpty() && Chart()->Chart().title) {
            name = Chart()->Chart().title->Text.trimmed();
        }
        return name.isEmpty() ? kChartDefaultName() : name;
    }
    if (t == QAccessible::Description) {
        return Describe(Chart());
    }
    return QAccessibleWidget::text(t);
}

int ChartAccessible::Rows() const {
    return int(Read(Chart()).rows.size());
}

int ChartAccessible::Columns() const {
    return 1 + int(ShownCurves(Chart()->Chart()).size());
}

QString ChartAccessible::Heading(int column) const {
    return Read(Chart()).headings.value(column);
}

QString ChartAccessible::CellText(int row, int column) const {
    return Read(Chart()).rows.value(row).value(column);
}
