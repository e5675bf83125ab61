#include "widgets/base/TextRoom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <algorithm>

namespace {

// The gap kept to a neighbour on the left when a right-aligned label grows
// towards it.
constexpr int kNeighbourGap = 6;

bool HiddenOnPurpose(const QWidget* w) {
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool IsCaptionButton(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// A plain holder of other controls (a page, a frame, a stack of pages, tabs):
// its contents are reflowed and it grows with them.
bool IsContainer(const QWidget* w) {
    if (qobject_cast<const QTabWidget*>(w)) {
        return true;
    }
    const QMetaObject* kind = w->metaObject();
    if (kind != &QWidget::staticMetaObject && kind != &QFrame::staticMetaObject &&
        kind != &QStackedWidget::staticMetaObject && kind != &QGroupBox::staticMetaObject) {
        return false;
    }
    for (const QObject* child : w->children()) {
        if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow()) {
            return true;
        }
    }
    return false;
}

// A field that may give up width to a caption that pushes it: anything that is
// no caption, no button and no container, and wide enough to spare it.
bool CanGiveWidth(const QWidget* w) {
    return !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) && !IsContainer(w);
}

QSize LabelShortfall(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull()) {
        return {0, 0};
    }
    if (label->wordWrap()) {
        return {0, std::max(0, label->heightForWidth(label->width()) - label->height())};
    }
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        const QSize hint = label->sizeHint();
        return {std::max(0, hint.width() - label->width()), std::max(0, hint.height() - label->height())};
    }
    // Plain text: its lines' advance and the font's line height, inside the
    // label's margins and indent.
    const QFontMetrics fm = label->fontMetrics();
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    const int height = fm.height() + fm.lineSpacing() * (static_cast<int>(lines.size()) - 1);
    const QMargins m = label->contentsMargins();
    int indent = label->indent();
    if (indent < 0) {
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    }
    const Qt::Alignment align = label->alignment();
    const int extraWidth =
        m.left() + m.right() + 2 * label->margin() + (align & (Qt::AlignLeft | Qt::AlignRight) ? indent : 0);
    const int extraHeight =
        m.top() + m.bottom() + 2 * label->margin() + (align & (Qt::AlignTop | Qt::AlignBottom) ? indent : 0);
    return {std::max(0, width + extraWidth - label->width()), std::max(0, height + extraHeight - label->height())};
}

QSize ButtonShortfall(const QAbstractButton* button) {
    if (button->text().isEmpty()) {
        return {0, 0};
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(button);
               push && (push->isDefault() || push->autoDefault())) {
        option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // The caption as drawn: a mnemonic's "&" takes no room.
    QString shown = button->text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const QFontMetrics fm = button->fontMetrics();
    int width = fm.horizontalAdvance(shown);
    if (!button->icon().isNull() && contents == QStyle::SE_PushButtonContents) {
        width += button->iconSize().width() + 4;
    }
    return {std::max(0, width - room.width()), std::max(0, fm.height() - room.height())};
}

struct Box {
    QWidget* w = nullptr;
    QRect old;
    int growLeft = 0; // of the width's growth, the part taken on the left
    QSize size;       // the size it needs
    int left = 0;     // the new place
    int top = 0;
    int RightShift() const { return left + size.width() - (old.left() + old.width()); }
    int BottomShift() const { return top + size.height() - (old.top() + old.height()); }
};

bool OverlapVertically(const QRect& a, const QRect& b) {
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}
bool OverlapHorizontally(const QRect& a, const QRect& b) {
    return a.left() < b.left() + b.width() && b.left() < a.left() + a.width();
}

// A container whose layout places its children (a stack of pages): each is
// reflowed, and the container needs what the largest growth needs.
QSize ReflowLaidOut(QWidget* container) {
    QSize grow(0, 0);
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !HiddenOnPurpose(w) && IsContainer(w)) {
            grow = grow.expandedTo(TextRoom::Reflow(w));
        }
    }
    return grow;
}

} // namespace

namespace TextRoom {

QSize Shortfall(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return LabelShortfall(label);
    }
    if (IsCaptionButton(control)) {
        return ButtonShortfall(static_cast<const QAbstractButton*>(control));
    }
    return {0, 0};
}

QSize Reflow(QWidget* container) {
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        // Every page, the one not shown as well: the tabs take the largest.
        QSize grow(0, 0);
        for (int page = 0; page < tabs->count(); ++page) {
            grow = grow.expandedTo(Reflow(tabs->widget(page)));
        }
        return grow;
    }
    if (container->layout()) {
        return ReflowLaidOut(container);
    }
    std::vector<Box> boxes;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || HiddenOnPurpose(w) || w->width() <= 0 || w->height() <= 0) {
            continue;
        }
        Box box;
        box.w = w;
        box.old = w->geometry();
        box.size = box.old.size() + (IsContainer(w) ? Reflow(w) : Shortfall(w));
        box.left = box.old.left();
        box.top = box.old.top();
        boxes.push_back(box);
    }
    if (boxes.empty()) {
        return {0, 0};
    }
    int margin = boxes.front().old.left();
    for (const Box& b : boxes) {
        margin = std::min(margin, b.old.left());
    }

    // A right-aligned label grows first to its left, as far as the nearest
    // control on its left (or the margin) allows.
    for (Box& b : boxes) {
        const auto* label = qobject_cast<const QLabel*>(b.w);
        const int grow = b.size.width() - b.old.width();
        if (!label || grow <= 0 || label->wordWrap() || !(label->alignment() & Qt::AlignRight)) {
            continue;
        }
        int limit = margin;
        for (const Box& other : boxes) {
            const int otherRight = other.old.left() + other.old.width();
            if (&other != &b && otherRight <= b.old.left() && OverlapVertically(other.old, b.old)) {
                limit = std::max(limit, otherRight + kNeighbourGap);
            }
        }
        b.growLeft = std::clamp(b.old.left() - limit, 0, grow);
        b.left = b.old.left() - b.growLeft;
    }

    // Left to right: each control moves right as far as the controls on its
    // left in its band grew into it.
    std::vector<Box*> order;
    for (Box& b : boxes) {
        order.push_back(&b);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Box* a, const Box* b) { return a->old.left() < b->old.left(); });
    for (Box* b : order) {
        int push = 0;
        for (const Box* before : order) {
            if (before == b || before->old.left() + before->old.width() > b->old.left() + 1 ||
                !OverlapVertically(before->old, b->old)) {
                continue;
            }
            push = std::max(push, before->RightShift());
        }
        if (push <= 0) {
            continue;
        }
        if (b->size == b->old.size() && CanGiveWidth(b->w) && b->old.width() - push >= b->old.width() / 2) {
            // A wide field keeps its right edge and gives up the room.
            b->size.rwidth() -= push;
        }
        b->left += push;
    }

    // Top to bottom: each control moves down as far as the controls above it
    // in its column grew into it.
    std::stable_sort(order.begin(), order.end(),
                     [](const Box* a, const Box* b) { return a->old.top() < b->old.top(); });
    for (Box* b : order) {
        int push = 0;
        for (const Box* above : order) {
            if (above == b || above->old.top() + above->old.height() > b->old.top() + 1 ||
                !OverlapHorizontally(above->old, b->old)) {
                continue;
            }
            push = std::max(push, above->BottomShift());
        }
        b->top += std::max(0, push);
    }

    // Controls beyond the container's edge (shown once a window grows) move
    // along but do not make it grow.
    // A container never sized yet (a page its stack lays out later) has no edge.
    const bool bounded = container->testAttribute(Qt::WA_Resized);
    int oldRight = 0, oldBottom = 0, newRight = 0, newBottom = 0;
    for (const Box& b : boxes) {
        if (!bounded || (b.old.left() < container->width() && b.old.top() < container->height())) {
            oldRight = std::max(oldRight, b.old.left() + b.old.width());
            oldBottom = std::max(oldBottom, b.old.top() + b.old.height());
            newRight = std::max(newRight, b.left + b.size.width());
            newBottom = std::max(newBottom, b.top + b.size.height());
        }
        const QRect now(b.left, b.top, b.size.width(), b.size.height());
        if (now != b.old) {
            b.w->setGeometry(now);
        }
    }
    return {std::max(0, newRight - oldRight), std::max(0, newBottom - oldBottom)};
}

} // namespace TextRoom
