#pragma once
// "Custom Column Widths": the sheet in which the user sets the widths of the
// columns of one report section's table. One row per column of the section
// (its heading and its width); only the widths are editable, and only as whole
// numbers from 0 (the rendering sizes the column itself) to the content width
// of the page. On OK, NewColumnWidths holds one entry per column joined by ","
// (an emptied or unreadable entry as "0", an entry past the content width as
// the content width); after Cancel (or Escape) it stays empty, which the
// report window takes as no change.

#include "widgets/shell/WindowMenu.h"

#include <memory>

class FilterDetails;
class MegaListbox;
class QLabel;
class QPushButton;

class WNDColumnWidths : public WindowMenuWindow {
    Q_OBJECT
public:
    // The widest column a page of the report can hold, in points.
    static constexpr int kDefaultContentWidth = 540;

    // The one dialog, created on first use (not shown).
    static WNDColumnWidths* Get();

    // Lists the section's columns, shows the dialog as a sheet of the parent
    // and sets NewColumnWidths when it was left with OK. Rows are added to the
    // list, so a dialog serves one showing; the caller closes it afterwards.
    void ShowMe(const FilterDetails& section, QWidget* parent, int contentWidth = kDefaultContentWidth);

    // A width entry as the dialog keeps it: a whole number 0 … contentWidth.
    static QString NormalizeWidth(const QString& typed, int contentWidth);

    QString NewColumnWidths;

    MegaListbox* Listbox1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* PushButton1 = nullptr; // OK
    QPushButton* PushButton2 = nullptr; // Cancel

    void Listbox1_Open();
    void PushButton1_Action();
    void PushButton2_Action();

    WNDColumnWidths();

private:
    bool OK = false;
    int contentWidth_ = kDefaultContentWidth;
};
