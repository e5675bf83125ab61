/*
 * Wraps a line edit with two icon actions and turns what happens inside it into the owner's
 * events. The constructor only starts watching the enclosing window; when that window shows, the
 * control opens, Open makes the line edit, and until then the guarded setters drop what they are
 * given. Signals and an event filter on the line edit lead to the virtual handlers, which call the
 * owner's callbacks. Once the window hides while closing, closed_ stops those signal and filter
 * paths.
 */
#include "widgets/platform/HISearchField.h"

#include "runtime/Localization.h"
#include "widgets/base/Application.h"
#include "widgets/base/Window.h"
#include "widgets/platform/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace {

QV_LOCALIZED(kSearchOptions, "HISearchField", "Search Options")
QV_LOCALIZED(kClearSearch, "HISearchField", "Clear Search")

// The magnifier, with the arrow that tells a menu is there.
QIcon SearchGlyph(bool withArrow) {
    const QColor ink(100, 100, 100);
    // Drawn at twice the size, sharp on high-density screens too.
    QPixmap pixmap(withArrow ? 44 : 32, 32);
    // From here on coordinates count in units of two pixels: 32 pixels make 16 units, and the
    // wider 44 make 22, room for the arrow that spans 15 to 21.
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6));
    p.drawEllipse(QRectF(2.5, 2.5, 7.5, 7.5));
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.0, 13.0));
    if (withArrow) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(15.0, 7.0), QPointF(21.0, 7.0), QPointF(18.0, 10.5)}));
    }
    return QIcon(pixmap);
}

// The clear button: a white cross on a grey disc. Drawn here, not taken from
// the style: the style looks it up in the desktop's icon theme, which reads
// the theme's folders on the window's first show (a third of the start-up).
QIcon ClearGlyph() {
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(QRectF(1.5, 1.5, 13.0, 13.0));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return QIcon(pixmap);
}

// A 16-bit value as the selection record keeps it.
int Low16(int value) {
    // Wraps as a signed 16-bit number: 65537 becomes 1 and 40000 becomes -25536, which
    // ApplySelection then raises to 0.
    return static_cast<qint16>(static_cast<quint16>(value & 0xFFFF));
}

// Focus changes the user makes, not those of pop-ups and window switches.
bool IsFieldFocusChange(const QFocusEvent* e) {
    // Without this test, opening the search menu would raise LostFocus and closing it GotFocus.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

HISearchField::HISearchField(QWidget* parent) : Canvas(parent) {
    WatchWindow();
}

HISearchField::~HISearchField() = default;

// Moves the event filter to the window the field is in now. The QPointer reads as null once a
// watched window is destroyed, so a dead one is not touched.
void HISearchField::WatchWindow() {
    QWidget* w = window();
    if (w == watchedWindow_.data()) {
        return;
    }
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = w != this ? w : nullptr;
    if (watchedWindow_) {
        watchedWindow_->installEventFilter(this);
    }
}

void HISearchField::Open() {
    view_ = new QLineEdit(this);
    view_->setGeometry(rect());
    view_->setPlaceholderText(DefaultDescriptiveText());
    searchAction_ = view_->addAction(SearchGlyph(false), QLineEdit::LeadingPosition);
    cancelAction_ = view_->addAction(ClearGlyph(), QLineEdit::TrailingPosition);
    // The buttons show only an icon: their names are for screen readers.
    searchAction_->setText(kSearchOptions());
    cancelAction_->setText(kClearSearch());
    connect(searchAction_, &QAction::triggered, this,
            [this] { WindowSupport::Guarded([this] { PopUpSearchMenu(); }); });
    connect(cancelAction_, &QAction::triggered, this, [this] {
        if (!closed_) {
            WindowSupport::Guarded([this] { Cancel(); });
        }
    });
    connect(view_, &QLineEdit::returnPressed, this, [this] {
        if (!closed_) {
            WindowSupport::Guarded([this] { TextAccepted(); });
        }
    });
    // Typing; assignments raise TextChanged from SetText.
    connect(view_, &QLineEdit::textEdited, this, [this] {
        if (!closed_) {
            WindowSupport::Guarded([this] { TextChanged(); });
        }
    });
    // Follows typing and assignment alike, so the clear button comes with the first character and
    // goes with the last; the owner is not told from here.
    connect(view_, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    view_->installEventFilter(this);
    setFocusProxy(view_);
    mSetVisible = !isHidden();
    view_->show();
    UpdateActions();
    // Comes last, so that the owner's Open handler finds view_ set and its property calls take
    // effect.
    Canvas::Open();
}

// Derives both actions from the current text, menu and flags, so it must run after each change to
// them. A menu shows the search icon even when searchIcon_ is false, since a click on the icon
// opens it.
void HISearchField::UpdateActions() {
    if (!view_) {
        return;
    }
    searchAction_->setIcon(SearchGlyph(menu_ != nullptr));
    searchAction_->setVisible(searchIcon_ || menu_);
    cancelAction_->setVisible(cancelButton_ && !view_->text().isEmpty());
}

void HISearchField::Paint(Graphics& g) {
    // The text field draws itself.
    Q_UNUSED(g);
}

bool HISearchField::MouseDown(int x, int y) {
    return HandleClick(x, y);
}

void HISearchField::Close() {
    if (OnClose) {
        OnClose();
    }
}
void HISearchField::Cancel() {
    if (OnCancel) {
        OnCancel();
    }
}
void HISearchField::TextAccepted() {
    if (OnTextAccepted) {
        OnTextAccepted();
    }
}
void HISearchField::TextChanged() {
    if (OnTextChanged) {
        OnTextChanged();
    }
}
void HISearchField::MenuItemSelected(MacMenu& menu, int item) {
    if (OnMenuItemSelected) {
        OnMenuItemSelected(menu, item);
    }
}

void HISearchField::RaiseClose() {
    if (closed_) {
        return;
    }
    // Nothing is raised after Close, also when its handler fails.
    closed_ = true;
    Close();
}

bool HISearchField::CancelButton() const {
    return view_ && cancelButton_;
}

void HISearchField::SetCancelButton(bool on) {
    if (!view_) {
        return;
    }
    cancelButton_ = on;
    UpdateActions();
}

bool HISearchField::SearchIcon() const {
    return view_ && searchIcon_;
}

void HISearchField::SetSearchIcon(bool on) {
    if (!view_) {
        return;
    }
    searchIcon_ = on;
    UpdateActions();
}

QString HISearchField::DescriptiveText() const {
    return view_ ? view_->placeholderText() : QString();
}

void HISearchField::SetDescriptiveText(const QString& text) {
    if (view_) {
        // The field is named by the caption it shows, unless its window named it.
        if (view_->accessibleName().isEmpty() || view_->accessibleName() == view_->placeholderText()) {
            view_->setAccessibleName(text);
        }
        // The caption is replaced last, because the test above compares the name with the old
        // caption.
        view_->setPlaceholderText(text);
    }
}

QString HISearchField::Text() const {
    return view_ ? view_->text() : QString();
}

void HISearchField::SetText(const QString& text) {
    if (view_) {
        view_->setText(text);
    }
    // setText on the line edit emits textChanged but not textEdited, so an assignment raises one
    // event, not two. The call stands outside the test and runs before Open as well.
    TextChanged();
}

int HISearchField::SelStart() const {
    if (!view_) {
        return 0;
    }
    // selectionStart is -1 when nothing is selected, so the caret position is the answer then.
    return view_->hasSelectedText() ? view_->selectionStart() : view_->cursorPosition();
}

int HISearchField::SelLength() const {
    return view_ ? view_->selectionLength() : 0;
}

namespace {
// Selects from start up to end, both forced into the text: in "hello", 3 to 10 selects 3 to 5. An
// end before the start leaves a caret at start.
void ApplySelection(QLineEdit* view, int start, int end) {
    const int length = static_cast<int>(view->text().size());
    start = qBound(0, start, length);
    end = qBound(start, end, length);
    if (end == start) {
        view->setCursorPosition(start);
    } else {
        view->setSelection(start, end - start);
    }
}
} // namespace

void HISearchField::SetSelStart(int start) {
    if (!view_) {
        return;
    }
    const int from = Low16(start);
    // The old length is read before the selection moves: with 2 to 5 selected, a new start of 4
    // asks for 4 to 7, cut at the end of the text.
    ApplySelection(view_, from, Low16(from + SelLength()));
}

void HISearchField::SetSelLength(int length) {
    if (!view_) {
        return;
    }
    const int from = Low16(SelStart());
    ApplySelection(view_, from, Low16(from + length));
}

void HISearchField::SetVisible(bool visible) {
    mSetVisible = visible;
    setVisible(visible);
    Invalidate(true);
    Refresh(true);
}

void HISearchField::SetMenu(const MacMenu* menu) {
    if (!view_) {
        return;
    }
    // Holding the reference keeps the menu alive after the caller's MacMenu object is gone.
    menu_ = menu ? menu->Ref() : nullptr;
    UpdateActions();
}

MacMenuPtr HISearchField::Menu() const {
    if (!view_) {
        return nullptr;
    }
    return std::make_shared<MacMenu>(menu_);
}

bool HISearchField::HasFocus() const {
    return view_ && view_->hasFocus();
}

// Replays a click as a press and a release on whichever part of the line edit lies under the
// point, so a click on an icon triggers its action and one on the text places the caret. The point
// is in this control's coordinates.
bool HISearchField::HandleClick(int x, int y) {
    if (!view_) {
        return true;
    }
    const QPoint at(x, y);
    QWidget* target = view_->childAt(view_->mapFrom(this, at));
    if (!target) {
        target = view_;
    }
    const QPointF local = target->mapFrom(this, at);
    const QPointF global = mapToGlobal(at);
    // The click goes to the text field, not back to the owner as MouseUp; a
    // click made here gives the focus as a user's does.
    if (view_->focusPolicy() & Qt::ClickFocus) {
        view_->setFocus(Qt::MouseFocusReason);
    }
    // The event filter sees the release sent below; the flag keeps it from raising MouseUp, and
    // the guard clears the flag however the method ends.
    passingClick_ = true;
    const auto reset = qScopeGuard([this] { passingClick_ = false; });
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    return true;
}

void HISearchField::PopUpSearchMenu() {
    const MenuRef menu = menu_; // held while it is up, whatever the handlers do
    if (!menu || !view_ || closed_) {
        return;
    }
    if (Application* app = Application::Instance()) {
        app->UpdateMenus();
    }
    QAction* chosen = MacMenu::PopUp(menu->Menu(), view_->mapToGlobal(QPoint(0, view_->height())));
    int item = 0;
    const MenuRef chosenIn = MacMenu::MenuOfAction(menu, chosen, &item);
    // The pop-up can run its own event loop, so the window may have closed meanwhile. A dismissed
    // menu gives no action and ends here too.
    if (!chosenIn || closed_) {
        return;
    }
    // Wraps the menu that holds the item, perhaps a submenu. The object ends with this method, so
    // a handler must not keep its address.
    MacMenu chosenMenu(chosenIn);
    MenuItemSelected(chosenMenu, item);
}

bool HISearchField::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange) {
        WatchWindow();
    }
    return Canvas::event(e);
}

// Serves two watched objects: the window, for opening and closing, and the line edit, for focus,
// keys and clicks. Events go on to the base class, except Alt+Down with a menu, which is consumed.
bool HISearchField::eventFilter(QObject* watched, QEvent* e) {
    if (watched == watchedWindow_.data()) {
        if (e->type() == QEvent::Show) {
            // Opens with its window, also while it is hidden itself.
            RaiseOpen();
        } else if (e->type() == QEvent::Hide) {
            // A window can also be hidden without closing; only a Window that says it is closing
            // ends the field's events.
            auto* w = qobject_cast<Window*>(watchedWindow_.data());
            if (w && w->IsClosing()) {
                WindowSupport::Guarded([this] { RaiseClose(); });
            }
        }
    } else if (watched == view_ && !closed_) {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (IsFieldFocusChange(static_cast<QFocusEvent*>(e))) {
                WindowSupport::Guarded([this] { GotFocus(); });
            }
            break;
        case QEvent::FocusOut:
            if (IsFieldFocusChange(static_cast<QFocusEvent*>(e))) {
                WindowSupport::Guarded([this] { LostFocus(); });
            }
            break;
        case QEvent::KeyPress: {
            // Alt+Down opens the search menu, as it opens a popup list.
            auto* key = static_cast<QKeyEvent*>(e);
            if (menu_ && key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
                WindowSupport::Guarded([this] { PopUpSearchMenu(); });
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            if (passingClick_) {
                break;
            }
            const QPoint at = view_->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint());
            WindowSupport::Guarded([&] { MouseUp(at.x(), at.y()); });
            break;
        }
        default:
            break;
        }
    }
    return Canvas::eventFilter(watched, e);
}

void HISearchField::resizeEvent(QResizeEvent* e) {
    if (view_) {
        // No layout places the line edit, so it is fitted by hand; before Open there is nothing to
        // fit, and Open takes the size of that moment.
        view_->setGeometry(rect());
    }
    Canvas::resizeEvent(e);
}
