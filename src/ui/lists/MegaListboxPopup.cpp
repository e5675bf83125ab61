/*
 * Shows a list of texts as a menu at the mouse pointer and turns the chosen text back into its
 * index in that list, or -1 when nothing was chosen.
 */
#include "ui/lists/MegaListboxPopup.h"

#include "runtime/Dialogs.h"

#include <QCursor>
#include <QMenu>

int MegaListPopup::Show(const MegaListOptions& options) {
    selection_ = -1;
    options_ = options.Options;
    QVariantMap args;
    args.insert(QStringLiteral("options"), options_);
    const QVariant chosen = Dialogs::RunModal(QStringLiteral("MegaListPopup"), args, [this]() -> QVariant {
        QMenu menu;
        for (const QString& text : options_) {
            menu.addAction(text);
        }
        QAction* picked = menu.exec(QCursor::pos());
        return picked ? QVariant(picked->text()) : QVariant();
    });
    if (chosen.isValid() && !chosen.isNull()) {
        Action(chosen.toString());
    }
    return selection_;
}

void MegaListPopup::Action(const QString& item) {
    // The search runs from the end, so among texts equal but for letter case the last index wins:
    // with "A", "B", "a", choosing "A" gives 2.
    for (int i = static_cast<int>(options_.size()) - 1; i >= 0; --i) {
        if (options_[i].compare(item, Qt::CaseInsensitive) == 0) {
            selection_ = i;
            return;
        }
    }
}
