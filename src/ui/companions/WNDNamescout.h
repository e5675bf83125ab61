#pragma once
// "Namescout": the floating window that browses the domain library of the
// Namescout program (read in place through NamescoutDB) and adds the chosen
// domains as tracked websites. Left, the library and its groups; right, the
// domains of the chosen entry; "Add websites" hands every selected domain to
// the main window's websites list, leaving out those already tracked (the user
// is told which). Without Namescout's file the window shows its second page,
// which presents Namescout and offers its product page. The groups (once, as
// the window opens) and the domains are listed on a worker
// (companions/CompanionRead, companions/DomainListing), so the window and the
// rest of the program stay live while a companion's query runs; one that
// takes longer than kCancelAfterMs shows a Cancel and how many domains are
// listed so far. The domains come a part at a time and are listed as they
// come, each part in one turn of the event loop, held compactly by the list's
// model (DomainRows: their UTF-8 texts), so that a library of any size is
// listed. A listing that fails (a refused or over-bounds query, see
// NamescoutDB and CompanionDB) empties the domain list, is said in one
// message and leaves the window usable. After every message the keyboard is
// back in the list it was in (else the list the message is about).
//
// One window at a time, made on first use and destroyed when it closes; its
// place and size are kept under "Namescout_Left/Top/Width/Height", and
// MGlobals::NamescoutWindowVisible is true while it is open.

#include "companions/DomainListing.h"
#include "runtime/Picture.h"
#include "widgets/base/Window.h"

#include <memory>

class AquaButton;
class DomainRows;
class KeywordStore;
class Canvas;
class MegaListbox;
class NamescoutDB;
class QLabel;
class Splitter;
class TigerButton;
class cNamescoutLibraryList;
struct DomainGroup;

class WNDNamescout : public Window {
    Q_OBJECT
public:
    // The open window, or a new one, opened and shown.
    static WNDNamescout* Get();
    static WNDNamescout* Peek();

    WNDNamescout();
    ~WNDNamescout() override;

    // Shows the not-installed page.
    void ShowNotInstalledMessage();
    // 0 the library page, 1 the not-installed page.
    int Page() const { return page_; }

    static constexpr int kWidth = 510;
    static constexpr int kHeight = 235;
    // How long a listing runs before its Cancel shows.
    static constexpr int kCancelAfterMs = 300;
    // Whether the groups or the domains of the chosen entry are still being read.
    bool Listing() const;

    // Library page.
    QLabel* StaticText1 = nullptr;
    cNamescoutLibraryList* LSTGroups = nullptr;
    Splitter* Splitter1 = nullptr;
    MegaListbox* LSTDomains = nullptr;
    AquaButton* ABAddSites = nullptr;
    // While a listing runs long: what is done, and its Cancel.
    QLabel* StatListing = nullptr;
    AquaButton* ABCancelListing = nullptr;
    // Not-installed page.
    QLabel* StaticText5 = nullptr;
    Canvas* Canvas1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    TigerButton* TigerButton1 = nullptr;

    void LSTGroups_GroupSelected(const DomainGroup* group);
    void LSTDomains_Change();
    void ABAddSites_Action();
    void ABCancelListing_Action();
    void TigerButton1_Action();

protected:
    void Open() override;
    void CloseWindow() override;

private:
    void SetPage(int page);
    // Shows the message over the window; the keyboard goes back to the list
    // it was in, else to `list`.
    void Message(const QString& message, const QString& explanation, QWidget* list);
    void ShowListing(bool on);
    // Lists a part of the domains of the listing under way.
    void DomainsRead(KeywordStore& part);
    void ClearDomains();
    void ListingDone(const QString& name, const DomainListing::Answer& answer);
    void GroupsDone(const CompanionRead::Outcome& outcome, const QList<DomainGroup>& groups);

    std::unique_ptr<NamescoutDB> DBNamescout;
    // The listing under way or the last one; a new one replaces it.
    std::unique_ptr<DomainListing> listing_;
    // The read of the groups, made as the window opens.
    std::unique_ptr<CompanionRead> groups_;
    // The domains LSTDomains shows.
    std::shared_ptr<DomainRows> domains_;
    // The listing under way found more than the list can hold.
    bool tooMany_ = false;
    PicturePtr WebSitePic;
    int page_ = 0;
    QList<QWidget*> pages_[2];
};
