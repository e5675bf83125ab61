#pragma once
// The program's popup menu: a combo box that tells the user's own pick
// (UserSelected, raised before Change) from a change made by the program, keeps
// the index chosen before the current change (LastSelectedIndex, updated after
// Change) and selects a row by its text or tag.
//
// A change counts as the user's when a mouse press on the popup came before it
// and no release, no other change and no closing of the list without a pick
// came between. Rows are the combo box's items; a row's tag is its item data.

#include <QComboBox>
#include <QVariant>
#include <functional>

class EnhancedPopup : public QComboBox {
    Q_OBJECT
public:
    explicit EnhancedPopup(QWidget* parent = nullptr);
    ~EnhancedPopup() override;

    bool UserMouseDown = false;
    int LastSelectedIndex = -1;

    // Owner handlers. MouseDown and MouseUp answer true when they have dealt
    // with the click (the popup then does not open or close by itself).
    std::function<void()> OnChange;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<bool(int x, int y)> OnMouseUp;
    std::function<void()> OnUserSelected;

    // The rows, in the terms the windows use.
    void AddRow(const QString& text, const QVariant& tag = QVariant()) { addItem(text, tag); }
    int ListCount() const { return count(); }
    QString List(int row) const { return itemText(row); }
    QVariant RowTag(int row) const { return itemData(row); }
    void SetRowTag(int row, const QVariant& tag) { setItemData(row, tag); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int row) { setCurrentIndex(row); }

    // Select the first row that matches; nothing changes when none does.
    // Texts are compared ignoring case.
    void SelectText(const QString& text);
    void SelectRowTag(const QString& text);
    void SelectRowTagVariant(const QVariant& value);
    void SelectRowTagInt64(qint64 value);

    void hidePopup() override;

protected:
    virtual void Change();
    virtual bool MouseDown(int x, int y);
    virtual bool MouseUp(int x, int y);
    virtual void UserSelected();

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SelectionChanged();
    template <class Match> void SelectFirst(Match match);
};
