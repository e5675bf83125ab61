/*
 * Sets up the frame and the text labels of the crash windows from plain parameters.
 */
#include "ui/crash/CrashWindowParts.h"

#include "widgets/base/Window.h"

#include <QLabel>

namespace CrashWindowParts {

void SetFixedModalFrame(Window* window, const QString& title, int width, int height) {
    window->SetTitle(title);
    window->Frame = Window::FrameMovableModal;
    window->MinimizeButton = false;
    window->ZoomIcon = false;
    window->SetSize(width, height);
    // Equal minimum and maximum pin the size; the limits are applied once all four are set.
    window->MinWidth = window->MaxWidth = width;
    window->MinHeight = window->MaxHeight = height;
    window->ApplySizeLimits();
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int style) {
    auto* label = new QLabel(text, parent);
    // By default QLabel guesses the format and could render text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap((style & Wrapping) != 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = label->font();
    f.setBold((style & Bold) != 0);
    if (style & Small) {
        // Scales the inherited size, so 10 points become 8.5.
        f.setPointSizeF(f.pointSizeF() * 0.85);
    }
    label->setFont(f);
    return label;
}

} // namespace CrashWindowParts
