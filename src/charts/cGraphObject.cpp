/*
 * Keeps the rectangle of a chart object and paints the frame that its subclasses draw into. goDraw
 * remembers the context's colour, font, size and underline, paints background and picture, lets
 * the virtual Draw add its content, adds the outline and then puts the context back for the next
 * object. Moving and resizing go through methods that also raise the shared geometry count, which
 * tells a chart that positions it has derived are out of date.
 */
#include "charts/cGraphObject.h"

#include "runtime/mGraphics.h"

cGraphObject::cGraphObject(int left, int top, int width, int height) {
    DrawOutlineColour = 0x000000;
    DrawOutline = false;
    Left = left;
    Top = top;
    Height = height;
    Width = width;
    // goInit is not virtual-dispatched from a base constructor in C++; the
    // defaults it sets are the same for every class, and subclasses that add
    // their own run them after this.
    cGraphObject::goInit();
}

cGraphObject::~cGraphObject() = default;

void cGraphObject::goInit() {
    IsDraggable = false;
    goForeColor = 0xFFFFFF;
    HasBackgroundColor = false;
    HasGradient = false;
    DrawOutline = false;
    DrawOutlineColour = 0x000000;
    OutLinePatternString.clear();
    Visible = true;
    DebugMode = false;
    CanDragVertical = true;
    CanDragHorizontal = true;
    IsResizeable = true;
    ScaleBackGroundPicture = false;
    BackGroundPicture.reset();
    VerticalAngle = 0;
    TextSize = 10;
    TextFont = QStringLiteral("System");
    SteepnessFactor = 300;
}

bool cGraphObject::IsWithIn(int x, int y) {
    if (!Visible) {
        return false;
    }
    // Added in 64 bits, because a far-off Left plus a large Width can pass the range of int and
    // would wrap round to a negative edge.
    const qint64 right = qint64(Left) + Width;
    const qint64 bottom = qint64(Top) + Height;
    return Left <= x && x <= right && Top <= y && y <= bottom;
}

void cGraphObject::Move(int left, int top) {
    GeometryChanged();
    Left = left;
    Top = top;
}

void cGraphObject::resized(int width, int height) {
    GeometryChanged();
    Width = width;
    Height = height;
}

void cGraphObject::Position(int left, int top, int width, int height) {
    GeometryChanged();
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void cGraphObject::Draw(Graphics&) {}

void cGraphObject::goDraw(Graphics* g) {
    if (!Visible || !g) {
        return;
    }
    try {
        const QColor savedColour = g->ForeColor();
        const QString savedFont = g->TextFont();
        const int savedSize = Charts::toPixel(g->TextSize());
        const bool savedUnderline = g->Underline();

        g->SetForeColor(goForeColor);
        if (HasBackgroundColor) {
            if (HasGradient) {
                DrawBackGroundGradient(g, QStringLiteral("up"), 1);
            } else {
                g->FillRect(Left, Top, Width, Height);
            }
        }
        if (BackGroundPicture) {
            if (ScaleBackGroundPicture) {
                g->DrawPicture(BackGroundPicture, Left, Top, Width, Height);
            } else {
                // Cut to the rectangle at the picture's own size.
                const int w = qMin(Width, BackGroundPicture->Width());
                const int h = qMin(Height, BackGroundPicture->Height());
                // An object or picture without any extent leaves nothing to cut out.
                if (w > 0 && h > 0) {
                    g->DrawPicture(BackGroundPicture, Left, Top, w, h, 0, 0, w, h);
                }
            }
        }
        Draw(*g);
        // This switches the object's own flag on, so the outline stays after DebugMode is turned
        // off, until DrawOutline is cleared again.
        if (DebugMode) {
            DrawOutline = true;
        }
        // Comes after Draw so that the content cannot paint over the outline.
        if (DrawOutline && Width > 0 && Height > 0) {
            g->SetForeColor(DrawOutlineColour);
            g->DrawRect(Left, Top, Width, Height);
        }
        // Only what changed is set back: setting a font drops the context's
        // cached font and metrics.
        g->SetForeColor(savedColour);
        if (g->TextFont() != savedFont) {
            g->SetTextFont(savedFont);
        }
        if (g->TextSize() != savedSize) {
            g->SetTextSize(savedSize);
        }
        if (g->Underline() != savedUnderline) {
            g->SetUnderline(savedUnderline);
        }
    } catch (const ThreadKilled&) {
        // ThreadKilled is the signal that ends a thread, not a drawing error, so it must travel on
        // to whoever runs the thread.
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Exception in goDraw"));
    }
}

void cGraphObject::DrawBackGroundGradient(Graphics* g, const QString&, int) {
    if (!g) {
        return;
    }
    try {
        const qint64 n64 = qint64(Height) + GradientHeightAddition;
        // The sum is made in 64 bits and bounded before it is narrowed, so an extreme height can
        // neither overflow nor ask for an endless run of rows.
        const int n = int(qBound<qint64>(-1, n64, qint64(Charts::kPixelLimit)));
        mGraphics::gradient(*g, -1, g->Width(), 0, n, goForeColor, GradientEndColor);
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Exception in DrawBackGroundGradient"));
    }
}

PicturePtr cGraphObject::RotatePicture(const PicturePtr& p) {
    if (!p) {
        return nullptr;
    }
    const int w = p->Width();
    const int h = p->Height();
    // Width and height change places: a picture of 80 by 20 becomes 20 by 80.
    PicturePtr out = Picture::Create(h, w, 32);
    if (!out) {
        return nullptr;
    }
    const QImage src = p->Image();
    QImage& dst = out->RawImage();
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < h; ++x) {
            // The source's right-hand column becomes the top row. With a width of 80, target (0,
            // 0) reads source (79, 0) and target (0, 79) reads source (0, 0), so the top left
            // corner ends at the bottom left.
            dst.setPixel(x, y, src.pixel(w - 1 - y, x));
        }
    }
    return out;
}
