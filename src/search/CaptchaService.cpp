#include "search/CaptchaService.h"

#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"

#include <QPointer>

namespace CaptchaService {

namespace {

// Whether a window asks now, and the codes accepted, per kind.
struct Asking {
    bool open = false;
    int accepted[2] = {0, 0};
};

Asking& State() {
    static Asking asking;
    return asking;
}

int Index(Kind kind) {
    return kind == Kind::Yandex ? 1 : 0;
}

} // namespace

Queue& Queue::Instance() {
    static Queue queue;
    return queue;
}

QString KindName(Kind kind) {
    return kind == Kind::Yandex ? QStringLiteral("captcha-yandex") : QStringLiteral("captcha");
}

bool Solve(const Request& request) {
    QVariantMap args;
    args.insert(QStringLiteral("url"), request.url);
    args.insert(QStringLiteral("page"), request.page);
    args.insert(QStringLiteral("cookie"), request.cookie);
    const QVariant answer = Dialogs::RunModal(KindName(request.kind), args, [&request]() -> QVariant {
        const auto solve = AppRegistry::Get().solveCaptcha;
        return solve ? QVariant(solve(request)) : QVariant(false);
    });
    return answer.toBool();
}

int AcceptedCodes(Kind kind) {
    return State().accepted[Index(kind)];
}

void Ask(const Request& request, QObject* context, std::function<void(bool solved)> answered) {
    Asking& state = State();
    if (request.acceptedWhenSent >= 0 && request.acceptedWhenSent < AcceptedCodes(request.kind)) {
        answered(true);
        return;
    }
    if (state.open) {
        // Waits for the window's answer: once, while the query's socket is
        // there; a query of another kind asks next.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&Queue::Instance(), &Queue::Answered, context,
                                       [connection, request, context, answered](int kind, bool solved) {
                                           QObject::disconnect(*connection);
                                           if (kind == Index(request.kind)) {
                                               answered(solved);
                                           } else {
                                               Ask(request, context, answered);
                                           }
                                       });
        return;
    }
    const QPointer<QObject> asker(context);
    state.open = true;
    const bool solved = Solve(request);
    state.open = false;
    if (solved) {
        ++state.accepted[Index(request.kind)];
    }
    if (asker) {
        answered(solved);
    }
    Q_EMIT Queue::Instance().Answered(Index(request.kind), solved);
}

} // namespace CaptchaService
