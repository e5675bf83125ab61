#include "companions/CompanionRead.h"

#include <utility>

CompanionRead::CompanionRead(std::unique_ptr<CompanionDB> db, const QString& file, Read read, Done done)
    : db_(std::move(db)), read_(std::move(read)), done_(std::move(done)) {
    running_ = true;
    // Opened here, read there: the connection is the worker's alone until the
    // worker ends; its failures are the outcome's, said by the window.
    if (!db_->Open(file)) {
        outcome_.error = db_->ErrorMessage();
        QMetaObject::invokeMethod(
            &context_, [this] { Finish(); }, Qt::QueuedConnection);
        return;
    }
    db_->SetStopFlag(&stop_);
    thread_ = std::thread([this] {
        const Result<void> answer = read_(*db_);
        outcome_.ok = answer.ok();
        if (!answer) {
            outcome_.error = answer.failure().message;
        }
        outcome_.stopped = !outcome_.ok && db_->Stopped();
        QMetaObject::invokeMethod(
            &context_, [this] { Finish(); }, Qt::QueuedConnection);
    });
}

CompanionRead::~CompanionRead() {
    if (thread_.joinable()) {
        stop_.store(true);
        thread_.join();
    }
}

void CompanionRead::Finish() {
    if (thread_.joinable()) {
        thread_.join();
    }
    running_ = false;
    if (stop_.load() && !outcome_.ok) {
        outcome_.stopped = true;
    }
    // The handler may destroy this read: it keeps nothing of it, and the
    // connection lives until the handler returns.
    std::unique_ptr<CompanionDB> db = std::move(db_);
    db->SetStopFlag(nullptr);
    const Outcome outcome = std::move(outcome_);
    auto done = done_;
    if (done) {
        done(outcome, *db);
    }
}
