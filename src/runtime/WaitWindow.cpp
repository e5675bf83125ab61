#include "runtime/WaitWindow.h"

namespace WaitWindow {

namespace {
Presenter& Installed() {
    static auto* presenter = new Presenter; // never destroyed: a wait may come after main has returned
    return *presenter;
}
} // namespace

void SetPresenter(Presenter presenter) {
    Installed() = std::move(presenter);
}

bool HasPresenter() {
    return static_cast<bool>(Installed());
}

Shown Show(const Request& request) {
    if (!Installed()) {
        return {};
    }
    return Installed()(request);
}

} // namespace WaitWindow
