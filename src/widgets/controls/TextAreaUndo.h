#pragma once
// A text area with an undo history of whole-text snapshots, taken 500 ms after
// the last change (TMRUndoTimer); no redo. While it has the focus it answers
// the Edit menu's Undo and Select All commands and the Speech commands. With
// MultiLine off it behaves as one line: Return or Enter raise Action (then
// KeyDown), and line ends arriving at the end of the text are dropped (Action
// once per line end). A contextual click shows the Edit context menu, Undo
// first. With spell checking on, misspelt words are underlined as the text
// changes, and a contextual click on one (or with one selected) offers its
// guesses, Ignore Spelling and Learn Spelling. Events: see UndoTextControl.

#include "widgets/controls/UndoTextControl.h"

#include <QPlainTextEdit>

class TextAreaUndo : public UndoTextControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TextAreaUndo(QWidget* parent = nullptr);
    ~TextAreaUndo() override;

    QString Text() const { return toPlainText(); }
    void SetText(const QString& t) { setPlainText(t); }
    // Off: the area behaves as a single line (see above). On by default.
    bool MultiLine = true;
    // The first line shown.
    int ScrollPosition() const;
    void SetScrollPosition(int line);
    // Spell checking as the user types, against a spell document of the
    // area's own (off by default).
    bool SpellChecking() const { return core_.SpellDocument() != 0; }
    void SetSpellChecking(bool on);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void LineEndsDropped() override { SetScrollPosition(0); }

private:
    // UndoTextCore::Access
    QString CurrentText() const override { return toPlainText(); }
    void AssignText(const QString& t) override { setPlainText(t); }
    int SelectionStart() const override { return textCursor().selectionStart(); }
    int SelectionLength() const override { return textCursor().selectionEnd() - textCursor().selectionStart(); }
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& t) override;
    bool IsReadOnly() const override { return isReadOnly(); }
    bool IsSecret() const override { return false; }
    void SpellingChanged() override;

    class SpellingHighlighter* highlighter_ = nullptr;
};
