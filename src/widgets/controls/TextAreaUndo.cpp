/*
 * Fits QPlainTextEdit to the shared undo control by giving it access to the text, selection and
 * scrolling. The spell document and the highlighter are made and dropped as a pair in
 * SetSpellChecking. Keys are offered to the undo handling first, then to KeyDown, and reach the
 * editor only when neither takes them.
 */
#include "widgets/controls/TextAreaUndo.h"

#include "runtime/SpellChecker.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/SpellingHighlighter.h"

#include <QScrollBar>
#include <QTextCursor>

TextAreaUndo::TextAreaUndo(QWidget* parent) : UndoTextControl<QPlainTextEdit>(parent, false) {
    // Qt's own history would otherwise run beside the snapshots.
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { HandleTextChanged(!MultiLine); });
}

TextAreaUndo::~TextAreaUndo() {
    // Runs while core_ and the text document still exist, so the highlighter and the spell
    // document can be given up in order.
    SetSpellChecking(false);
}

void TextAreaUndo::SetSpellChecking(bool on) {
    // Without this, switching on twice would open a second spell document and lose the tag of the
    // first.
    if (on == SpellChecking()) {
        return;
    }
    if (on) {
        core_.SetSpellDocument(SpellChecker::Shared().OpenDocument());
        highlighter_ = new SpellingHighlighter(document(), core_.SpellDocument());
        return;
    }
    // The highlighter goes first because it queries the checker with the tag that is closed below.
    delete highlighter_;
    highlighter_ = nullptr;
    SpellChecker::Shared().CloseDocument(core_.SpellDocument());
    core_.SetSpellDocument(0);
}

void TextAreaUndo::SpellingChanged() {
    if (highlighter_) {
        highlighter_->rehighlight();
    }
}

void TextAreaUndo::contextMenuEvent(QContextMenuEvent* e) {
    // A contextual click on a word with nothing selected takes that word, so
    // its spelling can be offered.
    if (SpellChecking() && !textCursor().hasSelection()) {
        QTextCursor word = cursorForPosition(e->pos());
        word.select(QTextCursor::WordUnderCursor);
        if (word.hasSelection()) {
            setTextCursor(word);
        }
    }
    UndoTextControl<QPlainTextEdit>::contextMenuEvent(e);
}

void TextAreaUndo::SetSelection(int start, int length) {
    const int size = int(toPlainText().size());
    // Out-of-range values are pulled in: in a text of 10 characters, start 8 with length 5 selects
    // the last 2.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextAreaUndo::ReplaceSelection(const QString& t) {
    QTextCursor c = textCursor();
    // insertText replaces what is selected, or inserts at the cursor when nothing is.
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
        // Action comes before KeyDown, and so is raised even when KeyDown then takes the key.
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
