#pragma once
// A search field placed like any control: a text field with a leading search
// icon (which, once the field has a search menu, pops that menu up), a
// trailing cancel button shown while there is text, and grey descriptive text
// while it is empty.
//
// The field itself is made when the control opens (its Open event), when its
// window first shows (also while the control is hidden) or when the control
// is first shown: the owner's Open handler is where it sets the descriptive
// text, the cancel button, the search icon and the search menu. Before that
// the guarded properties do nothing and answer their empty values.
//
// Events for the owner (the On... members; the inherited OnOpen, OnGotFocus,
// OnLostFocus and OnMouseUp included):
//  - Open: the field was made.
//  - Close: the window is closing; no event is raised after it.
//  - GotFocus / LostFocus: the text field gained or lost the keyboard focus.
//  - Cancel: the cancel button was clicked. The text is left as it is (owners
//    empty it themselves).
//  - TextAccepted: Return was pressed.
//  - TextChanged: the user changed the text, and every assignment of Text,
//    also one that leaves the text as it was.
//  - MenuItemSelected(menu, item): an item of the search menu was chosen; menu
//    is the menu the item is in, item its 1-based index.
// A handler that throws from an event the user caused is reported to the
// unhandled-exception path; the field goes on.

#include "widgets/base/Canvas.h"
#include "widgets/platform/MacMenu.h"

#include <QPointer>

class QAction;
class QLineEdit;

class HISearchField : public Canvas {
    Q_OBJECT
public:
    explicit HISearchField(QWidget* parent = nullptr);
    ~HISearchField() override;

    static QString DefaultDescriptiveText() { return QStringLiteral("Descriptive Text"); }

    bool CancelButton() const;
    void SetCancelButton(bool on);
    bool SearchIcon() const;
    void SetSearchIcon(bool on);
    QString DescriptiveText() const;
    void SetDescriptiveText(const QString& text);

    QString Text() const;
    // Raises TextChanged, whether or not the text changed.
    void SetText(const QString& text);

    // The selection, in characters; setting the start keeps the length and
    // setting the length keeps the start. Only the low 16 bits of a value count.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);

    // Visibility of the field, as last given here (or when it opened).
    bool SetVisible() const { return mSetVisible; }
    void SetVisible(bool visible);

    // The search menu: the field holds the menu (not the object). nullptr
    // takes the menu away. Before Open a menu given is not kept.
    void SetMenu(const MacMenu* menu);
    // A new object for the menu on every call (one without a menu when the
    // field has none); nullptr before Open.
    MacMenuPtr Menu() const;

    bool HasFocus() const;
    // Passes a click at (x, y) to the text field; always true.
    bool HandleClick(int x, int y);

    // The text field (nullptr before Open).
    QLineEdit* View() const { return view_; }
    // The field's leading search action and trailing cancel action.
    QAction* SearchAction() const { return searchAction_; }
    QAction* CancelAction() const { return cancelAction_; }

    std::function<void()> OnClose;
    std::function<void()> OnCancel;
    std::function<void()> OnTextAccepted;
    std::function<void()> OnTextChanged;
    std::function<void(MacMenu& menu, int item)> OnMenuItemSelected;

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) override;

    virtual void Close();
    virtual void Cancel();
    virtual void TextAccepted();
    virtual void TextChanged();
    virtual void MenuItemSelected(MacMenu& menu, int item);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void WatchWindow();
    void RaiseClose();
    void UpdateActions();
    void PopUpSearchMenu();

    QLineEdit* view_ = nullptr;
    QAction* searchAction_ = nullptr;
    QAction* cancelAction_ = nullptr;
    bool cancelButton_ = false;
    bool searchIcon_ = false;
    MenuRef menu_;
    bool mSetVisible = false;
    bool closed_ = false;
    bool passingClick_ = false;
    QPointer<QWidget> watchedWindow_;
};
