#pragma once
// A source list: rows are group headers (column 0's cell tag "header") or
// items. A header shows its title in capitals, bold and engraved; it is the
// list's group heading (ListBox::IsGroupHeading) and cannot be selected: a
// click on it does nothing, the keys that move the selection step over it,
// and a selection set on it otherwise goes back to the item last reported. Items sit below their header,
// indented, on a light blue-grey background, and are reported one by one
// (ItemClicked, ItemDoubleClicked).

#include "widgets/lists/MegaListbox.h"

#include <QStringList>
#include <functional>

class cLSTLibraryList : public MegaListbox {
    Q_OBJECT
public:
    explicit cLSTLibraryList(QWidget* parent = nullptr);

    static constexpr int kHeaderOffset = 10;
    static constexpr int kItemOffset = 20;

    // Appends a header row with the title in capitals.
    void AddHeader(const QString& title);
    // The same header inserted before the row (at the end for ListCount()).
    void InsertHeader(int row, const QString& title);
    // toFirstGroup: at the end of the first group (before the next header
    // from row 1 on, else at the end); otherwise at the end of the list.
    void addItem(const QString& text, bool toFirstGroup);
    // Below the first header whose title matches (case ignored); nothing when
    // none does.
    void AddToHeader(const QString& header, const QString& item);
    void AddToHeader(const QString& header, const QStringList& items);
    // Removes the row (header or item); other row numbers are ignored.
    void removeItem(int row);
    bool IsHeader(int row) const;
    bool IsGroupHeading(int row) const override { return IsHeader(row); }
    // The text offset of a row: headers 10, items 20.
    int RowOffset(int row) const;
    int LastSelectedIndex() const { return lastSelectedIndex_; }

    std::function<void(int row)> OnItemDoubleClicked, OnItemClicked;

protected:
    virtual void ItemDoubleClicked(int row);
    virtual void ItemClicked(int row);

    void Open() override;
    void Change() override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int, int) override {}
    using MegaListbox::DoubleClick;
    void DoubleClick(int row) override;
    void PreBackGroundPaint(Graphics& g, int row, int column) override;
    bool CellBackgroundPaint(Graphics& g, int row, int column) override;
    bool CellTextPaint(Graphics& g, int row, int column, int x, int y) override;

private:
    int FindHeader(const QString& title) const;
    void InsertItem(int row, const QString& text);

    int lastSelectedIndex_ = -1;
    bool reverting_ = false;
};
