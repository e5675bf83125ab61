#pragma once
// The dark, capsule-shaped push button of the floating panels, with a white
// bold caption. Each write of Caption renders its three pictures at the
// button's size and font of that moment (normal: dark and nearly opaque;
// pressed: light and opaque; disabled: light at 40 % opacity) and hands them to
// the picture button underneath, which shows the one of its state; a resize
// renders them again at the new size, so a caption set before the button was
// placed is not drawn at another size. The button reacts to the mouse from the
// start; its owner gets no Open.

#include "widgets/controls/canvasbutton.h"

class FWPushbutton : public canvasbutton {
    Q_OBJECT
public:
    explicit FWPushbutton(QWidget* parent = nullptr);
    ~FWPushbutton() override;

    QString TextFont = QStringLiteral("System");
    int TextSize = 10; // 0: the font's standard size

    QString Caption() const { return mCaption; }
    // Stores the caption, renders the pressed, normal and disabled pictures and
    // shows the one of the current state (also when the caption is unchanged).
    void SetCaption(const QString& caption);

protected:
    void ButtonOpen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Look {
        quint32 start, end, border, maskGrey;
        int widthLess;
    };
    // The picture of one look; nullptr when it cannot be made.
    PicturePtr Render(const Look& look) const;
    void DrawNormal();
    void DrawDown();
    void DrawDisabled();

    QString mCaption;
};
