#pragma once
// The list of the user's websites: one row per record of the urls table, the
// website's id kept in a URLItem cell tag of column 0. In the main window it
// draws a badge picture and the URL (bold white with a shadow when selected)
// and carries one in-cell button whose caption the window supplies; other
// windows set HideIconAndKeywordNumber and paint the rows themselves.
//
// A URL edited in place is written back when the editor closes: it is trimmed,
// must be an http or https address, and a refused or failed write puts the
// stored URL back into the row, found again by id (the wait for the file
// lets the event loop run). A row added with AddPendingURL exists only in
// the list until its editing is committed; then the website is stored (a
// cancelled or refused new row is removed again, nothing stored).
//
// A list in a window beside the main window follows the database's changes
// (FollowChanges): a website added gets its row at the end, an edited one
// shows its new address, a deleted one's row goes, at once. Each row keeps the
// address it shows with its id, so a window that writes for a row later can
// ask whether the id still names that website (RankDB::WebsiteStillIs).

#include "runtime/Result.h"
#include "widgets/lists/FollowedChanges.h"
#include "widgets/lists/MegaListbox.h"

#include <QMetaType>

struct URLItem {
    qint64 ID = 0;
    QString url; // the address the row took with its id
    bool isGroup = false;
    bool isURL = false;
};
Q_DECLARE_METATYPE(URLItem)

class cLSTWebSites : public MegaListbox {
    Q_OBJECT
public:
    explicit cLSTWebSites(QWidget* parent = nullptr);

    bool HideIconAndKeywordNumber = false;

    // Stores the URL as a new website and appends its row; false when the
    // database refused the insert (no row is added then).
    bool AddURL(const QString& url);
    // Appends a row that is not stored yet and opens it for editing with the
    // text after the first 11 characters selected. Committing the editor
    // stores the website; cancelling it removes the row.
    void AddPendingURL(const QString& placeholder);
    bool HasPendingRow() const { return pendingRow_ >= 0; }
    qint64 GetIDForSelectedURL() const;
    qint64 GetIDForRow(int row) const;
    // The address the row's website had when the row took it (or followed its
    // edit); "" for no website row.
    QString GetURLForRow(int row) const;
    // Lists the stored websites; a list that follows changes (re)connects to
    // the open database's then.
    void LoadURLSFromDB();
    // From now on the list follows the open database's website changes; after
    // each followed change OnWebsitesFollowed runs with the website's id.
    void FollowChanges();
    std::function<void(qint64 urlId)> OnWebsitesFollowed;
    // While following: a listed website's keywords were added to, edited or
    // deleted from (OnKeywordsFollowed), and a keyword is gone with its checks
    // (OnKeywordDeleted), each after the change committed.
    std::function<void(qint64 urlId)> OnKeywordsFollowed;
    std::function<void(qint64 keywordId, qint64 urlId)> OnKeywordDeleted;
    // The first row holding the id; -1 when none does (row 0 is a row).
    int GetWebsiteRowByID(qint64 id) const;
    QString GetCheckedWebsitesAsString() const;
    bool isURLSelected(int row) const;
    int URLCount() const;
    bool isURL(int row) const;
    bool isGroup(int row) const;
    QList<qint64> GetIDsforCheckedURLS() const;
    int CountSelected() const;
    void CheckURLbyURLId(qint64 id);

    // The text to store for an edited URL: trimmed; a failure for an empty
    // text or one that is not an http or https address.
    static Result<QString> NormalizeURL(const QString& url);

    // Answers true to refuse editing a stored website (a rank check is running).
    std::function<bool(int row)> OnRefuseEdit;
    // After a website was stored or its URL written (row).
    std::function<void(int row)> OnURLStored;

    // The class's own paint events for the window.
    std::function<bool(Graphics&, int, int, int, int)> OnWebsiteCellTextPaint;
    std::function<bool(Graphics&, int, int)> OnWebsiteCellBackgroundPaint;

protected:
    void Open() override;
    void CellLostFocus(int row, int column) override;
    bool CellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool CellBackgroundPaint(Graphics& g, int row, int column) override;
    void PreBackGroundPaint(Graphics& g, int row, int column) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetRowItem(int row, qint64 id, const QString& url);
    QList<QMetaObject::Connection> ConnectChanges(WebsiteChanges& changes);
    void WebsiteAdded(qint64 id, const QString& url);
    void WebsiteEdited(qint64 id, const QString& url);
    void WebsiteDeleted(qint64 id);
    void RestoreStoredURL(int row, qint64 id);
    // The pending row's website stored, one operation; refused or failed,
    // the row goes.
    void StorePendingURL(const QString& url);
    // The row's new address stored, one operation; refused or failed, the
    // row shows the stored address. Answers the row found again by id; -1
    // when it is gone or the list was read again (the website was gone).
    int StoreEditedURL(const URLItem& item, const QString& url);

    PicturePtr RowPic;
    int pendingRow_ = -1;
    bool editCancelled_ = false;
    bool following_ = false;
    // While the list itself stores a website, its own change is not followed.
    bool ownWrite_ = false;
    FollowedChanges changes_{[this](WebsiteChanges& changes) { return ConnectChanges(changes); }};
};
