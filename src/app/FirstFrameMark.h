#pragma once
// The first frame told to whoever started the program, for the start-up
// benchmark, which times the start from outside the process also where
// nothing of the window can be read (the offscreen platform).
//
// When the environment names an open file descriptor in QV_FIRST_FRAME_FD,
// one byte is written to it once the first frame of the program's first main
// window (not a dialog) has been painted: its first paint event is queued
// after, so the byte goes when the whole window's paint and the flush of its
// backing store are done. The descriptor is closed then. The variable is
// taken out of the environment and the descriptor is not handed to programs
// started later. Without the variable nothing is installed.
//
// Header-only: the benchmark's plain Qt program marks its frame the same way.

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <fcntl.h>
#include <unistd.h>

namespace FirstFrameMark {

class Watch final : public QObject {
public:
    explicit Watch(int fd) : QObject(qApp), fd_(fd) {}
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->windowType() == Qt::Window) {
            seen_ = true;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] { Mark(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Mark() {
        const char byte = 'f';
        (void)!::write(fd_, &byte, 1);
        ::close(fd_);
        deleteLater();
    }
    int fd_;
    bool seen_ = false;
};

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
    qApp->installEventFilter(new Watch(fd));
}

} // namespace FirstFrameMark
