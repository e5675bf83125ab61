/*
 * Turns a list of option texts into a popup menu and the user's answer into a row index. Show and
 * Open both start with Begin, which resets the selection and keeps the options, then go through
 * Dialogs::RunModal. Show runs the menu inside the callback it passes there, while Open's callback
 * only notes that a menu is wanted, and Open raises it afterwards. Row numbers travel in each
 * action's data.
 */
#include "widgets/lists/MegaListboxPopup.h"

#include "runtime/Dialogs.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace {

QMenu* MakeMenu(const QStringList& options) {
    auto* menu = new QMenu();
    for (int i = 0; i < options.size(); ++i) {
        menu->addAction(options[i])->setData(i);
    }
    return menu;
}

} // namespace

QVariantMap MegaListPopup::Begin(const MegaListOptions& options) {
    selection_ = -1;
    options_ = options.Options;
    QVariantMap args;
    args.insert(QStringLiteral("options"), options_);
    return args;
}

int MegaListPopup::Chosen(const QVariant& chosen) {
    if (chosen.typeId() == QMetaType::Int) {
        // The row itself: options that read alike stay apart.
        const int row = chosen.toInt();
        // A row outside the options kept by Begin counts as no choice: with three options, 2 stays
        // 2 and 3 becomes -1.
        selection_ = row >= 0 && row < options_.size() ? row : -1;
    } else if (chosen.isValid() && !chosen.isNull()) {
        // A text that matches no option leaves the -1 that Begin set.
        Action(chosen.toString());
    }
    return selection_;
}

int MegaListPopup::Show(const MegaListOptions& options) {
    const QVariantMap args = Begin(options);
    const QVariant chosen = Dialogs::RunModal(QStringLiteral("MegaListPopup"), args, [this]() -> QVariant {
        const std::unique_ptr<QMenu> menu(MakeMenu(options_));
        QAction* picked = menu->exec(QCursor::pos());
        return picked ? picked->data() : QVariant();
    });
    return Chosen(chosen);
}

void MegaListPopup::Open(const MegaListOptions& options, const QPoint& at, int current, QObject* context,
                         std::function<void(int)> chosen) {
    const QVariantMap args = Begin(options);
    bool shown = false;
    const QVariant answer = Dialogs::RunModal(QStringLiteral("MegaListPopup"), args, [&shown]() -> QVariant {
        shown = true;
        return {};
    });
    if (!shown) {
        // A responder answered for the menu.
        const int v = Chosen(answer);
        if (v >= 0) {
            chosen(v);
        }
        return;
    }
    QMenu* menu = MakeMenu(options_);
    // popup() returns at once, so no scope here can own the menu; closing it is what frees it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The choice, however it is made: a key, a click, or an assistive tool's
    // Press on the item (which triggers it without closing the menu).
    QObject::connect(menu, &QMenu::triggered, context, [menu, chosen](QAction* a) {
        const int v = a->data().toInt();
        menu->close();
        chosen(v);
    });
    // With the menu as receiver, this connection ends when the menu goes first.
    QObject::connect(context, &QObject::destroyed, menu, &QMenu::close);
    menu->popup(at);
    if (current >= 0 && current < menu->actions().size()) {
        menu->setActiveAction(menu->actions().at(current));
    }
}

void MegaListPopup::Action(const QString& item) {
    // Searching from the end makes the last match win: "b" in {"B", "a", "b"} selects 2.
    for (int i = static_cast<int>(options_.size()) - 1; i >= 0; --i) {
        if (options_[i].compare(item, Qt::CaseInsensitive) == 0) {
            selection_ = i;
            return;
        }
    }
}
