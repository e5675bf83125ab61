#pragma once
// Per-column option lists of a MegaListbox: MegaListOptions holds one column's
// option texts, MegaListPopup shows them as a popup menu at the mouse and
// answers the index of the chosen one.

#include <QStringList>
#include <memory>

class MegaListOptions {
public:
    MegaListOptions() = default;
    explicit MegaListOptions(QStringList options) : Options(std::move(options)) {}
    // The option texts in menu order.
    QStringList Options;
};
using MegaListOptionsPtr = std::shared_ptr<MegaListOptions>;

class MegaListPopup {
public:
    virtual ~MegaListPopup() = default;

    // Shows the options at the mouse; answers the index of the chosen option, or
    // -1 when the menu was dismissed (or there was nothing to choose). Shown
    // through the dialog service as the modal kind "MegaListPopup" with the
    // argument "options" (the texts); the menu answers the chosen row, a test
    // responder the chosen row (an int) or its text.
    int Show(const MegaListOptions& options);

protected:
    // The menu reports the chosen row's text: the last option equal to it,
    // compared without regard to case, becomes the selection.
    virtual void Action(const QString& item);

private:
    int selection_ = -1;
    QStringList options_;
};
