/*
 * Fits QLineEdit to the shared undo control, with line ends handled as for a single line whatever
 * the settings, and drops the history when the field turns into a password field.
 */
#include "widgets/controls/TextFieldUndo.h"

#include "widgets/base/ListBox.h"

TextFieldUndo::TextFieldUndo(QWidget* parent) : UndoTextControl<QLineEdit>(parent, true) {
    connect(this, &QLineEdit::textChanged, this, [this] { HandleTextChanged(true); });
}

int TextFieldUndo::SelectionStart() const {
    // QLineEdit gives -1 as the selection start when nothing is selected, so the cursor position
    // stands for an empty selection.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextFieldUndo::SetSelection(int start, int length) {
    start = std::clamp(start, 0, int(text().size()));
    length = std::clamp(length, 0, int(text().size()) - start);
    if (length > 0) {
        setSelection(start, length);
    } else {
        deselect();
        setCursorPosition(start);
    }
}

void TextFieldUndo::SetPassword(bool on) {
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    if (on) {
        // The countdown stops before the history is cleared, so one begun earlier does not run on
        // into password mode.
        myUndoTimer->Stop();
        core_.ClearHistory();
    }
}

void TextFieldUndo::keyPressEvent(QKeyEvent* e) {
    if (HandleUndoKeys(e)) {
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Action();
        // QLineEdit still gets the key, so that it emits returnPressed.
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (KeyDown(ListBox::KeyText(e))) {
        return;
    }
    QLineEdit::keyPressEvent(e);
}
