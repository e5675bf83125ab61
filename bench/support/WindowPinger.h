#pragma once
// WindowPinger: how long the program's event loop stands still, as the
// desktop sees it. A separate process (qv_window_ping) sends a top-level
// window _NET_WM_PING messages one after another and notes when each was
// answered; the toolkit answers from its event loop, so a ping's round trip
// is at least as long as what held the loop while it waited. On X11 only
// (Available() is false offscreen or without the tool).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

class WindowPinger {
public:
    struct Ping {
        qint64 sent = 0;     // CLOCK_MONOTONIC nanoseconds
        qint64 answered = 0; // 0: no answer came
    };

    // Nanoseconds on the clock the pings are noted with.
    static qint64 Now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    static bool Available() {
#ifdef QV_WINDOW_PING
        return QGuiApplication::platformName() == QLatin1String("xcb");
#else
        return false;
#endif
    }

    // Starts pinging the window; false when that is not possible or the first
    // answer did not come within `waitMs` (the event loop turns meanwhile).
    bool Start(const QWindow* window, int waitMs = 10000) {
#ifdef QV_WINDOW_PING
        if (!Available() || !window) {
            return false;
        }
        process_.start(QStringLiteral(QV_WINDOW_PING), {QString::number(window->winId())});
        QElapsedTimer wait;
        wait.start();
        while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && wait.elapsed() < waitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return process_.canReadLine() && process_.readLine().trimmed() == "ready";
#else
        Q_UNUSED(window);
        Q_UNUSED(waitMs);
        return false;
#endif
    }

    // Stops pinging; every ping sent since Start.
    std::vector<Ping> Stop() {
        std::vector<Ping> pings;
        if (process_.state() == QProcess::NotRunning) {
            return pings;
        }
        process_.closeWriteChannel();
        process_.waitForFinished(-1);
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() == 2) {
                pings.push_back({fields[0].toLongLong(), fields[1].toLongLong()});
            }
        }
        return pings;
    }

    // The longest round trip, in milliseconds, of the pings that were waiting
    // at some moment between `from` and `to` (a ping never answered counts
    // up to `to`).
    static double LongestMs(const std::vector<Ping>& pings, qint64 from, qint64 to) {
        qint64 longest = 0;
        for (const Ping& p : pings) {
            const qint64 answered = p.answered > 0 ? p.answered : to;
            if (answered >= from && p.sent <= to) {
                longest = std::max(longest, answered - p.sent);
            }
        }
        return double(longest) / 1e6;
    }

private:
    QProcess process_;
};

} // namespace bench
