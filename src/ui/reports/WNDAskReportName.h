#pragma once
// "Report Name": the sheet in which the user types the name of a report
// template. It only collects one line and says whether it was confirmed; the
// report window stores the name. OK (Return) is enabled exactly while the
// field is not empty and takes the text exactly as typed; Cancel has no key.
// Both hide the dialog, which keeps its text until the caller closes it.

#include "widgets/shell/WindowMenu.h"

#include <QPointer>

class QLabel;
class QPushButton;
class SpellCheckEditField;
class cAppIcon;

class WNDAskReportName : public WindowMenuWindow {
    Q_OBJECT
public:
    // The one dialog, created on first use (not shown).
    static WNDAskReportName* Get();

    // Shows the dialog as a sheet of the parent and returns once OK or Cancel
    // has hidden it.
    void ShowMe(QWidget* parent);

    QString ReportName; // written only by OK
    bool OK = false;

    SpellCheckEditField* txtName = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* PBOK = nullptr;
    QPushButton* PushButton2 = nullptr;
    cAppIcon* cAppIcon1 = nullptr;

    void txtName_TextChange();
    void PBOK_Action();
    void PushButton2_Action();

    WNDAskReportName();
};
