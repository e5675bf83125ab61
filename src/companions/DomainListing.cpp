/*
 * Runs one listing on a CompanionRead and carries its domains from the worker to the GUI thread.
 * With a part handler, the worker queues each part in the shared Waiting and posts a TakeParts
 * call for it; without one, it gathers a list that the answer takes over. The lock guards the
 * queue and its closing flag; the GUI thread signals room or closing, and the worker waits for
 * either.
 */
#include "companions/DomainListing.h"

#include <optional>
#include <utility>

DomainListing::DomainListing(const QString& file, const DomainGroup* group, std::function<void(const Answer&)> done)
    : DomainListing(file, group, Part(), std::move(done)) {}

DomainListing::DomainListing(const QString& file, const DomainGroup* group, Part part,
                             std::function<void(const Answer&)> done)
    : part_(std::move(part)) {
    std::optional<DomainGroup> copy;
    if (group) {
        copy = *group;
    }
    auto db = std::make_unique<NamescoutDB>();
    db->inHibitMsgBox = true;
    // On the worker: each part waits its turn, or is gathered whole.
    NamescoutDB::TakePart take;
    if (part_) {
        take = [this, waiting = waiting_](KeywordStore& read) {
            {
                std::unique_lock<std::mutex> hold(waiting->lock);
                // With two parts queued, the worker holds its third here until TakeParts removes
                // one or closing is set.
                waiting->taken.wait(hold,
                                    [&] { return waiting->closing || waiting->parts.size() < size_t(kPartsWaiting); });
                if (waiting->closing) {
                    return;
                }
                waiting->parts.push_back(std::move(read));
            }
            // The object outlives the worker, which its end joins.
            QMetaObject::invokeMethod(
                &context_, [this] { TakeParts(false); }, Qt::QueuedConnection);
        };
    } else {
        // Needs no lock: the worker alone appends, and the answer reads the list after the worker
        // is joined.
        take = [domains = domains_](KeywordStore& read) {
            for (qsizetype i = 0; i < read.Count(); ++i) {
                *domains << read.At(i);
            }
        };
    }
    read_ = std::make_unique<CompanionRead>(
        std::move(db), file,
        [take = std::move(take), copy](CompanionDB& companion) {
            return static_cast<NamescoutDB&>(companion).ListDomains(copy ? &*copy : nullptr, take);
        },
        [this, done = std::move(done)](const CompanionRead::Outcome& outcome, CompanionDB&) {
            // Parts still queued go out before the answer; after a Cancel this hands over nothing.
            TakeParts(true);
            Answer answer;
            // A Cancel after the worker ended stops the listing too: its
            // parts not yet taken are dropped, so it is not whole.
            answer.ok = outcome.ok && !cancelled_;
            answer.stopped = outcome.stopped || cancelled_;
            answer.error = outcome.error;
            if (answer.ok) {
                answer.domains = std::move(*domains_);
            }
            if (done) {
                done(answer);
            }
        });
}

DomainListing::~DomainListing() {
    {
        const std::lock_guard<std::mutex> hold(waiting_->lock);
        waiting_->closing = true;
    }
    // Must come before the reset, which joins the worker: one still waiting for room would never
    // end.
    waiting_->taken.notify_all();
    read_.reset();
}

void DomainListing::Cancel() {
    cancelled_ = true;
    {
        const std::lock_guard<std::mutex> hold(waiting_->lock);
        waiting_->closing = true;
        waiting_->parts.clear();
    }
    waiting_->taken.notify_all();
    read_->Cancel();
}

void DomainListing::TakeParts(bool all) {
    do {
        KeywordStore part;
        {
            const std::lock_guard<std::mutex> hold(waiting_->lock);
            if (waiting_->closing || waiting_->parts.empty()) {
                return;
            }
            part = std::move(waiting_->parts.front());
            waiting_->parts.pop_front();
        }
        // The lock is already released, so the worker can queue its next part while the handler
        // works on this one.
        waiting_->taken.notify_all();
        if (part_) {
            part_(part);
        }
    } while (all);
}
