#pragma once
// A test's own application context (runtime/AppContext.h): the one in use
// with the test's changes made to it, installed for as long as this object
// lives, or until Reset. It continues the run of the context it copies: every
// test starts a run of its own (TestMain installs a fresh context around each
// one), and NewRun starts another within a test.

#include "runtime/AppContext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qvtest {

// A pop-up menu's answer (AppContext::popUpChoice) choosing the item of that
// text; none (dismissed) when there is none or the text is empty.
inline int ItemOf(const QStringList& items, const QString& text) {
    return text.isEmpty() ? -1 : static_cast<int>(items.indexOf(text));
}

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
    // Installs the context in use again as a new run of the program, as a
    // restart would: what the program keeps for one run starts over (the
    // preferences store, the credential store's cache, shared pictures).
    void NewRun() {
        Change([](AppContext& c) { c.NewRun(); });
    }

private:
    std::optional<AppContext::Use> use_;
};

} // namespace qvtest
