/*
 * Draws a colour swatch as the button's icon and lets a click replace the colour through a dialog.
 * SetColor stores the colour and redraws through DisplayColorRect, which paints into Scrap, a
 * picture that CheckScrap keeps between draws and fits to the button. Clicked runs the user's path
 * in a fixed order: Action, dialog, SetColor, ColorChanged.
 */
#include "widgets/controls/SelectColorBevel.h"

#include "widgets/base/StandardDialogs.h"

#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

SelectColorBevel::SelectColorBevel(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { Clicked(); });
}

SelectColorBevel::~SelectColorBevel() = default;

void SelectColorBevel::OpenControl() {
    if (opened_) {
        return;
    }
    opened_ = true;
    // Open runs before the swatch is drawn, so a colour set by its handler is the one first shown.
    Open();
    DisplayColorRect();
}

void SelectColorBevel::showEvent(QShowEvent* e) {
    OpenControl();
    QPushButton::showEvent(e);
}

void SelectColorBevel::SetColor(const QColor& colour) {
    // Rebuilding the colour from its three components drops any alpha, so the stored colour is
    // opaque.
    ButtonColor = QColor(colour.red(), colour.green(), colour.blue());
    DisplayColorRect();
}

QString SelectColorBevel::GetColorAsString() const {
    return QString::asprintf("&h%02X%02X%02X", ButtonColor.red(), ButtonColor.green(), ButtonColor.blue());
}

bool SelectColorBevel::SetColorFromString(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(?:&[hH]|#)([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) {
        return false;
    }
    SetColor(
        QColor(m.captured(1).toInt(nullptr, 16), m.captured(2).toInt(nullptr, 16), m.captured(3).toInt(nullptr, 16)));
    return true;
}

void SelectColorBevel::DarkenColorByPercent(double percent, QColor& colour) {
    // percent is a fraction, not a number up to 100: 255 at 0.9 is 229.5 and becomes 229.
    colour = QColor(int(colour.red() * percent), int(colour.green() * percent), int(colour.blue() * percent));
}

void SelectColorBevel::CheckScrap() {
    // A button of 40 by 30 gets a swatch of 28 by 18. The picture is made anew only when that size
    // changes, and is otherwise cleared and reused.
    const int w = width() - 12;
    const int h = height() - 12;
    if (!Scrap || Scrap->Width() != w || Scrap->Height() != h) {
        Scrap = Picture::Create(w, h, 32);
    }
    if (Scrap) {
        Scrap->Graphics()->ClearRect(0, 0, Scrap->Width(), Scrap->Height());
    }
}

void SelectColorBevel::DisplayColorRect() {
    setText(QString());
    CheckScrap();
    if (!Scrap) {
        // No room for a swatch on so small a button.
        setIcon(QIcon());
        return;
    }
    const int w = Scrap->Width();
    const int h = Scrap->Height();
    Graphics* g = Scrap->Graphics();
    QColor c = ButtonColor;
    DarkenColorByPercent(0.8, c);
    g->SetForeColor(c);
    g->FillRect(0, 0, w, h);
    // Start again from the full colour: darkening the outer frame's colour further would give 0.72
    // of it, not 0.9.
    c = ButtonColor;
    DarkenColorByPercent(0.9, c);
    g->SetForeColor(c);
    g->FillRect(1, 1, w - 2, h - 2);
    g->SetForeColor(ButtonColor);
    g->FillRect(2, 2, w - 4, h - 4);
    const PicturePtr icon = SaveTempPicture(Scrap);
    setIconSize(QSize(w, h));
    setIcon(QIcon(QPixmap::fromImage(icon->Image())));
    update();
}

void SelectColorBevel::Clicked() {
    Action();
    // A click arrives after the button has come up, so it is pushed down again and painted at once
    // to look pressed while the dialog is open.
    setDown(true);
    repaint();
    const std::optional<QColor> chosen = Dialogs::ChooseColor(GetColor(), QString(), this);
    // A cancelled dialog gives no value, and rgb() leaves alpha out of the comparison. SetColor
    // comes before ColorChanged so that the handler reads the new colour.
    if (chosen && chosen->rgb() != GetColor().rgb()) {
        SetColor(*chosen);
        ColorChanged();
    }
    setDown(false);
}

void SelectColorBevel::Action() {
    if (OnAction) {
        OnAction();
    }
}
void SelectColorBevel::Open() {
    if (OnOpen) {
        OnOpen();
    }
}
void SelectColorBevel::ColorChanged() {
    if (OnColorChanged) {
        OnColorChanged();
    }
}
