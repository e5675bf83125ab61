// What waits for the first frame (the lock's mark onto the disk, the start-up
// benchmark's byte) runs once a main window's first frame has been painted,
// in the order asked; a dialog's frame does not count, and what is asked
// after a frame waits for the next one.

#include "TestSupport.h"

#include "app/FirstFrameMark.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

template <typename Base> class Painted : public Base {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

TEST(FirstFrame, WhatWaitsRunsAfterTheMainWindowsPaintInTheOrderAsked) {
    std::vector<int> ran;
    Painted<QDialog> dialog;
    Painted<QWidget> window;
    window.resize(240, 120);
    int paintsSeenByFirst = -1;
    FirstFrameMark::AfterFirstFrame([&] {
        ran.push_back(1);
        paintsSeenByFirst = window.paints;
    });
    FirstFrameMark::AfterFirstFrame([&] { ran.push_back(2); });

    dialog.show();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return dialog.paints > 0; }));
    // Whatever the dialog's paint queued has been delivered by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.empty()) << "a dialog's frame counted as the first frame";

    window.show();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(paintsSeenByFirst, 1) << "ran before the window's first paint was over";

    // Asked once the frame is over: it waits for the next one.
    FirstFrameMark::AfterFirstFrame([&] { ran.push_back(3); });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 2u);
    window.update();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran.back(), 3);
}
