#include "companions/DomainListing.h"

#include <optional>
#include <utility>

DomainListing::DomainListing(const QString& file, const DomainGroup* group, std::function<void(const Answer&)> done) {
    std::optional<DomainGroup> copy;
    if (group) {
        copy = *group;
    }
    auto db = std::make_unique<NamescoutDB>();
    db->inHibitMsgBox = true;
    read_ = std::make_unique<CompanionRead>(
        std::move(db), file,
        [domains = domains_, copy](CompanionDB& companion) {
            return static_cast<NamescoutDB&>(companion).ListDomains(copy ? &*copy : nullptr, *domains);
        },
        [domains = domains_, done = std::move(done)](const CompanionRead::Outcome& outcome, CompanionDB&) {
            Answer answer;
            answer.ok = outcome.ok;
            answer.stopped = outcome.stopped;
            answer.error = outcome.error;
            if (!outcome.stopped) {
                answer.domains = std::move(*domains);
            }
            if (done) {
                done(answer);
            }
        });
}
