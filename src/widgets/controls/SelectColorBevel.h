#pragma once
// A bevel button whose face shows one colour as a framed swatch (outer frame
// at 80 %, inner frame at 90 %, the colour inside) and which lets the user
// change the colour with the colour picker. Events: Action on every click
// (before the picker opens), Open, and ColorChanged after the user confirmed a
// different colour. SetColor and SetColorFromString raise nothing.

#include "runtime/Picture.h"

#include <QColor>
#include <QPushButton>
#include <functional>

class SelectColorBevel : public QPushButton {
    Q_OBJECT
public:
    explicit SelectColorBevel(QWidget* parent = nullptr);
    ~SelectColorBevel() override;

    // Raises Open and draws the first swatch (done on the first show when
    // nobody did it earlier).
    void OpenControl();

    QColor GetColor() const { return ButtonColor; }
    void SetColor(const QColor& colour);
    // "&hRRGGBB".
    QString GetColorAsString() const;
    QString GetHTMLColor() const { return GetColorAsString(); }
    // Takes "&hRRGGBB" or "#RRGGBB" (hexadecimal digits of either case); any
    // other text keeps the colour as it was. Answers whether it was taken.
    bool SetColorFromString(const QString& text);

    // Multiplies each component by percent, the fraction dropped.
    static void DarkenColorByPercent(double percent, QColor& colour);

    // The swatch picture (nullptr until drawn, or when the button is too small).
    PicturePtr SwatchPicture() const { return Scrap; }

    std::function<void()> OnAction, OnOpen, OnColorChanged;

protected:
    virtual void Action();
    virtual void Open();
    virtual void ColorChanged();

    void DisplayColorRect();
    void CheckScrap();
    PicturePtr SaveTempPicture(const PicturePtr& p) { return p; }

    void showEvent(QShowEvent* e) override;

    QColor ButtonColor = QColor(0, 0, 0);
    PicturePtr Scrap;

private:
    void Clicked();
    bool opened_ = false;
};
