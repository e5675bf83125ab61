#pragma once
// The progress window of a traffic-service socket: it opens with the status of
// each exchange the socket begins and closes when the socket says the
// exchange's progress is over (its owner is done, the socket was closed, or the
// connection failed and the socket hands that failure up). Cancel, Escape and
// closing the window go to the socket, which ends the exchange and tells its
// owner through OnCancelled.
//
// Made by whoever wants the window shown for a socket (the preferences
// window, the rank check's window for its import), usually as a child of the
// socket so that both end together. Without one the socket shows nothing.

#include "ui/analytics/WNDGAProgress.h"

#include <QObject>
#include <QPointer>

class socketGoogleAPI;

class TrafficProgress : public QObject {
    Q_OBJECT
public:
    explicit TrafficProgress(socketGoogleAPI* socket, QObject* parent = nullptr);
    ~TrafficProgress() override;

    // The window while it shows; nullptr otherwise.
    WNDGAProgress* Window() const { return window_; }

private:
    void Show(const QString& status);
    void Close();

    QPointer<socketGoogleAPI> socket_;
    QPointer<WNDGAProgress> window_;
};
