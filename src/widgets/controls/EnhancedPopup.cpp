/*
 * Turns the combo box's index signal into owner events by keeping a pending mouse press in
 * UserMouseDown. The press handler sets the flag; a release, a closed list or a handled change
 * clears it. SelectionChanged reads it to decide whether UserSelected runs ahead of Change. The
 * Select methods end in setCurrentIndex, so they take the same path.
 */
#include "widgets/controls/EnhancedPopup.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

EnhancedPopup::EnhancedPopup(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { SelectionChanged(); });
}

EnhancedPopup::~EnhancedPopup() = default;

void EnhancedPopup::Change() {
    if (OnChange) {
        OnChange();
    }
}
bool EnhancedPopup::MouseDown(int x, int y) {
    return OnMouseDown && OnMouseDown(x, y);
}
bool EnhancedPopup::MouseUp(int x, int y) {
    return OnMouseUp && OnMouseUp(x, y);
}
void EnhancedPopup::UserSelected() {
    if (OnUserSelected) {
        OnUserSelected();
    }
}

void EnhancedPopup::SelectionChanged() {
    // Either handler may delete the popup, so the guard is tested after each call, before a member
    // is touched.
    QPointer<EnhancedPopup> self(this);
    if (UserMouseDown) {
        UserSelected();
        if (!self) {
            return;
        }
    }
    // Cleared ahead of Change, so an index set by code inside that handler is not reported as the
    // user's pick.
    UserMouseDown = false;
    Change();
    if (self) {
        LastSelectedIndex = currentIndex();
    }
}

void EnhancedPopup::mousePressEvent(QMouseEvent* e) {
    UserMouseDown = true;
    const QPoint at = e->position().toPoint();
    if (MouseDown(at.x(), at.y())) {
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void EnhancedPopup::mouseReleaseEvent(QMouseEvent* e) {
    UserMouseDown = false;
    const QPoint at = e->position().toPoint();
    if (MouseUp(at.x(), at.y())) {
        e->accept();
        return;
    }
    QComboBox::mouseReleaseEvent(e);
}

void EnhancedPopup::hidePopup() {
    QComboBox::hidePopup();
    // A pick from the list is applied right after the list closes; a list
    // closed without a pick must not leave the press pending for a later
    // change made by the program.
    QPointer<EnhancedPopup> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->UserMouseDown = false;
        }
    });
}

template <class Match> void EnhancedPopup::SelectFirst(Match match) {
    for (int i = 0; i < count(); ++i) {
        if (match(i)) {
            // Qt signals only a differing index, so a match on the current row raises no Change.
            setCurrentIndex(i);
            return;
        }
    }
}

void EnhancedPopup::SelectText(const QString& text) {
    SelectFirst([&](int i) { return itemText(i).compare(text, Qt::CaseInsensitive) == 0; });
}

void EnhancedPopup::SelectRowTag(const QString& text) {
    // An untagged row converts to an empty string, so an empty text selects the first such row.
    SelectFirst([&](int i) { return itemData(i).toString().compare(text, Qt::CaseInsensitive) == 0; });
}

void EnhancedPopup::SelectRowTagVariant(const QVariant& value) {
    SelectFirst([&](int i) { return itemData(i) == value; });
}

void EnhancedPopup::SelectRowTagInt64(qint64 value) {
    SelectFirst([&](int i) { return itemData(i).toLongLong() == value; });
}
