/*
 * Gives some of the shell's menu items their own submenus, captions, enabled states and actions.
 * EnableMenu brings an item's state up to date, and ActionEvent runs the command and returns
 * whether it was handled. The toolbar item acts on the front window and the update item on a
 * callback in AppRegistry, both looked up afresh on each call.
 */
#include "widgets/shell/ShellMenuItems.h"

#include "runtime/AppRegistry.h"
#include "runtime/Localization.h"
#include "widgets/base/Application.h"
#include "widgets/base/Window.h"

#include <QToolBar>

namespace {
//: Item of the Spelling menu: opens the spelling window.
QV_LOCALIZED(kSpelling, "SpellingMenuItem", "Spelling...")
QV_LOCALIZED(kCheckSpelling, "SpellingMenuItem", "Check Spelling")
QV_LOCALIZED(kSpecialCharacters, "CharacterPaletteMenuItem", "Special Characters...")
} // namespace

bool QuitMenuItem::ActionEvent() {
    if (Application* app = Application::Instance()) {
        app->Quit();
    }
    return true;
}

// These two are appended during construction, before MenuBar1::Add can attach the table's rows for
// this submenu.
SpellingMenuItem::SpellingMenuItem() {
    Append(new MenuItem(QStringLiteral("SpellingSpelling"), kSpelling(), QStringLiteral("Cmd+:")));
    Append(new MenuItem(QStringLiteral("SpellingCheckSpelling"), kCheckSpelling(), QStringLiteral("Cmd+;")));
}

CharacterPaletteMenuItem::CharacterPaletteMenuItem() {
    SetText(kSpecialCharacters());
    SetVisible(false);
}

// Repeats the constructor's hiding, so an item made visible in between is hidden again.
void CharacterPaletteMenuItem::EnableMenu() {
    SetVisible(false);
    SetEnabled(false);
}

namespace {
// Gives nullptr both when no window is in front and when the front one has no toolbar.
QToolBar* FrontToolbar() {
    Window* front = Window::FrontWindow();
    return front ? front->findChild<QToolBar*>() : nullptr;
}
} // namespace

ShowToolbarMenuItem::ShowToolbarMenuItem() = default;

void ShowToolbarMenuItem::EnableMenu() {
    // Set here because MenuBar1::Add assigns the table's empty shortcut after construction, which
    // would overwrite one set in the constructor.
    SetKeyboardShortcut(QStringLiteral("Cmd+Option+T"));
    QToolBar* bar = FrontToolbar();
    SetEnabled(bar != nullptr);
    // Without a toolbar this is false, so the disabled item reads "Show Toolbar".
    bool visible = bar && bar->isVisible();
    SetText(visible ? SystemGetLocalizedString(QStringLiteral("ShowToolbarMenuItem.kHideToolbar"),
                                               QStringLiteral("Hide Toolbar"))
                    : SystemGetLocalizedString(QStringLiteral("ShowToolbarMenuItem.kShowToolbar"),
                                               QStringLiteral("Show Toolbar")));
}

bool ShowToolbarMenuItem::ActionEvent() {
    // Without a window whose toolbar could change, the command goes on to the
    // windows and the application.
    QToolBar* bar = FrontToolbar();
    if (!bar) {
        return false;
    }
    bar->setVisible(!bar->isVisible());
    return true;
}

MICheckForUpdate::MICheckForUpdate() = default;

void MICheckForUpdate::EnableMenu() {
    SetText(SystemGetLocalizedString(QStringLiteral("CheckVersionStrings.kCheckForUpdate"),
                                     QStringLiteral("Check For Update...")));
    // An empty callback converts to false and disables the item.
    SetEnabled(static_cast<bool>(AppRegistry::Get().checkVersion));
}

bool MICheckForUpdate::ActionEvent() {
    if (AppRegistry::Get().checkVersion) {
        AppRegistry::Get().checkVersion(true);
    }
    return true;
}
