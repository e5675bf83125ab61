#pragma once
// The screen reader's view of a drawn button or bar (DrawnParts): a single
// button speaks as a button with its states and a press action; a bar as a
// tool bar whose children are its buttons.

#include <QAccessibleWidget>
#include <QHash>

class DrawnControlAccessible : public QAccessibleWidget {
public:
    explicit DrawnControlAccessible(QWidget* control);
    ~DrawnControlAccessible() override;

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // A bar with the keyboard: the part Space presses.
    QAccessibleInterface* focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool IsBar() const;
    mutable QHash<int, QAccessible::Id> children_;
};

// One button of a bar; it reads its part afresh on every question.
class DrawnPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    DrawnPartAccessible(QWidget* bar, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    int Index() const { return index_; }

private:
    QPointer<QWidget> bar_;
    int index_;
};
