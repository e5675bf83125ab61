#pragma once
// Help tags: a small tool-tip window with a text at a point of the screen, for
// the help texts of list cells and toolbar buttons under the mouse.

#include <QString>

namespace HelpTags {

// Shows the text at the global screen point x, y, replacing a tag that is
// showing; the tag hides by itself after a while. The text is shown as plain
// text.
void ShowTag(int x, int y, const QString& text);
// Hides the tag that is showing (nothing happens when none is).
void HideTag();

} // namespace HelpTags
