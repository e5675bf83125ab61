#include "ui/main/MainWidgets.h"

MainPagePanel::MainPagePanel(QWidget* parent) : QWidget(parent) {}

void MainPagePanel::AddToPage(int page, QWidget* control) {
    members_.append({page, control});
    control->setVisible(page == value_);
}

void MainPagePanel::SetValue(int page) {
    if (page == value_) {
        return;
    }
    value_ = page;
    for (const auto& [p, control] : members_) {
        if (control) {
            control->setVisible(p == value_ && !control->property("hiddenByOwner").toBool());
        }
    }
    if (OnChange) {
        OnChange();
    }
}
