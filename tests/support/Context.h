#pragma once
// A test's own application context (runtime/AppContext.h): the one in use
// with the test's changes made to it, installed for as long as this object
// lives, or until Reset.

#include "runtime/AppContext.h"

#include <functional>
#include <optional>

namespace qvtest {

class Context {
public:
    Context() = default;
    explicit Context(const std::function<void(AppContext&)>& change) { Change(change); }

    // Installs the context in use with `change` made to it, in place of what
    // this object installed before.
    void Change(const std::function<void(AppContext&)>& change) {
        AppContext next = AppContext::Current();
        change(next);
        use_.reset();
        use_.emplace(std::move(next));
    }
    void Reset() { use_.reset(); }

private:
    std::optional<AppContext::Use> use_;
};

} // namespace qvtest
