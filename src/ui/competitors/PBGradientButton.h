#pragma once
// A push button drawn by the program: a rounded light-grey face with a
// vertical gradient, a one-pixel grey border (corners 12 x 12) and the caption
// in black, centred and shortened in the middle when it does not fit. Three
// faces (normal, pressed, disabled) are painted whenever Caption is set, at
// the control's size then; the base picture button shows the face of its
// state and raises Action on a click. A later change of size, TextFont or
// TextSize shows once the caption is set again.

#include "runtime/Picture.h"
#include "widgets/controls/canvasbutton.h"

class PBGradientButton : public canvasbutton {
    Q_OBJECT
public:
    explicit PBGradientButton(QWidget* parent = nullptr);

    QString TextFont = QStringLiteral("System");
    int TextSize = 10; // points; 0 for the platform's size

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);

    // The face colours (top and bottom of the gradient), &hRRGGBB.
    static constexpr quint32 kNormalTop = 0xFFFFFE, kNormalBottom = 0xBFBDBE;
    static constexpr quint32 kPressedTop = 0x848284, kPressedBottom = 0xA6A7A7;
    static constexpr quint32 kDisabledTop = 0xFEFEFE, kDisabledBottom = 0xD4D4D5;
    static constexpr quint32 kBorder = 0xA0A0A0;
    static constexpr int kCorner = 12;

    // One face as the button paints it (nullptr for a size below 1).
    static PicturePtr PaintFace(int width, int height, quint32 top, quint32 bottom, const QString& caption,
                                const QString& font, int size);

protected:
    void ButtonOpen() override;

private:
    void DrawNormal();
    void DrawDown();
    void DrawDisabled();
    QString mCaption;
};
