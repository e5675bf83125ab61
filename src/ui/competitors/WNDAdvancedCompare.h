#pragma once
// "Advanced Settings": retitles the competitor graph. The caller makes a new
// dialog, puts the current title into txtGraphTitle (all of it selected),
// shows it as a sheet of its window with RunWithin, reads OK and the field,
// and closes it. The dialog only collects the text and the answer.

#include "widgets/shell/WindowMenu.h"

class DialogKeys;
class QLabel;
class QPushButton;
class SpellCheckEditField;

class WNDAdvancedCompare : public WindowMenuWindow {
    Q_OBJECT
public:
    explicit WNDAdvancedCompare(QWidget* parent = nullptr);

    // True once OK was pressed (Return); Cancel (Escape) leaves it false.
    bool OK = false;

    // Fills the field with the text, all of it selected.
    void SetGraphTitle(const QString& title);
    QString GraphTitle() const;
    // Shows the dialog modally as a sheet of the parent; returns once it hides.
    void RunWithin(QWidget* parent);

    SpellCheckEditField* txtGraphTitle = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* PushButton1 = nullptr; // OK
    QPushButton* PushButton2 = nullptr; // Cancel
    QLabel* StaticText2 = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();

private:
    DialogKeys* keys_ = nullptr;
};
