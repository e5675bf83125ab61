#pragma once
// The application's one menu bar: File, Edit, View, Reports, Window and Help,
// built in code. Windows show the same item objects.

#include "widgets/base/MenuItem.h"

class MenuBar1 : public MenuBar {
    Q_OBJECT
public:
    // The single bar, built on the first call.
    static MenuBar1* Instance();
    // Releases the single bar (at the end of the program, and in tests).
    static void Release();

    MenuBar1();

    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // View
    void Untitled3(); // Reports
    void Untitled4(); // Window
    void Untitled5(); // Help

    // One row of the bar's tables, for tests and documentation.
    struct ItemRow {
        const char* menu;    // the menu's item name ("FileMenu")
        const char* submenu; // the submenu's item name, or nullptr
        const char* name;
        QString caption;
        const char* shortcut; // notation "Cmd+Shift+N", "" for none
        const char* itemClass;
    };
    static QList<ItemRow> ItemTable();

private:
    MenuItem* Add(const ItemRow& row);
};
