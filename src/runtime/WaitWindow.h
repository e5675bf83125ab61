#pragma once
// The window a wait of the main context shows (the database busy, db/
// DatabaseWait.h): what it says and what its buttons and keys do. The windows'
// library installs the presenter (widgets/base/DatabaseWaitWindow.h) as the
// application is made; without one nothing is shown, and the wait refuses the
// user's input all the same.
//
// The window is modal to the whole application while it shows, so no click or
// key reaches the windows behind it: what the user does meanwhile is refused,
// never applied once the wait is over.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace WaitWindow {

struct Request {
    QString title;
    QString message;     // the bold first line
    QString explanation; // what the program waits for, and until when
    QString cancelCaption;
    // Cancel, Escape and the window's close box.
    std::function<void()> cancel;
    // The Quit command's keys.
    std::function<void()> quit;
};

// The window on screen; destroying `window` takes it away. `handle` is the
// window system's window of it (a QWindow), for telling its own close from
// another window's.
struct Shown {
    std::unique_ptr<QObject> window;
    QPointer<QObject> handle;
};

using Presenter = std::function<Shown(const Request&)>;
void SetPresenter(Presenter presenter);
bool HasPresenter();
// Shows the window; an empty Shown without a presenter.
Shown Show(const Request& request);

// Whether an event of the user's is the Quit command's keys (a key press, or
// the check for a shortcut Qt makes before one). Installed with the
// presenter: a wait hears its Quit before its window shows too.
using QuitKeys = std::function<bool(const QEvent*)>;
void SetQuitKeys(QuitKeys keys);
bool IsQuitKeys(const QEvent* event);

} // namespace WaitWindow
