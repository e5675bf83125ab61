#include "widgets/base/Window.h"

#include "prefs/Preferences.h"
#include "widgets/base/MenuItem.h"
#include "widgets/base/ScreenPlacement.h"
#include "widgets/base/TextRoom.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
QList<Window*>& Registry() {
    static QList<Window*> r;
    return r;
}
quint64& LastSerial() {
    static quint64 serial = 0;
    return serial;
}
// Which of the keyboard and the pointer the user last used, as each input
// event reaches the program.
class LastInput : public QObject {
public:
    using QObject::QObject;
    bool keys = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            keys = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keys = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

// Watches from the first window on, for as long as the application lives.
LastInput* WatchedInput() {
    static QPointer<LastInput> input;
    if (!input && qApp) {
        input = new LastInput(qApp);
        qApp->installEventFilter(input);
    }
    return input;
}
} // namespace

QString Window::ShownTitle(const QWidget* window) {
    if (!window) {
        return QString();
    }
    // Qt's rule: in a run of markers, an odd count ends with the marker
    // itself; each pair stands for one "[*]" shown as it is.
    static const QString marker = QStringLiteral("[*]");
    const QString title = window->windowTitle();
    QString out;
    out.reserve(title.size());
    qsizetype at = 0;
    while (at < title.size()) {
        const qsizetype found = title.indexOf(marker, at);
        if (found < 0) {
            out += QStringView(title).mid(at);
            break;
        }
        out += QStringView(title).mid(at, found - at);
        qsizetype run = 0;
        for (at = found; title.mid(at, marker.size()) == marker; at += marker.size()) {
            ++run;
        }
        for (qsizetype pair = 0; pair < run / 2; ++pair) {
            out += marker;
        }
    }
    return out;
}

Window::Window(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    layout_->addWidget(content_, 1);
    content_->installEventFilter(this);
    serial_ = ++LastSerial();
    Registry().append(this);
    AddKeyboardSteps();
}

bool Window::KeyboardChose() {
    const LastInput* input = WatchedInput();
    return input && input->keys;
}

void Window::TakeKeyboardIfKeysChose() {
    if (KeyboardChose()) {
        TakeKeyboard();
    }
}

void Window::AddKeyboardSteps() {
    WatchedInput();
    // Window shortcuts: they work wherever the keyboard is in this window,
    // whether or not it carries the menu bar's.
    const auto step = [this](const QList<QKeySequence>& keys, bool forward) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, forward] {
            // Nothing runs beside a modal window.
            if (QApplication::activeModalWidget()) {
                return;
            }
            if (Window* next = NextForKeyboard(this, forward); next && next != this) {
                next->TakeKeyboard();
            }
        });
    };
    step({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft)}, true);
    step({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)}, false);
}

Window::~Window() {
    // The controls outlive this body (QWidget deletes them later): their
    // destroyed signals must not reach the placements any more.
    for (auto it = placements_.cbegin(); it != placements_.cend(); ++it) {
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
    }
    placements_.clear();
    Registry().removeAll(this);
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
    }
}

void Window::Place(QWidget* control, int left, int top, int width, int height, int locks) {
    if (control->parentWidget() != content_) {
        control->setParent(content_);
    }
    control->setGeometry(left, top, width, height);
    const QSize content = content_->size();
    Record(control, Placement{QRect(left, top, width, height), content, locks, control->geometry(), content});
}

void Window::Record(QWidget* control, const Placement& placement) {
    if (!placements_.contains(control)) {
        connect(control, &QObject::destroyed, this, [this, control] { placements_.remove(control); });
    }
    placements_.insert(control, placement);
}

void Window::SetTabOrder(std::initializer_list<QWidget*> controls) {
    QList<QPointer<QWidget>> order;
    for (QWidget* control : controls) {
        if (control) {
            order << control;
        }
    }
    tabOrders_ << order;
    ApplyTabOrders();
}

void Window::ApplyTabOrders() {
    // A control that hands the keyboard to a field of its own stands in the
    // chain for the field (Tab would otherwise reach the field where the
    // control was made); one that takes no focus is left out.
    const auto stop = [](QWidget* control) -> QWidget* {
        if (!control) {
            return nullptr;
        }
        if (control->focusPolicy() == Qt::NoFocus && control->focusProxy()) {
            control->setFocusPolicy(control->focusProxy()->focusPolicy());
        }
        return control->focusPolicy() != Qt::NoFocus ? control : nullptr;
    };
    for (const QList<QPointer<QWidget>>& order : std::as_const(tabOrders_)) {
        QWidget* previous = nullptr;
        for (QWidget* control : order) {
            if (QWidget* at = stop(control)) {
                if (previous) {
                    QWidget::setTabOrder(previous, at);
                }
                previous = at;
                // A control's own stops (a bar's grip) follow it.
                const QList<QWidget*> own =
                    at->focusProxy() ? QList<QWidget*>() : at->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                for (QWidget* child : own) {
                    if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy() && !order.contains(child)) {
                        QWidget::setTabOrder(previous, child);
                        previous = child;
                    }
                }
            }
        }
    }
}

void Window::SetLocks(QWidget* control, int locks) {
    auto it = placements_.find(control);
    if (it != placements_.end() && (resizing_ || control->geometry() == it->applied)) {
        // Where the locks last put it, or wherever it is while Resizing runs:
        // the place belongs to the content size the locks last saw, so the
        // resize under way still moves it.
        *it = Placement{control->geometry(), it->appliedContent, locks, control->geometry(), it->appliedContent};
        return;
    }
    const QSize content = content_->size();
    Record(control, Placement{control->geometry(), content, locks, control->geometry(), content});
}

int Window::Locks(QWidget* control) const {
    auto it = placements_.constFind(control);
    return it == placements_.constEnd() ? (LockLeft | LockTop) : it->locks;
}

void Window::ApplyLocks() {
    const QSize now = content_->size();
    // A control's own resize handling may place or drop controls: the loop
    // walks a copy of the list and looks each placement up afresh.
    const QList<QWidget*> controls = placements_.keys();
    for (QWidget* c : controls) {
        auto it = placements_.find(c);
        if (it == placements_.end()) {
            continue; // destroyed meanwhile
        }
        Placement& p = it.value();
        if (c->geometry() != p.applied) {
            // Moved or resized by its owner since the locks last placed it
            // (for the content size of then): the locks go on from there.
            p.rect = c->geometry();
            p.content = p.appliedContent;
        }
        int dx = now.width() - p.content.width();
        int dy = now.height() - p.content.height();
        int left = p.rect.left(), width = p.rect.width(), top = p.rect.top(), height = p.rect.height();
        bool l = p.locks & LockLeft, r = p.locks & LockRight, t = p.locks & LockTop, b = p.locks & LockBottom;
        if (l && r) {
            width = std::max(0, width + dx);
        } else if (r) {
            left += dx;
        } else if (!l) {
            left += dx / 2;
        }
        if (t && b) {
            height = std::max(0, height + dy);
        } else if (b) {
            top += dy;
        } else if (!t) {
            top += dy / 2;
        }
        c->setGeometry(left, top, width, height);
        // The control's own answer (its size limits) is what the next resize compares with.
        it = placements_.find(c);
        if (it != placements_.end()) {
            it->applied = c->geometry();
            it->appliedContent = now;
        }
    }
}

void Window::ShowMenuBar(bool show) {
    Application* app = Application::Instance();
    if (show && !menuBarWidget_ && app && app->GetMenuBar()) {
        menuBarWidget_ = app->GetMenuBar()->CreateWidget(this);
        layout_->setMenuBar(menuBarWidget_);
    } else if (!show && menuBarWidget_) {
        layout_->setMenuBar(nullptr);
        delete menuBarWidget_;
        menuBarWidget_ = nullptr;
    }
    CarryMenuShortcuts();
}

void Window::CarryMenuShortcuts() {
    // The shortcuts of every item work in this window even without a visible
    // bar (adding an action the window has already adds nothing). A modal
    // window carries Quit's alone: no other command may run beside it, but
    // the program may end from it as from the menu (Quit asks every window,
    // this one first, as the menu's Quit does). Carried again at each
    // showing, as the window may have become modal since the last.
    Application* app = Application::Instance();
    if (!app || !app->GetMenuBar()) {
        return;
    }
    const bool modal = windowModality() != Qt::NonModal;
    for (MenuItem* item : app->GetMenuBar()->AllItems()) {
        QAction* action = item->Action();
        if (!action || item->KeyboardShortcut().isEmpty()) {
            continue;
        }
        if (!modal || item->Name() == QLatin1String("FileQuit")) {
            addAction(action);
        } else {
            removeAction(action);
        }
    }
}

bool Window::HandleMenuCommand(const QString& name) {
    if (menuHandlers_.Has(name)) {
        return menuHandlers_.Call(name);
    }
    if (ClosedByCloseWindow && name == QLatin1String("FileClose")) {
        CloseWindowNow();
        return true;
    }
    return false;
}

bool Window::HasMenuHandler(const QString& name) const {
    return menuHandlers_.Has(name) || (ClosedByCloseWindow && name == QLatin1String("FileClose"));
}

namespace {
// Text the user only reads: not where the keyboard starts.
bool ReadOnlyText(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        return line->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return plain->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return text->isReadOnly();
    }
    return false;
}

// A field the user types into: its Return is its own, or its window's own
// handler's (a field that sends on Return), never the default button's.
bool TypedText(const QWidget* w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->isEditable();
    }
    const bool text = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                      qobject_cast<const QTextEdit*>(w);
    return text && !ReadOnlyText(w);
}

// Whether the key is Close Window's shortcut.
bool IsCloseWindowKey(const QKeyEvent* e) {
    const QKeySequence shortcut = Window::CloseWindowKey();
    return !shortcut.isEmpty() && shortcut == QKeySequence(e->keyCombination());
}
} // namespace

QKeySequence Window::CloseWindowKey() {
    Application* app = Application::Instance();
    if (!app || !app->GetMenuBar()) {
        return QKeySequence();
    }
    for (const MenuItem* item : app->GetMenuBar()->AllItems()) {
        if (item->Name() == QLatin1String("FileClose") && item->Action()) {
            return item->Action()->shortcut();
        }
    }
    return QKeySequence();
}

Window::PlaceKeys Window::PlaceKeys::Of(const QString& name) {
    return {name + QStringLiteral("_Left"), name + QStringLiteral("_Top"), name + QStringLiteral("_Width"),
            name + QStringLiteral("_Height")};
}

bool Window::StorePlace(const PlaceKeys& keys) const {
    if (!HasShown()) {
        return false;
    }
    Preferences::SetIntegerValue(keys.left, Left());
    Preferences::SetIntegerValue(keys.top, Top());
    if (!keys.width.isEmpty()) {
        Preferences::SetIntegerValue(keys.width, Width());
    }
    if (!keys.height.isEmpty()) {
        Preferences::SetIntegerValue(keys.height, Height());
    }
    return true;
}

bool Window::EscapeCloses() const {
    // Whatever Close Window closes: a modal window carries no menu shortcut
    // of it, and Close Window closes it unless it binds the command itself.
    return ClosedByCloseWindow && !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           (windowModality() == Qt::NonModal || !menuHandlers_.Has(QStringLiteral("FileClose")));
}

void Window::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && EscapeCloses()) {
        // The road of Close Window: a window's own handler of it, else closing.
        if (!HandleMenuCommand(QStringLiteral("FileClose"))) {
            CloseWindowNow();
        }
        e->accept();
        return;
    }
    const bool enter = (e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier) ||
                       (e->key() == Qt::Key_Enter && e->modifiers() == Qt::KeypadModifier);
    if (enter && !TypedText(focusWidget())) {
        // The focused push button, as a dialog's buttons take Return, else
        // the default one.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QWidget* button = focused && focused->isEnabled() && focused->window() == this ? focused : DefaultButton();
        if (auto* press = qobject_cast<QAbstractButton*>(button)) {
            press->click();
            e->accept();
            return;
        }
    }
    // A modal window carries Quit's shortcut alone (no other command may run
    // beside it); Close Window still closes it.
    if (windowModality() != Qt::NonModal && ClosedByCloseWindow && !menuHandlers_.Has(QStringLiteral("FileClose")) &&
        IsCloseWindowKey(e)) {
        CloseWindowNow();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

QWidget* Window::DefaultButton() const {
    const QList<QPushButton*> buttons = content_->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isDefault() && button->isVisibleTo(this) && button->isEnabled() && button->window() == this) {
            return button;
        }
    }
    return nullptr;
}

QWidget* Window::OpeningFocus() const {
    const auto starts = [this](const QWidget* w) {
        return w && w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) &&
               w->isEnabled() && !ReadOnlyText(w);
    };
    // The window's Tab chain, from the window itself round to it again.
    QWidget* first = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this && !first; w = w->nextInFocusChain()) {
        first = starts(w) ? w : nullptr;
    }
    // The chain is a ring: an order given here may start past the place the
    // ring is read from (its first control made after the others), and then
    // starts where it says.
    for (const QList<QPointer<QWidget>>& order : tabOrders_) {
        if (first && order.contains(first)) {
            const auto at = std::find_if(order.cbegin(), order.cend(),
                                         [&](const QPointer<QWidget>& c) { return starts(c.data()); });
            first = at != order.cend() ? at->data() : first;
            break;
        }
    }
    if (!first || qobject_cast<QPushButton*>(first)) {
        if (QWidget* button = DefaultButton()) {
            return button;
        }
    }
    return first;
}

void Window::GiveOpeningFocus() {
    if (focusGiven_) {
        return;
    }
    focusGiven_ = true;
    QWidget* chosen = focusWidget();
    if (chosen && chosen != this && isAncestorOf(chosen)) {
        return; // Open chose
    }
    if (QWidget* opening = OpeningFocus()) {
        opening->setFocus(Qt::OtherFocusReason);
    }
}

int Window::Left() const {
    return mapToGlobal(content_->pos()).x();
}
int Window::Top() const {
    return mapToGlobal(content_->pos()).y();
}

void Window::SetBounds(int left, int top, int width, int height) {
    SetSize(width, height);
    SetPosition(left, top);
}

QRect Window::ContentFrame() {
    // Lays the window out at its present size, as its layout does, so the
    // content's place is known even before the window first shows: the menu
    // bar on top, then the layout's rows (toolbars, the content).
    QRect rect(QPoint(0, 0), size());
    if (menuBarWidget_ && !menuBarWidget_->isHidden()) {
        int barHeight = menuBarWidget_->heightForWidth(rect.width());
        if (barHeight < 0) {
            barHeight = menuBarWidget_->sizeHint().height();
        }
        menuBarWidget_->setGeometry(0, 0, rect.width(), barHeight);
        rect.setTop(barHeight);
    }
    layout_->setGeometry(rect);
    return content_->geometry();
}

void Window::SetSize(int width, int height) {
    // Within the window's own limits, as a resize by the user is.
    width = std::clamp(width, MinWidth, std::max(MinWidth, MaxWidth));
    height = std::clamp(height, MinHeight, std::max(MinHeight, MaxHeight));
    const QRect content = ContentFrame();
    // Everything around the content (menu bar, toolbars) keeps its size.
    resize(width + (this->width() - content.width()), height + (this->height() - content.height()));
    ContentFrame();
    content_->resize(width, height);
}

void Window::SetPosition(int left, int top) {
    // Left() and Top() answer the content's corner; the frame goes where that
    // corner lands on the given point.
    const QPoint offset = ContentFrame().topLeft();
    setGeometry(left - offset.x(), top - offset.y(), width(), height());
}

void Window::ApplySizeLimits() {
    // Measured without laying the window out: a size asked for just before may
    // lie outside the old limits, and the window takes it once they change.
    int extraHeight = 0;
    if (menuBarWidget_ && !menuBarWidget_->isHidden()) {
        const int bar = menuBarWidget_->heightForWidth(width());
        extraHeight += bar < 0 ? menuBarWidget_->sizeHint().height() : bar;
    }
    for (int i = 0; i < layout_->count(); ++i) {
        QLayoutItem* item = layout_->itemAt(i);
        if (item->widget() != content_ && !item->isEmpty()) {
            extraHeight += item->sizeHint().height();
        }
    }
    const int extraWidth = 0;
    setMinimumSize(MinWidth + extraWidth, MinHeight + extraHeight);
    setMaximumSize(std::min(MaxWidth + extraWidth, QWIDGETSIZE_MAX),
                   std::min(MaxHeight + extraHeight, QWIDGETSIZE_MAX));
}

void Window::FitTexts() {
    QHash<QWidget*, QRect> before;
    for (auto it = placements_.cbegin(); it != placements_.cend(); ++it) {
        before.insert(it.key(), it.key()->geometry());
    }
    const QSize grow = TextRoom::Reflow(content_);
    if (grow.width() <= 0 && grow.height() <= 0) {
        return;
    }
    // The window grows next, and the locks move what is locked to the right
    // or bottom by as much: such a control ends at least that far along, or
    // where the reflow put it if that is further.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QWidget* control = it.key();
        const int locks = Locks(control);
        const QRect old = it.value();
        QRect now = control->geometry();
        if (locks & LockRight) {
            const int right = std::max(now.left() + now.width(), old.left() + old.width() + grow.width());
            if (locks & LockLeft) {
                now.setWidth(right - grow.width() - now.left());
            } else {
                now.moveLeft(right - grow.width() - now.width());
            }
        }
        if (locks & LockBottom) {
            const int bottom = std::max(now.top() + now.height(), old.top() + old.height() + grow.height());
            if (locks & LockTop) {
                now.setHeight(bottom - grow.height() - now.top());
            } else {
                now.moveTop(bottom - grow.height() - now.height());
            }
        }
        control->setGeometry(now);
    }
    // The size to take is measured before the new limits may resize the window.
    const QSize grown(Width() + grow.width(), Height() + grow.height());
    MinWidth = std::min(MinWidth + grow.width(), 32000);
    MinHeight = std::min(MinHeight + grow.height(), 32000);
    MaxWidth = std::min(MaxWidth + grow.width(), 32000);
    MaxHeight = std::min(MaxHeight + grow.height(), 32000);
    ApplySizeLimits();
    SetSize(grown.width(), grown.height());
}

void Window::ShowWindow() {
    if (!opened_) {
        opened_ = true;
        RaiseOpen();
    }
    if (!closing_) {
        // Opened from a sheet or a modal dialog (or while one holds the
        // program): in front of it, with the keyboard, which goes back to it
        // as this window closes.
        QWidget* modal = isVisible() ? nullptr : ScreenPlacement::ModalOpener(this);
        if (modal) {
            opener_ = modal;
        }
        // A palette shows above its owner and leaves the focus where it is.
        const bool palette = Frame == FrameFloating || Frame == FrameGlobalFloating;
        if (palette) {
            ScreenPlacement::PrepareFloating(this);
        } else if (modal && !parentWidget() && ScreenPlacement::BlockedBy(this)) {
            // A window of its own would be blocked by it (an application-modal
            // one): it belongs to the modal window while it shows, and is a
            // window of its own again once that closes.
            ScreenPlacement::GiveTo(this, modal);
        }
        show();
        raise();
        if (!palette || modal) {
            activateWindow();
        }
    }
}

void Window::TakeKeyboard() {
    if (closing_) {
        return;
    }
    if (!isVisible()) {
        ShowWindow();
    }
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

bool Window::MayClose(bool appQuitting) {
    return closing_ || !CancelClose(appQuitting);
}

bool Window::CloseWindowNow(bool appQuitting) {
    if (closing_) {
        return true;
    }
    if (!MayClose(appQuitting)) {
        return false;
    }
    CloseWindowWithoutAsking();
    return true;
}

void Window::CloseWindowWithoutAsking() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (!closed_) {
        closed_ = true;
        CloseWindow();
    }
    const bool hadKeyboard = isActiveWindow();
    hide();
    // Opened from a modal window: the keyboard goes back to it.
    if (QWidget* opener = opener_.data(); opener && hadKeyboard && opener->isVisible()) {
        opener->raise();
        opener->activateWindow();
    }
    Registry().removeAll(this);
    if (deletionHolds_ > 0) {
        deletionDue_ = true;
    } else {
        deleteLater();
    }
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
        app->WindowClosed(this);
    }
}

void Window::HoldDeletion(bool hold) {
    deletionHolds_ += hold ? 1 : -1;
    if (deletionHolds_ == 0 && deletionDue_) {
        deletionDue_ = false;
        deleteLater();
    }
}

void Window::closeEvent(QCloseEvent* e) {
    // The window manager's close button goes through the same road.
    e->ignore();
    closedByWindowManager_ = true;
    if (!CloseWindowNow(false)) {
        closedByWindowManager_ = false;
    }
}

bool Window::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        Registry().removeAll(this);
        Registry().prepend(this);
        Activate();
        if (Application* app = Application::Instance()) {
            app->InvalidateMenus();
        }
        break;
    case QEvent::WindowDeactivate:
        Deactivate();
        break;
    case QEvent::Show:
        if (!e->spontaneous()) {
            if (!fitted_) {
                fitted_ = true;
                // A window that grows for its texts as it first shows is
                // resized through the window system, which counts that as a
                // move of its own: it is still placed as one never moved (by
                // its owner), unless it had been moved before.
                const bool moved = testAttribute(Qt::WA_Moved);
                // The window's own limits hold from its first showing, also
                // where its texts need no more room.
                ApplySizeLimits();
                FitTexts();
                setAttribute(Qt::WA_Moved, moved);
            }
            ScreenPlacement::Place(this);
            placed_ = true;
            ApplyTabOrders();
            GiveOpeningFocus();
            CarryMenuShortcuts();
        }
        break;
    case QEvent::Move:
        ScreenPlacement::Moved(this);
        Moved();
        break;
    case QEvent::Resize:
        // Not before the first placing: until then the window stands where
        // it was made, and moving it from there would count as a position
        // of its own that placing then keeps.
        if (placed_) {
            ScreenPlacement::KeepOnScreen(this);
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool Window::eventFilter(QObject* watched, QEvent* e) {
    if (watched == content_ && e->type() == QEvent::Resize) {
        {
            const QScopedValueRollback<bool> during(resizing_, true);
            Resizing();
        }
        ApplyLocks();
        Resized();
    }
    return QWidget::eventFilter(watched, e);
}

QList<Window*> Window::AllWindows() {
    return Registry();
}

Window* Window::FrontWindow() {
    for (Window* w : Registry()) {
        if (w->isVisible() && !w->closing_) {
            return w;
        }
    }
    return nullptr;
}

QList<Window*> Window::KeyboardWindows() {
    QList<Window*> out;
    for (Window* w : Registry()) {
        if (w->isVisible() && !w->closing_ && w->isWindow() && w->windowModality() == Qt::NonModal &&
            !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && !w->isMinimized()) {
            out << w;
        }
    }
    std::sort(out.begin(), out.end(), [](const Window* a, const Window* b) { return a->serial_ < b->serial_; });
    return out;
}

Window* Window::NextForKeyboard(const Window* from, bool forward) {
    const QList<Window*> windows = KeyboardWindows();
    if (windows.isEmpty()) {
        return nullptr;
    }
    const auto it = std::find(windows.cbegin(), windows.cend(), from);
    if (it == windows.cend()) {
        return windows.first();
    }
    const qsizetype n = windows.size();
    return windows.at((std::distance(windows.cbegin(), it) + (forward ? 1 : n - 1)) % n);
}

void Window::Maximize() {
    if (this->screen()) {
        // The whole available area of the window's screen, frame included.
        setGeometry(ScreenPlacement::Zoomed(this));
    } else {
        showMaximized();
    }
}

void Window::Minimize() {
    showMinimized();
}
