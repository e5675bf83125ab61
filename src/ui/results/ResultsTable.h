#pragma once
// The results table's contents: its columns laid out by heading, with the
// widths the user last gave each heading, and its rows filled from the
// results query. The cell tags tell the painting, the clicks and the exports
// what each row is:
//  - a group row opens each new value of the group column (letter case
//    ignored); its cell 0 holds the value and carries "<h>";
//  - every record gives a result row whose cell 0 is indented by 20 pixels;
//    in the all-results view every cell of the website's own rows carries
//    "<b>";
//  - when the rows are grouped by another column than the engine and no
//    column shows the engine, each result row knows its engine (EngineOfRow)
//    for the painting to show it.
// Main thread.

#include "db/ResultsPlan.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

class ListBox;
class ListBoxModel;
class RankDB;
class RecordSet;

namespace ResultsTable {

inline const QString kGroupTag = QStringLiteral("<h>");
inline const QString kOwnTag = QStringLiteral("<b>");
inline const QString kItalicTag = QStringLiteral("<i>");
constexpr int kMemberIndent = 20;
constexpr int kMinimumColumnWidth = 40;
constexpr int kNewColumnWidth = 150;

// Keeps the width given to every column but the last under its heading (the
// width before columns share their room), and in userSized the headings of
// those the user sized.
void RememberWidths(const ListBox& list, QHash<QString, int>& widths, QSet<QString>& userSized);
// Gives the list one column per heading, each as wide as it was last shown
// (150 pixels for a heading never shown, never under 40), but the last, which
// takes the rest of the pane's width (at least 150 pixels, or what it had,
// where its texts need that much); the columns of userSized are user-sized
// again.
void LayOut(ListBox& list, const QStringList& headings, const QHash<QString, int>& widths,
            const QSet<QString>& userSized = {});
// Appends the group and result rows of the records, in their order. The
// list keeps the records and shows them through a model of its own, so a
// check of hundreds of thousands of results costs a place per row; a cell
// set on a row later is kept by that row.
void Fill(ListBox& list, std::unique_ptr<RecordSet> records, const ResultsPlan::Plan& plan);
// The text an empty table shows: "Sorting…" while the rows of a sorted column
// are read, nothing while other rows are, else "No Rank Data Found".
QString EmptyText(const ListBox& list);
// Removes every row; answers the records of the last fill (or none), for the
// next query to reuse their memory.
std::unique_ptr<RecordSet> Clear(ListBox& list);

class GroupBreaks;
// A fill from a stream of rows in the table's order, each a check id and its
// value of the group column: the list keeps a place per row and the fill a
// check id; the records of the rows drawn, copied or exported are read from
// the database by their ids, a page of rows at a time, and a few pages are
// kept. Memory follows what is shown, not the size of the check.
class Filling {
public:
    // Gives the list an empty model of its own. The table reads as being
    // filled until the Filling is gone (see EmptyText).
    Filling(ListBox& list, const ResultsPlan::Plan& plan, std::function<RankDB*()> database);
    ~Filling();
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;
    // A record's row, after a group row when its value opens a group.
    void Add(qint64 checkId, std::string_view group);
    // Makes room for this many more records (and as many group rows), in the
    // fill and in the list.
    void Reserve(qsizetype records);
    // Appends to the list the rows added since the last call.
    void Show();
    // Rows added (group rows included).
    qsizetype Count() const;

private:
    ListBox& list_;
    std::shared_ptr<ListBoxModel> rows_;
    std::unique_ptr<GroupBreaks> breaks_;
    qsizetype shown_ = 0;
};

bool IsGroupRow(const ListBox& list, int row);
// A result row belongs to the group row above it.
bool IsMemberRow(const ListBox& list, int row);
// The nearest group row above the row; -1 when there is none (row 0 included).
int GetHeaderForRow(const ListBox& list, int row);
// True while the window's first paint of a streamed fill reaches a row whose
// record is not read yet: the cell is painted empty, and the row's page is
// read in the next turn of the event loop, the table painted again after it.
// False outside the window's paint (exports, copies, RenderViewport read the
// record at once).
bool ReadLater(const ListBox& list, int row);
// The engine of a result row where no group row or column names it; "" for
// a group row, or when the table shows the engine otherwise.
QString EngineOfRow(const ListBox& list, int row);

// The part of an engine's name that tells it from the other names: without
// the words it starts with in common with another name, after "…" ("Fake
// Engine 01" beside "Fake Engine 02" is "…01"); the whole name when no other
// starts with its first word. The last word always stays.
QString DistinctPart(const QString& name, const QStringList& names);
// The engines' names the rows' tags are told apart from (the table's model
// keeps them; nothing for a list without results).
void SetEngineNames(ListBox& list, const QStringList& names);
// The distinct part of the row's engine (see DistinctPart), "" where
// EngineOfRow is.
QString EngineTagOfRow(const ListBox& list, int row);

} // namespace ResultsTable
