#pragma once
// The fixture of the tests that open windows: after each test every window it
// left open is closed at once and the event loop runs long enough to delete
// them, so the next test starts with none. A fixture that tears down more
// calls WindowsFixture::TearDown() before the rest (the application object,
// the menu bar and the stores outlive the windows that use them).

#include "TestSupport.h"

#include "widgets/base/Window.h"

#include <gtest/gtest.h>

namespace qvtest {

class WindowsFixture : public ::testing::Test {
protected:
    void TearDown() override {
        for (Window* w : Window::AllWindows()) {
            w->CloseWindowNow();
        }
        Pump(5);
    }
};

} // namespace qvtest
