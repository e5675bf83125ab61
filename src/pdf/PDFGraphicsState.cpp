/*
 * Tracks the setting codes in force at each q/Q level so that repeated ones are skipped. The codes
 * lie one after another in a shared buffer and a level holds only offsets into it, so Pop just
 * cuts the buffer back. What Push and Pop return must be written to the content, or the tracked
 * state and the real one drift apart.
 */
#include "pdf/PDFGraphicsState.h"

#include "runtime/RuntimeException.h"

#include <cstring>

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
    copy.base = mHeld.size();
    mStack.push_back(std::move(copy));
    return QByteArrayLiteral("q");
}

QByteArray PDFGraphicsState::Pop() {
    const qsizetype base = CurrentState().base;
    mStack.pop_back();
    mHeld.truncate(base);
    return QByteArrayLiteral("Q");
}

QByteArray PDFGraphicsState::Process(const QByteArray& code, int key) {
    QByteArray out;
    Process(out, code, key);
    return out;
}

void PDFGraphicsState::Process(QByteArray& out, QByteArrayView code, int key) {
    State& state = CurrentState();
    Held* held = nullptr;
    if (key >= 0 && key < State::kTableSize) {
        held = &state.table[size_t(key)];
    } else {
        held = &state.other[key];
    }
    // A key without a code has length -1, which no code matches, so its first code is written.
    if (held->length == code.size() &&
        std::memcmp(mHeld.constData() + held->offset, code.data(), size_t(code.size())) == 0) {
        return;
    }
    // Bytes below base belong to outer levels, which need them again after Pop. With base 10, a
    // code at 10 to 16 that ends the buffer is replaced in place; one at offset 4 stays and the
    // new code is appended.
    if (held->length >= 0 && held->offset >= state.base && held->offset + held->length == mHeld.size()) {
        // The level's own latest code makes room for its successor.
        mHeld.truncate(held->offset);
    }
    held->offset = mHeld.size();
    held->length = code.size();
    mHeld.append(code.data(), code.size());
    const QByteArrayView trimmed = code.trimmed();
    out.append(trimmed.data(), trimmed.size());
    out += ' ';
}

QByteArray& PDFGraphicsState::CodeBuffer() {
    // resize(0) keeps the allocated memory, which clear() would release.
    mCode.resize(0);
    return mCode;
}
