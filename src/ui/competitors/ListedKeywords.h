#pragma once
// The keywords of one website of many, as the competitor window lists them:
// kept in a private file of their own (a database made in a private
// temporary folder, removed with the store), one record per row in the order
// they were appended, so that the list reads only the rows it shows and
// memory does not grow with the website. A row is found by its place, or by
// the keyword's text and id: the rows come in reading order (equal texts by
// id), so a keyword is looked up without an index of its own, which would
// cost each row appended a write at a random place.
//
// Main thread; the window appends the rows its reader hands over in reading
// order, a slice at a time (Begin / Append / Commit, no transaction left open
// between turns).
// A write that fails (a full disk) answers false and Error() says why; the
// rows appended before it stay readable.

#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QTemporaryDir;
class SQLiteDatabase;

class ListedKeywords {
public:
    struct Row {
        qint64 id = 0;
        QString text;
    };

    ListedKeywords();
    ~ListedKeywords();
    ListedKeywords(const ListedKeywords&) = delete;
    ListedKeywords& operator=(const ListedKeywords&) = delete;

    // False (Error says why) when the file could not be made.
    bool IsValid() const;
    QString Error() const;

    // How many rows are stored.
    qsizetype Count() const { return count_; }

    // Appends rows, between Begin and Commit (the connection holds them in a
    // transaction until Commit); false when the file refused them.
    bool Begin();
    bool Append(qint64 id, std::string_view utf8);
    bool Commit();

    // Up to `count` rows from the place `first` on, in their order.
    void Read(qsizetype first, qsizetype count, std::vector<Row>& out) const;
    // The place of the keyword whose text is `text`; -1 when no row holds it
    // (nor when its text is no longer the one listed).
    qsizetype PlaceOf(qint64 id, const QString& text) const;
    // Every row's place and id from `first` on, in order, until `each`
    // answers false.
    void Walk(qsizetype first, const std::function<bool(qsizetype place, qint64 id)>& each) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SQLiteDatabase> db_;
    qsizetype count_ = 0;
    qsizetype pending_ = 0; // appended since Begin
    QString error_;
};
