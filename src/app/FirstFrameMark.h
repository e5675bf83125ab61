#pragma once
// What waits for the program's first frame: the first frame of its first main
// window (not a dialog) painted, and the flush of its backing store done.
//
// AfterFirstFrame runs a function then: the watch sees the window's first
// paint event and queues the functions asked of it behind it, in the order
// asked, so they run once the whole window's paint and the flush are over.
//
// Install tells that moment to whoever started the program, for the start-up
// benchmark, which times the start from outside the process also where
// nothing of the window can be read (the offscreen platform). When the
// environment names an open file descriptor in QV_FIRST_FRAME_FD, one byte is
// written to it after the first frame and the descriptor is closed. The
// variable is taken out of the environment and the descriptor is not handed
// to programs started later. Without the variable nothing is installed.
//
// Header-only: the benchmark's plain Qt program marks its frame the same way.

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace FirstFrameMark {

class Watch final : public QObject {
public:
    Watch() : QObject(qApp) { qApp->installEventFilter(this); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The watch waiting for the next first frame, made when none is.
    static Watch* Waiting() {
        static QPointer<Watch> waiting;
        if (!waiting || waiting->seen_) {
            waiting = new Watch;
        }
        return waiting;
    }
    void Then(std::function<void()> then) { then_.push_back(std::move(then)); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->windowType() == Qt::Window) {
            seen_ = true;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    for (const std::function<void()>& then : then_) {
                        then();
                    }
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Run in the order asked.
    std::vector<std::function<void()>> then_;
    bool seen_ = false;
};

// Runs `then` once after the next first frame of a main window (call it
// before that window's first paint), after those asked before it.
inline void AfterFirstFrame(std::function<void()> then) {
    Watch::Waiting()->Then(std::move(then));
}

// Called once the application object exists.
inline void Install() {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("QV_FIRST_FRAME_FD", &ok);
    if (!ok) {
        return;
    }
    qunsetenv("QV_FIRST_FRAME_FD");
    if (fd < 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
        return; // not an open descriptor
    }
    AfterFirstFrame([fd] {
        const char byte = 'f';
        (void)!::write(fd, &byte, 1);
        ::close(fd);
    });
}

} // namespace FirstFrameMark
