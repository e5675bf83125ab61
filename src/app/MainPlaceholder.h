#pragma once
// The hub window shown until the main window proper is registered: the program's
// menu bar over an empty, quiet window, at the place the main window keeps.

#include "shell/WindowMenu.h"

class MainPlaceholder : public WindowMenuWindow {
    Q_OBJECT
public:
    MainPlaceholder();
    static MainPlaceholder* Get();

protected:
    void Open() override;
    void CloseWindow() override;
};
