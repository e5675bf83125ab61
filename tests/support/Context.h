#pragma once
// A test's own application context (runtime/AppContext.h): the one in use
// with the test's changes made to it, installed for as long as this object
// lives, or until Reset.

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

private:
    std::optional<AppContext::Use> use_;
};

} // namespace qvtest
