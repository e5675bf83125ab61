#include "search/CaptchaService.h"

#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"

namespace CaptchaService {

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

} // namespace CaptchaService
