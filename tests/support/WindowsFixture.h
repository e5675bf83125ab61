#pragma once
// The fixture of the tests that open windows: after each test every window it
// left open is closed at once and the event loop runs long enough to delete
// them, so the next test starts with none; then its session ends (Session.h),
// putting back what the test set process-wide. A fixture that tears down more
// calls WindowsFixture::TearDown() first.

#include "Session.h"

#include <gtest/gtest.h>

namespace qvtest {

class WindowsFixture : public ::testing::Test {
protected:
    void TearDown() override {
        CloseWindows();
        session.End();
    }
    Session session;
};

} // namespace qvtest
