#include "ui/lists/MegaListboxTypeAhead.h"

#include <algorithm>
#include <numeric>

void MegaListboxTypeAhead::Clear() {
    buffer_.clear();
    keys_.clear();
    rows_.clear();
}

void MegaListboxTypeAhead::Build(int rowCount, const std::function<QString(int)>& textOf) {
    std::vector<QString> folded(static_cast<size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        folded[i] = textOf(i).toCaseFolded();
    }
    std::vector<int> order(static_cast<size_t>(rowCount));
    std::iota(order.begin(), order.end(), 0);
    const bool inTextOrder = std::is_sorted(folded.begin(), folded.end(),
                                            [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    if (inTextOrder) {
        // A list sorted by this column already (the usual case): only the rows
        // of equal texts change places.
        for (size_t i = 0; i < order.size();) {
            size_t j = i + 1;
            while (j < order.size() && folded[j] == folded[i]) {
                ++j;
            }
            std::reverse(order.begin() + static_cast<qsizetype>(i), order.begin() + static_cast<qsizetype>(j));
            i = j;
        }
    } else {
        // Equal texts: the later row first.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = folded[a].compare(folded[b]);
            return c != 0 ? c < 0 : a > b;
        });
    }
    keys_.clear();
    keys_.reserve(order.size());
    for (int r : order) {
        keys_.push_back(std::move(folded[r]));
    }
    rows_ = std::move(order);
}

bool MegaListboxTypeAhead::Key(const QString& key, bool modifierHeld, qint64 ticks, int rowCount,
                               const std::function<QString(int)>& textOf, int* row) {
    *row = -1;
    const ushort code = key.isEmpty() ? 0 : key[0].unicode();
    if (code < 32 || code > 126 || modifierHeld) {
        // Arrows, Return and command keys end the burst: the next letter starts afresh.
        Clear();
        lastTypeTime_ = ticks;
        return false;
    }
    if (!buffer_.isEmpty() && ticks < lastTypeTime_ + kWindowTicks) {
        buffer_ += key;
    } else {
        buffer_ = key;
        keys_.clear();
        rows_.clear();
    }
    lastTypeTime_ = ticks;
    if (static_cast<int>(keys_.size()) != rowCount) {
        Build(rowCount, textOf);
    }
    // The first text that begins with the typed text or sorts after it.
    const QString typed = buffer_.toCaseFolded();
    auto it = std::lower_bound(keys_.begin(), keys_.end(), typed,
                               [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    if (it != keys_.end()) {
        *row = rows_[static_cast<size_t>(it - keys_.begin())];
    }
    return true;
}
