#include "companions/DomainListing.h"

#include <utility>

DomainListing::DomainListing(const QString& file, const DomainGroup* group, std::function<void(const Answer&)> done)
    : done_(std::move(done)) {
    if (group) {
        group_ = std::make_unique<DomainGroup>(*group);
    }
    running_ = true;
    // Opened here, read there: the connection is the worker's alone until the
    // worker ends; its failures are the answer's, said by the window.
    db_ = std::make_unique<NamescoutDB>();
    db_->inHibitMsgBox = true;
    if (!db_->Open(file)) {
        answer_.error = db_->ErrorMessage();
        QMetaObject::invokeMethod(
            &context_, [this] { Finish(); }, Qt::QueuedConnection);
        return;
    }
    db_->SetStopFlag(&stop_);
    thread_ = std::thread([this] {
        answer_.ok = db_->ListDomains(group_.get(), answer_.domains, &answer_.error);
        answer_.stopped = !answer_.ok && db_->Stopped();
        QMetaObject::invokeMethod(
            &context_, [this] { Finish(); }, Qt::QueuedConnection);
    });
}

DomainListing::~DomainListing() {
    if (thread_.joinable()) {
        stop_.store(true);
        thread_.join();
    }
}

void DomainListing::Finish() {
    if (thread_.joinable()) {
        thread_.join();
    }
    db_.reset();
    running_ = false;
    if (stop_.load() && !answer_.ok) {
        answer_.stopped = true;
        answer_.domains.clear();
    }
    if (done_) {
        // The handler may destroy this listing: it keeps nothing of it.
        const Answer answer = std::move(answer_);
        auto done = done_;
        done(answer);
    }
}
