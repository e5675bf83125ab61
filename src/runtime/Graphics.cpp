#include "runtime/Graphics.h"

#include "runtime/FontTable.h"
#include "runtime/RuntimeException.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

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
    GraphicsVectorTarget* vector = nullptr;
    QColor clear;
    std::unique_ptr<QPainter> painter;
    quint64 generation = 0;
    // The origin and clip the painter is set to (contexts share it): a
    // context drawing again where the last one drew sets nothing.
    bool placed = false;
    QPoint placedOrigin;
    QRect placedClip;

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
    // The image for writing pixels directly, or nullptr when its format is
    // not one where an opaque colour is its own 32-bit value. The open
    // painter draws into the same memory: an image being painted on is never
    // shared (a copy taken meanwhile gets pixels of its own).
    QImage* DirectPixels() {
        const QImage::Format f = image->format();
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) {
            return nullptr;
        }
        generation = NextStamp();
        return image;
    }
    void End() {
        if (painter) {
            painter->end();
            painter.reset();
        }
        placed = false;
    }
    ~Surface() { End(); }
};

// Fills rectangles, given in a context's coordinates, with one opaque
// colour: straight into the image's memory where its format allows (the
// pixels the painter would set, without its per-call set-up), through the
// painter otherwise.
struct SolidFill {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QPoint origin;
    QRect area; // in image coordinates
    QRgb value = 0;
    QPainter* painter = nullptr;
    QColor colour;

    void Rect(int x, int y, int width, int height) const {
        if (width <= 0 || height <= 0) {
            return;
        }
        if (!bits) {
            painter->fillRect(QRect(x, y, width, height), colour);
            return;
        }
        // Cut to the area in 64 bits: a context's coordinates may run far
        // beyond the image.
        const qint64 left = qMax<qint64>(qint64(x) + origin.x(), area.left());
        const qint64 top = qMax<qint64>(qint64(y) + origin.y(), area.top());
        const qint64 right = qMin<qint64>(qint64(x) + origin.x() + width - 1, area.right());
        const qint64 bottom = qMin<qint64>(qint64(y) + origin.y() + height - 1, area.bottom());
        for (qint64 row = top; row <= bottom && left <= right; ++row) {
            std::fill_n(reinterpret_cast<QRgb*>(bits + row * stride) + left, right - left + 1, value);
        }
    }
};

} // namespace DrawingDetail

using DrawingDetail::SolidFill;
using DrawingDetail::Surface;

namespace {

QColor Opaque(const QColor& c) {
    QColor o = c.toRgb();
    o.setAlpha(255);
    return o;
}

// Calls visit(x, y) for the pixels of a line from (x1, y1) to (x2, y2), both
// ends included.
template <typename Visit> void WalkLine(int x1, int y1, int x2, int y2, Visit&& visit) {
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        visit(x1, y1);
        if (x1 == x2 && y1 == y2) {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// Stamps the pen block at a stream of points. Neighbouring points in a row
// (or a column) merge into one rectangle: the pixels are the union of the
// stamps, and the colour is opaque, so fewer, larger fills set the same
// pixels.
class PenStamper {
public:
    PenStamper(const SolidFill& fill, int penWidth, int penHeight)
        : fill_(fill), penWidth_(penWidth), penHeight_(penHeight) {}
    ~PenStamper() { Flush(); }
    PenStamper(const PenStamper&) = delete;
    PenStamper& operator=(const PenStamper&) = delete;

    void Add(int x, int y) {
        if (!open_) {
            Start(x, y);
            return;
        }
        if (x == endX_ && y == endY_) {
            return;
        }
        const bool rowNext = y == endY_ && std::abs(x - endX_) == 1;
        const bool columnNext = x == endX_ && std::abs(y - endY_) == 1;
        if (run_ == Run::Single && (rowNext || columnNext)) {
            run_ = rowNext ? Run::Row : Run::Column;
            step_ = rowNext ? x - endX_ : y - endY_;
        } else if (!(run_ == Run::Row && rowNext && x - endX_ == step_) &&
                   !(run_ == Run::Column && columnNext && y - endY_ == step_)) {
            Flush();
            Start(x, y);
            return;
        }
        endX_ = x;
        endY_ = y;
    }

    void Flush() {
        if (!open_) {
            return;
        }
        const int left = qMin(startX_, endX_), top = qMin(startY_, endY_);
        fill_.Rect(left, top, std::abs(endX_ - startX_) + penWidth_, std::abs(endY_ - startY_) + penHeight_);
        open_ = false;
    }

private:
    enum class Run { Single, Row, Column };
    void Start(int x, int y) {
        open_ = true;
        run_ = Run::Single;
        startX_ = endX_ = x;
        startY_ = endY_ = y;
    }

    const SolidFill& fill_;
    int penWidth_;
    int penHeight_;
    bool open_ = false;
    Run run_ = Run::Single;
    int step_ = 0;
    int startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
};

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

Graphics::Graphics(GraphicsVectorTarget* target, int width, int height) {
    if (!target) {
        throw NilObjectException(QStringLiteral("Graphics needs a target to draw into"));
    }
    surface_ = std::make_shared<Surface>();
    surface_->vector = target;
    surface_->clear = QColor(Qt::white);
    root_ = true;
    width_ = qMax(0, width);
    height_ = qMax(0, height);
    clip_ = QRect(0, 0, width_, height_);
}

Graphics::Graphics(std::shared_ptr<Surface> surface, QPoint origin, QRect clip, int width, int height)
    : surface_(std::move(surface)), origin_(origin), clip_(clip), width_(width), height_(height) {}

Graphics::~Graphics() {
    if (root_) {
        // Contexts made by Clip may outlive this one: they must not touch the
        // image once its owner may have let it go.
        surface_->End();
        surface_->image = nullptr;
        surface_->vector = nullptr;
    }
}

bool Graphics::IsVector() const {
    return surface_->vector != nullptr;
}

GraphicsVectorTarget* Graphics::Vector() const {
    return surface_->vector;
}

void Graphics::VectorFill(GraphicsVectorTarget& v, const QPainterPath& path) {
    surface_->generation = DrawingDetail::NextStamp();
    v.FillPath(path.translated(origin_), foreColor_, clip_);
}

void Graphics::VectorStroke(GraphicsVectorTarget& v, const QPainterPath& path) {
    surface_->generation = DrawingDetail::NextStamp();
    v.StrokePath(path.translated(origin_), foreColor_, (penWidth_ + penHeight_) / 2.0, clip_);
}

GraphicsVectorTarget::TextStyle Graphics::VectorTextStyle() const {
    GraphicsVectorTarget::TextStyle style;
    style.fontName = textFont_;
    style.family = CachedFont().family();
    style.size = FontTable::EffectiveSize(textFont_, textSize_);
    style.bold = bold_;
    style.italic = italic_;
    style.underline = underline_;
    return style;
}

void Graphics::VectorText(GraphicsVectorTarget& v, const QString& text, double x, double y, double degrees) {
    surface_->generation = DrawingDetail::NextStamp();
    v.Text(text, QPointF(x + origin_.x(), y + origin_.y()), degrees, VectorTextStyle(), foreColor_, clip_);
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
    foreColor_ = QColor::fromRgb(rgb | 0xFF000000u);
}

// A font is resolved again (FontTable::MakeFont, its metrics) only when the
// style really changes: a painter sets the whole style before each cell.
void Graphics::SetTextFont(const QString& name) {
    if (textFont_ != name) {
        textFont_ = name;
        InvalidateFont();
    }
}
void Graphics::SetTextSize(double size) {
    if (textSize_ != size) {
        textSize_ = size;
        InvalidateFont();
    }
}
void Graphics::SetBold(bool on) {
    if (bold_ != on) {
        bold_ = on;
        InvalidateFont();
    }
}
void Graphics::SetItalic(bool on) {
    if (italic_ != on) {
        italic_ = on;
        InvalidateFont();
    }
}
void Graphics::SetUnderline(bool on) {
    if (underline_ != on) {
        underline_ = on;
        InvalidateFont();
    }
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

QString Graphics::Elided(const QString& text, double width, Qt::TextElideMode mode) const {
    return Metrics().elidedText(SplitLines(text).join(QLatin1Char(' ')), mode, width);
}

namespace {

// Widths of the parts of one paragraph, shaped once. A part's width is read
// from the caret positions of the whole paragraph laid out on one line; only
// where that lands near the room it is to fit in is the part shaped alone, as
// a measure of its own text would be. Kerning and ligatures across a part's
// ends move a width by far less than that margin, so every answer is the one
// measuring each part alone gives, at a shaping or two per line instead of
// one per word.
class ParagraphWidths {
public:
    ParagraphWidths(const QString& para, const QFont& font, const QFontMetricsF& fm)
        : para_(para), fm_(fm), margin_(std::max(1.0, fm.height() * 0.25)) {
        // Right-to-left and surrogate texts reorder or combine what the
        // carets say: every part is measured alone there.
        for (const QChar ch : para) {
            const QChar::Direction d = ch.direction();
            if (ch.isSurrogate() || d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
                d == QChar::DirRLI || d == QChar::DirFSI) {
                return;
            }
        }
        layout_.emplace(para, font);
        layout_->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout_->setTextOption(option);
        layout_->beginLayout();
        line_ = layout_->createLine();
        layout_->endLayout();
        carets_.resize(para.size() + 1, -1);
    }

    // Whether para[start, end) is at most `room` wide.
    bool Fits(qsizetype start, qsizetype end, double room) {
        if (layout_ && line_.isValid()) {
            const double estimate = Caret(end) - Caret(start);
            if (estimate <= room - margin_) {
                return true;
            }
            if (estimate > room + margin_) {
                return false;
            }
        }
        return fm_.horizontalAdvance(QStringView(para_).mid(start, end - start).toString()) <= room;
    }

private:
    double Caret(qsizetype at) {
        double& x = carets_[size_t(at)];
        if (x < 0) {
            x = line_.cursorToX(int(at));
        }
        return x;
    }

    const QString& para_;
    const QFontMetricsF& fm_;
    const double margin_;
    std::optional<QTextLayout> layout_;
    QTextLine line_;
    std::vector<double> carets_;
};

} // namespace

QStringList Graphics::WrapLines(const QString& text, double wrapWidth) const {
    const QStringList paragraphs = SplitLines(text);
    if (wrapWidth <= 0) {
        return paragraphs;
    }
    const QFontMetricsF& fm = Metrics();
    QStringList lines;
    for (const QString& para : paragraphs) {
        // Most texts fit: one measure (shaping a text costs far more than
        // splitting it). Leading blanks go the long way, which drops them.
        if (!para.startsWith(QLatin1Char(' ')) && fm.horizontalAdvance(para) <= wrapWidth) {
            lines.append(para);
            continue;
        }
        // Greedy: each line takes words while they fit; a word wider than the
        // width breaks between characters. The line is para[start, end).
        ParagraphWidths widths(para, CachedFont(), fm);
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype at = 0; // where the next word starts
        while (at <= para.size()) {
            qsizetype wordEnd = para.indexOf(QLatin1Char(' '), at);
            if (wordEnd < 0) {
                wordEnd = para.size();
            }
            bool fits = false; // the line is known to fit
            if (start == end) {
                start = at;
                end = wordEnd;
            } else if (widths.Fits(start, wordEnd, wrapWidth)) {
                end = wordEnd;
                fits = true;
            } else {
                lines.append(para.mid(start, end - start));
                start = at;
                end = wordEnd;
            }
            while (!fits && end - start > 1 && !widths.Fits(start, end, wrapWidth)) {
                qsizetype n = end - start - 1;
                while (n > 1 && !widths.Fits(start, start + n, wrapWidth)) {
                    --n;
                }
                lines.append(para.mid(start, n));
                start += n;
            }
            at = wordEnd + 1;
        }
        lines.append(para.mid(start, end - start));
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
    Surface& surface = Target();
    QPainter& p = surface.Painter();
    // Every operation leaves the composition mode and opacity as it found
    // them, so only the origin and clip differ between contexts.
    if (surface.placed && surface.placedOrigin == origin_ && surface.placedClip == clip_) {
        return p;
    }
    // The clip is given in target coordinates: set it before this context's
    // own translation (another context may have left its own).
    p.resetTransform();
    if (clip_ == surface.image->rect()) {
        p.setClipping(false);
    } else {
        p.setClipRect(clip_);
    }
    p.setTransform(QTransform::fromTranslate(origin_.x(), origin_.y()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1.0);
    surface.placed = true;
    surface.placedOrigin = origin_;
    surface.placedClip = clip_;
    return p;
}

void Graphics::Solid(SolidFill& fill) {
    fill.colour = foreColor_;
    if (QImage* image = Target().DirectPixels()) {
        fill.bits = image->bits();
        fill.stride = image->bytesPerLine();
        fill.origin = origin_;
        fill.area = clip_.intersected(image->rect());
        fill.value = foreColor_.rgba();
        return;
    }
    fill.painter = &Begin();
}

void Graphics::DrawString(const QString& text, double x, double y, double wrapWidth, bool condense) {
    if (text.isEmpty() || clip_.isEmpty()) {
        return;
    }
    QStringList lines;
    if (condense && wrapWidth > 0) {
        lines.append(Elided(text, wrapWidth, Qt::ElideRight));
    } else {
        lines = WrapLines(text, wrapWidth);
    }
    DrawLines(lines, x, y);
}

void Graphics::DrawLines(const QStringList& lines, double x, double y) {
    if (lines.isEmpty() || clip_.isEmpty()) {
        return;
    }
    if (GraphicsVectorTarget* v = Vector()) {
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].isEmpty()) {
                VectorText(*v, lines[i], x, y + double(i) * TextHeight(), 0);
            }
        }
        return;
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

void Graphics::DrawTurnedString(const QString& text, double x, double y, int degrees) {
    if (text.isEmpty() || clip_.isEmpty()) {
        return;
    }
    const QString line = SplitLines(text).join(QLatin1Char(' '));
    if (GraphicsVectorTarget* v = Vector()) {
        VectorText(*v, line, x, y, degrees);
        return;
    }
    QPainter& p = Begin();
    p.save();
    p.setFont(CachedFont());
    p.setPen(QPen(foreColor_));
    p.translate(x, y);
    p.rotate(degrees);
    p.drawText(QPointF(0, 0), line);
    p.restore();
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (GraphicsVectorTarget* v = Vector()) {
        QPainterPath path;
        path.addRect(QRectF(x, y, width, height));
        VectorFill(*v, path);
        return;
    }
    SolidFill fill;
    Solid(fill);
    fill.Rect(x, y, width, height);
}

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (width <= 2 * penWidth_ || height <= 2 * penHeight_) {
        FillRect(x, y, width, height);
        return;
    }
    if (GraphicsVectorTarget* v = Vector()) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addRect(QRectF(x, y, width, height));
        path.addRect(QRectF(x + penWidth_, y + penHeight_, width - 2 * penWidth_, height - 2 * penHeight_));
        VectorFill(*v, path);
        return;
    }
    SolidFill fill;
    Solid(fill);
    fill.Rect(x, y, width, penHeight_);
    fill.Rect(x, y + height - penHeight_, width, penHeight_);
    fill.Rect(x, y + penHeight_, penWidth_, height - 2 * penHeight_);
    fill.Rect(x + width - penWidth_, y + penHeight_, penWidth_, height - 2 * penHeight_);
}

void Graphics::ClearRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (GraphicsVectorTarget* v = Vector()) {
        QPainterPath path;
        path.addRect(QRectF(x, y, width, height));
        surface_->generation = DrawingDetail::NextStamp();
        v->FillPath(path.translated(origin_), surface_->clear, clip_);
        return;
    }
    QPainter& p = Begin();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(x, y, width, height), surface_->clear);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::FillPath(const QPainterPath& path) {
    if (GraphicsVectorTarget* v = Vector()) {
        VectorFill(*v, path);
        return;
    }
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
    if (Vector()) {
        DrawPolyline({QPoint(x1, y1), QPoint(x2, y2)});
        return;
    }
    SolidFill fill;
    Solid(fill);
    if (y1 == y2 || x1 == x2) {
        // Straight lines are one block: the pen swept from end to end.
        fill.Rect(qMin(x1, x2), qMin(y1, y2), std::abs(x2 - x1) + penWidth_, std::abs(y2 - y1) + penHeight_);
        return;
    }
    // The pen block stamped at every point of the line.
    PenStamper stamp(fill, penWidth_, penHeight_);
    WalkLine(x1, y1, x2, y2, [&stamp](int x, int y) { stamp.Add(x, y); });
}

void Graphics::DrawPolyline(const QVector<QPoint>& points) {
    if (points.isEmpty()) {
        return;
    }
    if (GraphicsVectorTarget* v = Vector()) {
        // Through the middle of the pen blocks; a lone point is its block.
        const QPointF centre(penWidth_ / 2.0, penHeight_ / 2.0);
        bool dot = true;
        for (const QPoint& p : points) {
            dot = dot && p == points[0];
        }
        if (dot) {
            FillRect(points[0].x(), points[0].y(), penWidth_, penHeight_);
            return;
        }
        QPainterPath path{QPointF(points[0]) + centre};
        for (int i = 1; i < points.size(); ++i) {
            path.lineTo(QPointF(points[i]) + centre);
        }
        VectorStroke(*v, path);
        return;
    }
    // The same pixels as DrawLine from each point to the next, set with one
    // painter set-up and far fewer fills for the many short lines of a chart.
    SolidFill fill;
    Solid(fill);
    PenStamper stamp(fill, penWidth_, penHeight_);
    if (points.size() == 1) {
        stamp.Add(points[0].x(), points[0].y());
        return;
    }
    for (int i = 1; i < points.size(); ++i) {
        WalkLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(),
                 [&stamp](int x, int y) { stamp.Add(x, y); });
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
    if (Vector()) {
        QVector<QPoint> closed = points;
        closed.append(points[0]);
        DrawPolyline(closed);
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
    // Compose first: the picture may be this context's own target. A
    // picture without mask or see-through white puts down its colour pixels
    // as they are, and unscaled needs no composed copy.
    const bool opaque = !picture->HasMask() && picture->Transparent() != 1;
    DrawImage(opaque && width == sw && height == sh ? picture->Image() : picture->ComposedImage(), x, y, width, height,
              sx, sy, sw, sh);
}

void Graphics::DrawPictureAt(const PicturePtr& picture, std::span<const QPoint> points) {
    if (!picture) {
        throw NilObjectException(QStringLiteral("DrawPicture was given no picture"));
    }
    if (points.empty()) {
        return;
    }
    const QImage image = picture->ComposedImage();
    if (Vector()) {
        for (const QPoint& at : points) {
            DrawImage(image, at.x(), at.y(), image.width(), image.height(), 0, 0, image.width(), image.height());
        }
        return;
    }
    // A picture whose every pixel is opaque or see-through puts down its
    // opaque pixels as they are: copy those runs straight into the target.
    struct Span {
        int row, left, length;
        const QRgb* pixels;
    };
    QVarLengthArray<Span, 64> spans;
    bool binary = image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; binary && y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255) {
                binary = false;
                break;
            }
            int end = x + 1;
            while (end < image.width() && qAlpha(line[end]) == alpha) {
                ++end;
            }
            if (alpha == 255) {
                spans.append(Span{y, x, end - x, line + x});
            }
            x = end;
        }
    }
    QImage* target = binary ? Target().DirectPixels() : nullptr;
    if (!target) {
        for (const QPoint& at : points) {
            DrawImage(image, at.x(), at.y(), image.width(), image.height(), 0, 0, image.width(), image.height());
        }
        return;
    }
    const QRect area = clip_.intersected(target->rect());
    if (area.isEmpty()) {
        return;
    }
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    const int areaLeft = area.left(), areaTop = area.top(), areaRight = area.right(), areaBottom = area.bottom();
    const int w = image.width(), h = image.height();
    for (size_t i = 0; i < points.size(); ++i) {
        // Putting the same opaque pixels down again where they just went
        // changes nothing.
        if (i > 0 && points[i] == points[i - 1]) {
            continue;
        }
        const qint64 x = qint64(origin_.x()) + points[i].x();
        const qint64 y = qint64(origin_.y()) + points[i].y();
        if (x > areaRight || y > areaBottom || x + w <= areaLeft || y + h <= areaTop) {
            continue;
        }
        const bool inside = x >= areaLeft && y >= areaTop && x + w - 1 <= areaRight && y + h - 1 <= areaBottom;
        for (const Span& span : spans) {
            const qint64 row = y + span.row;
            qint64 left = x + span.left;
            qint64 right = left + span.length - 1;
            if (!inside) {
                if (row < areaTop || row > areaBottom) {
                    continue;
                }
                left = qMax<qint64>(left, areaLeft);
                right = qMin<qint64>(right, areaRight);
                if (left > right) {
                    continue;
                }
            }
            std::memcpy(reinterpret_cast<QRgb*>(bits + row * stride) + left, span.pixels + (left - x - span.left),
                        size_t(right - left + 1) * sizeof(QRgb));
        }
    }
}

void Graphics::DrawImage(const QImage& image, int x, int y, int width, int height, int sx, int sy, int sw, int sh) {
    if (image.isNull() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    if (GraphicsVectorTarget* v = Vector()) {
        surface_->generation = DrawingDetail::NextStamp();
        const QImage part =
            sx == 0 && sy == 0 && sw == image.width() && sh == image.height() ? image : image.copy(sx, sy, sw, sh);
        v->Image(part, QRectF(x + origin_.x(), y + origin_.y(), width, height), clip_);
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
    if (Vector()) {
        return surface_->clear;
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
    if (GraphicsVectorTarget* v = Vector()) {
        QPainterPath path;
        path.addRect(QRectF(at, QSizeF(1, 1)));
        surface_->generation = DrawingDetail::NextStamp();
        v->FillPath(path, Opaque(colour), clip_);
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
