#pragma once
// "Tellmoor Termquarry Import": takes the keywords a Termquarry user marked for
// export over into tracked websites. One row per Termquarry website, with the
// number of its exported keywords on a button; the user picks a tracked website
// per row and Import adds each row's keywords to it, skipping those it has
// already (see ImportKeywords). Termquarry's file is only read. Without
// Termquarry the window offers its product page and closes.
//
// One at a time, reached through Show(); the website menu is read when the
// window opens. Termquarry's websites and their keyword counts are read once,
// on a worker (companions/CompanionRead), so the window and the rest of the
// program stay live while the companion's file answers; a read that takes
// longer than kReadingShowsAfterMs says so, and Cancel (closing the window)
// stops it. A read that fails (an over-bounds query, see CompanionDB) is
// reported once and leaves the rows it could list. Import runs on a
// cooperative thread while the window shows how far it is, and the window
// closes once it is done, telling what was not imported and why (with what
// was) when not everything was. The website menu and the rows follow the rank
// database's changes at once: a deleted website leaves the menu and the rows
// that had it (the import then says so), an edited one shows its new address;
// the import itself stores a website's keywords only while its id still names
// the website chosen. Quit, and the end of the session, stop the import: the
// website under way is undone, those before it stay, each stored whole.

#include "companions/CompanionRead.h"
#include "companions/KeywordImport.h"
#include "widgets/shell/WindowMenu.h"

#include <QHash>
#include <QList>
#include <memory>

class Graphics;
class MegaListbox;
class QLabel;
class QProgressBar;
class QPushButton;
class TermquarryDB;
class Thread;
class cAppIcon;

class WNDTermquarry : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDTermquarry();
    ~WNDTermquarry() override;

    // The window in front: made and opened on first use (it closes itself at
    // once when Termquarry is not installed), else brought to the front with its
    // rows and choices as they are. Answers true (the command is handled).
    static bool Show();
    // The open window, or nullptr.
    static WNDTermquarry* Peek();

    cAppIcon* cAppIcon1 = nullptr;
    QLabel* StaticText2 = nullptr; // the heading
    QLabel* StaticText1 = nullptr; // the explanation
    MegaListbox* LSTTermquarrys = nullptr;
    QPushButton* PushButton2 = nullptr; // Cancel
    QPushButton* PushButton1 = nullptr; // Import...
    // Shown while an import runs: the websites done of those assigned.
    QLabel* StatProgress = nullptr;
    QProgressBar* Progress = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();
    bool Busy() const { return busy_; }
    // How long the companion's file is read before the window says so.
    static constexpr int kReadingShowsAfterMs = 300;
    // Whether Termquarry's websites are still being read.
    bool Reading() const { return read_ && read_->Running(); }
    // Told on the import's thread while a website's new keywords are staged
    // (the website, the keywords staged of them); tests hold the import there.
    KeywordImportStaging StagingHook;

protected:
    void Open() override;
    bool CancelClose(bool appQuitting) override;
    void CloseWindow() override;

private:
    void LSTTermquarrys_Open();
    void LSTTermquarrys_CellOptionChange(int row, int column, const QString& text, int index);
    QString LSTTermquarrys_GetButtonCaption(int row);
    bool LSTTermquarrys_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    void ShowNotInstalledMessage();
    void CenterOnFrontScreen();
    void SetBusy(bool busy);
    void ShowReading(bool on);
    void ListRows(const QStringList& urls, const QList<qint64>& termquarryIds);
    // The import's thread has ended: the window tells what was not imported
    // and closes.
    void ImportEnded();
    // The website menu: "none", then the tracked websites.
    void SetWebsiteMenu();
    void WebsiteDeleted(qint64 urlId);
    void WebsiteEdited(qint64 urlId, const QString& url);
    // The lines that tell the chosen websites deleted before the import; forgets them.
    QStringList TakeGoneLines();

    std::unique_ptr<TermquarryDB> DBTermquarrys;
    // The tracked websites' ids, in the order of the website menu after "none",
    // and their addresses.
    QList<qint64> ids;
    QStringList urls_;
    // Chosen websites deleted while the window was open, told at Import.
    QStringList gone_;
    KeywordImportOutcome outcome_;
    // Each Termquarry website's number of exported keywords, read once.
    QHash<qint64, qint64> counts_;
    // The read of the websites and counts while it runs.
    std::unique_ptr<CompanionRead> read_;
    // The import, once started.
    std::unique_ptr<Thread> import_;
    bool busy_ = false;
};
