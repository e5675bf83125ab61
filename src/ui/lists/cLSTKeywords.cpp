/*
 * Keeps a two-column list of a URL's keywords, the text in column 0 and the visitor count in
 * column 1, filled from the rank database. The keyword's database id travels as the tag of its
 * cell in column 0, so a row can be found again after a sort has moved it. Counts are held as text
 * and turned back into numbers for sorting. Database work goes through one accessor, which throws
 * when no database is open.
 */
#include "ui/lists/cLSTKeywords.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

namespace SiteLists {

RankDB& Database() {
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        throw NilObjectException(QStringLiteral("The rank database is not open."));
    }
    return *db;
}

QString CheckedIds(const ListBox& list, const std::function<qint64(int)>& id) {
    QStringList ids;
    for (int row = 0; row < list.ListCount(); ++row) {
        // With rows 0 and 2 checked and holding ids 7 and 9 the result is "7,9"; with nothing
        // checked it is empty.
        if (list.CellCheck(row, 0)) {
            ids << QString::number(id(row));
        }
    }
    return ids.join(QLatin1Char(','));
}

} // namespace SiteLists

using SiteLists::Database;

namespace {

// A visitor count as a whole number: decimal digits read directly (a sort by
// visitors reads millions of them), anything else as QString reads it (an
// empty or non-numeric text counts as 0).
int CountOf(const QString& text) {
    // Nine digits reach 999999999 at most, which fits an int, so the loop below cannot overflow.
    if (text.isEmpty() || text.size() > 9) {
        return text.toInt();
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return text.toInt();
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

cLSTKeywords::cLSTKeywords(QWidget* parent) : MegaListbox(parent) {
    SetColumnCount(2);
}

int cLSTKeywords::AddKeywords(const QString& keyword, qint64 urlId, bool sort) {
    const QString text = keyword.isEmpty() ? QStringLiteral("Enter Keyword") : keyword;
    RankDB& db = Database();
    const qint64 id = db.AddKeywordForURL(text, urlId);
    // A negative id ends the call before a row is added, and LastAddedKeyId keeps its earlier
    // value.
    if (id < 0) {
        return -1;
    }
    AddKeywordRow(text, id, QString::number(db.GetTrafficForKeyword(id)));
    LastAddedKeyId = id;
    const int row = LastIndex();
    // Sorting may move the new row, so its index is then looked up again by id.
    if (sort) {
        Sort();
        return GetRowByKeywordByID(id);
    }
    return row;
}

void cLSTKeywords::ListKeywords(qint64 urlId, const QString& filter) {
    DeleteAllRows();
    QStringList keywords;
    QList<qint64> ids;
    QList<int> visitors;
    Database().GetkeywordsForURL(urlId, keywords, ids, visitors, filter);
    // The hold lives until the function returns, so it spans both the adding of the rows and the
    // sort.
    LayoutHold hold(*this);
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        AddKeywordRow(keywords[i], ids[i], QString::number(visitors[i]));
        Thread::Yield();
    }
    Sort();
}

void cLSTKeywords::AddKeywordRow(const QString& keyword, qint64 id, const QString& visitors) {
    AddRow(QStringList{keyword, visitors});
    SetCellTag(LastIndex(), 0, QVariant::fromValue<qint64>(id));
}

qint64 cLSTKeywords::GetKeywordID(int row) const {
    const QVariant tag = CellTag(row, 0);
    return tag.isNull() ? 0 : tag.toLongLong();
}

int cLSTKeywords::GetRowByKeywordByID(qint64 id) const {
    for (int row = 0; row < ListCount(); ++row) {
        if (GetKeywordID(row) == id) {
            return row;
        }
    }
    return 0;
}

QString cLSTKeywords::GetSelectedKeywordsAsString() const {
    return SiteLists::CheckedIds(*this, [this](int row) { return GetKeywordID(row); });
}

int cLSTKeywords::VisitorCount(int row) {
    QString count = Cell(row, 1);
    // The database is asked only while the cell is empty; writing the count back spares later
    // comparisons the query.
    if (count.isEmpty()) {
        count = QString::number(Database().GetTrafficForKeyword(GetKeywordID(row)));
        SetCell(row, 1, count);
    }
    return CountOf(count);
}

bool cLSTKeywords::CompareRows(int row1, int row2, int column, int& result) {
    if (MegaListbox::CompareRows(row1, row2, column, result)) {
        return true;
    }
    if (column != 1) {
        return false;
    }
    // Most visitors first; a count not read yet is read now, so rows that
    // were never painted sort by their real counts.
    const int a = VisitorCount(row1);
    const int b = VisitorCount(row2);
    // The order is reversed on purpose: counts 5 and 12 give 1, which puts the row with 12 first.
    result = a < b ? 1 : (a > b ? -1 : 0);
    return true;
}
