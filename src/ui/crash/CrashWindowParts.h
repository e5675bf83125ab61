#pragma once
// What the two crash windows share: a fixed-size movable modal frame without
// close, minimise or zoom button, and their plain-text info labels.

#include <QString>

class QLabel;
class QWidget;
class Window;

namespace CrashWindowParts {

void SetFixedModalFrame(Window* window, const QString& title, int width, int height);

enum LabelStyle { Bold = 1, Small = 2, Wrapping = 4 };
QLabel* MakeLabel(const QString& text, QWidget* parent, int style);

} // namespace CrashWindowParts
