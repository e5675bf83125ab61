#pragma once
// The first-use tip balloons' window group, and closing every balloon with a
// fade.

#include "widgets/controls/WindowGroup.h"

#include <memory>

namespace TipsManager {

// The group of the tip balloons and the main window; none until the main
// window shows its tips.
extern std::shared_ptr<WindowGroup> TipsGroup;

// Fades every tip balloon of the application out (half a second), then, a
// second after the call, closes them all and empties TipsGroup. Never waits:
// the closing runs from a timer.
void CloseAllTipsWithFade();

// How long the fade and the wait before closing last.
inline constexpr int kFadeMs = 500;
inline constexpr int kCloseAfterMs = 1000;

} // namespace TipsManager
