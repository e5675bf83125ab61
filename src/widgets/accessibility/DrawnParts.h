#pragma once
// The pressable parts of the controls that draw themselves: a picture or bevel
// button is one part, a bar (the action bar under a list, the view bar, the
// add/remove pair, a list's heading row) one part per button it draws. A part
// is named from its caption, else the control's accessible name or tool-tip,
// and pressed as a click at its centre would press it, so that a screen
// reader's press and a key press take the very path of the mouse.

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

struct DrawnPart {
    QString name;
    QString description;
    // In the control's coordinates.
    QRect rect;
    QAccessible::Role role = QAccessible::Button;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool pressed = false;
    bool hasPopup = false;
};

// A control that draws parts beyond those of the known controls (a pane with
// a message and a button) says what its last paint drew; its parts are read
// as the children of a pane and pressed as a click at their centre.
class DrawnPartsSource {
public:
    virtual ~DrawnPartsSource() = default;
    virtual QList<DrawnPart> PaintedParts() const = 0;
};
Q_DECLARE_INTERFACE(DrawnPartsSource, "org.quorvane.DrawnPartsSource")

namespace DrawnParts {
// True for a control drawn by the program that the user presses.
bool Known(const QWidget* control);
// True for a bar whose parts are separate buttons (else the control is one),
// and for a DrawnPartsSource.
bool IsBar(const QWidget* control);
// True for a DrawnPartsSource, read as a pane rather than a tool bar.
bool IsPane(const QWidget* control);
// The control's parts, left to right (empty for a control not Known).
QList<DrawnPart> Of(const QWidget* control);
// Presses the part at index as a click at its centre does; nothing for an
// index outside the parts or a disabled part.
void Press(QWidget* control, int index);
// The text spoken for the control as a whole.
QString ControlName(const QWidget* control);
} // namespace DrawnParts
