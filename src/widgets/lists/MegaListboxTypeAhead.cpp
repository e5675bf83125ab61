/*
 * Finds the row for a burst of typed keys by binary search over row numbers sorted by case-folded
 * text. Key extends or restarts the typed text, has Build make the index when there is none for
 * the current row count, then searches it. Build first tries IndexListInTextOrder, which needs no
 * copy of the texts, and otherwise sorts the rows over folded UTF-8 copies. listOrder_ records
 * which form the index has, and the search must follow it.
 */
#include "widgets/lists/MegaListboxTypeAhead.h"

#include <algorithm>
#include <numeric>

void MegaListboxTypeAhead::Clear() {
    buffer_.clear();
    indexedRows_ = -1;
    listOrder_ = false;
    rows_ = {};
    texts_ = {};
    ends_ = {};
}

bool MegaListboxTypeAhead::IndexListInTextOrder(int rowCount, const std::function<QString(int)>& textOf) {
    // One text at a time: equal texts form runs, in which the later row comes
    // first.
    rows_.resize(static_cast<size_t>(rowCount));
    QString previous;
    int runStart = 0;
    for (int i = 0; i < rowCount; ++i) {
        QString folded = textOf(i).toCaseFolded();
        if (i > 0) {
            const int c = previous.compare(folded);
            if (c > 0) {
                return false;
            }
            if (c < 0) {
                // A greater text ends the run of equal ones, which is turned round: texts a, b, b,
                // c give rows 0, 2, 1, 3.
                std::reverse(rows_.begin() + runStart, rows_.begin() + i);
                runStart = i;
            }
        }
        rows_[static_cast<size_t>(i)] = i;
        previous = std::move(folded);
    }
    // The last run has no greater text after it to end it, so it is turned round here.
    std::reverse(rows_.begin() + runStart, rows_.end());
    return true;
}

std::string_view MegaListboxTypeAhead::FoldedText(int row) const {
    // With the texts "ab" and "c", ends_ holds 2 and 3, so row 1 spans bytes 2 to 3.
    const size_t start = row == 0 ? 0 : ends_[static_cast<size_t>(row) - 1];
    return std::string_view(texts_).substr(start, ends_[static_cast<size_t>(row)] - start);
}

void MegaListboxTypeAhead::Build(int rowCount, const std::function<QString(int)>& textOf) {
    rows_.clear();
    texts_.clear();
    ends_.clear();
    indexedRows_ = rowCount;
    listOrder_ = IndexListInTextOrder(rowCount, textOf);
    if (listOrder_) {
        rows_.shrink_to_fit();
        return;
    }
    ends_.reserve(static_cast<size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        texts_ += textOf(i).toCaseFolded().toStdString();
        ends_.push_back(texts_.size());
    }
    texts_.shrink_to_fit();
    // The failed attempt at list order left rows_ at full size but only partly filled, so every
    // number is written again.
    std::iota(rows_.begin(), rows_.end(), 0);
    // Equal texts: the later row first.
    std::sort(rows_.begin(), rows_.end(), [&](int a, int b) {
        const int c = FoldedText(a).compare(FoldedText(b));
        return c != 0 ? c < 0 : a > b;
    });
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
    // The window runs from the latest key, not the first: after a key at tick 100, one at 129
    // extends the text and one at 130 starts a new one.
    if (!buffer_.isEmpty() && ticks < lastTypeTime_ + kWindowTicks) {
        buffer_ += key;
    } else {
        Clear();
        buffer_ = key;
    }
    lastTypeTime_ = ticks;
    // Clear sets indexedRows_ to -1, so a burst's first key builds the index; a later key does so
    // only if the row count changed.
    if (indexedRows_ != rowCount) {
        Build(rowCount, textOf);
    }
    // The first text that begins with the typed text or sorts after it.
    const QString typed = buffer_.toCaseFolded();
    std::vector<int>::const_iterator it;
    // Each branch compares as its index was ordered, by QString or by UTF-8 bytes; the binary
    // search depends on that match.
    if (listOrder_) {
        it = std::lower_bound(rows_.cbegin(), rows_.cend(), typed,
                              [&](int r, const QString& t) { return textOf(r).toCaseFolded().compare(t) < 0; });
    } else {
        const std::string typedUtf8 = typed.toStdString();
        it = std::lower_bound(rows_.cbegin(), rows_.cend(), typedUtf8,
                              [&](int r, const std::string& t) { return FoldedText(r).compare(t) < 0; });
    }
    if (it != rows_.cend()) {
        *row = *it;
    }
    return true;
}
