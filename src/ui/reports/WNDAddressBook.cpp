#include "ui/reports/WNDAddressBook.h"

#include "common/Resources.h"
#include "runtime/Dialogs.h"
#include "runtime/Graphics.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/base/ScreenPlacement.h"
#include "widgets/controls/Splitter.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/platform/HISearchField.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace WNDAddressBookStrings {
//: Word after a count of one in the address book ("1 card").
QV_LOCALIZED(kcard, "WNDAddressBook", "card")
//: Word after a count in the address book ("3 cards").
QV_LOCALIZED(kcards, "WNDAddressBook", "cards")
} // namespace WNDAddressBookStrings

namespace {
// The count label's text: "0 cards", "1 card", "2 cards"; never the word alone.
QString CardCount(int n) {
    return QString::number(n) + QLatin1Char(' ') +
           (n == 1 ? WNDAddressBookStrings::kcard() : WNDAddressBookStrings::kcards());
}
//: Shown in place of the cards while the address book holds none; %1: the folder it reads.
QV_LOCALIZED(kNoCardsFolder, "WNDAddressBook",
             "No cards yet. Addresses lists the vCard files (.vcf) of this folder:\n%1")
//: Title of the address book window.
QV_LOCALIZED(kAddresses, "WNDAddressBook", "Addresses")
QV_LOCALIZED(kSelectAContactFromThe, "WNDAddressBook", "Select a contact from the list below")
QV_LOCALIZED(kTheAddressBookCouldNot, "WNDAddressBook", "The address book could not be read.")
//: Name a screen reader says for the address book's search field, which shows only a magnifier.
QV_LOCALIZED(kSearchContactsName, "WNDAddressBook", "Search Contacts")
//: Heading of the address book's list of groups.
QV_LOCALIZED(kGroups, "WNDAddressBook", "Groups")
//: Column heading of the address book's list of people.
QV_LOCALIZED(kName, "WNDAddressBook", "Name")
//: Column heading of the address book's list of people.
QV_LOCALIZED(kCompany, "WNDAddressBook", "Company")
//: First row of the address book's groups: every card.
QV_LOCALIZED(kAll, "WNDAddressBook", "All")

constexpr int kGroupTagBase = 1; // column-0 tag of a group row: its list position + 1

void SetUpList(MegaListbox* list) {
    list->SetDefaultRowHeight(20);
    list->SetTextSize(10);
    list->SetSelectionType(ListBox::SelectionSingle);
    list->SetHasHeading(true);
    list->EvenColor = 0xEDF3FE;
    list->OddColor = 0xFFFFFF;
    list->SelectionGradientStart = 0x50ABE9;
    list->SelectionGradientEnd = 0x0276D7;
    list->SelectionGradientTop = 0x0F91E0;
    // Clicking a heading never sorts, and no heading shows as sorted.
    list->OnSortColumn = [list](int) {
        list->SetSortedColumn(-1);
        return true;
    };
    list->SetColumnAlignment(0, ListBox::AlignLeft);
    list->AddMenuHandler(QStringLiteral("EditSelectAll"), [list] { return list->EditSelectAllAction(); });
}
} // namespace

WNDAddressBook* WNDAddressBook::Get() {
    return SingleInstance<WNDAddressBook>::Instance();
}

WNDAddressBook::WNDAddressBook() : WindowMenuWindow(nullptr, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(kAddresses());
    Frame = FrameFloating;
    ZoomIcon = false;
    SetSize(536, 254);
    MinWidth = 500;
    MinHeight = 250;
    ApplySizeLimits();

    LSTGroups = new MegaListbox(Content());
    Place(LSTGroups, 20, 74, 178, 160, LockLeft | LockTop | LockBottom);
    LSTGroups->SetColumnCount(1);
    LSTGroups->SetHeading(0, kGroups());
    SetUpList(LSTGroups);
    LSTGroups->UseGradient = true;
    txtTitle = new QLabel(kSelectAContactFromThe(), Content());
    Place(txtTitle, 20, 14, 496, 20, LockLeft | LockTop | LockRight);
    LSTnames = new MegaListbox(Content());
    Place(LSTnames, 210, 74, 306, 160, LockLeft | LockTop | LockRight | LockBottom);
    LSTnames->SetColumnCount(2);
    LSTnames->SetHeading(0, kName());
    LSTnames->SetHeading(1, kCompany());
    LSTnames->SetColumnWidths(QStringLiteral("150"));
    SetUpList(LSTnames);
    LSTnames->UseAlternateRows = true;
    HISearchField1 = new HISearchField(Content());
    Place(HISearchField1, 405, 44, 111, 24, LockRight | LockTop);
    lblCount = new QLabel(CardCount(0), Content());
    lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = lblCount->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblCount->setFont(small);
    Place(lblCount, 268, 45, 125, 20, LockRight | LockTop);
    Splitter1 = new Splitter(Content());
    Place(Splitter1, 199, 74, 11, 160, LockLeft | LockTop | LockBottom);
    Splitter1->Minimum = 150;
    Splitter1->Maximum = 100;
    Splitter1->DrawTransparent = true;
    Splitter1->drawAsSingleLine = false;
    // While the book is empty the card list says where cards come from: plain
    // text the user may select and copy, a long path wrapped inside the list
    // (at its separators, else anywhere) rather than cut off.
    txtNoCards = new QTextEdit(Content());
    txtNoCards->setObjectName(QStringLiteral("NoCards"));
    txtNoCards->setReadOnly(true);
    txtNoCards->setAcceptRichText(false);
    txtNoCards->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtNoCards->setFocusPolicy(Qt::ClickFocus);
    txtNoCards->setFrameShape(QFrame::NoFrame);
    txtNoCards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette clear = txtNoCards->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    txtNoCards->setPalette(clear);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtNoCards->document()->setDefaultTextOption(centred);
    txtNoCards->hide();
    PlaceNoCards();
    LSTnames->installEventFilter(this); // the text follows the list's moves
    setTabOrder(LSTGroups, LSTnames);
    setTabOrder(LSTnames, HISearchField1);

    LSTGroups->OnOpen = [this] { LSTGroups_Open(); };
    LSTGroups->OnChange = [this] { LSTGroups_Change(); };
    LSTGroups->OnCellBackgroundPaint = [this](Graphics& g, int row, int column) {
        PaintRowPicture(LSTGroups, g, row, column);
        return false;
    };
    LSTnames->OnCellBackgroundPaint = [this](Graphics& g, int row, int column) {
        PaintRowPicture(LSTnames, g, row, column);
        return false;
    };
    LSTGroups->SetColumnAlignmentOffset(0, 20);
    LSTnames->SetColumnAlignmentOffset(0, 20);
    HISearchField1->OnOpen = [this] {
        HISearchField1->SetCancelButton(true);
        HISearchField1->SetSearchIcon(true);
        HISearchField1->SetDescriptiveText(QString());
        // The field shows only a magnifier: a screen reader names it in words.
        HISearchField1->View()->setAccessibleName(kSearchContactsName());
    };
    HISearchField1->OnTextChanged = [this] { ListItems(HISearchField1->Text()); };
    HISearchField1->OnCancel = [this] { HISearchField1->SetText(QString()); };
    HISearchField1->OnMouseUp = [this](int, int) {
        HISearchField1->update();
        HISearchField1->setFocus();
        HISearchField1->update();
    };
    Content()->installEventFilter(this);
    LSTGroups->OpenControl();
    LSTnames->OpenControl();
    HISearchField1->RaiseOpen();
    WindowMenuManager::AddWindowMenuHandlers(this);
}

void WNDAddressBook::ShowOver(QWidget* owner) {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Placed as every palette is the first time: over its owner, clear of
    // the other panels that show.
    ScreenPlacement::PrepareFloating(this, owner);
    FollowOwner();
    ShowWindow();
    raise();
    activateWindow();
}

void WNDAddressBook::FollowOwner() {
    winId();
    QWindow* handle = windowHandle();
    if (!handle || followingOwner_) {
        return;
    }
    followingOwner_ = true;
    connect(handle, &QWindow::transientParentChanged, this, [this](QWindow* owner) { WatchOwner(owner); });
    WatchOwner(handle->transientParent());
}

void WNDAddressBook::WatchOwner(QWindow* owner) {
    disconnect(ownerWatch_);
    disconnect(ownerGone_);
    // A sheet or a modal dialog it belongs to gives it back itself as it
    // closes (ScreenPlacement::GiveTo); a document window does not.
    if (!owner || owner->modality() != Qt::NonModal) {
        return;
    }
    const QPointer<QWindow> watched(owner);
    ownerWatch_ = connect(owner, &QWindow::visibleChanged, this, [this, watched](bool visible) {
        if (!visible) {
            // Once the closing window is out of the list of open ones.
            QTimer::singleShot(0, this, [this, watched] { OwnerClosed(watched); });
        }
    });
    ownerGone_ = connect(owner, &QObject::destroyed, this,
                         [this] { QTimer::singleShot(0, this, [this] { OwnerClosed(nullptr); }); });
}

void WNDAddressBook::OwnerClosed(const QPointer<QWindow>& owner) {
    QWindow* handle = windowHandle();
    if (!handle || !isVisible() || IsClosing() || (owner && owner->isVisible()) ||
        handle->transientParent() != owner.data()) {
        return;
    }
    QWidget* next = nullptr;
    for (Window* w : Window::AllWindows()) {
        const bool palette = (w->windowFlags() & Qt::WindowType_Mask) == Qt::Tool || w->Frame == FrameFloating ||
                             w->Frame == FrameGlobalFloating;
        if (w != this && w->isVisible() && !w->IsClosing() && !palette && w->windowModality() == Qt::NonModal) {
            next = w;
            break;
        }
    }
    ScreenPlacement::GiveTo(this, next);
}

void WNDAddressBook::Open() {
    // (the grow box of this platform's windows draws nothing of its own)
}

QString WNDAddressBook::CardsFolder() {
    return AddressBook::DefaultFolder();
}

std::unique_ptr<AddressBook> WNDAddressBook::ReadBook() {
    const QString folder = CardsFolder();
    std::unique_ptr<AddressBook> book;
    try {
        book = std::make_unique<AddressBook>(folder);
    } catch (const RuntimeException& e) {
        Dialogs::MessageRequest r;
        r.message = kTheAddressBookCouldNot();
        r.explanation = e.Message();
        r.icon = Dialogs::Icon::Caution;
        r.parent = this;
        Dialogs::ShowMessage(r);
        book = std::make_unique<AddressBook>(AddressBook::Empty());
    }
    const bool empty = book->Contacts().isEmpty() && book->Groups().isEmpty();
    if (empty) {
        // A reader hears the words the list shows in its place.
        const QString words = kNoCardsFolder().arg(QDir::toNativeSeparators(folder));
        txtNoCards->setPlainText(words);
        txtNoCards->setAccessibleName(words);
    }
    txtNoCards->setVisible(empty);
    return book;
}

void WNDAddressBook::LSTGroups_Open() {
    const std::unique_ptr<AddressBook> book = ReadBook();
    groups_ = book->Groups();
    groupOrder_.clear();
    for (int i = 0; i < groups_.size(); ++i) {
        groupOrder_ << i;
    }
    std::stable_sort(groupOrder_.begin(), groupOrder_.end(), [this](int a, int b) {
        return groups_.at(a).Name.compare(groups_.at(b).Name, Qt::CaseInsensitive) < 0;
    });
    abPic = Resources::GetTiffPicture(QStringLiteral("addressbook.tif"));
    contactPic = Resources::GetTiffPicture(QStringLiteral("abcontact.tiff"));
    groupPic = Resources::GetTiffPicture(QStringLiteral("abgroup.tif"));
    LSTGroups->AddRow(kAll());
    for (int i = 0; i < groupOrder_.size(); ++i) {
        LSTGroups->AddRow(groups_.at(groupOrder_.at(i)).Name);
        LSTGroups->SetCellTag(LSTGroups->LastIndex(), 0, i + kGroupTagBase);
    }
}

void WNDAddressBook::LSTGroups_Change() {
    HISearchField1->SetText(QString()); // lists the cards through TextChanged
    if (!HISearchField1->View()) {
        ListItems(QString());
    }
}

void WNDAddressBook::ListItems(const QString& search) {
    LSTnames->DeleteAllRows();
    const int selected = LSTGroups->ListIndex();
    if (selected >= 0) {
        const std::unique_ptr<AddressBook> book = ReadBook();
        QList<AddressBookContact> cards = book->Contacts();
        const QVariant tag = LSTGroups->CellTag(selected, 0);
        if (tag.isValid()) {
            const int position = groupOrder_.value(tag.toInt() - kGroupTagBase, -1);
            if (position < 0 || position >= groups_.size()) {
                cards.clear();
            } else {
                // The group as the book holds it now, when it is still there.
                const AddressBookGroup& known = groups_.at(position);
                const bool same = position < book->Groups().size() && book->Groups().at(position).Name == known.Name;
                cards = same ? book->Groups().at(position).Contacts : known.Contacts;
            }
        }
        for (const AddressBookContact& c : cards) {
            if (!search.isEmpty() && !c.FirstName.contains(search, Qt::CaseInsensitive) &&
                !c.LastName.contains(search, Qt::CaseInsensitive)) {
                continue;
            }
            LSTnames->AddRow(c.FirstName + QLatin1Char(' ') + c.LastName);
            LSTnames->SetCell(LSTnames->LastIndex(), 1, c.CompanyName);
        }
    }
    lblCount->setText(CardCount(LSTnames->ListCount()));
}

void WNDAddressBook::PaintRowPicture(MegaListbox* list, Graphics& g, int row, int column) {
    if (column != 0 || row < 0 || row >= list->ListCount()) {
        return;
    }
    PicturePtr pic = list == LSTnames ? contactPic : (list->CellTag(row, 0).isValid() ? groupPic : abPic);
    if (pic) {
        g.DrawPicture(pic, 2, (g.Height() - 16) / 2, 16, 16, 0, 0, pic->Width(), pic->Height());
    }
}

void WNDAddressBook::Activate() {
    HISearchField1->update();
}

void WNDAddressBook::Deactivate() {
    if (HISearchField1->HasFocus()) {
        return;
    }
    if (LSTGroups->HasFocus) {
        HadFocus = LSTGroups;
    } else if (LSTnames->HasFocus) {
        HadFocus = LSTnames;
    }
}

void WNDAddressBook::PlaceNoCards() {
    // Inside the card list, below its heading, clear of its border.
    const int heading = LSTnames->HeaderHeight();
    txtNoCards->setGeometry(LSTnames->geometry().adjusted(12, heading + 12, -12, -6));
}

bool WNDAddressBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LSTnames && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceNoCards();
    }
    if (watched == Content() && event->type() == QEvent::MouseButtonPress) {
        QWidget* target = HadFocus ? HadFocus.data() : static_cast<QWidget*>(LSTGroups);
        target->setFocus();
    }
    return WindowMenuWindow::eventFilter(watched, event);
}
