#include "ui/competitors/ListedKeywords.h"

#include "runtime/Localization.h"
#include "runtime/ReadingOrder.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/WriteFailure.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
//: Why a website's keywords could not all be listed: the file the list keeps them in.
QV_LOCALIZED(kNoRoomForTheList, "ListedKeywords", "The temporary folder has no room for the list of its keywords.")
} // namespace

ListedKeywords::ListedKeywords()
    : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvane-keywords-XXXXXX"))) {
    if (!dir_->isValid()) {
        error_ = kNoRoomForTheList();
        return;
    }
    // Made as a working copy that is never finished: the connection removes
    // it as it closes, and nothing of it waits for the disk. Its journal is
    // kept in memory (a slice's pages at most), so that a slice the disk
    // refused is rolled back and the rows before it stay readable.
    db_ = std::make_unique<SQLiteDatabase>(dir_->filePath(QStringLiteral("listed")));
    if (!db_->BeginNewFile() || !db_->Execute(QStringLiteral("PRAGMA cache_size=-2048")) ||
        !db_->Execute(QStringLiteral("CREATE TABLE rows (place INTEGER PRIMARY KEY, id INTEGER NOT NULL, "
                                     "keyword TEXT NOT NULL)")) ||
        !db_->Commit()) {
        const QString why = WriteFailure::ForDatabase(db_->ErrorCode(), db_->ErrorFault(), db_->DatabaseFile());
        error_ = why.isEmpty() ? kNoRoomForTheList() : why;
        db_.reset();
    }
}

ListedKeywords::~ListedKeywords() = default;

bool ListedKeywords::IsValid() const {
    return db_ != nullptr;
}

QString ListedKeywords::Error() const {
    return error_;
}

bool ListedKeywords::Begin() {
    // The connection holds writes in a transaction of its own until Commit.
    pending_ = 0;
    return db_ && error_.isEmpty();
}

bool ListedKeywords::Append(qint64 id, std::string_view utf8) {
    if (!db_ || !error_.isEmpty()) {
        return false;
    }
    // The place is the row's number from 0, in the order appended.
    if (!db_->Execute(QStringLiteral("INSERT INTO rows (place, id, keyword) VALUES (?, ?, ?)"),
                      {QVariant::fromValue(count_ + pending_), QVariant::fromValue(id),
                       QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))})) {
        const QString why = WriteFailure::ForDatabase(db_->ErrorCode(), db_->ErrorFault(), db_->DatabaseFile());
        error_ = why.isEmpty() ? kNoRoomForTheList() : why;
        db_->Rollback();
        pending_ = 0;
        return false;
    }
    ++pending_;
    return true;
}

bool ListedKeywords::Commit() {
    if (!db_ || !error_.isEmpty()) {
        return false;
    }
    if (!db_->Commit()) {
        const QString why = WriteFailure::ForDatabase(db_->ErrorCode(), db_->ErrorFault(), db_->DatabaseFile());
        error_ = why.isEmpty() ? kNoRoomForTheList() : why;
        pending_ = 0;
        return false;
    }
    count_ += pending_;
    pending_ = 0;
    return true;
}

void ListedKeywords::Read(qsizetype first, qsizetype count, std::vector<Row>& out) const {
    if (!db_ || count <= 0) {
        return;
    }
    db_->ForEachRow(QStringLiteral("SELECT id, keyword FROM rows WHERE place >= ? AND place < ? ORDER BY place"),
                    {QVariant::fromValue(first), QVariant::fromValue(std::min(first + count, count_))},
                    [&out](const RowReader& r) {
                        out.push_back(Row{r.Int64At(1), r.TextAt(2)});
                    });
}

qsizetype ListedKeywords::PlaceOf(qint64 id, const QString& text) const {
    if (!db_ || text.isNull()) {
        return -1;
    }
    // The rows are in reading order, equal texts by id: the first row not
    // before (text, id) is the keyword's when it holds its id.
    qsizetype low = 0;
    qsizetype high = count_;
    std::vector<Row> row;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        row.clear();
        Read(mid, 1, row);
        if (row.empty()) {
            return -1;
        }
        const int order = ReadingOrder::Compare(row.front().text, text);
        if (order < 0 || (order == 0 && row.front().id < id)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    row.clear();
    Read(low, 1, row);
    return !row.empty() && row.front().id == id ? low : -1;
}

void ListedKeywords::Walk(qsizetype first, const std::function<bool(qsizetype, qint64)>& each) const {
    if (!db_) {
        return;
    }
    // In parts, so that no statement stays open while `each` runs.
    constexpr qsizetype kPart = 4096;
    bool more = true;
    for (qsizetype from = first; more && from < count_; from += kPart) {
        std::vector<std::pair<qsizetype, qint64>> part;
        db_->ForEachRow(QStringLiteral("SELECT place, id FROM rows WHERE place >= ? AND place < ? ORDER BY place"),
                        {QVariant::fromValue(from), QVariant::fromValue(std::min(from + kPart, count_))},
                        [&part](const RowReader& r) { part.emplace_back(r.Int64At(1), r.Int64At(2)); });
        if (part.empty()) {
            return;
        }
        for (const auto& [place, id] : part) {
            if (!each(place, id)) {
                more = false;
                break;
            }
        }
    }
}
