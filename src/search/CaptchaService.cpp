#include "search/CaptchaService.h"

#include "runtime/Dialogs.h"

namespace CaptchaService {

namespace {
Presenter& ThePresenter() {
    static Presenter p;
    return p;
}
} // namespace

void SetPresenter(Presenter presenter) {
    ThePresenter() = std::move(presenter);
}

bool HasPresenter() {
    return bool(ThePresenter());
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
        Presenter p = ThePresenter();
        return p ? QVariant(p(request)) : QVariant(false);
    });
    return answer.toBool();
}

} // namespace CaptchaService
