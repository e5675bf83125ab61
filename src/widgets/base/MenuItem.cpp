#include "widgets/base/MenuItem.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// Keeps a menu open against the Alt press of the chord that opened it. Where
// a screen reader listens, Qt's accessibility bridge holds each key until the
// reader has answered and then delivers it again to its window, but an access
// key's shortcut acts at once: Alt+W opens the Window menu, and the chord's
// own Alt press, held behind it, reaches the open menu, where Alt closes
// menus. A menu that shows while Alt is down therefore takes no Alt press
// until an Alt release has reached it: nobody presses Alt again without
// letting it go first.
class ChordAltGuard : public QObject {
public:
    explicit ChordAltGuard(QMenu* menu) : QObject(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const auto isAlt = [e] { return static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt; };
        switch (e->type()) {
        case QEvent::Show:
            chordAltDown_ = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
            break;
        case QEvent::KeyRelease:
            if (isAlt()) {
                chordAltDown_ = false;
            }
            break;
        case QEvent::KeyPress:
            if (chordAltDown_ && isAlt()) {
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool chordAltDown_ = false;
};

} // namespace

MenuItem::MenuItem(const QString& name, const QString& text, const QString& shortcut)
    : name_(name), text_(text), shortcut_(shortcut) {
    ownAction_ = new QAction(this);
    action_ = ownAction_;
    connect(ownAction_, &QAction::triggered, this, [this] { Q_EMIT Triggered(this); });
    Rebuild();
}

MenuItem::~MenuItem() {
    delete menu_;
    menu_ = nullptr;
}

void MenuItem::Rebuild() {
    action_->setText(text_ == QLatin1String("-") ? QString() : text_);
    action_->setSeparator(text_ == QLatin1String("-"));
    action_->setShortcut(QKeySequence(ToQtShortcut(shortcut_)));
    action_->setObjectName(name_);
}

void MenuItem::SetText(const QString& t) {
    text_ = t;
    if (menu_) {
        menu_->setTitle(t);
    }
    Rebuild();
}

void MenuItem::SetKeyboardShortcut(const QString& s) {
    shortcut_ = s;
    Rebuild();
}

bool MenuItem::Enabled() const {
    return action_->isEnabled();
}
void MenuItem::SetEnabled(bool e) {
    action_->setEnabled(e);
}
bool MenuItem::Checked() const {
    return action_->isChecked();
}
void MenuItem::SetChecked(bool c) {
    if (c && !action_->isCheckable()) {
        action_->setCheckable(true);
    }
    action_->setChecked(c);
}
bool MenuItem::Visible() const {
    return action_->isVisible();
}
void MenuItem::SetVisible(bool v) {
    action_->setVisible(v);
}

MenuItem* MenuItem::Item(int index) const {
    return index >= 0 && index < children_.size() ? children_[index] : nullptr;
}

QMenu* MenuItem::Menu() {
    if (!menu_) {
        menu_ = new QMenu(text_);
        menu_->setObjectName(name_);
        new ChordAltGuard(menu_);
        connect(menu_, &QMenu::aboutToShow, this, [this] { AboutToShow(); });
        // The submenu's own action replaces the plain one.
        QAction* sub = menu_->menuAction();
        sub->setEnabled(ownAction_->isEnabled());
        sub->setVisible(ownAction_->isVisible());
        // Where the plain action is shown already, the submenu takes its place.
        if (parent_ && parent_->menu_) {
            parent_->menu_->insertAction(ownAction_, sub);
            parent_->menu_->removeAction(ownAction_);
        }
        action_ = sub;
        Rebuild();
    }
    return menu_;
}

void MenuItem::Append(MenuItem* child) {
    Insert(Count(), child);
}

void MenuItem::Insert(int index, MenuItem* child) {
    if (!child) {
        return;
    }
    index = std::clamp(index, 0, Count());
    QMenu* menu = Menu();
    QAction* before = index < Count() ? children_[index]->Action() : nullptr;
    children_.insert(index, child);
    child->parent_ = this;
    if (!child->parent()) {
        child->setParent(this);
    }
    menu->insertAction(before, child->Action());
}

void MenuItem::Remove(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    MenuItem* child = children_.takeAt(index);
    if (menu_) {
        menu_->removeAction(child->Action());
    }
    child->parent_ = nullptr;
}

void MenuItem::Remove(MenuItem* child) {
    Remove(static_cast<int>(children_.indexOf(child)));
}

MenuItem* MenuItem::Child(const QString& name) const {
    for (MenuItem* c : children_) {
        if (c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

MenuItem* MenuItem::FindItem(const QString& name) const {
    for (MenuItem* c : children_) {
        if (c->Name() == name) {
            return c;
        }
        if (MenuItem* found = c->FindItem(name)) {
            return found;
        }
    }
    return nullptr;
}

QString MenuItem::ToQtShortcut(const QString& notation) {
    if (notation.isEmpty()) {
        return {};
    }
    // The key is whatever follows the last "+" that separates a modifier; the key
    // itself may be "+" or ",".
    QStringList mods;
    QString rest = notation;
    while (true) {
        int plus = static_cast<int>(rest.indexOf(QLatin1Char('+')));
        if (plus <= 0 || plus == rest.size() - 1) {
            break;
        }
        QString word = rest.left(plus);
        if (word == QLatin1String("Cmd")) {
            mods << QStringLiteral("Ctrl");
        } else if (word == QLatin1String("Shift")) {
            mods << QStringLiteral("Shift");
        } else if (word == QLatin1String("Option") || word == QLatin1String("Alt")) {
            mods << QStringLiteral("Alt");
        } else if (word == QLatin1String("Ctrl") || word == QLatin1String("Control")) {
            mods << QStringLiteral("Meta");
        } else {
            break;
        }
        rest = rest.mid(plus + 1);
    }
    mods << rest;
    return mods.join(QLatin1Char('+'));
}

MenuBar::MenuBar(const QString& name) : MenuItem(name) {}

QMenuBar* MenuBar::CreateWidget(QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    for (int i = 0; i < Count(); ++i) {
        bar->addAction(Item(i)->Action());
    }
    return bar;
}

QList<MenuItem*> MenuBar::AllItems() const {
    QList<MenuItem*> out;
    std::function<void(const MenuItem*)> walk = [&](const MenuItem* m) {
        for (int i = 0; i < m->Count(); ++i) {
            out << m->Item(i);
            walk(m->Item(i));
        }
    };
    walk(this);
    return out;
}
