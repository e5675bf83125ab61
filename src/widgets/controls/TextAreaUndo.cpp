#include "widgets/controls/TextAreaUndo.h"

#include "runtime/gui/ListBox.h"

#include <QScrollBar>
#include <QTextCursor>

TextAreaUndo::TextAreaUndo(QWidget* parent) : UndoTextControl<QPlainTextEdit>(parent, false) {
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { HandleTextChanged(!MultiLine); });
}

void TextAreaUndo::SetSelection(int start, int length) {
    const int size = int(toPlainText().size());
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

void TextAreaUndo::keyPressEvent(QKeyEvent* e) {
    if (HandleUndoKeys(e)) {
        return;
    }
    const bool lineEnd = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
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
