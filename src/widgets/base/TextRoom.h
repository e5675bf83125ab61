#pragma once
// Room for the texts of controls placed at absolute positions. The windows
// are drawn for the platform font at its usual size; a larger font or a
// longer language makes captions wider than their controls. Reflow grows
// each control whose text does not fit to the size its text needs and makes
// room for it, so the window keeps its look where everything fits:
//  - a label, button, check box or radio button on one line grows wider (a
//    right-aligned label first to its left, into free room), a word-wrapped
//    label grows taller;
//  - the controls to the right of a grown control, in its band, move right by
//    as much, and those below it, in its column, move down; a wide field that
//    the push reaches gives up room instead, as long as it keeps half its
//    width;
//  - a plain container (a page, a frame) is reflowed inside first and grows as
//    its contents did.
// Controls hidden on purpose are left alone; those beyond the container's
// edge (shown once the window grows) move along without growing it. The answer is how much wider and
// taller the container must be to hold everything with its old margins;
// growing it is the caller's part (Window::FitTexts). Main thread.

#include <QSize>

class QWidget;

namespace TextRoom {

// How much larger a control must be for its text to fit (0x0 when it fits
// or has no text of its own).
QSize Shortfall(const QWidget* control);

// Grows what does not fit among the container's controls and moves the
// others out of the way; answers the growth the container needs.
QSize Reflow(QWidget* container);

} // namespace TextRoom
