#include "ui/results/ResultsPane.h"

#include "common/Launcher.h"
#include "common/TextFileWriter.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "db/ResultsPlan.h"
#include "db/ResultsStream.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"
#include "search/ResultsLinks.h"
#include "ui/results/ResultsExport.h"
#include "ui/results/ResultsNotice.h"
#include "ui/results/ResultsPainting.h"
#include "ui/results/ResultsTable.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/platform/HISearchField.h"
#include "widgets/platform/MacMenu.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
QV_LOCALIZED(kExportTableAsCSV, "ResultsPane", "Export Table As CSV")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kTableNotExported, "ResultsPane",
             "The table was not exported.\n\nIts website %1 was deleted in the meantime; nothing was written.")

QV_LOCALIZED(kTheResultsCannotBeRead, "ResultsPane", "The results cannot be read.")
//: Message of the main window; %1: the filter's name.
QV_LOCALIZED(kTheFilterCannotBeUsed, "ResultsPane", "The filter \"%1\" cannot be used.")
//: Explanation of the main window's message; %1: why the filter cannot be used (a sentence).
QV_LOCALIZED(kEditTheFilterAgain, "ResultsPane", "%1 Edit the filter to make its criteria again.")
QV_LOCALIZED(kExportTableAsTabDelimited, "ResultsPane", "Export Table As Tab Delimited")
//: Message; %1: the saved filter's name.
QV_LOCALIZED(kFilterNotSaved, "ResultsPane", "The filter \"%1\" could not be saved.")
QV_LOCALIZED(kFiltersNotSaved, "ResultsPane", "Your saved filters could not be saved.")
//: Message; %1: the saved filter's name.
QV_LOCALIZED(kFilterDeleteNotSaved, "ResultsPane", "The deletion of the filter \"%1\" could not be saved.")
//: Label before the results' view buttons: "Show:" Ranking, Table, Graph.
QV_LOCALIZED(kShow, "ResultsPane", "Show:")
//: Button of the results pane: shows the ranking.
QV_LOCALIZED(kRanking, "ResultsPane", "Ranking")
QV_LOCALIZED(kSearchResults, "ResultsPane", "Search Results")
//: Button of the results pane: shows the results as a table.
QV_LOCALIZED(kTable, "ResultsPane", "Table")
//: Button of the results pane: shows the results as a graph.
QV_LOCALIZED(kGraph, "ResultsPane", "Graph")

bool Is(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

// One fill under way: the stream the reader hands its rows through, the
// table's rows, and the receiver of the reader's calls (gone with the fill).
struct ResultsPane::Fill {
    QObject receiver;
    std::unique_ptr<ResultsTable::Filling> filling;
    std::vector<ResultsStream::Row> batch;
    bool sliceQueued = false;
    bool reserved = false;
    // Declared last, so gone first: the reader calls the receiver no more
    // once the stream is gone (its thread may still be ending, on its own).
    std::unique_ptr<ResultsStream> stream;
};

ResultsPane::ResultsPane(const Controls& controls, Hooks hooks, QString& dateToSearch, QObject* parent)
    : QObject(parent), c_(controls), hooks_(std::move(hooks)), dateToSearch_(dateToSearch) {
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kSearchPauseMs);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { ShowResults(); });

    MegaListbox* t = c_.table;
    if (t) {
        // A drag on a heading's boundary resizes its column; a click elsewhere
        // on the heading sorts.
        t->SetColumnsResizable(true);
        t->OnCellBackgroundPaint = [t](Graphics& g, int row, int column) {
            return ResultsPainting::CellBackgroundPaint(*t, g, row, column);
        };
        t->OnCellTextPaint = [t](Graphics& g, int row, int column, int, int) {
            return ResultsPainting::CellTextPaint(*t, g, row, column);
        };
        t->OnCellSpokenText = [t](int row, int column) { return ResultsPainting::CellSpokenText(*t, row, column); };
        t->OnCellWidthNeeded = [t](Graphics& g, int row, int column) {
            return ResultsPainting::CellWidthNeeded(*t, g, row, column);
        };
        t->OnCellSpokenDescription = [t](int row, int column) {
            return ResultsPainting::CellSpokenDescription(*t, row, column);
        };
        t->OnMouseDown = [this](int x, int y) { return MouseDown(x, y); };
        t->OnMouseUp = [this](int x, int y) { MouseUp(x, y); };
        t->OnSortColumn = [this](int column) { return SortColumn(column); };
        t->OnChange = [this] { SelectionChanged(); };
        t->OnKeyDown = [this](const QString& key) { return KeyDown(key); };
        t->OnAddRowToXML = [t](int row, QDomElement& root, QDomDocument& doc, QDomElement& current) {
            return ResultsExport::AddRowToXML(*t, row, root, doc, current);
        };
    }
    if (c_.search) {
        c_.search->OnTextChanged = [this] { SearchTextChanged(); };
        c_.search->OnCancel = [this] { c_.search->SetText(QString()); };
        c_.search->OnMenuItemSelected = [this](MacMenu&, int item) { SearchMenuItemSelected(item); };
    }
    if (c_.filters) {
        c_.filters->OnChange = [this] { FiltersChanged(); };
    }
    for (TigerButton* b : {c_.editFilter, c_.deleteFilter}) {
        if (b) {
            b->AlignCaption = 2;
        }
    }
    if (c_.deleteFilter) {
        c_.deleteFilter->OnAction = [this] { DeleteFilter(); };
    }
}

ResultsPane::~ResultsPane() {
    StopFilling();
}

RankDB* ResultsPane::Database() const {
    return hooks_.database ? hooks_.database() : DBGlobals::MyDB();
}

// ---------------------------------------------------------------- the rebuild

void ResultsPane::ShowResults() {
    searchTimer_.stop();
    StopFilling();
    MegaListbox& table = *c_.table;
    std::unique_ptr<RecordSet> shown = ResultsTable::Clear(table);
    ResultsNotice::Hide(table);
    const qint64 urlId = hooks_.websiteId ? hooks_.websiteId() : -1;
    RankDB* db = Database();
    shownId_ = urlId;
    shownUrl_ = hooks_.websiteURL ? hooks_.websiteURL() : QString();
    if (urlId < 0 || !db) {
        return;
    }
    if (hooks_.graphShown && hooks_.graphShown()) {
        if (hooks_.renderGraph) {
            hooks_.renderGraph();
        }
        return;
    }

    ResultsPlan::Choices choices;
    choices.urlId = urlId;
    if (hooks_.keywordIds) {
        choices.keywordIds = hooks_.keywordIds();
    }
    const QString historyDate = hooks_.historyDate ? hooks_.historyDate() : QString();
    if (!historyDate.isEmpty()) {
        dateToSearch_ = historyDate;
    } else if (dateToSearch_.isEmpty()) {
        dateToSearch_ = db->GetMaxDateForUrl(urlId);
    }
    if (dateToSearch_.isEmpty()) {
        return; // never checked: the table keeps its columns, the field its text
    }
    choices.date = dateToSearch_;
    ResultsNotice::ShowFor(table, *db, urlId, dateToSearch_);

    HISearchField* search = c_.search;
    if (search && search->HasFocus() && !search->Text().isEmpty()) {
        choices.searching = true;
        choices.searchHeading = search->DescriptiveText();
        choices.searchText = search->Text();
    } else if (search && !search->Text().isEmpty()) {
        const QScopedValueRollback prevent(preventFilterChange_, true);
        search->SetText(QString());
    }

    FilterDetailsPtr filter = c_.filters ? c_.filters->RowFilter(c_.filters->ListIndex()) : nullptr;
    if (filter) {
        choices.hasFilter = true;
        choices.filterColumns = filter->Columns;
        choices.filterWhere = filter->Where;
        choices.filterGroupBy = filter->GroupBy;
    }
    const int sorted = table.SortedColumn();
    if (sorted >= 0 && sorted < table.ColumnCount()) {
        choices.sortedHeading = table.Heading(sorted);
        choices.sortDirection = table.ColumnSortDirection(sorted);
        if (choices.sortedHeading.isEmpty()) {
            choices.sortedHeading = QStringLiteral(" "); // a sorted column without a result column
        }
    }
    choices.allResults = AllResults();

    const ResultsPlan::Plan plan = ResultsPlan::Make(choices);
    // The exports leave the group rows out: the group's value goes on each
    // row when no column shows it.
    QString groupHeading = DBGlobals::GetHeaderForDBColumn(plan.groupColumn);
    if (groupHeading.isEmpty()) {
        groupHeading = plan.groupColumn;
    }
    exportGroupHeading_ = plan.headings.contains(groupHeading, Qt::CaseInsensitive) ? QString() : groupHeading;
    ResultsTable::RememberWidths(table, colWidths_, userSized_);
    ResultsTable::LayOut(table, plan.headings, colWidths_, userSized_);
    // Rows that name their engine tell it apart from every other engine.
    QStringList engines;
    if (plan.engineOnRows) {
        QList<qint64> ids;
        db->GetSearchEngines(engines, ids, QString(), QStringLiteral("name"));
    }
    QStringList tags;
    for (const QString& engine : engines) {
        tags << ResultsTable::DistinctPart(engine, engines);
    }
    ResultsPainting::KeepReadable(table, tags);

    if (search) {
        const QString kept = search->DescriptiveText();
        SetFilterMenu();
        MacMenuPtr menu = search->Menu();
        if (menu && menu->Count() > 0) {
            int item = menu->GetMenuIndexWithText(kept);
            if (item < 1) {
                item = 1;
            }
            menu->SetChecked(item, true);
            search->SetDescriptiveText(menu->Text(item));
        }
    }

    if (!plan.refusedFilter.isEmpty()) {
        ReportRefusedFilter(filter ? filter->FIltername : QString(), plan.refusedFilter);
        return;
    }
    table.SetScrollBarVertical(true);
    table.SetScrollBarHorizontal(true);
    FillTable(*db, plan, std::move(shown));
    ResultsTable::SetEngineNames(table, engines);
}

void ResultsPane::FillTable(RankDB& db, const ResultsPlan::Plan& plan, std::unique_ptr<RecordSet> shown) {
    MegaListbox& table = *c_.table;
    // The rows come in the table's order as check ids with their group values.
    ResultsQuery streamed = plan.query;
    streamed.columns = QStringLiteral("checks.id,") + plan.groupColumn;
    // Writes not committed yet are seen by the database's own connection only:
    // the rows are then read there, at once, as is a query that fails.
    std::unique_ptr<ResultsStream> stream;
    if (db.LinksDb && !db.LinksDb->InTransaction()) {
        if (const std::optional<RankDB::ResultsByEngine> parts = db.GetSQLToDisplayResultsByEngine(streamed)) {
            stream = std::make_unique<ResultsStream>(db.DataBaseFile, *parts);
        } else if (const BoundSQL query = db.GetSQLToDisplayResults(streamed); query.IsValid()) {
            stream = std::make_unique<ResultsStream>(db.DataBaseFile, query);
        }
    }
    if (!stream || !stream->IsValid()) {
        std::unique_ptr<RecordSet> records = db.SQLSelect(db.GetSQLToDisplayResults(plan.query), std::move(shown));
        if (records) {
            ResultsTable::Fill(table, std::move(records), plan);
        }
        return;
    }
    auto fill = std::make_unique<Fill>();
    fill->filling = std::make_unique<ResultsTable::Filling>(table, plan, [this] { return Database(); });
    fill->stream = std::move(stream);
    fill->stream->SetBound(db.GetSQLToBoundResults(streamed));
    if (hooks_.readerProgress) {
        fill->stream->SetProgressHook(hooks_.readerProgress);
    }
    // The reader's call comes on its own thread; the slice runs on this one.
    QObject* receiver = &fill->receiver;
    fill->stream->Start([this, receiver] {
        QMetaObject::invokeMethod(
            receiver, [this] { FillSlice(); }, Qt::QueuedConnection);
    });
    fill_ = std::move(fill);

    // The first screen, and a small check whole, before the rebuild returns.
    // Once a screenful is in, the rebuild waits no longer than a slice: the
    // window paints it in the next turn and the rest comes in slices.
    const qsizetype screen = qsizetype(table.VisibleRowCount()) + 1;
    QElapsedTimer clock;
    clock.start();
    ResultsStream::State state = ResultsStream::State::More;
    while (state == ResultsStream::State::More) {
        const qint64 until =
            fill_->filling->Count() >= screen ? std::min<qint64>(kSliceMs, firstScreenMs_) : qint64(firstScreenMs_);
        const qint64 elapsed = clock.elapsed();
        if (elapsed >= until) {
            break;
        }
        state = fill_->stream->Take(fill_->batch, kSliceRows, int(until - elapsed));
        AddBatch();
    }
    fill_->filling->Show();
    if (state != ResultsStream::State::More) {
        EndFill(state);
    } else {
        // The reader calls only after a Take found no row waiting: when the
        // time ran out with rows left (or before the first Take, on a busy
        // machine), nothing else would take the rest.
        QueueSlice();
    }
}

void ResultsPane::QueueSlice() {
    if (fill_ && !fill_->sliceQueued) {
        fill_->sliceQueued = true;
        QTimer::singleShot(0, &fill_->receiver, [this] { FillSlice(); });
    }
}

void ResultsPane::AddBatch() {
    for (const ResultsStream::Row& row : fill_->batch) {
        fill_->filling->Add(row.checkId, row.group);
    }
    fill_->batch.clear();
}

void ResultsPane::FillSlice() {
    if (!fill_) {
        return;
    }
    fill_->sliceQueued = false;
    // Room for every row at once, as soon as their number is known: a list of
    // millions grown by doubling would copy them, holding the loop up.
    if (!fill_->reserved && fill_->stream->Bound() >= 0) {
        fill_->reserved = true;
        fill_->filling->Reserve(fill_->stream->Bound());
    }
    // A slice of rows, then the event loop's turn: no gap grows with the check.
    QElapsedTimer clock;
    clock.start();
    ResultsStream::State state = ResultsStream::State::More;
    bool more = true;
    while (clock.elapsed() < kSliceMs) {
        state = fill_->stream->Take(fill_->batch, kSliceRows);
        more = fill_->batch.size() == size_t(kSliceRows);
        AddBatch();
        if (state != ResultsStream::State::More || !more) {
            break;
        }
    }
    fill_->filling->Show();
    if (state != ResultsStream::State::More) {
        EndFill(state);
    } else if (more) {
        // Rows are waiting.
        QueueSlice();
    }
}

void ResultsPane::EndFill(ResultsStream::State state) {
    const QString why = state == ResultsStream::State::Failed ? fill_->stream->Error() : QString();
    // The table keeps its rows (the list holds their model); the reader and
    // its connection go.
    fill_.reset();
    // A reading stopped by the end of the session fails without a reason:
    // nothing is shown for it.
    if (state == ResultsStream::State::Failed && !why.isEmpty()) {
        ReportReadFailure(why);
    }
}

void ResultsPane::StopFilling() {
    fill_.reset();
}

void ResultsPane::ReportReadFailure(const QString& why) {
    Dialogs::MessageRequest request;
    request.message = kTheResultsCannotBeRead();
    request.explanation = why;
    request.icon = Dialogs::Icon::Caution;
    request.parent = c_.window;
    Dialogs::ShowMessage(request);
}

void ResultsPane::ReportRefusedFilter(const QString& name, const QString& why) {
    // Told once per condition, not at every rebuild while it stays chosen.
    const QString key = name + QChar(0) + why;
    if (key == lastRefused_) {
        return;
    }
    lastRefused_ = key;
    Dialogs::MessageRequest request;
    request.message = kTheFilterCannotBeUsed().arg(name);
    request.explanation = kEditTheFilterAgain().arg(why);
    request.icon = Dialogs::Icon::Caution;
    request.parent = c_.window;
    Dialogs::ShowMessage(request);
}

// ---------------------------------------------------------------- search field

void ResultsPane::SetFilterMenu() {
    MacMenu menu;
    menu.SetTextSize(12);
    for (int c = 0; c < c_.table->ColumnCount(); ++c) {
        menu.Append(c_.table->Heading(c));
    }
    c_.search->SetMenu(&menu);
}

void ResultsPane::SearchMenuItemSelected(int item) {
    MacMenuPtr menu = c_.search->Menu();
    if (!menu || item < 1 || item > menu->Count()) {
        return;
    }
    for (int i = 1; i <= menu->Count(); ++i) {
        menu->SetChecked(i, false);
    }
    c_.search->SetDescriptiveText(menu->Text(item));
    menu->SetChecked(item, true);
}

void ResultsPane::SearchTextChanged() {
    if (preventFilterChange_) {
        return;
    }
    searchTimer_.start();
}

void ResultsPane::RunPendingSearch() {
    if (searchTimer_.isActive()) {
        ShowResults();
    }
}

// ---------------------------------------------------------------- saved filters

void ResultsPane::FiltersChanged() {
    const bool chosen = c_.filters->RowFilter(c_.filters->ListIndex()) != nullptr;
    for (TigerButton* b : {c_.editFilter, c_.deleteFilter}) {
        if (b) {
            b->setEnabled(chosen);
        }
    }
}

void ResultsPane::SaveFilters(TBFilterList& popup, const QString& name, bool deleted) {
    auto filters = std::make_shared<TransportableArray>();
    for (int i = 1; i < popup.ListCount(); ++i) {
        if (FilterDetailsPtr f = popup.RowFilter(i)) {
            filters->Append(f);
        }
    }
    Preferences::SetObjectValue(QStringLiteral("Filters"), filters);
    const QString notSaved = name.isEmpty() ? kFiltersNotSaved()
                             : deleted      ? kFilterDeleteNotSaved().arg(name)
                                            : kFilterNotSaved().arg(name);
    Preferences::SaveNow(notSaved, Dialogs::ShowFailure);
    // A window offering the filters (the report window's menu) follows.
    if (RankDB* db = DBGlobals::MyDB()) {
        Q_EMIT db->Changes().FiltersChanged();
    }
}

void ResultsPane::DeleteFilter() {
    const int row = c_.filters->ListIndex();
    const FilterDetailsPtr gone = c_.filters->RowFilter(row);
    if (!gone) {
        return;
    }
    c_.filters->RemoveRow(row);
    c_.filters->SetListIndex(0);
    FiltersChanged();
    SaveFilters(*c_.filters, gone->FIltername, true);
    ShowResults();
}

// ---------------------------------------------------------------- view bar

void ResultsPane::BuildViewBar() {
    GradientCanvas& bar = *c_.viewBar;
    bar.TextSize = 11;
    // Buttons are told apart by their tags; the captions are only shown.
    struct Segment {
        QString (*caption)(const QString& language); // nullptr: none
        const char* tag;
        bool text, flex, aqua, pressed;
    };
    const Segment segments[] = {
        {kShow, "", true, false, false, false},
        {kRanking, "Ranking", false, false, false, true},
        {kSearchResults, "Search", false, false, false, false},
        {nullptr, "", false, true, false, false},
        {kTable, "table", false, false, true, true},
        {kGraph, "graph", false, false, true, false},
    };
    for (const Segment& s : segments) {
        QString caption = s.caption ? s.caption(QString()) : QString();
        if (s.text) {
            caption += QLatin1Char(' '); // the gap before the next button
        }
        auto button = std::make_shared<GradientButton>(caption);
        button->isText = s.text;
        button->IsFlexSpace = s.flex;
        button->IsAquaButton = s.aqua;
        button->Sticky = !s.text && !s.flex;
        if (*s.tag) {
            button->Tag = QString::fromLatin1(s.tag);
        }
        button->SetPressed(s.pressed);
        bar.AddButton(button);
    }
}

bool ResultsPane::AllResults() const {
    GradientButton* search = c_.viewBar ? c_.viewBar->GetButtonByTag(QStringLiteral("Search")) : nullptr;
    return search && search->Pressed();
}

// ---------------------------------------------------------------- the table's events

bool ResultsPane::InGoToArea(int column, int x) const {
    const MegaListbox& t = *c_.table;
    const int right = t.ColumnLeft(column) + t.WidthActual(column) - t.ScrollPositionX();
    const int left = right - ResultsPainting::ArrowWidth() - ResultsPainting::kArrowMargin;
    return left < x && x < right;
}

bool ResultsPane::MouseDown(int x, int y) {
    MegaListbox& t = *c_.table;
    if (y <= 22) {
        return false;
    }
    const int column = t.ColumnFromXY(x, y);
    const int row = t.RowFromXY(x, y);
    if (column < 0 || row < 0 || ResultsTable::IsGroupRow(t, row)) {
        return false;
    }
    if (ResultsPainting::RuleFor(t.Heading(column)) != ResultsPainting::Rule::GoTo) {
        return false;
    }
    return InGoToArea(column, x);
}

void ResultsPane::MouseUp(int x, int y) {
    MegaListbox& t = *c_.table;
    const int column = t.ColumnFromXY(x, y);
    const int row = t.RowFromXY(x, y);
    if (column < 0 || row < 0 || !InGoToArea(column, x) || ResultsTable::IsGroupRow(t, row)) {
        return;
    }
    const QString address = LinkFor(row, column);
    if (address.isEmpty()) {
        return; // no engine behind the group: nothing to open
    }
    if (hooks_.openURL) {
        hooks_.openURL(address);
    } else {
        if (const Result<void> opened = Launcher::OpenURLForUser(address); !opened) {
            Dialogs::ShowFailureOver(opened.failure(), c_.table);
        }
    }
}

QString ResultsPane::LinkFor(int row, int column) {
    MegaListbox& t = *c_.table;
    const QString heading = t.Heading(column);
    if (Is(heading, "Found URL")) {
        return t.Cell(row, column);
    }
    if (!Is(heading, "Keyword")) {
        return QString();
    }
    RankDB* db = Database();
    if (!db) {
        return QString();
    }
    // Rows above the first group row (an empty group value sorts first)
    // belong to no engine.
    const int group = ResultsTable::GetHeaderForRow(t, row);
    if (group < 0) {
        return QString();
    }
    const QString engine = t.Cell(group, 0);
    const QString urlTemplate =
        db->GetFieldFromTable(QStringLiteral("searchengines"), QStringLiteral("url"), QStringLiteral("name"), engine)
            .toString();
    const int rankColumn = t.GetColumnFromHeader(QStringLiteral("Rank"));
    const int rank = rankColumn >= 0 ? int(t.Cell(row, rankColumn).toDouble()) : 0;
    return ResultsLinks::KeywordPage(urlTemplate, t.Cell(row, column), rank);
}

bool ResultsPane::SortColumn(int column) {
    // The list keeps the clicked column and its direction; the rows come back
    // from the query in the new grouping and order.
    MegaListbox& t = *c_.table;
    if (t.SortedColumn() == column) {
        t.SetColumnSortDirection(column, t.ColumnSortDirection(column) == ListBox::SortDescending
                                             ? ListBox::SortAscending
                                             : ListBox::SortDescending);
    } else {
        t.SetSortedColumn(column);
        if (t.ColumnSortDirection(column) == ListBox::SortNone) {
            t.SetColumnSortDirection(column, ListBox::SortAscending);
        }
    }
    ShowResults();
    return true;
}

void ResultsPane::SelectionChanged() {
    if (inSelectionChange_) {
        return; // the group selection below changes the selection again
    }
    const QScopedValueRollback guard(inSelectionChange_, true);
    MegaListbox& t = *c_.table;
    const int i = t.ListIndex();
    if (i < 0 || i >= t.ListCount()) {
        if (hooks_.clearDomainDetails) {
            hooks_.clearDomainDetails();
        }
        return;
    }
    if (ResultsTable::IsGroupRow(t, i)) {
        t.SetSelectionType(ListBox::SelectionMultiple);
        int j = i + 1;
        for (; j < t.ListCount() && ResultsTable::IsMemberRow(t, j); ++j) {
            t.SetSelected(j, true);
        }
        const double visible = double(t.Height() - t.HeaderHeight()) / t.GetRowHeight();
        if (visible + t.ScrollPosition() < j) {
            t.SetScrollPosition(i);
        }
        return;
    }
    t.SetSelectionType(ListBox::SelectionSingle);
    const int found = t.GetColumnFromHeader(QStringLiteral("Found URL"));
    if (hooks_.showDomainDetails && found >= 0) {
        hooks_.showDomainDetails(t.Cell(i, found));
    }
}

bool ResultsPane::KeyDown(const QString& key) {
    MegaListbox& t = *c_.table;
    if (t.SelCount() <= 1 || key.size() != 1) {
        return false;
    }
    const int first = t.ListIndex();
    if (key.front() == QChar(31)) {
        if (first + 1 < t.ListCount()) {
            t.SetSelectionType(ListBox::SelectionSingle);
            t.SetListIndex(first + 1);
        }
        return true;
    }
    if (key.front() == QChar(30)) {
        for (int r = first - 1; r >= 0; --r) {
            if (!t.Selected(r)) {
                t.SetSelectionType(ListBox::SelectionSingle);
                t.SetListIndex(r);
                break;
            }
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- exports

bool ResultsPane::CanExport() const {
    const qint64 urlId = hooks_.websiteId ? hooks_.websiteId() : -1;
    return urlId >= 0 && !(hooks_.graphShown && hooks_.graphShown()) && !Filling();
}

bool ResultsPane::TableStillOfItsWebsite() {
    RankDB* db = Database();
    const qint64 now = hooks_.websiteId ? hooks_.websiteId() : -1;
    if (db && shownId_ >= 0 && now == shownId_ && db->WebsiteStillIs(shownId_, shownUrl_)) {
        return true;
    }
    Dialogs::ShowFailureOver(Failures::FromText(kTableNotExported().arg(shownUrl_), Failures::Severity::Caution),
                             c_.window);
    return false;
}

void ResultsPane::ExportTable(bool csv) {
    if (!CanExport()) {
        return;
    }
    const QString suffix = csv ? QStringLiteral("-ranking.csv") : QStringLiteral("-ranking.txt");
    Dialogs::FileRequest request;
    request.kind = QStringLiteral("save");
    request.prompt = csv ? kExportTableAsCSV() : kExportTableAsTabDelimited();
    request.suggestedName = ResultsExport::SuggestedName(hooks_.websiteURL ? hooks_.websiteURL() : QString(), suffix);
    request.parent = c_.window;
    const std::optional<QString> path = Dialogs::ChooseFile(request);
    if (!path || path->isEmpty() || !TableStillOfItsWebsite()) {
        return;
    }
    const QString text = csv ? ResultsExport::CSV(*c_.table, exportGroupHeading_)
                             : ResultsExport::TabDelimited(*c_.table, exportGroupHeading_);
    if (const Result<void> written = TextFileWriter::Write(*path, text.toUtf8()); !written) {
        Dialogs::ShowFailureOver(written.failure(), c_.window);
    }
}
