#pragma once
// The keyword list of Competitor Analysis: a source list (headers and their
// keywords) of any number of rows, of which it holds only a window of up to
// kHeld rows around what is shown. Its owner answers how many rows there are
// and reads a run of them (OnCount, OnRead); the list reads the window again
// as it is scrolled near its edges, and whenever the owner says the rows
// changed (RowsChanged).
//
// Two kinds of row numbers: a list row counts every row (0 to Rows() - 1);
// the ListBox rows (ListCount, Cell, CellCheck, and every event's row) are
// the rows held, the window's, list row Origin() being held row 0. A list of
// up to kHeld rows is held whole: the two are the same then.
//
// Held whole, the list scrolls as any ListBox. Otherwise its own scroll bar
// stands for every row, the wheel and the keys scroll the window within the
// rows held and move the window as they near its edges, Home and End go to
// the first and last row, and a screen reader counts and reads the rows held.
// A tick is the owner's: a click on a check box raises CellAction with the
// held row, and the window's ticks come from OnRead's lines. Main thread.

#include "widgets/controls/cLSTLibraryList.h"

#include <functional>
#include <memory>
#include <vector>

class QScrollBar;

class CompareKeywordList : public cLSTLibraryList {
    Q_OBJECT
public:
    explicit CompareKeywordList(QWidget* parent = nullptr);
    ~CompareKeywordList() override;

    static constexpr int kHeld = 1024;
    // The window moves once the view comes this near its edge.
    static constexpr int kMargin = 256;

    struct Line {
        QString text;
        qint64 id = 0; // a keyword's; 0 for a header
        bool header = false;
        bool ticked = false;
    };
    std::function<qsizetype()> OnCount;
    // The lines of the list rows first to first + count - 1, in order. A
    // keyword line's text may be left null: OnText gives it when it is shown.
    std::function<void(qsizetype first, qsizetype count, std::vector<Line>& out)> OnRead;
    std::function<QString(qsizetype row)> OnText;

    qsizetype Rows() const;
    qsizetype Origin() const { return origin_; }
    // The list row of a held row.
    qsizetype ListRowOf(int held) const { return held < 0 ? -1 : origin_ + held; }
    // The held row of a list row; -1 when the window does not hold it.
    int HeldRowOf(qsizetype row) const;
    // The first list row shown.
    qsizetype TopRow() const;
    // Scrolls the list row into view (the window moved to hold it).
    void ShowRow(qsizetype row);
    // The rows or their ticks changed: the window is read again, the same
    // list row at the top where it can be.
    void RowsChanged();
    // Rows came or changed from the list row on (rows before it are as they
    // were): the window is read again only when it shows any of them.
    void RowsAppended(qsizetype from);
    // The scroll bar that stands for every row (shown only while the list is
    // not held whole).
    QScrollBar* Pager() const { return pager_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    class WindowRows;
    bool Windowed() const { return Rows() > kHeld; }
    // Holds the rows from list row `origin` on, the list row `top` at the top.
    void Hold(qsizetype origin, qsizetype top);
    // The window for `top` at the top: centred on the view where it can be.
    qsizetype OriginFor(qsizetype top) const;
    void HeldScrolled();
    void PagerMoved(int value);
    void UpdatePager();

    std::shared_ptr<WindowRows> rows_;
    QScrollBar* pager_ = nullptr;
    qsizetype origin_ = 0;
    // The selected list row, kept while the window moves.
    qsizetype selected_ = -1;
    qint64 selectedId_ = 0;
    bool holding_ = false;
};
