#include "ui/main/MainWidgets.h"

#include <QApplication>

MainPagePanel::MainPagePanel(QWidget* parent) : QWidget(parent) {}

void MainPagePanel::AddToPage(int page, QWidget* control) {
    members_.append({page, control});
    control->setVisible(page == value_);
}

void MainPagePanel::SetValue(int page) {
    if (page == value_) {
        return;
    }
    // The keyboard in a control of the page that goes follows into the page
    // that comes, to its first control (the results or the graph), rather
    // than to whatever the window's chain holds next.
    QWidget* focus = QApplication::focusWidget();
    bool follows = false;
    for (const auto& [p, control] : members_) {
        follows = follows || (control && p == value_ && focus && (control == focus || control->isAncestorOf(focus)));
    }
    value_ = page;
    for (const auto& [p, control] : members_) {
        if (control) {
            control->setVisible(p == value_ && !control->property("hiddenByOwner").toBool());
        }
    }
    for (const auto& [p, control] : members_) {
        if (follows && control && p == value_ && control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    if (OnChange) {
        OnChange();
    }
}
