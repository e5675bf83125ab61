/*
 * Builds a menu tree from a snapshot of the control's state, shows it and maps the chosen QAction
 * back to its MenuItem. Build decides up front what is enabled, so the control itself is not
 * consulted here. The caller keeps the root and acts on the answered text or item; EntryTag tells
 * a spelling guess from a command.
 */
#include "widgets/controls/EditContextMenu.h"

#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/platform/MacMenu.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace GlobalMethods {

MenuItem* AppendPlix(MenuItem* parent, const QString& text, const QVariant& tag, bool enabled, const PicturePtr& icon,
                     bool checked, const QString& name, bool autoEnable) {
    auto* item = new PlixMenuItem();
    if (icon) {
        item->Icon = icon;
        item->Action()->setIcon(QIcon(QPixmap::fromImage(icon->ComposedImage())));
    }
    item->SetText(text);
    item->ItemTag = tag;
    item->AutoEnable = false;
    item->SetEnabled(enabled);
    item->SetChecked(checked);
    item->SetName(name);
    item->AutoEnable = autoEnable;
    // Without a parent the new item is answered unattached, and the caller has to take care of it.
    if (parent != nullptr) {
        parent->Append(item);
    }
    return item;
}

MenuItem* AddSeparatorPlix(MenuItem* parent) {
    auto* item = new MenuItem(QString(), QStringLiteral("-"));
    item->AutoEnable = false;
    item->SetEnabled(false);
    if (parent != nullptr) {
        parent->Append(item);
    }
    return item;
}

} // namespace GlobalMethods

namespace EditContextMenu {

std::unique_ptr<MenuItem> Build(const State& s) {
    using namespace EditContextMenuStrings;
    using GlobalMethods::AddSeparatorPlix;
    auto root = std::make_unique<MenuItem>();
    const QVariant tag = QString();
    auto add = [&](MenuItem* parent, const QString& text, bool enabled) {
        GlobalMethods::AppendPlix(parent, text, tag, enabled, nullptr, false, QString(), true);
    };
    if (s.misspelt) {
        using namespace SpellCheckEditFieldStrings;
        // The tag sets a guess apart from a command with the same text, such as a guess "Cut"; the
        // other entries carry an empty tag. Replacing a word changes the text, so read-only
        // disables the guesses.
        for (const QString& guess : s.guesses) {
            GlobalMethods::AppendPlix(root.get(), guess, GuessTag(), !s.readOnly, nullptr, false, QString(), true);
        }
        if (s.guesses.isEmpty()) {
            add(root.get(), kNoGuessesFound(), false);
        }
        AddSeparatorPlix(root.get());
        add(root.get(), kIgnoreSpelling(), true);
        add(root.get(), kLearnSpelling(), true);
        AddSeparatorPlix(root.get());
    }
    if (s.withUndo) {
        add(root.get(), kUndo(), !s.readOnly && s.canUndo);
        AddSeparatorPlix(root.get());
    }
    // Cut and Copy would put a password on the clipboard, so both are off for one. Delete stays
    // available because it copies nothing.
    add(root.get(), kCut(), !s.readOnly && s.hasSelection && !s.password);
    add(root.get(), kCopy(), s.hasSelection && !s.password);
    add(root.get(), kPaste(), !s.readOnly && s.clipboardHasText);
    add(root.get(), kDelete(), !s.readOnly && s.hasSelection);
    AddSeparatorPlix(root.get());
    add(root.get(), kSelectAll(), s.hasText && !s.allSelected);
    AddSeparatorPlix(root.get());
    auto* speech = new MenuItem(QString(), kSpeech());
    // A password is never read aloud.
    const bool canSpeak = s.speechAvailable && !s.password;
    add(speech, kStartSpeaking(), canSpeak && s.hasText);
    // Stopping does not depend on the text, so it stays enabled even when the field is empty or
    // holds a password.
    add(speech, kStopSpeaking(), s.speechAvailable);
    // Until this call the submenu belongs to nobody; from here on it is part of the root's tree.
    root->Append(speech);
    return root;
}

namespace {
// Searches depth first, which also reaches the Speech entries. Comparing actions rather than texts
// keeps two entries with equal text apart.
MenuItem* ItemOfAction(MenuItem* root, QAction* action) {
    for (int i = 0; i < root->Count(); ++i) {
        MenuItem* child = root->Item(i);
        if (child->Action() == action) {
            return child;
        }
        if (child->Count() > 0) {
            if (MenuItem* found = ItemOfAction(child, action)) {
                return found;
            }
        }
    }
    return nullptr;
}
} // namespace

QString Choose(MenuItem& root) {
    // A dismissed menu and a disabled entry both end as an empty text.
    MenuItem* item = ChooseItem(root);
    return item != nullptr ? item->Text() : QString();
}

// The answered item belongs to root's tree, so use it only while root is alive.
MenuItem* ChooseItem(MenuItem& root) {
    QAction* chosen = MacMenu::PopUp(root.Menu(), QCursor::pos());
    MenuItem* item = chosen != nullptr ? ItemOfAction(&root, chosen) : nullptr;
    return item != nullptr && item->Enabled() ? item : nullptr;
}

QString EntryTag(const MenuItem* item) {
    // qobject_cast gives null for a null item as well as for a plain MenuItem, so separators and
    // the Speech submenu answer an empty text.
    const auto* plix = qobject_cast<const PlixMenuItem*>(item);
    return plix != nullptr ? plix->ItemTag.toString() : QString();
}

} // namespace EditContextMenu
