#pragma once
// A drawing context over an image, with the pixel rules the drawn controls and
// charts are written against:
//
//  - Coordinates are whole pixels from the top-left corner; drawing is aliased.
//  - A rectangle (FillRect, DrawRect, ClearRect) of w x h covers exactly w x h
//    pixels; an outline lies inside its rectangle, PenWidth pixels thick at the
//    sides and PenHeight at top and bottom. Ovals and rounded rectangles follow
//    the same rule (an oval w x h touches exactly w columns and h rows).
//  - DrawLine sets both end points. The pen is a PenWidth x PenHeight block
//    whose top-left corner follows the line, so a horizontal line from x1 to x2
//    at y with pen height 2 fills rows y and y + 1 from x1 to x2 + PenWidth - 1.
//  - DrawString puts the text's baseline at y: ascenders sit above y,
//    descenders below it. With a wrap width the text breaks at spaces into
//    lines TextHeight apart; with condense it stays on one line and is cut with
//    an ellipsis to the width.
//  - Text sizes are pixels (points at 72 dpi); size 0 is the font's standard
//    size. Font names go through FontTable, so "System", "SmallSystem",
//    "Arial", "Lucida Grande"... always give the same installed face.
//  - Colours are opaque; SetForeColor also takes 0xRRGGBB values (the top byte
//    is ignored).
//  - Clip(x, y, w, h) answers a context for a part of this one: its origin is
//    (x, y) of this one, it draws nowhere outside that part, and it starts with
//    this one's colour, pen and font. A clip is only good while the context it
//    was made from lives (a picture's context lives as long as the picture);
//    after that drawing into it raises NilObjectException.
//
// The context of a picture comes from Picture::Graphics(); a Canvas hands one
// to its Paint event. A Graphics over a caller's own image is made with the
// constructor below.
//
// A vector context (made over a GraphicsVectorTarget) keeps no pixels: every
// operation goes to the target as an outline, a text or an image, in the
// target's units (a pixel of the rules above is one unit), so the drawing
// stays sharp at any scale. Outlines cover the area the pixels would (a line
// is a stroke as wide as the pen through the middle of its pen blocks), text
// keeps its font, size and place, and Pixel answers the clear colour.

#include "runtime/Picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <memory>
#include <span>

class QPainter;
class QPainterPath;

// What a vector context draws, in target coordinates (y downwards). The clip
// is the part of the target the drawing may cover.
class GraphicsVectorTarget {
public:
    struct TextStyle {
        QString fontName; // the name the drawing asked for ("Arial", "System"...)
        QString family;   // the installed family FontTable gives for it
        double size = 12; // the size used (never 0)
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    virtual ~GraphicsVectorTarget() = default;
    virtual void FillPath(const QPainterPath& path, const QColor& colour, const QRect& clip) = 0;
    // A stroke of the given width with round ends and joins.
    virtual void StrokePath(const QPainterPath& path, const QColor& colour, double width, const QRect& clip) = 0;
    // One line of text with its baseline starting at `baseline`, turned
    // clockwise on the screen by `degrees` about that point.
    virtual void Text(const QString& text, const QPointF& baseline, double degrees, const TextStyle& style,
                      const QColor& colour, const QRect& clip) = 0;
    // An image drawn into the target rectangle.
    virtual void Image(const QImage& image, const QRectF& target, const QRect& clip) = 0;
};

namespace DrawingDetail {
struct Surface;
struct SolidFill;
// A number that grows with every change to any drawing target; pictures use
// it to know when their composed image is stale.
quint64 NextStamp();
} // namespace DrawingDetail

class Graphics {
public:
    // Draws into target, which the caller keeps alive and does not paint into
    // while this context exists. ClearRect fills with clearColour (transparent
    // for an image with alpha, white otherwise, when none is given).
    explicit Graphics(QImage* target);
    Graphics(QImage* target, const QColor& clearColour);
    // A vector context of width x height units over target, which the caller
    // keeps alive while this context (and its clips) draw. ClearRect fills
    // white.
    Graphics(GraphicsVectorTarget* target, int width, int height);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // A context for the rectangle (x, y, w, h) of this one (see above).
    std::unique_ptr<Graphics> Clip(int x, int y, int width, int height) const;

    // True for a context over a GraphicsVectorTarget.
    bool IsVector() const;

    // Size of the drawing area (of the clipped part for a Clip).
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Colour and pen.
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& colour);
    void SetForeColor(quint32 rgb);
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width) { penWidth_ = qMax(1, width); }
    int PenHeight() const { return penHeight_; }
    void SetPenHeight(int height) { penHeight_ = qMax(1, height); }

    // Font.
    QString TextFont() const { return textFont_; }
    void SetTextFont(const QString& name);
    double TextSize() const { return textSize_; }
    void SetTextSize(double size);
    bool Bold() const { return bold_; }
    void SetBold(bool on);
    bool Italic() const { return italic_; }
    void SetItalic(bool on);
    bool Underline() const { return underline_; }
    void SetUnderline(bool on);
    // The Qt font the current settings give.
    QFont Font() const;

    // Text measures in the current font.
    double StringWidth(const QString& text) const;
    // The text on one line (line ends made blanks) cut to the width, an
    // ellipsis where the cut text was: at the end, the start or the middle.
    QString Elided(const QString& text, double width, Qt::TextElideMode mode) const;
    // Height of the text as DrawString lays it out (wrapWidth 0: one line per
    // line end).
    double StringHeight(const QString& text, double wrapWidth = 0) const;
    // The lines DrawString draws the text in: one per line end, each broken
    // between words to fit wrapWidth (inside a word too wide for it), leading
    // blanks of a broken paragraph dropped; wrapWidth 0: no breaks.
    QStringList WrapLines(const QString& text, double wrapWidth) const;
    // Line height (ascent + descent) and ascent, rounded to whole pixels.
    int TextHeight() const;
    int TextAscent() const;
    int TextDescent() const;

    // Text with its baseline at y (see above).
    void DrawString(const QString& text, double x, double y, double wrapWidth = 0, bool condense = false);
    // Lines already laid out (WrapLines), the first's baseline at y, one
    // under the other, as DrawString draws the lines it lays out.
    void DrawLines(const QStringList& lines, double x, double y);
    // One line of text with its baseline starting at (x, y), turned clockwise
    // on the screen by degrees about that point (270 reads bottom to top).
    void DrawTurnedString(const QString& text, double x, double y, int degrees);

    // Shapes in the ForeColor.
    void FillRect(int x, int y, int width, int height);
    void DrawRect(int x, int y, int width, int height);
    // Fills with the clear colour (white on a picture).
    void ClearRect(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    void DrawOval(int x, int y, int width, int height);
    // Corner arcs arcWidth x arcHeight (the diameters of the corner ellipses).
    void FillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void DrawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void DrawLine(int x1, int y1, int x2, int y2);
    // Lines from each point to the next, with DrawLine's pixels (one point:
    // one pen block).
    void DrawPolyline(const QVector<QPoint>& points);
    // Polygons through the points; the outline closes back to the first point.
    void FillPolygon(const QVector<QPoint>& points);
    void DrawPolygon(const QVector<QPoint>& points);

    // Pictures through their masks. Without a size the picture is drawn at its
    // own size; with one it is scaled into (x, y, width, height) from the
    // whole picture, or from the source rectangle (sx, sy, sw, sh). A nullptr
    // picture raises NilObjectException before anything is drawn.
    void DrawPicture(const PicturePtr& picture, int x, int y);
    void DrawPicture(const PicturePtr& picture, int x, int y, int width, int height);
    void DrawPicture(const PicturePtr& picture, int x, int y, int width, int height, int sx, int sy, int sw, int sh);
    // The picture at its own size with its top-left corner at each point in
    // turn: the pixels of DrawPicture at each, at a fraction of the cost for
    // many copies of a small picture with opaque and see-through pixels only
    // (a chart's node marks).
    void DrawPictureAt(const PicturePtr& picture, std::span<const QPoint> points);
    // An image with alpha, the same way.
    void DrawImage(const QImage& image, int x, int y, int width, int height, int sx, int sy, int sw, int sh);

    // Single pixels; reading outside the area answers black, writing there
    // does nothing.
    QColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, const QColor& colour);

    // Ends pending drawing so the target image holds everything drawn so far.
    // Called by the owners of the target before they read it.
    void Flush();
    // Changes with every drawing operation into the target (shared by Clips).
    quint64 Generation() const;

private:
    Graphics(std::shared_ptr<DrawingDetail::Surface> surface, QPoint origin, QRect clip, int width, int height);
    // The target's painter, set to this context's origin and clip.
    QPainter& Begin();
    // Sets fill up to fill rectangles of this context in the ForeColor.
    void Solid(DrawingDetail::SolidFill& fill);
    // The shared target; raises NilObjectException once the context that was
    // made over the image is gone.
    DrawingDetail::Surface& Target() const;
    void FillPath(const class QPainterPath& path);
    void InvalidateFont();
    const QFont& CachedFont() const;
    const QFontMetricsF& Metrics() const;
    // The vector target, or nullptr for a context over an image.
    GraphicsVectorTarget* Vector() const;
    // Vector output: the path moved to target coordinates, filled or stroked
    // in the ForeColor.
    void VectorFill(GraphicsVectorTarget& v, const QPainterPath& path);
    void VectorStroke(GraphicsVectorTarget& v, const QPainterPath& path);
    void VectorText(GraphicsVectorTarget& v, const QString& text, double x, double y, double degrees);
    GraphicsVectorTarget::TextStyle VectorTextStyle() const;

    std::shared_ptr<DrawingDetail::Surface> surface_;
    bool root_ = false; // made over the image (not by Clip)
    QPoint origin_;     // of this context, in target coordinates
    QRect clip_;        // in target coordinates
    int width_ = 0;
    int height_ = 0;
    QColor foreColor_ = Qt::black;
    int penWidth_ = 1;
    int penHeight_ = 1;
    QString textFont_ = QStringLiteral("System");
    double textSize_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    mutable std::unique_ptr<QFont> font_;
    mutable std::unique_ptr<QFontMetricsF> metrics_;
};
