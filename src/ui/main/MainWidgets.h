#pragma once
// Small pieces of the main window: the heading row drawn above a list and the
// results page panel whose pages show and hide their controls.

#include "runtime/gui/Canvas.h"
#include "runtime/gui/ListBox.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class MainListHeader : public Canvas {
    Q_OBJECT
public:
    explicit MainListHeader(QWidget* parent = nullptr);
    // The list whose headings and column widths the row shows.
    void SetList(ListBox* list);
    ListBox* List() const { return list_; }
    // Drawn after the headings (the window's own labels).
    std::function<void(Graphics&)> OnPaintAfter;

protected:
    void Paint(Graphics& g) override;

private:
    QPointer<ListBox> list_;
};

class MainPagePanel : public QWidget {
    Q_OBJECT
public:
    explicit MainPagePanel(QWidget* parent = nullptr);
    int Value() const { return value_; }
    void SetValue(int page);
    // A control shown only while its page is.
    void AddToPage(int page, QWidget* control);
    std::function<void()> OnChange;

private:
    int value_ = 0;
    QList<QPair<int, QPointer<QWidget>>> members_;
};
