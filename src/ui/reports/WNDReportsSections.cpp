// The report window's sections: the section list, the options of the
// selected section, the keyword and engine choice, header and footer.

#include "ui/reports/WNDReports.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/StringFunctions.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "reports/ReportRender.h"
#include "runtime/Graphics.h"
#include "runtime/Picture.h"
#include "runtime/RuntimeException.h"
#include "runtime/StyledText.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/reports/ReportsStrings.h"
#include "ui/reports/WNDReportEditor.h"
#include "widgets/base/Application.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Longest title, in characters, that can be typed in the cell editor opened by LSTFilters_KeyDown.
constexpr int kTitleLimit = 200;
QV_LOCALIZED(kSelectAnalysis, "WNDReports", "Select Competitor Analysis")
//: Message of the reports window; %1: the analysis's name, %2: what went, e.g. "1 deleted website".
QV_LOCALIZED(kGraphLeftOut, "WNDReports",
             "The graph of the analysis \u201C%1\u201D leaves out what the database no longer holds: %2.")
//: Message, then its explanation after the blank line; %1: the analysis's name.
QV_LOCALIZED(kAnalysisGone, "WNDReports",
             "No graph was added for the analysis \u201C%1\u201D.\n\nIt has no website left to compare: none of the "
             "websites it names is in the database any more.")
} // namespace

const QStringList& WNDReports::GraphPeriods() {
    static const QStringList periods = {
        QStringLiteral("Max Results"), QStringLiteral("-"),        QStringLiteral("Three Years"),
        QStringLiteral("One Year"),    QStringLiteral("9 Months"), QStringLiteral("6 months"),
        QStringLiteral("3 months"),    QStringLiteral("1 month"),  QStringLiteral("2 weeks"),
        QStringLiteral("1 week"),      QStringLiteral("3 days")};
    return periods;
}

// ---------------------------------------------------------------- rows

FilterDetailsPtr WNDReports::RowSection(int row) const {
    // A row outside the list gives null, so callers can pass ListIndex() unchecked even when
    // nothing is selected.
    if (row < 0 || row >= LSTFilters->ListCount()) {
        return nullptr;
    }
    // The tag holds a shared pointer: writing through the result changes the row's own section. A
    // cell without such a tag yields a null pointer.
    return LSTFilters->CellTag(row, 0).value<FilterDetailsPtr>();
}

FilterDetailsPtr WNDReports::SelectedSection() const {
    return RowSection(LSTFilters->ListIndex());
}

// Rows without a section are skipped, so a position in the result need not be the same as the row
// number.
QList<WNDReports::Section> WNDReports::Sections() const {
    QList<Section> sections;
    for (int row = 0; row < LSTFilters->ListCount(); ++row) {
        if (FilterDetailsPtr s = RowSection(row)) {
            const QVariant tag = LSTFilters->CellTag(row, 1);
            // A date cell without a tag means date 0, and so does an index that Dates does not
            // cover. With three dates, tag 2 stays 2, while tag 5 becomes 0.
            const int index = tag.isValid() ? tag.toInt() : 0;
            sections.append({s, index >= 0 && index < Dates.size() ? index : 0});
        }
    }
    return sections;
}

ReportInput WNDReports::Snapshot() const {
    ReportInput input;
    input.reportTemplate = CurrentReportTemplate;
    for (const Section& s : Sections()) {
        ReportSection section;
        // The section is cloned, not shared, so a title or option edited in the window afterwards
        // does not alter a snapshot already taken.
        section.details = std::make_shared<FilterDetails>(*s.details);
        section.title = s.details->FIltername;
        section.dateIndex = s.dateIndex;
        section.dateText = DateText(s.dateIndex);
        input.sections.append(section);
    }
    input.urlId = URLId;
    input.dates = Dates;
    if (Variables) {
        input.variables = *Variables;
    }
    // Dereferencing the pointer clones the text itself; an absent text stays null.
    auto copy = [](const std::shared_ptr<StyledText>& text) {
        return text ? std::make_shared<StyledText>(*text) : nullptr;
    };
    input.header = copy(reportHeader);
    input.footer = copy(reportFooter);
    // The texts above are passed on even when their boxes are off; these flags carry that choice
    // separately.
    input.useHeader = chkUseHeader->Value();
    input.useFooter = chkUseFooter->Value();
    input.defaultPic = DefaultPic;
    input.defaultEngineId = ShownSearchEngine();
    return input;
}

void WNDReports::SetSectionDate(int row, int dateIndex) {
    LSTFilters->SetCell(row, 1, DateText(dateIndex));
    // Date 0 is stored as an invalid tag, which Sections() reads back as 0. Any other index is
    // stored as it is.
    LSTFilters->SetCellTag(row, 1, dateIndex == 0 ? QVariant() : QVariant(dateIndex));
}

void WNDReports::FitDateColumn() {
    const MegaListOptionsPtr options = LSTFilters->ColumnOptions(1);
    // One pixel is enough, since the picture is never drawn on: its Graphics just measures text.
    const PicturePtr measure = Picture::Create(1, 1, 32);
    if (!options || !measure) {
        return;
    }
    // Measured as LSTFilters_CellTextPaint writes them.
    Graphics& g = *measure->Graphics();
    g.SetTextFont(LSTFilters->TextFont());
    g.SetTextSize(LSTFilters->TextSize());
    double widest = g.StringWidth(LSTFilters->Heading(1));
    for (const QString& option : options->Options) {
        widest = std::max(widest, g.StringWidth(option));
    }
    // Must stay in step with the limit in LSTFilters_CellTextPaint, which takes the arrows' room
    // and the offset off again. If the widest text is 84.3 and the offset 4, the width is 85 + 4 +
    // 1 = 90 plus the arrows' room, which leaves 86 for drawing the text.
    const int width = int(std::ceil(widest)) + kDateArrowsRoom + LSTFilters->ColumnAlignmentOffset(1) + 1;
    LSTFilters->SetColumnWidths(QStringLiteral("*,%1").arg(width));
}

// The row gets a copy of its own, so callers may pass a local variable or a saved filter that must
// not change with the list. No rendering is requested here: a caller that adds many rows asks for
// one at the end.
void WNDReports::AddFilterToList(const FilterDetails& section) {
    LSTFilters->AddRow(section.FIltername);
    const int row = LSTFilters->LastIndex();
    LSTFilters->SetCellTag(row, 0, QVariant::fromValue(std::make_shared<FilterDetails>(section)));
    // Without dates the cell stays untagged, which Sections() reads as date 0.
    if (!Dates.isEmpty()) {
        SetSectionDate(row, 0);
    }
}

void WNDReports::AddNewReportFilter() {
    auto* editor = new WNDFilterWindow();
    // The editor's button and result are read after the sheet has ended, so the editor has to live
    // until CloseWindowNow, which is reached on OK and on cancel alike.
    DialogSupport::RunSheet(editor, this);
    if (editor->ButtonPressed == QLatin1String("OK")) {
        FilterDetails section;
        editor->ResultInto(section);
        AddFilterToList(section);
        UpdateReport();
    }
    editor->CloseWindowNow();
}

void WNDReports::AddNewReportText() {
    // Where is left empty, and that is what marks a text section: LSTFilters_Change and
    // LSTFilters_DoubleClick tell it from a filter by this field alone.
    FilterDetails section;
    section.FIltername = mLocalization::KPressReturnToEditTitle();
    AddFilterToList(section);
    UpdateReport();
}

void WNDReports::AQEditFilter_Action() {
    const int row = LSTFilters->ListIndex();
    const FilterDetailsPtr section = RowSection(row);
    if (!section) {
        QApplication::beep();
        return;
    }
    auto* editor = new WNDFilterWindow();
    // The editor is filled from the section, which itself stays untouched until OK, so a cancel
    // needs no undoing.
    editor->EditFilter(*section);
    DialogSupport::RunSheet(editor, this);
    // The row may hold something else once the sheet has ended. The result is taken just when it
    // still holds the same object, compared by pointer and not by content.
    if (editor->ButtonPressed == QLatin1String("OK") && RowSection(row) == section) {
        editor->ResultInto(*section);
        LSTFilters->SetCell(row, 0, section->FIltername);
        // The edit can change fields that the buttons and options depend on, such as Where, so
        // they are worked out again although the selection stayed put.
        LSTFilters_Change();
        UpdateReport();
    }
    editor->CloseWindowNow();
}

void WNDReports::DuplicateReport(int row) {
    const FilterDetailsPtr section = RowSection(row);
    if (!section) {
        return;
    }
    LSTFilters->AddRow(LSTFilters->Cell(row, 0));
    const int copy = LSTFilters->LastIndex();
    // A clone, not a second pointer to the same section: otherwise an edit in one row would change
    // both, and UpdateFilter would find the first row for either.
    LSTFilters->SetCellTag(copy, 0, QVariant::fromValue(std::make_shared<FilterDetails>(*section)));
    if (!Dates.isEmpty()) {
        SetSectionDate(copy, 0);
    }
    UpdateReport();
}

// Finds the row by pointer, since titles may repeat. The options are refreshed if the section is
// the selected one, but the rendering follows in either case. A section that is no longer in the
// list matches nothing and starts no rendering.
void WNDReports::UpdateFilter(const FilterDetailsPtr& section) {
    for (int row = 0; row < LSTFilters->ListCount(); ++row) {
        if (RowSection(row) == section) {
            if (row == LSTFilters->ListIndex()) {
                ShowSectionOptions();
            }
            UpdateReport();
            return;
        }
    }
}

bool WNDReports::LSTFilters_DragReorderRows(int, int) {
    // Every section may go anywhere; the preview follows a second after the
    // last drop.
    RestartReDoScan();
    return false;
}

void WNDReports::LSTFilters_DoubleClick(int) {
    const FilterDetailsPtr section = SelectedSection();
    if (!section) {
        return;
    }
    // A section without a Where opens its description, a filter opens the filter editor. A section
    // that has both a Where and GraphWebsiteIds opens neither.
    if (section->Where.isEmpty()) {
        AQEditDescription->Push();
    } else if (section->GraphWebsiteIds.isEmpty()) {
        AQEditFilter->Push();
    }
}

bool WNDReports::LSTFilters_KeyDown(const QString& key) {
    const int row = LSTFilters->ListIndex();
    // Characters 13 and 3 are Return and the keypad's Enter on the Mac; both start editing the
    // title of the selected row.
    if ((key == QString(QChar(13)) || key == QString(QChar(3))) && row >= 0) {
        LSTFilters->doEditCell(row, 0);
        if (ListBoxEditField* field = LSTFilters->ActiveCell()) {
            field->Widget()->setMaxLength(kTitleLimit);
            field->SetSelStart(0);
            // Far more than kTitleLimit, so the whole title is selected and typing replaces it.
            field->SetSelLength(10000);
        }
    }
    return false;
}

void WNDReports::LSTFilters_CellAction(int row, int column) {
    const FilterDetailsPtr section = RowSection(row);
    if (!section || column != 0) {
        return;
    }
    // The cell already shows the new title; the section needs it too, because Snapshot takes the
    // title from there and not from the cell.
    section->FIltername = LSTFilters->Cell(row, 0);
    UpdateReport();
}

void WNDReports::LSTFilters_CellOptionChange(int row, int column, const QString&, int index) {
    if (index < 0 || column != 1 || !RowSection(row)) {
        return;
    }
    // The option's index is used as the date index, so the column's options must stand in the same
    // order as Dates.
    SetSectionDate(row, index);
    UpdateReport();
}

bool WNDReports::LSTFilters_CellTextPaint(Graphics& g, int row, int column, int, int) {
    if (column != 0 && column != 1) {
        return true;
    }
    const QString text = LSTFilters->Cell(row, column);
    const int offset = LSTFilters->ColumnAlignmentOffset(column);
    // Centres the line of text in the row, then moves down to its baseline. With a row height of
    // 20, a text height of 14 and an ascent of 11, that is 3 + 11 = 14.
    const int baseline = (LSTFilters->GetRowHeight() - g.TextHeight()) / 2 + g.TextAscent();
    // Column 0 keeps 5 pixels free at its right edge, the date column keeps room for its arrows. A
    // title column 120 wide with an offset of 4 leaves 111. In a very narrow column this turns
    // negative, hence the lower bound of 0 below.
    const int limit = LSTFilters->WidthActual(column) - (column == 0 ? 5 : kDateArrowsRoom) - offset;
    g.DrawString(text, offset, baseline, std::max(0, limit), true);
    return true;
}

void WNDReports::AddRemoveButtons1_Remove() {
    const int row = LSTFilters->ListIndex();
    if (row < 0) {
        return;
    }
    LSTFilters->RemoveSingleRow(row);
    // Called directly, so that the buttons and options match whatever is selected now before the
    // new rendering is requested.
    LSTFilters_Change();
    UpdateReport();
}

void WNDReports::AddRemoveButtons1_MouseDown(int, int, int part) {
    if (part != 1) {
        return;
    }
    const QString chosen =
        Choose({mLocalization::kAddResultsFilter(), ReportsStrings::kAddTextSection()}, AddRemoveButtons1);
    // The choice is recognised by its localized text, so the two entries must differ in every
    // language. An empty answer matches neither and adds nothing.
    if (chosen == mLocalization::kAddResultsFilter()) {
        AddNewReportFilter();
    } else if (chosen == ReportsStrings::kAddTextSection()) {
        AddNewReportText();
    }
}

void WNDReports::ARActionmenu_Action() {
    // The menu follows the buttons' state, which keeps the rules for what can be edited in
    // LSTFilters_Change. For a text section the description button is on and the filter button
    // off, so the menu offers Duplicate, the separator and the description.
    const bool description = AQEditDescription->GetIsEnabled();
    const bool filter = AQEditFilter->GetIsEnabled();
    QStringList items;
    if (description) {
        items << mLocalization::kDuplicate();
    }
    items << QStringLiteral("-");
    if (description) {
        items << mLocalization::kEditDescription();
    }
    if (filter) {
        items << mLocalization::kEditFilterProperties() << mLocalization::kEditColumnWidths();
    }
    const QString chosen = Choose(items, ARActionmenu);
    if (chosen.isEmpty()) {
        return;
    }
    if (chosen == mLocalization::kDuplicate()) {
        DuplicateReport(LSTFilters->ListIndex());
    } else if (chosen == mLocalization::kEditFilterProperties()) {
        AQEditFilter->Push();
    } else if (chosen == mLocalization::kEditDescription()) {
        AQEditDescription->Push();
    } else if (chosen == mLocalization::kEditColumnWidths()) {
        DoEditColumnWidths();
    }
}

// ---------------------------------------------------------------- selection

void WNDReports::LSTFilters_Change() {
    // Brings everything that hangs on the selection up to date. It is also called by hand after an
    // edit, a removal or the loading of a template, so it has to work with no row selected.
    const FilterDetailsPtr selected = SelectedSection();
    const bool any = LSTFilters->ListIndex() >= 0;
    AddRemoveButtons1->SetRemoveEnabled(any);
    AddRemoveButtons1->update();
    // A text section has no Where, hence nothing for the filter editor to open.
    AQEditFilter->SetIsEnabled(any && selected && !selected->Where.isEmpty());
    AQEditDescription->SetIsEnabled(any);
    ARActionmenu->setEnabled(any);
    ARActionmenu->Update();
    ShowSectionOptions();
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
    }
}

void WNDReports::ShowSectionOptions() {
    const bool any = LSTFilters->ListIndex() >= 0;
    const FilterDetailsPtr selected = SelectedSection();
    // With no section selected, a default one supplies the values, so the widgets below need no
    // null tests; most of them are disabled through "any".
    const FilterDetails current = selected ? *selected : FilterDetails();
    chkShowAllSearchResults->setEnabled(any && !current.ShowAsGraph);
    // Set without its action: otherwise merely selecting a row would run
    // chkShowAllSearchResults_Action and request a rendering.
    chkShowAllSearchResults->SetValueNoAction(current.ShowAllResults);
    TBGraph->setEnabled(any);
    // A section that compares websites exists as a graph alone, so it cannot be switched to a
    // table.
    TBTable->setEnabled(any && current.GraphWebsiteIds.isEmpty());
    TBGraph->SetValue(current.ShowAsGraph);
    TBTable->SetValue(!current.ShowAsGraph);
    LSTKeywords->setEnabled(true);
    popStartDate->setEnabled(any && current.ShowAsGraph);
    popSearchEngines->setEnabled(any && current.ShowAsGraph);
    if (popSearchEngines->ListCount() > 0) {
        // The engine is looked up by its id. If the section holds 7 and the rows are tagged 3 and
        // 5, the first row is shown, but the section keeps its 7 until the user picks another
        // engine.
        const int engine = popSearchEngines->GetRowByRowTag(QVariant(qint64(current.GraphSearchEngineId)));
        popSearchEngines->SetListIndex(engine >= 0 ? engine : 0, false);
        popSearchEngines->update();
    }
    // The period is looked up by its text; an unknown or empty one shows the first row and leaves
    // the section as it is.
    const int period = popStartDate->GetRowByText(current.GraphFirstDate);
    popStartDate->SetListIndex(period >= 0 ? period : 0, false);
    popStartDate->update();

    // The ticks show the section's keywords; the section itself is not
    // touched, so a keyword missing from the list stays in its choice.
    const QList<qint64> ids = StringFunctions::SplitInt64(current.selectedGraphKeywords, QStringLiteral(","));
    // With "4,9" stored, the rows tagged 4 and 9 are ticked wherever they stand in the list. A
    // section that compares websites shows no ticks at all.
    for (int row = 0; row < LSTKeywords->ListCount(); ++row) {
        const bool ticked =
            current.GraphWebsiteIds.isEmpty() && ids.contains(LSTKeywords->CellTag(row, 0).toLongLong());
        LSTKeywords->SetCellCheck(row, 0, ticked);
    }
    // The empty ticks do not reflect the keywords such a section holds. If the list stayed
    // enabled, a single click would let KeywordListCellAction replace them with the ticked rows.
    if (!current.GraphWebsiteIds.isEmpty()) {
        LSTKeywords->setEnabled(false);
    }
    LSTKeywords->Refresh();
}

qint64 WNDReports::ShownSearchEngine() const {
    const int row = popSearchEngines->ListIndex();
    // 0 stands for no engine selected; Snapshot passes the value on as the default engine.
    return row >= 0 ? popSearchEngines->RowTag(row).toLongLong() : 0;
}

// ---------------------------------------------------------------- options

void WNDReports::TBTable_Action() {
    // Table and graph exclude each other, and each handler sets both buttons itself. The engine
    // and the period belong to graphs, the box for all results to tables, the same split as in
    // ShowSectionOptions.
    TBTable->SetValue(true);
    TBGraph->SetValue(false);
    chkShowAllSearchResults->setEnabled(true);
    popSearchEngines->setEnabled(false);
    popStartDate->setEnabled(false);
    // With no section selected, just the widgets change and no rendering is requested.
    if (FilterDetailsPtr section = SelectedSection()) {
        section->ShowAsGraph = false;
        UpdateReport();
    }
}

void WNDReports::TBGraph_Action() {
    TBGraph->SetValue(true);
    TBTable->SetValue(false);
    popSearchEngines->setEnabled(true);
    popStartDate->setEnabled(true);
    // The reverse of TBTable_Action: a graph has no use for the box, so it is disabled but keeps
    // its value for a later return to the table.
    chkShowAllSearchResults->setEnabled(false);
    if (FilterDetailsPtr section = SelectedSection()) {
        section->ShowAsGraph = true;
        UpdateReport();
    }
}

void WNDReports::chkShowAllSearchResults_Action() {
    if (FilterDetailsPtr section = SelectedSection()) {
        section->ShowAllResults = chkShowAllSearchResults->Value();
    }
    UpdateReport();
}

void WNDReports::LSTKeywords_CellAction(int, int column) {
    // Column 0 holds the tick boxes; column 1 is the keyword's text and has nothing to store.
    if (column == 0) {
        KeywordListCellAction(true);
    }
}

void WNDReports::LSTKeywords_DoubleClick(int row) {
    if (row < 0 || row >= LSTKeywords->ListCount()) {
        return;
    }
    // A double click in the row flips its tick, and the choice is then stored by an explicit call,
    // as after a click on the box.
    LSTKeywords->SetCellCheck(row, 0, !LSTKeywords->CellCheck(row, 0));
    KeywordListCellAction(true);
}

void WNDReports::KeywordListCellAction(bool update) {
    const FilterDetailsPtr section = SelectedSection();
    if (!section) {
        return;
    }
    // The choice is rebuilt from the ticks in the order of the rows, not in the order they were
    // clicked. Ticks on rows tagged 9 and 4, in that order, are stored as "9,4".
    QList<qint64> ids;
    for (int row = 0; row < LSTKeywords->ListCount(); ++row) {
        if (LSTKeywords->CellCheck(row, 0)) {
            ids << LSTKeywords->CellTag(row, 0).toLongLong();
        }
    }
    section->selectedGraphKeywords = StringFunctions::JoinInt64(ids, QStringLiteral(","));
    if (update) {
        // The delayed restart, as after a drag, lets several quick ticks end in one rendering
        // instead of starting one for each.
        RestartReDoScan();
    }
}

void WNDReports::popStartDate_UserChange() {
    if (FilterDetailsPtr section = SelectedSection()) {
        // The row's text is stored, not its number. The rows may therefore be reordered, but a
        // period whose text changes would no longer be found by ShowSectionOptions.
        section->GraphFirstDate = popStartDate->List(popStartDate->ListIndex());
    }
    UpdateReport();
}

void WNDReports::popSearchEngines_UserChange() {
    if (FilterDetailsPtr section = SelectedSection()) {
        // The engine's id is stored, so the section does not depend on the popup's order or on the
        // engine's name.
        section->GraphSearchEngineId = popSearchEngines->RowTag(popSearchEngines->ListIndex()).toLongLong();
    }
    UpdateReport();
}

void WNDReports::FillCompareGraphs() {
    popCompareGraphs->DeleteAllRows();
    popCompareGraphs->AddRow(kSelectAnalysis());
    popCompareGraphs->AddSeparator();
    // The analyses as the competitor window reads them: a damaged one is not offered.
    const TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    for (int i = 0; i < stored->Count(); ++i) {
        const auto analysis = std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(i));
        // An item that is no dictionary and a dictionary that Read refuses both end as nullopt, so
        // a single test below covers them.
        const std::optional<mCompetitorAnalysis::Analysis> read =
            analysis ? mCompetitorAnalysis::Read(*analysis) : std::nullopt;
        if (read) {
            popCompareGraphs->AddRow(read->name);
            // The tag carries the stored dictionary, from which popCompareGraphs_UserChange builds
            // the graph. The prompt and the separator have no tag, so choosing them adds nothing.
            popCompareGraphs->SetRowTag(popCompareGraphs->ListCount() - 1, QVariant::fromValue(analysis));
        }
    }
    // The popup works as a menu: it rests on the prompt row under a fixed caption and returns
    // there after each choice.
    popCompareGraphs->SetListIndex(0, false);
    popCompareGraphs->SetCaption(ReportsStrings::kAddCompetitorAnalysisGraph());
}

void WNDReports::popCompareGraphs_UserChange() {
    const int row = popCompareGraphs->ListIndex();
    const auto analysis = row >= 0 ? popCompareGraphs->RowTag(row).value<TransportableDictionaryPtr>() : nullptr;
    if (analysis) {
        // Building the section from the dictionary can throw, so it goes into an optional that
        // stays empty on failure, and the popup is still reset at the end.
        std::optional<FilterDetails> graph;
        try {
            graph.emplace(*analysis);
        } catch (const RuntimeException&) {
            // An analysis with a value of the wrong kind cannot become a graph.
            QApplication::beep();
        }
        if (graph) {
            // Only what the file still holds: an id of a deleted website or
            // keyword may name a new one by now.
            const QString name = popCompareGraphs->List(row);
            // This must come before the test for websites below. If an analysis names websites 3
            // and 8 and 8 is deleted, the graph is added with 3 alone and a notice tells of the
            // loss; if both are gone, no section is added.
            const StoredIds::Dropped dropped = LeaveOutGone(*graph);
            // An analysis left with no website (deleted now or before) is no
            // graph: never one of the report's own website.
            if (mCompetitorAnalysis::ParseIds(graph->GraphWebsiteIds).isEmpty()) {
                MGlobals::ShowNotice(kAnalysisGone().arg(name), this);
            } else {
                AddFilterToList(*graph);
                UpdateReport();
                if (dropped.Any()) {
                    MGlobals::ShowNotice(kGraphLeftOut().arg(name, DroppedText(dropped)), this);
                }
            }
        }
    }
    // Reached after success, refusal and failure alike, so the popup never keeps showing an
    // analysis as if it were a setting.
    popCompareGraphs->SetListIndex(0, false);
    popCompareGraphs->SetCaption(ReportsStrings::kAddCompetitorAnalysisGraph());
}

void WNDReports::TBFilterList1_UserChange() {
    const int row = TBFilterList1->ListIndex();
    if (FilterDetailsPtr saved = row >= 0 ? TBFilterList1->RowFilter(row) : nullptr) {
        // The list takes a copy, so changing the new section leaves the saved filter as it was.
        AddFilterToList(*saved);
        UpdateReport();
    }
    // Back to the first row, since the popup adds sections and does not show a state of the
    // window.
    TBFilterList1->SetListIndex(0);
}

// ---------------------------------------------------------------- keywords and engines

void WNDReports::LoadKeywords() {
    LSTKeywords->SetColumnType(0, ListBox::TypeCheckBox);
    LSTKeywords->DeleteAllRows();
    QStringList keywords;
    QList<qint64> ids;
    // Without a database the two lists stay empty, and so does the keyword list.
    if (RankDB* db = DBGlobals::MyDB()) {
        db->GetkeywordsForURL(URLId, keywords, ids);
    }
    // Texts and ids are matched by position, and the loop ends with the shorter list: five texts
    // with four ids give four rows, never a keyword without its id.
    for (int i = 0; i < keywords.size() && i < ids.size(); ++i) {
        LSTKeywords->AddRow(QString(), keywords[i]);
        // The id is kept on the tick box cell, where ShowSectionOptions and KeywordListCellAction
        // read it.
        LSTKeywords->SetCellTag(LSTKeywords->LastIndex(), 0, ids[i]);
    }
    LSTKeywords->SetSortedColumn(1);
    LSTKeywords->SetColumnSortDirection(1, ListBox::SortAscending);
    // Sorting comes last, once the rows are filled. Other methods identify a keyword by its tag,
    // so they do not depend on the order the database returned.
    LSTKeywords->Sort();
}

void WNDReports::ListSearchEnginesInGraphPopup() {
    popSearchEngines->DeleteAllRows();
    QStringList names;
    QList<qint64> ids;
    if (RankDB* db = DBGlobals::MyDB()) {
        db->GetSearchEnginesForSite(URLId, names, ids);
    }
    for (int i = 0; i < names.size() && i < ids.size(); ++i) {
        popSearchEngines->AddRow(names[i]);
        // Tagged with the id as a qint64, the type in which ShowSectionOptions looks for the row.
        popSearchEngines->SetRowTag(popSearchEngines->ListCount() - 1, QVariant(ids[i]));
    }
    // A website without engines leaves the popup empty, and ShowSectionOptions then skips the
    // engine lookup.
    if (popSearchEngines->ListCount() > 0) {
        popSearchEngines->SetListIndex(0);
    }
}

// ---------------------------------------------------------------- header, footer, descriptions

std::shared_ptr<StyledText> WNDReports::PrintedHeader() const {
    // Null means that no header is printed, either because the box is off or because there is no
    // text yet.
    return chkUseHeader->Value() ? reportHeader : nullptr;
}

std::shared_ptr<StyledText> WNDReports::PrintedFooter() const {
    return chkUseFooter->Value() ? reportFooter : nullptr;
}

void WNDReports::chkUseHeader_Action() {
    // Without a header text the box makes no difference to the report, so a new rendering would be
    // wasted; the footer follows the same rule.
    if (reportHeader) {
        UpdateReport();
    }
}

void WNDReports::chkUseFooter_Action() {
    if (reportFooter) {
        UpdateReport();
    }
}

void WNDReports::TBEditHeader_Action() {
    // The editor takes a FilterDetails, so the header's RTF is wrapped in a new one that belongs
    // to no row. With no header yet, the description stays at its default.
    auto item = std::make_shared<FilterDetails>();
    item->FIltername = mLocalization::kEditHeader();
    if (reportHeader) {
        item->DescriptionStyle = reportHeader->RTFData();
    }
    OpenEditor(item, QStringLiteral("header"));
}

void WNDReports::TBEditFooter_Action() {
    auto item = std::make_shared<FilterDetails>();
    item->FIltername = mLocalization::kEditFooter();
    if (reportFooter) {
        item->DescriptionStyle = reportFooter->RTFData();
    }
    OpenEditor(item, QStringLiteral("Footer"));
}

void WNDReports::AQEditDescription_Action() {
    if (FilterDetailsPtr section = SelectedSection()) {
        // The row's own section is passed, not a copy, so UpdateFilter can find the row again by
        // this pointer.
        OpenEditor(section, QStringLiteral("filter"));
    }
}

void WNDReports::OpenEditor(const FilterDetailsPtr& item, const QString& mode) {
    WNDReportEditor* editor = WNDReportEditor::Get();
    // Remembered before ShowMe, so that editor_ is already set for whatever runs while the editor
    // opens.
    editor_ = editor;
    editor->ShowMe(item, mode, this);
}

void WNDReports::UpdateHeader(const std::shared_ptr<StyledText>& text) {
    // The pointer is kept as it comes and may be null, which Snapshot and PrintedHeader pass on as
    // no header. The rendering is given a clone through Snapshot.
    reportHeader = text;
    UpdateReport();
}

void WNDReports::UpdateFooter(const std::shared_ptr<StyledText>& text) {
    reportFooter = text;
    UpdateReport();
}
