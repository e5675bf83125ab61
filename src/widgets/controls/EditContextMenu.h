#pragma once
// The Edit context menu of the undo text controls (Undo in the area only,
// Cut, Copy, Paste, Delete, Select All and a Speech submenu; in an area that
// checks spelling, a misspelt word's guesses, Ignore Spelling and Learn
// Spelling first), and the two helpers that append its entries to a menu item.

#include "runtime/Localization.h"
#include "runtime/Picture.h"
#include "widgets/base/MenuItem.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace EditContextMenuStrings {
//: Item of a text field's context menu.
QV_LOCALIZED(kUndo, "EditContextMenu", "Undo")
//: Item of a text field's context menu.
QV_LOCALIZED(kCut, "EditContextMenu", "Cut")
//: Item of a text field's context menu.
QV_LOCALIZED(kCopy, "EditContextMenu", "Copy")
//: Item of a text field's context menu.
QV_LOCALIZED(kPaste, "EditContextMenu", "Paste")
//: Item of a text field's context menu: deletes the selection.
QV_LOCALIZED(kDelete, "EditContextMenu", "Delete")
QV_LOCALIZED(kSelectAll, "EditContextMenu", "Select All")
//: Submenu of a text field's context menu: reads text aloud.
QV_LOCALIZED(kSpeech, "EditContextMenu", "Speech")
QV_LOCALIZED(kStartSpeaking, "EditContextMenu", "Start Speaking")
QV_LOCALIZED(kStopSpeaking, "EditContextMenu", "Stop Speaking")
} // namespace EditContextMenuStrings

// A menu item made by AppendPlix: it keeps its icon and tag.
class PlixMenuItem : public MenuItem {
    Q_OBJECT
public:
    PicturePtr Icon;
    QVariant ItemTag;
};

namespace GlobalMethods {

// Appends a new item to parent: the icon (only when given) before the text,
// then tag, enabled state, check mark and name, with auto-enable off while
// the enabled state is set and the requested auto-enable last. Answers the
// new item (owned by parent).
MenuItem* AppendPlix(MenuItem* parent, const QString& text, const QVariant& tag, bool enabled, const PicturePtr& icon,
                     bool checked, const QString& name, bool autoEnable);
// Appends a disabled separator ("-", auto-enable off).
MenuItem* AddSeparatorPlix(MenuItem* parent);

} // namespace GlobalMethods

namespace EditContextMenu {

// What the menu is built from: the control's state when the menu opens.
struct State {
    bool withUndo = false; // the area's menu starts with Undo
    bool canUndo = false;
    bool readOnly = false;
    bool password = false;
    bool hasSelection = false;
    bool hasText = false;
    bool allSelected = false;
    bool clipboardHasText = false;
    bool speechAvailable = false;
    // A misspelt word is selected: its guesses (best first) head the menu.
    bool misspelt = false;
    QStringList guesses;
};

// The tag of a guess's entry.
inline QString GuessTag() {
    return QStringLiteral("guess");
}

// The menu: a root item holding the entries (and the Speech submenu last).
std::unique_ptr<MenuItem> Build(const State& state);
// Pops the menu up at the mouse and answers the chosen entry's text, or an
// empty text when it was dismissed. Tests choose through the application
// context's popUpChoice.
QString Choose(MenuItem& root);
// The same, answering the chosen enabled entry itself (nullptr when none).
MenuItem* ChooseItem(MenuItem& root);
// The tag of an entry made by AppendPlix; "" for any other.
QString EntryTag(const MenuItem* item);

} // namespace EditContextMenu
