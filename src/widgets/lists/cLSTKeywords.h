#pragma once
// The keywords of one website as the main window shows them: column 0 the
// keyword with its id as the cell tag, column 1 the visitor count as decimal
// text (empty until read). Adds a keyword to the database and the list in one
// step and answers lookups between rows and keyword ids. The rows are rows of
// the list's model (compact stores of keywords, ids and counts; an import's
// keywords stay in the import's store), so a website of a million keywords
// costs little more than their text.

#include "db/KeywordStore.h"
#include "db/cDB.h"
#include "runtime/Localization.h"
#include "widgets/lists/MegaListbox.h"

#include <QTimer>

#include <functional>
#include <memory>

class RankDB;

namespace cLSTKeywordsStrings {
// The text of a new keyword row, and the keyword stored when it is left empty.
QV_LOCALIZED(kEnterKeyword, "cLSTKeywords", "Enter Keyword")
} // namespace cLSTKeywordsStrings

// What the websites and keywords lists share.
namespace SiteLists {
// The open rank database; NilObjectException when there is none.
RankDB& Database();

// Every change a user makes in the main window's lists (and in the windows
// beside it) is one cDB::Operation: it holds the write lock before it writes
// anything, or nothing of it is written. An operation that did not begin (the
// wait for another connection's lock ended, or the file is not open) writes
// nothing more: its caller reads the refusal at once, before any other
// statement runs, puts the stored value back into its row, and then tells
// it, once.
class Refusal {
public:
    Refusal() = default;
    // What the database answered the operation that did not begin.
    static Refusal Of(const cDB& db);
    // Shows it as the database shows a refused write: in plain words, that
    // nothing of the change was kept. A change the busy database's wait
    // refused is not told again: the wait told the limit, and a Cancel or an
    // end is the user's own.
    void Tell(cDB& db) const;

private:
    bool byTheWait_ = false;
    int code_ = 0;
    QString message_;
    WriteFailure::Fault fault_;
};

// For work that writes on a connection of its own (a long delete): waits for
// the file's write lock as every change of the main context waits, then lets
// it go, so the work begins on a file no other program holds. `confirm` runs
// while the lock is held (a delete asks whether its website is still the one
// the user chose) and may refuse; it shows nothing (the lock is held), and
// its caller tells why once this has returned. False when the lock was
// refused (told) or `confirm` refused.
bool WaitForTheFile(cDB& db, const std::function<bool()>& confirm = {});
// The ids of the rows whose column-0 box is ticked, from row 0 down, joined by commas.
QString CheckedIds(const ListBox& list, const std::function<qint64(int row)>& id);
} // namespace SiteLists

class cLSTKeywords : public MegaListbox {
    Q_OBJECT
public:
    explicit cLSTKeywords(QWidget* parent = nullptr);
    ~cLSTKeywords() override;

    // The id of the keyword AddKeywords stored last.
    qint64 LastAddedKeyId = 0;

    // Stores the keyword ("Enter Keyword" for an empty text) for the website
    // and appends its row; answers the new row, or -1 when the insert failed.
    int AddKeywords(const QString& keyword, qint64 urlId, bool sort);
    // Refills the list with the website's keywords that hold the filter text
    // (all of them when it is empty) and their visitor counts, in id order,
    // then sorts it once. The keywords are read a part at a time; `progress`,
    // when given, is told the rows listed so far after each part (in a
    // cooperative thread the event loop has its turn between parts).
    void ListKeywords(qint64 urlId, const QString& filter, const std::function<void(qsizetype listed)>& progress = {});
    // The same rows, order and selection for a website that may have a great
    // many keywords, listed without holding the event loop: the list is
    // emptied at once; a website of few keywords (RankDB::kFewToCount) is
    // listed before this returns, a larger one's are read (from the first slice on)
    // and sorted a slice at a time on later turns of the event loop and shown
    // together once all are in order. `done` is
    // called once they show (not for a listing another took the place of).
    // Anything else that lists or adds rows meanwhile first finishes it.
    void ListKeywordsInTurns(qint64 urlId, const QString& filter, std::function<void()> done = {});
    // Whether a listing in turns is under way.
    bool Filling() const { return fill_ != nullptr; }
    // Drops a listing in turns; the list stays empty.
    void StopFilling();
    // Appends a row for a keyword stored already.
    void AddKeywordRow(const QString& keyword, qint64 id, const QString& visitors);
    // Appends rows for keywords stored already, the store's keywords at the
    // indexes, with ids firstId up and no visitors. The rows share the store;
    // in a cooperative thread the event loop has its turns while they are
    // listed.
    void AddStoredKeywordRows(std::shared_ptr<const KeywordStore> store, std::vector<quint32> indexes, qint64 firstId);
    // The same with each row's id given.
    void AddStoredKeywordRows(std::shared_ptr<const KeywordStore> store, std::vector<quint32> indexes,
                              std::vector<qint64> ids);
    qint64 GetKeywordID(int row) const;
    // The first row holding the id; -1 when none does (row 0 is a row).
    int GetRowByKeywordByID(qint64 id) const;
    QString GetSelectedKeywordsAsString() const;
    // The visitor count of the row, read from the database when column 1 is empty.
    int VisitorCount(int row);

protected:
    class Rows;
    void PreBackGroundPaint(Graphics&, int, int) override {}
    bool CompareRows(int row1, int row2, int column, int& result) override;

private:
    // Lists the model's rows from `first` on.
    void ListModelRowsFrom(qsizetype first);
    // A listing in turns: one slice of its work, within `budgetMs` (< 0: all
    // of it); then the rows show, or the next slice is asked for.
    struct Fill;
    void FillSlice(qint64 budgetMs);
    void NextFillSlice();
    void FinishFilling();
    std::shared_ptr<Rows> rows_;
    std::unique_ptr<Fill> fill_;
    QTimer fillTurn_;
};
