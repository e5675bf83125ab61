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
    if (key >= 0 && key < State::kTableSize) {
        std::optional<QByteArray>& held = state.table[size_t(key)];
        if (held && *held == code) {
            return {};
        }
        held = code;
    } else {
        const auto it = state.other.find(key);
        if (it != state.other.end() && it->second == code) {
            return {};
        }
        state.other[key] = code;
    }
    QByteArray out = code.trimmed();
    out += ' ';
    return out;
}
