#include "runtime/Graphics.h"

#include "runtime/FontTable.h"
#include "runtime/RuntimeException.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace DrawingDetail {

quint64 NextStamp() {
    static quint64 stamp = 0;
    return ++stamp;
}

// What every context drawing into one image shares: the image, its clear
// colour and the one painter open on it (a device takes one painter at a time,
// so contexts made by Clip use their parent's).
struct Surface {
    QImage* image = nullptr;
    QColor clear;
    std::unique_ptr<QPainter> painter;
    quint64 generation = 0;

    QPainter& Painter() {
        generation = NextStamp();
        if (!painter) {
            painter = std::make_unique<QPainter>(image);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setRenderHint(QPainter::TextAntialiasing, true);
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        }
        return *painter;
    }
    void End() {
        if (painter) {
            painter->end();
            painter.reset();
        }
    }
    ~Surface() { End(); }
};

} // namespace DrawingDetail

using DrawingDetail::Surface;

namespace {

QColor Opaque(const QColor& c) {
    QColor o = c.toRgb();
    o.setAlpha(255);
    return o;
}

// The pixels of a line from (x1, y1) to (x2, y2), both ends included.
QVector<QPoint> LinePoints(int x1, int y1, int x2, int y2) {
    QVector<QPoint> pts;
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    pts.reserve(qMax(dx, -dy) + 1);
    for (;;) {
        pts.append(QPoint(x1, y1));
        if (x1 == x2 && y1 == y2) {
            break;
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    return pts;
}

// Splits at any line end (CR LF, CR or LF); a text without one is one line.
QStringList SplitLines(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return QStringList{text};
    }
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

} // namespace

Graphics::Graphics(QImage* target)
    : Graphics(target, target && target->hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::white)) {}

Graphics::Graphics(QImage* target, const QColor& clearColour) {
    if (!target) {
        throw NilObjectException(QStringLiteral("Graphics needs an image to draw into"));
    }
    surface_ = std::make_shared<Surface>();
    surface_->image = target;
    surface_->clear = clearColour;
    root_ = true;
    origin_ = QPoint(0, 0);
    clip_ = target->rect();
    width_ = target->width();
    height_ = target->height();
}

Graphics::Graphics(std::shared_ptr<Surface> surface, QPoint origin, QRect clip, int width, int height)
    : surface_(std::move(surface)), origin_(origin), clip_(clip), width_(width), height_(height) {}

Graphics::~Graphics() {
    if (root_) {
        // Contexts made by Clip may outlive this one: they must not touch the
        // image once its owner may have let it go.
        surface_->End();
        surface_->image = nullptr;
    }
}

DrawingDetail::Surface& Graphics::Target() const {
    if (!surface_->image) {
        throw NilObjectException(QStringLiteral("The picture this graphics draws into is gone"));
    }
    return *surface_;
}

std::unique_ptr<Graphics> Graphics::Clip(int x, int y, int width, int height) const {
    width = qMax(0, width);
    height = qMax(0, height);
    QPoint origin = origin_ + QPoint(x, y);
    QRect clip = clip_.intersected(QRect(origin, QSize(width, height)));
    std::unique_ptr<Graphics> g(new Graphics(surface_, origin, clip, width, height));
    g->foreColor_ = foreColor_;
    g->penWidth_ = penWidth_;
    g->penHeight_ = penHeight_;
    g->textFont_ = textFont_;
    g->textSize_ = textSize_;
    g->bold_ = bold_;
    g->italic_ = italic_;
    g->underline_ = underline_;
    return g;
}

void Graphics::SetForeColor(const QColor& colour) {
    foreColor_ = Opaque(colour);
}

void Graphics::SetForeColor(quint32 rgb) {
    foreColor_ = QColor::fromRgb(QRgb(rgb | 0xFF000000u));
}

void Graphics::SetTextFont(const QString& name) {
    textFont_ = name;
    InvalidateFont();
}
void Graphics::SetTextSize(double size) {
    textSize_ = size;
    InvalidateFont();
}
void Graphics::SetBold(bool on) {
    bold_ = on;
    InvalidateFont();
}
void Graphics::SetItalic(bool on) {
    italic_ = on;
    InvalidateFont();
}
void Graphics::SetUnderline(bool on) {
    underline_ = on;
    InvalidateFont();
}

void Graphics::InvalidateFont() {
    metrics_.reset();
    font_.reset();
}

const QFont& Graphics::CachedFont() const {
    if (!font_) {
        font_ = std::make_unique<QFont>(FontTable::MakeFont(textFont_, textSize_, bold_, italic_, underline_));
    }
    return *font_;
}

const QFontMetricsF& Graphics::Metrics() const {
    if (!metrics_) {
        metrics_ = std::make_unique<QFontMetricsF>(CachedFont());
    }
    return *metrics_;
}

QFont Graphics::Font() const {
    return CachedFont();
}

double Graphics::StringWidth(const QString& text) const {
    const QFontMetricsF& fm = Metrics();
    double widest = 0;
    const QStringList lines = SplitLines(text);
    for (const QString& line : lines) {
        widest = qMax(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

QStringList Graphics::WrapLines(const QString& text, double wrapWidth) const {
    const QStringList paragraphs = SplitLines(text);
    if (wrapWidth <= 0) {
        return paragraphs;
    }
    const QFontMetricsF& fm = Metrics();
    QStringList lines;
    for (const QString& para : paragraphs) {
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (const QString& word : words) {
            QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || fm.horizontalAdvance(candidate) <= wrapWidth) {
                line = candidate;
            } else {
                lines.append(line);
                line = word;
            }
            // A word wider than the width breaks between characters.
            while (fm.horizontalAdvance(line) > wrapWidth && line.size() > 1) {
                int n = line.size() - 1;
                while (n > 1 && fm.horizontalAdvance(line.left(n)) > wrapWidth) {
                    --n;
                }
                lines.append(line.left(n));
                line = line.mid(n);
            }
        }
        lines.append(line);
    }
    return lines;
}

double Graphics::StringHeight(const QString& text, double wrapWidth) const {
    return double(WrapLines(text, wrapWidth).size()) * TextHeight();
}

int Graphics::TextHeight() const {
    return TextAscent() + TextDescent();
}

int Graphics::TextAscent() const {
    return qRound(Metrics().ascent());
}

int Graphics::TextDescent() const {
    return qRound(Metrics().descent());
}

QPainter& Graphics::Begin() {
    QPainter& p = Target().Painter();
    // The clip is given in target coordinates: set it before this context's
    // own translation (another context may have left its own).
    p.resetTransform();
    if (clip_ == surface_->image->rect()) {
        p.setClipping(false);
    } else {
        p.setClipRect(clip_);
    }
    p.setTransform(QTransform::fromTranslate(origin_.x(), origin_.y()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1.0);
    return p;
}

void Graphics::DrawString(const QString& text, double x, double y, double wrapWidth, bool condense) {
    if (text.isEmpty() || clip_.isEmpty()) {
        return;
    }
    QStringList lines;
    if (condense && wrapWidth > 0) {
        const QString one = SplitLines(text).join(QLatin1Char(' '));
        lines.append(Metrics().elidedText(one, Qt::ElideRight, wrapWidth));
    } else {
        lines = WrapLines(text, wrapWidth);
    }
    QPainter& p = Begin();
    p.setFont(CachedFont());
    p.setPen(QPen(foreColor_));
    const int step = TextHeight();
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty()) {
            p.drawText(QPointF(x, y + double(i) * step), lines[i]);
        }
    }
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    Begin().fillRect(QRect(x, y, width, height), foreColor_);
}

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (width <= 2 * penWidth_ || height <= 2 * penHeight_) {
        FillRect(x, y, width, height);
        return;
    }
    QPainter& p = Begin();
    p.fillRect(QRect(x, y, width, penHeight_), foreColor_);
    p.fillRect(QRect(x, y + height - penHeight_, width, penHeight_), foreColor_);
    p.fillRect(QRect(x, y + penHeight_, penWidth_, height - 2 * penHeight_), foreColor_);
    p.fillRect(QRect(x + width - penWidth_, y + penHeight_, penWidth_, height - 2 * penHeight_), foreColor_);
}

void Graphics::ClearRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    QPainter& p = Begin();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(x, y, width, height), surface_->clear);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::FillPath(const QPainterPath& path) {
    QPainter& p = Begin();
    p.fillPath(path, foreColor_);
}

void Graphics::FillOval(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    QPainterPath path;
    path.addEllipse(QRectF(x, y, width, height));
    FillPath(path);
}

void Graphics::DrawOval(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(QRectF(x, y, width, height));
    if (width > 2 * penWidth_ && height > 2 * penHeight_) {
        path.addEllipse(QRectF(x + penWidth_, y + penHeight_, width - 2 * penWidth_, height - 2 * penHeight_));
    }
    FillPath(path);
}

namespace {
QPainterPath RoundRectPath(double x, double y, double w, double h, double rx, double ry) {
    QPainterPath path;
    rx = qBound(0.0, rx, w / 2);
    ry = qBound(0.0, ry, h / 2);
    if (rx <= 0 || ry <= 0) {
        path.addRect(QRectF(x, y, w, h));
    } else {
        path.addRoundedRect(QRectF(x, y, w, h), rx, ry, Qt::AbsoluteSize);
    }
    return path;
}
} // namespace

void Graphics::FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (width <= 0 || height <= 0) {
        return;
    }
    FillPath(RoundRectPath(x, y, width, height, arcWidth / 2.0, arcHeight / 2.0));
}

void Graphics::DrawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (width <= 0 || height <= 0) {
        return;
    }
    QPainterPath path = RoundRectPath(x, y, width, height, arcWidth / 2.0, arcHeight / 2.0);
    if (width > 2 * penWidth_ && height > 2 * penHeight_) {
        path.addPath(RoundRectPath(x + penWidth_, y + penHeight_, width - 2 * penWidth_, height - 2 * penHeight_,
                                   arcWidth / 2.0 - penWidth_, arcHeight / 2.0 - penHeight_));
    }
    path.setFillRule(Qt::OddEvenFill);
    FillPath(path);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    if (y1 == y2 || x1 == x2) {
        // Straight lines are one block: the pen swept from end to end.
        QPainter& p = Begin();
        p.fillRect(QRect(qMin(x1, x2), qMin(y1, y2), std::abs(x2 - x1) + penWidth_, std::abs(y2 - y1) + penHeight_),
                   foreColor_);
        return;
    }
    // The pen block stamped at every point of the line; points in a row (or a
    // column, for a steep line) merge into one rectangle.
    const QVector<QPoint> pts = LinePoints(x1, y1, x2, y2);
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    QPainter& p = Begin();
    int i = 0;
    while (i < pts.size()) {
        int j = i;
        while (j + 1 < pts.size() && (steep ? pts[j + 1].x() == pts[i].x() : pts[j + 1].y() == pts[i].y())) {
            ++j;
        }
        const int left = qMin(pts[i].x(), pts[j].x()), top = qMin(pts[i].y(), pts[j].y());
        const int width = std::abs(pts[j].x() - pts[i].x()) + penWidth_;
        const int height = std::abs(pts[j].y() - pts[i].y()) + penHeight_;
        p.fillRect(QRect(left, top, width, height), foreColor_);
        i = j + 1;
    }
}

void Graphics::FillPolygon(const QVector<QPoint>& points) {
    if (points.size() < 3) {
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(QPolygon(points)));
    path.closeSubpath();
    FillPath(path);
}

void Graphics::DrawPolygon(const QVector<QPoint>& points) {
    if (points.isEmpty()) {
        return;
    }
    if (points.size() == 1) {
        DrawLine(points[0].x(), points[0].y(), points[0].x(), points[0].y());
        return;
    }
    for (int i = 0; i < points.size(); ++i) {
        const QPoint& a = points[i];
        const QPoint& b = points[(i + 1) % points.size()];
        DrawLine(a.x(), a.y(), b.x(), b.y());
    }
}

void Graphics::DrawPicture(const PicturePtr& picture, int x, int y) {
    if (!picture) {
        throw NilObjectException(QStringLiteral("DrawPicture was given no picture"));
    }
    DrawPicture(picture, x, y, picture->Width(), picture->Height(), 0, 0, picture->Width(), picture->Height());
}

void Graphics::DrawPicture(const PicturePtr& picture, int x, int y, int width, int height) {
    if (!picture) {
        throw NilObjectException(QStringLiteral("DrawPicture was given no picture"));
    }
    DrawPicture(picture, x, y, width, height, 0, 0, picture->Width(), picture->Height());
}

void Graphics::DrawPicture(const PicturePtr& picture, int x, int y, int width, int height, int sx, int sy, int sw,
                           int sh) {
    if (!picture) {
        throw NilObjectException(QStringLiteral("DrawPicture was given no picture"));
    }
    // Compose first: the picture may be this context's own target.
    DrawImage(picture->ComposedImage(), x, y, width, height, sx, sy, sw, sh);
}

void Graphics::DrawImage(const QImage& image, int x, int y, int width, int height, int sx, int sy, int sw, int sh) {
    if (image.isNull() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    QPainter& p = Begin();
    if (width == sw && height == sh) {
        p.drawImage(QPoint(x, y), image, QRect(sx, sy, sw, sh));
    } else {
        p.drawImage(QRectF(x, y, width, height), image, QRectF(sx, sy, sw, sh));
    }
}

QColor Graphics::Pixel(int x, int y) const {
    QPoint at = origin_ + QPoint(x, y);
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !clip_.contains(at)) {
        return QColor(Qt::black);
    }
    Target().End();
    QRgb px = surface_->image->pixel(at);
    if (surface_->image->format() == QImage::Format_ARGB32_Premultiplied) {
        px = qUnpremultiply(px);
    }
    return QColor(qRed(px), qGreen(px), qBlue(px));
}

void Graphics::SetPixel(int x, int y, const QColor& colour) {
    QPoint at = origin_ + QPoint(x, y);
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !clip_.contains(at)) {
        return;
    }
    Target().End();
    surface_->generation = DrawingDetail::NextStamp();
    QColor c = colour.toRgb();
    surface_->image->setPixel(at, qRgb(c.red(), c.green(), c.blue()));
}

void Graphics::Flush() {
    surface_->End();
}

quint64 Graphics::Generation() const {
    return surface_->generation;
}
