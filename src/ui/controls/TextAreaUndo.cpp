/*
 * Joins a QPlainTextEdit to the undo core: the widget supplies text, selection and key presses,
 * and core_ keeps the history. Each text change outside an undo restarts the timer, whose
 * "undoAction" message comes back through sendMessage and makes the core tick. An undo writes its
 * text through the same widget, so HandleTextChanged has to tell such a change, and its own
 * stripping of line ends, from a real edit. Input handlers ask the owner first where it may take
 * the event, then fall back to Qt.
 */
#include "ui/controls/TextAreaUndo.h"

#include "runtime/gui/ListBox.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

TextAreaUndo::TextAreaUndo(QWidget* parent) : QPlainTextEdit(parent), core_(*this, false) {
    // Qt's built-in undo stack is switched off, or it would keep a second history beside the
    // snapshots.
    setUndoRedoEnabled(false);
    myUndoTimer = std::make_unique<TMRUndoTimer>(this);
    myUndoTimer->Stop();
    myUndoTimer->SetPeriod(500);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { HandleTextChanged(); });
}

TextAreaUndo::~TextAreaUndo() {
    // The body runs before members and bases are torn down, so the timer lets go of its messenger
    // while this object is still whole.
    if (myUndoTimer) {
        myUndoTimer->DropMessenger();
    }
}

void TextAreaUndo::OpenControl() {
    if (opened_) {
        return;
    }
    // Set before Open is raised, so a handler that shows the control cannot raise it again.
    opened_ = true;
    ResetHistory();
    Open();
}

int TextAreaUndo::SelStart() const {
    return textCursor().selectionStart();
}

int TextAreaUndo::SelLength() const {
    return textCursor().selectionEnd() - textCursor().selectionStart();
}

QString TextAreaUndo::SelText() const {
    // Cuts from toPlainText because QTextCursor::selectedText would give paragraph separators in
    // place of newlines.
    return toPlainText().mid(SelStart(), SelLength());
}

void TextAreaUndo::SetSelection(int start, int length) {
    const int size = int(toPlainText().size());
    // Out-of-range input is pulled in, not refused: in a text of 10, start 8 with length 5 selects
    // 2, and start 12 gives a bare caret at 10.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextAreaUndo::ReplaceSelection(const QString& t) {
    QTextCursor c = textCursor();
    c.insertText(t);
    setTextCursor(c);
}

int TextAreaUndo::ScrollPosition() const {
    return verticalScrollBar()->value();
}

void TextAreaUndo::SetScrollPosition(int line) {
    verticalScrollBar()->setValue(line);
}

bool TextAreaUndo::sendMessage(const QString& message, const QVariant& value) {
    Q_UNUSED(value);
    if (message == QLatin1String("undoAction")) {
        core_.Tick();
    }
    return false;
}

void TextAreaUndo::HandleTextChanged() {
    // Text put back by an undo also emits textChanged; restarting the timer for it would treat the
    // undo as a new edit.
    if (!core_.Undoing()) {
        myUndoTimer->Restart();
    }
    // setPlainText below re-enters this method; the outer call raises the events, once, for the
    // stripped text.
    if (stripping_) {
        return;
    }
    if (!MultiLine) {
        QString t = toPlainText();
        const int removed = UndoTextCore::StripTrailingLineEnds(t);
        if (removed > 0) {
            stripping_ = true;
            setPlainText(t);
            stripping_ = false;
            // setPlainText leaves the caret at the start, so it is moved back to the end before
            // the handlers run.
            SetSelection(int(t.size()), 0);
            SetScrollPosition(0);
            for (int i = 0; i < removed; ++i) {
                Action();
            }
        }
    }
    TextChange();
}

void TextAreaUndo::RaiseEnableMenuItems() {
    // The core goes first, so the owner's handler runs after its menu settings are made.
    core_.EnableMenuItems();
    EnableMenuItems();
}

void TextAreaUndo::TextChange() {
    if (OnTextChange) {
        OnTextChange();
    }
}
void TextAreaUndo::EnableMenuItems() {
    if (OnEnableMenuItems) {
        OnEnableMenuItems();
    }
}
void TextAreaUndo::Open() {
    if (OnOpen) {
        OnOpen();
    }
}
bool TextAreaUndo::MouseDown(int x, int y) {
    return OnMouseDown ? OnMouseDown(x, y) : false;
}
void TextAreaUndo::Action() {
    if (OnAction) {
        OnAction();
    }
}
bool TextAreaUndo::KeyDown(const QString& key) {
    return OnKeyDown ? OnKeyDown(key) : false;
}
void TextAreaUndo::GotFocus() {
    if (OnGotFocus) {
        OnGotFocus();
    }
}
void TextAreaUndo::LostFocus() {
    if (OnLostFocus) {
        OnLostFocus();
    }
}

bool TextAreaUndo::event(QEvent* e) {
    // Accepting the override makes Qt send the keys to keyPressEvent and not to a menu shortcut.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)) {
            e->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void TextAreaUndo::showEvent(QShowEvent* e) {
    OpenControl();
    QPlainTextEdit::showEvent(e);
}

void TextAreaUndo::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Undo)) {
        core_.UndoAction();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        return;
    }
    const bool lineEnd = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Action comes before KeyDown, which still sees the key in either mode.
    if (!MultiLine && lineEnd) {
        Action();
    }
    if (KeyDown(ListBox::KeyText(e))) {
        return;
    }
    // A single-line area takes no line end from the keyboard.
    if (!MultiLine && lineEnd) {
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TextAreaUndo::mousePressEvent(QMouseEvent* e) {
    const bool contextual = e->button() == Qt::RightButton;
    if (!contextual && MouseDown(int(e->position().x()), int(e->position().y()))) {
        return;
    }
    QPlainTextEdit::mousePressEvent(e);
}

void TextAreaUndo::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    ShowPopup();
}

void TextAreaUndo::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    HasFocus = true;
    GotFocus();
}

void TextAreaUndo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // While a popup holds the focus the area still counts as focused, and its selection stays for
    // the menu commands.
    if (e->reason() == Qt::PopupFocusReason) {
        return;
    }
    HasFocus = false;
    if (SelLength() > 0) {
        SetSelection(SelStart(), 0);
    }
    LostFocus();
}
