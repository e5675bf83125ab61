#pragma once
// The widget side shared by the undo text controls: a Qt text widget (Base)
// with the snapshot history of UndoTextCore, its timer, the owner events, the
// menu commands, the context menu, focus handling, and the field's own undo
// keys given over to the snapshot history. TextFieldUndo and TextAreaUndo
// add the text access of their widget and their key and line-end rules.
//
// Events (virtual members; the default bodies call the owner's On... handler):
// TextChange, EnableMenuItems, Open, MouseDown (answer true to take the click),
// KeyDown (answer true to consume the key), GotFocus, LostFocus, Action.

#include "widgets/base/Application.h"
#include "widgets/controls/TMRUndoTimer.h"
#include "widgets/controls/UndoTextCore.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <memory>

template <class Base>
class UndoTextControl : public Base, public MenuCommandTarget, public undoMessenger, protected UndoTextCore::Access {
public:
    UndoTextControl(QWidget* parent, bool keepsRedo) : Base(parent), core_(*this, keepsRedo) {
        myUndoTimer = std::make_unique<TMRUndoTimer>(this);
        myUndoTimer->Stop();
        myUndoTimer->SetPeriod(500);
    }
    ~UndoTextControl() override { myUndoTimer->DropMessenger(); }

    // Raises Open once (done on the first show when nobody did it earlier).
    void OpenControl() {
        if (!opened_) {
            opened_ = true;
            ResetHistory();
            Open();
        }
    }

    int SelStart() const { return SelectionStart(); }
    void SetSelStart(int start) { SetSelection(start, 0); }
    int SelLength() const { return SelectionLength(); }
    void SetSelLength(int length) { SetSelection(SelStart(), length); }
    QString SelText() const { return CurrentText().mid(SelStart(), SelLength()); }
    void SetSelText(const QString& t) { ReplaceSelection(t); }
    bool ReadOnly() const { return this->isReadOnly(); }
    void SetReadOnly(bool on) { this->setReadOnly(on); }

    bool HasFocus = false;

    void ResetHistory() { core_.ResetHistory(); }
    void StyleReplace(const QString& search, const QString& replacement) { core_.StyleReplace(search, replacement); }
    void StyleReplaceAll(const QString& search, const QString& replacement) {
        core_.StyleReplaceAll(search, replacement);
    }
    void ShowPopup() { core_.ShowPopup(); }
    // undoMessenger: "undoAction" takes a snapshot; always answers false.
    bool sendMessage(const QString& message, const QVariant& value) override {
        Q_UNUSED(value);
        if (message == QLatin1String("undoAction")) {
            core_.Tick();
        }
        return false;
    }

    // The history, oldest first (tests and diagnostics).
    const QStringList& UndoHistory() const { return core_.UndoHistory(); }
    TMRUndoTimer* UndoTimer() const { return myUndoTimer.get(); }

    // MenuCommandTarget
    bool HandleMenuCommand(const QString& name) override { return core_.HandleMenuCommand(name); }
    bool HasMenuHandler(const QString& name) const override { return core_.HasMenuHandler(name); }
    void RaiseEnableMenuItems() override {
        core_.EnableMenuItems();
        EnableMenuItems();
    }

    std::function<void()> OnTextChange, OnEnableMenuItems, OnOpen, OnGotFocus, OnLostFocus, OnAction;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<bool(const QString& key)> OnKeyDown;

protected:
    virtual void TextChange() { Raise(OnTextChange); }
    void EnableMenuItems() override { Raise(OnEnableMenuItems); }
    virtual void Open() { Raise(OnOpen); }
    virtual bool MouseDown(int x, int y) { return OnMouseDown ? OnMouseDown(x, y) : false; }
    virtual bool KeyDown(const QString& key) { return OnKeyDown ? OnKeyDown(key) : false; }
    virtual void GotFocus() { Raise(OnGotFocus); }
    virtual void LostFocus() { Raise(OnLostFocus); }
    virtual void Action() { Raise(OnAction); }

    // The text changed: arms the snapshot timer (not while undoing) and, with
    // stripLineEnds, drops line ends at the end (one Action each).
    void HandleTextChanged(bool stripLineEnds) {
        if (!core_.Undoing()) {
            myUndoTimer->Restart();
        }
        if (stripping_) {
            return;
        }
        QString t = CurrentText();
        const int removed = stripLineEnds ? UndoTextCore::StripTrailingLineEnds(t) : 0;
        if (removed > 0) {
            stripping_ = true;
            AssignText(t);
            stripping_ = false;
            SetSelection(int(t.size()), 0);
            LineEndsDropped();
            for (int i = 0; i < removed; ++i) {
                Action();
            }
        }
        TextChange();
    }
    // After line ends were dropped from the end.
    virtual void LineEndsDropped() {}

    // The widget's own undo and redo keys run the snapshot history instead;
    // answers true when the key was one of them.
    bool HandleUndoKeys(QKeyEvent* e) {
        if (e->matches(QKeySequence::Undo)) {
            core_.UndoAction();
            return true;
        }
        if (e->matches(QKeySequence::Redo)) {
            core_.RedoAction();
            return true;
        }
        return false;
    }

    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)) {
                e->accept();
                return true;
            }
        }
        return Base::event(e);
    }
    void showEvent(QShowEvent* e) override {
        OpenControl();
        Base::showEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const bool contextual = e->button() == Qt::RightButton;
        if (!contextual && MouseDown(int(e->position().x()), int(e->position().y()))) {
            return;
        }
        Base::mousePressEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        e->accept();
        ShowPopup();
    }
    void focusInEvent(QFocusEvent* e) override {
        Base::focusInEvent(e);
        HasFocus = true;
        GotFocus();
    }
    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        // The context menu borrows the focus; its entries need the selection.
        if (e->reason() == Qt::PopupFocusReason) {
            return;
        }
        HasFocus = false;
        if (SelLength() > 0) {
            SetSelection(SelStart(), 0);
        }
        LostFocus();
    }

    UndoTextCore core_;
    std::unique_ptr<TMRUndoTimer> myUndoTimer;

private:
    template <class F> static void Raise(const F& f) {
        if (f) {
            f();
        }
    }
    bool opened_ = false;
    bool stripping_ = false;
};
