/*
 * Shows a long list through a window of rows that Hold reads from the owner and swaps in whole.
 * Scrolling, the pager, ShowRow and the owner's changes call Hold when the view needs other rows
 * than those held; otherwise they adjust just the scroll position or the pager. origin_ ties held
 * rows to list rows, and holding_ marks scrolling the code itself causes, so that its signal
 * handlers stay out of it.
 */
#include "ui/competitors/CompareKeywordList.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

// The held keyword rows' texts and ids, as the owner read them (headers are
// rows of the list's own).
class CompareKeywordList::WindowRows : public ListBoxModel {
public:
    std::vector<Line> lines;
    qsizetype origin = 0;
    std::function<QString(qsizetype)> textOf;
    QString CellText(qsizetype row, int column) const override {
        if (column != 0 || row < 0 || size_t(row) >= lines.size()) {
            return QString();
        }
        const Line& line = lines[size_t(row)];
        // Only a null text is asked of the owner, by list row; an empty one is shown as it stands.
        return line.text.isNull() && textOf ? textOf(origin + row) : line.text;
    }
    QVariant CellTag(qsizetype row, int column) const override {
        return column == 0 && row >= 0 && size_t(row) < lines.size()
                   ? QVariant::fromValue<qint64>(lines[size_t(row)].id)
                   : QVariant();
    }
};

CompareKeywordList::CompareKeywordList(QWidget* parent)
    : cLSTLibraryList(parent), rows_(std::make_shared<WindowRows>()), pager_(new QScrollBar(Qt::Vertical, this)) {
    SetModel(rows_);
    pager_->setObjectName(QStringLiteral("KeywordPager"));
    pager_->hide();
    connect(pager_, &QScrollBar::valueChanged, this, [this](int value) { PagerMoved(value); });
    // The held rows scrolled (the wheel, the keys, a row shown): the window
    // moves near its edges once the list's own handling has ended.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!holding_ && Windowed()) {
            UpdatePager();
            QTimer::singleShot(0, this, [this] { HeldScrolled(); });
        }
    });
}

CompareKeywordList::~CompareKeywordList() = default;

qsizetype CompareKeywordList::Rows() const {
    return OnCount ? std::max<qsizetype>(0, OnCount()) : 0;
}

int CompareKeywordList::HeldRowOf(qsizetype row) const {
    return row >= origin_ && row < origin_ + ListCount() ? int(row - origin_) : -1;
}

qsizetype CompareKeywordList::TopRow() const {
    return origin_ + ScrollPosition();
}

// Puts the middle of the view at the middle of the window, then keeps the window inside the list.
// With 5000 rows, 20 of them shown and top 2000, that is 2000 + 10 - 512 = 1498; near the end it
// stops at 5000 - 1024 = 3976.
qsizetype CompareKeywordList::OriginFor(qsizetype top) const {
    const qsizetype rows = Rows();
    const qsizetype shown = std::max(1, VisibleRowCount());
    return std::clamp<qsizetype>(top + shown / 2 - kHeld / 2, 0, std::max<qsizetype>(0, rows - kHeld));
}

void CompareKeywordList::ShowRow(qsizetype row) {
    const qsizetype rows = Rows();
    if (row < 0 || row >= rows) {
        return;
    }
    const int held = HeldRowOf(row);
    const int shown = std::max(1, VisibleRowCount() - 1);
    // A side has room when kMargin rows are held beyond the view there, or when the window already
    // reaches that end of the list.
    const bool roomy = held >= 0 && (origin_ == 0 || held >= kMargin) &&
                       (origin_ + ListCount() >= rows || held + shown <= ListCount() - kMargin);
    if (!roomy) {
        const qsizetype top = std::max<qsizetype>(0, row - shown / 2);
        Hold(OriginFor(top), top);
    }
    const QScopedValueRollback<bool> hold(holding_, true);
    ScrollToRow(HeldRowOf(row));
    UpdatePager();
}

void CompareKeywordList::RowsChanged() {
    const qsizetype top = std::min(TopRow(), std::max<qsizetype>(0, Rows() - 1));
    Hold(Windowed() ? OriginFor(top) : 0, top);
}

void CompareKeywordList::RowsAppended(qsizetype from) {
    // Rows past a full window change only the pager's range. A window not yet full must take them
    // in, and a list that has just outgrown kHeld, its pager still hidden, must be set up for
    // paging.
    if (from < origin_ + ListCount() || ListCount() < kHeld || Windowed() == pager_->isHidden()) {
        RowsChanged();
    } else {
        UpdatePager();
    }
}

void CompareKeywordList::Hold(qsizetype origin, qsizetype top) {
    const QScopedValueRollback<bool> holding(holding_, true);
    // The selection is the list row's: kept while the window moves over it.
    if (const int at = ListIndex(); at >= 0) {
        selected_ = origin_ + at;
        selectedId_ = rows_->lines[size_t(at)].id;
    } else if (HeldRowOf(selected_) >= 0) {
        selected_ = -1; // cleared while held
    }
    const qsizetype rows = Rows();
    origin = std::clamp<qsizetype>(origin, 0, std::max<qsizetype>(0, rows - kHeld));
    const qsizetype count = std::min<qsizetype>(kHeld, rows - origin);
    std::vector<Line> lines;
    lines.reserve(size_t(std::max<qsizetype>(0, count)));
    if (count > 0 && OnRead) {
        OnRead(origin, count, lines);
    }
    {
        const ListBox::LayoutHold hold(*this);
        DeleteAllRows();
        rows_->lines = std::move(lines);
        rows_->origin = origin;
        rows_->textOf = OnText;
        const int n = int(rows_->lines.size());
        int run = 0;
        // Runs to n inclusive so that the last run of keywords is added too. With headers at 0 and
        // 4 of 7 lines it adds header 0, rows 1 to 3, header 4, then rows 5 and 6, so a held row's
        // number is its index in lines.
        for (int i = 0; i <= n; ++i) {
            if (i < n && !rows_->lines[size_t(i)].header) {
                continue;
            }
            if (run < i) {
                AddModelRows(run, i);
            }
            if (i < n) {
                AddHeader(rows_->lines[size_t(i)].text);
            }
            run = i + 1;
        }
        for (int i = 0; i < n; ++i) {
            if (rows_->lines[size_t(i)].ticked && !rows_->lines[size_t(i)].header) {
                SetCellCheck(i, 0, true);
            }
        }
        origin_ = origin;
    }
    // Held whole the list's own scroll bar serves; else the pager stands for
    // every row beside the rows held.
    const bool windowed = Windowed();
    if (windowed == pager_->isHidden()) {
        SetScrollBarVertical(!windowed);
        setViewportMargins(0, 0, windowed ? pager_->sizeHint().width() : 0, 0);
        pager_->setVisible(windowed);
        // A null event only places the pager: the base class is not called, and the pager's range
        // waits for the end of Hold.
        resizeEvent(nullptr);
    }
    SetScrollPosition(int(std::max<qsizetype>(0, top - origin_)));
    // Rows that came or went above it moved it: a row that shows another
    // keyword now is not selected.
    if (const int at = HeldRowOf(selected_); at >= 0 && !IsHeader(at) && rows_->lines[size_t(at)].id == selectedId_) {
        SetListIndex(at);
    } else if (at >= 0) {
        selected_ = -1;
    }
    UpdatePager();
}

// Runs from a zero timer, so the state is checked afresh: an earlier call may already have moved
// the window. With 20 rows visible in a full window and more rows after it, position 749 is the
// first near the end, as 749 + 20 > 1024 - 256.
void CompareKeywordList::HeldScrolled() {
    if (holding_ || !Windowed()) {
        return;
    }
    const int at = ScrollPosition();
    const qsizetype rows = Rows();
    const bool nearTop = at < kMargin && origin_ > 0;
    const bool nearEnd = at + VisibleRowCount() > ListCount() - kMargin && origin_ + ListCount() < rows;
    if (nearTop || nearEnd) {
        const qsizetype top = origin_ + at;
        Hold(OriginFor(top), top);
    }
    UpdatePager();
}

void CompareKeywordList::PagerMoved(int value) {
    if (holding_) {
        return;
    }
    const qsizetype top = value;
    const int at = HeldRowOf(top);
    const qsizetype rows = Rows();
    const bool roomy = at >= 0 && (origin_ == 0 || at >= kMargin) &&
                       (origin_ + ListCount() >= rows || at + VisibleRowCount() <= ListCount() - kMargin);
    if (!roomy) {
        Hold(OriginFor(top), top);
        return;
    }
    // Keeps the list's scroll signal from writing the pager back while it is being moved.
    const QScopedValueRollback<bool> hold(holding_, true);
    SetScrollPosition(at);
}

void CompareKeywordList::UpdatePager() {
    // Blocked because setValue would otherwise reach PagerMoved and scroll the list again.
    const QSignalBlocker quiet(pager_);
    const qsizetype rows = Rows();
    // The pager's value is the top list row, so its range ends where the last page starts: 5000
    // rows with 20 that fit whole give 0 to 4980.
    const int full = std::max(1, (viewport()->height() - HeaderHeight()) / RowHeight());
    pager_->setRange(0, int(std::clamp<qsizetype>(rows - full, 0, INT32_MAX)));
    pager_->setPageStep(full);
    pager_->setSingleStep(1);
    pager_->setValue(int(std::min<qsizetype>(TopRow(), INT32_MAX)));
}

void CompareKeywordList::resizeEvent(QResizeEvent* e) {
    if (e) {
        cLSTLibraryList::resizeEvent(e);
    }
    const int w = pager_->sizeHint().width();
    const QRect inside = contentsRect();
    pager_->setGeometry(inside.right() + 1 - w, inside.top(), w, inside.height());
    if (!holding_) {
        UpdatePager();
    }
}

void CompareKeywordList::keyPressEvent(QKeyEvent* e) {
    // Home and End go to the list's first and last rows: the window moves
    // there first, and the list's own handling selects in it.
    if (Windowed() && !ActiveCell() && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        const qsizetype rows = Rows();
        if (e->key() == Qt::Key_Home) {
            Hold(0, 0);
        } else {
            const qsizetype top = std::max<qsizetype>(0, rows - std::max(1, VisibleRowCount() - 1));
            Hold(rows - kHeld, top);
        }
    }
    cLSTLibraryList::keyPressEvent(e);
}
