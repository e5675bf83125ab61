#pragma once
// A window toolbar whose items are told apart by name: push buttons with a
// caption and an icon from the bundle, and spacing items that carry no
// command. A click hands the item's name to OnAction; Click does the same from
// code, for any name, so a name that is no button reaches the owner as well
// and the owner decides that it does nothing.

#include <QStringList>
#include <QToolBar>
#include <functional>

class NamedToolbar : public QToolBar {
    Q_OBJECT
public:
    enum Kind { Button, Space, FlexibleSpace };
    struct Tool {
        const char* name;
        Kind kind;
        QString caption;
        const char* icon; // the bundle picture set when the toolbar opens; "" none
    };

    NamedToolbar(const QString& objectName, const QList<Tool>& tools, QWidget* parent = nullptr);

    // The names of every item, spacing items included, in toolbar order.
    QStringList ItemNames() const { return names_; }
    // The button of that name (letter case ignored); nullptr for a spacing
    // item or an unknown name.
    QAction* Item(const QString& name) const;
    // Gives every button its icon from the bundle's pictures.
    void SetIcons();
    // Raises OnAction with the name.
    void Click(const QString& name);

    std::function<void(const QString& name)> OnAction;

private:
    QList<Tool> tools_;
    QStringList names_;
};
