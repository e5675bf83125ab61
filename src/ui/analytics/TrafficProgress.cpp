#include "ui/analytics/TrafficProgress.h"

#include "analytics/socketGoogleAPI.h"
#include "ui/analytics/WNDGAProgress.h"

TrafficProgress::TrafficProgress(socketGoogleAPI* socket, QObject* parent) : QObject(parent), socket_(socket) {
    connect(socket, &socketGoogleAPI::ExchangeBegun, this, [this](const QString& status) { Show(status); });
    connect(socket, &socketGoogleAPI::ProgressEnded, this, [this] { Close(); });
}

TrafficProgress::~TrafficProgress() {
    Close();
}

void TrafficProgress::Show(const QString& status) {
    if (!socket_) {
        return;
    }
    if (!window_) {
        window_ = new WNDGAProgress();
    }
    window_->Show(socket_.data(), status);
}

void TrafficProgress::Close() {
    if (window_) {
        WNDGAProgress* window = window_;
        window_ = nullptr;
        window->Close();
        window->deleteLater();
    }
}
