#include "widgets/lists/cLSTKeywords.h"

#include "db/DatabaseWait.h"

#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "db/ResultsStream.h"
#include "runtime/ReadingOrder.h"
#include "runtime/Release.h"
#include "runtime/RuntimeException.h"

#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace {
QV_LOCALIZED(kKeywordsListFull, "cLSTKeywords", "The keywords list is full.")
} // namespace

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
        if (list.CellCheck(row, 0)) {
            ids << QString::number(id(row));
        }
    }
    return ids.join(QLatin1Char(','));
}

Refusal Refusal::Of(const cDB& db) {
    Refusal refusal;
    refusal.byTheWait_ = DatabaseWait::Refusal().has_value();
    if (db.LinksDb) {
        refusal.code_ = db.LinksDb->ErrorCode();
        refusal.message_ = db.LinksDb->ErrorMessage();
        refusal.fault_ = db.LinksDb->ErrorFault();
    }
    return refusal;
}

void Refusal::Tell(cDB& db) const {
    if (byTheWait_) {
        return;
    }
    if (code_ == 0) {
        // No file open: nothing could be written.
        MGlobals::ShowNotice(cDBStrings::kWriteFailed() + QStringLiteral("\n\n") + cDBStrings::kNotOpened());
        return;
    }
    db.ReportFailure(code_, message_, QStringLiteral("BEGIN IMMEDIATE"), true, fault_);
}

bool WaitForTheFile(cDB& db, const std::function<bool()>& confirm) {
    bool confirmed = true;
    {
        cDB::Operation lock(db);
        if (!lock.Started()) {
            Refusal::Of(db).Tell(db);
            return false;
        }
        confirmed = !confirm || confirm();
        lock.Finish(true);
    }
    // Nothing was written: the commit only lets the lock go.
    return db.CommitDB() && confirmed;
}

} // namespace SiteLists

using SiteLists::Database;

namespace {

// A visitor count as a whole number: decimal digits read directly (a sort by
// visitors reads millions of them), anything else as QString reads it (an
// empty or non-numeric text counts as 0).
int CountOf(const QString& text) {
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

// Values in blocks of a fixed size, so that growing never copies (nor
// touches again) what is held: a vector of ten million would copy it all at
// one doubling, in one turn of the event loop.
template <class T> class Blocks {
public:
    size_t size() const { return size_; }
    T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    void push_back(T value) {
        if (size_ == blocks_.size() * kBlock) {
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        }
        (*this)[size_++] = value;
    }
    void swap(Blocks& other) noexcept {
        blocks_.swap(other.blocks_);
        std::swap(size_, other.size_);
    }

private:
    static constexpr size_t kBlock = size_t(1) << 16;
    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t size_ = 0;
};

// Keywords listed one by one go into stores of at most this many: a store's
// text grows by doubling, and a copy of a few megabytes is all one costs.
constexpr qsizetype kKeywordsPerStore = qsizetype(1) << 18;
// A model of more rows than this is let go of on a worker thread.
constexpr size_t kManyRowsToFree = size_t(1) << 16;

} // namespace

// The keywords, their ids and visitor counts (-1: not read, an empty cell).
// The texts are in parts: keywords listed or added one by one are copied into
// the list's own stores; those of an import stay in the import's store, shared.
class cLSTKeywords::Rows : public ListBoxModel {
public:
    // Rows from `start` up to the next part's start show the texts at
    // `indexes` of the store, or (without indexes) those from `offset` on.
    struct Part {
        std::shared_ptr<const KeywordStore> texts;
        std::vector<quint32> indexes;
        qsizetype offset = 0;
        qsizetype start = 0;
    };
    std::shared_ptr<KeywordStore> own = std::make_shared<KeywordStore>();
    std::vector<Part> parts;
    Blocks<qint64> ids;
    Blocks<qint32> visitors;

    qsizetype Count() const { return qsizetype(ids.size()); }
    std::string_view Utf8(qsizetype row) const {
        // Rows listed one by one fill a store each of kKeywordsPerStore: the
        // part is found at once (a sort asks for millions of texts).
        const size_t guess = size_t(row / kKeywordsPerStore);
        const bool found = guess < parts.size() && parts[guess].start <= row &&
                           (guess + 1 == parts.size() || parts[guess + 1].start > row);
        const auto after = found ? parts.begin() + qsizetype(guess) + 1
                                 : std::upper_bound(parts.begin(), parts.end(), row,
                                                    [](qsizetype r, const Part& p) { return r < p.start; });
        const Part& p = *std::prev(after);
        const qsizetype k = row - p.start;
        return p.texts->Utf8At(p.indexes.empty() ? p.offset + k : qsizetype(p.indexes[size_t(k)]));
    }
    // Empties the model; the memory of a large one goes back on a worker.
    void Clear() {
        if (ids.size() >= kManyRowsToFree) {
            Release::OnWorker(parts);
            Release::OnWorker(ids);
            Release::OnWorker(visitors);
            Release::OnWorker(own);
        }
        own = std::make_shared<KeywordStore>();
        std::vector<Part>().swap(parts);
        Blocks<qint64>().swap(ids);
        Blocks<qint32>().swap(visitors);
    }
    // Takes the other's rows (this one empty), leaving it empty.
    void TakeFrom(Rows& other) {
        Clear();
        own.swap(other.own);
        parts.swap(other.parts);
        ids.swap(other.ids);
        visitors.swap(other.visitors);
    }
    qsizetype Append(QStringView keyword, qint64 id, qint32 count) {
        const QByteArray utf8 = keyword.toUtf8();
        return AppendUtf8(std::string_view(utf8.constData(), size_t(utf8.size())), id, count);
    }
    qsizetype AppendUtf8(std::string_view utf8, qint64 id, qint32 count) {
        if (own->Count() >= kKeywordsPerStore) {
            own = std::make_shared<KeywordStore>();
        }
        if (!own->AddUtf8(utf8)) {
            throw OutOfBoundsException(kKeywordsListFull());
        }
        const bool extends = !parts.empty() && parts.back().texts == own && parts.back().indexes.empty() &&
                             parts.back().offset + (Count() - parts.back().start) == own->Count() - 1;
        if (!extends) {
            parts.push_back(Part{own, {}, own->Count() - 1, Count()});
        }
        ids.push_back(id);
        visitors.push_back(count);
        return Count() - 1;
    }
    void AppendShared(std::shared_ptr<const KeywordStore> texts, std::vector<quint32> indexes, qint64 firstId) {
        std::vector<qint64> rowIds(indexes.size());
        std::iota(rowIds.begin(), rowIds.end(), firstId);
        AppendShared(std::move(texts), std::move(indexes), rowIds);
    }
    void AppendShared(std::shared_ptr<const KeywordStore> texts, std::vector<quint32> indexes,
                      const std::vector<qint64>& rowIds) {
        const qsizetype start = Count();
        const qsizetype count = qsizetype(indexes.size());
        if (count == 0) {
            return;
        }
        parts.push_back(Part{std::move(texts), std::move(indexes), 0, start});
        for (const qint64 id : rowIds) {
            ids.push_back(id);
            visitors.push_back(0);
        }
    }
    static qint32 CountFrom(const QString& text) {
        if (text.isEmpty()) {
            return -1;
        }
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok && n >= 0 && QString::number(n) == text ? n : -2;
    }

    QString CellText(qsizetype row, int column) const override {
        if (column == 0) {
            const std::string_view text = Utf8(row);
            return QString::fromUtf8(text.data(), qsizetype(text.size()));
        }
        if (column == 1 && visitors[size_t(row)] >= 0) {
            return QString::number(visitors[size_t(row)]);
        }
        return QString();
    }
    QVariant CellTag(qsizetype row, int column) const override {
        return column == 0 ? QVariant::fromValue<qint64>(ids[size_t(row)]) : QVariant();
    }
    bool SetCellText(qsizetype row, int column, const QString& text) override {
        // A count that reads back as it was written; any other text, and a
        // keyword's new text, stays with the list's row.
        const qint32 count = column == 1 ? CountFrom(text) : -2;
        if (count == -2) {
            return false;
        }
        visitors[size_t(row)] = count;
        return true;
    }
    bool SetCellTag(qsizetype row, int column, const QVariant& tag) override {
        bool ok = false;
        const qint64 id = tag.toLongLong(&ok);
        if (column != 0 || !ok || tag.typeId() == QMetaType::QString) {
            return false;
        }
        ids[size_t(row)] = id;
        return true;
    }
    std::optional<int> CompareCells(qsizetype a, qsizetype b, int column) const override {
        if (column != 0) {
            return std::nullopt;
        }
        return ReadingOrder::CompareUtf8(Utf8(a), Utf8(b));
    }
};

// A listing in turns: the keywords read so far (in id order), once all are
// read their order by the sorted column, made by a merge sort whose passes go
// a slice at a time, and then the list's rows in that order, made a slice at
// a time too, so that the turn that shows them only hands them over.
struct cLSTKeywords::Fill {
    ~Fill() {
        // The reader is told to stop and let go; it calls no more.
        stream.reset();
        // Millions of rows read, sorted or made go back on a worker.
        rows.Clear();
        if (order) {
            Release::OnWorker(order);
            Release::OnWorker(merged);
        }
        if (ahead.Count() > 0) {
            Release::OnWorker(ahead);
        }
    }
    qint64 urlId = 0;
    QString filter;
    std::function<void()> done;
    // The keywords of a website of many, read on a reader's thread of its
    // own (none when the program's connection reads them, a slice at a time).
    std::shared_ptr<ResultsStream> stream;
    std::vector<ResultsStream::Row> batch;
    qint64 after = 0;
    // The last keyword stored when it started: one stored later is listed by
    // what stored it (AddKeywordRow and the like), never twice.
    qint64 last = 0;
    bool read = false;
    Rows rows;
    // The sort: rows in runs of `width`, each in order; merged pairwise into
    // `merged` until one run holds them all. The pair under way starts at
    // `at`; `left` and `right` are where its two runs are read from.
    std::unique_ptr<quint32[]> order;
    std::unique_ptr<quint32[]> merged;
    qsizetype width = 0;
    qsizetype at = 0;
    qsizetype left = -1;
    qsizetype right = -1;
    // The sort's direction (0 for none) when it began.
    int sign = 0;
    // The list's rows, in `order` when `sorted`, else as read.
    ListBox::ModelRowsAhead ahead;
    bool making = false;
    bool sorted = false;
    // All made: the rows show at the next turn.
    bool ready = false;
};

namespace {
// Rows read per statement while listing in turns: a few milliseconds' work.
constexpr qsizetype kKeywordsPerSlice = 2000;
// Rows sorted on their own before the runs are merged.
constexpr qsizetype kKeywordsSortRun = 1024;
// Rows made between two looks at the clock.
constexpr qsizetype kKeywordsMadePerLook = 65536;
// The event loop's turn comes after about this long.
constexpr qint64 kKeywordsSliceMs = 8;
// The first slice waits this long: the click's paint comes first.
constexpr int kKeywordsFirstSliceMs = 16;
// A slice that must end the listing (FinishFilling) waits this long at a
// time for the reader's next rows.
constexpr int kKeywordsReaderWaitMs = 50;

// The reader's query: each keyword's visitor count goes before its text, in
// one column ("<count> <keyword>": the first space ends the count, whatever
// the keyword holds), in id order up to `last`.
BoundSQL KeywordsOfWebsite(qint64 urlId, const QString& filter, qint64 last) {
    const QString columns =
        QStringLiteral("SELECT id, printf('%d ', ifnull(traffic,0)) || ifnull(keyword,'') FROM keywords ");
    if (filter.isEmpty()) {
        return BoundSQL{columns + QStringLiteral("WHERE urlid=? AND id<=? ORDER BY id"), {urlId, last}, {}, 0};
    }
    return BoundSQL{columns + QStringLiteral("WHERE urlid=? AND id<=? AND folded_contains(keyword,?) ORDER BY id"),
                    {urlId, last, filter},
                    {},
                    0};
}

// The keyword of a row of that query; its count in `visitors`.
std::string_view SplitVisitors(std::string_view row, qint32& visitors) {
    const size_t space = row.find(' ');
    const std::string_view digits = row.substr(0, space == std::string_view::npos ? row.size() : space);
    qint64 value = 0;
    bool negative = false;
    for (size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (i == 0 && c == '-') {
            negative = true;
        } else if (c >= '0' && c <= '9' && value < std::numeric_limits<qint32>::max()) {
            value = value * 10 + (c - '0');
        }
    }
    visitors = qint32(std::min<qint64>(negative ? -value : value, std::numeric_limits<qint32>::max()));
    return space == std::string_view::npos ? std::string_view() : row.substr(space + 1);
}
} // namespace

cLSTKeywords::cLSTKeywords(QWidget* parent) : MegaListbox(parent), rows_(std::make_shared<Rows>()) {
    SetColumnCount(2);
    SetModel(rows_);
    fillTurn_.setSingleShot(true);
    connect(&fillTurn_, &QTimer::timeout, this, [this] {
        if (fill_) {
            FillSlice(kKeywordsSliceMs);
        }
    });
}

cLSTKeywords::~cLSTKeywords() = default;

int cLSTKeywords::AddKeywords(const QString& keyword, qint64 urlId, bool sort) {
    const QString text = keyword.isEmpty() ? cLSTKeywordsStrings::kEnterKeyword() : keyword;
    RankDB& db = Database();
    const qint64 id = db.AddKeywordForURL(text, urlId);
    if (id < 0) {
        return -1;
    }
    AddKeywordRow(text, id, QString::number(db.GetTrafficForKeyword(id)));
    LastAddedKeyId = id;
    const int row = LastIndex();
    if (sort) {
        Sort();
        return GetRowByKeywordByID(id);
    }
    return row;
}

void cLSTKeywords::ListKeywords(qint64 urlId, const QString& filter,
                                const std::function<void(qsizetype listed)>& progress) {
    StopFilling();
    DeleteAllRows();
    rows_->Clear();
    // A part at a time, so that neither the query's answer nor a list of texts
    // holds every keyword at once.
    constexpr qsizetype kPart = 20000;
    LayoutHold hold(*this);
    qint64 after = 0;
    for (;;) {
        const qsizetype before = rows_->Count();
        const qsizetype read = Database().ReadKeywordsForURL(urlId, filter, after, kPart,
                                                             [&](qint64 id, const QString& keyword, int visitors) {
                                                                 rows_->Append(keyword, id, visitors);
                                                                 after = id;
                                                             });
        AddModelRows(before, rows_->Count());
        if (progress) {
            progress(rows_->Count());
        }
        if (read < kPart) {
            break;
        }
        Thread::Yield();
    }
    Sort();
}

void cLSTKeywords::ListKeywordsInTurns(qint64 urlId, const QString& filter, std::function<void()> done) {
    StopFilling();
    DeleteAllRows();
    rows_->Clear();
    fill_ = std::make_unique<Fill>();
    fill_->urlId = urlId;
    fill_->filter = filter;
    fill_->done = std::move(done);
    std::unique_ptr<RecordSet> last = Database().SQLSelect(QStringLiteral("SELECT max(rowid) FROM keywords"));
    // Unknown (the question failed): every keyword read is listed.
    fill_->last = last && !last->EndOfFile() ? last->IdxField(1).Int64Value() : std::numeric_limits<qint64>::max();
    // A website of few keywords is listed at once, as ListKeywords lists it.
    // A larger one's first slice comes in a turn of its own: the click that
    // chose the website returns, and the window paints it, first.
    // (A count kept from before may be of many.)
    RankDB& db = Database();
    if (const std::optional<int> few = db.KeywordsCountForURLIfFew(urlId); few && *few < RankDB::kFewToCount) {
        FinishFilling();
        return;
    }
    // Many are read on a reader's thread, so that no statement of the
    // program's connection (a cold page cache, a loaded disk) holds a slice.
    // Writes not committed yet are seen by the program's connection only:
    // then it reads them itself.
    if (db.LinksDb && !db.LinksDb->InTransaction()) {
        auto stream = std::make_shared<ResultsStream>(db.DataBaseFile, KeywordsOfWebsite(urlId, filter, fill_->last));
        if (stream->IsValid()) {
            // On the reader's thread; the Fill lets the stream go before the
            // list goes, and no call comes after that.
            stream->Start([this] {
                QMetaObject::invokeMethod(
                    this, [this] { NextFillSlice(); }, Qt::QueuedConnection);
            });
            fill_->stream = std::move(stream);
        }
    }
    // After the window's paint of the click, not in the same turn.
    fillTurn_.start(kKeywordsFirstSliceMs);
}

void cLSTKeywords::NextFillSlice() {
    // A timer of the list's own: the next slice comes after the timers and
    // input that are due, not before them.
    fillTurn_.start(1);
}

void cLSTKeywords::StopFilling() {
    fill_.reset();
    fillTurn_.stop();
}

void cLSTKeywords::FinishFilling() {
    if (fill_) {
        FillSlice(-1);
    }
}

void cLSTKeywords::FillSlice(qint64 budgetMs) {
    Fill& f = *fill_;
    QElapsedTimer clock;
    clock.start();
    auto more = [&] { return budgetMs < 0 || clock.elapsed() < budgetMs; };
    while (!f.read && f.stream && more()) {
        f.batch.clear();
        const ResultsStream::State state =
            f.stream->Take(f.batch, size_t(kKeywordsPerSlice), budgetMs < 0 ? kKeywordsReaderWaitMs : 0);
        for (const ResultsStream::Row& row : f.batch) {
            qint32 visitors = 0;
            const std::string_view keyword = SplitVisitors(row.group, visitors);
            f.rows.AppendUtf8(keyword, row.checkId, visitors);
            f.after = row.checkId;
        }
        if (state == ResultsStream::State::More) {
            if (f.batch.empty() && budgetMs >= 0) {
                return; // the reader calls when rows come
            }
            continue;
        }
        const bool stopped = state == ResultsStream::State::Failed && f.stream->Error().isEmpty();
        f.stream.reset();
        // Done; or stopped by the end of the session (the rows read show);
        // or failed, and read on from the last row given on the program's
        // connection, which tells what fails.
        f.read = state == ResultsStream::State::Done || stopped;
    }
    while (!f.read && !f.stream && more()) {
        const qsizetype read = Database().ReadKeywordsForURL(f.urlId, f.filter, f.after, kKeywordsPerSlice,
                                                             [&f](qint64 id, const QString& keyword, int visitors) {
                                                                 if (id <= f.last) {
                                                                     f.rows.Append(keyword, id, visitors);
                                                                 }
                                                                 f.after = id;
                                                             });
        f.read = read < kKeywordsPerSlice || f.after >= f.last;
    }
    // Sorted by the keyword, as Sort() orders them (a stable sort: equal
    // keywords stay in id order); by another column Sort() does it below.
    const int column = SortedColumn();
    const int direction = column == 0 ? ColumnSortDirection(0) : SortNone;
    const qsizetype count = f.rows.Count();
    const int sign = direction == SortNone ? 0 : (direction == SortDescending ? -1 : 1);
    if (f.read && !f.making && sign != 0 && count > 1 && (!f.order || sign == f.sign)) {
        const QCollator& collator = ReadingOrder::Collator();
        auto less = [&f, &collator, sign](quint32 a, quint32 b) {
            return sign * ReadingOrder::CompareUtf8(collator, f.rows.Utf8(qsizetype(a)), f.rows.Utf8(qsizetype(b))) < 0;
        };
        if (!f.order) {
            // Left unwritten: each slice touches only the part it sorts.
            f.sign = sign;
            f.order = std::make_unique_for_overwrite<quint32[]>(size_t(count));
            f.merged = std::make_unique_for_overwrite<quint32[]>(size_t(count));
        }
        quint32* const order = f.order.get();
        while (f.width == 0 && more()) {
            const qsizetype end = std::min(f.at + kKeywordsSortRun, count);
            std::iota(order + f.at, order + end, quint32(f.at));
            std::stable_sort(order + f.at, order + end, less);
            f.at = end;
            if (f.at == count) {
                f.width = kKeywordsSortRun;
                f.at = 0;
            }
        }
        // Each pair of runs merged a few rows at a time (a stable merge: on a
        // tie the left run's row first).
        while (f.width > 0 && f.width < count && more()) {
            const quint32* const from = f.order.get();
            quint32* const to = f.merged.get();
            const qsizetype mid = std::min(f.at + f.width, count);
            const qsizetype end = std::min(f.at + 2 * f.width, count);
            if (f.left < 0) {
                f.left = f.at;
                f.right = mid;
            }
            qsizetype k = f.left + (f.right - mid);
            for (int step = 0; step < int(kKeywordsSortRun) && k < end; ++step, ++k) {
                if (f.left < mid && (f.right >= end || !less(from[f.right], from[f.left]))) {
                    to[k] = from[f.left++];
                } else {
                    to[k] = from[f.right++];
                }
            }
            if (k == end) {
                f.left = f.right = -1;
                f.at = end;
                if (f.at == count) {
                    f.order.swap(f.merged);
                    f.width *= 2;
                    f.at = 0;
                }
            }
        }
    }
    // Sorted another way meanwhile: Sort() orders them once they show.
    const bool sortDone = sign == 0 || count < 2 || f.width >= count || sign != f.sign;
    if (!f.read || !sortDone) {
        NextFillSlice();
        return;
    }
    // The list's rows, a part at a time.
    if (!f.making) {
        f.making = true;
        f.sorted = f.order && f.width >= count;
        f.ahead.Reserve(count);
    }
    while (f.ahead.Count() < count && more()) {
        const qsizetype end = std::min(f.ahead.Count() + kKeywordsMadePerLook, count);
        for (qsizetype row = f.ahead.Count(); row < end; ++row) {
            f.ahead.Add(f.sorted ? qsizetype(f.order[size_t(row)]) : row);
        }
    }
    if (f.ahead.Count() < count) {
        NextFillSlice();
        return;
    }
    // The rows show in a turn of their own.
    if (!f.ready && budgetMs >= 0) {
        f.ready = true;
        NextFillSlice();
        return;
    }
    // Every row in one go, handed over as made: the model's rows stay in the
    // order read, the list's rows show them in the order sorted. The list's
    // own sort orders them when the fill did not, or the order changed since.
    const std::unique_ptr<Fill> done = std::move(fill_);
    rows_->TakeFrom(done->rows);
    const bool inOrder = done->sorted && done->sign == sign;
    AddModelRows(done->ahead);
    // Rows the fill put in order are not compared again (a hundred thousand
    // collated comparisons would hold the turn as long as a slice's many).
    if (!inOrder) {
        Sort();
    }
    if (done->done) {
        done->done();
    }
}

void cLSTKeywords::AddKeywordRow(const QString& keyword, qint64 id, const QString& visitors) {
    FinishFilling();
    const qsizetype row = rows_->Append(keyword, id, -1);
    const bool counted = rows_->SetCellText(row, 1, visitors);
    AddModelRows(row, row + 1);
    if (!counted) {
        SetCell(LastIndex(), 1, visitors); // not a count: the row keeps the text
    }
}

void cLSTKeywords::AddStoredKeywordRows(std::shared_ptr<const KeywordStore> store, std::vector<quint32> indexes,
                                        qint64 firstId) {
    FinishFilling();
    const qsizetype before = rows_->Count();
    ReserveRows(qsizetype(indexes.size()));
    rows_->AppendShared(std::move(store), std::move(indexes), firstId);
    ListModelRowsFrom(before);
}

void cLSTKeywords::AddStoredKeywordRows(std::shared_ptr<const KeywordStore> store, std::vector<quint32> indexes,
                                        std::vector<qint64> ids) {
    if (ids.size() != indexes.size()) {
        return;
    }
    FinishFilling();
    const qsizetype before = rows_->Count();
    ReserveRows(qsizetype(indexes.size()));
    rows_->AppendShared(std::move(store), std::move(indexes), ids);
    ListModelRowsFrom(before);
}

void cLSTKeywords::ListModelRowsFrom(qsizetype first) {
    // A part at a time: in a cooperative thread the event loop has its turn
    // between parts while a million rows are listed.
    constexpr qsizetype kPart = 65536;
    LayoutHold hold(*this);
    for (qsizetype from = first; from < rows_->Count(); from += kPart) {
        AddModelRows(from, std::min(from + kPart, rows_->Count()));
        Thread::Yield();
    }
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
    return -1;
}

QString cLSTKeywords::GetSelectedKeywordsAsString() const {
    return SiteLists::CheckedIds(*this, [this](int row) { return GetKeywordID(row); });
}

int cLSTKeywords::VisitorCount(int row) {
    QString count = Cell(row, 1);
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
    result = a < b ? 1 : (a > b ? -1 : 0);
    return true;
}
