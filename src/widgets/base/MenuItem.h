#pragma once
// Menu items as the program knows them: each has a name (the key that menu
// handlers are bound to), a caption, a shortcut in the notation "Cmd+Shift+N"
// (Cmd is Ctrl here, Option is Alt) and children. Items wrap QActions, so the
// same item objects can be shown by several menu bars at once. A menu opened
// by its access key (Alt+W) stays open when the chord's own Alt press reaches
// it late, as it does where a screen reader holds each key for a while.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuItem : public QObject {
    Q_OBJECT
public:
    explicit MenuItem(const QString& name = {}, const QString& text = {}, const QString& shortcut = {});
    ~MenuItem() override;

    QString Name() const { return name_; }
    void SetName(const QString& n) { name_ = n; }
    QString Text() const { return text_; }
    void SetText(const QString& t);
    QString KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(const QString& s);
    bool AutoEnable = true;

    bool Enabled() const;
    void SetEnabled(bool e);
    bool Checked() const;
    void SetChecked(bool c);
    bool Visible() const;
    void SetVisible(bool v);
    bool IsSeparator() const { return text_ == QLatin1String("-"); }
    // A free-form value callers attach (the Window menu keeps its window here).
    QObject* Tag = nullptr;

    // Children (1 item = a submenu).
    int Count() const { return static_cast<int>(children_.size()); }
    MenuItem* Item(int index) const; // 0-based; nullptr out of range
    void Append(MenuItem* child);
    void Insert(int index, MenuItem* child);
    void Remove(int index);
    void Remove(MenuItem* child);
    MenuItem* Parent() const { return parent_; }
    // A direct child by name, or nullptr.
    MenuItem* Child(const QString& name) const;
    // Any descendant by name (depth first), or nullptr.
    MenuItem* FindItem(const QString& name) const;

    QAction* Action() const { return action_; }
    QMenu* Menu(); // created with the first child

    // Converts "Cmd+Shift+N" to a Qt key sequence text ("Ctrl+Shift+N").
    static QString ToQtShortcut(const QString& notation);

    // Item classes that manage themselves override these.
    virtual void EnableMenu() {}
    virtual bool ActionEvent() { return false; }
    // Raised before the item's menu shows.
    virtual void AboutToShow() {}

Q_SIGNALS:
    void Triggered(MenuItem* item);

protected:
    QString name_;
    QString text_;
    QString shortcut_;

private:
    void Rebuild();
    MenuItem* parent_ = nullptr;
    QList<MenuItem*> children_;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* ownAction_ = nullptr;
};

class MenuBar : public MenuItem {
    Q_OBJECT
public:
    explicit MenuBar(const QString& name = QStringLiteral("MenuBar"));
    // A menu-bar widget showing this bar's menus (the same item objects).
    QMenuBar* CreateWidget(QWidget* parent);
    // Every item of the tree, depth first.
    QList<MenuItem*> AllItems() const;
};
