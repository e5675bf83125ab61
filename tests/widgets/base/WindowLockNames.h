#pragma once
// Short names of a window's edge locks for the layout tables of the tests.

#include "widgets/base/Window.h"

namespace lock_names {
inline constexpr int L = Window::LockLeft;
inline constexpr int T = Window::LockTop;
inline constexpr int R = Window::LockRight;
inline constexpr int B = Window::LockBottom;
} // namespace lock_names
