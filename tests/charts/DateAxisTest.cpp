// The date axis of a chart set up as the rank graph sets its own (short dates
// under the plot, five intervals, the range fitted to the points), as the
// chart paints it: for runs of checks of every count and span the painted
// dates begin and end within one spacing of the checks, and within one tick
// interval; one date stands in the middle of three days; a chart without a
// point writes no date, and an axis that spans nothing no number.

#include "ChartTestSupport.h"
#include "PaintedAxis.h"
#include "Session.h"

#include "charts/cPlotmark.h"
#include "runtime/Date.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>

using namespace charttest;

namespace {

constexpr double kDay = 24 * 60 * 60;

// A chart of 900 x 400 whose X axis writes dates, as the rank graph's does.
std::unique_ptr<cPlotmark> DateChart() {
    auto chart = OpenChart(900, 400);
    chart->Xaxis->MajorTickDateFormatSpec = QStringLiteral("1");
    chart->Xaxis->NumberMajorTicks = 5;
    chart->Xaxis->AXISLabelText->TextSize = 12;
    return chart;
}

// One curve of count checks, spacing seconds apart, the last at `last`.
void AddChecks(cPlotmark& chart, int count, double spacing, const QDateTime& last) {
    chart.AddCurve(QStringLiteral("checks"));
    const int curve = chart.NumberOfCurves();
    for (int i = count - 1; i >= 0; --i) {
        auto date = std::make_shared<Date>(Date::FromDateTime(last.addSecs(qint64(-i * spacing))));
        chart.AddNode(curve, date, -3);
    }
    // The rank graph's fill leaves the range to the fitting.
    chart.Xaxis->MinValue = 0;
    chart.Xaxis->MaxValue = 0;
    chart.ChartResized();
}

QStringList PaintedDates(cPlotmark& chart) {
    return qvtest::PaintedXLabels(chart);
}

// The same, as one text.
std::string Read(cPlotmark& chart) {
    return PaintedDates(chart).join(QStringLiteral(" | ")).toStdString();
}

QDate Read(const QString& label) {
    return QLocale::c().toDate(label, QStringLiteral("d MMM yyyy"));
}

class DateAxis : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); } // "26 Oct 2025"
    qvtest::Session session;
};

TEST_F(DateAxis, PaintedDatesEndWithinOneSpacingOfTheChecksWhateverTheirCount) {
    const QDateTime last(QDate(2026, 12, 20), QTime(10, 0));
    struct Case {
        int count;
        double spacing; // seconds between two checks
    };
    const Case cases[] = {
        {2, 30 * kDay}, {6, 9 * kDay},    {12, kDay},   {50, 3 * kDay},  {200, 7 * kDay},
        {200, kDay},    {200, kDay / 24}, {1000, kDay}, {3, 400 * kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " checks " << c.spacing / kDay << " days apart");
        auto chart = DateChart();
        AddChecks(*chart, c.count, c.spacing, last);
        const QStringList dates = PaintedDates(*chart);
        const std::string read = dates.join(QStringLiteral(" | ")).toStdString();
        ASSERT_GE(dates.size(), 2) << read;
        const QDate lastDay = last.date();
        const QDate firstDay = last.addSecs(qint64(-(c.count - 1) * c.spacing)).date();
        // The axis reaches past the checks by no more than one spacing (a
        // label writes its day: a day's slack for spacings under a day).
        const qint64 slack = std::max<qint64>(1, qint64(c.spacing / kDay));
        const QDate end = Read(dates.back());
        const QDate begin = Read(dates.front());
        ASSERT_TRUE(end.isValid() && begin.isValid()) << read;
        EXPECT_GE(end, lastDay) << read;
        EXPECT_LE(lastDay.daysTo(end), slack) << read;
        EXPECT_LE(begin, firstDay) << read;
        EXPECT_LE(begin.daysTo(firstDay), slack) << read;
        // And within one interval of the ticks.
        const cAxis& x = *chart->Xaxis;
        const double interval = (x.MaxValue - x.MinValue) / x.IntervalCount();
        EXPECT_LE(x.MaxValue - Date::FromDateTime(last).TotalSeconds(), interval);
    }
}

TEST_F(DateAxis, OneDateStandsInTheMiddleOfThreeDays) {
    auto chart = DateChart();
    chart->Xaxis->NumberMajorTicks = 2; // as the rank graph sets it for one day
    AddChecks(*chart, 1, kDay, QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    EXPECT_EQ(Read(*chart), "19 Dec 2026 | 20 Dec 2026 | 21 Dec 2026");
}

TEST_F(DateAxis, AChartWithoutPointsWritesNoDatesAndAnEmptyAxisNoNumbers) {
    struct Case {
        const char* what;
        std::function<void(cPlotmark&)> make;
    };
    const Case cases[] = {
        // As a chart opens, before any fill: X spans 0 to 0 in five ticks.
        {"never filled", [](cPlotmark&) {}},
        {"a date axis without points",
         [](cPlotmark& chart) {
             chart.Xaxis->MajorTickDateFormatSpec = QStringLiteral("1");
             chart.ChartResized();
         }},
        // Filled, then emptied: the range of the last fill stays.
        {"points cleared",
         [](cPlotmark& chart) {
             chart.Xaxis->MajorTickDateFormatSpec = QStringLiteral("1");
             AddChecks(chart, 20, kDay, QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
             chart.ClearAllNodes();
             chart.ChartResized();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto chart = OpenChart(900, 400);
        chart->Xaxis->AXISLabelText->TextSize = 12;
        c.make(*chart);
        EXPECT_EQ(PaintedDates(*chart), QStringList())
            << PaintedDates(*chart).join(QStringLiteral(" | ")).toStdString();
    }
    // A numeric axis with a range still writes its values on an empty chart.
    auto chart = OpenChart(900, 400);
    chart->Xaxis->AXISLabelText->TextSize = 12;
    chart->Xaxis->MaxValue = 100;
    EXPECT_EQ(Read(*chart), "0 | 20 | 40 | 60 | 80 | 100");
}

} // namespace
