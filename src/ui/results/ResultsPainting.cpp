#include "ui/results/ResultsPainting.h"

#include "common/MGlobals.h"
#include "runtime/Graphics.h"
#include "runtime/Picture.h"
#include "ui/results/ResultsTable.h"
#include "widgets/base/ListBox.h"

#include <algorithm>
#include <cmath>

namespace ResultsPainting {

namespace {
//: Shown in a results cell that has no value ("not available"); keep it short.
QV_LOCALIZED(kNotAvailable, "ResultsPainting", "N/A")
//: What a screen reader adds to a result row of the user's own website (drawn bold).
QV_LOCALIZED(kOwnWebsiteRow, "ResultsPainting", "Your website")

// Where a group row's title starts, from the row's left edge.
constexpr int kGroupTitleLeft = 4;

bool Is(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

PicturePtr Arrow(bool selected) {
    if (!MGlobals::GoToNormal || !MGlobals::GoToSelected) {
        MGlobals::LoadResources();
    }
    return selected ? MGlobals::GoToSelected : MGlobals::GoToNormal;
}

int Baseline(Graphics& g, int rowHeight) {
    return (rowHeight - g.TextHeight()) / 2 + g.TextAscent() + 1;
}

// A number read from a cell; 0 for text that is not one.
double NumberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

constexpr int kTagPadding = 5;
constexpr int kTagGap = 4;

// The room a cell's text keeps at least: enough to read the start of an
// address ("http://www.ex") and the ellipsis that ends it cut, in the cell's
// font.
int ReadableText(Graphics& g) {
    return int(std::ceil(g.StringWidth(QStringLiteral("http://www.ex\u2026")))) + 4;
}

// The room the text of a cell of this rule needs besides its text.
int Furniture(Rule rule) {
    return rule == Rule::GoTo ? ArrowWidth() + kArrowMargin : 0;
}

// Runs `measure` with the tags' font set on g, and sets g's back after.
template <class F> auto InTagFont(Graphics& g, F measure) {
    const QString font = g.TextFont();
    const double size = g.TextSize();
    const bool bold = g.Bold();
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetBold(false);
    auto result = measure();
    g.SetTextFont(font);
    g.SetTextSize(size);
    g.SetBold(bold);
    return result;
}

int TagWidth(Graphics& g, const QString& text) {
    return int(std::ceil(g.StringWidth(text))) + 2 * kTagPadding;
}

// The tag naming a result row's engine at the left of its first cell: the
// whole name where the cell keeps `textRoom` for its own text beside it, else
// the part of the name that tells the engine from the others (whole where the
// column's minimum width keeps room for it); answers the room it takes.
int DrawEngineTag(Graphics& g, const QString& whole, const QString& distinct, int left, int rowHeight, int columnWidth,
                  int textRoom, bool selected) {
    const QColor colour = g.ForeColor();
    const int used = InTagFont(g, [&] {
        const int room = columnWidth - left - kTagGap - textRoom;
        const QString shown = TagWidth(g, whole) <= room ? whole : distinct;
        const int width = std::min(TagWidth(g, shown), columnWidth - left - kTagGap);
        if (width <= 2 * kTagPadding) {
            return 0;
        }
        g.SetForeColor(selected ? 0xFFFFFF : kEngineTag);
        g.FillRoundRect(left, (rowHeight - kPillHeight) / 2, width, kPillHeight, kPillHeight, kPillHeight);
        g.SetForeColor(selected ? kEngineTag : 0xFFFFFF);
        g.DrawString(shown, left + kTagPadding, (rowHeight - g.TextHeight()) / 2 + g.TextAscent(),
                     width - 2 * kTagPadding, true);
        return width + kTagGap;
    });
    g.SetForeColor(colour);
    return used;
}

// The width of a pill badge with its caption, measured in the cell's font
// made bold (which the caller then has).
int PillWidth(Graphics& g, const QString& text) {
    g.SetBold(true);
    return int(g.StringWidth(text)) + 16;
}

// The pill badge of a number cell, its caption as ShownText gives it: drawn
// straight into the cell, so the text a reader is given is the one painted.
void DrawPill(ListBox& list, Graphics& g, int row, int column, const QString& text, bool isSigned, int left) {
    const bool selected = list.Selected(row);
    const int width = PillWidth(g, text);
    quint32 body = kPillGrey;
    if (selected) {
        body = 0xFFFFFF;
    } else if (isSigned) {
        const double value = NumberOf(list.Cell(row, column));
        body = value > 0 ? kPillGreen : value < 0 ? kPillRed : kPillGrey;
    }
    const int x = left + (list.WidthActual(column) - left - width) / 2 - 4;
    const int y = (list.DefaultRowHeight() - kPillHeight) / 2;
    g.SetForeColor(body);
    g.FillRoundRect(x, y, width, kPillHeight, kPillHeight, kPillHeight);
    const QString font = g.TextFont();
    const double size = g.TextSize();
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetForeColor(selected ? kPillGrey : 0xFFFFFF);
    g.DrawString(text, x + 8, y + (kPillHeight - g.TextHeight()) / 2 + g.TextAscent());
    g.SetTextFont(font);
    g.SetTextSize(size);
    g.SetBold(false);
}
} // namespace

Rule RuleFor(const QString& heading) {
    if (Is(heading, "Found URL") || Is(heading, "Keyword")) {
        return Rule::GoTo;
    }
    if (Is(heading, "Change") || Is(heading, "Visitors Change")) {
        return Rule::SignedNumber;
    }
    if (Is(heading, "Rank") || Is(heading, "Last Rank") || Is(heading, "Visitors") || Is(heading, "Last Visitors")) {
        return Rule::Number;
    }
    return Rule::Plain;
}

int ArrowWidth() {
    const PicturePtr arrow = Arrow(false);
    return arrow ? arrow->Width() : 0;
}

bool CellBackgroundPaint(ListBox& list, Graphics& g, int row, int column) {
    const int width = list.WidthActual(column);
    if (row >= list.ListCount()) {
        g.SetForeColor(kRowBackground);
        g.FillRect(0, 0, width, list.RowHeight());
    } else if (list.Selected(row)) {
        if (list.hasFocus() && list.SelCount() > 1) {
            g.SetForeColor(0xFFFFFF);
            g.FillRect(0, 0, g.Width(), g.Height());
            g.SetForeColor(MGlobals::DarkHighLightColor.isValid() ? MGlobals::DarkHighLightColor : QColor(0x3875D7));
            g.FillRect(0, 1, g.Width(), g.Height() - 1);
            return true;
        }
    } else if (ResultsTable::IsGroupRow(list, row)) {
        const int left = column == 0 ? 1 : 0;
        const int top = row == 0 ? 0 : 1;
        g.SetForeColor(kGroupBand);
        g.FillRect(left, top, g.Width() - left, g.Height() - top);
    } else {
        g.SetForeColor(kRowBackground);
        g.FillRect(1, 0, g.Width(), g.Height());
        if (column == 0) {
            g.SetForeColor(kGroupBand);
            g.FillRect(1, 0, ResultsTable::kMemberIndent, g.Height());
        }
    }
    if (const QString message =
            list.ListCount() == 0 && row == 0 && column == 0 ? ResultsTable::EmptyText(list) : QString();
        !message.isEmpty()) {
        g.SetTextSize(0);
        g.SetTextFont(QStringLiteral("System"));
        g.SetForeColor(0xFFFFFF);
        g.DrawString(message, 5, g.TextAscent() + 6);
        g.SetForeColor(0x000000);
        g.DrawString(message, 5, g.TextAscent() + 5);
    }
    if (list.ListCount() > 0 && (row >= list.ListCount() || !ResultsTable::IsGroupRow(list, row))) {
        // A group row is one band under its title: no column lines cross it.
        g.SetForeColor(kColumnLine);
        g.DrawLine(width - 1, 0, width - 1, g.Height());
    }
    return false;
}

namespace {
// The website's own rows are bold, rows of other kinds italic.
void SetRowStyle(Graphics& g, const QString& tag) {
    if (Is(tag, "<b>")) {
        g.SetBold(true);
    } else if (Is(tag, "<i>")) {
        g.SetItalic(true);
    }
}
} // namespace

bool CellTextPaint(ListBox& list, Graphics& g, int row, int column) {
    if (ResultsTable::ReadLater(list, row)) {
        return true; // painted with its texts once its record is read
    }
    const QString heading = list.Heading(column);
    const QString tag = list.CellTag(row, column).toString();
    const bool selected = list.Selected(row);
    const int rowHeight = list.DefaultRowHeight();
    const int columnWidth = list.WidthActual(column);
    if (ResultsTable::IsGroupRow(list, row)) {
        // The group's title runs across the whole row: each cell draws the
        // part of it that falls inside the cell. Engraved: a white copy one
        // pixel below the title.
        int rowWidth = 0;
        int cellLeft = 0;
        for (int c = 0; c < list.ColumnCount(); ++c) {
            if (c < column) {
                cellLeft += list.WidthActual(c);
            }
            rowWidth += list.WidthActual(c);
        }
        const QString title = list.Cell(row, 0);
        g.SetBold(true);
        g.SetTextSize(0);
        g.SetTextFont(QStringLiteral("System"));
        const int x = kGroupTitleLeft - cellLeft;
        const int room = std::max(1, rowWidth - kGroupTitleLeft - 4);
        g.SetForeColor(selected ? 0x000000 : 0xFFFFFF);
        g.DrawString(title, x, Baseline(g, rowHeight), room, true);
        g.SetForeColor(selected ? 0xFFFFFF : 0x000000);
        g.DrawString(title, x, Baseline(g, rowHeight) - 1, room, true);
        return true;
    }
    SetRowStyle(g, tag);
    const QString text = list.Cell(row, column);
    const Rule rule = RuleFor(heading);
    if (rule != Rule::Plain && ResultsTable::IsGroupRow(list, row)) {
        return true; // a group row's other cells stay empty: no arrow, pill or "N/A"
    }
    // Rows of one group from several engines: each names its own.
    int tagRoom = 0;
    if (column == 0) {
        if (const QString engine = ResultsTable::EngineOfRow(list, row); !engine.isEmpty()) {
            tagRoom =
                DrawEngineTag(g, engine, ResultsTable::EngineTagOfRow(list, row), list.CellAlignmentOffset(row, column),
                              rowHeight, columnWidth, ReadableText(g) + Furniture(rule), selected);
        }
    }
    switch (rule) {
    case Rule::GoTo: {
        const PicturePtr arrow = Arrow(selected);
        const int arrowWidth = arrow ? arrow->Width() : 0;
        if (arrow) {
            g.DrawPicture(arrow, columnWidth - arrowWidth - kArrowMargin, (rowHeight - arrow->Height()) / 2);
        }
        const int offset = list.CellAlignmentOffset(row, column) + tagRoom;
        const int room = columnWidth - 4 - offset - ArrowWidth() - kArrowMargin;
        if (room > 0) {
            g.DrawString(text, offset, Baseline(g, rowHeight), room, true);
        }
        return true;
    }
    case Rule::Number:
    case Rule::SignedNumber:
        if (text.isEmpty()) {
            const QString na = ShownText(list, row, column);
            g.DrawString(na, tagRoom + (columnWidth - tagRoom - int(g.StringWidth(na))) / 2, Baseline(g, rowHeight),
                         std::max(1, columnWidth - 4), true);
            return true;
        }
        DrawPill(list, g, row, column, ShownText(list, row, column), rule == Rule::SignedNumber, tagRoom);
        return true;
    case Rule::Plain:
        if (tagRoom > 0) {
            const int offset = list.CellAlignmentOffset(row, column) + tagRoom;
            g.DrawString(text, offset, Baseline(g, rowHeight), std::max(1, columnWidth - 4 - offset), true);
            return true;
        }
        break;
    }
    return false;
}

int CellWidthNeeded(ListBox& list, Graphics& g, int row, int column) {
    if (ResultsTable::IsGroupRow(list, row)) {
        return 0; // the group's title runs across the whole row
    }
    SetRowStyle(g, list.CellTag(row, column).toString());
    const Rule rule = RuleFor(list.Heading(column));
    // The engine's whole name, as CellTextPaint draws it where the text keeps
    // its room beside it.
    int tagRoom = 0;
    if (column == 0) {
        if (const QString engine = ResultsTable::EngineOfRow(list, row); !engine.isEmpty()) {
            tagRoom = InTagFont(g, [&] { return TagWidth(g, engine) + kTagGap; });
        }
    }
    const int offset = list.CellAlignmentOffset(row, column) + tagRoom;
    const QString text = list.Cell(row, column);
    switch (rule) {
    case Rule::GoTo:
        return text.isEmpty() ? offset + Furniture(rule)
                              : offset + int(std::ceil(g.StringWidth(text))) + 4 + Furniture(rule);
    case Rule::Number:
    case Rule::SignedNumber: {
        const QString shown = ShownText(list, row, column);
        if (text.isEmpty()) {
            return tagRoom + int(std::ceil(g.StringWidth(shown))) + 4;
        }
        // DrawPill's badge, with its margin on either side.
        return tagRoom + PillWidth(g, shown) + 8;
    }
    case Rule::Plain:
        break;
    }
    return tagRoom > 0 ? offset + int(std::ceil(g.StringWidth(text))) + 4 : -1;
}

void KeepReadable(ListBox& list, const QStringList& tags) {
    const PicturePtr scratch = Picture::Create(1, 1, 32);
    Graphics& g = *scratch->Graphics();
    g.SetTextFont(list.TextFont());
    g.SetTextSize(list.TextSize());
    const int text = ReadableText(g);
    const int tagRoom = InTagFont(g, [&] {
        int widest = 0;
        for (const QString& tag : tags) {
            widest = std::max(widest, TagWidth(g, tag) + kTagGap);
        }
        return widest;
    });
    // Columns with room to spare lend it to columns that would cut their text.
    list.SetSharesRoom(true);
    for (int c = 0; c < list.ColumnCount(); ++c) {
        const Rule rule = RuleFor(list.Heading(c));
        int need = rule == Rule::Number || rule == Rule::SignedNumber ? ResultsTable::kMinimumColumnWidth
                                                                      : text + Furniture(rule);
        if (c == 0) {
            need += ResultsTable::kMemberIndent + tagRoom;
        }
        // The sort arrow never cuts a heading.
        need = std::max(need, list.HeadingWidthNeeded(c));
        list.SetColumnMinWidthActual(c, std::max(list.ColumnMinWidthActual(c), need));
    }
}

QString ShownText(const ListBox& list, int row, int column) {
    const bool group = ResultsTable::IsGroupRow(list, row);
    if (group) {
        return column == 0 ? list.Cell(row, 0) : QString();
    }
    const QString text = list.Cell(row, column);
    const Rule rule = RuleFor(list.Heading(column));
    if (rule != Rule::Number && rule != Rule::SignedNumber) {
        return text;
    }
    if (text.isEmpty()) {
        return kNotAvailable();
    }
    if (rule == Rule::SignedNumber) {
        if (text.trimmed() == QLatin1String("0")) {
            return QStringLiteral("-");
        }
        if (NumberOf(text) > 0) {
            return QLatin1Char('+') + text;
        }
    }
    return text;
}

QString CellSpokenText(const ListBox& list, int row, int column) {
    const QString shown = ShownText(list, row, column);
    if (column == 0) {
        // The tag painted before the text, read whole however little of it
        // the column's width shows.
        if (const QString engine = ResultsTable::EngineOfRow(list, row); !engine.isEmpty()) {
            return shown.isEmpty() ? engine : engine + QStringLiteral(", ") + shown;
        }
    }
    return shown;
}

QString CellSpokenDescription(const ListBox& list, int row, int column) {
    return Is(list.CellTag(row, column).toString(), "<b>") ? kOwnWebsiteRow() : QString();
}

} // namespace ResultsPainting
