#pragma once
// Readies what the main window's first paint needs on a thread of its own
// while the start-up goes on: the system's fonts and the image formats.
//
// Made first thing in main(), before the application object: the thread
// reads fontconfig's configuration at once (its files are parsed once per
// process, thousands of lines of XML on a usual desktop), then, once
// ApplicationReady() says the application object exists, fills Qt's font
// database and loads the image-format plugins by reading a small PNG, both of
// which the first text and the first icon would otherwise do on the main
// thread. The libraries are thread-safe there: fontconfig keeps the first
// configuration made, and Qt fills its font database and loads each plugin
// once, under its own locks, so a main thread that gets there first simply
// waits or does the work itself.
//
// Finish() waits for the thread; call it before the application object goes
// (Qt's font database destroys the configuration then). The destructor
// finishes as well, for the roads that skip Finish().

#include <condition_variable>
#include <mutex>
#include <thread>

class StartupWarmUp {
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // The application object has been made: the font database may be filled.
    void ApplicationReady();
    void Finish();

private:
    enum class Step { Waiting, Ready, Finished };
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    Step step_ = Step::Waiting;
    std::thread thread_;
};
