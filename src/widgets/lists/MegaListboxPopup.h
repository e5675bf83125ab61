#pragma once
// Per-column option lists of a MegaListbox: MegaListOptions holds one column's
// option texts, MegaListPopup shows them as a popup menu at the mouse (or
// below the cell whose menu the keys opened) and answers the index of the
// chosen one.

#include <QPoint>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QObject;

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
    // The same menu opened by keys or by an assistive tool: its top left
    // corner at `at` (global coordinates), the keyboard on the option
    // `current`, and it returns at once; a choice (a key, a click, or an
    // item's accessible Press) is handed to `chosen` while `context` lives,
    // a dismissal to nobody. It runs no event loop of its own, so the keys
    // and the screen reader's exchanges after it go on as everywhere else. A
    // test responder answers it as it answers Show.
    void Open(const MegaListOptions& options, const QPoint& at, int current, QObject* context,
              std::function<void(int index)> chosen);

protected:
    // The menu reports the chosen row's text: the last option equal to it,
    // compared without regard to case, becomes the selection.
    virtual void Action(const QString& item);

private:
    // Starts a showing: the options kept and the dialog service's arguments.
    QVariantMap Begin(const MegaListOptions& options);
    // The index an answer chooses (-1 for none), kept as the selection.
    int Chosen(const QVariant& chosen);
    int selection_ = -1;
    QStringList options_;
};
