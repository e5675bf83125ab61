#pragma once
// A pop-up menu with 1-based items: texts, count, append, insert and remove,
// the menu's font and size, check marks, enabled state, bold/italic/underline,
// indent, system icons, submenus, and showing the menu at a point with a
// notification of the chosen item.
//
// A MacMenu holds one reference to a menu (MenuRef); several objects may hold
// the same menu, and the menu lives while any holds it (a menu attached as a
// submenu is held by its parent too). A menu made new has the menu ID 37; a
// menu attached as a submenu through an object gets that object's next ID
// (1, 2, 3, ...), by which Show tells in which menu the user chose.
//
// Failures are not thrown: an operation that cannot be carried out (an item
// index that names no item, an object holding no menu) raises MacOSError with
// the operation's label, the name of the menu function that refused and its
// status, and answers its default (empty text, 0, false or nullptr). Count,
// Remove, Checked, the styles and Show report nothing. Item indexes travel as
// 16-bit values: only their low 16 bits count.

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// One menu as MacMenu objects hold it.
class MacMenuData {
public:
    MacMenuData();
    ~MacMenuData();
    MacMenuData(const MacMenuData&) = delete;
    MacMenuData& operator=(const MacMenuData&) = delete;

    QMenu* Menu() const { return menu_; }
    int id = 0;
    QString fontName; // empty: the standard menu font
    int fontSize = 0; // 0: the standard size
    // The submenus the items carry, held by this menu.
    QHash<QAction*, std::shared_ptr<MacMenuData>> submenus;

private:
    QMenu* menu_;
};
using MenuRef = std::shared_ptr<MacMenuData>;

class MacMenu;
using MacMenuPtr = std::shared_ptr<MacMenu>;

class MacMenu {
public:
    static constexpr int kNewMenuID = 37;
    // Statuses MacOSError reports.
    static constexpr int kMenuItemNotFound = -5622;
    static constexpr int kMenuInvalid = -5623;
    static constexpr int kParamErr = -50;

    // A new empty menu with the ID 37.
    MacMenu();
    // Holds an existing menu; nullptr holds none. Raises Open when it holds one.
    explicit MacMenu(MenuRef ref);
    // An independent copy of other's menu (items, their states and the same
    // submenus); nullptr, or an object without a menu, gives an object
    // without a menu.
    explicit MacMenu(const MacMenu* other);
    virtual ~MacMenu();
    MacMenu(const MacMenu&) = delete;
    MacMenu& operator=(const MacMenu&) = delete;

    // The menu held (nullptr for none).
    MenuRef Ref() const { return ref_; }
    bool HasMenu() const { return ref_ != nullptr; }
    int MenuID() const { return ref_ ? ref_->id : 0; }

    QString Text(int index);
    void SetText(int index, const QString& text);
    int Count() const;
    void Append(const QString& text);
    // The new item takes position index (before the item there).
    void Insert(int index, const QString& text);
    void Remove(int index);

    // The menu's font family (the installed family of the standard menu font
    // when none was set) and size (0: the standard size).
    QString TextFont();
    void SetTextFont(const QString& name);
    int TextSize();
    // 0 and 9 to 24 are accepted; other sizes are ignored.
    void SetTextSize(int size);

    // The item's submenu as a new object, or nullptr.
    MacMenuPtr Submenu(int index);
    // Attaches a submenu and gives it this object's next menu ID; nullptr or
    // an object without a menu does nothing.
    void SetSubmenu(int index, const MacMenu* submenu);

    bool Checked(int index) const;
    void SetChecked(int index, bool value);
    bool Enabled(int index);
    void SetEnabled(int index, bool value);
    bool Bold(int index) const;
    void SetBold(int index, bool value);
    bool Italic(int index) const;
    void SetItalic(int index, bool value);
    bool Underline(int index) const;
    void SetUnderline(int index, bool value);
    int Indent(int index);
    void SetIndent(int index, int level);
    // A system icon by its four-character code ("caut", "note", "stop",
    // "trsh", "fldr", "docu", "help"); an unknown code shows none.
    void SetIcon(int index, const QString& code);

    // The first item whose text equals text, ignoring case; 0 for none.
    int GetMenuIndexWithText(const QString& text);

    // Pops the menu up with its first item at (horizontal, vertical) in the
    // coordinates of the active window's content (the mouse position in a
    // mouse handler; screen coordinates when no window is active), and raises Action
    // for a chosen item. Returns when the menu has closed.
    void Show(int horizontal, int vertical);

    // Events: handlers of the owner, called from the default bodies. Open is
    // raised by the constructors while they run, before a handler can be
    // attached, so only a subclass constructed over a menu could see it.
    std::function<void(MacMenu& menu, int item, int menuID)> OnAction;
    std::function<void()> OnOpen;
    std::function<void(const QString& label, const QString& function, int code)> OnMacOSError;

    // Pops a menu up and answers the chosen action, or nullptr (dismissed):
    // its first item at the point, or (firstItemAtPoint false) its top left
    // corner there. The application context's popUpChoice, when it has one,
    // answers in the user's place (runtime/AppContext.h).
    static QAction* PopUp(QMenu* menu, const QPoint& globalPos, bool firstItemAtPoint = true);
    // Pops up a menu of these texts ("-" is a separator), its top left corner
    // at the point, and answers the text chosen, or an empty text.
    static QString PopUpTexts(const QStringList& items, const QPoint& globalPos, QWidget* parent = nullptr);
    // The menu of the tree under root whose items include action (depth
    // first), with the action's 1-based index; nullptr when none has it.
    static MenuRef MenuOfAction(const MenuRef& root, QAction* action, int* index);

protected:
    // Raised by Show with the menu the item was chosen in.
    virtual void Action(MacMenu& menu, int item, int menuID);
    virtual void Open();
    virtual void MacOSError(const QString& label, const QString& function, int code);

private:
    // The item at a 1-based index (low 16 bits), or nullptr.
    QAction* ItemAt(int index) const;
    // ItemAt, raising MacOSError when there is no menu or no such item.
    QAction* ItemOrError(int index, const QString& label, const QString& function);
    int TextStyle(int index) const;
    void SetTextStyle(int index, int bit, bool on);
    void ApplyFont();

    MenuRef ref_;
    int lastMenuIDAssigned_ = 0;
};
