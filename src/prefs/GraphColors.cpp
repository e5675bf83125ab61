/*
 * Copies the graph colours between the list GraphColors and an array object in the preferences.
 * Saving only replaces the object held by the store; writing the file is left to a later
 * Preferences save.
 */
#include "prefs/GraphColors.h"

#include "common/MGlobals.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableValues.h"

namespace MGlobals {

namespace {
const QString kKey = QStringLiteral("Graph_Colors");

// Fills the array it is given and returns the same pointer, so it serves both a stored array and a
// new one.
std::shared_ptr<TransportableArray> DefaultsArray(std::shared_ptr<TransportableArray> into) {
    for (const QColor& c : DefaultGraphColors()) {
        into->Append(std::make_shared<TransportableColor>(c));
    }
    return into;
}
} // namespace

void LoadGraphColors() {
    TransportableItemPtr stored = Preferences::ObjectValue(kKey);
    std::shared_ptr<TransportableArray> colors;
    if (stored && stored->Type() == TransportableType::Array) {
        colors = std::static_pointer_cast<TransportableArray>(stored);
        if (colors->Count() == 0) {
            DefaultsArray(colors); // the stored object itself: saved with the defaults
        }
    } else {
        // Nothing stored (or something that is no list of colours): the
        // defaults, without storing them.
        colors = DefaultsArray(std::make_shared<TransportableArray>());
    }
    // Defaults depend on the array's count alone: a stored array holding items but no colour adds
    // nothing here. A second load appends the same colours again.
    for (int i = 0; i < colors->Count(); ++i) {
        TransportableItemPtr item = colors->Item(i);
        if (item && item->Type() == TransportableType::Color) {
            GraphColors.append(static_cast<TransportableColor*>(item.get())->Value);
        }
    }
}

void SaveGraphColors() {
    auto colors = std::make_shared<TransportableArray>();
    for (const QColor& c : GraphColors) {
        colors->Append(std::make_shared<TransportableColor>(c));
    }
    Preferences::SetObjectValue(kKey, colors);
}

} // namespace MGlobals
