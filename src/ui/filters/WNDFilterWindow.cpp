/*
 * Runs the filter editor: the user picks and orders the result columns, builds rows of conditions
 * and chooses a grouping. The rows live in rows_, where a row's index is a lasting identity and
 * its place on screen is read from its controls' positions. EditFilter loads a stored filter
 * through FillColumns and FillRows, once per window; OK turns the controls into criteria, has
 * FilterCondition::Write make the condition text and leaves the result in members that ResultInto
 * copies out. Adding or removing a row shifts its neighbours, resizes the pane and then calls
 * FitRows, which adapts the window to the screen. ButtonPressed tells the caller how the window
 * was left.
 */
#include "ui/filters/WNDFilterWindow.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "prefs/FilterDetails.h"
#include "runtime/Picture.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/FocusField.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace WNDFilterWindowStrings {
QV_LOCALIZED(kIsEqualTo, "WNDFilterWindow", "Is equal to")
QV_LOCALIZED(kIsNotEqualTo, "WNDFilterWindow", "Is not equal to")
//: Item of a filter condition's comparison menu.
QV_LOCALIZED(kContains, "WNDFilterWindow", "Contains")
QV_LOCALIZED(kDoesNotContains, "WNDFilterWindow", "Does not contain")
QV_LOCALIZED(kBeginsWith, "WNDFilterWindow", "Begins with")
QV_LOCALIZED(kEndsWith, "WNDFilterWindow", "Ends with")
QV_LOCALIZED(kIsGreaterThan, "WNDFilterWindow", "Is greater than")
QV_LOCALIZED(kIsLessThan, "WNDFilterWindow", "Is less than")
QV_LOCALIZED(kIsInTheNext, "WNDFilterWindow", "Is in the next")
QV_LOCALIZED(kWasInTheLast, "WNDFilterWindow", "Was in the last")
QV_LOCALIZED(kCreateMsg, "WNDFilterWindow", "Create a new filter based on the following conditions")
//: Heading of the filter window while a saved filter is edited.
QV_LOCALIZED(kEditMsg, "WNDFilterWindow", "Edit this filter and the conditions it is based on")
QV_LOCALIZED(kFollowingCriteriaMsg, "WNDFilterWindow", "of the following criteria are met")
QV_LOCALIZED(kNewFilterName, "WNDFilterWindow", "New Filter")
//: Message of the filter window; %1: the column's heading.
QV_LOCALIZED(kNotANumber, "WNDFilterWindow", "Please enter a whole number for \"%1\".")
//: Explanation of the filter window's message; %1: the value as typed.
QV_LOCALIZED(kNotANumberMSG, "WNDFilterWindow",
             "\"%1\" is not a whole number. Numbers may have a sign and at most 18 digits.")
QV_LOCALIZED(kConditionRefused, "WNDFilterWindow", "The conditions of this filter cannot be used.")
//: Explanation of the filter window's message; %1: why the stored conditions cannot be read.
QV_LOCALIZED(kConditionRefusedMSG, "WNDFilterWindow",
             "They are not conditions this window writes (%1). Please specify the criteria again; the stored "
             "conditions are not used.")
} // namespace WNDFilterWindowStrings

using namespace WNDFilterWindowStrings;

namespace {
QV_LOCALIZED(kAvailableColumns, "WNDFilterWindow", "Available Columns")
QV_LOCALIZED(kColumnsToShow, "WNDFilterWindow", "Columns To Show")

QV_LOCALIZED(kFilterWindow, "WNDFilterWindow", "Filter Window")
QV_LOCALIZED(kFilterName, "WNDFilterWindow", "Filter Name:")
//: Name a screen reader reads for the field of a filter's condition that the value is typed in.
QV_LOCALIZED(kConditionValueName, "WNDFilterWindow", "Value")
//: Name a screen reader reads for a filter condition's "+" button.
QV_LOCALIZED(kAddConditionName, "WNDFilterWindow", "Add Condition")
//: Name a screen reader reads for a filter condition's "-" button.
QV_LOCALIZED(kRemoveConditionName, "WNDFilterWindow", "Remove Condition")
QV_LOCALIZED(kGroupBy, "WNDFilterWindow", "Group By:")
QV_LOCALIZED(kNoColumns, "WNDFilterWindow",
             "Please add the columns to show using this filter.\n\nMove columns from the 'Available "
             "Columns' list into the 'Columns To Show' list. These columns will be shown in the "
             "results list.")
QV_LOCALIZED(kNoRule, "WNDFilterWindow",
             "Please specify a rule to apply to the filter.\n\nYou need to enter a condition that "
             "must be met to filter your content.")

const char* const kColumnHeadings[] = {"Found URL", "Rank",          "Last Rank", "Change",          "Keyword",
                                       "Title",     "Search Engine", "Visitors",  "Visitors Change", "Last Visitors"};
// Runs parallel to kColumnHeadings: entry 3, "integer", belongs to "Change". The kind becomes the
// tag of the popup row and decides between text and number comparisons. A new column needs an
// entry in both arrays and a higher loop bound in NewRow.
const char* const kColumnKinds[] = {"string", "integer", "integer", "integer", "string",
                                    "string", "string",  "integer", "integer", "integer"};
// The most digits ApplyNumberMask lets into a number field; a leading sign is not counted.
constexpr int kNumberMaskDigits = 16;
// The well, whose top-left corner is the rows' pane origin, and the pane's
// first size: one row and the space around it, as wide as the rows reach.
constexpr int kWellLeft = 20;
// The well's top in the layout before the lists grow. Rows subtract it to get pane coordinates, so
// it stays valid for them after the constructor has moved the well down.
constexpr int kWellTop = 249;
// The window's width of 614 less a margin of 20 on both sides.
constexpr int kWellWidth = 574;
// Also the least height FitRows leaves the rows when the screen is short.
constexpr int kOneRowHeight = 45;
// The "+" button ends at 551 + 27 = 578 in the window, which is 558 in the pane. That leaves 16 of
// the well's 574 pixels free at the right, where the vertical scroll bar appears.
constexpr int kRowsWidth = 558;

// The scroll area of the rows, laid out at once when its size changes, also
// while the window is hidden (a plain one waits until it is shown).
class RowsArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Setting the margins makes the scroll area lay out its viewport and bars immediately, even
    // though the values stay zero.
    void LayOutNow() { setViewportMargins(0, 0, 0, 0); }
};

// The position in this list is the operator's number: CurrentCriteria stores the popup's index as
// op and FillRows sets it back. Reordering or inserting items would change what stored conditions
// mean.
QStringList TextOperators() {
    return {kIsEqualTo(), kIsNotEqualTo(), kContains(), kDoesNotContains(), kBeginsWith(), kEndsWith()};
}
// Numbered separately from the text operators: 1 means "Is greater than" here but "Is not equal
// to" there, so an op can be read only together with its column's kind.
QStringList NumberOperators() {
    return {kIsEqualTo(), kIsGreaterThan(), kIsLessThan()};
}

QLabel* MakeLabel(QWidget* parent, const QString& text, bool small) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    if (small) {
        // A 10 point font becomes 8.5 points.
        f.setPointSizeF(f.pointSizeF() * 0.85);
    }
    l->setFont(f);
    return l;
}

void SetupField(FocusField* field) {
    field->setLineWrapMode(QTextEdit::NoWrap);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setAcceptRichText(false);
}

// A one-line field: line ends typed or pasted are dropped.
void KeepOneLine(FocusField* field, int maxChars) {
    // SetText raises textChanged again, but the second pass finds the text already clean and
    // stops. "a", a line end and "b" become "ab", with the caret at the end. A maxChars of 0 means
    // no limit. The field is also the connection's context, so the connection ends with it.
    QObject::connect(field, &QTextEdit::textChanged, field, [field, maxChars] {
        const QString t = field->Text();
        QString clean = t;
        clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(QChar::ParagraphSeparator));
        if (maxChars > 0 && clean.size() > maxChars) {
            clean.truncate(maxChars);
        }
        if (clean != t) {
            field->SetText(clean);
            field->SetSelStart(static_cast<int>(clean.size()));
        }
    });
}

} // namespace

WNDFilterWindow::WNDFilterWindow() : WindowMenuWindow(nullptr, Qt::Dialog) {
    // Comes first because DBColumns() and HeaderColumns() are read further down to fill the lists.
    DBGlobals::SetColumns();
    IgnoreFromWindowMenu = true;
    SetTitle(kFilterWindow());
    SetSize(614, 346);
    // Without a close button the user leaves through OK, Cancel or their keys, and these set
    // ButtonPressed.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    QWidget* c = Content();

    txtFilterName = new FocusField(c);
    SetupField(txtFilterName);
    KeepOneLine(txtFilterName, 200);
    txtFilterName->setTabChangesFocus(true); // a one-line field: Tab moves on
    txtFilterName->SetText(kNewFilterName());
    Place(txtFilterName, 105, 78, 489, 22);

    LSTColumns = new MegaListbox(c);
    LStToShow = new MegaListbox(c);
    for (MegaListbox* l : {LSTColumns, LStToShow}) {
        l->SetColumnCount(1);
        l->SetHasHeading(true);
        l->SetTextFont(QStringLiteral("SmallSystem"));
        l->SetDefaultRowHeight(18);
        l->SetSelectionType(ListBox::SelectionSingle);
        l->OnSortColumn = [](int) { return true; };
    }
    LSTColumns->SetHeading(0, kAvailableColumns());
    LStToShow->SetHeading(0, kColumnsToShow());
    Place(LSTColumns, 20, 119, 253, 79);
    BevelButton1 = new QPushButton(QStringLiteral(">>"), c);
    BevelButton1->setEnabled(false);
    Place(BevelButton1, 277, 119, 60, 36);
    BevelButton2 = new QPushButton(QStringLiteral("<<"), c);
    BevelButton2->setEnabled(false);
    Place(BevelButton2, 277, 162, 60, 36);
    Place(LStToShow, 341, 119, 253, 79);
    // The move buttons follow the selection: they can be pressed only while their source list has
    // a selected row.
    LSTColumns->OnChange = [this] { BevelButton1->setEnabled(LSTColumns->SelCount() > 0); };
    LStToShow->OnChange = [this] { BevelButton2->setEnabled(LStToShow->SelCount() > 0); };
    // The order of the columns to show is changed by dragging their rows.
    LStToShow->EnableDragReorder = true;
    connect(BevelButton1, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });
    connect(BevelButton2, &QPushButton::clicked, this, [this] { BevelButton2_Action(); });

    ImageWellBack = new QFrame(c);
    ImageWellBack->setFrameShape(QFrame::StyledPanel);
    ImageWellBack->setFrameShadow(QFrame::Sunken);
    Place(ImageWellBack, kWellLeft, kWellTop, kWellWidth, kOneRowHeight);
    RowsScroll = new RowsArea(c);
    RowsScroll->setFrameShape(QFrame::NoFrame);
    RowsScroll->setFocusPolicy(Qt::NoFocus);
    RowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RowsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it and
    // the rows' controls in it.
    RowsPane = new QWidget;
    RowsPane->resize(kRowsWidth, kOneRowHeight);
    RowsScroll->setWidget(RowsPane);
    // The well drawn behind shows through the pane.
    RowsScroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns the pane's background filling on.
    RowsPane->setAutoFillBackground(false);
    Place(RowsScroll, kWellLeft, kWellTop, kWellWidth, kOneRowHeight);
    static_cast<RowsArea*>(RowsScroll)->LayOutNow();

    StaticText1 = MakeLabel(c, kCommonStrings::kIf(), true);
    Place(StaticText1, 20, 216, 15, 20);
    popAnyAll = new QComboBox(c);
    popAnyAll->addItems({kCommonStrings::kAny(), kCommonStrings::kAll()});
    // Index 0 stands for any and 1 for all; CurrentCriteria and FillRows rely on this order.
    popAnyAll->setCurrentIndex(0);
    Place(popAnyAll, 35, 217, 65, 20);
    StaticText2 = MakeLabel(c, kFollowingCriteriaMsg(), true);
    Place(StaticText2, 108, 215, 165, 20);

    PushButton1 = new QPushButton(kCommonStrings::kOK(), c);
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    Place(PushButton1, 514, 306, 80, 20);
    PushButton2 = new QPushButton(kCommonStrings::kCancel(), c);
    PushButton2->setAutoDefault(false);
    Place(PushButton2, 422, 306, 80, 20);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });

    Canvas1 = new QLabel(c);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    // If the picture cannot be had, the label stays empty and the window works as usual.
    if (PicturePtr p = Resources::GetPNGPicture(QStringLiteral("new-filter.png"))) {
        Canvas1->setPixmap(QPixmap::fromImage(p->ComposedImage().copy(0, 0, 32, 32)));
    }
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Canvas1, 20, 14, 32, 32);
    StaticText3 = MakeLabel(c, kCreateMsg(), false);
    Place(StaticText3, 64, 14, 530, 32);
    Separator1 = new QFrame(c);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Place(Separator1, 20, 58, 574, 1);
    StaticText4 = MakeLabel(c, kFilterName(), false);
    Place(StaticText4, 20, 78, 80, 20);
    StaticText5 = MakeLabel(c, kGroupBy(), false);
    Place(StaticText5, 20, 306, 100, 20);
    popGroupBY = new EnhancedPopup(c);
    Place(popGroupBY, 93, 306, 172, 20);
    DialogSupport::NameByCaption(StaticText4, txtFilterName);
    DialogSupport::NameByCaption(StaticText5, popGroupBY);

    // The controls' Open: the column lists, the grouping popup, row 0.
    const QStringList& db = DBGlobals::DBColumns();
    const QStringList& headers = DBGlobals::HeaderColumns();
    // The two lists are parallel, so headers needs at least as many entries as db. The heading is
    // what the user sees; the database name goes into the tag, from which OK reads it.
    for (int i = 0; i < db.size(); ++i) {
        LSTColumns->AddRow(headers[i]);
        LSTColumns->SetCellTag(LSTColumns->LastIndex(), 0, db[i]);
        popGroupBY->AddRow(headers[i], db[i]);
    }
    LSTColumns->SetListIndex(0);
    // Preselects the seventh entry, so the choice depends on the order of DBColumns().
    popGroupBY->SetListIndex(6);
    // nextIndex_ has to be 0 at this point, because the lines below look the row up as Row(0). The
    // top is 262 - 249 = 13 in the pane.
    rows_.append(NewRow(nextIndex_++, 262 - kWellTop));
    // The first row's buttons stand at 12, one pixel above its fields. AddControl and RemoveRow
    // measure from the buttons, so the next row comes at 12 + 25 + 5 = 42.
    Row(0)->BBAdd->move(551 - kWellLeft, 261 - kWellTop);
    Row(0)->BBRemove->move(524 - kWellLeft, 261 - kWellTop);
    Row(0)->lblDaysOld->move(463 - kWellLeft, 263 - kWellTop);

    // The column lists show several rows at a time: they are taller than the
    // layout's three rows, and everything below them moves down as far.
    for (QObject* o : c->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // The lists end at 119 + 79 = 198, and what starts there or lower moves down. This must
        // run before the lists are resized, or the test would use their new bottom. The criteria
        // rows are not children of c and keep their pane coordinates.
        if (w && !w->isWindow() && w->y() >= LSTColumns->y() + LSTColumns->height()) {
            MoveControl(w, kListsGrowth);
        }
    }
    for (MegaListbox* l : {LSTColumns, LStToShow}) {
        l->resize(l->width(), l->height() + kListsGrowth);
        SetLocks(l, Locks(l));
    }
    // The move buttons stand in the middle of the lists' height.
    MoveControl(BevelButton1, kListsGrowth / 2);
    MoveControl(BevelButton2, kListsGrowth / 2);
    // The window grows as much as the lists, so the margin below OK stays 346 - 306 - 20 = 20.
    SetSize(614, 346 + kListsGrowth);

    OrderTabChain();
    // The window filters its own events as well as those of its fields; eventFilter has to cope
    // with watched being the window itself.
    installEventFilter(this);
    txtFilterName->installEventFilter(this);
}

WNDFilterWindow::~WNDFilterWindow() {
    // Frees the row records. Their controls are children of RowsPane and go with it.
    qDeleteAll(rows_);
}

// ---------------------------------------------------------------- criteria rows

// top is in the pane's coordinates; left edges below are the window's.
WNDFilterWindow::CriteriaRow* WNDFilterWindow::NewRow(int index, int top) {
    // Builds a row's controls and wires them, but does not put the row into rows_ or the Tab
    // order; the caller does both. The controls are children of the pane, while rows_ owns the
    // record.
    QWidget* c = RowsPane;
    auto put = [top](QWidget* w, int left, int width, int height) {
        // A left edge of 229 in the window becomes 209 in the pane; top is used as given.
        w->setGeometry(left - kWellLeft, top, width, height);
    };
    auto* r = new CriteriaRow;
    r->index = index;
    r->popCriteria = new EnhancedPopup(c);
    for (int i = 0; i < 10; ++i) {
        // The kind travels as the row's tag and is read back in popCriteria_Change.
        r->popCriteria->AddRow(QString::fromLatin1(kColumnHeadings[i]), QString::fromLatin1(kColumnKinds[i]));
    }
    r->popCriteria->SetListIndex(0);
    put(r->popCriteria, 37, 180, 20);
    r->popType = new QComboBox(c);
    r->popType->addItems(TextOperators());
    r->popType->setCurrentIndex(0);
    put(r->popType, 229, 134, 20);
    r->txtContent = new FocusField(c);
    SetupField(r->txtContent);
    KeepOneLine(r->txtContent, 0);
    r->txtContent->setTabChangesFocus(true); // one line: Tab moves on
    // Starts as a text field because the first column, "Found URL", is a string.
    r->txtContent->setProperty("numberMask", false);
    connect(r->txtContent, &QTextEdit::textChanged, this, [this, f = r->txtContent] { ApplyNumberMask(f); });
    put(r->txtContent, 376, 137, 20);
    r->txtContent->setAccessibleName(kConditionValueName());
    r->lblDaysOld = MakeLabel(c, kCommonStrings::kDays(), true);
    r->lblDaysOld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->lblDaysOld->hide();
    put(r->lblDaysOld, 463, 50, 20);
    r->BBRemove = new QToolButton(c);
    r->BBRemove->setText(QStringLiteral("-"));
    r->BBRemove->setEnabled(false);
    r->BBRemove->setAccessibleName(kRemoveConditionName());
    put(r->BBRemove, 524, 27, 25);
    r->BBAdd = new QToolButton(c);
    r->BBAdd->setText(QStringLiteral("+"));
    r->BBAdd->setAccessibleName(kAddConditionName());
    put(r->BBAdd, 551, 27, 25);
    for (QToolButton* b : {r->BBRemove, r->BBAdd}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // Reached by Tab and pressed by Space; a click leaves the keyboard
        // where it was.
        b->setFocusPolicy(Qt::TabFocus);
    }
    // The handlers keep the index rather than the record, so a late call for a removed row finds
    // nothing in Row() instead of using a deleted record.
    r->popCriteria->OnChange = [this, index] { popCriteria_Change(index); };
    connect(r->BBAdd, &QToolButton::clicked, this, [this, index] { BBAdd_Action(index); });
    connect(r->BBRemove, &QToolButton::clicked, this, [this, index] { BBRemove_Action(index); });
    for (QWidget* w :
         {static_cast<QWidget*>(r->popCriteria), static_cast<QWidget*>(r->popType),
          static_cast<QWidget*>(r->txtContent), static_cast<QWidget*>(r->BBRemove), static_cast<QWidget*>(r->BBAdd)}) {
        // These are the same five controls that RowOf knows. A control missing from either place
        // would get no row shortcuts and would not be scrolled into sight.
        w->installEventFilter(this);
    }
    for (QWidget* w : {static_cast<QWidget*>(r->popCriteria), static_cast<QWidget*>(r->popType),
                       static_cast<QWidget*>(r->txtContent), static_cast<QWidget*>(r->lblDaysOld),
                       static_cast<QWidget*>(r->BBRemove), static_cast<QWidget*>(r->BBAdd)}) {
        // Controls added to a pane that is already visible stay hidden until they are shown
        // explicitly.
        w->show();
    }
    // The loop above has shown the label too, so it is hidden again.
    r->lblDaysOld->hide();
    return r;
}

// Searches by identity, not position: once row 1 of 0, 1 and 2 is removed, Row(2) still finds its
// row and Row(1) gives null.
WNDFilterWindow::CriteriaRow* WNDFilterWindow::Row(int index) {
    for (CriteriaRow* r : rows_) {
        if (r->index == index) {
            return r;
        }
    }
    return nullptr;
}

// Gives null for widgets outside the rows and also for a row's lblDaysOld.
WNDFilterWindow::CriteriaRow* WNDFilterWindow::RowOf(const QObject* w) {
    for (CriteriaRow* r : rows_) {
        if (w == r->popCriteria || w == r->popType || w == r->txtContent || w == r->BBRemove || w == r->BBAdd) {
            return r;
        }
    }
    return nullptr;
}

// The order of creation. If a row is inserted below row 0 while row 1 exists, it gets index 2: by
// index the rows are 0, 1, 2, while RowsOnScreen gives 0, 2, 1.
QList<WNDFilterWindow::CriteriaRow*> WNDFilterWindow::RowsByIndex() {
    QList<CriteriaRow*> l = rows_;
    std::sort(l.begin(), l.end(), [](CriteriaRow* a, CriteriaRow* b) { return a->index < b->index; });
    return l;
}

QList<WNDFilterWindow::CriteriaRow*> WNDFilterWindow::RowsOnScreen() {
    QList<CriteriaRow*> l = rows_;
    // The "+" button's top stands for the whole row, and no two rows share one.
    std::sort(l.begin(), l.end(), [](CriteriaRow* a, CriteriaRow* b) { return a->BBAdd->y() < b->BBAdd->y(); });
    return l;
}

void WNDFilterWindow::popCriteria_Change(int index) {
    CriteriaRow* r = Row(index);
    if (!r) {
        return;
    }
    // The two kinds have different comparisons, so the list is refilled and the choice falls back
    // to the first item. Code that sets both must set the column first, as FillRows does.
    r->popType->clear();
    const bool number = r->popCriteria->RowTag(r->popCriteria->ListIndex()).toString() == QLatin1String("integer");
    // Set before ApplyNumberMask, which returns at once for a field without this mark.
    r->txtContent->setProperty("numberMask", number);
    if (number) {
        r->popType->addItems(NumberOperators());
        // Text typed under the earlier column is cut down to a number: "page 12" becomes "12".
        ApplyNumberMask(r->txtContent);
    } else {
        r->popType->addItems(TextOperators());
        r->lblDaysOld->hide();
        r->txtContent->resize(137, r->txtContent->height());
    }
    r->popType->setCurrentIndex(0);
}

void WNDFilterWindow::ApplyNumberMask(FocusField* field) {
    if (!field->property("numberMask").toBool()) {
        return;
    }
    // Sixteen digit places; a leading sign is let through so that falls in
    // rank or visitors (negative changes) can be compared too.
    const QString t = field->Text();
    QString clean;
    int digits = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        // A sign counts only while nothing has been kept yet: "--5" gives "-5" and "1-5" gives
        // "15". A sign alone passes here; whole values are checked when OK is pressed.
        if (clean.isEmpty() && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            clean += ch;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && digits < kNumberMaskDigits) {
            clean += ch;
            ++digits;
        }
    }
    // Writing back only on a difference ends the recursion, since SetText raises textChanged and
    // that calls this method again.
    if (clean != t) {
        field->SetText(clean);
        field->SetSelStart(static_cast<int>(clean.size()));
    }
}

// Inserts a row directly below the row with index a, which is an identity and not a position; an
// unknown index does nothing.
void WNDFilterWindow::AddControl(int a) {
    CriteriaRow* above = Row(a);
    if (!above) {
        return;
    }
    const int step = above->BBAdd->height() + 5;
    // With the "+" button at 12 and 25 high, the new row starts at 42 and the rows from there on
    // move down by 30.
    const int newTop = above->BBAdd->y() + above->BBAdd->height() + 5;
    for (QObject* o : RowsPane->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // The shift happens before NewRow; afterwards the new controls would stand at newTop
        // themselves and be moved along.
        if (w && w->y() >= newTop) {
            w->move(w->x(), w->y() + step);
        }
    }
    CriteriaRow* r = NewRow(nextIndex_++, newTop);
    rows_.append(r);
    r->BBRemove->setEnabled(true);
    // With two rows present both may be removed. The row above may have been the single one, whose
    // "-" was disabled.
    above->BBRemove->setEnabled(true);
    // FitRows takes the wanted height from the pane, so the pane is resized first.
    RowsPane->resize(RowsPane->width(), RowsPane->height() + step);
    FitRows();
    ImageWellBack->lower();
    OrderTabChain();
    // Added while the user works in the rows (by keys, or a click on "+"
    // while a row's control has the keyboard): the new row's column is next.
    QWidget* focus = QApplication::focusWidget();
    if (isVisible() && focus && RowsPane->isAncestorOf(focus)) {
        r->popCriteria->setFocus(Qt::OtherFocusReason);
    }
    ShowRow(r);
    popGroupBY->update();
}

void WNDFilterWindow::ShowRow(CriteriaRow* r) {
    // A hidden window shows its rows from the top. Vertically only, with the
    // space around the row: the rows never scroll sideways.
    if (isVisible()) {
        // For a button at 42 the centre is 54 and the margin 24, so the stretch from 30 to 78 is
        // brought into sight.
        RowsScroll->ensureVisible(0, r->BBAdd->y() + r->BBAdd->height() / 2, 0, r->BBAdd->height() / 2 + 12);
    }
}

void WNDFilterWindow::MoveControl(QWidget* control, int dy) {
    control->move(control->x(), control->y() + dy);
    // Moves and resizes in this window are followed by setting the same locks again; FitRows and
    // the constructor do so for resized controls.
    SetLocks(control, Locks(control));
}

void WNDFilterWindow::FitRows() {
    const int want = RowsPane->height();
    // What the window needs besides the rows: its content height less the present height of the
    // scroll area.
    const int others = Height() - RowsScroll->height();
    // The pane's full height if the screen has room, otherwise what is left, but not below one
    // row. Seven rows want 45 + 6 * 30 = 225; with room for 200 the area shows 200 and scrolls the
    // rest.
    const int shown = std::max(std::min(want, MaxContentHeight() - others), std::min(want, kOneRowHeight));
    const int delta = shown - RowsScroll->height();
    if (delta == 0) {
        return;
    }
    // Taken before the scroll area changes, because it decides which controls lie below it. They
    // then move by delta, upwards when rows were removed.
    const int wellBottom = RowsScroll->y() + RowsScroll->height();
    for (QObject* o : Content()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w != RowsScroll && w != ImageWellBack && w->y() >= wellBottom) {
            MoveControl(w, delta);
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(ImageWellBack), static_cast<QWidget*>(RowsScroll)}) {
        w->resize(w->width(), w->height() + delta);
        SetLocks(w, Locks(w));
    }
    static_cast<RowsArea*>(RowsScroll)->LayOutNow();
    const int height = Height() + delta;
    if (!isVisible()) {
        SetSize(Width(), height);
    } else if (delta > 0) {
        // Here top comes before left, while SetBounds below takes left first. Both pass through
        // TopOnScreen, so a taller window moves up rather than running off the lower edge.
        SmoothMovementPlix(TopOnScreen(Top(), height), Left(), Width(), height);
    } else {
        SetBounds(Left(), TopOnScreen(Top(), height), Width(), height);
    }
}

namespace {

// The window's frame beyond its content, above and below; before the window
// is shown its frame is not known and a title bar is assumed.
std::pair<int, int> FrameMargins(const Window& w) {
    if (!w.isVisible()) {
        return {w.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0};
    }
    const QRect frame = w.frameGeometry();
    // QRect::bottom() is the last pixel inside, hence the - 1. Content from 100 with a height of
    // 400 ends at 499; a frame ending at 507 leaves 8 below.
    return {std::max(0, w.Top() - frame.top()), std::max(0, frame.bottom() - (w.Top() + w.Height() - 1))};
}

QRect AvailableArea(const QWidget& w) {
    QScreen* s = w.screen();
    if (!s) {
        s = QGuiApplication::primaryScreen();
    }
    // With no screen at all the area is made so large that it limits nothing in practice.
    return s ? s->availableGeometry() : QRect(0, 0, 32000, 32000);
}

} // namespace

int WNDFilterWindow::MaxContentHeight() const {
    const auto [above, below] = FrameMargins(*this);
    // The tallest content that fits: 1040 available pixels with a frame of 30 above and 8 below
    // leave 1002.
    return AvailableArea(*this).height() - above - below;
}

int WNDFilterWindow::TopOnScreen(int top, int height) const {
    const auto [above, below] = FrameMargins(*this);
    const QRect area = AvailableArea(*this);
    // With an area from 0 to 1039, 8 pixels of frame below and a height of 600, a top of 500
    // becomes 1040 - 8 - 600 = 432.
    top = std::min(top, area.bottom() + 1 - below - height);
    // Applied last so that the upper edge wins: a window too tall for the screen keeps its title
    // bar in sight.
    return std::max(top, area.top() + above);
}

void WNDFilterWindow::showEvent(QShowEvent* e) {
    WindowMenuWindow::showEvent(e);
    // Rows added before the window was shown are fitted to its screen now.
    FitRows();
    if (!shownOnce_) {
        // Whoever opened it, the editor opens with the name field's whole
        // text selected, so that typing replaces it.
        shownOnce_ = true;
        txtFilterName->setFocus(Qt::OtherFocusReason);
        txtFilterName->selectAll();
    }
}

void WNDFilterWindow::BBAdd_Action(int index) {
    AddControl(index);
}

void WNDFilterWindow::BBRemove_Action(int index) {
    CriteriaRow* r = Row(index);
    // The last row stays, since the window works with at least one.
    if (!r || rows_.size() < 2) {
        return;
    }
    // If the keyboard is in the row being removed, it has to be handed to a neighbour; otherwise
    // it is left where it is.
    if (QWidget* focus = QApplication::focusWidget(); focus && RowOf(focus) == r) {
        RemoveRowByKeys(r, focus);
        return;
    }
    RemoveRow(r);
}

void WNDFilterWindow::RemoveRow(CriteriaRow* r) {
    // Both measures are read before the controls go. With rows at 12, 42 and 72, removing the
    // middle one gives a limit of 67 and a step of 30, so the last moves from 72 to 42.
    const int step = r->BBRemove->height() + 5;
    const int limit = r->BBRemove->y() + r->BBRemove->height();
    // The button that raised this is deleted later, once its click is over.
    for (QWidget* w : {static_cast<QWidget*>(r->txtContent), static_cast<QWidget*>(r->popCriteria),
                       static_cast<QWidget*>(r->popType), static_cast<QWidget*>(r->lblDaysOld),
                       static_cast<QWidget*>(r->BBAdd), static_cast<QWidget*>(r->BBRemove)}) {
        w->hide();
        // Leaving the pane now keeps the dying controls out of the loop below, although they are
        // destroyed only later.
        w->setParent(nullptr);
        w->deleteLater();
    }
    rows_.removeOne(r);
    // From here r is invalid; callers may go on only with other rows.
    delete r;
    for (QObject* o : RowsPane->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->y() >= limit) {
            w->move(w->x(), w->y() - step);
        }
    }
    RowsPane->resize(RowsPane->width(), RowsPane->height() - step);
    FitRows();
    if (rows_.size() == 1) {
        rows_.first()->BBRemove->setEnabled(false);
    }
    OrderTabChain();
}

void WNDFilterWindow::RemoveRowByKeys(CriteriaRow* r, QWidget* focused) {
    // The neighbour is sought in screen order, because a row's index says nothing about what
    // stands beside it.
    const QList<CriteriaRow*> onScreen = RowsOnScreen();
    const qsizetype at = onScreen.indexOf(r);
    // The row below takes over, or the one above if the last row goes. A single row has no
    // neighbour and is kept.
    CriteriaRow* next = at + 1 < onScreen.size() ? onScreen[at + 1] : (at > 0 ? onScreen[at - 1] : nullptr);
    if (!next) {
        return;
    }
    // The same control of the row that takes its place; the keyboard is
    // moved before the row goes, so it never falls elsewhere on the way.
    QWidget* same = focused == r->popType      ? static_cast<QWidget*>(next->popType)
                    : focused == r->txtContent ? static_cast<QWidget*>(next->txtContent)
                    : focused == r->BBRemove   ? static_cast<QWidget*>(next->BBRemove)
                    : focused == r->BBAdd      ? static_cast<QWidget*>(next->BBAdd)
                                               : static_cast<QWidget*>(next->popCriteria);
    same->setFocus(Qt::OtherFocusReason);
    RemoveRow(r);
    // The last row left cannot be removed: its "-" is disabled and lets the
    // keyboard go, to its column.
    if (!next->BBRemove->isEnabled() && same == next->BBRemove) {
        next->popCriteria->setFocus(Qt::OtherFocusReason);
    }
    // Comes after the removal, which may have moved the row and changed the height of the scroll
    // area.
    ShowRow(next);
}

void WNDFilterWindow::OrderTabChain() {
    // The whole chain is set anew after rows change, as new controls would otherwise come last in
    // the Tab order. The rows are taken in screen order, so Tab goes from top to bottom.
    QList<QWidget*> chain = {txtFilterName, LSTColumns, BevelButton1, BevelButton2, LStToShow, popAnyAll};
    for (CriteriaRow* r : RowsOnScreen()) {
        chain << r->popCriteria << r->popType << r->txtContent << r->BBRemove << r->BBAdd;
    }
    chain << popGroupBY << PushButton2 << PushButton1;
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

// ---------------------------------------------------------------- column lists

void WNDFilterWindow::MoveColumn(MegaListbox* from, MegaListbox* to) {
    // Unless exactly one row is selected, nothing moves.
    if (from->SelCount() != 1) {
        return;
    }
    const int row = from->ListIndex();
    to->AddRow(from->Cell(row, 0));
    // The database name moves along with the heading; without the tag, OK would write an empty
    // column name.
    to->SetCellTag(to->LastIndex(), 0, from->CellTag(row, 0));
    to->SetListIndex(to->LastIndex());
    // Removed last, because the cell and its tag are read from this row above.
    from->RemoveSingleRow(row);
}

void WNDFilterWindow::BevelButton1_Action() {
    MoveColumn(LSTColumns, LStToShow);
}

void WNDFilterWindow::BevelButton2_Action() {
    MoveColumn(LStToShow, LSTColumns);
}

// ---------------------------------------------------------------- result

FilterCondition::Criteria WNDFilterWindow::CurrentCriteria() const {
    FilterCondition::Criteria c;
    c.all = popAnyAll->currentIndex() == 1;
    QList<CriteriaRow*> l = rows_;
    // Sorted by index, which is the order FillRows creates rows in. Comparing with storedCriteria_
    // therefore works row by row.
    std::sort(l.begin(), l.end(), [](CriteriaRow* a, CriteriaRow* b) { return a->index < b->index; });
    for (CriteriaRow* r : l) {
        FilterCondition::Criterion row;
        // The popup shows a heading; the criteria carry the database column.
        row.column = DBGlobals::GetDBColumnForHeader(r->popCriteria->currentText());
        row.op = r->popType->currentIndex();
        row.value = r->txtContent->Text();
        c.rows.append(row);
    }
    return c;
}

// Checks columns, then numbers, then the condition, and returns with the window still open at the
// first refusal. Some result members are already filled by then, so a caller has to go by
// ButtonPressed.
void WNDFilterWindow::PushButton1_Action() {
    if (LStToShow->ListCount() == 0) {
        MGlobals::MsgBox(kNoColumns(), 0, this);
        return;
    }
    QStringList names;
    for (int i = 0; i < LStToShow->ListCount(); ++i) {
        names << LStToShow->CellTag(i, 0).toString();
    }
    // The names are joined in the order shown, so dragging rows in the list changes the order of
    // the result's columns.
    Columns = names.join(QLatin1Char(','));
    GroupBy = popGroupBY->RowTag(popGroupBY->ListIndex()).toString();

    const FilterCondition::Criteria criteria = CurrentCriteria();
    for (const FilterCondition::Criterion& row : criteria.rows) {
        // An empty value is not refused here; whether the conditions amount to a rule is seen from
        // the written text below.
        if (!row.value.isEmpty() && FilterCondition::KindOf(row.column) == FilterCondition::Kind::Number &&
            !FilterCondition::IsNumberValue(row.value)) {
            MGlobals::MsgBox(kNotANumber().arg(DBGlobals::GetHeaderForDBColumn(row.column)) + QStringLiteral("\r\r") +
                                 kNotANumberMSG().arg(row.value),
                             0, this);
            return;
        }
    }
    QString text = FilterCondition::Write(criteria);
    ResultCriteria = criteria;
    // Stored conditions the rows cannot reproduce go back word for word as long as the rows are
    // unchanged. The criteria are cleared then, since they would not match that text.
    if (keepStoredWhere_ && criteria == storedCriteria_) {
        text = storedWhere_;
        ResultCriteria = {};
    }
    if (text.trimmed().isEmpty()) {
        MGlobals::MsgBox(kNoRule(), 0, this);
        return;
    }
    FilterName = txtFilterName->Text();
    MySQL = text;
    ButtonPressed = QStringLiteral("OK");
    // The result members are complete before the window hides.
    hide();
}

void WNDFilterWindow::PushButton2_Action() {
    ButtonPressed = QStringLiteral("Cancel");
    hide();
}

// Adds to the lists as the constructor left them and clears nothing, so a second call on the same
// window would double the columns.
void WNDFilterWindow::FillColumns(const QString& columns, const QString& groupBy, const QString& name) {
    for (const QString& column : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString heading = DBGlobals::GetHeaderForDBColumn(FilterCondition::CanonicalColumn(column));
        LStToShow->AddRow(heading);
        // The tag keeps the name as stored, not its canonical form, so unchanged columns are
        // written back as they came.
        LStToShow->SetCellTag(LStToShow->LastIndex(), 0, column);
        // A column without a heading is still added above with its tag and so survives OK; there
        // is just nothing to take out of the available columns.
        const int at = heading.isEmpty() ? -1 : LSTColumns->IndexOf(heading, 0, 0);
        if (at >= 0) {
            LSTColumns->RemoveSingleRow(at);
        }
    }
    popGroupBY->SelectRowTag(groupBy);
    txtFilterName->SetText(name);
    isEditing = true;
    StaticText3->setText(kEditMsg());
}

void WNDFilterWindow::FillRows(const FilterCondition::Criteria& criteria, bool showAnyAll, const QString& where,
                               bool exact) {
    if (showAnyAll) {
        popAnyAll->setCurrentIndex(criteria.all ? 1 : 0);
    }
    for (int i = 0; i < criteria.rows.size(); ++i) {
        if (i > 0) {
            // Counts on a window that still has its single first row. Three criteria call
            // AddControl(0) and AddControl(1), which create the rows 1 and 2 that Row(i) then
            // finds.
            AddControl(i - 1);
        }
        CriteriaRow* r = Row(i);
        const FilterCondition::Criterion& c = criteria.rows[i];
        r->popCriteria->SelectText(DBGlobals::GetHeaderForDBColumn(FilterCondition::CanonicalColumn(c.column)));
        r->popType->setCurrentIndex(c.op);
        // The value comes last, when the column has settled whether the number mask applies, and
        // the mask may shorten it.
        r->txtContent->SetText(c.value);
    }
    storedWhere_ = where;
    // Read back from the controls instead of copying criteria. If the mask cut an 18 digit value
    // to 16, the cut value is remembered, and OK does not take the difference for a change by the
    // user.
    storedCriteria_ = CurrentCriteria();
    // A text that would not come back from the rows as they now stand (an
    // older text, or a value the fields had to cut) is kept until they change.
    keepStoredWhere_ = !exact || FilterCondition::Write(storedCriteria_) != where;
}

void WNDFilterWindow::EditFilter(const QString& where, const QString& columns, const QString& groupBy,
                                 const QString& name) {
    FillColumns(columns, groupBy, name);
    const FilterCondition::ParseResult read = FilterCondition::Parse(where);
    // Conditions that cannot be read leave the single empty row; FillRows is not reached, so their
    // text is not kept for OK. A blank text is passed over without a message.
    if (!read.ok) {
        if (!where.trimmed().isEmpty()) {
            MGlobals::MsgBox(kConditionRefused() + QStringLiteral("\r\r") + kConditionRefusedMSG().arg(read.error), 0,
                             this);
        }
        return;
    }
    // With a single condition, any and all mean the same, so the popup is left alone.
    FillRows(read.criteria, read.criteria.rows.size() > 1, where, read.exact);
}

void WNDFilterWindow::EditFilter(const FilterDetails& filter) {
    FilterCondition::Criteria stored;
    stored.all = filter.CriteriaAll;
    for (const FilterDetails::CriteriaRow& row : filter.CriteriaRows) {
        stored.rows.append({row.column, row.op, row.value});
    }
    // The separately stored rows count only if they agree with the condition text. Otherwise the
    // text decides and is parsed by the other overload.
    if (!FilterCondition::Agrees(stored, filter.Where)) {
        EditFilter(filter.Where, filter.Columns, filter.GroupBy, filter.FIltername);
        return;
    }
    FillColumns(filter.Columns, filter.GroupBy, filter.FIltername);
    FillRows(stored, true, filter.Where, true);
}

// Copies what the last successful OK left behind, so it is meant to be called only when
// ButtonPressed is "OK".
void WNDFilterWindow::ResultInto(FilterDetails& filter) const {
    filter.Where = MySQL;
    filter.Columns = Columns;
    filter.GroupBy = GroupBy;
    filter.FIltername = FilterName;
    filter.CriteriaRows.clear();
    for (const FilterCondition::Criterion& row : ResultCriteria.rows) {
        filter.CriteriaRows.append({row.column, row.op, row.value});
    }
    // Without rows the flag is false, whatever the popup showed.
    filter.CriteriaAll = !ResultCriteria.rows.isEmpty() && ResultCriteria.all;
}

// ---------------------------------------------------------------- keys and focus

void WNDFilterWindow::Activate() {
    WindowMenuWindow::Activate();
    for (CriteriaRow* r : RowsOnScreen()) {
        // When the window becomes active, the keyboard goes back to the first value field, from
        // the top, that is still marked as having it.
        if (r->txtContent->HasFocus) {
            r->txtContent->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

// Sees keys before the controls do. Returning true swallows a key, so a shortcut is not also typed
// into the field; what is not handled goes to the base class.
bool WNDFilterWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // The row that takes the keyboard is scrolled into sight.
        if (CriteriaRow* r = RowOf(watched)) {
            ShowRow(r);
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // True for the name field and the rows' value fields. Popups and buttons keep their own
        // handling of Return and Escape.
        const bool field =
            watched == txtFilterName ||
            std::any_of(rows_.cbegin(), rows_.cend(), [watched](CriteriaRow* r) { return watched == r->txtContent; });
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+Tab and Ctrl+Shift+Tab leave a field too, as in a field that
        // takes Tab itself.
        if (field && (mods & Qt::ControlModifier) && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            // Moves on for Tab alone; Backtab, or Tab with Shift held, moves back.
            focusNextPrevChild(k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        }
        // Alt is excluded because many keyboards report AltGr as Ctrl+Alt, and such a combination
        // may be typing a character.
        if (CriteriaRow* r = RowOf(watched); r && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
            // On many layouts "+" is Shift with the "=" key, so both are accepted and Shift does
            // not matter. Minus and underscore are paired in the same way.
            if (k->key() == Qt::Key_Equal || k->key() == Qt::Key_Plus) {
                AddControl(r->index);
                return true;
            }
            if (k->key() == Qt::Key_Minus || k->key() == Qt::Key_Underscore) {
                if (rows_.size() > 1) {
                    RemoveRowByKeys(r, qobject_cast<QWidget*>(watched));
                } else {
                    QApplication::beep();
                }
                return true;
            }
        }
        if (field && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // The fields are text edits, which would otherwise insert a line end; here Return
            // answers the window like the OK button.
            PushButton1_Action();
            return true;
        }
        if (field && k->key() == Qt::Key_Escape) {
            PushButton2_Action();
            return true;
        }
    }
    return WindowMenuWindow::eventFilter(watched, e);
}

void WNDFilterWindow::keyPressEvent(QKeyEvent* e) {
    // Reached by keys that the focused control did not use. Ctrl+Period cancels as Escape does.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_Period && (e->modifiers() & Qt::ControlModifier))) {
        PushButton2_Action();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        PushButton1_Action();
        return;
    }
    WindowMenuWindow::keyPressEvent(e);
}
