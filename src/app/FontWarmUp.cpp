#include "app/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() : thread_([this] { Run(); }) {}

FontWarmUp::~FontWarmUp() {
    Finish();
}

void FontWarmUp::Run() {
    FcInit();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return step_ != Step::Waiting; });
    if (step_ == Step::Ready) {
        lock.unlock();
        QFontDatabase::families();
    }
}

void FontWarmUp::ApplicationReady() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (step_ == Step::Waiting) {
            step_ = Step::Ready;
        }
    }
    changed_.notify_all();
}

void FontWarmUp::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        step_ = Step::Finished;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}
