#include "runtime/WaitWindow.h"

namespace WaitWindow {

namespace {
Presenter& Installed() {
    static auto* presenter = new Presenter; // never destroyed: a wait may come after main has returned
    return *presenter;
}
QuitKeys& InstalledQuitKeys() {
    static auto* keys = new QuitKeys; // as the presenter
    return *keys;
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

void SetQuitKeys(QuitKeys keys) {
    InstalledQuitKeys() = std::move(keys);
}

bool IsQuitKeys(const QEvent* event) {
    return InstalledQuitKeys() && InstalledQuitKeys()(event);
}

} // namespace WaitWindow
