/*
 * Implements menus as Qt menus whose items keep their text, indent, style and icon code as
 * properties on the actions. A MacMenu is a handle: several can share one MacMenuData through
 * ref_, which may also be empty. Items are found by 1-based index, and a change writes the
 * property first and then refreshes what the action shows. The submenus map keeps attached menus
 * alive. Show pops the menu up, finds the menu that holds the chosen item and passes it to Action.
 */
#include "widgets/platform/MacMenu.h"

#include "runtime/AppContext.h"
#include "runtime/FontTable.h"
#include "widgets/base/Window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QStyle>

namespace {

// Item state kept on each action.
const char* const kTextProperty = "qvText";
const char* const kIndentProperty = "qvIndent";
const char* const kStyleProperty = "qvStyle";
const char* const kIconProperty = "qvIcon";

// Bits that combine in one style number: 5 is bold and underlined.
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kUnderline = 4;
constexpr int kIndentSpaces = 4;

// An item's text as the menu shows it: mnemonic marks taken out, a doubled
// ampersand shown as one.
QString ShownText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // Skips the mark and takes the next character as it is: "&Quit" gives "Quit", "A && B"
            // gives "A & B", and a lone ampersand at the end is dropped.
            ++i;
            if (i == text.size()) {
                break;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// The item the application context's stand-in user chooses in menu, going
// into the submenus it chooses; nullptr when it chooses nothing to act on.
QAction* ChosenByContext(const std::function<int(const QStringList&)>& choose, QMenu* menu) {
    // Remembers the menus already entered, so that submenus leading back to one of them end the
    // walk instead of looping.
    QSet<const QMenu*> opened;
    while (menu && !opened.contains(menu)) {
        opened.insert(menu);
        const QList<QAction*> items = menu->actions();
        QStringList texts;
        texts.reserve(items.size());
        for (const QAction* a : items) {
            // Separators stay in as empty texts, so that a position in texts is the same position
            // in items.
            texts.append(a->isSeparator() ? QString() : ShownText(a->text()));
        }
        QAction* chosen = items.value(choose(texts));
        if (!chosen || chosen->isSeparator() || !chosen->isEnabled()) {
            return nullptr;
        }
        if (!chosen->menu()) {
            return chosen;
        }
        menu = chosen->menu();
    }
    return nullptr;
}

// What the item shows: its indent, then its text with ampersands shown as
// they are (not as mnemonics).
void UpdateDisplay(QAction* a) {
    // Rebuilds the shown text from the properties, so repeated calls do not pile up spaces: indent
    // 1 and "A & B" give four spaces and then "A && B", which Qt draws with one ampersand.
    const int indent = a->property(kIndentProperty).toInt();
    QString shown = a->property(kTextProperty).toString();
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    a->setText(QString(qMax(0, indent) * kIndentSpaces, QLatin1Char(' ')) + shown);
}

void ApplyStyle(QAction* a) {
    const int style = a->property(kStyleProperty).toInt();
    // Only these attributes: the rest comes from the menu's font.
    QFont font;
    if (style & kBold) {
        font.setBold(true);
    }
    if (style & kItalic) {
        font.setItalic(true);
    }
    if (style & kUnderline) {
        font.setUnderline(true);
    }
    a->setFont(font);
}

// Makes an item owned by the menu but not yet in it: the caller adds or inserts it. The properties
// are set before UpdateDisplay, which reads them.
QAction* NewItem(QMenu* menu, const QString& text) {
    auto* a = new QAction(menu);
    a->setProperty(kTextProperty, text);
    a->setProperty(kIndentProperty, 0);
    a->setProperty(kStyleProperty, 0);
    UpdateDisplay(a);
    return a;
}

QIcon SystemIcon(const QString& code) {
    static const QHash<QString, QStyle::StandardPixmap> table = {
        {QStringLiteral("caut"), QStyle::SP_MessageBoxWarning},
        {QStringLiteral("note"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("stop"), QStyle::SP_MessageBoxCritical},
        {QStringLiteral("help"), QStyle::SP_MessageBoxQuestion},
        {QStringLiteral("trsh"), QStyle::SP_TrashIcon},
        {QStringLiteral("fldr"), QStyle::SP_DirIcon},
        {QStringLiteral("docu"), QStyle::SP_FileIcon},
    };
    auto it = table.constFind(code);
    if (it == table.constEnd() || !QApplication::style()) {
        return QIcon();
    }
    return QApplication::style()->standardIcon(it.value());
}

// Depth first: the menu itself, then its items' submenus in order.
MenuRef FindMenuWithID(const MenuRef& menu, int id, QSet<const MacMenuData*>& seen) {
    // One submenu may hang under several items; seen has each menu searched only once.
    if (!menu || seen.contains(menu.get())) {
        return nullptr;
    }
    seen.insert(menu.get());
    if (menu->id == id) {
        return menu;
    }
    const QList<QAction*> actions = menu->Menu()->actions();
    for (QAction* a : actions) {
        if (MenuRef found = FindMenuWithID(menu->submenus.value(a), id, seen)) {
            return found;
        }
    }
    return nullptr;
}

// Finds the menu that directly holds the action and its 1-based position there: the second item
// gives 2. A menu's own items are tried before its submenus; index is left alone when nothing is
// found.
MenuRef FindMenuOfAction(const MenuRef& menu, QAction* action, int* index, QSet<const MacMenuData*>& seen) {
    if (!menu || seen.contains(menu.get())) {
        return nullptr;
    }
    seen.insert(menu.get());
    const QList<QAction*> actions = menu->Menu()->actions();
    const qsizetype at = actions.indexOf(action);
    if (at >= 0) {
        if (index) {
            *index = static_cast<int>(at) + 1;
        }
        return menu;
    }
    for (QAction* a : actions) {
        if (MenuRef found = FindMenuOfAction(menu->submenus.value(a), action, index, seen)) {
            return found;
        }
    }
    return nullptr;
}

bool Contains(const MenuRef& tree, const MacMenuData* menu, QSet<const MacMenuData*>& seen) {
    if (!tree || seen.contains(tree.get())) {
        return false;
    }
    if (tree.get() == menu) {
        return true;
    }
    seen.insert(tree.get());
    for (const MenuRef& sub : std::as_const(tree->submenus)) {
        if (Contains(sub, menu, seen)) {
            return true;
        }
    }
    return false;
}

} // namespace

// ------------------------------------------------------------------ MacMenuData

MacMenuData::MacMenuData() : menu_(new QMenu) {}

// The Qt menu has no parent, and an action does not own the menu set on it, so it is deleted here.
MacMenuData::~MacMenuData() {
    // A menu on screen goes once its pop-up has returned.
    if (menu_->isVisible()) {
        menu_->deleteLater();
    } else {
        delete menu_;
    }
}

// ---------------------------------------------------------------------- MacMenu

MacMenu::MacMenu() {
    auto menu = std::make_shared<MacMenuData>();
    // Each menu made this way starts with the same id; SetSubmenu gives it another when it is
    // attached.
    menu->id = kNewMenuID;
    ref_ = std::move(menu);
}

// Shares the given menu rather than copying it: a change through one handle shows in the others.
MacMenu::MacMenu(MenuRef ref) : ref_(std::move(ref)) {
    if (ref_) {
        Open();
    }
}

// Copies the items into a new menu but shares the submenus, so a change inside a submenu shows in
// both. A null or empty source leaves this handle without a menu.
MacMenu::MacMenu(const MacMenu* other) {
    if (!other || !other->ref_) {
        return;
    }
    const MacMenuData& source = *other->ref_;
    auto copy = std::make_shared<MacMenuData>();
    copy->id = source.id;
    copy->fontName = source.fontName;
    copy->fontSize = source.fontSize;
    copy->Menu()->setFont(source.Menu()->font());
    const QList<QAction*> actions = source.Menu()->actions();
    for (QAction* from : actions) {
        // Takes the stored text, not the shown one, which already has its indent spaces and
        // doubled ampersands.
        QAction* to = NewItem(copy->Menu(), from->property(kTextProperty).toString());
        for (const char* name : {kIndentProperty, kStyleProperty, kIconProperty}) {
            to->setProperty(name, from->property(name));
        }
        UpdateDisplay(to);
        ApplyStyle(to);
        to->setIcon(from->icon());
        to->setEnabled(from->isEnabled());
        to->setCheckable(from->isCheckable());
        to->setChecked(from->isChecked());
        copy->Menu()->addAction(to);
        if (MenuRef sub = source.submenus.value(from)) {
            to->setMenu(sub->Menu());
            copy->submenus.insert(to, sub);
        }
    }
    ref_ = std::move(copy);
    Open();
}

MacMenu::~MacMenu() = default;

void MacMenu::Action(MacMenu& menu, int item, int menuID) {
    if (OnAction) {
        OnAction(menu, item, menuID);
    }
}

void MacMenu::Open() {
    if (OnOpen) {
        OnOpen();
    }
}

void MacMenu::MacOSError(const QString& label, const QString& function, int code) {
    if (OnMacOSError) {
        OnMacOSError(label, function, code);
    }
}

QAction* MacMenu::ItemAt(int index) const {
    if (!ref_) {
        return nullptr;
    }
    // Only the low 16 bits count: 65537 means item 1. There is no item 0.
    const int item = index & 0xFFFF;
    const QList<QAction*> actions = ref_->Menu()->actions();
    return item >= 1 && item <= actions.size() ? actions.at(item - 1) : nullptr;
}

QAction* MacMenu::ItemOrError(int index, const QString& label, const QString& function) {
    QAction* a = ItemAt(index);
    if (!a) {
        // Tells two failures apart: no such item, and no menu at all. The caller still gets
        // nullptr and must test for it.
        MacOSError(label, function, ref_ ? kMenuItemNotFound : kMenuInvalid);
    }
    return a;
}

QString MacMenu::Text(int index) {
    QAction* a = ItemOrError(index, QStringLiteral("GetText"), QStringLiteral("CopyMenuItemTextAsCFString"));
    return a ? a->property(kTextProperty).toString() : QString();
}

void MacMenu::SetText(int index, const QString& text) {
    if (QAction* a = ItemOrError(index, QStringLiteral("SetText"), QStringLiteral("SetMenuItemTextWithCFString"))) {
        a->setProperty(kTextProperty, text);
        UpdateDisplay(a);
    }
}

int MacMenu::Count() const {
    return ref_ ? static_cast<int>(ref_->Menu()->actions().size()) : 0;
}

void MacMenu::Append(const QString& text) {
    if (!ref_) {
        return;
    }
    ref_->Menu()->addAction(NewItem(ref_->Menu(), text));
}

void MacMenu::Insert(int index, const QString& text) {
    if (!ref_) {
        return;
    }
    // Before the item now at index: at the start for 1 or less, at the end past
    // the last item.
    QAction* before = ItemAt(qMax(1, index & 0xFFFF));
    ref_->Menu()->insertAction(before, NewItem(ref_->Menu(), text));
}

void MacMenu::Remove(int index) {
    QAction* a = ItemAt(index);
    if (!a) {
        return;
    }
    // The item goes before the submenu it may carry.
    const MenuRef sub = ref_->submenus.take(a);
    ref_->Menu()->removeAction(a);
    delete a;
}

QString MacMenu::TextFont() {
    if (!ref_) {
        MacOSError(QStringLiteral("GetTextFont"), QStringLiteral("GetMenuFont"), kMenuInvalid);
        return QString();
    }
    return ref_->fontName.isEmpty() ? ref_->Menu()->font().family() : ref_->fontName;
}

void MacMenu::SetTextFont(const QString& name) {
    if (!ref_) {
        MacOSError(QStringLiteral("SetTextFont"), QStringLiteral("SetMenuFont"), kMenuInvalid);
        return;
    }
    ref_->fontName = name.isEmpty() ? QString() : FontTable::Family(name);
    ApplyFont();
}

int MacMenu::TextSize() {
    if (!ref_) {
        MacOSError(QStringLiteral("GetTextSize"), QStringLiteral("GetMenuFont"), kMenuInvalid);
        return 0;
    }
    return ref_->fontSize;
}

void MacMenu::SetTextSize(int size) {
    // Accepts 0, for the default size, and 9 to 24; 8 or 25 leaves the size as it was, with no
    // error reported.
    if ((size != 0 && (size < 9 || size > 24)) || !ref_) {
        return;
    }
    ref_->fontSize = size;
    ApplyFont();
}

void MacMenu::ApplyFont() {
    // Starts from the application's menu font each time, so a name or size set back to its default
    // leaves no trace. The size is in pixels.
    QFont font = QApplication::font(ref_->Menu());
    if (!ref_->fontName.isEmpty()) {
        font.setFamily(ref_->fontName);
    }
    if (ref_->fontSize > 0) {
        font.setPixelSize(ref_->fontSize);
    }
    ref_->Menu()->setFont(font);
}

MacMenuPtr MacMenu::Submenu(int index) {
    QAction* a = ItemOrError(index, QStringLiteral("GetSubmenu"), QStringLiteral("GetMenuItemHierarchicalMenu"));
    if (!a) {
        return nullptr;
    }
    MenuRef sub = ref_->submenus.value(a);
    // An item without a submenu gives nullptr but no error. Otherwise each call makes a new handle
    // to the same menu.
    return sub ? std::make_shared<MacMenu>(sub) : nullptr;
}

void MacMenu::SetSubmenu(int index, const MacMenu* submenu) {
    if (!submenu || !submenu->ref_) {
        return;
    }
    QAction* a = ItemOrError(index, QStringLiteral("SetSubmenu"), QStringLiteral("SetMenuItemHierarchicalMenu"));
    if (!a) {
        return;
    }
    // A menu cannot be its own submenu, however deep.
    QSet<const MacMenuData*> seen;
    // Looks for this menu inside the tree to be attached: if A already holds B, attaching A to an
    // item of B finds B there and is refused.
    if (Contains(submenu->ref_, ref_.get(), seen)) {
        MacOSError(QStringLiteral("SetSubmenu"), QStringLiteral("SetMenuItemHierarchicalMenu"), kParamErr);
        return;
    }
    // The action is pointed at the new menu before the map drops its reference to an earlier one,
    // which may delete that menu.
    a->setMenu(submenu->ref_->Menu());
    ref_->submenus.insert(a, submenu->ref_);
    // Each attachment gives the submenu the next id in place of the one it had; Show later looks
    // menus up by id.
    submenu->ref_->id = ++lastMenuIDAssigned_;
}

bool MacMenu::Checked(int index) const {
    QAction* a = ItemAt(index);
    return a && a->isCheckable() && a->isChecked();
}

void MacMenu::SetChecked(int index, bool value) {
    if (QAction* a = ItemAt(index)) {
        // Only a checked item shows a mark.
        a->setCheckable(value);
        a->setChecked(value);
    }
}

bool MacMenu::Enabled(int index) {
    QAction* a = ItemOrError(index, QStringLiteral("GetEnabled"), QStringLiteral("GetMenuItemAttributes"));
    return a && a->isEnabled();
}

void MacMenu::SetEnabled(int index, bool value) {
    if (QAction* a = ItemOrError(index, QStringLiteral("SetEnabled"), QStringLiteral("ChangeMenuItemAttributes"))) {
        a->setEnabled(value);
    }
}

int MacMenu::TextStyle(int index) const {
    QAction* a = ItemAt(index);
    return a ? a->property(kStyleProperty).toInt() & 0xFF : 0;
}

void MacMenu::SetTextStyle(int index, int bit, bool on) {
    QAction* a = ItemAt(index);
    if (!a) {
        return;
    }
    const int style = TextStyle(index);
    // Changes the given bit and leaves the others: from 5, clearing bold (1) leaves 4, underline
    // alone.
    a->setProperty(kStyleProperty, on ? (style | bit) : (style & ~bit));
    ApplyStyle(a);
}

bool MacMenu::Bold(int index) const {
    return (TextStyle(index) & kBold) == kBold;
}
void MacMenu::SetBold(int index, bool value) {
    SetTextStyle(index, kBold, value);
}
bool MacMenu::Italic(int index) const {
    return (TextStyle(index) & kItalic) == kItalic;
}
void MacMenu::SetItalic(int index, bool value) {
    SetTextStyle(index, kItalic, value);
}
bool MacMenu::Underline(int index) const {
    return (TextStyle(index) & kUnderline) == kUnderline;
}
void MacMenu::SetUnderline(int index, bool value) {
    SetTextStyle(index, kUnderline, value);
}

int MacMenu::Indent(int index) {
    QAction* a = ItemOrError(index, QStringLiteral("GetIndent"), QStringLiteral("GetMenuItemIndent"));
    return a ? a->property(kIndentProperty).toInt() : 0;
}

void MacMenu::SetIndent(int index, int level) {
    if (!ref_) {
        return;
    }
    if (QAction* a = ItemOrError(index, QStringLiteral("SetIndent"), QStringLiteral("SetMenuItemIndent"))) {
        a->setProperty(kIndentProperty, qMax(0, level));
        UpdateDisplay(a);
    }
}

void MacMenu::SetIcon(int index, const QString& code) {
    if (QAction* a = ItemOrError(index, QStringLiteral("SetIcon"), QStringLiteral("SetMenuItemIconHandle"))) {
        a->setProperty(kIconProperty, code);
        a->setIcon(SystemIcon(code));
    }
}

// Compares the stored texts without regard to case and answers the first match: with "Open" and
// "OPEN" as items 1 and 2, "open" gives 1. No match gives 0, which is no item's index.
int MacMenu::GetMenuIndexWithText(const QString& text) {
    const int count = Count();
    for (int i = 1; i <= count; ++i) {
        if (Text(i).compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return 0;
}

QAction* MacMenu::PopUp(QMenu* menu, const QPoint& globalPos, bool firstItemAtPoint) {
    if (!menu) {
        return nullptr;
    }
    if (const auto& choose = AppContext::Current().popUpChoice) {
        return ChosenByContext(choose, menu);
    }
    // Blocks in its own event loop until the menu closes, and gives nullptr when it is dismissed.
    // An empty menu has no first item to place at the point, so value(0) passes nullptr.
    return menu->exec(globalPos, firstItemAtPoint ? menu->actions().value(0) : nullptr);
}

QString MacMenu::PopUpTexts(const QStringList& items, const QPoint& globalPos, QWidget* parent) {
    QMenu menu(parent);
    for (const QString& text : items) {
        if (text == QLatin1String("-")) {
            menu.addSeparator();
        } else {
            menu.addAction(text);
        }
    }
    QAction* chosen = PopUp(&menu, globalPos, false);
    // Answers a text and not the action, because the actions go with the local menu on return.
    // Items with equal texts cannot be told apart by the caller.
    return chosen ? chosen->text() : QString();
}

MenuRef MacMenu::MenuOfAction(const MenuRef& root, QAction* action, int* index) {
    QSet<const MacMenuData*> seen;
    return action ? FindMenuOfAction(root, action, index, seen) : nullptr;
}

void MacMenu::Show(int horizontal, int vertical) {
    if (!ref_) {
        return;
    }
    // Relative to the content of the active Window, or to the active widget itself if it is of
    // another class; with no active window it is a screen position.
    const QPoint local(horizontal, vertical);
    QPoint global = local;
    if (QWidget* active = QApplication::activeWindow()) {
        auto* window = qobject_cast<Window*>(active);
        global = window ? window->Content()->mapToGlobal(local) : active->mapToGlobal(local);
    }
    QAction* chosen = PopUp(ref_->Menu(), global);
    int item = 0;
    const MenuRef chosenIn = MenuOfAction(ref_, chosen, &item);
    if (!chosenIn) {
        return;
    }
    const int id = chosenIn->id;
    QSet<const MacMenuData*> seen;
    // Searches from the top down, so if two menus share an id, the first one met is passed on.
    const MenuRef found = FindMenuWithID(ref_, id, seen);
    if (!found) {
        return;
    }
    // A choice in the menu itself passes this very object; one in a submenu passes a temporary
    // handle that ends after the call. Either way this object's Action runs, so one OnAction
    // serves the whole tree.
    if (found == ref_) {
        Action(*this, item, id);
    } else {
        MacMenu menu(found);
        Action(menu, item, id);
    }
}
