/*
 * Walks a line in one-pixel steps and draws the steps that the pattern marks. SetPattern turns the
 * pattern into pairs of run ends; DotLine repeats those runs for each whole pattern that fits and
 * then handles the leftover steps one by one. Failures go to ChartErrors, except ThreadKilled,
 * which passes on.
 */
#include "charts/DotLine.h"

#include "charts/ChartErrors.h"
#include "runtime/Graphics.h"

#include <cmath>

namespace DotLine {

QVector<int> SetPattern(const QString& pattern) {
    QVector<int> pts;
    bool inRun = false;
    const int length = int(pattern.size());
    for (int k = 1; k <= length; ++k) {
        const bool on = pattern.at(k - 1) == QLatin1Char('1');
        if (on && !inRun) {
            pts.append(k);
            inRun = true;
        } else if (!on && inRun) {
            pts.append(k - 1);
            inRun = false;
        }
    }
    // A run still open at the end is closed here, so the positions come in pairs, as the loop in
    // DotLine expects.
    if (inRun) {
        pts.append(length);
    }
    return pts;
}

void DotLine(Graphics* g, int x1, int y1, int x2, int y2, const QString& pattern) {
    if (pattern.isEmpty()) {
        return;
    }
    try {
        if (!g) {
            throw std::runtime_error("no drawing surface");
        }
        const QVector<int> pts = SetPattern(pattern);
        const int length = int(pattern.size());
        const double dxl = double(x1) - double(x2);
        const double dyl = double(y1) - double(y2);
        const int f = Charts::toPixel(std::sqrt(dyl * dyl + dxl * dxl));
        const double theta = std::atan(dyl / dxl);
        // atan covers only half a turn, so m supplies the direction: -1 for lines that run left,
        // straight up or straight down. When both ends coincide theta is NaN, but f is 0 and no
        // step is drawn.
        const int m = x2 > x1 ? 1 : -1;
        double c = std::cos(theta) * m;
        const double s = std::sin(theta) * m;
        // A vertical line keeps exactly x = x1: cos(±90°) is a tiny number,
        // not zero, which truncation would turn into a one-pixel step aside on
        // long lines.
        if (x1 == x2) {
            c = 0;
        }
        auto px = [&](int d) { return Charts::toPixel(x1 + d * c); };
        auto py = [&](int d) { return Charts::toPixel(y1 + d * s); };
        // Ten steps of "1100" give n = 2 with 2 left over: steps 1-2, 5-6, 9 and 10 are drawn.
        const int n = f / length;
        for (int r = 0; r < n; ++r) {
            for (int i = 0; i + 1 < pts.size(); i += 2) {
                const int ds = r * length + pts.at(i);
                const int de = r * length + pts.at(i + 1);
                g->DrawLine(px(de), py(de), px(ds), py(ds));
            }
        }
        const int remaining = f - n * length;
        for (int k = 1; k <= remaining; ++k) {
            if (pattern.at(k - 1) == QLatin1Char('1')) {
                const int d = n * length + k;
                g->DrawLine(px(d), py(d), px(d), py(d));
            }
        }
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("An exception has occurred in DotLine"));
    }
}

} // namespace DotLine
