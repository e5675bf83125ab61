#pragma once
// What the two undo text controls (TextFieldUndo, TextAreaUndo) share: the
// snapshot history, undo and redo, the trailing line-end rule, the search and
// replace through the selection, the Edit and Speech menu commands and the
// context menu. Each control reaches its text through the Access interface.
//
// History: whole-text snapshots, oldest first; the newest is the state the
// text is in. A snapshot is taken by the timer's tick when the text differs
// from the text at the previous tick (letter case counts). The history keeps at
// most kMaxSnapshots entries and kMaxBytes of text; the oldest go first. A
// password keeps no history at all, and is never spoken.

#include <QString>
#include <QStringList>

class UndoTextCore {
public:
    class Access {
    public:
        virtual ~Access() = default;
        virtual QString CurrentText() const = 0;
        virtual void AssignText(const QString& text) = 0;
        virtual int SelectionStart() const = 0;
        virtual int SelectionLength() const = 0;
        virtual void SetSelection(int start, int length) = 0;
        virtual void ReplaceSelection(const QString& text) = 0;
        virtual bool IsReadOnly() const = 0;
        virtual bool IsSecret() const = 0;
        // A word was ignored or learned: what marks misspelt words redraws.
        virtual void SpellingChanged() {}
    };

    static constexpr int kMaxSnapshots = 100;
    static constexpr qint64 kMaxBytes = 1 << 20;

    // keepsRedo: the field's flavour (redo history, no Undo in its context
    // menu); the area has neither.
    UndoTextCore(Access& access, bool keepsRedo);

    const QStringList& UndoHistory() const { return undoString; }
    const QStringList& RedoHistory() const { return redoString; }
    bool Undoing() const { return undoing_; }

    // Starts the history afresh from the current text.
    void ResetHistory();
    // The snapshot tick.
    void Tick();
    // Empties the redo history and appends the current text.
    void AddUndoAction();
    bool CanUndo() const;
    bool CanRedo() const;
    void UndoAction();
    void RedoAction();
    // Forgets every snapshot (a field that became a password field).
    void ClearHistory();

    // Removes every line end (CR LF, CR, LF) at the end of text; answers how
    // many were removed.
    static int StripTrailingLineEnds(QString& text);

    void StyleReplace(const QString& search, const QString& replacement);
    void StyleReplaceAll(const QString& search, const QString& replacement);
    void SelectAll();

    // Menu commands by item name.
    bool HasMenuHandler(const QString& name) const;
    bool HandleMenuCommand(const QString& name);
    void EnableMenuItems();
    void SpeakText();

    // The spell document of a control that checks spelling (SpellChecker);
    // 0, the default, checks nothing. With one, a misspelt word selected when
    // the context menu opens brings its guesses, Ignore and Learn into it.
    void SetSpellDocument(int tag) { spellTag_ = tag; }
    int SpellDocument() const { return spellTag_; }

    // The context menu: built, popped up at the mouse, the choice carried out.
    void ShowPopup();
    // Carries out a context-menu entry by its text.
    void RunContextEntry(const QString& text);

private:
    void Append(QStringList& list, const QString& text);
    void Trim(QStringList& list);
    void PutCursorAtEnd();

    Access& access_;
    bool keepsRedo_;
    QStringList undoString;
    QStringList redoString;
    QString sLastText;
    bool undoing_ = false;
    int spellTag_ = 0;
};
