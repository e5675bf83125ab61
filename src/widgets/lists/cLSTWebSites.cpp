/*
 * Shows the stored websites as list rows and keeps three things in step: the row's text, the
 * URLItem tag that ties the row to a database id, and the database record. When an editor closes,
 * control passes through CellLostFocus to NormalizeURL, then to StorePendingURL for a new row or
 * StoreEditedURL for a stored one. Both write inside one database operation, during which the
 * event loop may run, so afterwards they check that the list still exists and find their row
 * again. Changes announced by the database arrive in the Website handlers, which share pendingRow_
 * and ownWrite_ with the editing path.
 */
#include "widgets/lists/cLSTWebSites.h"

#include "runtime/Localization.h"
#include "widgets/lists/cLSTKeywords.h"

#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/Graphics.h"
#include "runtime/RuntimeException.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QUrl>

namespace {
QV_LOCALIZED(kTheWebsiteAddressIsEmpty, "cLSTWebSites",
             "The website address is empty.\n\nType the address of the website, beginning with http:// or "
             "https://.")
//: Message, then its explanation after the blank line; %1: the address as typed.
QV_LOCALIZED(kIsNotAWebsiteAddress, "cLSTWebSites",
             "\"%1\" is not a website address.\n\nType the address of the website, beginning with http:// or "
             "https://.")
//: Message, then its explanation after the blank line; %1: the website's address as it was.
QV_LOCALIZED(kWebsiteNotRenamed, "cLSTWebSites",
             "The website %1 was not changed.\n\nIt was deleted while its address was edited.")
} // namespace

using SiteLists::Database;

cLSTWebSites::cLSTWebSites(QWidget* parent) : MegaListbox(parent) {}

void cLSTWebSites::Open() {
    // HideIconAndKeywordNumber is read here once for the picture, the offset and the button, so it
    // must be set before the list opens. The offset of 20 moves the text clear of the picture,
    // which CellBackgroundPaint draws from x = 4.
    if (!HideIconAndKeywordNumber) {
        SetColumnAlignmentOffset(0, 20);
        RowPic = Resources::GetPNGPicture(QStringLiteral("website-badge.png"));
        auto button = std::make_shared<cListButton>();
        button->Caption = QString();
        AddButton(button);
    }
}

// Replaces the whole tag, so id and address change together. StoreEditedURL later compares this
// address with the database; a tag left with an old address would make a website that still exists
// look deleted.
void cLSTWebSites::SetRowItem(int row, qint64 id, const QString& url) {
    URLItem item;
    item.ID = id;
    item.url = url;
    item.isURL = true;
    SetCellTag(row, 0, QVariant::fromValue(item));
}

bool cLSTWebSites::AddURL(const QString& url) {
    qint64 id = -1;
    {
        // WebsiteAdded ignores the list's own write while this is set. The new id is in no row
        // yet, so without it an announcement made during the insert would add the row a second
        // time.
        const QScopedValueRollback own(ownWrite_, true);
        id = Database().AddURL(url);
    }
    if (id < 0) {
        return false;
    }
    AddRow(url);
    SetRowItem(LastIndex(), id, url);
    return true;
}

void cLSTWebSites::AddPendingURL(const QString& placeholder) {
    // pendingRow_ can hold one index only, so the editing of an earlier pending row is ended
    // before another begins.
    if (pendingRow_ >= 0) {
        EndEditing(true);
    }
    AddRow(placeholder);
    pendingRow_ = LastIndex();
    EditCell(pendingRow_, 0);
    if (ListBoxEditField* field = ActiveCell()) {
        // The first 11 characters stay outside the selection, so typing replaces only what follows
        // them. The length merely has to reach past the end of the text.
        field->SetSelStart(11);
        field->SetSelLength(10000);
        field->Widget()->installEventFilter(this);
    }
}

// Only notes that Escape was pressed and hands the key on to the base class. CellLostFocus reads
// the note when the editor closes, which is how it tells a cancelled row from a committed one.
bool cLSTWebSites::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && ActiveCell() && watched == ActiveCell()->Widget() &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        editCancelled_ = true;
    }
    return MegaListbox::eventFilter(watched, e);
}

Result<QString> cLSTWebSites::NormalizeURL(const QString& text) {
    const QString url = text.trimmed();
    if (url.isEmpty()) {
        return Failures::FromText(kTheWebsiteAddressIsEmpty(), Failures::Severity::Caution);
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        parsed.host().isEmpty()) {
        return Failures::FromText(kIsNotAWebsiteAddress().arg(url), Failures::Severity::Caution);
    }
    return url;
}

// Reads the address from the database again and renews text and tag together. A row of -1, which
// GetWebsiteRowByID gives for a row that has gone, is accepted and changes nothing.
void cLSTWebSites::RestoreStoredURL(int row, qint64 id) {
    if (row >= 0 && row < ListCount()) {
        const QString url = Database().GetURLForID(id);
        SetCell(row, 0, url);
        SetRowItem(row, id, url);
    }
}

void cLSTWebSites::CellLostFocus(int row, int column) {
    const bool cancelled = editCancelled_;
    // Cleared at once, so that an Escape counts for one edit only, whichever way this method is
    // left.
    editCancelled_ = false;
    if (row == pendingRow_) {
        if (cancelled) {
            // The index is given up before the row goes; kept, it would point at whichever row
            // moves up into its place.
            pendingRow_ = -1;
            RemoveRow(row);
            return;
        }
        const Result<QString> normal = NormalizeURL(Cell(row, 0));
        if (!normal) {
            pendingRow_ = -1;
            RemoveRow(row);
            MGlobals::ShowNotice(normal.failure().Text(), window());
            return;
        }
        // The base class is not called here: StorePendingURL does that itself, with the row's
        // index after the write, and only if the website was stored.
        StorePendingURL(*normal);
        return;
    }
    const QVariant tag = CellTag(row, column);
    // A cancelled edit of a stored website skips all checks and writes nothing; only the base
    // class handles it.
    if (tag.canConvert<URLItem>() && !cancelled) {
        const URLItem item = tag.value<URLItem>();
        if (item.isURL && item.ID >= 0) {
            if (OnRefuseEdit && OnRefuseEdit(row)) {
                // The refusal's notice let the event loop run: the row by id.
                if ((row = GetWebsiteRowByID(item.ID)) < 0) {
                    return;
                }
                RestoreStoredURL(row, item.ID);
            } else if (const Result<QString> normal = NormalizeURL(Cell(row, column)); !normal) {
                // The stored address is put back before the notice, while the row index is still
                // current.
                RestoreStoredURL(row, item.ID);
                MGlobals::ShowNotice(normal.failure().Text(), window());
            } else if ((row = StoreEditedURL(item, *normal)) < 0) {
                return; // the row is gone, or the list was read again
            }
        }
    }
    MegaListbox::CellLostFocus(row, column);
}

void cLSTWebSites::StorePendingURL(const QString& url) {
    // The row stays pending (its index kept as rows come and go) until the
    // write has ended: the wait for the file lets the event loop run.
    RankDB& db = Database();
    // Turns null if the list is destroyed while the write waits, so that no member is touched
    // afterwards.
    QPointer<cLSTWebSites> self(this);
    qint64 id = -1;
    bool began = true;
    SiteLists::Refusal refusal;
    {
        // Covers the commit as well as the insert, so the list does not follow its own add at
        // either point.
        const QScopedValueRollback own(ownWrite_, true);
        {
            // The inner block ends the operation before CommitDB is called. A refusal has to be
            // read within it, before another statement replaces the database's answer.
            cDB::Operation operation(db);
            began = operation.Started();
            if (!began) {
                refusal = SiteLists::Refusal::Of(db);
            } else {
                id = db.AddURL(url);
                operation.Finish(id >= 0);
            }
        }
        if (id >= 0 && !db.CommitDB()) {
            id = -1; // refused and told; no window heard of the add
        }
    }
    if (!self) {
        return;
    }
    // Takes the index as it is now and ends the pending state. If the row was 5 and WebsiteDeleted
    // removed row 2 during the wait, this gives 4; if LoadURLSFromDB ran, it gives -1 and the
    // pending row no longer exists.
    const int row = std::exchange(pendingRow_, -1);
    if (id < 0) {
        if (row >= 0) {
            RemoveRow(row);
        }
        // Only an operation that never began is explained here, and only after the row is gone,
        // because telling it may let the event loop run.
        if (!began) {
            refusal.Tell(db);
        }
        return;
    }
    int at = row;
    if (at < 0) {
        // Listed again meanwhile, from the file as it was before the add.
        at = GetWebsiteRowByID(id);
        if (at < 0) {
            AddRow(url);
            at = LastIndex();
        }
    }
    // Shows the trimmed address in place of the typed text and gives the row its id, which makes
    // it an ordinary website row.
    SetCell(at, 0, url);
    SetRowItem(at, id, url);
    if (OnURLStored) {
        OnURLStored(at);
    }
    // The call CellLostFocus left out for a pending row, made now with the row's present index.
    MegaListbox::CellLostFocus(at, 0);
}

// Checks and writes within the same operation, so the website cannot change between the comparison
// and the edit. The item is the tag as it stood when the editor closed; its address is the one
// from before the edit.
int cLSTWebSites::StoreEditedURL(const URLItem& item, const QString& url) {
    RankDB& db = Database();
    QPointer<cLSTWebSites> self(this);
    bool gone = false;
    bool edited = false;
    bool began = true;
    SiteLists::Refusal refusal;
    {
        const QScopedValueRollback own(ownWrite_, true);
        {
            cDB::Operation operation(db);
            began = operation.Started();
            if (!began) {
                refusal = SiteLists::Refusal::Of(db);
            } else {
                // The website the editing began with, by its address:
                // deleted meanwhile, its id may name another website.
                gone = !db.WebsiteStillIs(item.ID, item.url);
                if (!gone) {
                    db.EditURL(item.ID, url);
                    // Read here: a message shown later lets other statements
                    // run and set the code again.
                    edited = db.LastErrorCode == 0;
                }
                // A website that is gone also finishes as a success, since nothing was written
                // that would need undoing; only a failed edit passes false.
                operation.Finish(gone || edited);
            }
        }
        if (edited && !db.CommitDB()) {
            edited = false; // refused and told; no window heard of the edit
        }
    }
    if (!self) {
        return -1;
    }
    if (gone) {
        MGlobals::ShowNotice(kWebsiteNotRenamed().arg(item.url), window());
        // Tested again because the list may be destroyed while the notice is open.
        if (self) {
            LoadURLSFromDB(); // what the file holds now
        }
        // Every row index from before the reload is void, so the caller must stop here.
        return -1;
    }
    // The row by id: the wait for the file let the event loop run.
    const int at = GetWebsiteRowByID(item.ID);
    if (!edited) {
        // The stored address back in its row, then why.
        RestoreStoredURL(at, item.ID);
        if (!began) {
            refusal.Tell(db);
        }
        // Looked up once more, as rows may have come or gone while the refusal was told.
        return self ? GetWebsiteRowByID(item.ID) : -1;
    }
    if (at >= 0) {
        SetCell(at, 0, url);
        SetRowItem(at, item.ID, url);
        if (OnURLStored) {
            OnURLStored(at);
        }
    }
    return at;
}

qint64 cLSTWebSites::GetIDForSelectedURL() const {
    const int row = ListIndex();
    return row < 0 ? -1 : GetIDForRow(row);
}

// Answers -1 both for a row out of range and for one without a URLItem, such as a pending row.
// Callers can therefore pass a ListIndex of any value.
qint64 cLSTWebSites::GetIDForRow(int row) const {
    if (row < 0 || row >= ListCount()) {
        return -1;
    }
    const QVariant tag = CellTag(row, 0);
    return tag.canConvert<URLItem>() ? tag.value<URLItem>().ID : -1;
}

// Answers from the tag, not the cell, so text being typed into the row does not show up here.
QString cLSTWebSites::GetURLForRow(int row) const {
    if (row < 0 || row >= ListCount()) {
        return QString();
    }
    const QVariant tag = CellTag(row, 0);
    return tag.canConvert<URLItem>() ? tag.value<URLItem>().url : QString();
}

void cLSTWebSites::LoadURLSFromDB() {
    // Reset along with the rows: a StorePendingURL still waiting sees -1 and looks for its website
    // by id instead of using an old index.
    pendingRow_ = -1;
    DeleteAllRows();
    QStringList urls;
    QList<qint64> ids;
    Database().GetURLS(urls, ids);
    for (int i = 0; i < urls.size() && i < ids.size(); ++i) {
        AddRow(urls[i]);
        SetRowItem(LastIndex(), ids[i], urls[i]);
    }
    // Renewed after each load, because a different database may be open by now.
    if (following_) {
        changes_.Follow();
    }
}

void cLSTWebSites::FollowChanges() {
    following_ = true;
    changes_.Follow();
}

// Hands the connections back to changes_, which calls this through its lambda. Keyword changes are
// passed on only for websites in this list, whereas a deleted keyword is reported whatever its
// website.
QList<QMetaObject::Connection> cLSTWebSites::ConnectChanges(WebsiteChanges& changes) {
    return QList<QMetaObject::Connection>{}
           << connect(&changes, &WebsiteChanges::WebsiteAdded, this, &cLSTWebSites::WebsiteAdded)
           << connect(&changes, &WebsiteChanges::WebsiteEdited, this, &cLSTWebSites::WebsiteEdited)
           << connect(&changes, &WebsiteChanges::WebsiteDeleted, this, &cLSTWebSites::WebsiteDeleted)
           << connect(&changes, &WebsiteChanges::KeywordsChanged, this,
                      [this](qint64 urlId) {
                          if (OnKeywordsFollowed && GetWebsiteRowByID(urlId) >= 0) {
                              OnKeywordsFollowed(urlId);
                          }
                      })
           << connect(&changes, &WebsiteChanges::KeywordDeleted, this, [this](qint64 keywordId, qint64 urlId) {
                  if (OnKeywordDeleted) {
                      OnKeywordDeleted(keywordId, urlId);
                  }
              });
}

void cLSTWebSites::WebsiteAdded(qint64 id, const QString& url) {
    // The id test covers a website the list already read from the file before its announcement
    // arrived.
    if (ownWrite_ || GetWebsiteRowByID(id) >= 0) {
        return;
    }
    // Ids grow, so the end keeps the list in the order it was read.
    AddRow(url);
    SetRowItem(LastIndex(), id, url);
    if (OnWebsitesFollowed) {
        OnWebsitesFollowed(id);
    }
}

void cLSTWebSites::WebsiteEdited(qint64 id, const QString& url) {
    if (ownWrite_) {
        return;
    }
    bool changed = false;
    for (int row = 0; row < ListCount(); ++row) {
        // The pending row is passed over so that an announcement cannot overwrite what the user is
        // typing.
        if (row != pendingRow_ && GetIDForRow(row) == id) {
            SetCell(row, 0, url);
            SetRowItem(row, id, url);
            changed = true;
        }
    }
    if (changed && OnWebsitesFollowed) {
        OnWebsitesFollowed(id);
    }
}

void cLSTWebSites::WebsiteDeleted(qint64 id) {
    bool removed = false;
    // Runs from the last row up, so that a removal shifts only rows already visited.
    for (int row = ListCount() - 1; row >= 0; --row) {
        if (row != pendingRow_ && GetIDForRow(row) == id) {
            RemoveRow(row);
            // Rows below the removed one move up by one: with the pending row at 5, removing row 2
            // makes it 4. Without this the editor's row would no longer be recognised as pending
            // in CellLostFocus.
            if (pendingRow_ > row) {
                --pendingRow_;
            }
            removed = true;
        }
    }
    if (removed && OnWebsitesFollowed) {
        OnWebsitesFollowed(id);
    }
}

int cLSTWebSites::GetWebsiteRowByID(qint64 id) const {
    // Needed because GetIDForRow gives -1 for a row without an id; a search for -1 would otherwise
    // find the pending row.
    if (id < 0) {
        return -1;
    }
    for (int row = 0; row < ListCount(); ++row) {
        if (GetIDForRow(row) == id) {
            return row;
        }
    }
    return -1;
}

QString cLSTWebSites::GetCheckedWebsitesAsString() const {
    return SiteLists::CheckedIds(*this, [this](int row) { return GetIDForRow(row); });
}

bool cLSTWebSites::isURLSelected(int) const {
    return false;
}

int cLSTWebSites::URLCount() const {
    return 0;
}

bool cLSTWebSites::isURL(int row) const {
    if (row < 0 || row >= ListCount()) {
        return false;
    }
    const QVariant tag = CellTag(row, 0);
    return tag.canConvert<URLItem>() && tag.value<URLItem>().isURL;
}

bool cLSTWebSites::isGroup(int row) const {
    if (row < 0 || row >= ListCount()) {
        return false;
    }
    const QVariant tag = CellTag(row, 0);
    return tag.canConvert<URLItem>() && tag.value<URLItem>().isGroup;
}

// Ticked rows without an id are left out, so the result can be shorter than CountSelected.
QList<qint64> cLSTWebSites::GetIDsforCheckedURLS() const {
    QList<qint64> ids;
    for (int row = 0; row < ListCount(); ++row) {
        if (CellCheck(row, 0)) {
            const qint64 id = GetIDForRow(row);
            if (id >= 0) {
                ids << id;
            }
        }
    }
    return ids;
}

// Counts ticked boxes in column 0, not the highlighted row that Selected reports.
int cLSTWebSites::CountSelected() const {
    int count = 0;
    for (int row = 0; row < ListCount(); ++row) {
        count += CellState(row, 0) == CheckedStateChecked ? 1 : 0;
    }
    return count;
}

void cLSTWebSites::CheckURLbyURLId(qint64 id) {
    for (int row = 0; row < ListCount(); ++row) {
        if (GetIDForRow(row) == id) {
            SetCellCheck(row, 0, true);
            return;
        }
    }
}

// Centres the picture in the row's height: a picture 16 high in a row 24 high starts at y = 4. The
// window's handler runs afterwards, so it paints over the picture, and its answer is the result.
bool cLSTWebSites::CellBackgroundPaint(Graphics& g, int row, int column) {
    if (column == 0 && row >= 0 && row < ListCount() && !HideIconAndKeywordNumber && RowPic) {
        g.DrawPicture(RowPic, 4, (GetRowHeight() - RowPic->Height()) / 2);
    }
    return OnWebsiteCellBackgroundPaint ? OnWebsiteCellBackgroundPaint(g, row, column) : false;
}

// With HideIconAndKeywordNumber set, the window's handler alone decides what is painted. Otherwise
// the address is drawn here first, the handler may add to it, and its answer is ignored.
bool cLSTWebSites::CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    if (HideIconAndKeywordNumber) {
        return OnWebsiteCellTextPaint ? OnWebsiteCellTextPaint(g, row, column, x, y) : false;
    }
    const QString text = List(row);
    const int left = ColumnAlignmentOffset(0);
    // DrawString is given a baseline, not a top edge: a row 24 high with text 14 high and an
    // ascent of 11 gives (24 - 14) / 2 + 11 = 16.
    const int base = (GetRowHeight() - g.TextHeight()) / 2 + g.TextAscent();
    const int width = TextRoom(row, column, left);
    // The black copy, one pixel lower, has to come first so that the white text lies over its own
    // shadow.
    if (Selected(row)) {
        g.SetBold(true);
        g.SetForeColor(0x000000);
        g.DrawString(text, left, base + 1, width, true);
        g.SetForeColor(0xFFFFFF);
    }
    g.DrawString(text, left, base, width, true);
    if (OnWebsiteCellTextPaint) {
        OnWebsiteCellTextPaint(g, row, column, x, y);
    }
    return true;
}

void cLSTWebSites::PreBackGroundPaint(Graphics& g, int row, int column) {
    // Also fills the area below the last row, where row is not a valid index; the range test must
    // come before Selected. The selected row's background is left to the base class.
    if (!(row >= 0 && row < ListCount() && Selected(row))) {
        g.SetForeColor(0xE7EDF6);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    MegaListbox::PreBackGroundPaint(g, row, column);
}
