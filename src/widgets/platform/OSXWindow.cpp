/*
 * Applies window attributes through Qt's flags, opacity and update calls, keeps the attribute
 * values for the getters and reports status in LastErrorCode. ShowDrawer finds or makes the
 * drawer's DrawerDock, which attaches the drawer to the window that owns it. From then on the dock
 * watches that window through an event filter and places the drawer anew at its moves and resizes.
 * Opening also sets Frame, which GetWindowParent reads to decide whether to look for a parent.
 */
#include "widgets/platform/OSXWindow.h"

#include "runtime/RuntimeException.h"
#include "widgets/platform/WindowSupport.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

int OSXWindow::FacingDefault = 0;
int OSXWindow::FacingTop = 1;
int OSXWindow::FacingBottom = 4;
int OSXWindow::FacingRight = 8;
int OSXWindow::FacingLeft = 2;

namespace {

// The dock compares against these constants, not the assignable Facing variables. Values are
// matched whole, not as bit flags: 3 (top and left together) matches no edge and falls back to the
// default one.
constexpr int kEdgeDefault = 0;
constexpr int kEdgeTop = 1;
constexpr int kEdgeLeft = 2;
constexpr int kEdgeBottom = 4;
constexpr int kEdgeRight = 8;

// The window a sheet or drawer was made for.
QWidget* OwnerWindow(QWidget* window) {
    QWidget* parent = window->parentWidget();
    // The parent may be a control inside a window, so its top-level window is taken.
    return parent ? parent->window() : nullptr;
}

// Keeps a drawer docked to an edge of its parent window: it follows the
// parent's moves and resizes and spans the parent's side.
class DrawerDock : public QObject {
public:
    explicit DrawerDock(Window* drawer) : QObject(drawer), drawer_(drawer) {}

    static DrawerDock* Of(Window* drawer) {
        for (QObject* child : drawer->children()) {
            // DrawerDock declares no Q_OBJECT, so qobject_cast cannot pick it out. Being a child
            // of the drawer, a dock is found again on later calls and destroyed with the drawer.
            if (auto* dock = dynamic_cast<DrawerDock*>(child)) {
                return dock;
            }
        }
        return new DrawerDock(drawer);
    }

    // open_ stays set after the drawer is hidden, so visibility must be tested as well.
    bool IsOpen() const { return open_ && drawer_->isVisible(); }
    void SetPreferredEdge(int edge) { preferred_ = edge; }
    // Where the drawer is attached, or would be while it is closed.
    int CurrentEdge() const { return IsOpen() ? current_ : Resolve(preferred_); }

    void Open(QWidget* parent, int edge) {
        current_ = Resolve(edge);
        open_ = true;
        // Moves the event filter to the new parent; with the filter left on the old one, the dock
        // would go on receiving that window's events.
        if (parent_ != parent) {
            if (parent_) {
                parent_->removeEventFilter(this);
            }
            parent_ = parent;
            parent_->installEventFilter(this);
        }
        // Read before the flags change, because setWindowFlags hides a visible window and it must
        // then be shown again.
        const bool wasVisible = drawer_->isVisible();
        // Clears the old window type bits before setting Qt::Tool; the other flags are kept.
        const Qt::WindowFlags flags =
            (drawer_->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::FramelessWindowHint;
        if (drawer_->windowFlags() != flags) {
            drawer_->setWindowFlags(flags);
        }
        drawer_->Frame = Window::FrameDrawer;
        Dock();
        if (wasVisible) {
            drawer_->show();
        } else {
            drawer_->ShowWindow();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent_ && open_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            Dock();
        }
        // The base class answers false, so the parent still handles its own move or resize.
        return QObject::eventFilter(watched, event);
    }

private:
    static int Resolve(int edge) {
        if (edge == kEdgeTop || edge == kEdgeLeft || edge == kEdgeBottom || edge == kEdgeRight) {
            return edge;
        }
        // Any other value, FacingDefault included, becomes the side where reading starts: left, or
        // right in a right-to-left layout.
        return QApplication::isRightToLeft() ? kEdgeRight : kEdgeLeft;
    }

    void Dock() {
        // The QPointer turns null when the parent is destroyed.
        if (!parent_) {
            return;
        }
        const QRect outer = parent_->frameGeometry();
        const QRect inner = parent_->geometry();
        // The drawer's own frame, if the window manager gives it one (known
        // once it is shown).
        const bool framed = drawer_->isVisible();
        const int extraW = framed ? drawer_->frameGeometry().width() - drawer_->Width() : 0;
        const int extraH = framed ? drawer_->frameGeometry().height() - drawer_->Height() : 0;
        switch (current_) {
        case kEdgeRight:
            // QRect::right() is the last column inside the rectangle, hence the + 1: a frame at
            // 100 that is 400 wide has right() 499, and the drawer starts at 500. bottom() works
            // the same way below.
            drawer_->SetBounds(outer.right() + 1, inner.top(), drawer_->Width(), inner.height());
            break;
        case kEdgeTop:
            drawer_->SetBounds(inner.left(), outer.top() - drawer_->Height() - extraH, inner.width(),
                               drawer_->Height());
            break;
        case kEdgeBottom:
            drawer_->SetBounds(inner.left(), outer.bottom() + 1, inner.width(), drawer_->Height());
            break;
        default:
            // Also serves kEdgeLeft. With the parent's frame at 300, a drawer 200 wide and 4 of
            // extra frame width, the drawer starts at 96.
            drawer_->SetBounds(outer.left() - drawer_->Width() - extraW, inner.top(), drawer_->Width(), inner.height());
            break;
        }
    }

    Window* drawer_;
    QPointer<QWidget> parent_;
    int preferred_ = kEdgeDefault;
    int current_ = kEdgeDefault;
    bool open_ = false;
};

} // namespace

OSXWindow::OSXWindow(QWidget* parent, Qt::WindowFlags flags) : Window(parent, flags) {}

OSXWindow::~OSXWindow() {
    // The placed controls go first, while the base class still keeps their
    // placements (it forgets each one as the control is destroyed).
    qDeleteAll(Content()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void OSXWindow::SetTransparency(float value) {
    setWindowOpacity(value);
    LastErrorCode = 0;
    // Keeps the value as given, while Qt limits the opacity to 0.0 to 1.0: after 1.5 the window is
    // opaque and Transparency() answers 1.5.
    mTransparency = value;
}

void OSXWindow::SetHideTitleBar(bool value) {
    // Despite its name, the field is true when the title bar is hidden.
    mHasTitleBar = value;
    WindowSupport::ChangeWindowFlag(this, Qt::FramelessWindowHint, value);
    LastErrorCode = 0;
}

void OSXWindow::SetIsMetalWindow(bool value) {
    // The desktop has no metal look: the choice is kept and answered.
    mIsMetalWindow = value;
    LastErrorCode = 0;
}

void OSXWindow::SetIsUnified(bool value) {
    // Nor a separate unified title-and-toolbar look.
    misUnified = value;
    LastErrorCode = 0;
}

void OSXWindow::SetHasShadow(bool value) {
    mHasShadow = value;
    // The Qt flag means "no shadow", so the value is inverted.
    WindowSupport::ChangeWindowFlag(this, Qt::NoDropShadowWindowHint, !value);
    LastErrorCode = 0;
}

void OSXWindow::SetIncludeInWindowMenu(bool value) {
    // The program's own Window menu decides by its own rules; this is kept.
    mIncludeInWindowMenu = value;
    LastErrorCode = 0;
}

void OSXWindow::SetAlternateTitle(const QString& text) {
    setWindowIconText(text);
    LastErrorCode = 0;
}

Window* OSXWindow::GetWindowParent() {
    QWidget* parent = nullptr;
    if (Frame == FrameDrawer) {
        parent = OwnerWindow(this);
    } else if (Frame == FrameSheet) {
        parent = OwnerWindow(this);
        LastErrorCode = parent ? 0 : kParamErr;
        if (!parent) {
            return nullptr;
        }
    } else {
        return nullptr;
    }
    const QList<Window*> windows = Window::AllWindows();
    for (Window* w : windows) {
        // Comparing against the open windows yields a Window pointer without a cast and rejects a
        // parent that is not in the list.
        if (w == parent) {
            return w;
        }
    }
    return nullptr;
}

void OSXWindow::ShowDrawer(Window* drawer, int edge) {
    if (!drawer) {
        throw NilObjectException(QStringLiteral("OSXWindow.ShowDrawer was given no drawer."));
    }
    DrawerDock* dock = DrawerDock::Of(drawer);
    // Must come before CurrentEdge() below, which resolves the preferred edge while the drawer is
    // closed.
    dock->SetPreferredEdge(edge);
    LastErrorCode = 0;
    if (dock->CurrentEdge() != edge) {
        QApplication::beep();
    }
    QWidget* parent = OwnerWindow(drawer);
    if (!parent) {
        LastErrorCode = kParamErr;
        return;
    }
    // A drawer that is already open stays on its edge; the new edge is only recorded as preferred.
    if (!dock->IsOpen()) {
        dock->Open(parent, edge);
    }
    LastErrorCode = 0;
}

void OSXWindow::DisableScreenUpdates() {
    setUpdatesEnabled(false);
    LastErrorCode = 0;
}

void OSXWindow::EnableScreenUpdates() {
    // Qt also schedules a repaint here, so changes made during the pause appear without a separate
    // update().
    setUpdatesEnabled(true);
    LastErrorCode = 0;
}

void OSXWindow::InvalidateShadow() {
    update();
    LastErrorCode = 0;
}

void OSXWindow::ReshapeCustomWindow() {
    update();
    LastErrorCode = 0;
}
