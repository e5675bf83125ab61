#pragma once
// "Variables": the sheet over the report window that lists every report
// variable with its value (built-in ones, then the user's custom ones, then
// any stored "(%c" client ones) and lets the user add, rename, edit and
// remove custom variables. OK puts the custom variables into the report
// window's dictionary (replacing the custom ones it held) and stores the
// dictionary as "Report_Variables"; Cancel changes nothing. Neither asks for
// a new preview. Main thread.

#include "reports/ReportVariables.h"
#include "widgets/shell/WindowMenu.h"

#include <memory>

class AddRemoveButtons;
class QLabel;
class QPushButton;
class cLSTVariables;

class WNDVariables : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDVariables();

    // The sheet, created (not shown) on first use.
    static WNDVariables* Get();

    // Lists the dictionary's variables and shows the sheet over the parent;
    // returns once OK or Cancel has closed it.
    void ShowMe(const std::shared_ptr<VariableDictionary>& variables, QWidget* parent);

    QLabel* StaticText1 = nullptr;
    cLSTVariables* LSTVariables = nullptr;
    AddRemoveButtons* AddRemoveButtons1 = nullptr;
    QPushButton* PushButton2 = nullptr; // Cancel
    QPushButton* PushButton1 = nullptr; // OK

    void LSTVariables_Change();
    void AddRemoveButtons1_Add();
    void AddRemoveButtons1_Remove();
    void PushButton1_Action();
    void PushButton2_Action();

private:
    std::shared_ptr<VariableDictionary> variables_;
};
