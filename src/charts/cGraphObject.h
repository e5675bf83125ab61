#pragma once
// The base of every chart object (axes, nodes, texts, the legend, curves, the
// rubber band, zoom-undo records, curve separators and the plot region): a
// rectangle in the chart's pixels with visibility, drag permissions, a
// background (flat colour, vertical gradient or picture), an optional outline,
// a label text, a default font and a back reference to the owning chart.
//
// goDraw paints what every object shares and calls the virtual Draw in the
// middle, where a subclass paints its own content. Drawing never throws: a
// failure inside goDraw (a subclass's Draw included) is reported to the chart
// error sink as "Exception in goDraw" and the caller goes on.
//
// Objects are shared (std::shared_ptr); BaseGP is a plain back pointer to the
// chart, which owns its objects. Everything runs on the GUI thread (or on a
// cooperative report-rendering fiber); nothing is locked.

#include "charts/ChartErrors.h"
#include "runtime/Picture.h"

#include <QString>
#include <memory>

class cPlotmark;

class cGraphObject {
public:
    cGraphObject() = default;
    // Sets the outline colour to black and the outline off, stores the bounds
    // (note the order left, top, width, height), then runs goInit.
    cGraphObject(int left, int top, int width, int height);
    virtual ~cGraphObject();
    cGraphObject(const cGraphObject&) = delete;
    cGraphObject& operator=(const cGraphObject&) = delete;

    // True when visible and Left <= x <= Left + Width, Top <= y <= Top + Height
    // (all four edges included).
    virtual bool IsWithIn(int x, int y);
    virtual void Move(int left, int top);
    // Draws the object (see the header comment); nothing when invisible.
    void goDraw(Graphics* g);
    virtual void resized(int width, int height);
    virtual void Position(int left, int top, int width, int height);
    // Assigns every default; bounds, Text, BaseGP and the gradient's end colour
    // and extra height keep their values.
    virtual void goInit();
    // The picture turned a quarter turn anticlockwise; nullptr for none.
    static PicturePtr RotatePicture(const PicturePtr& p);
    // The vertical gradient from goForeColor (row 0 of the surface) to
    // GradientEndColor (row Height + GradientHeightAddition), each row across
    // the whole surface. direction and mode are accepted and ignored.
    void DrawBackGroundGradient(Graphics* g, const QString& direction = QStringLiteral("up"), int mode = 1);

    // A count that grows whenever a chart object is moved or resized, or a
    // series' nodes are added, removed, reshaped or drawn: what a chart derives
    // from node boxes (its tip search) is current while the count is unchanged.
    // Code that assigns a node's box, shape or visibility directly calls
    // GeometryChanged (the chart's own layout and drawing do).
    static quint64 GeometryStamp() { return geometryStamp_; }
    static void GeometryChanged() { ++geometryStamp_; }

    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool DrawOutline = false;
    Charts::Color DrawOutlineColour = 0x000000;
    Charts::Color goForeColor = 0x000000;
    QString Text;
    QString OutLinePatternString;
    bool IsDraggable = false;
    bool Visible = false;
    bool DebugMode = false;
    bool CanDragVertical = false;
    bool CanDragHorizontal = false;
    bool IsResizeable = false;
    bool HasBackgroundColor = false;
    bool HasGradient = false;
    PicturePtr BackGroundPicture;
    bool ScaleBackGroundPicture = false;
    int VerticalAngle = 0;
    cPlotmark* BaseGP = nullptr;
    int TextSize = 0;
    QString TextFont;
    int SteepnessFactor = 0;
    Charts::Color GradientEndColor = 0x000000;
    int GradientHeightAddition = 0;

protected:
    static inline quint64 geometryStamp_ = 0;
    // The subclass's own content; the pen colour is goForeColor (or the
    // gradient's last row) when it is called.
    virtual void Draw(Graphics& g);
};

using cGraphObjectPtr = std::shared_ptr<cGraphObject>;
