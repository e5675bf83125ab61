#pragma once
// The application object of the run-time layer. Exactly one is registered; the
// program's App derives from it. It carries the menu bar, the menu handlers bound
// by item name, and the application events: Open, Activate, EnableMenuItems,
// CancelClose, Close and UnhandledException.
//
// Menu commands travel by item name: the item's own class first, then the focused
// control and its containers, then the front window, then the application object.
// Enabling is recomputed before a menu shows and whenever focus, the front window
// or the program's state changes (InvalidateMenus), so a disabled item never fires
// through its shortcut.

#include <QApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class MenuBar;
class MenuItem;
class QWidget;
class Window;

// Anything that takes menu commands: windows, and controls that bind handlers.
class MenuCommandTarget {
public:
    virtual ~MenuCommandTarget() = default;
    // Answers true when the command was handled.
    virtual bool HandleMenuCommand(const QString& name) = 0;
    // True when a handler for the name is bound here.
    virtual bool HasMenuHandler(const QString& name) const = 0;
    // Lets the target enable and check items before a menu shows.
    virtual void EnableMenuItems() {}
    // What the application calls: base classes that do work of their own before
    // their subclass's EnableMenuItems override this.
    virtual void RaiseEnableMenuItems() { EnableMenuItems(); }
};

// A name → handler table that windows and controls embed.
class MenuHandlerTable {
public:
    using Handler = std::function<bool()>;
    void Add(const QString& name, Handler h) { handlers_.insert(name, std::move(h)); }
    void Remove(const QString& name) { handlers_.remove(name); }
    bool Has(const QString& name) const { return handlers_.contains(name); }
    // Calls the handler; false when none is bound or it declined.
    bool Call(const QString& name) const {
        auto it = handlers_.constFind(name);
        return it != handlers_.constEnd() && it.value() && it.value()();
    }

private:
    QHash<QString, Handler> handlers_;
};

class Application : public QObject, public MenuCommandTarget {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // The registered application object, or nullptr.
    static Application* Instance();
    void Register();

    MenuBar* GetMenuBar() const { return menuBar_; }
    void SetMenuBar(MenuBar* bar);

    // Binds a menu handler by item name.
    void AddMenuHandler(const QString& name, MenuHandlerTable::Handler handler);

    // MenuCommandTarget
    bool HandleMenuCommand(const QString& name) override;
    bool HasMenuHandler(const QString& name) const override { return handlers_.Has(name); }

    // Runs a menu command by item name as if chosen; answers whether something
    // handled it. Disabled items do nothing.
    bool DoMenuCommand(const QString& name);
    // Recomputes enabling and check marks of every item now.
    void UpdateMenus();
    // Asks for UpdateMenus soon (state changed).
    void InvalidateMenus();

    // The targets a command travels through, innermost first (the focused
    // control and its containers, then the front window).
    QList<MenuCommandTarget*> CommandChain() const;

    // Application events.
    virtual void Open() {}
    virtual void Activate() {}
    virtual void EnableMenuItemsEvent() {}
    virtual bool CancelClose() { return false; }
    virtual void Close() {}
    virtual bool UnhandledException(std::exception_ptr) { return false; }

    // Quits: CancelClose of the application, then of every window, front to
    // back, may refuse. Every window is asked before any closes, so a refusal
    // anywhere leaves them all as they were. The event loop ends with the
    // exit code.
    void Quit(int exitCode = 0);
    // Raised by a window once it has closed (its CloseWindow has run).
    virtual void WindowClosed(Window* window) { Q_UNUSED(window); }
    // Ends the way Quit does, but nobody may refuse or ask (the system ends
    // the session, the terminal hung up): every event loop ends, then every
    // window closes and Close runs (in Run, once the loops have unwound).
    // Asked during Open, Open goes on to its end (it may look at EndRequested
    // to stop early).
    void End(int exitCode = 0);
    bool EndRequested() const { return endRequested_; }
    int ExitCode() const { return exitCode_; }
    // Runs Open once, then the event loop; answers the exit code. However
    // the event loop ends (Quit, End, a quit() from anywhere: the session
    // manager's), Close runs once before Run returns.
    int Run();
    bool IsQuitting() const { return quitting_; }
    // Whether Close has run.
    bool IsClosed() const { return closed_; }
    // Whether the end came without Quit (End, or a quit() from anywhere: the
    // session manager's), so that the windows closed without asking: nobody
    // may be there to answer a message now, and Close shows none.
    bool EndsWithoutAsking() const { return endsWithoutAsking_; }

private:
    void ConnectItem(MenuItem* item);
    void EndLoops(int exitCode);
    // The windows closed without asking, then Close; once.
    void CloseEverything();
    void OnTriggered(MenuItem* item);
    // Runs the item: its own action, else the command of its name.
    bool DoMenuItem(MenuItem* item);
    MenuBar* menuBar_ = nullptr;
    MenuHandlerTable handlers_;
    bool menusDirty_ = false;
    bool quitting_ = false;
    bool closed_ = false;
    bool endRequested_ = false;
    bool endsWithoutAsking_ = false;
    int exitCode_ = 0;
};

// The QApplication of the process: routes exceptions escaping event handlers to
// the unhandled-exception path and raises Activate on the application object.
class RuntimeApplication : public QApplication {
    Q_OBJECT
public:
    RuntimeApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
