#pragma once
// The filter editor: the sheet in which the user builds or edits a saved
// result filter (name, columns to show and their order, grouping column, and
// criteria rows that become the filter's condition text).
//
// Every caller creates a fresh editor, optionally fills it with EditFilter,
// shows it modally within its own window, reads ButtonPressed (and, when it is
// "OK", MySQL, Columns, GroupBy and FilterName), and closes it. OK and Cancel
// only hide the window. Main thread only.
//
// Criteria rows are row objects with a stable index: the first row has index
// 0, each added row the next unused index, and removing a row never renumbers
// the others. The rows sit in a pane inside the well; the window grows and
// shrinks with them until it would leave the screen, and from there on the
// pane scrolls while the window keeps its height. The condition text is written and read by FilterCondition; a
// stored text outside its grammar is refused with a message, and a stored text
// that would not come back unchanged is kept as it is unless the user changes
// the criteria.
//
// Keys: Tab and Shift+Tab go through every control in the order the eye reads
// the sheet, the criteria rows in their order on screen (a row added in the
// middle comes next after the row above it), each row's column, operator,
// value, "-" and "+"; the chain leaves the rows at their ends. Ctrl+= (or
// Ctrl++) adds a row below the row holding the keyboard and Ctrl+- removes that
// row; Space presses a focused "+" or "-". After an add by the keyboard the new
// row's column has it.

#include "db/FilterCondition.h"
#include "widgets/shell/WindowMenu.h"

#include <QList>
#include <QString>

class EnhancedPopup;
class FilterDetails;
class FocusField;
class MegaListbox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

class WNDFilterWindow : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDFilterWindow();
    ~WNDFilterWindow() override;

    // How much taller than three rows the two column lists are; the controls
    // below them stand lower by as much.
    static constexpr int kListsGrowth = 72;

    // Results, read by the caller once the modal call has returned.
    QString ButtonPressed;
    QString MySQL;
    QString Columns;
    QString FilterName;
    QString GroupBy;
    bool isEditing = false;
    // The rows MySQL was written from; no rows when MySQL is a stored text
    // kept as it was (one that does not come back from its rows unchanged).
    FilterCondition::Criteria ResultCriteria;

    // Fills the controls from a stored filter; call before showing. The filter
    // form shows its stored criteria rows when they give its text exactly and
    // reads the text otherwise.
    void EditFilter(const QString& where, const QString& columns, const QString& groupBy, const QString& name);
    void EditFilter(const FilterDetails& filter);
    // Copies the result (text, columns, grouping, name and rows) into a filter.
    void ResultInto(FilterDetails& filter) const;

    // One criteria row: the six controls that share one index.
    struct CriteriaRow {
        int index = 0;
        EnhancedPopup* popCriteria = nullptr;
        QComboBox* popType = nullptr;
        FocusField* txtContent = nullptr;
        QLabel* lblDaysOld = nullptr;
        QToolButton* BBRemove = nullptr;
        QToolButton* BBAdd = nullptr;
    };
    // The row with the index, or nullptr when no row holds it.
    CriteriaRow* Row(int index);
    // The rows in index order, and in screen order (top to bottom).
    QList<CriteriaRow*> RowsByIndex();
    QList<CriteriaRow*> RowsOnScreen();

    // Adds a criteria row directly below row a.
    void AddControl(int a);
    void BBAdd_Action(int index);
    void BBRemove_Action(int index);
    void popCriteria_Change(int index);
    void BevelButton1_Action();
    void BevelButton2_Action();
    void PushButton1_Action();
    void PushButton2_Action();

    // The criteria the rows hold now, in index order.
    FilterCondition::Criteria CurrentCriteria() const;

    // Controls of the layout.
    FocusField* txtFilterName = nullptr;
    MegaListbox* LSTColumns = nullptr;
    QPushButton* BevelButton1 = nullptr;
    QPushButton* BevelButton2 = nullptr;
    MegaListbox* LStToShow = nullptr;
    QFrame* ImageWellBack = nullptr;
    // Over the well: the criteria rows' pane (whose origin is the well's
    // top-left corner) and the frameless scroll area that shows it.
    QScrollArea* RowsScroll = nullptr;
    QWidget* RowsPane = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* popAnyAll = nullptr;
    QLabel* StaticText2 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QLabel* Canvas1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText5 = nullptr;
    EnhancedPopup* popGroupBY = nullptr;

protected:
    void Activate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    CriteriaRow* NewRow(int index, int top);
    // The row one of whose controls is `w`, or nullptr.
    CriteriaRow* RowOf(const QObject* w);
    // Sets the Tab chain: the controls in reading order, the rows on screen.
    void OrderTabChain();
    // Removes the row whose control has the keyboard, which goes to the same
    // control of the row that takes its place (the one below, else above).
    void RemoveRowByKeys(CriteriaRow* r, QWidget* focused);
    void RemoveRow(CriteriaRow* r);
    void MoveColumn(MegaListbox* from, MegaListbox* to);
    void FillColumns(const QString& columns, const QString& groupBy, const QString& name);
    // Puts the criteria into the rows; remembers them and the text they stand
    // for, which OK hands back unchanged while the rows are left alone.
    void FillRows(const FilterCondition::Criteria& criteria, bool showAnyAll, const QString& where, bool exact);
    void ApplyNumberMask(FocusField* field);
    // Moves a control of the layout and keeps that place when the window resizes.
    void MoveControl(QWidget* control, int dy);
    // Scrolls the rows' pane so that the row can be seen.
    void ShowRow(CriteriaRow* r);
    // Sizes the well, the window and the controls below the well to the rows'
    // pane, as far as the screen has room; the pane scrolls beyond that.
    void FitRows();
    // The tallest content, and the content top that keeps a window of the given
    // height on its screen.
    int MaxContentHeight() const;
    int TopOnScreen(int top, int height) const;

    QList<CriteriaRow*> rows_;
    int nextIndex_ = 0;
    // What EditFilter read, to keep a stored text that would not come back
    // unchanged while the user leaves its criteria alone.
    QString storedWhere_;
    FilterCondition::Criteria storedCriteria_;
    bool keepStoredWhere_ = false;
    bool shownOnce_ = false;
};
