#include "widgets/lists/MegaListboxPopup.h"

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
        for (int i = 0; i < options_.size(); ++i) {
            menu.addAction(options_[i])->setData(i);
        }
        QAction* picked = menu.exec(QCursor::pos());
        return picked ? picked->data() : QVariant();
    });
    if (chosen.typeId() == QMetaType::Int) {
        // The row itself: options that read alike stay apart.
        const int row = chosen.toInt();
        selection_ = row >= 0 && row < options_.size() ? row : -1;
    } else if (chosen.isValid() && !chosen.isNull()) {
        Action(chosen.toString());
    }
    return selection_;
}

void MegaListPopup::Action(const QString& item) {
    for (int i = static_cast<int>(options_.size()) - 1; i >= 0; --i) {
        if (options_[i].compare(item, Qt::CaseInsensitive) == 0) {
            selection_ = i;
            return;
        }
    }
}
