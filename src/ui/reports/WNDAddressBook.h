#pragma once
// "Addresses": a floating window that browses the address book read-only: the
// groups on the left ("All" first, then the groups sorted by name), the cards
// of the chosen group on the right ("First Last", company), a search field
// that narrows the cards by first or last name as the user types, and a label
// that counts the cards shown ("0 cards" before a group is chosen). Nothing is
// taken out of it. A book that cannot be read shows an empty list and tells the
// user why; an empty one says, over the card list, which folder the cards are
// read from. Main thread.

#include "reports/AddressBook.h"
#include "runtime/Picture.h"
#include "widgets/shell/WindowMenu.h"

#include <QPointer>

class HISearchField;
class MegaListbox;
class QLabel;
class QTextEdit;
class QWindow;
class Splitter;

class WNDAddressBook : public WindowMenuWindow {
    Q_OBJECT
public:
    // The one window, created (not shown) on first use.
    static WNDAddressBook* Get();
    // The folder the cards are read from (AddressBook::DefaultFolder()).
    static QString CardsFolder();

    MegaListbox* LSTGroups = nullptr;
    QLabel* txtTitle = nullptr;
    MegaListbox* LSTnames = nullptr;
    HISearchField* HISearchField1 = nullptr;
    QLabel* lblCount = nullptr;
    Splitter* Splitter1 = nullptr;
    // Over the card list while the book holds no card and no group: where
    // the cards are read from.
    QTextEdit* txtNoCards = nullptr;

    // Shows the window: a new one over owner's window, clear of the other
    // panels that show; one already open comes to the front unchanged. Over
    // a sheet (or a window a sheet blocks) it is the sheet's own and takes
    // the keyboard. When the document window it belongs to closes, it
    // belongs to the frontmost document window left (to none when none is
    // left), so that window never covers it and Bring All To Front raises it.
    void ShowOver(QWidget* owner);

    // Rebuilds the card list for the selected group and the search text.
    void ListItems(const QString& search);

    WNDAddressBook();

protected:
    void Open() override;
    void Activate() override;
    void Deactivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    PicturePtr groupPic;
    PicturePtr contactPic;
    PicturePtr abPic;

private:
    void LSTGroups_Open();
    void LSTGroups_Change();
    // Reads the book; an unreadable one is reported and reads as empty.
    std::unique_ptr<AddressBook> ReadBook();
    void PlaceNoCards();
    void PaintRowPicture(MegaListbox* list, Graphics& g, int row, int column);
    // Follows the window it belongs to (its transient parent), to take
    // another when that one closes.
    void FollowOwner();
    void WatchOwner(QWindow* owner);
    void OwnerClosed(const QPointer<QWindow>& owner);
    bool followingOwner_ = false;
    QMetaObject::Connection ownerWatch_, ownerGone_;
    QPointer<QWidget> HadFocus;
    QList<int> groupOrder_; // book positions of the listed groups, in list order
    QList<AddressBookGroup> groups_;
};
