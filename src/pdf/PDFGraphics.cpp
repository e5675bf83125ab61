/*
 * Turns vector drawing calls into PDF page content. The drawing context hands its fills, strokes,
 * texts and pictures back to this object, which makes a content object of each and appends it to
 * the group in drawing order, so later ones cover earlier ones. The PDF code is written later,
 * when the page asks for it: the group is placed, clipped to its box, and its members follow
 * inside one saved graphics state. A member with a narrower clip gets a nested saved state.
 */
#include "pdf/PDFGraphics.h"

#include "pdf/PDFDocumentException.h"
#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFText.h"
#include "pdf/PDFUtil.h"

#include <QHash>
#include <numbers>

using PDFUtil::FStr;
using PDFUtil::kLF;

namespace {

// Packs the colour as 0xRRGGBB and drops its alpha: (255, 128, 0) gives 0xFF8000.
uint32_t RgbOf(const QColor& c) {
    return (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
}

// Members drawn under a clip narrower than the drawing's box.
class PDFClippedMember : public PDFGroup {
public:
    PDFClippedMember(std::shared_ptr<PDFPageContentObject> member, const QRect& clip) : mClip(clip) {
        Append(std::move(member));
    }

protected:
    bool SubOverrideGetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state, QByteArray& code) override {
        // A PDF clip can only be narrowed, so the saved state is what gives the next member the
        // full box back.
        code += state.Push();
        code += kLF;
        // PDF's y axis points up, hence the negative height: with page height 0, a clip at (10,
        // 20) of 30 by 40 becomes 10 -20 30 -40 re. W sets the clip and n ends the path without
        // painting it.
        code += FStr(mClip.x()) + ' ' + FStr(pageHeight - mClip.y()) + ' ' + FStr(mClip.width()) + ' ' +
                FStr(-mClip.height()) + " re W n" + kLF;
        AppendMembersCode(code, xobjects, state);
        code += state.Pop();
        code += kLF;
        return true;
    }

private:
    QRect mClip;
};

} // namespace

PDFGraphics::PDFGraphics(double left, double top, int width, int height)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)) {
    Left = left;
    Top = top;
}

PDFGraphics::~PDFGraphics() = default;

Graphics& PDFGraphics::Context() {
    if (!mContext) {
        mContext = std::make_unique<Graphics>(static_cast<GraphicsVectorTarget*>(this), mWidth, mHeight);
    }
    return *mContext;
}

QString PDFGraphics::FontFor(const TextStyle& style) {
    // A family the PDF layer cannot find falls back to the report's own face.
    static QHash<QString, QString> known;
    const QString key = style.family.toLower() + QLatin1Char('|') + style.fontName.toLower();
    // The fallback is remembered as well, so a family that is not found is not probed again.
    auto it = known.constFind(key);
    if (it != known.constEnd()) {
        return *it;
    }
    QString found = QStringLiteral("Arial");
    for (const QString& name : {style.family, style.fontName}) {
        if (name.isEmpty()) {
            continue;
        }
        try {
            PDFTextFont probe;
            probe.Verify(name, false, false);
            found = name;
            break;
        } catch (const PDFDocumentException&) {
        }
    }
    return *known.insert(key, found);
}

void PDFGraphics::Add(std::shared_ptr<PDFPageContentObject> member, const QRect& clip) {
    if (clip.isEmpty()) {
        return;
    }
    // The group already clips to its box, so a wrapper is needed only for less: in a 200 by 100
    // box, a clip from (0, 0) of 200 by 100 adds the member directly, one of 150 by 100 wraps it.
    if (clip.contains(QRect(0, 0, mWidth, mHeight))) {
        Append(std::move(member));
    } else {
        Append(std::make_shared<PDFClippedMember>(std::move(member), clip));
    }
}

void PDFGraphics::FillPath(const QPainterPath& path, const QColor& colour, const QRect& clip) {
    auto shape = std::make_shared<PDFPath>(path);
    shape->SetStroke(false);
    shape->SetFill(true);
    shape->SetFillColor(RgbOf(colour));
    Add(shape, clip);
}

void PDFGraphics::StrokePath(const QPainterPath& path, const QColor& colour, double width, const QRect& clip) {
    auto shape = std::make_shared<PDFPath>(path);
    shape->SetFill(false);
    shape->SetStroke(true);
    shape->SetStrokeColor(RgbOf(colour));
    shape->SetStrokeWidth(width);
    shape->SetLineCapStyle(1);
    shape->SetLineJoinStyle(1);
    Add(shape, clip);
}

void PDFGraphics::Text(const QString& text, const QPointF& baseline, double degrees, const TextStyle& style,
                       const QColor& colour, const QRect& clip) {
    if (text.isEmpty()) {
        return;
    }
    auto t = std::make_shared<PDFText>(text, FontFor(style), style.size, baseline.x(), baseline.y());
    t->Width = 0;
    t->Wrap = false;
    t->Bold = style.bold;
    t->Italic = style.italic;
    t->Underline = style.underline;
    t->SetStroke(false);
    t->SetFill(true);
    t->SetFillColor(RgbOf(colour));
    if (degrees != 0) {
        // Clockwise on the screen is counter-clockwise in PDF's upward system.
        t->SetRotation(-degrees * std::numbers::pi / 180.0);
        // The text turns about the start of its baseline and so keeps its anchor; 90 degrees
        // becomes -pi/2 radians.
        t->SetPointOfRotation(std::make_shared<PDFVector>(baseline.x(), baseline.y()));
    }
    Add(t, clip);
}

void PDFGraphics::Image(const QImage& image, const QRectF& target, const QRect& clip) {
    PicturePtr picture = Picture::FromImage(image);
    if (!picture) {
        return;
    }
    Add(std::make_shared<PDFPictureImage>(picture, target.x(), target.y(), target.width(), target.height()), clip);
}

bool PDFGraphics::SubOverrideGetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                                        PDFGraphicsState& state, QByteArray& code) {
    code += state.Push();
    code += ' ';
    // The placement comes before the clip because the clip rectangle is measured from the group's
    // own top left corner.
    code += PlacementCode(PDFVector(Left, Top), pageHeight);
    code += kLF;
    code += "0 0 " + FStr(mWidth) + ' ' + FStr(-mHeight) + " re W n" + kLF;
    AppendMembersCode(code, xobjects, state);
    code += state.Pop();
    code += kLF;
    // True tells the base class that the code is complete, so it adds none of its own.
    return true;
}
