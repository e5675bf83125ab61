#pragma once
// A single-line text field with an undo and redo history of whole-text
// snapshots, taken 500 ms after the last change (TMRUndoTimer). While it has
// the focus it answers the Edit menu's Undo, Redo and Select All commands and
// the Speech commands; Return or Enter raise Action (not KeyDown); a line end
// that arrives at the end of the text is dropped (Action once per line end); a
// contextual click shows the Edit context menu. A password field keeps no
// history and refuses Cut, Copy and speech. Events: see UndoTextControl.

#include "widgets/controls/UndoTextControl.h"

#include <QLineEdit>

class TextFieldUndo : public UndoTextControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TextFieldUndo(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    bool Password() const { return echoMode() == QLineEdit::Password; }
    // Turning Password on forgets the history.
    void SetPassword(bool on);

    void AddUndoAction() { core_.AddUndoAction(); }
    const QStringList& RedoHistory() const { return core_.RedoHistory(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // UndoTextCore::Access
    QString CurrentText() const override { return text(); }
    void AssignText(const QString& t) override { setText(t); }
    int SelectionStart() const override;
    int SelectionLength() const override { return int(selectedText().size()); }
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& t) override { insert(t); }
    bool IsReadOnly() const override { return isReadOnly(); }
    bool IsSecret() const override { return Password(); }
};
