#include "widgets/base/ScreenPlacement.h"

#include "widgets/base/Window.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace ScreenPlacement {

namespace {

// Marks a window shown and not yet framed by the window manager.
constexpr const char* kFramePending = "qvFramePending";
// Where the window was placed as it showed (client coordinates).
constexpr const char* kPlacedAt = "qvPlacedAt";
// Marks a palette placed the first time, not yet framed: once framed, at its
// final size, it steps clear of the other panels again.
constexpr const char* kStepsAside = "qvStepsAside";

// The window manager's frame as last seen on any window: the best guess for
// a window not yet framed.
QMargins& LastFrameSeen() {
    static QMargins margins;
    return margins;
}

bool HasWindowSystem() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool IsToolWindow(const QWidget* w) {
    return (w->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

bool IsPalette(const QWidget* w) {
    const auto* window = qobject_cast<const Window*>(w);
    return IsToolWindow(w) ||
           (window && (window->Frame == Window::FrameFloating || window->Frame == Window::FrameGlobalFloating));
}

QMargins FrameOf(const QWidget* w) {
    if (const QWindow* handle = w->windowHandle(); handle && w->isVisible()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) {
            LastFrameSeen() = m;
            return m;
        }
    }
    return (w->windowFlags() & Qt::FramelessWindowHint) ? QMargins() : LastFrameSeen();
}

QScreen* ScreenFor(const QWidget* w, const QRect& client, const QWidget* owner) {
    QScreen* screen = nullptr;
    if (w->testAttribute(Qt::WA_Moved)) {
        screen = QGuiApplication::screenAt(client.center());
    }
    if (!screen && owner) {
        screen = QGuiApplication::screenAt(owner->frameGeometry().center());
    }
    if (!screen) {
        screen = QGuiApplication::screenAt(QCursor::pos());
    }
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The window manager frames a shown window soon after it is mapped, often
// without moving it (no move event then says so): the frame is looked for a
// few times a frame until it is known, for at most two seconds.
void WatchFraming(QWidget* window) {
    auto* timer = new QTimer(window);
    timer->setInterval(30);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, tries] {
        Moved(window);
        if (!window->property(kFramePending).toBool() || !window->isVisible() || ++*tries > 66) {
            timer->deleteLater();
            timer->stop();
        }
    });
    timer->start();
}

// The gap a palette that steps aside leaves to the one it clears.
constexpr int kPanelGap = 8;

// The frames of the palettes that show, but `window`'s own.
QList<QRect> OpenPanels(const QWidget* window) {
    QList<QRect> out;
    for (Window* w : Window::AllWindows()) {
        if (w != window && w->isVisible() && !w->IsClosing() && IsPalette(w)) {
            out << w->geometry().marginsAdded(FrameOf(w));
        }
    }
    return out;
}

} // namespace

QRect ClearOfPanels(const QRect& client, const QMargins& frame, const QRect& available, const QList<QRect>& panels) {
    const QMargins apart = frame + QMargins(kPanelGap, kPanelGap, kPanelGap, kPanelGap);
    const auto clear = [&](const QRect& c) {
        const QRect room = c.marginsAdded(apart);
        return std::none_of(panels.cbegin(), panels.cend(), [&](const QRect& p) { return p.intersects(room); });
    };
    if (clear(client)) {
        return client;
    }
    // The places beside each panel (right, left, below, above, or level with
    // its edge), in every pairing across panels, so a place clear of several
    // is among them.
    QList<int> lefts{client.left()};
    QList<int> tops{client.top()};
    for (const QRect& p : panels) {
        lefts << p.right() + 1 + apart.left() << p.left() - apart.right() - client.width() << p.left() + frame.left();
        tops << p.bottom() + 1 + apart.top() << p.top() - apart.bottom() - client.height() << p.top() + frame.top();
    }
    // The nearest clear place that lies whole on the area; else the nearest
    // clear one at all (fitting it on screen then may cover a panel again).
    for (const bool onArea : {true, false}) {
        std::optional<QRect> best;
        int bestDistance = 0;
        for (const int left : std::as_const(lefts)) {
            for (const int top : std::as_const(tops)) {
                const QRect candidate(QPoint(left, top), client.size());
                if ((onArea && !available.contains(candidate.marginsAdded(frame))) || !clear(candidate)) {
                    continue;
                }
                const int distance = (candidate.topLeft() - client.topLeft()).manhattanLength();
                if (!best || distance < bestDistance) {
                    best = candidate;
                    bestDistance = distance;
                }
            }
        }
        if (best) {
            return *best;
        }
    }
    return client;
}

QRect Fit(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum) {
    QRect out = client;
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    out.setWidth(std::max(std::min(out.width(), roomWidth), std::min(minimum.width(), out.width())));
    out.setHeight(std::max(std::min(out.height(), roomHeight), std::min(minimum.height(), out.height())));
    // Right and bottom edges first, then left and top, so a window larger than
    // the area keeps its title bar and left edge on screen.
    const int right = available.right() - frame.right();
    const int bottom = available.bottom() - frame.bottom();
    if (out.right() > right) {
        out.moveRight(right);
    }
    if (out.bottom() > bottom) {
        out.moveBottom(bottom);
    }
    if (out.left() - frame.left() < available.left()) {
        out.moveLeft(available.left() + frame.left());
    }
    if (out.top() - frame.top() < available.top()) {
        out.moveTop(available.top() + frame.top());
    }
    return out;
}

QWidget* Owner(const QWidget* window) {
    if (QWidget* parent = window->parentWidget()) {
        return parent->window();
    }
    const QWindow* handle = window->windowHandle();
    const QWindow* transient = handle ? handle->transientParent() : nullptr;
    if (transient) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == transient) {
                return w;
            }
        }
    }
    return nullptr;
}

QWidget* BlockedBy(const QWidget* window) {
    QWidget* modal = window ? QApplication::activeModalWidget() : nullptr;
    if (!modal) {
        return nullptr;
    }
    modal = modal->window();
    // A window of the modal one's own is never blocked by it.
    for (const QWidget* w = window; w; w = Owner(w)) {
        if (w == modal) {
            return nullptr;
        }
    }
    if (modal->windowModality() == Qt::ApplicationModal) {
        return modal;
    }
    // Window-modal: it blocks whatever shares an owner with it.
    for (const QWidget* w = window; w; w = Owner(w)) {
        for (const QWidget* m = Owner(modal); m; m = Owner(m)) {
            if (w == m) {
                return modal;
            }
        }
    }
    return nullptr;
}

QWidget* ModalOpener(const QWidget* opening) {
    if (!opening) {
        return nullptr;
    }
    QWidget* active = QApplication::activeWindow();
    if (active && active != opening && active->isVisible() && active->windowModality() != Qt::NonModal) {
        for (const QWidget* w = active; w; w = Owner(w)) {
            if (w == opening) {
                return nullptr; // opened from a window of its own
            }
        }
        return active;
    }
    return BlockedBy(opening);
}

namespace {

// Watches the modal window a window belongs to while it shows; as the modal
// window hides or goes, the window is given to the window it is to belong to
// then. A child of the window, so it goes with it.
class ModalOwnership : public QObject {
public:
    ModalOwnership(QWidget* window, QWidget* modal, QWidget* after)
        : QObject(window), window_(window), modal_(modal), after_(after) {
        setObjectName(QStringLiteral("qvModalOwnership"));
        modal->installEventFilter(this);
        connect(modal, &QObject::destroyed, this, [this] { GiveBack(); });
    }
    QWidget* Modal() const { return modal_.data(); }
    // The watchers of the window (a plain class: found by name).
    static QList<ModalOwnership*> Of(const QWidget* window) {
        QList<ModalOwnership*> out;
        for (QObject* o :
             window->findChildren<QObject*>(QStringLiteral("qvModalOwnership"), Qt::FindDirectChildrenOnly)) {
            if (auto* watcher = dynamic_cast<ModalOwnership*>(o)) {
                out << watcher;
            }
        }
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == modal_ && e->type() == QEvent::Hide) {
            // Once the hide is over: the modal window has left Qt's modal
            // stack then, and the keyboard has gone back to its window.
            QTimer::singleShot(0, this, [this] { GiveBack(); });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void GiveBack() {
        if (done_) {
            return;
        }
        if (modal_ && modal_->isVisible()) {
            return; // shown again before the turn came
        }
        done_ = true;
        QWidget* window = window_.data();
        QWindow* handle = window ? window->windowHandle() : nullptr;
        if (handle && (!modal_ || handle->transientParent() == modal_->windowHandle() || !handle->transientParent())) {
            // Its own document window while that shows, unless a modal window
            // blocks that one now (it belongs to that one then); else no
            // window's: an ordinary window of its own.
            QWidget* to = after_ && after_->isVisible() ? after_.data() : nullptr;
            if (QWidget* blocking = BlockedBy(to ? to : window)) {
                to = blocking != window ? blocking : to;
            }
            GiveTo(window, to);
        }
        deleteLater();
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> modal_;
    QPointer<QWidget> after_;
    bool done_ = false;
};

} // namespace

void GiveTo(QWidget* window, QWidget* owner, QWidget* after) {
    window->winId();
    QWindow* handle = window->windowHandle();
    if (!handle || (owner && owner->window() == window)) {
        return;
    }
    owner = owner ? owner->window() : nullptr;
    if (owner) {
        owner->winId();
    }
    QWindow* to = owner ? owner->windowHandle() : nullptr;
    for (ModalOwnership* old : ModalOwnership::Of(window)) {
        if (old->Modal() != owner) {
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    if (owner && owner->windowModality() != Qt::NonModal && ModalOwnership::Of(window).isEmpty()) {
        new ModalOwnership(window, owner, after ? after : Owner(owner));
    }
    if (handle->transientParent() == to) {
        return;
    }
    handle->setTransientParent(to);
    // The window manager reads whom a window belongs to as the window maps:
    // a shown one is mapped again, where it was, keeping the keyboard if it
    // had it.
    if (window->isVisible() && HasWindowSystem()) {
        const bool active = window->isActiveWindow();
        const QRect at = window->geometry();
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->hide();
        window->setGeometry(at);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        if (active) {
            window->raise();
            window->activateWindow();
        }
    }
}

void PrepareFloating(Window* palette, QWidget* owner) {
    if (!HasWindowSystem() || palette->isVisible()) {
        return;
    }
    if (!IsToolWindow(palette)) {
        palette->setWindowFlags((palette->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    }
    palette->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (QWidget* had = Owner(palette)) {
        QWidget* modal = BlockedBy(had);
        if (!modal) {
            return;
        }
        // The owner it had is blocked now: it belongs to the modal window,
        // which Qt would otherwise hold its input for, and to that owner
        // again once the modal window closes.
        GiveTo(palette, modal, had);
        return;
    }
    // Kept above the document window the user works in: the active one, else
    // the frontmost of ours that is not a palette itself.
    owner = owner ? owner->window() : QApplication::activeWindow();
    if (!owner || owner == palette || IsPalette(owner)) {
        owner = nullptr;
        for (Window* w : Window::AllWindows()) {
            if (w != palette && w->isVisible() && !w->IsClosing() && !IsPalette(w)) {
                owner = w;
                break;
            }
        }
    }
    // A palette opened from a sheet, or over a window one blocks, is the
    // modal window's: above it and not blocked by it.
    if (QWidget* modal = owner ? BlockedBy(owner) : ModalOpener(palette)) {
        owner = modal;
    }
    if (owner) {
        GiveTo(palette, owner);
    }
}

void Place(QWidget* window) {
    if (!window->isWindow()) {
        return;
    }
    const bool stored = window->testAttribute(Qt::WA_Moved);
    // A palette placed the first time goes where it covers no other.
    const bool stepsAside = !stored && IsPalette(window);
    if (!HasWindowSystem()) {
        // Nothing else is moved there: windows stay where they were made.
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (stepsAside && screen) {
            const QRect clear =
                ClearOfPanels(window->geometry(), FrameOf(window), screen->availableGeometry(), OpenPanels(window));
            if (clear != window->geometry()) {
                window->setGeometry(clear);
            }
        }
        return;
    }
    window->setProperty(kFramePending, true);
    WatchFraming(window);
    QRect client = window->geometry();
    QWidget* owner = Owner(window);
    if (!owner) {
        QWidget* active = QApplication::activeWindow();
        if (active && active != window && active->isVisible()) {
            owner = active;
        }
    }
    if (!owner) {
        // Another program has the keyboard (a version check answered while
        // the user works elsewhere): over the program's window in front.
        for (Window* w : Window::AllWindows()) {
            if (w != window && w->isVisible() && !w->IsClosing() && !IsPalette(w)) {
                owner = w;
                break;
            }
        }
    }
    if (!stored && owner) {
        client.moveCenter(owner->frameGeometry().center());
    }
    QScreen* screen = ScreenFor(window, client, owner);
    if (!screen) {
        return;
    }
    const QRect available = screen->availableGeometry();
    if (!stored && !owner) {
        client.moveCenter(available.center());
    }
    const QMargins frame = FrameOf(window);
    if (stepsAside) {
        client =
            ClearOfPanels(Fit(client, frame, available, window->minimumSize()), frame, available, OpenPanels(window));
    }
    const QRect fitted = Fit(client, frame, available, window->minimumSize());
    if (fitted != window->geometry() || !stored) {
        window->setGeometry(fitted);
    }
    window->setProperty(kPlacedAt, fitted.topLeft());
    window->setProperty(kStepsAside, stepsAside);
}

void Moved(QWidget* window) {
    if (!window->isWindow() || !window->property(kFramePending).toBool()) {
        return;
    }
    // While the window manager frames a window, the position the window
    // system reports may be a passing one (under load, the corner of the
    // screen before the frame stands where it was asked to): fitted from
    // there, the window would be moved to that corner for good. The framing
    // is fitted once the window is reported where it was placed (its client
    // area there, or its frame, as the window manager keeps the corner).
    const QWindow* handle = window->windowHandle();
    const QPoint placedAt = window->property(kPlacedAt).toPoint();
    if (handle && !handle->frameMargins().isNull() &&
        (window->geometry().topLeft() == placedAt || window->frameGeometry().topLeft() == placedAt)) {
        window->setProperty(kFramePending, false);
        if (window->property(kStepsAside).toBool()) {
            // Measured as it showed, the palette may have grown since (its
            // texts, its frame): placed again from its framed size.
            window->setProperty(kStepsAside, false);
            if (QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center())) {
                const QMargins frame = FrameOf(window);
                const QRect available = screen->availableGeometry();
                const QRect clear = Fit(ClearOfPanels(Fit(window->geometry(), frame, available, window->minimumSize()),
                                                      frame, available, OpenPanels(window)),
                                        frame, available, window->minimumSize());
                if (clear != window->geometry()) {
                    window->setGeometry(clear);
                }
            }
        }
        KeepOnScreen(window);
    }
}

void KeepOnScreen(QWidget* window) {
    static bool running = false;
    if (running || !HasWindowSystem() || !window->isWindow() || !window->isVisible() || window->isMaximized() ||
        window->isFullScreen()) {
        return;
    }
    running = true;
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) {
        screen = QGuiApplication::screenAt(frame.topLeft());
    }
    if (!screen) {
        screen = window->screen();
    }
    if (screen) {
        const QRect fitted =
            Fit(window->geometry(), FrameOf(window), screen->availableGeometry(), window->minimumSize());
        if (fitted != window->geometry()) {
            window->setGeometry(fitted);
        }
    }
    running = false;
}

QRect Zoomed(const QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) {
        return window->geometry();
    }
    const QRect available = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    const QRect room = available.marginsRemoved(frame);
    const QRect client(room.topLeft(), room.size().boundedTo(window->maximumSize()).expandedTo(window->minimumSize()));
    return Fit(client, frame, available, window->minimumSize());
}

} // namespace ScreenPlacement
