#pragma once
// The base of every window. Controls sit at absolute positions inside Content();
// each may be locked to edges (LockLeft/Top/Right/Bottom), and the locks are
// applied whenever the window is resized: a control locked left and right
// stretches, one locked right only moves, and so on. A control its owner moves
// or resizes (a splitter drag, a pane shown or hidden) keeps its new place: the
// locks go on from there on the next resize.
//
// Events are virtual members: Open (once, before the window first shows),
// CancelClose (true refuses), CloseWindow (the Close event), Activate, Deactivate,
// Resizing (the content's size changed, the locks not applied yet), Resized,
// Moved, EnableMenuItems. Close() is safe from inside the window's own
// handlers: the object is destroyed later (deleteLater).
//
// Single-instance windows are reached through a static accessor (see
// SingleInstance below) that creates the window on first use.
//
// Keys every window answers the same way, unless a control takes them first:
// Escape closes a window as Close Window does (never the main window);
// Return presses the focused push button, else the default button; Ctrl+F6
// (Ctrl+` too) gives the keyboard to the next window the user works in,
// palettes included, and Ctrl+Shift+F6 to the one before. A window first
// shows with the keyboard on its opening control (OpeningFocus).

#include "widgets/base/Application.h"

#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <initializer_list>

class QMenuBar;
class QVBoxLayout;

class Window : public QWidget, public MenuCommandTarget {
    Q_OBJECT
public:
    enum Lock { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

    explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Window() override;

    // Where controls are placed.
    QWidget* Content() const { return content_; }

    // Places a control at an absolute position with its locks (relative to the
    // current content size; the locks keep the distances to the locked edges).
    void Place(QWidget* control, int left, int top, int width, int height, int locks = LockLeft | LockTop);
    // Gives a control new locks from its present place. In Resizing, and for a
    // control not moved since the locks last placed it, that place belongs to
    // the content size before the resize under way, which still moves it;
    // otherwise (its owner has just moved it) to the present content size.
    void SetLocks(QWidget* control, int locks);
    int Locks(QWidget* control) const;
    // Tab goes through the controls in the order given, from where the first
    // stands in the window's chain; null controls are left out. Kept and set
    // again each time the window shows, as controls that take the keyboard
    // only once shown (the drawn ones) are left out of the chain until then.
    void SetTabOrder(std::initializer_list<QWidget*> controls);

    // Shows the program's menu bar at the top of this window. A window without
    // it that is not modal carries the bar's shortcuts all the same from its
    // first showing (Close Window, Quit...), so they work while it has the
    // keyboard; a modal one carries Quit's alone, which asks every window as
    // the menu's Quit does, the modal one first.
    void ShowMenuBar(bool show);
    QMenuBar* MenuBarWidget() const { return menuBarWidget_; }

    // Content geometry in screen coordinates (as the program stores it).
    int Left() const;
    int Top() const;
    int Width() const { return content_->width(); }
    int Height() const { return content_->height(); }
    void SetBounds(int left, int top, int width, int height);
    void SetSize(int width, int height);
    void SetPosition(int left, int top);
    int MinWidth = 0, MinHeight = 0, MaxWidth = 32000, MaxHeight = 32000;
    void ApplySizeLimits();
    // Makes room for every caption that does not fit its control at the
    // present font (TextRoom): controls grow and move, and the window and its
    // size limits grow by as much, the locks kept. Runs by itself as the
    // window first shows; a window that shows other controls later (a pane)
    // calls it again.
    void FitTexts();

    // The frame kind, as the program numbers them: 0 document, 1 movable modal,
    // 2 modal, 3 floating, 7 global floating, 8 sheet, 10 drawer.
    enum FrameKind {
        FrameDocument = 0,
        FrameMovableModal = 1,
        FrameModal = 2,
        FrameFloating = 3,
        FrameGlobalFloating = 7,
        FrameSheet = 8,
        FrameDrawer = 10
    };
    int Frame = FrameDocument;
    bool MinimizeButton = true;
    // A screen reader is told the window is a dialog (as a stock QDialog is:
    // a window the user answers or sets things in and ends with its own
    // buttons) even while it does not hold the keyboard to itself.
    bool AccessibleDialog = false;
    bool ZoomIcon = true;
    void Maximize();
    void Minimize();

    // The title as set, with the "[*]" that marks where the frame shows
    // unsaved changes (Qt's modified marker); the frame applies the marker.
    QString Title() const { return windowTitle(); }
    void SetTitle(const QString& t) { setWindowTitle(t); }
    // A window's title as it is shown or read anywhere but in its frame (the
    // Window menu, a screen reader's name for a part of it, a painted header):
    // without the modified marker. "[*][*]" stands for a "[*]" of the title's
    // own, as it does in the frame.
    static QString ShownTitle(const QWidget* window);
    QString ShownTitle() const { return ShownTitle(this); }

    // Opens the window (raising Open the first time) and shows it. One
    // opened from a sheet or a modal dialog (the active window is modal), or
    // that one would block, belongs to that modal window while it shows: in
    // front of it, with the keyboard (a palette too), which goes back to the
    // modal window as this one closes.
    void ShowWindow();
    // Gives the window the keyboard: shows it when hidden, raises it and makes
    // it the active window. A palette, which never takes the keyboard as it
    // shows, takes it so too.
    void TakeKeyboard();
    // Whether the user's latest input was a key rather than a click: a
    // command runs while the key or the click that chose it is handled.
    static bool KeyboardChose();
    // A window the user opened by a command (a menu item, a button): where
    // the keyboard chose the command, the window takes the keyboard, a
    // palette too (which otherwise shows leaving the keyboard where it is).
    void TakeKeyboardIfKeysChose();
    // Closes: CancelClose may refuse (answers false then).
    bool CloseWindowNow(bool appQuitting = false);
    // Asks CancelClose without closing: true when the window may close (or
    // is closing already). A quit asks every window so before any closes.
    bool MayClose(bool appQuitting);
    // Closes as CloseWindowNow(true) does, without asking CancelClose: the
    // program ends and nobody may keep the window (the session ends).
    void CloseWindowWithoutAsking();
    bool IsClosing() const { return closing_; }
    // Closed (or asked to close) by the window manager's close button.
    bool ClosedByWindowManager() const { return closedByWindowManager_; }
    // While a caller runs the window modally (DialogSupport::RunSheet), a close
    // hides it but leaves it readable: its deletion waits until the hold ends,
    // and then until the caller is back in the event loop.
    void HoldDeletion(bool hold);
    bool IsOpened() const { return opened_; }
    // Whether the window was ever shown (placed on screen): its place and
    // size are the user's then.
    bool HasShown() const { return placed_; }
    // The preference keys a window's place is stored under; one that keeps
    // its position only leaves width and height empty.
    struct PlaceKeys {
        QString left, top, width, height;
        // "<name>_Left", "<name>_Top", "<name>_Width" and "<name>_Height".
        static PlaceKeys Of(const QString& name);
    };
    // Stores the window's place (Left, Top, Width, Height) in the
    // preferences, the way every window that comes back where it was keeps
    // it. A window that never showed has no place of the user's (it would
    // come back where it was made): nothing is stored then, and the answer
    // is false.
    bool StorePlace(const PlaceKeys& keys) const;

    // Menu handlers bound by item name. "FileClose" (Close Window) closes every
    // window that binds no handler of its own to it, unless it is one that the
    // command leaves open (ClosedByCloseWindow false: the main window).
    void AddMenuHandler(const QString& name, MenuHandlerTable::Handler handler) {
        menuHandlers_.Add(name, std::move(handler));
    }
    bool HandleMenuCommand(const QString& name) override;
    bool HasMenuHandler(const QString& name) const override;
    bool ClosedByCloseWindow = true;
    void EnableMenuItems() override {}

    // The key of Close Window (the menu bar's "FileClose" item), which
    // closes every window but the main one; empty without a menu bar.
    static QKeySequence CloseWindowKey();

    // Every open window, front to back.
    static QList<Window*> AllWindows();
    static Window* FrontWindow();
    // The windows the keyboard moves between (shown, not modal, not closing,
    // taking focus), in the order they were made: the main window first.
    static QList<Window*> KeyboardWindows();
    // The window after (before) the given one in KeyboardWindows, wrapping
    // around; the first when the given one is not among them; nullptr when
    // there is none.
    static Window* NextForKeyboard(const Window* from, bool forward);

protected:
    // Raised once, before the window first shows. Base classes that do work of
    // their own first override RaiseOpen and then call Open().
    virtual void RaiseOpen() { Open(); }
    virtual void Open() {}
    virtual bool CancelClose(bool appQuitting) {
        Q_UNUSED(appQuitting);
        return false;
    }
    virtual void CloseWindow() {}
    // Whether Escape closes the window now; Escape that no control took then
    // closes it as Close Window does. By default every window that Close
    // Window closes, modal ones included (closing a sheet is its Cancel); a
    // window whose work must not end by a stray key answers false while it
    // runs.
    virtual bool EscapeCloses() const;
    // The control that has the keyboard as the window first shows, unless
    // Open gave it to one: the first control of the Tab order the user works
    // with (read-only text is for reading, not a stop to start at); where that
    // is a push button and the window has a default button, the default
    // button. nullptr leaves the keyboard on the window itself.
    virtual QWidget* OpeningFocus() const;
    // The window's default push button, shown and enabled; nullptr if none.
    QWidget* DefaultButton() const;
    void keyPressEvent(QKeyEvent* e) override;
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Raised when the content's size changed, before the locks move the
    // controls (a window may change locks here); Resized follows.
    virtual void Resizing() {}
    virtual void Resized() {}
    virtual void Moved() {}

    bool event(QEvent* e) override;
    void CarryMenuShortcuts();
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Placement {
        QRect rect;    // where the locks measure from
        QSize content; // the content size that place belongs to
        int locks = LockLeft | LockTop;
        QRect applied;        // the control's geometry as last set here
        QSize appliedContent; // the content size it was set for
    };
    // Records a placement (and forgets it when the control is destroyed).
    void Record(QWidget* control, const Placement& placement);
    void ApplyLocks();
    // The content's frame within the window, laid out at the present size.
    QRect ContentFrame();
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QMenuBar* menuBarWidget_ = nullptr;
    QHash<QWidget*, Placement> placements_;
    bool resizing_ = false; // Resizing runs
    MenuHandlerTable menuHandlers_;
    bool opened_ = false;
    bool fitted_ = false; // FitTexts ran as the window first showed
    bool placed_ = false; // placed on screen as it first showed
    bool closing_ = false;
    bool closed_ = false;
    bool closedByWindowManager_ = false;
    bool focusGiven_ = false; // the opening focus was given as it first showed
    quint64 serial_ = 0;      // the order windows were made in
    void GiveOpeningFocus();
    void AddKeyboardSteps();
    QList<QList<QPointer<QWidget>>> tabOrders_;
    void ApplyTabOrders();
    int deletionHolds_ = 0;
    bool deletionDue_ = false;
    // The modal window it was opened from, given the keyboard back as it
    // closes.
    QPointer<QWidget> opener_;
};

// The accessor of a single-instance window, the one way a class keeps "its"
// window. A window counts as open from its creation until it starts closing;
// once closed (or closing) the next request makes a new one.
//   Get()         the open window; when none is open, a new one, shown.
//   Instance()    the open window; when none is open, a new one, not shown.
//   Get(setUp)    the open window; when none is open, a new one handed to
//                 setUp(W*) (show it, read its settings, open a companion
//                 window...). The new window is kept before setUp runs, so
//                 anything setUp triggers already finds it through Peek().
//   Exists(), Peek()  test without creating.
// A class whose constructor is private names SingleInstance<W> its friend.
// W is normally a Window; a plain widget (never "closing") works as well.
template <class W> class SingleInstance {
public:
    static W* Get() {
        return Get([](W* w) { w->ShowWindow(); });
    }
    static W* Instance() {
        return Get([](W*) {});
    }
    template <class SetUp> static W* Get(SetUp&& setUp) {
        QPointer<W>& p = Ptr();
        if (!IsOpen(p)) {
            p = new W();
            setUp(p.data());
        }
        return p.data();
    }
    static bool Exists() { return IsOpen(Ptr()); }
    static W* Peek() { return Exists() ? Ptr().data() : nullptr; }
    // The road of a menu item or a button into the window: one already shown
    // takes the keyboard; otherwise open(W*) opens it as it always opens, and
    // it takes the keyboard where the keyboard chose the command (a palette
    // opened by a click leaves the keyboard where it is).
    template <class OpenIt> static W* Reach(OpenIt&& open) {
        if (W* shown = Peek(); shown && shown->isVisible()) {
            shown->TakeKeyboard();
            return shown;
        }
        W* w = Get([](W*) {});
        open(w);
        if (QPointer<W> opened(w); opened && opened->isVisible()) {
            opened->TakeKeyboardIfKeysChose();
        }
        return w;
    }

private:
    static bool IsOpen(const QPointer<W>& p) {
        if constexpr (requires(const W& w) { w.IsClosing(); }) {
            return p && !p->IsClosing();
        } else {
            return !p.isNull();
        }
    }
    static QPointer<W>& Ptr() {
        static QPointer<W> p;
        return p;
    }
};
