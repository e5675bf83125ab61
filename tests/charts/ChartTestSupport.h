#pragma once
// Small helpers of the chart tests: polygons from point lists, the ink of a
// picture, pixel colours.

#include "charts/Polygon.h"
#include "charts/cPlotmark.h"
#include "runtime/Picture.h"
#include "runtime/RuntimeException.h"

#include <QRect>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace charttest {

using Pts = std::vector<std::pair<int, int>>;

inline goPolygon Poly(const Pts& pts) {
    goPolygon p;
    for (const auto& [x, y] : pts) {
        p.AddPoint(x, y);
    }
    return p;
}

inline Pts PointsOf(const Polygon& p) {
    Pts out;
    for (const QPoint& q : p.ToPoints()) {
        out.emplace_back(q.x(), q.y());
    }
    return out;
}

inline quint32 Rgb(const PicturePtr& pic, int x, int y) {
    return pic->Image().pixel(x, y) & 0xFFFFFF;
}

struct Ink {
    QRect box;
    int count = 0;
};

// The pixels that differ from the background colour.
inline Ink InkOf(const PicturePtr& pic, quint32 background = 0xFFFFFF, QRect area = QRect()) {
    Ink ink;
    const QImage img = pic->Image();
    if (area.isNull()) {
        area = img.rect();
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) != background) {
                ++ink.count;
                ink.box = ink.box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return ink;
}

// The columns of row y that hold colour.
inline std::vector<int> ColumnsOf(const PicturePtr& pic, int y, quint32 colour) {
    std::vector<int> xs;
    const QImage img = pic->Image();
    for (int x = 0; x < img.width(); ++x) {
        if ((img.pixel(x, y) & 0xFFFFFF) == colour) {
            xs.push_back(x);
        }
    }
    return xs;
}

// A chart opened at a size, as a canvas of that size opens it.
inline std::unique_ptr<cPlotmark> OpenChart(int width = 400, int height = 300) {
    auto chart = std::make_unique<cPlotmark>();
    chart->Open(width, height);
    return chart;
}

} // namespace charttest
