/*
 * Builds a modal form with one label and field per text option and writes the typed text back into
 * the caller's own option objects. ShowMe lays out the rows and runs the form; a field commits
 * when it loses the focus, found again by the option name in its tool-tip. OK commits the field
 * still being edited, lets CheckAnswers refuse, and only then sets OK and hides the window. Cancel
 * just hides it.
 */
#include "ui/windows/WNDAskWindow.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "runtime/Localization.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/cAppIcon.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
//: Title of the window that asks for named values.
QV_LOCALIZED(kAsk, "WNDAskWindow", "Ask")

constexpr int kFieldLeft = 114;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 82;
constexpr int kGap = 14;
constexpr int kButtonHeight = 20;
} // namespace

// Makes the fixed parts and a provisional height of 177, which ShowMe replaces once it knows the
// rows. Return and Escape go through click(), so they take the same path as the mouse.
WNDAskWindow::WNDAskWindow(QWidget* parent) : Window(parent, Qt::Dialog), parent_(parent) {
    SetTitle(kAsk());
    Frame = FrameMovableModal;
    ZoomIcon = false;
    SetSize(kWidth, 177);
    MinWidth = MaxWidth = kWidth;
    MinHeight = MaxHeight = 177;
    ApplySizeLimits();

    cAppIcon1 = new cAppIcon(Content());
    cAppIcon1->setFocusPolicy(Qt::NoFocus);
    Place(cAppIcon1, 20, 14, 64, 64);
    LblAbout = new QLabel(Content());
    LblAbout->setTextFormat(Qt::PlainText);
    LblAbout->setWordWrap(true);
    LblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = LblAbout->font();
    small.setPixelSize(11);
    LblAbout->setFont(small);
    Place(LblAbout, kFieldLeft, 14, 280, 60);

    // This hidden pair fills index 0 of both lists. ShowMe appends after it, so the first row is
    // index 1 and RowCount can subtract one.
    editFields_ << NewEditField();
    labels_ << NewLabel();

    BtnCancel = new QPushButton(kCommonStrings::kCancel(), Content());
    Place(BtnCancel, 220, 177 - 40, 80, kButtonHeight);
    BtOK = new QPushButton(kCommonStrings::kOK(), Content());
    BtOK->setDefault(true);
    Place(BtOK, 314, 177 - 40, 80, kButtonHeight);
    connect(BtOK, &QPushButton::clicked, this, [this] { BtOK_Action(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Action(); });

    auto* keys = new DialogKeys(this);
    keys->OnReturn = [this] {
        BtOK->click();
        return true;
    };
    keys->OnEscape = [this] {
        BtnCancel->click();
        return true;
    };
    keys_ = keys;
}

SpellCheckEditField* WNDAskWindow::NewEditField() {
    auto* field = new SpellCheckEditField(Content());
    DialogSupport::LimitText(field, -1, false, false);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setLineWrapMode(QTextEdit::NoWrap);
    Place(field, kFieldLeft, 86, 280, kRowHeight);
    field->hide();
    // The filter is what notices a field losing the focus; without it Tab or a click elsewhere
    // would commit nothing.
    field->installEventFilter(this);
    return field;
}

QLabel* WNDAskWindow::NewLabel() {
    auto* label = new QLabel(Content());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(label, 20, 86, kLabelWidth, kRowHeight);
    label->hide();
    return label;
}

// Commits on the way past and still hands the event to the base class, so the field gets its
// normal focus handling.
bool WNDAskWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* field = qobject_cast<SpellCheckEditField*>(watched); field && editFields_.contains(field)) {
            EditField1_LostFocus(field);
        }
    }
    return Window::eventFilter(watched, event);
}

// The about text as far as it fits the label's room, cut at a word with an
// ellipsis: a long text never moves the fields below it. The whole text is
// the label's tool-tip then.
QString WNDAskWindow::FittedAbout(const QString& text) const {
    const QFontMetrics fm = LblAbout->fontMetrics();
    // The rectangle is far taller than any real text, so the measured height is that of the whole
    // wrapped text and can be compared with the label's height.
    const QRect room(0, 0, LblAbout->width(), 1 << 20);
    auto fits = [&](const QString& shown) {
        return fm.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shown).height() <=
               LblAbout->height();
    };
    if (fits(text)) {
        return text;
    }
    const QChar ellipsis(0x2026);
    qsizetype shown = 0;
    // Tries ever longer cuts, each ending before a space, and keeps the last that fits together
    // with the ellipsis. For "Enter the address" it tries "Enter…", then "Enter the…". A text too
    // long and without a space becomes the ellipsis alone.
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        if (!fits(text.left(at) + ellipsis)) {
            break;
        }
        shown = at;
    }
    return text.left(shown) + ellipsis;
}

// Each row goes kGap below the previous block, starting from the about text at 14 with height 60.
// The first row is at 14 + 60 + 14 = 88 and the second at 88 + 22 + 14 = 124. Two rows give a
// height of 124 + 22 + 14 + 20 + 20 = 200, with the buttons at 160.
void WNDAskWindow::ShowMe(const QList<cAskOptionPtr>& options, const QString& title, const QString& aboutText) {
    SetTitle(title);
    const QString about = FittedAbout(aboutText);
    LblAbout->setText(about);
    LblAbout->setToolTip(about == aboutText ? QString() : aboutText);
    int cursorTop = 14;
    int cursorHeight = 60;
    for (const cAskOptionPtr& option : options) {
        // Null options are dropped here, so WindowObjects holds none and the lookups below can
        // dereference every entry.
        if (!option) {
            continue;
        }
        if (option->ObjectType == cAskOption::kTextField) {
            SpellCheckEditField* field = NewEditField();
            editFields_ << field;
            const int top = cursorTop + cursorHeight + kGap;
            Place(field, kFieldLeft, top, 280, kRowHeight);
            field->SetText(option->Value);
            field->show();
            keys_->Watch(field);
            QLabel* label = NewLabel();
            labels_ << label;
            label->setText(option->Label);
            Place(label, kFieldLeft - kLabelWidth - kGap, top, kLabelWidth, kRowHeight);
            label->show();
            DialogSupport::NameByCaption(label, field);
            // The tool-tip names the option and tells the commit which one.
            field->setToolTip(option->Name);
            cursorTop = top;
            cursorHeight = kRowHeight;
            // The hidden field counts too, so a size above 2 means there is an earlier row to
            // chain the Tab order from.
            if (editFields_.size() > 2) {
                setTabOrder(editFields_.at(editFields_.size() - 2), field);
            }
        }
        // Options of other kinds get no row but are kept, so GetNamedValue still finds their
        // value.
        WindowObjects << option;
    }
    const int height = cursorTop + cursorHeight + kGap + kButtonHeight + 20;
    // The constructor fixed both limits at 177, so they have to move along with the new height.
    MinHeight = MaxHeight = height;
    SetSize(kWidth, height);
    ApplySizeLimits();
    Place(BtOK, 314, height - kButtonHeight - 20, 80, kButtonHeight);
    Place(BtnCancel, 220, height - kButtonHeight - 20, 80, kButtonHeight);
    DialogSupport::RunSheet(this, parent_);
}

QString WNDAskWindow::GetNamedValue(const QString& name) const {
    for (const cAskOptionPtr& option : WindowObjects) {
        if (option->Name.compare(name, Qt::CaseInsensitive) == 0) {
            return option->Value;
        }
    }
    return QString();
}

// Writes to every option of that name, whereas GetNamedValue reads the first. If two rows share a
// name, the field committed last sets the value of both.
void WNDAskWindow::SetValueForObject(const QString& name, const QString& value) {
    for (const cAskOptionPtr& option : WindowObjects) {
        if (option->Name.compare(name, Qt::CaseInsensitive) == 0) {
            option->Value = value;
        }
    }
}

// The tool-tip is the lookup key here, so changing a field's tool-tip would cut it off from its
// option.
void WNDAskWindow::EditField1_LostFocus(SpellCheckEditField* field) {
    SetValueForObject(field->toolTip(), field->Text());
}

void WNDAskWindow::showEvent(QShowEvent* event) {
    Window::showEvent(event);
    // A window can be shown more than once; the flag keeps a later show from moving the focus and
    // selecting the text again.
    if (!focused_ && RowCount() > 0) {
        // Typing goes into the first field at once, over what it holds.
        focused_ = true;
        SpellCheckEditField* first = EditField1(1);
        first->setFocus(Qt::OtherFocusReason);
        first->selectAll();
    }
}

void WNDAskWindow::BtOK_Action() {
    // The field being edited commits its text when it loses the focus; in a
    // window that is not active no focus event comes, so commit it here too.
    auto* editing = qobject_cast<SpellCheckEditField*>(focusWidget());
    BtOK->setFocus();
    if (editing && editFields_.contains(editing)) {
        EditField1_LostFocus(editing);
    }
    if (CheckAnswers) {
        const QString why = CheckAnswers();
        if (!why.isEmpty()) {
            MGlobals::ShowNotice(why, this);
            // Back to the field, for another try.
            SpellCheckEditField* field = editing && editFields_.contains(editing) ? editing : EditField1(1);
            if (field) {
                field->setFocus(Qt::OtherFocusReason);
                field->selectAll();
            }
            return;
        }
    }
    // Set before hiding, because hiding is what lets ShowMe return to the caller that reads it.
    OK = true;
    hide();
}

// OK keeps its initial false. Text already committed by leaving a field stays in the options.
void WNDAskWindow::BtnCancel_Action() {
    hide();
}
