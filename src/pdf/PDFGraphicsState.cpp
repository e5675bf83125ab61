#include "pdf/PDFGraphicsState.h"

#include "runtime/RuntimeException.h"

PDFGraphicsState::PDFGraphicsState() {
    mStack.emplace_back();
}

PDFGraphicsState::State& PDFGraphicsState::CurrentState() {
    if (mStack.empty()) {
        throw OutOfBoundsException(QStringLiteral("The graphics state was restored more often than saved."));
    }
    return mStack.back();
}

QByteArray PDFGraphicsState::Push() {
    State copy = CurrentState();
    mStack.push_back(std::move(copy));
    return QByteArrayLiteral("q");
}

QByteArray PDFGraphicsState::Pop() {
    CurrentState();
    mStack.pop_back();
    return QByteArrayLiteral("Q");
}

QByteArray PDFGraphicsState::Process(const QByteArray& code, int key) {
    State& state = CurrentState();
    const auto it = state.find(key);
    if (it != state.end() && it->second == code) {
        return {};
    }
    state[key] = code;
    return code.trimmed() + ' ';
}
