#pragma once
// A text area with an undo history of whole-text snapshots, taken 500 ms after
// the last change (TMRUndoTimer); no redo. While it has the focus it answers
// the Edit menu's Undo and Select All commands and the Speech commands. With
// MultiLine off it behaves as one line: Return or Enter raise Action, and line
// ends arriving at the end of the text are dropped (Action once per line end).
// A contextual click shows the Edit context menu, Undo first.
//
// Events (virtual members; the default bodies call the owner's On... handler):
// TextChange, EnableMenuItems, Open, MouseDown (answer true to take the click),
// Action, KeyDown (answer true to consume the key), GotFocus, LostFocus.

#include "runtime/gui/Application.h"
#include "ui/controls/TMRUndoTimer.h"
#include "ui/controls/UndoTextCore.h"

#include <QPlainTextEdit>
#include <functional>
#include <memory>

class TextAreaUndo : public QPlainTextEdit,
                     public MenuCommandTarget,
                     public undoMessenger,
                     private UndoTextCore::Access {
    Q_OBJECT
public:
    explicit TextAreaUndo(QWidget* parent = nullptr);
    ~TextAreaUndo() override;

    // Raises Open once (done on the first show when nobody did it earlier).
    void OpenControl();

    QString Text() const { return toPlainText(); }
    void SetText(const QString& t) { setPlainText(t); }
    int SelStart() const;
    void SetSelStart(int start) { SetSelection(start, 0); }
    int SelLength() const;
    void SetSelLength(int length) { SetSelection(SelStart(), length); }
    QString SelText() const;
    void SetSelText(const QString& t) { ReplaceSelection(t); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    // Off: the area behaves as a single line (see above). On by default.
    bool MultiLine = true;
    // The first line shown.
    int ScrollPosition() const;
    void SetScrollPosition(int line);

    bool HasFocus = false;

    void ResetHistory() { core_.ResetHistory(); }
    void StyleReplace(const QString& search, const QString& replacement) { core_.StyleReplace(search, replacement); }
    void StyleReplaceAll(const QString& search, const QString& replacement) {
        core_.StyleReplaceAll(search, replacement);
    }
    void ShowPopup() { core_.ShowPopup(); }
    // undoMessenger: "undoAction" takes a snapshot; always answers false.
    bool sendMessage(const QString& message, const QVariant& value) override;

    const QStringList& UndoHistory() const { return core_.UndoHistory(); }
    TMRUndoTimer* UndoTimer() const { return myUndoTimer.get(); }

    // MenuCommandTarget
    bool HandleMenuCommand(const QString& name) override { return core_.HandleMenuCommand(name); }
    bool HasMenuHandler(const QString& name) const override { return core_.HasMenuHandler(name); }
    void RaiseEnableMenuItems() override;

    std::function<void()> OnTextChange, OnEnableMenuItems, OnOpen, OnAction, OnGotFocus, OnLostFocus;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<bool(const QString& key)> OnKeyDown;

protected:
    virtual void TextChange();
    void EnableMenuItems() override;
    virtual void Open();
    virtual bool MouseDown(int x, int y);
    virtual void Action();
    virtual bool KeyDown(const QString& key);
    virtual void GotFocus();
    virtual void LostFocus();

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
    QString CurrentText() const override { return toPlainText(); }
    void AssignText(const QString& t) override { setPlainText(t); }
    int SelectionStart() const override { return SelStart(); }
    int SelectionLength() const override { return SelLength(); }
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& t) override;
    bool IsReadOnly() const override { return isReadOnly(); }
    bool IsSecret() const override { return false; }

    UndoTextCore core_;
    std::unique_ptr<TMRUndoTimer> myUndoTimer;
    bool opened_ = false;
    bool stripping_ = false;
};
