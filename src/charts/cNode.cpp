/*
 * Implements a chart node, from construction, movement and hit testing to painting, and the
 * batching that makes many equal marks cheap. A node paints as its picture, else its polygon, else
 * the oval or square its Shape names. Small round marks come from a cache of ready-made stamps.
 * Single nodes reach it through DrawOvalMark, while cNodeMarks collects positions for one stamp
 * and puts them down together when the stamp changes, another kind of node comes, or Flush is
 * called. Positions are absolute pixels, so Move has to carry the polygon along with Left and Top.
 */
#include "charts/cNode.h"

#include "charts/RotateModules.h"

#include <QScopeGuard>

using Charts::toPixel;

void cNode::ResetMarks() {
    ErrorBarCapWidth = -1;
    Highlight = false;
    ShowErrorBars = false;
    XErrorLowerLimit = XErrorUpperLimit = YErrorLowerLimit = YErrorUpperLimit = 0;
    piePercentage = 0;
}

cNode::cNode(double x, double y)
    : cNode(QString(), x, y, 2, 2, QStringLiteral("Circle"), nullptr, 0x000000, nullptr, false) {}

cNode::cNode(const QString& text, double x, double y, int width, int height, const QString& shape,
             const goPolygonPtr& polygon, Charts::Color colour, const PicturePtr& picture, bool transparent) {
    GeometryChanged();
    try {
        cGraphObject::goInit();
        ResetMarks();
        Text = text;
        XValue = x;
        YValue = y;
        Shape = shape;
        goForeColor = colour;
        NodePict = picture;
        Width = width;
        Height = height;
        Transparent = transparent;
        if (picture) {
            Width = picture->Width();
            Height = picture->Height();
            picture->SetTransparent(1);
        }
        // The polygon is handled after the picture, so its edges decide the size when both are
        // given. It is resized to the width and height passed in, not to the picture's size.
        thePolygon = polygon;
        if (polygon) {
            polygon->Resize(width, height);
            Height = polygon->BottomEdge() - polygon->TopEdge();
            Width = polygon->RightEdge() - polygon->LeftEdge();
        }
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException in cNode constructor"));
    }
}

cNode::~cNode() {
    GeometryChanged();
    thePolygon.reset();
}

namespace {

// A small oval as a masked picture, drawn once per size, colour and pen and
// then stamped: a chart draws thousands of identical node marks, and filling
// an oval path costs far more than copying its pixels. The stamp holds the
// very pixels the oval operation makes.
PicturePtr OvalStamp(int width, int height, Charts::Color colour, bool outline, int penWidth, int penHeight) {
    // Larger ovals get no stamp: callers take nullptr as the sign to draw the oval directly.
    constexpr int kLargest = 64;
    if (width > kLargest || height > kLargest) {
        return nullptr;
    }
    struct Key {
        int width, height, penWidth, penHeight;
        Charts::Color colour;
        bool outline;
        bool operator==(const Key& o) const {
            return width == o.width && height == o.height && penWidth == o.penWidth && penHeight == o.penHeight &&
                   colour == o.colour && outline == o.outline;
        }
    };
    static std::vector<std::pair<Key, PicturePtr>> stamps;
    const Key key{width, height, penWidth, penHeight, colour, outline};
    for (const auto& [k, stamp] : stamps) {
        if (k == key) {
            return stamp;
        }
    }
    PicturePtr stamp = Picture::Create(width, height, 32);
    if (!stamp) {
        return nullptr;
    }
    // The colour plane is filled solid and the oval's shape comes from the mask alone: white
    // leaves the target as it was, black lets the colour through. An outline therefore differs
    // from a filled mark only in what is drawn into the mask.
    PicturePtr mask = stamp->Mask(true);
    Graphics& m = *mask->Graphics();
    m.SetForeColor(0xFFFFFF);
    m.FillRect(0, 0, width, height);
    m.SetForeColor(0x000000);
    m.SetPenWidth(penWidth);
    m.SetPenHeight(penHeight);
    Graphics& c = *stamp->Graphics();
    c.SetForeColor(colour);
    c.FillRect(0, 0, width, height);
    if (outline) {
        m.DrawOval(0, 0, width, height);
    } else {
        m.FillOval(0, 0, width, height);
    }
    stamp->ComposedImage();
    // The oldest stamp goes first, so the linear search above never looks at more than 32 entries.
    // Erasing drops only the cache's own reference; a cNodeMarks still holding that stamp can go
    // on using it.
    if (stamps.size() >= 32) {
        stamps.erase(stamps.begin());
    }
    stamps.emplace_back(key, stamp);
    return stamp;
}

// Shape names compare without case. Most are plain ASCII and are checked
// here without the general comparison's cost (a chart asks once per node on
// every paint); others go through it.
bool IsShape(const QString& shape, QLatin1String name) {
    if (shape.size() != name.size()) {
        return false;
    }
    // Only the letters of shape are lowered, so name has to be given in lower case: "Circle"
    // matches "circle", but a name of "Circle" would match no plain ASCII shape.
    for (qsizetype i = 0; i < shape.size(); ++i) {
        const char16_t c = shape.at(i).unicode();
        if (c >= 0x80) {
            return shape.compare(name, Qt::CaseInsensitive) == 0;
        }
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        if (lower != name.at(i).unicode()) {
            return false;
        }
    }
    return true;
}

void DrawOvalMark(Graphics& g, int x, int y, int width, int height, bool outline) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // The mask drops the alpha byte that rgb() puts on top, so blue 0xFF0000FF becomes 0x0000FF.
    // cNodeMarks masks its key colour in the same way, and both routes therefore share one stamp.
    const Charts::Color colour = g.ForeColor().rgb() & 0xFFFFFF;
    PicturePtr stamp = g.IsVector() ? nullptr : OvalStamp(width, height, colour, outline, g.PenWidth(), g.PenHeight());
    if (stamp) {
        g.DrawPicture(stamp, x, y);
    } else if (outline) {
        g.DrawOval(x, y, width, height);
    } else {
        g.FillOval(x, y, width, height);
    }
}

} // namespace

void cNode::Draw(Graphics& g) {
    try {
        g.SetForeColor(goForeColor);
        // Left and Top are the centre, so half the size is taken off to get the drawing corner:
        // Left 100 with Width 6 starts at 97. Dividing by 2.0 keeps the half pixel of an odd size
        // until toPixel.
        const int x0 = toPixel(Left - Width / 2.0);
        const int y0 = toPixel(Top - Height / 2.0);
        const bool circle = IsShape(Shape, QLatin1String("circle"));
        const bool square = !circle && IsShape(Shape, QLatin1String("square"));
        if (NodePict) {
            // The picture is shared with clones, and constructing a clone sets its flag to 1.
            // Setting it at each draw makes this node's own Transparent count, whichever node
            // touched the picture last.
            NodePict->SetTransparent(Transparent ? 1 : 0);
            g.DrawPicture(NodePict, x0, y0);
        } else if (Transparent) {
            if (thePolygon) {
                g.DrawPolygon(thePolygon->ToPoints());
            } else if (circle) {
                DrawOvalMark(g, x0, y0, Width, Height, true);
            } else if (square) {
                g.DrawRect(x0, y0, Width, Height);
            }
        } else {
            if (thePolygon) {
                g.FillPolygon(thePolygon->ToPoints());
            } else if (circle) {
                DrawOvalMark(g, x0, y0, Width, Height, false);
            } else if (square) {
                g.FillRect(x0, y0, Width, Height);
            }
        }
        if (Highlight) {
            g.SetForeColor(DrawOutlineColour);
            g.DrawOval(x0, y0, Width, Width);
        }
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException in cNode draw"));
    }
}

cNodeMarks::cNodeMarks(Graphics& g) : g_(g) {}

cNodeMarks::~cNodeMarks() {
    // An exception leaving a destructor would end the program, all the more while another one is
    // already unwinding a failed draw, so nothing may escape from this last Flush.
    try {
        Flush();
    } catch (...) {
        // Only a context whose picture is gone fails here; the failure that
        // ended the draw early is the one reported.
    }
}

bool cNodeMarks::IsCircle(const QString& shape) {
    // The cache holds on to the last shape text: while it does, text at the
    // same address and of the same size is that very text (shared text is
    // never changed in place).
    if (shape.constData() != shape_.constData() || shape.size() != shape_.size()) {
        shape_ = shape;
        circle_ = IsShape(shape, QLatin1String("circle"));
    }
    return circle_;
}

// Plain marks are only noted here and reach the context later. For two red circles, a blue one of
// the same size and then a square, the red pair is drawn when the blue one arrives, and the blue
// one just before the square, so the stacking order stays that of the calls.
void cNodeMarks::Draw(cNode& node) {
    // goDraw draws nothing but the oval stamp for such a node, and sets
    // back everything it changes in the context.
    // A vector context takes every mark as an oval of its own.
    const bool plain = !g_.IsVector() && node.Visible && !node.HasBackgroundColor && !node.BackGroundPicture &&
                       !node.DebugMode && !node.DrawOutline && !node.Highlight && !node.NodePict && !node.thePolygon &&
                       node.Width > 0 && node.Height > 0 && g_.TextSize() == Charts::toPixel(g_.TextSize()) &&
                       IsCircle(node.Shape);
    if (plain) {
        const StampKey key{node.Width,      node.Height, g_.PenWidth(), g_.PenHeight(), node.goForeColor & 0xFFFFFF,
                           node.Transparent};
        if (!stamp_ || !(key == key_)) {
            // The held positions belong to the old stamp, so they must go out before stamp_ is
            // replaced; otherwise they would be drawn in the new size or colour.
            Flush();
            stamp_ = OvalStamp(key.width, key.height, key.colour, key.outline, key.penWidth, key.penHeight);
            key_ = key;
        }
        if (stamp_) {
            at_.emplace_back(toPixel(node.Left - node.Width / 2.0), toPixel(node.Top - node.Height / 2.0));
            return;
        }
    }
    // Reached by nodes that are not plain and by circles too large for a stamp. Held marks go
    // first, since this node has to lie on top of them.
    Flush();
    node.goDraw(&g_);
}

void cNodeMarks::Flush() {
    // The guard empties the batch even when DrawPictureAt throws, so the Flush in the destructor
    // does not try the same marks again. It also drops stamp_, which makes the next plain mark
    // fetch its stamp anew.
    const auto done = qScopeGuard([this] {
        at_.clear();
        stamp_.reset();
    });
    if (!at_.empty()) {
        g_.DrawPictureAt(stamp_, at_);
    }
}

bool cNode::IsWithIn(int x, int y) {
    try {
        if (thePolygon) {
            return thePolygon->IsWithin(x, y);
        }
        if (Shape.compare(QLatin1String("bar"), Qt::CaseInsensitive) == 0) {
            // The sums are made in 64 bits so that a bar far off the chart cannot overflow int.
            // Both edges count: Left 10 and Width 5 take in x from 10 to 15.
            return Left <= x && qint64(x) <= qint64(Left) + Width && Top <= y && qint64(y) <= qint64(Top) + Height;
        }
        const double hw = Width / 2.0;
        const double hh = Height / 2.0;
        return Left - hw <= x && x <= Left + hw && Top - hh <= y && y <= Top + hh;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException"));
        return false;
    }
}

void cNode::Move(int x, int y) {
    GeometryChanged();
    try {
        if (thePolygon) {
            const double w = thePolygon->RightEdge() - thePolygon->LeftEdge();
            const double h = thePolygon->BottomEdge() - thePolygon->TopEdge();
            // The polygon is placed by its top-left corner: for x 50 and a polygon 10 wide this is
            // 49 - 5 = 44. It is moved before Left and Top are set, so a failure here leaves both
            // at their former values.
            thePolygon->MoveTo(toPixel((x - 1.0) - w / 2.0), toPixel((y - 1.0) - h / 2.0));
        }
        Left = x;
        Top = y;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException"));
    }
}

void cNode::Rotate(int angle) {
    VerticalAngle += angle;
    if (VerticalAngle >= 360) {
        VerticalAngle -= 360;
    }
    // The shape is turned by the increment, not by the new total: at 270, Rotate(180) stores 90
    // and still turns the outline by 180.
    RotateNode(angle);
}

void cNode::Rotate() {
    Rotate(90);
}

void cNode::RotateNode(int delta) {
    GeometryChanged();
    if (thePolygon) {
        thePolygon->RotateAroundCentre(delta);
    } else if (NodePict) {
        NodePict = RotateModules::RotatePicture(NodePict, delta);
    }
}

cNodePtr cNode::Clone() {
    try {
        // The copy gets its own outline before the constructor resizes it, so
        // this node's polygon is never changed by cloning.
        const goPolygonPtr polygon = thePolygon ? thePolygon->ClonePoly() : nullptr;
        auto copy = std::make_shared<cNode>(Text, XValue, YValue, Width, Height, Shape, polygon, goForeColor, NodePict,
                                            Transparent);
        // These assignments must follow the construction, because the constructor runs goInit and
        // ResetMarks and would wipe highlight, error bars and pie share. A field added to the node
        // has to be added here too, or clones lose it.
        copy->IsDraggable = IsDraggable;
        copy->goForeColor = goForeColor;
        copy->HasBackgroundColor = HasBackgroundColor;
        copy->HasGradient = HasGradient;
        copy->DrawOutline = DrawOutline;
        copy->DrawOutlineColour = DrawOutlineColour;
        copy->OutLinePatternString = OutLinePatternString;
        copy->Visible = Visible;
        copy->DebugMode = DebugMode;
        copy->CanDragVertical = CanDragVertical;
        copy->CanDragHorizontal = CanDragHorizontal;
        copy->IsResizeable = IsResizeable;
        copy->ScaleBackGroundPicture = ScaleBackGroundPicture;
        copy->BackGroundPicture = BackGroundPicture;
        copy->VerticalAngle = VerticalAngle;
        copy->TextFont = TextFont;
        copy->TextSize = TextSize;
        copy->SteepnessFactor = SteepnessFactor;
        // Left and Top are set directly, since Move would also reposition the cloned polygon.
        copy->Left = Left;
        copy->Top = Top;
        // The constructor took the size from the picture or polygon. Setting it again keeps a node
        // that was resized, say to 6 x 6 with a 16 x 16 picture, at 6 x 6 in the copy.
        copy->Height = Height;
        copy->Width = Width;
        copy->Transparent = Transparent;
        copy->DateX = DateX;
        copy->ErrorBarCapWidth = ErrorBarCapWidth;
        copy->Highlight = Highlight;
        copy->piePercentage = piePercentage;
        copy->ShowErrorBars = ShowErrorBars;
        copy->ZValue = ZValue;
        copy->XErrorLowerLimit = XErrorLowerLimit;
        copy->YErrorLowerLimit = YErrorLowerLimit;
        copy->XErrorUpperLimit = XErrorUpperLimit;
        copy->YErrorUpperLimit = YErrorUpperLimit;
        return copy;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException"));
        return nullptr;
    }
}

void cNode::Close() {
    GeometryChanged();
    try {
        cGraphObject::goInit();
        ResetMarks();
        BackGroundPicture.reset();
        Text.clear();
        XValue = 0;
        YValue = 0;
        // With no shape name, picture or polygon left, Draw finds no branch to take and paints no
        // mark.
        Shape.clear();
        NodePict.reset();
        Width = 0;
        Height = 0;
        Transparent = true;
        thePolygon.reset();
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error. ObjectException in cNode destructor"));
    }
}
