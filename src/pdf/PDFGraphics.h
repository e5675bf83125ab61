#pragma once
// A drawing context whose output is page content: what is drawn through
// Context() (the same Graphics the charts and drawn controls paint with)
// becomes PDF paths and text inside a group of Width x Height points placed at
// (Left, Top) of the page's visible area and clipped to that box. One drawing
// unit is one point; text keeps its font (the PDF layer's face for the
// family the drawing used, else "Arial"), size and colour, so it stays
// selectable and searchable. Pictures drawn into it are placed as images at
// their own pixel sizes.
//
// Built on the thread that renders the page; no locks.

#include "pdf/PDFGroup.h"
#include "runtime/Graphics.h"

#include <QRect>
#include <memory>

class PDFGraphics : public PDFGroup, public GraphicsVectorTarget {
public:
    PDFGraphics(double left, double top, int width, int height);
    ~PDFGraphics() override;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The context that draws into this group; it lives as long as the group.
    Graphics& Context();

    void FillPath(const QPainterPath& path, const QColor& colour, const QRect& clip) override;
    void StrokePath(const QPainterPath& path, const QColor& colour, double width, const QRect& clip) override;
    void Text(const QString& text, const QPointF& baseline, double degrees, const TextStyle& style,
              const QColor& colour, const QRect& clip) override;
    void Image(const QImage& image, const QRectF& target, const QRect& clip) override;

    // The PDF font family used for a drawing's text style.
    static QString FontFor(const TextStyle& style);

protected:
    bool SubOverrideGetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state, QByteArray& code) override;
    double GetObjectWidth() override { return mWidth; }
    double GetObjectHeight() override { return mHeight; }

private:
    // Appends the member, inside a clip of its own when the drawing's clip is
    // narrower than the whole box.
    void Add(std::shared_ptr<PDFPageContentObject> member, const QRect& clip);

    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<Graphics> mContext;
};
