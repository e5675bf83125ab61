/*
 * Draws the cells of a dark list in two steps, background and then text, and handles Backspace and
 * the look of the edit field. The painting overrides call the FW virtuals, whose default versions
 * go on to the MegaListbox handlers.
 */
#include "widgets/controls/FWListbox.h"

#include "runtime/mGraphics.h"

#include <QLineEdit>
#include <QPalette>

FWListbox::FWListbox(QWidget* parent) : MegaListbox(parent) {}

FWListbox::~FWListbox() = default;

bool FWListbox::FWCellBackgroundPaint(Graphics& g, int row, int column) {
    // The qualified call runs the base version directly; a virtual call would return to the
    // override below and recurse without end.
    return MegaListbox::CellBackgroundPaint(g, row, column);
}

bool FWListbox::FWCellTextPaint(Graphics& g, int row, int column, int x, int y) {
    return MegaListbox::CellTextPaint(g, row, column, x, y);
}

bool FWListbox::CellBackgroundPaint(Graphics& g, int row, int column) {
    const int w = g.Width();
    const int h = g.Height();
    // Positions below the last row are painted too, so the range is checked before Selected is
    // asked.
    if (row >= 0 && row < ListCount() && Selected(row)) {
        mGraphics::gradient(g, 0, h, kSelectionStart, kSelectionEnd);
        g.SetForeColor(kSelectionLine);
        g.SetPenHeight(1);
        g.DrawLine(0, 0, w, 0);
    } else {
        g.SetForeColor(kBackground);
        g.FillRect(0, 0, w, h);
        g.SetForeColor(kRowLine);
    }
    // Takes the pen colour left by the branch above: the selection line for a selected row, the
    // row line otherwise.
    g.DrawLine(0, h - 1, w, h - 1);
    // The dark background is the cell's whole background: whatever the window
    // answers, the list's default background (its light selection) must not
    // be painted over it.
    FWCellBackgroundPaint(g, row, column);
    return true;
}

bool FWListbox::CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    if (FWCellTextPaint(g, row, column, x, y)) {
        return true;
    }
    if (row >= ListCount()) {
        return false;
    }
    const QString text = Cell(row, column);
    const int offset = ColumnAlignmentOffset(column);
    const int textX = offset + 1;
    // Centres the text and goes down to its baseline: row height 20, text height 14 and ascent 11
    // give 3 + 11 = 14.
    const int textY = (DefaultRowHeight() - g.TextHeight()) / 2 + g.TextAscent();
    const int width = WidthActual(column) - offset;
    g.SetForeColor(quint32(0x000000));
    // The black copy goes first, one pixel lower, so the white text covers all but its shadow.
    g.DrawString(text, textX, textY + 1, width, true);
    g.SetForeColor(quint32(0xFFFFFF));
    g.DrawString(text, textX, textY, width, true);
    return true;
}

bool FWListbox::KeyDown(const QString& key) {
    // QChar(8) is the backspace character.
    if (SelCount() == 1 && key == QString(QChar(8))) {
        RemoveSingleRow(ListIndex());
    }
    return false;
}

void FWListbox::CellGotFocus(int, int) {
    ListBoxEditField* field = ActiveCell();
    if (!field) {
        return;
    }
    field->SetSelStart(0);
    // From start 0, a length this large covers the cell's text without measuring it.
    field->SetSelLength(1000000);
    if (QLineEdit* edit = field->Widget()) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor::fromRgb(kEditBackground));
        palette.setColor(QPalette::Text, QColor::fromRgb(kEditText));
        edit->setPalette(palette);
        edit->setAutoFillBackground(true);
    }
}
