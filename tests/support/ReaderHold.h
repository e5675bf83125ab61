#pragma once
// Holds a results reader inside its statement: given as the reader's progress
// hook (ResultsStream::SetProgressHook, ResultsPane::Hooks::readerProgress),
// it keeps the first thread that calls it after Arm() waiting there until
// Release(), and notes in order what the reader and the test did meanwhile.
// Other threads (the readers of later views) pass at once. Shared (held by
// each hook's copy), so a reader let go after the test still finds it.
//
// Header-only so that any test target can use it without linking more.

#include "TestSupport.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace qvtest {

class ReaderHold {
public:
    static std::shared_ptr<ReaderHold> Make() { return std::make_shared<ReaderHold>(); }

    // The next thread to call Progress is held.
    void Arm() {
        const std::lock_guard<std::mutex> guard(lock_);
        armed_ = true;
        released_ = false;
        held_ = std::thread::id();
    }

    // The hook, on the reader's thread.
    void Progress() {
        std::unique_lock<std::mutex> guard(lock_);
        if (armed_) {
            armed_ = false;
            held_ = std::this_thread::get_id();
            events_ << QStringLiteral("reader held");
            changed_.notify_all();
        }
        if (held_ != std::this_thread::get_id() || released_) {
            return;
        }
        if (!changed_.wait_for(guard, std::chrono::milliseconds(kHangMs), [this] { return released_; })) {
            events_ << QStringLiteral("hold timed out");
            released_ = true;
        }
    }

    // Runs the event loop until a reader is held.
    bool WaitHeld() {
        return WaitUntil([this] {
            const std::lock_guard<std::mutex> guard(lock_);
            return held_ != std::thread::id();
        });
    }

    void Release() {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!released_) {
            released_ = true;
            events_ << QStringLiteral("reader released");
        }
        changed_.notify_all();
    }

    void Note(const QString& event) {
        const std::lock_guard<std::mutex> guard(lock_);
        events_ << event;
    }

    QStringList Events() const {
        const std::lock_guard<std::mutex> guard(lock_);
        return events_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool released_ = false;
    std::thread::id held_;
    QStringList events_;
};

} // namespace qvtest
