/*
 * Turns a ReportInput into a PDF file. RenderTo has BuildDocument lay out the pages and then hands
 * the document to the writer. A State object travels through the layout methods with the page
 * being filled and the next free height on it; the header and footer are measured before the first
 * section because they decide how much room the content has. Each section draws its title and
 * description, then a table or a graph with its legend, and leaves a fresh page behind. Headers,
 * footers and page numbers are stamped on at the end.
 */
#include "reports/ReportRender.h"

#include "common/StringFunctions.h"
#include "db/DBGlobals.h"
#include "db/FilterCondition.h"
#include "db/RankDB.h"
#include "graphs/SEStatsGraph.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentException.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFGraphics.h"
#include "pdf/PDFGroup.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFStyledText.h"
#include "pdf/PDFText.h"
#include "prefs/Preferences.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"
#include "runtime/StyledText.h"
#include "runtime/Thread.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace ReportStrings {
//: Label on a report's cover page, before the report's date.
QV_LOCALIZED(kDate, "WNDReports", "Date:")
//: Label on a report's cover page, before the website's address.
QV_LOCALIZED(kWebsite, "WNDReports", "Website:")
//: Label on a report's cover page, before the recipient's name.
QV_LOCALIZED(kRecipient, "WNDReports", "Recipient:")
} // namespace ReportStrings

namespace ReportRendering {

namespace {
//: Message, then its explanation after the blank line; %1: the PDF file's path.
QV_LOCALIZED(kAnErrorOccurredWhileSaving, "ReportRender",
             "An error occurred while saving the PDF\n\nCould not save the PDF to %1. Maybe the file is open?")
//: Message, then its explanation after the blank line; %1: the PDF file's path, %2: why, one or two whole
//: sentences that name the cause and its place (such as "The disk that holds the folder “/home/me” is full.").
QV_LOCALIZED(kAnErrorOccurredWhileSavingBecause, "ReportRender",
             "An error occurred while saving the PDF\n\nCould not save the PDF to %1. %2")
//: Message, then its explanation after the blank line; %1: why the report could not be made.
QV_LOCALIZED(kTheReportCouldNotBeMade, "ReportRender", "The report could not be made\n\n%1")
//: Why a report could not be made; %1: the section's name, %2: why its condition cannot be used.
QV_LOCALIZED(kConditionCannotBeUsed, "ReportRender", "The condition of the section \"%1\" cannot be used: %2")
//: Why a report could not be made; %1: the section's name, %2: the column's name.
QV_LOCALIZED(kColumnCannotBeShown, "ReportRender",
             "The section \"%1\" asks for the column \"%2\", which a report cannot show.")
//: Why a report could not be made; %1: the section's name, %2: the column's name.
QV_LOCALIZED(kCannotBeGroupedBy, "ReportRender", "The section \"%1\" cannot be grouped by \"%2\".")
QV_LOCALIZED(kNoDatabaseIsOpen, "ReportRender", "No database is open.")
//: Why a report's section is empty; %1: the database's error number.
QV_LOCALIZED(kDatabaseError, "ReportRender", "database error %1")
//: Beside a report section's title; %1: the date of the check.
QV_LOCALIZED(kDateChecked, "ReportRender", "Date Checked: %1")

const QString kArial = QStringLiteral("Arial");

// Packs the colour as 0xRRGGBB; the alpha value is dropped.
uint32_t Rgb(const QColor& c) {
    return (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
}

uint32_t TemplateColor(const ReportInput& input, const QString& key) {
    if (!input.reportTemplate) {
        return Rgb(ReportAppearance::DefaultColor(key));
    }
    return Rgb(ReportAppearance::Color(*input.reportTemplate, key));
}

// The result column of a name (any letter case); "" when it is none.
QString ResultColumn(const QString& name) {
    // Gives the list's own spelling back, not the caller's. GetSQLForFilter relies on the empty
    // answer to refuse names before they go into a query.
    for (const QString& c : DBGlobals::ResultColumns()) {
        if (c.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return {};
}

QString Heading(const QString& column) {
    // Runs parallel to DBGlobals::ResultColumns(): a heading is found by the column's position
    // there, so a change of that order has to be made here too. An unknown column, or one beyond
    // this list, gets "".
    static const QStringList headings =
        QStringLiteral("Keyword,Found URL,Title,Rank,Last Rank,Change,Search Engine,Visitors,"
                       "Visitors Change,Last Visitors")
            .split(QLatin1Char(','));
    const qsizetype i = DBGlobals::ResultColumns().indexOf(ResultColumn(column));
    return i >= 0 && i < headings.size() ? headings[i] : QString();
}

// The fixed width of a column name or heading (letter case ignored); 0 for none.
int FixedWidth(const QString& nameOrHeading) {
    // Holds column names and headings side by side ("lastrank" and "last rank"), since
    // ColumnWidths asks once by name and once by heading. The entries must be in lower case
    // because the key is lowered before it is compared.
    static const QList<std::pair<QString, int>> fixed = {
        {QStringLiteral("rank"), 40},
        {QStringLiteral("change"), 60},
        {QStringLiteral("lastrank"), 70},
        {QStringLiteral("localsetraffic"), 70},
        {QStringLiteral("trafficchange"), 100},
        {QStringLiteral("lasttraffic"), 85},
        {QStringLiteral("last rank"), 70},
        {QStringLiteral("visitors"), 70},
        {QStringLiteral("visitors change"), 100},
        {QStringLiteral("last visitors"), 85},
    };
    const QString key = nameOrHeading.trimmed().toLower();
    for (const auto& [name, width] : fixed) {
        if (name == key) {
            return width;
        }
    }
    return 0;
}

bool IsSignedColumn(const QString& column) {
    return column.trimmed().compare(QLatin1String("change"), Qt::CaseInsensitive) == 0 ||
           column.trimmed().compare(QLatin1String("trafficChange"), Qt::CaseInsensitive) == 0;
}

// "+3" for a positive number, the text itself otherwise.
QString SignedText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? QStringLiteral("+") + text : text;
}

std::shared_ptr<PDFText> MakeText(const QString& text, double size, double left, double top, bool bold = false,
                                  uint32_t color = 0x000000) {
    auto t = std::make_shared<PDFText>(text, kArial, size, left, top);
    t->Bold = bold;
    t->SetFillColor(color);
    return t;
}

std::shared_ptr<PDFRectangle> MakeRect(double width, double height, uint32_t color, bool stroke) {
    auto r = std::make_shared<PDFRectangle>(0, 0, width, height);
    r->SetFill(true);
    r->SetFillColor(color);
    r->SetStroke(stroke);
    return r;
}

// The font itself when an installed family answers to it, else "Arial": a
// template written elsewhere may name fonts this machine does not have.
QString UsableFont(const QString& name) {
    if (name.isEmpty()) {
        return kArial;
    }
    // Each family is probed once and the answer kept as long as the program runs, so a font
    // installed meanwhile may go unnoticed until the next start.
    static QHash<QString, bool> known;
    const QString key = name.toLower();
    auto it = known.constFind(key);
    if (it == known.constEnd()) {
        bool found = true;
        // Verify reports a font it cannot use by throwing; only that exception means "not
        // installed", others pass on to the caller.
        try {
            PDFTextFont probe;
            probe.Verify(name, false, false);
        } catch (const PDFDocumentException&) {
            found = false;
        }
        it = known.insert(key, found);
    }
    return *it ? name : kArial;
}

// Rounds down to a whole position: 17.9 gives 17 and -0.5 gives -1. The limits keep the conversion
// defined, since a double outside int's range has no valid int value; infinity and NaN become 0.
int WholeDown(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return int(std::clamp(std::floor(value), -1.0e6, 1.0e6));
}

} // namespace

// The page belongs to no document yet; State::FinishPage adds it.
std::shared_ptr<PDFPage> NewPage() {
    auto page = std::make_shared<PDFPage>(kPageWidth, kPageHeight, 0, 0, 0, 0);
    page->SetMarginTop(kMargin);
    page->SetMarginLeft(kMargin);
    return page;
}

// --- variables ----------------------------------------------------------------

namespace {

struct Replacement {
    // Position and length refer to the text before any replacement, so whoever applies several
    // must allow for the shift they cause.
    int position = 0;
    int length = 0;
    QString value;
};

// The replacements of one left-to-right pass over the text.
QList<Replacement> FindReplacements(const QString& text, const VariableDictionary& variables) {
    QList<Replacement> out;
    const int count = variables.Count();
    QList<QString> keys;
    QList<qsizetype> next;
    for (int i = 0; i < count; ++i) {
        const QString key = variables.Key(i);
        // An empty key would be found at every position without moving the search on, and the loop
        // below would not end.
        if (key.isEmpty()) {
            continue;
        }
        keys << key;
        // next[k] is the first place of keys[k] at or after pos, or -1 once there is none left.
        next << text.indexOf(key, 0, Qt::CaseInsensitive);
    }
    qsizetype pos = 0;
    for (;;) {
        int best = -1;
        for (int k = 0; k < keys.size(); ++k) {
            if (next[k] < 0) {
                continue;
            }
            // The earliest match wins, and of two that start together the longer: with the keys
            // "URL" and "URLID", the text "URLID" is replaced as a whole instead of leaving "ID"
            // behind.
            if (best < 0 || next[k] < next[best] || (next[k] == next[best] && keys[k].size() > keys[best].size())) {
                best = k;
            }
        }
        if (best < 0) {
            return out;
        }
        const qsizetype at = next[best];
        out << Replacement{int(at), int(keys[best].size()), variables.Text(keys[best])};
        // The search goes on behind the name found, in the original text. Inserted values are not
        // searched, so a value that contains a variable's name stays as it is and cannot cause
        // endless replacing.
        pos = at + keys[best].size();
        for (int k = 0; k < keys.size(); ++k) {
            // Only matches that overlap the stretch just taken need a new search; the later ones
            // still hold.
            if (next[k] >= 0 && next[k] < pos) {
                next[k] = text.indexOf(keys[k], pos, Qt::CaseInsensitive);
            }
        }
        Thread::Yield();
    }
}

} // namespace

QString ReplaceVariables(const QString& text, const VariableDictionary& variables) {
    const QList<Replacement> found = FindReplacements(text, variables);
    if (found.isEmpty()) {
        return text;
    }
    QString out;
    int pos = 0;
    for (const Replacement& r : found) {
        out += QStringView(text).mid(pos, r.position - pos);
        out += r.value;
        pos = r.position + r.length;
    }
    out += QStringView(text).mid(pos);
    return out;
}

StyledText ReplaceVariables(const StyledText& text, const VariableDictionary& variables) {
    StyledText out(text);
    QTextDocument& doc = out.Document();
    if (doc.isEmpty()) {
        return out;
    }
    // Document positions and the plain text's positions agree: every block
    // separator is one character in both.
    const QList<Replacement> found = FindReplacements(doc.toPlainText(), variables);
    // From the last to the first, because a value of another length shifts what follows it.
    // Replacing at 20 before 5 leaves position 5 right.
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const Replacement& r = found[i];
        QTextCursor first(&doc);
        // A cursor's character format is that of the character before it, so it stands one past
        // the start to pick up the format of the name's first character. The value then takes on
        // that format in full.
        first.setPosition(r.position + 1);
        const QTextCharFormat format = first.charFormat();
        QTextCursor cursor(&doc);
        cursor.setPosition(r.position);
        cursor.setPosition(r.position + r.length, QTextCursor::KeepAnchor);
        cursor.insertText(r.value, format);
    }
    return out;
}

PDFStyledText& FixStyleRuns(PDFStyledText& text) {
    // Has to run before the text is measured, since a changed font or size changes its height.
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const std::shared_ptr<PDFStyleRun> run = text.StyleRun(i);
        run->Font = UsableFont(run->Font);
        if (run->Size < 1) {
            run->Size = 11;
        }
        Thread::Yield();
    }
    return text;
}

// --- section query ------------------------------------------------------------

SectionQuery GetSQLForFilter(const ReportSection& section, const ReportInput& input) {
    // There are three outcomes. hasQuery is false when the section has no condition or there are
    // no dates; hasQuery with an error means the query was refused; otherwise sql and params are
    // ready to run.
    SectionQuery q;
    const FilterDetailsPtr& d = section.details;
    if (!d || d->Where.trimmed().isEmpty() || input.dates.isEmpty()) {
        return q;
    }
    q.hasQuery = true;
    q.groupBy = d->GroupBy.trimmed();
    q.columns = d->Columns.split(QLatin1Char(','));
    // hasQuery stays true, so the caller can tell a refused query from a section that has none.
    auto refuse = [&](const QString& why) {
        q.error = why;
        return q;
    };
    if (const Result<void> valid = FilterCondition::IsValid(d->Where); !valid) {
        return refuse(kConditionCannotBeUsed().arg(d->FIltername, valid.failure().message));
    }
    // The names are joined into the query's column list below, so each must be a known result
    // column first. Empty Columns split into one empty name and are refused here as well.
    for (const QString& c : q.columns) {
        if (ResultColumn(c).isEmpty()) {
            return refuse(kColumnCannotBeShown().arg(d->FIltername, c.trimmed()));
        }
    }
    if (!q.groupBy.isEmpty() && ResultColumn(q.groupBy).isEmpty()) {
        return refuse(kCannotBeGroupedBy().arg(d->FIltername, q.groupBy));
    }
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return refuse(kNoDatabaseIsOpen());
    }
    // A date index outside the list falls back to the first date, which exists because an empty
    // list has already returned.
    const int index = section.dateIndex >= 0 && section.dateIndex < input.dates.size() ? section.dateIndex : 0;
    ResultsQuery r;
    // With grouping by G, columns "A,B" and all results shown, this asks for "G,A,B,found".
    // q.columns keeps just A and B, so the extra ones are fetched but do not become table columns.
    r.columns = (q.groupBy.isEmpty() ? QString() : q.groupBy + QLatin1Char(',')) + d->Columns +
                (d->ShowAllResults ? QStringLiteral(",found") : QString());
    r.urlId = input.urlId;
    r.keywordIds = StringFunctions::SplitInt64(d->selectedGraphKeywords, QStringLiteral(","));
    r.filterCondition = d->Where;
    r.allResults = d->ShowAllResults;
    r.date = input.dates[index].SQLDateTime();
    const QString tail = d->ShowAllResults ? QStringLiteral("keywordid") : QStringLiteral("rank");
    if (q.groupBy.isEmpty()) {
        r.orderColumn = tail;
    } else {
        // The group comes first in the order so that its records arrive together:
        // GetPDFDataForFilter writes a sub-header whenever the group changes, and scattered
        // records would repeat it.
        r.orderColumn = q.groupBy;
        r.orderSuffix = QLatin1Char(',') + tail;
    }
    r.direction = QStringLiteral("ASC");
    const BoundSQL bound = db->GetSQLToDisplayResults(r);
    q.sql = bound.sql;
    q.params = bound.params;
    q.timeLimitMs = bound.timeLimitMs;
    q.error = bound.error;
    return q;
}

// --- result tables --------------------------------------------------------------

QList<int> ColumnWidths(const QStringList& columns, const QString& storedWidths) {
    // Stored widths come first; columns without one share out a table width of 550.
    const qsizetype n = columns.size();
    QList<int> widths;
    if (n == 0) {
        return widths;
    }
    int fixedTotal = 0;
    int fixedCount = 0;
    for (const QString& c : columns) {
        if (const int w = FixedWidth(c)) {
            fixedTotal += w;
            ++fixedCount;
        }
    }
    // What the fixed columns leave is split evenly among the others: with fixed widths of 40 and
    // 60 and one other column, that one gets 450. If all columns are fixed, 550 is merely a
    // ceiling that lets their own widths stand.
    double flexible = fixedCount < n ? double(550 - fixedTotal) / double(n - fixedCount) : 550.0;
    // Keeps the share positive when the fixed columns use up the whole width.
    flexible = std::max(flexible, 20.0);
    const QStringList stored = storedWidths.split(QLatin1Char(','));
    for (qsizetype i = 0; i < n; ++i) {
        // A column beyond the stored list gets the automatic width.
        int width = i < stored.size() ? int(stored[i].trimmed().toDouble()) : 0;
        // Zero, negative or unreadable stored widths count as not set. A fixed column is never
        // given more than the flexible share: six fixed columns totalling 425 beside four others
        // leave 31.25 each, so all ten become 31 wide.
        if (width <= 0) {
            const int fixed = FixedWidth(Heading(columns[i]));
            width = fixed ? int(std::min(flexible, double(fixed))) : int(flexible);
        }
        widths << std::clamp(width, 1, 550);
    }
    return widths;
}

QString PreWrap(const QString& text, double width, const QString& font, double size, bool bold) {
    PDFTextFont measure;
    measure.Verify(font, bold, false);
    // Text that fits is returned untouched. Otherwise the pieces are joined with spaces, which
    // gives the later word wrap places to break a text that had none.
    if (measure.StringWidth(text, size) <= width) {
        return text;
    }
    // Every piece stays below the width: at an address's '/', '?', '&' or
    // '-' where one fits, else between two characters.
    return PDFTextLayout::BreakWord(text, std::nextafter(width, 0.0), true,
                                    [&](const QString& ch) { return measure.StringWidth(ch, size); })
        .join(QLatin1Char(' '));
}

ResultTables GetPDFDataForFilter(const ReportSection& section, const ReportInput& input, int startTop, int pageHeight,
                                 const std::function<bool()>& stopRequested) {
    // The records become a list of tables, one for each page. The first begins at startTop with a
    // heading row; the later ones have no heading and count from 10. An empty list with noQuery,
    // error and stopped all unset means that no record matched.
    ResultTables result;
    const SectionQuery q = GetSQLForFilter(section, input);
    if (!q.hasQuery) {
        result.noQuery = true;
        return result;
    }
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        result.error = kNoDatabaseIsOpen();
        return result;
    }
    BoundSQL bound;
    bound.sql = q.sql;
    bound.params = q.params;
    bound.timeLimitMs = q.timeLimitMs;
    bound.error = q.error;
    // An invalid query is refused (and shown) by the database layer.
    std::unique_ptr<RecordSet> rs = db->SQLSelect(bound);
    if (!rs) {
        // The reason found while the query was built says more than the database's number, so it
        // goes first.
        result.error = q.error.isEmpty() ? kDatabaseError().arg(db->LastErrorCode) : q.error;
        return result;
    }
    if (rs->RecordCount() == 0) {
        return result;
    }
    const QStringList& columns = q.columns;
    const int n = int(columns.size());
    const QList<int> widths = ColumnWidths(columns, section.details->ColumnWidths);

    auto table = std::make_shared<PDFTable>(0, 0, 1, n);
    table->SetRowHeight(0, 25);
    const uint32_t headerColor = TemplateColor(input, ReportAppearance::kTableHeader);
    const uint32_t headerTextColor = TemplateColor(input, ReportAppearance::kTableHeaderText);
    for (int i = 0; i < n; ++i) {
        table->SetColumnWidth(i, widths[i]);
        const QString heading = Heading(columns[i]);
        auto measure = MakeText(heading, 12, 0, 0, true);
        // A width of 0 lets the heading be measured at its natural length. Half of what is left
        // centres it: 40 wide in a column of 70 starts at 15.
        measure->Width = 0;
        const int offset = (widths[i] - measure->CalculateActualWidth()) / 2;
        auto cell = table->Cell(0, i);
        cell->Append(MakeRect(widths[i], 200, headerColor, true));
        // A black copy one unit to the right and below, drawn first, lies as a shadow under the
        // coloured heading.
        cell->Append(MakeText(heading, 12, offset + 1, 17, true, 0x000000));
        cell->Append(MakeText(heading, 12, offset, 16, true, headerTextColor));
        Thread::Yield();
    }

    const uint32_t subHeaderColor = TemplateColor(input, ReportAppearance::kSubHeader);
    const uint32_t subHeaderTextColor = TemplateColor(input, ReportAppearance::kSubHeaderText);
    const uint32_t rowColor = TemplateColor(input, ReportAppearance::kTableRow);
    const uint32_t rowColorOdd = TemplateColor(input, ReportAppearance::kTableRowEven);
    const uint32_t rowTextColor = TemplateColor(input, ReportAppearance::kRowText);
    // A row never runs past a page: a taller cell is clipped.
    const int maxRowHeight = std::max(30, pageHeight - 50);

    // Leaves out the heading's 25, which the page test below adds itself.
    int used = 0; // height of the current table's rows below its header
    int start = startTop;
    bool continuation = false;
    QString lastGroup;
    std::vector<std::shared_ptr<PDFText>> texts(size_t(n), nullptr);
    QStringList values;
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        if (stopRequested && stopRequested()) {
            result.stopped = true;
            // A stopped run hands back no tables rather than part of them.
            result.tables.clear();
            return result;
        }
        // The cells of the record, each measured with its own width and inset.
        int rowHeight = 0;
        for (int i = 0; i < n; ++i) {
            QString text = rs->Field(columns[i].trimmed()).StringValue();
            if (IsSignedColumn(columns[i])) {
                text = SignedText(text);
            }
            // The first column has a bar 20 wide at its left edge, so its text starts further in.
            const int inset = i == 0 ? 25 : 5;
            // Text with spaces can wrap by itself, so only unbroken text such as an address is cut
            // beforehand. It is cut to 5 less than the width set on the text below, so that a
            // piece does not wrap a second time.
            if (!text.contains(QLatin1Char(' ')) && text.size() >= 3) {
                text = PreWrap(text, widths[i] - inset - 10, kArial, 10, false);
            }
            auto t = MakeText(text, 10, inset, 12, false, rowTextColor);
            t->Wrap = true;
            t->Width = widths[i] - inset - 5;
            // The tallest cell decides the row's height; the 15 is room around the text.
            rowHeight = std::max(rowHeight, WholeDown(t->CalculateHeight() + 15));
            texts[size_t(i)] = t;
            Thread::Yield();
        }
        rowHeight = std::min(rowHeight, maxRowHeight);

        const QString group = q.groupBy.isEmpty() ? QString() : rs->Field(q.groupBy).StringValue();
        // A record with an empty group gets no sub-header and simply follows the rows before it.
        // Letter case makes no new group.
        const bool newGroup = !group.isEmpty() && group.compare(lastGroup, Qt::CaseInsensitive) != 0;
        // A group's sub-header stays with its first record.
        const int needed = rowHeight + (newGroup ? 25 : 0);
        // The first table always counts as having rows, because of its heading. A continuation
        // must hold one first, or a very tall record would push out an empty table.
        const bool tableHasRows = continuation ? table->RowCount() > 0 : true;
        // For example, with a page height of 700, a start of 100 and 540 used, a row of 30 that
        // opens a group needs 55: 540 + 55 + 25 + 100 = 720, so it moves to a new table.
        if (tableHasRows && used + needed + 25 + start >= pageHeight) {
            // The entry at RowCount is the border below the last row.
            table->RowBorder[size_t(table->RowCount())] = nullptr;
            result.tables.push_back(table);
            table = std::make_shared<PDFTable>(0, 0, 0, n);
            for (int i = 0; i < n; ++i) {
                table->SetColumnWidth(i, widths[i]);
            }
            // lastGroup is left as it is, so a group that runs on over the break does not repeat
            // its sub-header.
            continuation = true;
            start = 10;
            used = 0;
        }
        if (newGroup) {
            const int row = table->RowCount();
            table->SetRowCount(row + 1);
            auto white = std::make_shared<PDFLine>();
            white->SetStrokeColor(0xFFFFFF);
            table->RowBorder[size_t(row)] = white;
            for (int i = 0; i < n; ++i) {
                table->Cell(row, i)->Append(MakeRect(widths[i], 100, subHeaderColor, false));
            }
            table->Cell(row, 0)->Append(MakeText(group, 11, 5, 14, true, subHeaderTextColor));
            lastGroup = group;
            // The same 25 that went into needed; the two have to agree, or the page test drifts
            // away from the table's real height.
            used += 25;
        }
        const int row = table->RowCount();
        table->SetRowCount(row + 1);
        // Goes by the row's place in this table, heading and sub-headers included, so the two
        // colours need not alternate strictly from record to record.
        const uint32_t background = row % 2 == 0 ? rowColor : rowColorOdd;
        for (int i = 0; i < n; ++i) {
            auto cell = table->Cell(row, i);
            // Background, bar, text: later content is painted over earlier, so the order matters.
            cell->Append(MakeRect(widths[i], rowHeight, background, false));
            if (i == 0) {
                auto bar = MakeRect(20, rowHeight, subHeaderColor, false);
                bar->SetStrokeWidth(0);
                cell->Append(bar);
            }
            cell->Append(texts[size_t(i)]);
        }
        table->SetRowHeight(row, rowHeight);
        table->RowBorder[size_t(row)] = nullptr;
        used += rowHeight;
        Thread::Yield();
    }
    // The table still being filled has not been added by the loop.
    result.tables.push_back(table);
    return result;
}

// --- the whole report -----------------------------------------------------------

struct ReportRenderer::State {
    std::unique_ptr<PDFDocument> document;
    // The page being filled. It may already be part of the document, since content can still be
    // appended to it after FinishPage.
    std::shared_ptr<PDFPage> page;
    // The next free height on the page.
    int y = 0;
    // Where content starts below the header; 10 when there is none.
    int contentTop = 10;
    int footerHeight = 0;
    std::shared_ptr<PDFStyledText> header;
    std::shared_ptr<PDFStyledText> footer;

    // Can be called again for the same page without adding it twice, so methods may finish a page
    // early and go on drawing on it.
    void FinishPage() {
        if (document->PageIndex(page) < 0) {
            document->AppendPage(page);
        }
    }
    // Does not add the old page: whatever has not been through FinishPage by now is lost.
    void StartPage() {
        page = NewPage();
        y = contentTop;
    }
};

ReportRenderer::ReportRenderer(ReportInput input) : input_(std::move(input)) {}
ReportRenderer::~ReportRenderer() = default;

bool ReportRenderer::Stopping() const {
    return StopRequested && StopRequested();
}

void ReportRenderer::BuildTitlePage(State& s) {
    PicturePtr logo;
    const ReportTemplate* t = input_.reportTemplate.get();
    // The template's own logo goes first, then the company logo from the preferences, then the
    // default picture. When the template names a logo that cannot be opened, the default picture
    // follows directly.
    const QString own = t ? ReportAppearance::OwnLogoFile(*t) : QString();
    if (!own.isEmpty()) {
        logo = Picture::Open(own);
    } else {
        const QString company = Preferences::FolderItemValue(QStringLiteral("Company_Logo"), QString());
        if (!company.isEmpty() && QFileInfo(company).isFile()) {
            logo = Picture::Open(company);
        }
    }
    if (!logo) {
        logo = input_.defaultPic;
    }
    double logoHeight = 0;
    if (logo && logo->Width() > 0 && logo->Height() > 0) {
        // A logo larger than the page is scaled down to fit, keeping its shape.
        double w = logo->Width();
        double h = logo->Height();
        // The smallest factor wins and never enlarges: a logo of 1100 by 400 gives 0.5 and 0.75,
        // so it is drawn at 550 by 200. One of 200 by 100 keeps its size and is centred at a left
        // of 185.
        const double scale = std::min({1.0, 550.0 / w, 300.0 / h});
        w = std::floor(w * scale);
        h = std::floor(h * scale);
        const double left = std::floor((550 - w) / 2) + 10;
        auto image = scale < 1.0 ? std::make_shared<PDFPictureImage>(logo, left, 50, w, h)
                                 : std::make_shared<PDFPictureImage>(logo, left, 50, 0, 0);
        s.page->Append(image);
        logoHeight = h;
    }
    const QString titleText =
        ReplaceVariables(t ? ReportAppearance::Title(*t) : ReportAppearance::DefaultTitle(), input_.variables);
    // The logo starts at 50, so the title stands 40 below it, or at 90 when there is no logo.
    auto title = MakeText(titleText, 18, 10, 90 + logoHeight, true);
    title->Width = s.page->VisibleWidth - 10;
    s.page->Append(title);
    s.FinishPage();
    // Labels and values both start at this height, with the same text size and the same blank
    // lines between entries; that is what puts each label beside its value. The company details
    // come last and have no label.
    const int y = WholeDown(title->Top + title->CalculateHeight() + 30);

    const QString twoLines = QStringLiteral("\n\n");
    auto labels =
        MakeText(ReportStrings::kDate() + twoLines + ReportStrings::kWebsite() + twoLines + ReportStrings::kRecipient(),
                 16, 10, y);
    labels->Width = 0;
    s.page->Append(labels);

    RankDB* db = DBGlobals::MyDB();
    // Without an open database the address stays empty and the page is still made.
    const QString url = db ? db->GetURLForID(input_.urlId) : QString();
    const QString recipient =
        ReplaceVariables(t ? ReportAppearance::Recipient(*t) : ReportAppearance::DefaultRecipient(), input_.variables);
    const QString company =
        ReplaceVariables(Preferences::StringValue(QStringLiteral("Company_Details"),
                                                  QStringLiteral("Created with Quorvane from Tellmoor Software")),
                         input_.variables);
    const QString today = QLocale::system().toString(Clock::NowDateTime().date(), QLocale::LongFormat);
    auto values = MakeText(today + twoLines + url + twoLines + recipient + twoLines + company, 16, 110, y);
    values->Width = s.page->VisibleWidth - 160;
    s.page->Append(values);
}

// Must run before the first section: it sets contentTop and visiblePageHeight_, which the section
// methods use to place content and break pages.
void ReportRenderer::PrepareFurniture(State& s) {
    const int visibleWidth = s.page->VisibleWidth;
    const int visibleHeight = s.page->VisibleHeight;
    s.footerHeight = 0;
    s.footer.reset();
    s.header.reset();
    if (input_.useFooter && input_.footer && !input_.footer->Text().trimmed().isEmpty()) {
        // This top is provisional. The height is known only after the text, width and fonts are
        // set, and then the footer is moved up so that it ends 30 above the bottom of the visible
        // area.
        auto footer = std::make_shared<PDFStyledText>(10, visibleHeight - 30);
        footer->LoadStyledText(ReplaceVariables(*input_.footer, input_.variables), true);
        footer->Width = visibleWidth - 10;
        FixStyleRuns(*footer);
        s.footerHeight = WholeDown(std::ceil(footer->GetHeight()));
        footer->Top = visibleHeight - 30 - s.footerHeight;
        s.footer = footer;
    }
    s.contentTop = 10;
    if (input_.useHeader && input_.header && !input_.header->Text().trimmed().isEmpty()) {
        auto header = std::make_shared<PDFStyledText>(10, 15);
        header->LoadStyledText(ReplaceVariables(*input_.header, input_.variables), true);
        FixStyleRuns(*header);
        header->Width = visibleWidth - 10;
        s.contentTop = WholeDown(std::ceil(header->Top + header->GetHeight() + 5));
        s.header = header;
    }
    // A height counted from contentTop, not a position: the lowest place for content is contentTop
    // plus this. With 760 visible, a footer of 20 and a contentTop of 40 it is 660, so content
    // ends at 700, 10 above the footer's top at 710.
    visiblePageHeight_ = visibleHeight - 40 - s.footerHeight - s.contentTop;
    s.y = s.contentTop;
}

void ReportRenderer::PlaceDescription(State& s, const ReportSection& section, const QString& description) {
    const FilterDetails& d = *section.details;
    const int width = s.page->VisibleWidth - 20;
    auto make = [&](const QString& text) {
        auto t = std::make_shared<PDFText>(text, UsableFont(d.Font), d.FontSize > 0 ? d.FontSize : 11, 10, 0);
        t->SetFillColor(Rgb(d.FontColor));
        t->Width = width;
        return t;
    };
    // Cut at whole lines with the PDF font's own metrics: the first piece to
    // the room left under the title, every further piece to a whole page.
    auto whole = make(description);
    whole->CalculateHeight();
    const std::vector<QString> lines = whole->WrappedLines();
    const double lineHeight = std::max(1.0, whole->LineHeight());
    // At least one line a page, or the loop below would make no progress.
    const int perPage = std::max(1, int(visiblePageHeight_ / lineHeight));
    // With contentTop 40, a page height of 660, y at 600 and lines of 14, there is room for 100 /
    // 14 = 7 lines. No room at all gives 0.
    int firstCount = std::max(0, int((s.contentTop + visiblePageHeight_ - s.y) / lineHeight));
    std::vector<std::shared_ptr<PDFText>> pieces;
    size_t next = 0;
    bool first = true;
    while (next < lines.size()) {
        const size_t count = size_t(first ? firstCount : perPage);
        QStringList piece;
        for (size_t k = 0; k < count && next < lines.size(); ++k, ++next) {
            piece << lines[next];
        }
        // A null first piece means that nothing fits under the title; the page break after it
        // still happens, so the text starts on the next page. The pieces reuse the font and width
        // of the measured text, so the breaks made there still fit.
        pieces.push_back(first && piece.isEmpty() ? nullptr : make(piece.join(QLatin1Char('\n'))));
        first = false;
        Thread::Yield();
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k]) {
            pieces[k]->Top = s.y;
            s.page->Append(pieces[k]);
        }
        if (k + 1 < pieces.size()) {
            s.FinishPage();
            s.StartPage();
        }
        Thread::Yield();
    }
    if (!pieces.empty() && pieces.back()) {
        // Measured from the last piece, as that is the one on the current page.
        s.y = WholeDown(pieces.back()->Top + pieces.back()->CalculateHeight() + 10);
    }
}

void ReportRenderer::RenderTableSection(State& s, const ReportSection& section) {
    ResultTables r = GetPDFDataForFilter(section, input_, s.y, visiblePageHeight_, StopRequested);
    // A refused or failed query, a stop and a query without records also end up here, as an empty
    // list.
    if (r.noQuery || r.tables.empty()) {
        // The title and description keep their page.
        s.FinishPage();
        s.StartPage();
        return;
    }
    for (size_t k = 0; k < r.tables.size(); ++k) {
        const auto& table = r.tables[k];
        // The first table stands below the title and description; the following ones start at
        // contentTop of their own page.
        table->Top = s.y;
        table->Left = 10;
        s.page->Append(table);
        s.FinishPage();
        // No new page after the last table, since the date line below still goes on its page.
        if (k + 1 < r.tables.size()) {
            s.StartPage();
        }
        s.y = s.contentTop;
        Thread::Yield();
    }
    const auto& last = r.tables.back();
    // Placed from the table's right edge, 14 below its last row.
    auto date = MakeText(kDateChecked().arg(section.dateText), 9, 10 + last->GetWidth(),
                         last->Top + last->GetHeight() + 14, false, 0xB0B0B0);
    date->Width = 0;
    date->Alignment = 1;
    s.page->Append(date);
    // The next section starts on this page. After the last section it is never finished, so the
    // report does not end with a blank page.
    s.StartPage();
}

void ReportRenderer::RenderGraphSection(State& s, const ReportSection& section) {
    SEStatsGraph graph;
    // Opened here already, so RenderGraph finds it open and leaves its size alone.
    graph.Open(kGraphWidth, kGraphHeight);
    RenderGraph(graph, section, input_);
    // A graph that does not fit below the title and description starts a page.
    if (s.y + kGraphHeight > s.contentTop + visiblePageHeight_ && s.y > s.contentTop) {
        // Finished first so that the title and description stay in the document.
        s.FinishPage();
        s.StartPage();
    }
    // Drawn as page content: lines and marks stay outlines, labels stay text.
    auto drawing = std::make_shared<PDFGraphics>(10, s.y, kGraphWidth, kGraphHeight);
    graph.DrawGraph(drawing->Context());
    s.page->Append(drawing);
    s.FinishPage();
    // The legend starts right below the graph and may run on over several pages. The returned page
    // is not needed, because the callback keeps s.page on the current one.
    GetLegendPic(graph, s.page, s.y + kGraphHeight, s.page->VisibleWidth, s.contentTop + visiblePageHeight_,
                 [&s](int& top) {
                     // Keeps the full page, opens another and adds that one at once; top is set
                     // through the reference so that the legend goes on below the header.
                     s.FinishPage();
                     s.StartPage();
                     s.FinishPage();
                     top = s.contentTop;
                     return s.page;
                 });
    s.FinishPage();
    s.StartPage();
}

void ReportRenderer::RenderSection(State& s, const ReportSection& section) {
    // A section without details is passed over and takes up no page.
    if (!section.details) {
        return;
    }
    const FilterDetails& d = *section.details;
    auto title = MakeText(ReplaceVariables(section.title, input_.variables), 16, 10, s.y + 5, true,
                          TemplateColor(input_, ReportAppearance::kHeaderText));
    title->Width = s.page->VisibleWidth - 20;
    // The description, table or graph continues from here, so the title's height has to be known
    // first; a long title wraps and pushes them down.
    s.y = WholeDown(title->Top + title->CalculateHeight() + 10);
    s.page->Append(title);
    if (!d.Description.isEmpty()) {
        PlaceDescription(s, section, ReplaceVariables(d.Description, input_.variables));
    }
    if (d.ShowAsGraph) {
        RenderGraphSection(s, section);
    } else {
        RenderTableSection(s, section);
    }
}

void ReportRenderer::StampPages(State& s) {
    // Starts at 1 to leave the title page bare. The index is also the printed number, so the
    // document's second page is numbered 1. The same header and footer objects are appended to
    // each page, not copies, so a change to one would show on all of them.
    for (int p = 1; p < s.document->PageCount(); ++p) {
        const std::shared_ptr<PDFPage> page = s.document->Page(p);
        if (s.footer) {
            page->Append(s.footer);
        }
        if (s.header) {
            page->Append(s.header);
        }
        page->Append(
            MakeText(QString::number(p), 12, page->VisibleWidth - page->MarginRight() - 30, page->VisibleHeight - 33));
        Thread::Yield();
    }
}

std::unique_ptr<PDFDocument> ReportRenderer::BuildDocument() {
    State s;
    s.document = std::make_unique<PDFDocument>();
    s.page = NewPage();
    // Adds its own page to the document, so s.page can be replaced right after.
    BuildTitlePage(s);
    s.page = NewPage();
    PrepareFurniture(s);
    for (const ReportSection& section : input_.sections) {
        RenderSection(s, section);
        // Checked after each section, because a stop inside a table returns as a section without
        // tables and would otherwise look like a finished one.
        if (Stopping()) {
            return nullptr;
        }
        Thread::Yield();
    }
    // Also covers an input without sections, where the loop never asks.
    if (Stopping()) {
        return nullptr;
    }
    StampPages(s);
    // The move has to be written out: the pointer is a member of s, not a local variable of its
    // own, and a unique_ptr cannot be copied.
    return std::move(s.document);
}

RenderResult ReportRenderer::RenderTo(const QString& path) {
    RenderResult result;
    auto fail = [&](const QString& message) {
        result.outcome = RenderResult::Failed;
        result.message = message;
        return result;
    };
    std::unique_ptr<PDFDocument> document;
    try {
        // Whatever standard exception the layout raises becomes a message for the user. Writing
        // happens outside this block and reports failure through its return value and ErrorString.
        document = BuildDocument();
    } catch (const std::exception& e) {
        return fail(kTheReportCouldNotBeMade().arg(QString::fromUtf8(e.what())));
    }
    // Null means stopped, not failed. Nothing has been written at this point.
    if (!document) {
        result.outcome = RenderResult::Stopped;
        return result;
    }
    result.pageCount = document->PageCount();
    PDFDocumentWriter writer;
    // The writer gets a plain pointer while this method keeps ownership, so document has to live
    // until WriteToFile has returned.
    writer.SourceDocument = document.get();
    writer.EmbedFonts = true;
    writer.Sheet = Sheet;
    if (!writer.WriteToFile(path, WriteListener)) {
        const QString file = QFileInfo(path).absoluteFilePath();
        // The writer's own reason is added when it gives one; otherwise the general message
        // stands.
        return fail(writer.ErrorString().isEmpty()
                        ? kAnErrorOccurredWhileSaving().arg(file)
                        : kAnErrorOccurredWhileSavingBecause().arg(file, writer.ErrorString()));
    }
    result.outcome = RenderResult::Written;
    result.path = path;
    return result;
}

} // namespace ReportRendering
