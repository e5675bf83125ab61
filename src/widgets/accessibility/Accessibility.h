#pragma once
// Makes the drawn controls speak to screen readers and answer the keyboard:
// installs the one factory of their accessibility interfaces (lists, drawn
// buttons and bars, charts) and the keys of the drawn buttons. Called once at
// start, before the first window opens; the interfaces themselves are made
// only when a screen reader asks about a control.

namespace Accessibility {
void Install();
} // namespace Accessibility
