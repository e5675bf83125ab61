#pragma once
// A horizontal bar with a vertical gradient background and a line along its
// bottom edge, holding a row of segments (GradientButton) from left to right:
// 10 pixels margin, 5 pixels between segments, and a flexible gap that pushes
// the segments after it to the right end. The segment under the mouse shows
// its hover look, a held or pressed one its pressed look. A click released
// over the segment it began on raises ShowPopup (popup segments) or
// ButtonAction; a disabled segment is neither pressed nor reported.

#include "widgets/controls/DoubleBufferCanvas.h"
#include "widgets/controls/GradientButton.h"

#include <QVector>
#include <functional>
#include <memory>

using GradientButtonPtr = std::shared_ptr<GradientButton>;

class GradientCanvas : public DoubleBufferCanvas {
    Q_OBJECT
public:
    explicit GradientCanvas(QWidget* parent = nullptr);
    ~GradientCanvas() override;

    quint32 StartColor = 0xCBD2DD;
    quint32 EndColor = 0xB8C1D0;
    quint32 TopColor = 0x9D9D9D;
    int TextSize = 12;
    QString TextFont = QStringLiteral("System");

    // Owner handlers.
    std::function<void(GradientButton* button, int index)> OnButtonAction;
    std::function<void(GradientButton* button)> OnShowPopup;

    // Appends a segment at the right end and asks for a repaint.
    void AddButton(GradientButtonPtr button);
    // Draws the background and every segment into g.
    void RedrawBar(Graphics& g);
    // The segment whose zone holds the point (control coordinates); -1 when none.
    int IsOnButton(int x, int y) const;
    // The segment at the index; nullptr when out of range.
    GradientButton* Button(int index) const;
    // Presses a segment from code: State 2, then ButtonAction (also for a popup
    // segment). Out of range: nothing.
    void Pressbutton(int index);
    // State 2 (on) or 0 (off) for the segment at the index, then a repaint.
    void SetValue(int index, bool on);
    int Count() const { return int(Buttons.size()); }
    // The first segment whose Tag, as text, equals the tag ignoring case.
    GradientButton* GetButtonByTag(const QString& tag) const;
    // Its index; -1 when no segment carries the tag.
    int GetButtonIndexByTag(const QString& tag) const;
    // Caption of the first pressed segment; empty when none.
    QString GetSelectedButtonCaption() const;
    // The segment under the mouse (-1 for none).
    int HoveredButton() const { return ButtonOver; }

    // The handlers of the mouse, public so that a window can forward to them.
    bool MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseExit() override;

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    virtual void ButtonAction(GradientButton* button, int index);
    virtual void ShowPopup(GradientButton* button);

private:
    int GetTotalWidthOfButtonsFromButton(int first) const;

    QVector<GradientButtonPtr> Buttons;
    int ButtonOver = -1;
    int ButtonDown = -1;
    PicturePtr backpic;
};
