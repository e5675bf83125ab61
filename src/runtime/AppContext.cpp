#include "runtime/AppContext.h"

#include <QList>
#include <atomic>

namespace {
// The contexts of the Uses alive, the latest last, and the latest itself. The
// list is never destroyed: a Use of a static object may end after it would be.
QList<const AppContext*>& Uses() {
    static auto* const uses = new QList<const AppContext*>();
    return *uses;
}
std::atomic<const AppContext*> current{nullptr};
// The last run a Use started.
std::atomic<quint64> lastRun{0};
} // namespace

const AppContext& AppContext::Current() {
    static const AppContext empty;
    const AppContext* context = current.load(std::memory_order_acquire);
    return context ? *context : empty;
}

quint64 AppContext::Run() {
    return Current().run_;
}

QString AppContext::BaseOr(const QString& address, const QString& own) {
    if (address.isEmpty()) {
        return own;
    }
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

AppContext::Use::Use(AppContext context) {
    if (context.run_ == 0) {
        context.run_ = ++lastRun;
    }
    context_ = std::make_unique<const AppContext>(std::move(context));
    Uses().append(context_.get());
    current.store(context_.get(), std::memory_order_release);
}

AppContext::Use::~Use() {
    Uses().removeOne(context_.get());
    current.store(Uses().isEmpty() ? nullptr : Uses().constLast(), std::memory_order_release);
}
