#pragma once
// Type-ahead selection of a list's rows: the keys typed within half a second
// of each other form a text, and the row whose text (in one column) begins with
// it, or failing that the first one that sorts after it, is chosen. Texts are
// compared without regard to letter case. Each burst makes a sorted index of
// the rows once; the following keys of the burst only search it. A list that
// is in text order already (the usual case) is searched through its own texts,
// so the index is only its row numbers; another list's texts are kept once,
// case-folded, as UTF-8 in one block.

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class MegaListboxTypeAhead {
public:
    // Ticks (1/60 s) within which a key extends the text typed before it.
    static constexpr qint64 kWindowTicks = 30;

    // Handles one key typed at ticks. A key is taken when its first character
    // is printable (32 to 126) and no command modifier is held; a key that is
    // not taken clears the typed text and the index and answers false. For a
    // taken key *row becomes the row to select, or -1 when every row's text
    // sorts before what was typed; the answer is true.
    bool Key(const QString& key, bool modifierHeld, qint64 ticks, int rowCount,
             const std::function<QString(int)>& textOf, int* row);

    QString Buffer() const { return buffer_; }
    // The index: row numbers in the sorted order of their texts.
    const std::vector<int>& IndexRows() const { return rows_; }
    // Bytes the index holds beyond its row numbers (0 for a list in text order).
    size_t TextBytes() const { return texts_.capacity() + ends_.capacity() * sizeof(size_t); }
    void Clear();

private:
    void Build(int rowCount, const std::function<QString(int)>& textOf);
    // Whether the list is in the order of its folded texts; if so, rows_ is
    // its index.
    bool IndexListInTextOrder(int rowCount, const std::function<QString(int)>& textOf);
    std::string_view FoldedText(int row) const;

    QString buffer_;
    qint64 lastTypeTime_ = 0;
    int indexedRows_ = -1; // the row count the index was made for (-1: none)
    bool listOrder_ = false;
    std::vector<int> rows_;
    // Unless listOrder_: the folded texts in list order, each ending at its
    // offset in ends_.
    std::string texts_;
    std::vector<size_t> ends_;
};
