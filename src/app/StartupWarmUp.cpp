/*
 * Does fontconfig's set-up at once on a second thread, which then waits on changed_ until step_,
 * guarded by mutex_, leaves Waiting; Ready sends it on to the image plugins and the font database,
 * Finished ends it.
 */
#include "app/StartupWarmUp.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <fontconfig/fontconfig.h>

StartupWarmUp::StartupWarmUp() : thread_([this] { Run(); }) {}

StartupWarmUp::~StartupWarmUp() {
    Finish();
}

void StartupWarmUp::Run() {
    FcInit();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return step_ != Step::Waiting; });
    if (step_ == Step::Ready) {
        lock.unlock();
        // The toolbar's icons come first: PNG files read by format name, for
        // which Qt asks every image-format plugin whether it reads them.
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        QImage(1, 1, QImage::Format_ARGB32).save(&out, "png");
        QBuffer in(&png);
        in.open(QIODevice::ReadOnly);
        QImageReader(&in, "png").read();
        QFontDatabase::families();
    }
}

void StartupWarmUp::ApplicationReady() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (step_ == Step::Waiting) {
            step_ = Step::Ready;
        }
    }
    changed_.notify_all();
}

void StartupWarmUp::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Overwrites Ready as well: a thread still in FcInit() at this moment finds Finished and
        // leaves out the Qt part, so the join below waits for less.
        step_ = Step::Finished;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}
