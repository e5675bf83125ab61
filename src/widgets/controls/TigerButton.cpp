/*
 * Keeps a list of rows with one choice and draws the button from picture slices. With a menu, a
 * press runs the popup at once and a new choice raises UserChange, then Change; without one, a
 * release inside raises Action. PListIndex, the check marks and the caption are updated together
 * when a row is chosen, but SetTo and SetCaption can show a caption that matches no row. Some row
 * functions throw OutOfBoundsException on a bad index, while others ignore it or return an empty
 * value.
 */
#include "widgets/controls/TigerButton.h"

#include "common/StringFunctions.h"
#include "runtime/BundlePictures.h"
#include "runtime/RuntimeException.h"
#include "widgets/controls/ControlGeometry.h"
#include "widgets/platform/MacMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

TigerButton::TigerButton(QWidget* parent) : Canvas(parent) {}

TigerButton::~TigerButton() = default;

int TigerButton::PopUpRows(const QPoint& globalPoint) {
    QMenu menu(this);
    QVector<QAction*> actions;
    // Each row adds exactly one action, separators included, so an action's position in the list
    // is its row index.
    for (const Row& row : rows_) {
        QAction* a = nullptr;
        // Any row with the text "-" becomes a separator, however it was added.
        if (row.text == QLatin1String("-")) {
            a = menu.addSeparator();
        } else {
            a = menu.addAction(row.text);
            a->setEnabled(row.enabled);
            a->setCheckable(row.checked);
            a->setChecked(row.checked);
        }
        actions.append(a);
    }
    QAction* chosen = MacMenu::PopUp(&menu, globalPoint, false);
    return chosen ? int(actions.indexOf(chosen)) : -1;
}

// Events

void TigerButton::Open() {
    // The height is set to 18 whatever the control had before; position and width stay.
    ControlGeometry::SetBounds(this, x(), y(), width(), 18);
    Canvas::Open();
    update();
}

void TigerButton::Change() {
    if (OnChange) {
        OnChange();
    }
}
void TigerButton::UserChange() {
    if (OnUserChange) {
        OnUserChange();
    }
}
void TigerButton::Action() {
    if (OnAction) {
        OnAction();
    }
}
void TigerButton::Close() {
    if (OnClose) {
        OnClose();
    }
}

void TigerButton::closeEvent(QCloseEvent* e) {
    // A widget can be shown and closed repeatedly; the flag lets Close be raised only the first
    // time.
    if (!closed_) {
        closed_ = true;
        Close();
    }
    Canvas::closeEvent(e);
}

// Rows

void TigerButton::RequireRow(int index, const char* operation) const {
    if (index < 0 || index >= rows_.size()) {
        throw OutOfBoundsException(
            QStringLiteral("TigerButton.%1: no row %2").arg(QLatin1String(operation)).arg(index));
    }
}

void TigerButton::AddRow(const QString& rowText) {
    InsertRow(ListCount(), rowText, QString());
}

void TigerButton::AddRow(const QString& rowText, const QVariant& tag) {
    // The tag is kept as its text, so the number 5 becomes "5". A tag that must keep its type,
    // such as an object pointer, has to go through SetRowTag.
    InsertRow(ListCount(), rowText, tag.toString());
}

void TigerButton::AddSeparator() {
    // Appended without InsertRow, so lastIndex still names the row added before the separator.
    rows_.append(Row{QStringLiteral("-"), QVariant(), true, false});
}

void TigerButton::InsertRow(int index, const QString& rowText) {
    InsertRow(index, rowText, QString());
}

void TigerButton::InsertRow(int index, const QString& rowText, const QString& tagText) {
    Row row{rowText, QVariant(tagText), true, false};
    // An index past the end appends and a negative one inserts at the front; neither throws.
    if (index > ListCount() - 1) {
        rows_.append(row);
    } else {
        rows_.insert(qMax(0, index), row);
    }
    lastIndex = index;
}

void TigerButton::RemoveRow(int index) {
    RequireRow(index, "RemoveRow");
    rows_.removeAt(index);
    // The row is already gone, so a choice below it has moved up by one: with row 4 chosen and row
    // 2 removed, the mark to clear is now on row 3.
    if (PListIndex >= 0 && PListIndex != index) {
        const int moved = PListIndex > index ? PListIndex - 1 : PListIndex;
        CheckRow(moved, false);
    }
    if (rows_.isEmpty()) {
        // Nothing left to choose: no choice and no caption.
        PListIndex = -1;
        text.clear();
        Change();
        update();
        return;
    }
    PListIndex = -1; // the removed row has no check mark to clear
    // Whichever row was chosen before, a removal ends with row 0 chosen and Change raised.
    SetListIndex(0);
}

void TigerButton::DeleteAllRows() {
    if (rows_.isEmpty()) {
        return;
    }
    rows_.clear();
    text.clear();
}

QString TigerButton::List(int index) const {
    RequireRow(index, "List");
    return rows_[index].text;
}

void TigerButton::SetList(int index, const QString& rowText) {
    RequireRow(index, "SetList");
    rows_[index].text = rowText;
}

void TigerButton::SetText(const QString& rowText) {
    // Throws when no row is chosen, since -1 is not a valid row.
    SetList(PListIndex, rowText);
}

void TigerButton::EnableRow(int index) {
    RequireRow(index, "EnableRow");
    rows_[index].enabled = true;
}

void TigerButton::DisableRow(int index) {
    RequireRow(index, "DisableRow");
    rows_[index].enabled = false;
}

bool TigerButton::RowEnabled(int index) const {
    return index >= 0 && index < rows_.size() && rows_[index].enabled;
}

void TigerButton::CheckRow(int index, bool checked) {
    if (index >= 0 && index < rows_.size()) {
        rows_[index].checked = checked;
    }
}

bool TigerButton::RowChecked(int index) const {
    return index >= 0 && index < rows_.size() && rows_[index].checked;
}

QVariant TigerButton::RowTag(int index) const {
    // An unknown index gives an invalid QVariant instead of throwing, which
    // TBFilterList::RowFilter relies on.
    return index >= 0 && index < rows_.size() ? rows_[index].tag : QVariant();
}

void TigerButton::SetRowTag(int index, const QVariant& tag) {
    if (index >= 0 && index < rows_.size()) {
        rows_[index].tag = tag;
    }
}

int TigerButton::GetRowByRowTag(const QVariant& tag) const {
    for (int i = 0; i < rows_.size(); ++i) {
        // Rows without a tag are skipped, so a search for an invalid QVariant finds nothing rather
        // than the first untagged row.
        if (rows_[i].tag.isValid() && rows_[i].tag == tag) {
            return i;
        }
    }
    return -1;
}

int TigerButton::GetRowByText(const QString& rowText) const {
    for (int i = 0; i < rows_.size(); ++i) {
        // Case is ignored, and the first of several matching rows wins.
        if (rows_[i].text.compare(rowText, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Choice

void TigerButton::SetListIndex(int index) {
    // Only an index past the end throws. A negative one is allowed and means no choice; it is
    // stored as -1 and leaves the caption as it was.
    if (index >= ListCount()) {
        RequireRow(index, "ListIndex");
    }
    CheckRow(PListIndex, false);
    PListIndex = index < 0 ? -1 : index;
    if (PListIndex >= 0) {
        CheckRow(PListIndex, true);
        text = rows_[PListIndex].text;
    }
    Change();
    repaint();
}

void TigerButton::SetListIndex(int index, bool raiseChange) {
    // Unlike the other overload this one refuses negative indexes, raises Change only on request
    // and leaves the repaint to the caller, as SetTo does.
    RequireRow(index, "SetListIndex");
    CheckRow(PListIndex, false);
    PListIndex = index;
    CheckRow(index, true);
    text = rows_[index].text;
    if (raiseChange) {
        Change();
    }
}

void TigerButton::SetTo(const QString& rowText) {
    if (rows_.isEmpty()) {
        return;
    }
    const int i = GetRowByText(rowText);
    // A text that matches no row still becomes the caption while the choice stays put; an empty
    // one without a match changes nothing.
    if (i >= 0) {
        SetListIndex(i, true);
        repaint();
    } else if (!rowText.isEmpty()) {
        text = rowText;
        repaint();
    }
}

void TigerButton::SetCaption(const QString& caption) {
    text = caption;
    repaint();
}

void TigerButton::SetValue(bool pressed) {
    State = pressed ? 1 : 0;
    repaint();
}

// Mouse

void TigerButton::PDisplayMenu() {
    // Runs before the rows are read for the popup, so the handler can still fill or change them.
    if (OnMenuOpening) {
        OnMenuOpening();
    }
    const QPoint at = mapToGlobal(QPoint(1, 1));
    // Keeps the earlier choice, so that handlers of UserChange and Change can tell what was chosen
    // before.
    LastSelectedIndex = PListIndex;
    const int chosen = PopUpRows(at);
    // A dismissed menu gives -1 and leaves caption and choice untouched.
    if (chosen < 0 || chosen >= rows_.size()) {
        return;
    }
    // Set even when the same row is chosen again, because SetTo or SetCaption may have put another
    // caption there. That case raises no event.
    text = rows_[chosen].text;
    if (chosen == PListIndex) {
        return;
    }
    CheckRow(PListIndex, false);
    PListIndex = chosen;
    CheckRow(chosen, true);
    State = 0;
    update();
    // Raised only for a choice made in the menu, whereas Change also follows choices made by code.
    // Both come after the row, mark and caption are up to date.
    UserChange();
    Change();
}

bool TigerButton::MouseDown(int, int) {
    State = 1;
    update();
    if (HasMenu) {
        PDisplayMenu();
        // The menu has taken the release: the press ends here, as a release
        // would end it.
        State = 0;
        update();
        return false;
    }
    return true;
}

void TigerButton::MouseUp(int x, int y) {
    State = 0;
    // Letting go outside the button cancels the press, and a button with a menu never raises
    // Action from here.
    if (x >= 0 && x <= Width() - 1 && y >= 0 && y <= Height() - 1 && !HasMenu) {
        Action();
    }
    update();
}

// Drawing

void TigerButton::Paint(Graphics& g) {
    PRenderControl(g);
}

namespace {
int WidthOf(const PicturePtr& p) {
    return p ? p->Width() : 0;
}
void DrawAt(Graphics& g, const PicturePtr& p, int x) {
    if (p) {
        g.DrawPicture(p, x, 0);
    }
}
void DrawStretched(Graphics& g, const PicturePtr& p, int x, int width) {
    if (p && width > 0) {
        g.DrawPicture(p, x, 0, width, p->Height());
    }
}
} // namespace

void TigerButton::PRenderControl(Graphics& g) {
    const int w = Width();
    const int h = Height();
    // The button is put together off screen with its mask and then drawn in one go. Sizes of 0 are
    // raised to 1 so that an empty picture is never requested.
    PicturePtr body = Picture::Create(qMax(1, w), qMax(1, h), 32);
    if (!body) {
        return;
    }
    const bool enabled = Enabled();
    PicturePtr left, mid, right;
    int rightX = 0;
    if (State == 1) {
        left = popclickleft();
        mid = popclickmid();
        if (HasMenu) {
            right = popclickright();
            rightX = w - WidthOf(right);
        } else {
            right = popclickrightnomenu();
            rightX = w - WidthOf(popnormrightnomenu());
        }
    } else {
        left = popnormleft();
        mid = popnormmid();
        if (HasMenu && enabled) {
            right = popnormright();
            rightX = w - WidthOf(popnormrightnomenu());
        } else if (HasMenu) {
            right = popdisright();
            rightX = w - WidthOf(right);
        } else {
            right = popnormrightnomenu();
            rightX = w - WidthOf(right);
        }
    }
    // A slice that cannot be loaded is left out; the rest still draws.
    const int midX = WidthOf(popnormleft());
    Graphics& pg = *body->Graphics();
    DrawAt(pg, left, 0);
    // At a width of 16 or less nothing is left for the middle, and DrawStretched skips it.
    DrawStretched(pg, mid, midX, w - 16);
    // Drawn after the middle, so the end slice covers it where the two overlap.
    DrawAt(pg, right, rightX);

    Graphics& mg = *body->Mask(true)->Graphics();
    DrawAt(mg, maskleft(), 0);
    DrawStretched(mg, maskmid(), midX, w - 16);
    const PicturePtr mr = maskright();
    DrawAt(mg, mr, w - WidthOf(mr));

    if (hasDot && !HasMenu) {
        quint32 colour = dotColor & 0xFFFFFF;
        if (!enabled) {
            quint32 lighter = 0;
            for (int shift : {16, 8, 0}) {
                // Lifts each channel by 60 and caps it at 255, so no channel spills into the next:
                // 0xC83200 becomes 0xFF6E3C.
                lighter |= quint32(qMin(255, int((colour >> shift) & 0xFF) + 60)) << shift;
            }
            colour = lighter;
        }
        pg.SetForeColor(colour);
        pg.FillOval(6, 4, 10, 10);
    }
    g.DrawPicture(body, 0, 0);
    PRenderText(g);
}

void TigerButton::PRenderText(Graphics& g) {
    const int w = Width();
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    QString s = text;
    // Only the drawn copy is shortened; the caption keeps its full text. At a width of 100, a
    // caption of 78 or wider is cut to fit 78.
    if (g.StringWidth(s) >= w - 22) {
        s = StringFunctions::TruncString(text, w - 22, true, g.TextFont(), int(g.TextSize()));
    }
    // Centres the line and then goes down to its baseline: height 18, text height 12 and ascent 10
    // give 3 + 10 = 13.
    const int yBase = (g.Height() - g.TextHeight()) / 2 + g.TextAscent();
    const double sw = g.StringWidth(s);
    int x;
    const int inset = WidthOf(maskleft());
    if (HasMenu) {
        x = inset;
    } else if (hasDot && (AlignCaption == 0 || AlignCaption == 1)) {
        x = inset + 8;
    } else if (!hasDot && (AlignCaption == 0 || AlignCaption == 1)) {
        // Centred, then moved 3 to the left: width 100 and text width 40 give 50 - 20 - 3 = 27.
        x = int(w / 2.0 - sw / 2.0 - 3);
    } else {
        x = (w - int(sw)) / 2;
    }
    // The light copy, one pixel lower, must come first so that the dark text lies over it and
    // looks engraved.
    g.SetForeColor(QColor(230, 230, 230));
    g.DrawString(s, x, yBase + 1);
    g.SetForeColor(Enabled() ? QColor(50, 50, 50) : QColor(137, 137, 137));
    g.DrawString(s, x, yBase);
}
