#pragma once
// Small helpers the window classes of this area share: whether window
// animations run, changing one window flag without losing the window, and the
// fade-out of a closing window.

#include "runtime/Unhandled.h"

#include <Qt>
#include <exception>
#include <optional>

class QWidget;

namespace WindowSupport {

// True where windows can be animated: on a real display, not under the
// offscreen platform (tests), unless the application context says otherwise
// (runtime/AppContext.h).
bool AnimationsEnabled();

// Sets or clears one window flag. A visible window is shown again at the same
// place (changing flags hides a window).
void ChangeWindowFlag(QWidget* window, Qt::WindowType flag, bool on);

// Fades a copy of the window's look out over durationMs at its place, so the
// window itself can close at once: the caller never waits for the fade. Does
// nothing for a hidden window or without animations. The copy deletes itself.
void FadeOut(QWidget* window, int durationMs);

// Runs an event raised from Qt's event dispatch: an exception escaping the
// owner's handler goes to the unhandled-exception path, never into Qt.
template <class F> void Guarded(F&& body) {
    try {
        body();
    } catch (...) {
        Runtime::ReportUnhandled(std::current_exception());
    }
}

// The copy FadeOut shows while it fades, found by this object name.
inline constexpr const char* kFadeObjectName = "qv-fade-out";

} // namespace WindowSupport
