/*
 * Shows variables as rows below two header rows and tidies what the user types into custom ones.
 * Open lays down the headers, AddToHeader then files each variable and tags the custom ones, and
 * painting and clicking go by those tags, not by row position. A click on a custom row opens an
 * editor, CellGotFocus sets its length limit, and CellAction puts the finished text back in the
 * cell.
 */
#include "ui/reports/cLSTVariables.h"

#include "runtime/Graphics.h"
#include "runtime/Localization.h"

#include <QLineEdit>

namespace {
QV_LOCALIZED(kBuiltIn, "cLSTVariables", "Built In")
//: Heading of the report variables the user made.
QV_LOCALIZED(kCustom, "cLSTVariables", "Custom")

const QString kHeaderTag = QStringLiteral("<h>");
const QString kCustomTag = QStringLiteral("<v>");
const QString kNameEnd = QStringLiteral("%)");

// The title cut to the width, with an ellipsis, as it is drawn.
QString Shorten(const Graphics& g, const QString& text, double width) {
    if (g.StringWidth(text) <= width) {
        return text;
    }
    const QString ellipsis = QString(QChar(0x2026));
    // The full text is known not to fit, so the search starts one character shorter and stops at
    // the first cut that fits, which is the longest. If none does, the ellipsis stands alone.
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const QString cut = text.left(n) + ellipsis;
        if (g.StringWidth(cut) <= width) {
            return cut;
        }
    }
    return ellipsis;
}
} // namespace

cLSTVariables::cLSTVariables(QWidget* parent) : MegaListbox(parent) {}

void cLSTVariables::Open() {
    SetDefaultRowHeight(20);
    SetColumnCount(2);
    // WNDVariables finds these two by their position, 0 and 1, so their order matters.
    AddHeader(kBuiltIn());
    AddHeader(kCustom());
    MegaListbox::Open();
}

void cLSTVariables::AddHeader(const QString& title) {
    AddRow(title);
    SetCellTag(LastIndex(), 0, kHeaderTag);
}

void cLSTVariables::AddToHeader(const QString& header, const QString& name, const QString& value) {
    bool met = false;
    bool headerFollows = false;
    int insertAt = -1;
    for (int row = 0; row < ListCount(); ++row) {
        if (!IsHeader(row)) {
            continue;
        }
        // A header after the matching one marks the end of its group. With "Built In" at row 0,
        // one variable at 1 and "Custom" at 2, a built-in variable is inserted at 2 and "Custom"
        // moves to 3. For "Custom" no header follows, so the row is appended.
        if (met) {
            insertAt = row;
            headerFollows = true;
        } else if (Cell(row, 0).compare(header, Qt::CaseInsensitive) == 0) {
            met = true;
        }
    }
    int row;
    if (met && headerFollows && insertAt >= 0 && insertAt < ListCount()) {
        InsertRow(insertAt, name);
        row = insertAt;
    } else {
        AddRow(name);
        row = LastIndex();
    }
    SetCell(row, 1, value);
    if (name.startsWith(kCustomVariableStart, Qt::CaseInsensitive)) {
        SetCellTag(row, 0, kCustomTag);
    }
}

bool cLSTVariables::IsHeader(int row) const {
    return row >= 0 && row < ListCount() && CellTag(row, 0).toString() == kHeaderTag;
}

bool cLSTVariables::IsCustomVariable(int row) const {
    return row >= 0 && row < ListCount() && CellTag(row, 0).toString() == kCustomTag;
}

QString cLSTVariables::FinishName(const QString& typed) {
    QString name = typed;
    // Adds only the delimiter that is missing: "TAX" and "(%-TAX" both become "(%-TAX%)".
    if (!name.startsWith(kCustomVariableStart)) {
        name.prepend(kCustomVariableStart);
    }
    if (!name.endsWith(kNameEnd)) {
        name.append(kNameEnd);
    }
    return name;
}

QString cLSTVariables::FinishValue(const QString& typed) {
    QString value = typed;
    // Takes out the opening delimiter only: "a(%-B%)" becomes "a-B%)".
    value.remove(QStringLiteral("(%"));
    return value;
}

bool cLSTVariables::CellBackgroundPaint(Graphics& g, int row, int column) {
    if (IsHeader(row)) {
        g.SetForeColor(0xF1F5FAu);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    return MegaListbox::CellBackgroundPaint(g, row, column);
}

bool cLSTVariables::CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    g.SetTextSize(10);
    if (column == 0 && IsHeader(row)) {
        const bool selected = Selected(row);
        const quint32 shadow = selected ? 0x222222u : 0xFFFFFFu;
        const quint32 text = selected ? 0xFFFFFFu : 0x222222u;
        g.SetBold(true);
        // Draws the title one pixel low in the shadow colour, then leaves bold and the text colour
        // set on g for the base class call, which follows on top. A selected header swaps the two
        // colours.
        g.SetForeColor(shadow);
        const int offset = ColumnAlignmentOffset(0);
        const int baseline = (DefaultRowHeight() - g.TextHeight()) / 2 + g.TextAscent() + 1;
        g.DrawString(Shorten(g, Cell(row, 0), WidthActual(0) - offset), offset, baseline);
        g.SetForeColor(text);
    }
    return MegaListbox::CellTextPaint(g, row, column, x, y);
}

bool cLSTVariables::CellClick(int row, int column, int x, int y) {
    if (IsCustomVariable(row) && (column == 0 || column == 1)) {
        EditCell(row, column);
    }
    return MegaListbox::CellClick(row, column, x, y);
}

void cLSTVariables::CellGotFocus(int row, int column) {
    if (ListBoxEditField* field = ActiveCell()) {
        QLineEdit* edit = field->Widget();
        QFont f = edit->font();
        f.setPixelSize(10);
        edit->setFont(f);
        edit->setMaxLength(column == 0 ? kNameLimit : kValueLimit);
    }
    MegaListbox::CellGotFocus(row, column);
}

void cLSTVariables::CellAction(int row, int column) {
    if (column == 0) {
        // Stores the finished text before the base class handles the end of the edit.
        SetCell(row, 0, FinishName(Cell(row, 0)));
    } else if (column == 1) {
        SetCell(row, 1, FinishValue(Cell(row, 1)));
    }
    MegaListbox::CellAction(row, column);
}
