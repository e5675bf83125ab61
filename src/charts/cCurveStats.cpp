// The statistics of a series. They are computed in one pass with Welford's
// updates (means and centred sums of squares and products), so large or
// offset values (dates in seconds) keep their precision, and only when read
// after nodes were added or removed: filling a series stays linear.

#include "charts/cCurve.h"
#include "runtime/RuntimeException.h"

#include <cmath>

// Fills two kinds of sums: sumx2 and sumy2 are raw sums of squares, while SumXX, SumYY and SumXY
// are taken about the means. The regression and the deviations need the second kind.
void cCurve::ComputeStats() {
    const int n = NodeCount();
    SumX = SumY = sumx2 = sumy2 = SumXY = 0;
    if (n < 1) {
        return;
    }
    double meanX = 0, meanY = 0, m2x = 0, m2y = 0, cxy = 0;
    for (int i = 1; i <= n; ++i) {
        const cNodePtr& node = Node.at(size_t(i));
        if (!node) {
            throw NilObjectException(QStringLiteral("empty node slot"));
        }
        const double x = node->XValue;
        const double y = node->YValue;
        SumX += x;
        SumY += y;
        sumx2 += x * x;
        sumy2 += y * y;
        // The distance is taken before the mean moves and multiplied by the one after it. For X
        // values 2 and 4 the second step has dx 2, mean 3 and adds 2 * 1, which is the exact
        // centred sum. For the same reason cxy must stay below the update of meanY.
        const double dx = x - meanX;
        meanX += dx / i;
        const double dy = y - meanY;
        meanY += dy / i;
        m2x += dx * (x - meanX);
        m2y += dy * (y - meanY);
        cxy += dx * (y - meanY);
    }
    SumXX = m2x;
    SumYY = m2y;
    SumXY = cxy;
    MeanX = meanX;
    MeanY = meanY;
    SumsCached = true;
    // The values may have changed, so DrawPie has to share out its slices again.
    piePercentagesCalculated = false;
}

void cCurve::CalcSums() {
    if (SumsCached) {
        return;
    }
    try {
        ComputeStats();
    }
    QV_CHART_CATCH(QStringLiteral("Error. Exception"))
}

void cCurve::UpdateStats() {
    if (statsStale_ && autoCalculateStats) {
        CalculateAllStats();
    }
}

// Points (1,2), (2,4), (3,6) give SumXX 2, SumXY 4 and SumYY 8, so the slope is 2, the intercept 0
// and the coefficient 4 / 4 = 1. Without spread in X, or without any common trend, all three stay
// 0.
void cCurve::LinearRegression() {
    Slope = Intercept = RegCoeff = 0;
    CalcSums();
    if (std::fabs(SumXX) != 0 && std::fabs(SumXY) != 0) {
        Slope = SumXY / SumXX;
        Intercept = MeanY - Slope * MeanX;
        RegCoeff = std::fabs(SumYY) != 0 ? SumXY / std::sqrt(SumXX * SumYY) : 1;
    }
}

void cCurve::StandardDeviations() {
    sdX = sdY = 0;
    CalcSums();
    const int n = NodeCount();
    if (n >= 1) {
        sdX = std::sqrt(SumXX / (n - 1));
        sdY = std::sqrt(SumYY / (n - 1));
    }
}

double cCurve::NormalDistribution(double value) {
    StandardDeviations();
    // Without spread the density has no finite height, and the formula would divide by zero.
    if (sdX == 0) {
        return 0;
    }
    return (1 / (sdX * std::sqrt(6.283185307179586))) * std::exp(-std::pow(value - MeanX, 2) / (sdX * sdX * 2));
}

void cCurve::Correlation() {
    CalcSums();
    corr = SumXY / std::sqrt(SumXX * SumYY);
}

void cCurve::tTest(bool pooled, double hypothesisedDifference) {
    try {
        CalcSums();
        StandardDeviations();
        const int n = NodeCount();
        double se;
        if (pooled) {
            // Both samples have n values, so this is the plain average of the two variances:
            // deviations of 3 and 4 give 12.5.
            const double s2 = ((n - 1) * sdX * sdX + (n - 1) * sdY * sdY) / double(n + n - 2);
            se = std::sqrt(s2 * (double(n + n) / double(n * n)));
        } else {
            // The paired form works on the difference within each node, with the same running
            // update as ComputeStats.
            double mean = 0, m2 = 0;
            for (int i = 1; i <= n; ++i) {
                const cNodePtr& node = Node.at(size_t(i));
                if (!node) {
                    throw NilObjectException(QStringLiteral("empty node slot"));
                }
                const double d = node->XValue - node->YValue;
                const double delta = d - mean;
                mean += delta / i;
                m2 += delta * (d - mean);
            }
            se = std::sqrt(m2 / (n - 1)) / std::sqrt(double(n));
        }
        t = ((MeanX - MeanY) - hypothesisedDifference) / se;
    }
    QV_CHART_CATCH(QStringLiteral("Error. Exception in tTest"))
}

void cCurve::CalculateAllStats() {
    // Cleared before the work, so an UpdateStats reached from the steps below does not start it
    // all over again.
    statsStale_ = false;
    LinearRegression();
    Correlation();
    StandardDeviations();
    CalcMaxMinValues();
    autoCalculateStats = true;
}
