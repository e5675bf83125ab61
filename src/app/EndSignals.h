#pragma once
// The system's requests to end: SIGTERM (logout, shutdown, `kill`), SIGHUP
// (the terminal went away) and SIGINT (Ctrl+C in a terminal). Each ends the
// program the way Quit does, from the event loop: the handler only writes the
// signal's number to a pipe, and a socket notifier on the GUI thread reads it
// and calls the handler given here. Once one has arrived, the next one of
// them ends the process at once, from the signal handler itself (the system's
// default action, restored and raised there), so an end that hangs, or a GUI
// thread that never comes back to its event loop, can still be cut short.
//
// One object at a time; made on the GUI thread after the QApplication.
// Destroying it gives the signals back their default action.

#include <QObject>
#include <functional>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(std::function<void(int signal)> onEnd, QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool Installed() const { return notifier_ != nullptr; }

private:
    void Arrived();
    std::function<void(int)> onEnd_;
    QSocketNotifier* notifier_ = nullptr;
    bool ending_ = false;
};
