// Large values let go of on a worker thread: the caller's is left empty at
// once, and every element is destroyed on another thread than the caller's.

#include "runtime/Release.h"

#include "TestSupport.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Counted {
    static std::atomic<int> onCaller;
    static std::atomic<int> elsewhere;
    static Qt::HANDLE caller;
    bool live = true;
    Counted() = default;
    Counted(Counted&& other) noexcept { other.live = false; }
    Counted& operator=(Counted&&) = delete;
    ~Counted() {
        if (live) {
            (QThread::currentThreadId() == caller ? onCaller : elsewhere)++;
        }
    }
};
std::atomic<int> Counted::onCaller{0};
std::atomic<int> Counted::elsewhere{0};
Qt::HANDLE Counted::caller = nullptr;

} // namespace

TEST(Release, TheValueIsLeftEmptyAndFreedOnAWorkerThread) {
    Counted::caller = QThread::currentThreadId();
    std::vector<Counted> values(100000);
    Release::OnWorker(values);
    EXPECT_TRUE(values.empty());
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(qvtest::kHangMs));
    EXPECT_EQ(Counted::elsewhere.load(), 100000);
    EXPECT_EQ(Counted::onCaller.load(), 0);
    // The emptied value serves again.
    values.resize(3);
    EXPECT_EQ(values.size(), 3u);
}
