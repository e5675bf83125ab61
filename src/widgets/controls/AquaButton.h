#pragma once
// A push button drawn by the program: a flat face in the background colour, a
// white gloss over its upper half, a centred caption with a white shadow, a
// one-pixel frame, a dark veil while pressed and grey text while disabled.
// States: 0 normal, 1 pressed, 2 disabled. A click released inside raises
// Action; Push raises it from code.

#include "runtime/Picture.h"
#include "widgets/controls/DoubleBufferCanvas.h"

#include <QColor>
#include <functional>

class AquaButton : public DoubleBufferCanvas {
    Q_OBJECT
public:
    explicit AquaButton(QWidget* parent = nullptr);

    QString TextFont;
    int TextSize = 0;

    QString Caption() const { return pCaption; }
    // Repaints when the text changes (letter case included).
    void SetCaption(const QString& caption);
    QColor BackgroundColor() const { return pBGColor; }
    void SetBackgroundColor(const QColor& colour);
    // True unless disabled; setting always repaints.
    bool GetIsEnabled() const { return pState != 2; }
    void SetIsEnabled(bool enabled);
    int State() const { return pState; }

    // Raises Action at once, whatever the state.
    void Push();

    std::function<void()> OnAction;

    // A width x height picture holding a vertical gradient from start (top row)
    // towards end (bottom); nullptr when the size cannot be made.
    static PicturePtr CreateGradient(int width, int height, const QColor& start, const QColor& end);

protected:
    virtual void Action();
    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;

private:
    void SetState(int state);
    bool Inside(int x, int y) const;

    QString pCaption;
    QColor pBGColor = QColor(235, 235, 235);
    int pState = 0;
};
