/*
 * Gives a QLineEdit the snapshot history, with redo, by serving as the text access of core_. A
 * change outside an undo restarts the timer, and its "undoAction" message reaches core_.Tick
 * through sendMessage. Undo and redo keys are claimed in event, then carried out in keyPressEvent.
 * Line ends at the end of the text are stripped in HandleTextChanged, which sets the text again
 * and so re-enters itself under the stripping_ flag.
 */
#include "ui/controls/TextFieldUndo.h"

#include "runtime/gui/ListBox.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TextFieldUndo::TextFieldUndo(QWidget* parent) : QLineEdit(parent), core_(*this, true) {
    myUndoTimer = std::make_unique<TMRUndoTimer>(this);
    myUndoTimer->Stop();
    myUndoTimer->SetPeriod(500);
    // textChanged, unlike textEdited, also fires for text set by the program, so SetText starts
    // the timer too.
    connect(this, &QLineEdit::textChanged, this, [this] { HandleTextChanged(); });
}

TextFieldUndo::~TextFieldUndo() {
    // Cuts the timer's link to this object before any member is destroyed.
    if (myUndoTimer) {
        myUndoTimer->DropMessenger();
    }
}

void TextFieldUndo::OpenControl() {
    if (opened_) {
        return;
    }
    opened_ = true;
    // The history is reset before Open, so changes made by the Open handler count as edits after
    // the reset.
    ResetHistory();
    Open();
}

int TextFieldUndo::SelStart() const {
    // QLineEdit::selectionStart answers -1 when nothing is selected, so the caret position stands
    // in.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextFieldUndo::SetSelStart(int start) {
    setCursorPosition(start);
}

int TextFieldUndo::SelLength() const {
    return int(selectedText().size());
}

void TextFieldUndo::SetSelLength(int length) {
    SetSelection(SelStart(), length);
}

void TextFieldUndo::SetSelection(int start, int length) {
    start = std::clamp(start, 0, int(text().size()));
    // The length is limited by what is left after the clamped start: with 6 characters, start 4
    // and length 9 select 2.
    length = std::clamp(length, 0, int(text().size()) - start);
    if (length > 0) {
        setSelection(start, length);
    } else {
        // A length of zero means a bare caret, so the old selection goes before the caret is
        // placed.
        deselect();
        setCursorPosition(start);
    }
}

void TextFieldUndo::SetPassword(bool on) {
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    if (on) {
        // Cancels a snapshot still pending from the last change, while ClearHistory drops those
        // already taken. Turning the mode off brings nothing back.
        myUndoTimer->Stop();
        core_.ClearHistory();
    }
}

bool TextFieldUndo::sendMessage(const QString& message, const QVariant& value) {
    Q_UNUSED(value);
    if (message == QLatin1String("undoAction")) {
        core_.Tick();
    }
    return false;
}

void TextFieldUndo::HandleTextChanged() {
    if (!core_.Undoing()) {
        myUndoTimer->Restart();
    }
    if (stripping_) {
        return;
    }
    QString t = text();
    const int removed = UndoTextCore::StripTrailingLineEnds(t);
    // For "Bob" followed by one line end, removed is 1: the text becomes "Bob", the caret goes to
    // 3, Action runs once, then TextChange once. TextChange comes last, so its handler sees the
    // stripped text.
    if (removed > 0) {
        stripping_ = true;
        setText(t);
        stripping_ = false;
        SetSelection(int(t.size()), 0);
        for (int i = 0; i < removed; ++i) {
            Action();
        }
    }
    TextChange();
}

void TextFieldUndo::RaiseEnableMenuItems() {
    core_.EnableMenuItems();
    EnableMenuItems();
}

void TextFieldUndo::TextChange() {
    if (OnTextChange) {
        OnTextChange();
    }
}
void TextFieldUndo::EnableMenuItems() {
    if (OnEnableMenuItems) {
        OnEnableMenuItems();
    }
}
void TextFieldUndo::Open() {
    if (OnOpen) {
        OnOpen();
    }
}
bool TextFieldUndo::MouseDown(int x, int y) {
    return OnMouseDown ? OnMouseDown(x, y) : false;
}
bool TextFieldUndo::KeyDown(const QString& key) {
    return OnKeyDown ? OnKeyDown(key) : false;
}
void TextFieldUndo::GotFocus() {
    if (OnGotFocus) {
        OnGotFocus();
    }
}
void TextFieldUndo::LostFocus() {
    if (OnLostFocus) {
        OnLostFocus();
    }
}
void TextFieldUndo::Action() {
    if (OnAction) {
        OnAction();
    }
}

bool TextFieldUndo::event(QEvent* e) {
    // The field's own undo and redo give way to the snapshot history.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)) {
            // Once accepted, the key returns as an ordinary press for keyPressEvent.
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TextFieldUndo::showEvent(QShowEvent* e) {
    OpenControl();
    QLineEdit::showEvent(e);
}

void TextFieldUndo::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Undo)) {
        core_.UndoAction();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        core_.RedoAction();
        return;
    }
    // Return and Enter skip KeyDown, so the owner learns of them through Action alone; QLineEdit
    // still gets the key and can emit returnPressed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Action();
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (KeyDown(ListBox::KeyText(e))) {
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextFieldUndo::mousePressEvent(QMouseEvent* e) {
    const bool contextual = e->button() == Qt::RightButton;
    // A right click is not offered to MouseDown; its menu comes through contextMenuEvent. A click
    // that MouseDown takes never reaches QLineEdit, so the caret stays put.
    if (!contextual && MouseDown(int(e->position().x()), int(e->position().y()))) {
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TextFieldUndo::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    ShowPopup();
}

void TextFieldUndo::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    HasFocus = true;
    GotFocus();
}

void TextFieldUndo::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The context menu borrows the focus; its entries need the selection.
    if (e->reason() == Qt::PopupFocusReason) {
        return;
    }
    HasFocus = false;
    // The selection collapses to its start before LostFocus, whose handler then finds SelLength at
    // 0.
    if (hasSelectedText()) {
        SetSelection(SelStart(), 0);
    }
    LostFocus();
}
