#pragma once
// Finds texts wider or taller than the control that shows them: labels, push
// buttons, check boxes, radio buttons and group box titles, measured with the
// control's own font against the room its style gives the text; and tool bars
// too narrow for their buttons (those that do not fit hide behind an arrow). A control
// meant to shrink elides its text itself (and shows the whole text as its
// tool-tip), so what it shows fits and passes.
//
//   TextFit::Measure(widget)  what one control needs, when its text does not fit
//   TextFit::Sweep(root)      every visible control under root (root included)
//   TextFit::Describe(list)   one line per finding, for a test's failure message
//   TextFit::CaptionGaps(root) captions ("Name:") set apart from the field they
//                             name, for a test's failure message
//   TextFit::LaidOutApart(root) the shown controls placed in root that reach
//                             past its edge or overlap one another (by more
//                             than a shared border)
//
// Header-only so that any test target can use it without linking more.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace TextFit {

struct Overflow {
    QString control; // class and object name path from the sweep's root
    QString text;
    QSize needed;    // the room the text takes
    QSize available; // the room the control gives it
};

// A window's object path, for messages: "WNDAbout/content/QLabel#title".
inline QString PathOf(const QWidget* w) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty()) {
            part += QLatin1Char('#') + p->objectName();
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// The text a control draws (mnemonic ampersands removed: "&&" is one "&").
inline QString ShownText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out.append(text.at(i));
    }
    return out;
}

// The size a text takes in a font: each line's advance, lines stacked by the
// font's line spacing (the last line's descent included).
inline QSize TextSize(const QFontMetrics& fm, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    const int height = fm.height() + fm.lineSpacing() * (static_cast<int>(lines.size()) - 1);
    return {width, height};
}

inline std::optional<Overflow> Judge(const QWidget* w, const QString& text, QSize needed, QSize available) {
    if (needed.width() <= available.width() && needed.height() <= available.height()) {
        return std::nullopt;
    }
    return Overflow{PathOf(w), text, needed, available};
}

inline std::optional<Overflow> MeasureLabel(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull()) {
        return std::nullopt;
    }
    const QMargins m = label->contentsMargins();
    const int margin = label->margin();
    int indent = label->indent();
    if (indent < 0) {
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    }
    const Qt::Alignment align = label->alignment();
    const bool indentsHorizontally = align & (Qt::AlignLeft | Qt::AlignRight);
    const bool indentsVertically = align & (Qt::AlignTop | Qt::AlignBottom);
    const QSize available(label->width() - m.left() - m.right() - 2 * margin - (indentsHorizontally ? indent : 0),
                          label->height() - m.top() - m.bottom() - 2 * margin - (indentsVertically ? indent : 0));
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needed;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap()) {
            doc.setTextWidth(available.width());
        }
        needed = QSize(static_cast<int>(std::ceil(doc.idealWidth())), static_cast<int>(std::ceil(doc.size().height())));
    } else if (label->wordWrap()) {
        const QRect r = label->fontMetrics().boundingRect(QRect(0, 0, std::max(1, available.width()), 1 << 20),
                                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        needed = r.size();
    } else {
        needed = TextSize(label->fontMetrics(), ShownText(text));
    }
    return Judge(label, text, needed, available);
}

inline std::optional<Overflow> MeasureButton(const QAbstractButton* button) {
    const QString text = button->text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault() || push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        if (push->isFlat()) {
            option.features |= QStyleOptionButton::Flat;
        }
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    QSize needed = TextSize(button->fontMetrics(), ShownText(text));
    if (!button->icon().isNull() && contents == QStyle::SE_PushButtonContents) {
        needed.rwidth() += button->iconSize().width() + 4;
    }
    return Judge(button, text, needed, room.size());
}

inline std::optional<Overflow> MeasureGroupBox(const QGroupBox* box) {
    const QString title = box->title();
    if (title.isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = title;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    option.textAlignment = box->alignment();
    // The label's place inside the box, cut to the box: the style sizes it to
    // the text, so what lies outside the box is what cannot be shown.
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect room = label.intersected(box->rect());
    const QSize needed = TextSize(box->fontMetrics(), ShownText(title));
    return Judge(box, title, needed, QSize(room.width(), std::max(room.height(), needed.height())));
}

inline std::optional<Overflow> MeasureToolBar(const QToolBar* bar) {
    QStringList captions;
    for (const QAction* action : bar->actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            captions << ShownText(action->text());
        }
    }
    // Along the bar only: across it the bar is as thick as its parent makes it.
    const bool across = bar->orientation() == Qt::Horizontal;
    const QSize needed = bar->sizeHint();
    return Judge(bar, captions.join(QStringLiteral(", ")),
                 QSize(across ? needed.width() : 0, across ? 0 : needed.height()),
                 QSize(across ? bar->width() : 0, across ? 0 : bar->height()));
}

inline std::optional<Overflow> Measure(const QWidget* w) {
    if (auto* bar = qobject_cast<const QToolBar*>(w)) {
        return MeasureToolBar(bar);
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return MeasureLabel(label);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
            qobject_cast<const QRadioButton*>(w)) {
            return MeasureButton(button);
        }
        return std::nullopt;
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        return MeasureGroupBox(box);
    }
    return std::nullopt;
}

// Every control under root that is shown (visible to the user: hidden panes and
// closed popups are left out), root included.
inline QList<Overflow> Sweep(const QWidget* root) {
    QList<Overflow> out;
    QList<const QWidget*> widgets{root};
    for (QWidget* child : root->findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* w : widgets) {
        if (w != root && (w->isWindow() || !w->isVisibleTo(root))) {
            continue;
        }
        if (w->width() <= 0 || w->height() <= 0) {
            continue;
        }
        if (auto o = Measure(w)) {
            out.append(*o);
        }
    }
    return out;
}

inline QString Describe(const QList<Overflow>& list) {
    QStringList lines;
    for (const Overflow& o : list) {
        lines << QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
                     .arg(o.control, o.text.left(80))
                     .arg(o.needed.width())
                     .arg(o.needed.height())
                     .arg(o.available.width())
                     .arg(o.available.height());
    }
    return lines.join(QLatin1Char('\n'));
}

// A caption is a label whose text ends in a colon; it names the field just to
// its right, or else the field that starts at its left edge below it. The
// caption above its field stays close to it (a label that grew while its field
// did not move leaves a gap), the caption beside it stays level with it.
constexpr int kMaxCaptionGap = 8;   // pixels between a caption and the field below
constexpr int kMaxCaptionShift = 4; // pixels between the middles of a caption and the field beside it

inline bool IsField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

inline QStringList CaptionGaps(const QWidget* root) {
    QList<const QLabel*> captions;
    QList<const QWidget*> fields;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(root) || w->width() <= 0 || w->height() <= 0) {
            continue;
        }
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            if (ShownText(label->text()).trimmed().endsWith(QLatin1Char(':'))) {
                captions << label;
            }
        } else if (IsField(w)) {
            fields << w;
        }
    }
    auto rectOf = [root](const QWidget* w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); };
    QStringList out;
    for (const QLabel* label : captions) {
        const QRect l = rectOf(label);
        const QWidget* below = nullptr;
        const QWidget* beside = nullptr;
        for (const QWidget* field : fields) {
            const QRect f = rectOf(field);
            if (std::abs(f.left() - l.left()) <= 4 && f.top() >= l.center().y() &&
                (!below || f.top() < rectOf(below).top())) {
                below = field;
            }
            if (f.left() >= l.right() - 2 && f.left() - l.right() <= 24 && f.top() <= l.bottom() &&
                f.bottom() >= l.top() && (!beside || f.left() < rectOf(beside).left())) {
                beside = field;
            }
        }
        if (beside) {
            // Beside a field of several lines the caption stands level with
            // its first line, beside a one-line field with its middle.
            const QRect f = rectOf(beside);
            const bool tall = f.height() > 2 * l.height();
            const int shift = tall ? std::abs(f.top() - l.top()) : std::abs(f.center().y() - l.center().y());
            if (shift > kMaxCaptionShift) {
                out << QStringLiteral("%1 \"%2\" sits %3 px off the middle of %4")
                           .arg(PathOf(label), label->text())
                           .arg(shift)
                           .arg(PathOf(beside));
            }
        } else if (below) {
            const QRect f = rectOf(below);
            // Only what lies between them in the caption's column counts.
            bool between = false;
            for (const QWidget* w : root->findChildren<QWidget*>()) {
                if (w == label || w == below || w->isWindow() || !w->isVisibleTo(root) ||
                    w->parentWidget() != label->parentWidget()) {
                    continue;
                }
                const QRect r = rectOf(w);
                between = between || (r.top() >= l.bottom() && r.bottom() <= f.top() && r.right() >= l.left() &&
                                      r.left() <= l.right());
            }
            const int gap = f.top() - l.bottom() - 1;
            if (!between && gap > kMaxCaptionGap) {
                out << QStringLiteral("%1 \"%2\" ends %3 px above %4")
                           .arg(PathOf(label), label->text())
                           .arg(gap)
                           .arg(PathOf(below));
            }
        }
    }
    return out;
}

inline QString RectText(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

inline QStringList LaidOutApart(const QWidget* root) {
    QList<const QWidget*> placed;
    for (const QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() && w->isVisibleTo(root) && w->width() > 0 && w->height() > 0) {
            placed << w;
        }
    }
    QStringList out;
    for (int i = 0; i < placed.size(); ++i) {
        const QRect a = placed[i]->geometry();
        if (!root->rect().contains(a)) {
            out << QStringLiteral("%1 at %2 reaches past %3")
                       .arg(PathOf(placed[i]), RectText(a), RectText(root->rect()));
        }
        for (int j = i + 1; j < placed.size(); ++j) {
            // Controls drawn as one (a list and the button bar under it) share
            // their one-pixel border.
            const QRect common = a.intersected(placed[j]->geometry());
            if (common.width() > 1 && common.height() > 1) {
                out << QStringLiteral("%1 at %2 overlaps %3 at %4")
                           .arg(PathOf(placed[i]), RectText(a), PathOf(placed[j]), RectText(placed[j]->geometry()));
            }
        }
    }
    return out;
}

} // namespace TextFit
