#include "ui/results/ResultsTable.h"

#include "common/LocalizedStrings.h"
#include "db/RankDB.h"
#include "runtime/Localization.h"
#include "runtime/Release.h"
#include "runtime/SQLiteDatabase.h"
#include "widgets/base/ListBox.h"
#include "widgets/lists/MegaListbox.h"

#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace ResultsTable {

namespace {
//: Drawn in the results table while the rows of a sorted column are sorted, before the first comes.
QV_LOCALIZED(kSorting, "ResultsTable", "Sorting…")
} // namespace

void RememberWidths(const ListBox& list, QHash<QString, int>& widths, QSet<QString>& userSized) {
    // The last column takes what the pane leaves: its width is the pane's, not
    // one the user gave it.
    for (int c = 0; c + 1 < list.ColumnCount(); ++c) {
        widths.insert(list.Heading(c), list.WidthGiven(c));
        if (list.ColumnUserSized(c)) {
            userSized.insert(list.Heading(c));
        } else {
            userSized.remove(list.Heading(c));
        }
    }
}

void LayOut(ListBox& list, const QStringList& headings, const QHash<QString, int>& widths,
            const QSet<QString>& userSized) {
    list.SetColumnCount(std::max<int>(1, int(headings.size())));
    QStringList columnWidths;
    for (int c = 0; c < headings.size(); ++c) {
        list.SetHeading(c, headings[c]);
        const int width = std::max(kMinimumColumnWidth, widths.value(headings[c], kNewColumnWidth));
        if (c + 1 < headings.size()) {
            columnWidths << QString::number(width);
            list.SetColumnMinWidthActual(c, 0);
        } else {
            columnWidths << QStringLiteral("*");
            list.SetColumnMinWidthActual(c, std::min(width, kNewColumnWidth));
        }
    }
    list.SetColumnWidths(columnWidths.join(QLatin1Char(',')));
    for (int c = 0; c + 1 < headings.size(); ++c) {
        list.SetColumnUserSized(c, userSized.contains(headings[c]));
    }
}

namespace {

// Record positions (1-based) of the group column, of each table column (0 for
// a column that was not selected) and of found, among the record's columns.
struct Positions {
    int groupAt = 0;
    int foundAt = 0;
    int engineAt = 0; // only where each row shows its engine
    QList<int> cellAt;
};

Positions PositionsIn(const QStringList& names, const ResultsPlan::Plan& plan) {
    auto position = [&](const QString& name) {
        if (name.isEmpty()) {
            return 0;
        }
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                return i + 1;
            }
        }
        return 0;
    };
    Positions p;
    p.groupAt = position(plan.groupColumn);
    p.foundAt = plan.query.allResults ? position(QStringLiteral("found")) : 0;
    p.engineAt = plan.engineOnRows ? position(QStringLiteral("name")) : 0;
    for (int c = 0; c < plan.columns.size(); ++c) {
        p.cellAt << (plan.headings[c].isEmpty() ? 0 : position(plan.columns[c]));
    }
    return p;
}

// The engine of a model's row, for the tables that show it on each row, and
// the part of each engine's name that tells it from the others.
class EngineNames {
public:
    virtual ~EngineNames() = default;
    virtual QString EngineName(qsizetype row) const = 0;

    void SetNames(const QStringList& names) {
        names_ = names;
        distinct_.clear();
    }
    QString Distinct(const QString& name) const {
        auto it = distinct_.constFind(name);
        if (it == distinct_.constEnd()) {
            it = distinct_.insert(name, DistinctPart(name, names_));
        }
        return *it;
    }

private:
    QStringList names_;
    mutable QHash<QString, QString> distinct_;
};

} // namespace

// Where a group row opens: at each new value of the group column, letter case
// ignored (an empty value before any other opens none). A value of the same
// stored bytes as the one before stays in its group without its text being
// made.
class GroupBreaks {
public:
    // The group text when this value opens a new group.
    std::optional<QString> Next(std::string_view bytes, const std::function<QString()>& text) {
        if (started_ && bytes == previousBytes_) {
            return std::nullopt;
        }
        started_ = true;
        previousBytes_.assign(bytes.data(), bytes.size());
        QString group = text();
        if (group.compare(previous_, Qt::CaseInsensitive) == 0) {
            return std::nullopt;
        }
        previous_ = group;
        return group;
    }

private:
    bool started_ = false;
    std::string previousBytes_;
    QString previous_;
};

namespace {

// The rows of one rebuild, read from the query's records while they are
// shown: the list keeps a place per row, the texts of the rows on screen are
// made when they are drawn. Records are the model's rows 0 to n - 1, the group
// rows follow them.
class Rows : public ListBoxModel, public EngineNames {
public:
    Rows(std::unique_ptr<RecordSet> records, QList<int> cellAt, int foundAt, int engineAt)
        : records_(std::move(records)), cellAt_(std::move(cellAt)), foundAt_(foundAt), engineAt_(engineAt),
          recordCount_(records_->RecordCount()) {}

    qsizetype AddGroup(const QString& value) {
        groups_.push_back(value);
        return recordCount_ + qsizetype(groups_.size()) - 1;
    }

    QString CellText(qsizetype row, int column) const override {
        if (!records_) {
            return QString();
        }
        if (row >= recordCount_) {
            return column == 0 ? Group(row) : QString();
        }
        const int at = column >= 0 && column < cellAt_.size() ? cellAt_[column] : 0;
        return at > 0 ? records_->TextAt(row, at) : QString();
    }

    QVariant CellTag(qsizetype row, int column) const override {
        if (!records_) {
            return QVariant();
        }
        if (row >= recordCount_) {
            return column == 0 ? QVariant(kGroupTag) : QVariant();
        }
        if (foundAt_ > 0 && column >= 0 && column < cellAt_.size() && records_->Int64At(row, foundAt_) == 1) {
            return QVariant(kOwnTag);
        }
        return QVariant();
    }

    int CellAlignmentOffset(qsizetype row, int column) const override {
        return row < recordCount_ && column == 0 ? kMemberIndent : 0;
    }

    QString EngineName(qsizetype row) const override {
        return records_ && engineAt_ > 0 && row >= 0 && row < recordCount_ ? records_->TextAt(row, engineAt_)
                                                                           : QString();
    }

    // The records, for the next query to reuse; the model shows nothing after.
    std::unique_ptr<RecordSet> TakeRecords() {
        recordCount_ = 0;
        groups_.clear();
        return std::move(records_);
    }

private:
    QString Group(qsizetype row) const {
        const size_t i = size_t(row - recordCount_);
        return i < groups_.size() ? groups_[i] : QString();
    }

    std::unique_ptr<RecordSet> records_;
    QList<int> cellAt_;
    int foundAt_;
    int engineAt_;
    qsizetype recordCount_;
    std::vector<QString> groups_;
};

} // namespace

void Fill(ListBox& list, std::unique_ptr<RecordSet> records, const ResultsPlan::Plan& plan) {
    if (!records) {
        return;
    }
    const ListBox::LayoutHold hold(list);
    const Positions at = PositionsIn(records->ColumnNames(), plan);
    const qsizetype count = records->RecordCount();
    const RecordSet& set = *records;
    auto rows = std::make_shared<Rows>(std::move(records), at.cellAt, at.foundAt, at.engineAt);

    struct Group {
        qsizetype modelRow;
        qsizetype firstRecord;
    };
    std::vector<Group> opened;
    GroupBreaks breaks;
    for (qsizetype r = 0; r < count && at.groupAt > 0; ++r) {
        if (r > 0 && set.SameValue(r - 1, r, at.groupAt)) {
            continue;
        }
        // Records of equal bytes were skipped above: each value is new here.
        const QString text = set.TextAt(r, at.groupAt);
        const QByteArray bytes = text.toUtf8();
        if (const std::optional<QString> group =
                breaks.Next(std::string_view(bytes.constData(), size_t(bytes.size())), [&] { return text; })) {
            opened.push_back({rows->AddGroup(*group), r});
        }
    }

    list.SetModel(rows);
    list.ReserveRows(count + qsizetype(opened.size()));
    qsizetype next = 0;
    for (const Group& g : opened) {
        list.AddModelRows(next, g.firstRecord);
        list.AddModelRows(g.modelRow, g.modelRow + 1);
        next = g.firstRecord;
    }
    list.AddModelRows(next, count);
}

// ---------------------------------------------------------------- streamed rows

namespace {

// The rows of a streamed rebuild: per row the check id (a group row holds the
// id of its first record, negated); the records of the rows asked for are read
// by their ids a page at a time, and a few pages are kept.
class StreamRows : public ListBoxModel, public EngineNames {
public:
    StreamRows(const ResultsPlan::Plan& plan, std::function<RankDB*()> database, MegaListbox* list)
        : columns_(plan.query.columns), database_(std::move(database)), list_(list) {
        QStringList names{QStringLiteral("id")};
        for (const QString& c : columns_.split(QLatin1Char(','))) {
            names << c.trimmed().section(QLatin1Char('.'), -1);
        }
        at_ = PositionsIn(names, plan);
    }

    std::vector<qint64> entries;
    // While the reader runs; sorting: the rows come sorted by a heading's column.
    bool reading = true;
    bool sorting = false;
    // Whether the rows are grouped by the engine (a few group rows) rather
    // than by a column's values (up to one group row per record).
    bool byEngine = false;

    void EndReading() {
        reading = false;
        if (list_ && entries.empty()) {
            list_->viewport()->update(); // the empty table's text changes
        }
    }

    bool CellTextsAtHand(qsizetype row) const override {
        const qsizetype first = row - row % kPageRows;
        return Kept(first, row) != nullptr;
    }

    QString CellText(qsizetype row, int column) const override {
        const bool group = entries[size_t(row)] < 0;
        const int at = group ? (column == 0 ? at_.groupAt : 0)
                             : (column >= 0 && column < at_.cellAt.size() ? at_.cellAt[column] : 0);
        qsizetype record = -1;
        const RecordSet* rs = at > 0 ? Record(row, record) : nullptr;
        return rs ? rs->TextAt(record, at) : QString();
    }

    QVariant CellTag(qsizetype row, int column) const override {
        if (entries[size_t(row)] < 0) {
            return column == 0 ? QVariant(kGroupTag) : QVariant();
        }
        if (at_.foundAt <= 0 || column < 0 || column >= at_.cellAt.size()) {
            return QVariant();
        }
        qsizetype record = -1;
        const RecordSet* rs = Record(row, record);
        return rs && rs->Int64At(record, at_.foundAt) == 1 ? QVariant(kOwnTag) : QVariant();
    }

    int CellAlignmentOffset(qsizetype row, int column) const override {
        return entries[size_t(row)] > 0 && column == 0 ? kMemberIndent : 0;
    }

    QString EngineName(qsizetype row) const override {
        if (at_.engineAt <= 0 || row < 0 || row >= qsizetype(entries.size()) || entries[size_t(row)] < 0) {
            return QString();
        }
        qsizetype record = -1;
        const RecordSet* rs = Record(row, record);
        return rs ? rs->TextAt(record, at_.engineAt) : QString();
    }

    // True when the row's record is to be read in the turn after this paint
    // (see ReadLater).
    bool ReadLater(qsizetype row) const {
        const qsizetype first = row - row % kPageRows;
        if (!Deferring() || Kept(first, row)) {
            return false;
        }
        Defer(first);
        return true;
    }

private:
    static constexpr qsizetype kPageRows = 128;
    static constexpr size_t kPagesKept = 8;
    struct Page {
        qsizetype first = 0;
        qsizetype count = 0;
        std::unique_ptr<RecordSet> records;
        QHash<qint64, qsizetype> byId;
        quint64 used = 0;
    };

    Page* Kept(qsizetype first, qsizetype row) const {
        for (Page& p : pages_) {
            if (p.first == first && row < p.first + p.count) {
                return &p;
            }
        }
        return nullptr;
    }

    // The window's first paint of the rows draws the ones already read (none,
    // after a rebuild): the pages it reaches are read in the next turn of the
    // event loop, and the list is painted again then. Reading them in the
    // paint would make one long turn of the paint and the read.
    bool Deferring() const { return firstScreen_ && list_ && list_->InPaintEvent(); }

    void Defer(qsizetype first) const {
        if (std::find(due_.begin(), due_.end(), first) == due_.end()) {
            due_.push_back(first);
        }
        if (!readQueued_) {
            readQueued_ = true;
            QMetaObject::invokeMethod(
                &turn_, [this] { ReadDue(); }, Qt::QueuedConnection);
        }
    }

    void ReadDue() const {
        firstScreen_ = false;
        readQueued_ = false;
        for (const qsizetype first : std::exchange(due_, {})) {
            if (!Kept(first, first)) {
                Read(first);
            }
        }
        if (list_) {
            list_->viewport()->update();
        }
    }

    // The records of the row's page and the row's place in them.
    const RecordSet* Record(qsizetype row, qsizetype& record) const {
        const qsizetype first = row - row % kPageRows;
        Page* page = Kept(first, row);
        if (!page && Deferring()) {
            Defer(first);
            return nullptr;
        }
        if (!page) {
            page = Read(first);
        }
        if (!page || !page->records) {
            return nullptr;
        }
        page->used = ++clock_;
        record = page->byId.value(std::abs(entries[size_t(row)]), -1);
        return record >= 0 ? page->records.get() : nullptr;
    }

    Page* Read(qsizetype first) const {
        RankDB* db = database_ ? database_() : nullptr;
        if (!db) {
            return nullptr;
        }
        const qsizetype end = std::min<qsizetype>(first + kPageRows, qsizetype(entries.size()));
        QList<qint64> ids;
        for (qsizetype r = first; r < end; ++r) {
            ids << std::abs(entries[size_t(r)]);
        }
        Page page;
        page.first = first;
        page.count = end - first;
        page.records = db->SQLSelect(db->GetSQLToReadResultRows(columns_, ids));
        for (qsizetype i = 0; page.records && i < page.records->RecordCount(); ++i) {
            page.byId.insert(page.records->Int64At(i, 1), i);
        }
        std::erase_if(pages_, [first](const Page& p) { return p.first == first; });
        if (pages_.size() >= kPagesKept) {
            pages_.erase(std::min_element(pages_.begin(), pages_.end(),
                                          [](const Page& a, const Page& b) { return a.used < b.used; }));
        }
        pages_.push_back(std::move(page));
        if (list_) {
            list_->ContentTextsChanged(); // their texts may need other widths
        }
        return &pages_.back();
    }

    QString columns_;
    std::function<RankDB*()> database_;
    Positions at_;
    mutable std::vector<Page> pages_;
    mutable quint64 clock_ = 0;
    QPointer<MegaListbox> list_;
    mutable bool firstScreen_ = true;
    mutable bool readQueued_ = false;
    mutable std::vector<qsizetype> due_;
    // The deferred read's context: gone with the rows, so is a read not made yet.
    mutable QObject turn_;
};

} // namespace

QString EmptyText(const ListBox& list) {
    if (const auto* streamed = dynamic_cast<const StreamRows*>(list.Model()); streamed && streamed->reading) {
        return streamed->sorting ? kSorting() : QString();
    }
    return mLocalization::kNoRankData();
}

std::unique_ptr<RecordSet> Clear(ListBox& list) {
    list.DeleteAllRows();
    std::unique_ptr<RecordSet> records;
    if (auto* rows = dynamic_cast<Rows*>(list.Model())) {
        records = rows->TakeRecords();
    } else if (auto* streamed = dynamic_cast<StreamRows*>(list.Model())) {
        // Its rows' ids are freed on a worker thread: millions of them would hold the click.
        Release::OnWorker(streamed->entries);
    }
    list.SetModel(nullptr);
    return records;
}

Filling::Filling(ListBox& list, const ResultsPlan::Plan& plan, std::function<RankDB*()> database)
    : list_(list), rows_(std::make_shared<StreamRows>(plan, std::move(database), qobject_cast<MegaListbox*>(&list))),
      breaks_(std::make_unique<GroupBreaks>()) {
    auto& rows = static_cast<StreamRows&>(*rows_);
    rows.sorting = plan.sorted;
    rows.byEngine = plan.groupColumn.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0;
    list_.SetModel(rows_);
}

// The list may be gone already (the window ends): only the model is told.
Filling::~Filling() {
    static_cast<StreamRows&>(*rows_).EndReading();
}

void Filling::Add(qint64 checkId, std::string_view group) {
    auto& entries = static_cast<StreamRows&>(*rows_).entries;
    if (breaks_->Next(group, [&] { return QString::fromUtf8(group.data(), qsizetype(group.size())); })) {
        entries.push_back(-checkId);
    }
    entries.push_back(checkId);
}

void Filling::Reserve(qsizetype records) {
    auto& rows = static_cast<StreamRows&>(*rows_);
    // Grouped by a column, each record may open a group. Room not filled is
    // never touched, so costs no memory; a list of millions that outgrew its
    // room would be copied whole, in one turn of the event loop.
    const size_t more = size_t(std::max<qsizetype>(records, 0));
    const size_t room = more + (rows.byEngine ? 64 : more);
    rows.entries.reserve(rows.entries.size() + room);
    list_.ReserveRows(qsizetype(room));
}

void Filling::Show() {
    const qsizetype count = Count();
    if (count > shown_) {
        list_.AddModelRows(shown_, count);
        shown_ = count;
    }
}

qsizetype Filling::Count() const {
    return qsizetype(static_cast<const StreamRows&>(*rows_).entries.size());
}

bool IsGroupRow(const ListBox& list, int row) {
    return row >= 0 && row < list.ListCount() &&
           list.CellTag(row, 0).toString().compare(kGroupTag, Qt::CaseInsensitive) == 0;
}

bool IsMemberRow(const ListBox& list, int row) {
    return row >= 0 && row < list.ListCount() && list.CellAlignmentOffset(row, 0) > 5;
}

bool ReadLater(const ListBox& list, int row) {
    const auto* streamed = dynamic_cast<const StreamRows*>(list.Model());
    const qsizetype modelRow = streamed && row >= 0 && row < list.ListCount() ? list.ModelRow(row) : -1;
    return modelRow >= 0 && streamed->ReadLater(modelRow);
}

QString EngineOfRow(const ListBox& list, int row) {
    if (row < 0 || row >= list.ListCount() || IsGroupRow(list, row)) {
        return QString();
    }
    const auto* names = dynamic_cast<const EngineNames*>(list.Model());
    const qsizetype modelRow = list.ModelRow(row);
    return names && modelRow >= 0 ? names->EngineName(modelRow) : QString();
}

QString DistinctPart(const QString& name, const QStringList& names) {
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The most leading words another name shares with this one.
    qsizetype shared = 0;
    for (const QString& other : names) {
        if (other == name) {
            continue;
        }
        const QStringList theirs = other.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        qsizetype n = 0;
        while (n < words.size() && n < theirs.size() && words[n] == theirs[n]) {
            ++n;
        }
        shared = std::max(shared, n);
    }
    shared = std::min(shared, words.size() - 1);
    if (shared <= 0) {
        return name;
    }
    return QStringLiteral("\u2026") + words.mid(shared).join(QLatin1Char(' '));
}

void SetEngineNames(ListBox& list, const QStringList& names) {
    if (auto* engines = dynamic_cast<EngineNames*>(list.Model())) {
        engines->SetNames(names);
    }
}

QString EngineTagOfRow(const ListBox& list, int row) {
    const QString engine = EngineOfRow(list, row);
    const auto* names = dynamic_cast<const EngineNames*>(list.Model());
    return engine.isEmpty() || !names ? engine : names->Distinct(engine);
}

int GetHeaderForRow(const ListBox& list, int row) {
    // The row itself is never looked at: a group row answers the group above.
    for (int r = std::min(row, list.ListCount()) - 1; r >= 0; --r) {
        if (IsGroupRow(list, r)) {
            return r;
        }
    }
    return -1;
}

} // namespace ResultsTable
