#pragma once
// The texts a drawing paints, caught as it paints them: a vector target that
// keeps each line of text with its baseline, colour and the box its font
// gives it (shapes and images are let go). A canvas or chart drawn into a
// vector context over it (Graphics(&recorder, w, h)) tells a test what the
// user was shown, and where.
//
// Header-only so that any test target can use it without linking more.

#include "runtime/Graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>

#include <algorithm>

namespace qvtest {

class PaintedTexts : public GraphicsVectorTarget {
public:
    struct Line {
        QString text;
        QPointF baseline;
        QColor colour;
        QRectF box; // from the ascent above the baseline to the descent below it
    };
    QList<Line> lines;

    // The texts whose baseline lies within the band of y values (both ends
    // included), left to right.
    QStringList Between(double top, double bottom) const {
        QList<Line> found;
        for (const Line& l : lines) {
            if (l.baseline.y() >= top && l.baseline.y() <= bottom) {
                found << l;
            }
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Line& a, const Line& b) { return a.baseline.x() < b.baseline.x(); });
        QStringList out;
        for (const Line& l : found) {
            out << l.text;
        }
        return out;
    }

    void FillPath(const QPainterPath&, const QColor&, const QRect&) override {}
    void StrokePath(const QPainterPath&, const QColor&, double, const QRect&) override {}
    void Image(const QImage&, const QRectF&, const QRect&) override {}
    void Text(const QString& text, const QPointF& baseline, double, const TextStyle& style, const QColor& colour,
              const QRect&) override {
        QFont font(style.family);
        font.setPixelSize(std::max(1, int(style.size + 0.5)));
        font.setBold(style.bold);
        font.setItalic(style.italic);
        const QFontMetricsF fm(font);
        const QRectF box(baseline.x(), baseline.y() - fm.ascent(), fm.horizontalAdvance(text),
                         fm.ascent() + fm.descent());
        lines << Line{text, baseline, colour, box};
    }
};

} // namespace qvtest
