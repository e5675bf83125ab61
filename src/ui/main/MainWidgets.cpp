#include "ui/main/MainWidgets.h"

#include "runtime/Graphics.h"
#include "runtime/gui/ListBox.h"

#include <QLinearGradient>

MainListHeader::MainListHeader(QWidget* parent) : Canvas(parent) {}

void MainListHeader::SetList(ListBox* list) {
    list_ = list;
    update();
}

void MainListHeader::Paint(Graphics& g) {
    // A light grey band with a darker line at the bottom.
    for (int y = 0; y < g.Height(); ++y) {
        const int shade = 250 - (y * 26) / std::max(1, g.Height());
        g.SetForeColor(QColor(shade, shade, shade));
        g.DrawLine(0, y, g.Width(), y);
    }
    g.SetForeColor(0xA8A8A8);
    g.DrawLine(0, g.Height() - 1, g.Width(), g.Height() - 1);
    g.DrawLine(0, 0, g.Width(), 0);
    if (!list_) {
        return;
    }
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetBold(true);
    int x = 0;
    const int base = (g.Height() - g.TextHeight()) / 2 + g.TextAscent();
    for (int column = 0; column < list_->ColumnCount(); ++column) {
        const int width = list_->WidthActual(column);
        const QString heading = list_->Heading(column).trimmed();
        if (!heading.isEmpty()) {
            g.SetForeColor(QColor(230, 230, 230));
            g.DrawString(heading, x + 8, base + 1, width - 10, true);
            g.SetForeColor(QColor(32, 32, 32));
            g.DrawString(heading, x + 8, base, width - 10, true);
        }
        x += width;
    }
    if (OnPaintAfter) {
        OnPaintAfter(g);
    }
}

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
