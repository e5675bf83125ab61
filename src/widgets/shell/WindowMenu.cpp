/*
 * Keeps the Window menu in step with the open windows and carries out its commands. A
 * WindowMenuWindow adds a WindowMenuItem for itself as it opens; from then on the item's
 * EnableMenu refreshes its caption and check mark, or takes the item out once its window is gone.
 * The check marks are shared state: NextWindow finds its starting point by them, so it depends on
 * EnableMenu having run since the front window last changed. Zoom keeps its state in the window's
 * own fields. The rest works out screen positions, animates frame changes and adjusts controls by
 * their class.
 */
#include "widgets/shell/WindowMenu.h"

#include "runtime/RuntimeException.h"
#include "widgets/base/Application.h"
#include "widgets/shell/MenuAccessors.h"

#include <QAbstractAnimation>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolBar>

// ---------------------------------------------------------------- WindowMenuItem

WindowMenuItem::WindowMenuItem(Window* window) {
    if (!window) {
        // The menu bar's placeholder: no window, not appended by itself.
        return;
    }
    // The QPointer turns null by itself when the window is destroyed, which is what the later
    // tests of mWindow rely on.
    mWindow = window;
    hadWindow_ = true;
    SetName(QStringLiteral("WindowMenuItem"));
    SetText(window->ShownTitle());
    MenuItem* menu = WindowMenu();
    if (!menu) {
        throw NilObjectException(QStringLiteral("There is no Window menu."));
    }
    // Appending comes last, so when there is no Window menu the exception leaves no half-made item
    // in a menu.
    menu->Append(this);
}

void WindowMenuItem::ShowWindow() {
    if (!mWindow) {
        throw NilObjectException(QStringLiteral("The Window menu item has no window."));
    }
    mWindow->TakeKeyboard();
}

bool WindowMenuItem::ActionEvent() {
    ShowWindow();
    return true;
}

// Refreshes the item before the menu is used. The check mark goes to the first window in
// AllWindows() that is visible, not closing and not a palette, sheet or drawer, so with a palette
// in front the document window behind it is still the one marked.
void WindowMenuItem::EnableMenu() {
    if (!mWindow || mWindow->IsClosing()) {
        // The window is gone (or the item never had one): take the item out.
        if (MenuItem* parent = Parent()) {
            parent->Remove(this);
        }
        // The item is deleting itself inside its own method, so deletion waits for the event loop;
        // a plain delete would leave the caller holding a dead object.
        deleteLater();
        return;
    }
    SetText(mWindow->ShownTitle());
    SetEnabled(true);
    SetChecked(false);
    for (Window* w : Window::AllWindows()) {
        if (w->IsClosing() || !w->isVisible()) {
            continue;
        }
        const int f = w->Frame;
        if (f == Window::FrameFloating || f == Window::FrameGlobalFloating || f == Window::FrameSheet ||
            f == Window::FrameDrawer) {
            continue;
        }
        // Only the first eligible window counts. The loop ends here whether or not it is this
        // item's window, so the items of windows further back stay unchecked.
        SetChecked(w == mWindow.data());
        break;
    }
}

// ------------------------------------------------------------- WindowMenuManager

namespace WindowMenuManager {

namespace {
// The search takes in nested children, and a hidden toolbar does not count.
bool ToolbarVisible(Window* w) {
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
        if (bar->isVisible()) {
            return true;
        }
    }
    return false;
}
} // namespace

// A screen list supplied by the application context replaces the display's entirely. The main
// screen must come first: GatherWindows places windows on entry 0 and FindBestScreen falls back to
// index 0.
QList<ScreenInfo> Screens() {
    if (const auto& given = AppContext::Current().screens) {
        return given();
    }
    QList<ScreenInfo> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        out.append({primary->geometry(), primary->availableGeometry()});
    }
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary) {
            out.append({s->geometry(), s->availableGeometry()});
        }
    }
    return out;
}

void Add(Window* window) {
    if (!window) {
        throw NilObjectException(QStringLiteral("WindowMenuManager.Add was given no window."));
    }
    // The pointer is not kept here: the constructor puts the item into the menu, and EnableMenu
    // later removes and deletes it.
    new WindowMenuItem(window);
}

// Switches between the maximised frame and the remembered one. The cast also fails for a Window
// that is not a WindowMenuWindow, since only that class has the fields for the old bounds, so such
// a window throws just as null does.
void Zoom(Window* window) {
    auto* w = qobject_cast<WindowMenuWindow*>(window);
    if (!w) {
        throw NilObjectException(QStringLiteral("WindowMenuManager.Zoom was given no window."));
    }
    if (w->IsZoomed) {
        w->SetBounds(w->OldLeft, w->OldTop, w->OldWidth, w->OldHeight);
    } else {
        // The bounds have to be saved before Maximize() changes them, or the next Zoom would have
        // nothing to return to.
        w->OldLeft = w->Left();
        w->OldTop = w->Top();
        w->OldWidth = w->Width();
        w->OldHeight = w->Height();
        w->Maximize();
    }
    w->IsZoomed = !w->IsZoomed;
}

void Minimize(Window* window) {
    if (!window) {
        throw NilObjectException(QStringLiteral("WindowMenuManager.Minimize was given no window."));
    }
    // A window without a minimise button ignores the command silently; only a null window is an
    // error.
    if (window->MinimizeButton) {
        window->Minimize();
    }
}

void BringAllToFront() {
    QList<Window*> windows = Window::AllWindows();
    // The front window takes the keyboard first, so that the window manager
    // raises it before the rest are stacked.
    if (!windows.isEmpty() && !windows.first()->IsClosing()) {
        windows.first()->activateWindow();
    }
    // From the back of the list to the front, so the order is kept; the
    // palettes float over the document windows, as they do over their own.
    for (const bool palettes : {false, true}) {
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            Window* w = *it;
            const bool palette = w->Frame == Window::FrameFloating || w->Frame == Window::FrameGlobalFloating;
            if (w->IsClosing() || palette != palettes) {
                continue;
            }
            w->show();
            w->raise();
        }
    }
}

// Picks the screen that shows the widest part of the window, looking only at screens whose
// vertical span holds the window's top edge. With screens at 0 to 1920 and 1920 to 3840, a window
// at left 1800 and 400 wide overlaps them by 120 and 280, so the result is 1. If no screen
// qualifies, the result is 0.
int FindBestScreen(Window* window) {
    const QList<ScreenInfo> screens = Screens();
    if (screens.size() <= 1) {
        return 0;
    }
    int best = 0;
    int result = 0;
    // Counting down with a strict comparison means that on equal overlaps the higher index wins.
    for (int i = static_cast<int>(screens.size()) - 1; i >= 0; --i) {
        const QRect& s = screens[i].bounds;
        if (s.top() <= window->Top() && window->Top() < s.top() + s.height()) {
            int overlap =
                std::min(s.left() + s.width(), window->Left() + window->Width()) - std::max(s.left(), window->Left());
            if (overlap > best) {
                best = overlap;
                result = i;
            }
        }
    }
    return result;
}

void GatherWindows() {
    const QList<ScreenInfo> screens = Screens();
    if (screens.isEmpty()) {
        return;
    }
    // Centred in the main screen's available area, measured from its top-left
    // corner so that no window lands under a panel.
    const QRect a = screens.first().available;
    QList<Window*> windows = Window::AllWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        Window* w = *it;
        // A visible toolbar moves the window down: by the full 122 when it is taller than the
        // area, by half of that when it is centred. With 1000 available and a height of 600, the
        // offset is 200 without a toolbar and 261 with one.
        const int t = ToolbarVisible(w) ? 1 : 0;
        int top;
        if (a.height() < w->Height()) {
            top = a.top() + 122 * t;
        } else {
            top = a.top() + (a.height() - w->Height() + 122 * t) / 2;
        }
        int left;
        if (a.width() < w->Width()) {
            left = a.left();
        } else {
            left = a.left() + (a.width() - w->Width()) / 2;
        }
        w->SetPosition(left, top);
    }
}

// Brings forward the window whose item follows the checked one. If the checked item is the menu's
// last entry, the first window item is next. Nothing happens when no item is checked or when the
// following entry is not a window item.
void NextWindow() {
    MenuItem* menu = WindowMenu();
    if (!menu) {
        return;
    }
    WindowMenuItem* first = nullptr;
    WindowMenuItem* target = nullptr;
    for (int i = 0; i < menu->Count(); ++i) {
        auto* item = qobject_cast<WindowMenuItem*>(menu->Item(i));
        if (!item) {
            continue;
        }
        if (!first) {
            first = item;
        }
        if (item->Checked()) {
            if (i == menu->Count() - 1) {
                target = first;
            } else {
                target = qobject_cast<WindowMenuItem*>(menu->Item(i + 1));
            }
            break;
        }
    }
    // The window may have been destroyed since the menu was last refreshed, and ShowWindow() would
    // throw for it.
    if (target && target->GetWindow()) {
        target->ShowWindow();
    }
}

} // namespace WindowMenuManager

// -------------------------------------------------------------- WindowMenuWindow

WindowMenuWindow::WindowMenuWindow(QWidget* parent, Qt::WindowFlags flags) : Window(parent, flags) {
    // The handlers capture this window's pointer, so they must not be run after it is destroyed.
    AddMenuHandler(QStringLiteral("WindowMinimize"), [this] {
        WindowMenuManager::Minimize(this);
        return true;
    });
    AddMenuHandler(QStringLiteral("WindowZoom"), [this] {
        WindowMenuManager::Zoom(this);
        return true;
    });
    AddMenuHandler(QStringLiteral("WindowNextWindow"), [] {
        WindowMenuManager::NextWindow();
        return true;
    });
}

// IgnoreFromWindowMenu is read here, before Open(), so setting it later does not take out an item
// already added. Palettes, sheets and drawers get no item, which matches the frames EnableMenu
// passes over.
void WindowMenuWindow::RaiseOpen() {
    const bool keptOut =
        Frame == FrameFloating || Frame == FrameGlobalFloating || Frame == FrameSheet || Frame == FrameDrawer;
    if (!IgnoreFromWindowMenu && !keptOut && Application::Instance() && Application::Instance()->GetMenuBar()) {
        WindowMenuManager::Add(this);
    }
    Open();
}

void WindowMenuWindow::RaiseEnableMenuItems() {
    if (MenuItem* m = WindowMinimize()) {
        m->SetEnabled(MinimizeButton);
    }
    if (MenuItem* z = WindowZoom()) {
        z->SetEnabled(ZoomIcon);
    }
    // Runs after the defaults above, so the window's own code can still override them.
    EnableMenuItems();
}

int WindowMenuWindow::TopPlix() const {
    return Top();
}

// Shifts the origin by the growth on each side that must stay put. For a frame at left 200, top
// 100, sized 400 by 300 and growing to 500 by 340, anchor 3 gives left 100 and top 60, so the
// right edge stays at 600 and the bottom at 400. Anchors 4 to 7 split the growth across the other
// axis; an odd difference loses its half to integer division. Unknown anchors act like 0.
QRect WindowMenuWindow::SmoothResizeTarget(const QRect& frame, int newWidth, int newHeight, int anchor) {
    const int dw = newWidth - frame.width();
    const int dh = newHeight - frame.height();
    int left = frame.left();
    int top = frame.top();
    switch (anchor) {
    case 0:
        break;
    case 1:
        left -= dw;
        break;
    case 2:
        top -= dh;
        break;
    case 3:
        left -= dw;
        top -= dh;
        break;
    case 4:
        left -= dw / 2;
        break;
    case 5:
        top -= dh / 2;
        break;
    case 6:
        top -= dh;
        left -= dw / 2;
        break;
    case 7:
        left -= dw;
        top -= dh / 2;
        break;
    default:
        break;
    }
    return QRect(left, top, newWidth, newHeight);
}

void WindowMenuWindow::SmoothResize(int widthChange, int heightChange, int anchor) {
    const QRect frame(Left(), Top(), Width(), Height());
    const QRect target = SmoothResizeTarget(frame, Width() + widthChange, Height() + heightChange, anchor);
    SmoothMovementPlix(target.top(), target.left(), target.width(), target.height());
}

// Note the order: top comes before left here, while SetBounds takes left first. When animated, the
// call returns before the window has its new size, so reading Width() straight afterwards still
// gives an old value.
void WindowMenuWindow::SmoothMovementPlix(int newTop, int newLeft, int newWidth, int newHeight) {
    const bool animate = isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen");
    if (animate) {
        // Animate the outer frame; the final frame is set exactly afterwards.
        const QRect outer = geometry();
        // The property animates geometry(), whose values can differ from Left(), Top(), Width()
        // and Height(). Applying only the differences keeps whatever offset lies between the two.
        const QRect end(outer.left() + (newLeft - Left()), outer.top() + (newTop - Top()),
                        outer.width() + (newWidth - Width()), outer.height() + (newHeight - Height()));
        auto* anim = new QPropertyAnimation(this, "geometry", this);
        anim->setDuration(200);
        anim->setStartValue(outer);
        anim->setEndValue(end);
        // With the window as context object, the callback is dropped if the window is destroyed
        // during the animation.
        connect(anim, &QPropertyAnimation::finished, this, [this, newTop, newLeft, newWidth, newHeight] {
            SetBounds(newLeft, newTop, newWidth, newHeight);
            update();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    if (!isVisible() && !HasShown() && newLeft == Left() && newTop == Top()) {
        // A window that never showed has no place yet: it only takes its
        // size, and is placed (over its owner) as it first shows.
        SetSize(newWidth, newHeight);
        update();
        return;
    }
    SetBounds(newLeft, newTop, newWidth, newHeight);
    update();
}

// The adjustments are relative to the current position and size, so a second call on the same
// control mostly shifts it again. The editable combo box has to be tested before the plain one,
// because both match QComboBox.
void WindowMenuWindow::ProcessControl(QWidget* c) {
    if (!c) {
        return;
    }
    auto setTop = [c](int top) { c->move(c->x(), top); };
    auto setHeight = [c](int h) { c->resize(c->width(), h); };
    auto smallSystem = [c] {
        // A control without this property yields an empty string, which does not match.
        return c->property("TextFont").toString().compare("SmallSystem", Qt::CaseInsensitive) == 0;
    };
    auto setTextSize = [c](int px) {
        QFont f = c->font();
        f.setPixelSize(px);
        c->setFont(f);
    };
    if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->isEditable()) {
        setTop(c->y() + 1);
    } else if (qobject_cast<QPushButton*>(c)) {
        // A button of height 17 keeps its top and becomes 20 high; one of height 20 moves up 2 and
        // becomes 23.
        if (c->height() != 17) {
            setTop(c->y() - 2);
        }
        setHeight(c->height() + 3);
    } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c)) {
        // Height 19 becomes 20 in place, whereas 22 becomes 20 and moves down 1, keeping the field
        // centred on its old middle.
        if (c->height() == 19) {
            setHeight(20);
        } else {
            setHeight(c->height() - 2);
            setTop(c->y() + 1);
        }
    } else if (qobject_cast<QComboBox*>(c)) {
        if (smallSystem()) {
            setTop(c->y() - 2);
            setTextSize(11);
        } else {
            setTop(c->y() - 1);
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(c); box && box->title().isEmpty()) {
        setTop(c->y() - 7);
        setHeight(c->height() + 3);
    } else if (qobject_cast<QLabel*>(c)) {
        if (smallSystem()) {
            setTextSize(11);
        }
    }
    // This adds to the shift above: a button 20 high in an untitled group box moves up 2 and then
    // down 5, ending 3 lower.
    if (auto* parentBox = qobject_cast<QGroupBox*>(c->parentWidget()); parentBox && parentBox->title().isEmpty()) {
        setTop(c->y() + 5);
    }
}

// Binds the same three commands as the WindowMenuWindow constructor. The window must not be null
// and must outlive its handlers.
void WindowMenuManager::AddWindowMenuHandlers(WindowMenuWindow* window) {
    window->AddMenuHandler(QStringLiteral("WindowMinimize"), [window] {
        Minimize(window);
        return true;
    });
    window->AddMenuHandler(QStringLiteral("WindowZoom"), [window] {
        Zoom(window);
        return true;
    });
    window->AddMenuHandler(QStringLiteral("WindowNextWindow"), [] {
        NextWindow();
        return true;
    });
}
