#pragma once
// A single-line text field with an undo and redo history of whole-text
// snapshots, taken 500 ms after the last change (TMRUndoTimer). While it has
// the focus it answers the Edit menu's Undo, Redo and Select All commands and
// the Speech commands; Return or Enter raise Action; a line end that arrives at
// the end of the text is dropped (Action once per line end); a contextual click
// shows the Edit context menu. A password field keeps no history, refuses
// Cut, Copy and speech.
//
// Events (virtual members; the default bodies call the owner's On... handler):
// TextChange, EnableMenuItems, Open, MouseDown (answer true to take the click),
// KeyDown (answer true to consume the key), GotFocus, LostFocus, Action.

#include "runtime/gui/Application.h"
#include "ui/controls/TMRUndoTimer.h"
#include "ui/controls/UndoTextCore.h"

#include <QLineEdit>
#include <functional>
#include <memory>

class TextFieldUndo : public QLineEdit, public MenuCommandTarget, public undoMessenger, private UndoTextCore::Access {
    Q_OBJECT
public:
    explicit TextFieldUndo(QWidget* parent = nullptr);
    ~TextFieldUndo() override;

    // Raises Open once (done on the first show when nobody did it earlier).
    void OpenControl();

    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const { return selectedText(); }
    void SetSelText(const QString& t) { insert(t); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    bool Password() const { return echoMode() == QLineEdit::Password; }
    // Turning Password on forgets the history.
    void SetPassword(bool on);

    bool HasFocus = false;

    void ResetHistory() { core_.ResetHistory(); }
    void AddUndoAction() { core_.AddUndoAction(); }
    void StyleReplace(const QString& search, const QString& replacement) { core_.StyleReplace(search, replacement); }
    void StyleReplaceAll(const QString& search, const QString& replacement) {
        core_.StyleReplaceAll(search, replacement);
    }
    void ShowPopup() { core_.ShowPopup(); }
    // undoMessenger: "undoAction" takes a snapshot; always answers false.
    bool sendMessage(const QString& message, const QVariant& value) override;

    // The histories, oldest first (tests and diagnostics).
    const QStringList& UndoHistory() const { return core_.UndoHistory(); }
    const QStringList& RedoHistory() const { return core_.RedoHistory(); }
    TMRUndoTimer* UndoTimer() const { return myUndoTimer.get(); }

    // MenuCommandTarget
    bool HandleMenuCommand(const QString& name) override { return core_.HandleMenuCommand(name); }
    bool HasMenuHandler(const QString& name) const override { return core_.HasMenuHandler(name); }
    void RaiseEnableMenuItems() override;

    std::function<void()> OnTextChange, OnEnableMenuItems, OnOpen, OnGotFocus, OnLostFocus, OnAction;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<bool(const QString& key)> OnKeyDown;

protected:
    virtual void TextChange();
    void EnableMenuItems() override;
    virtual void Open();
    virtual bool MouseDown(int x, int y);
    virtual bool KeyDown(const QString& key);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void Action();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void HandleTextChanged();
    // UndoTextCore::Access
    QString CurrentText() const override { return text(); }
    void AssignText(const QString& t) override { setText(t); }
    int SelectionStart() const override { return SelStart(); }
    int SelectionLength() const override { return SelLength(); }
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& t) override { insert(t); }
    bool IsReadOnly() const override { return isReadOnly(); }
    bool IsSecret() const override { return Password(); }

    UndoTextCore core_;
    std::unique_ptr<TMRUndoTimer> myUndoTimer;
    bool opened_ = false;
    bool stripping_ = false;
};
