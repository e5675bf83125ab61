#pragma once
// Type-ahead selection of a list's rows: the keys typed within half a second
// of each other form a text, and the row whose text (in one column) begins with
// it, or failing that the first one that sorts after it, is chosen. Texts are
// compared without regard to letter case. The texts are copied once per burst
// into a sorted index; the following keys of the burst only search it.

#include <QString>
#include <functional>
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
    void Clear();

private:
    void Build(int rowCount, const std::function<QString(int)>& textOf);

    QString buffer_;
    qint64 lastTypeTime_ = 0;
    std::vector<QString> keys_; // case-folded texts, sorted
    std::vector<int> rows_;
};
