#pragma once
// Menu-item classes that manage themselves: the standard application items, the
// Spelling submenu, the special-characters item, the show/hide toolbar item and
// the check-for-update item.

#include "widgets/base/MenuItem.h"

#include <functional>

// Items a desktop shows in its application menu; plain items here.
class AppleMenuItem : public MenuItem {
    Q_OBJECT
public:
    using MenuItem::MenuItem;
};
class PrefsMenuItem : public MenuItem {
    Q_OBJECT
public:
    using MenuItem::MenuItem;
};

// Quits the application (the windows and the application may refuse).
class QuitMenuItem : public MenuItem {
    Q_OBJECT
public:
    using MenuItem::MenuItem;
    bool ActionEvent() override;
    void EnableMenu() override { SetEnabled(true); }
};

// The Spelling submenu: it brings its own first two items.
class SpellingMenuItem : public MenuItem {
    Q_OBJECT
public:
    SpellingMenuItem();
};

// The special-characters palette has no counterpart on this desktop: the item
// stays hidden and has no shortcut.
class CharacterPaletteMenuItem : public MenuItem {
    Q_OBJECT
public:
    CharacterPaletteMenuItem();
    void EnableMenu() override;
};

// Shows or hides the front window's toolbar; its caption follows the state.
class ShowToolbarMenuItem : public MenuItem {
    Q_OBJECT
public:
    ShowToolbarMenuItem();
    void EnableMenu() override;
    bool ActionEvent() override;
};

// Starts a version check through the application registry; disabled while
// no version check is registered there.
class MICheckForUpdate : public AppleMenuItem {
    Q_OBJECT
public:
    MICheckForUpdate();
    void EnableMenu() override;
    bool ActionEvent() override;
};
