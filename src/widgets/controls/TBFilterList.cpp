/*
 * Rebuilds the menu from the stored filters and tags each filter row with its shared object, so
 * that RowFilter hands back the stored filter itself and not a copy.
 */
#include "widgets/controls/TBFilterList.h"

#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "widgets/controls/ControlGeometry.h"

TBFilterList::TBFilterList(QWidget* parent) : TigerButton(parent) {}

FilterDetailsPtr TBFilterList::RowFilter(int index) const {
    const QVariant tag = RowTag(index);
    // The first row and "Add Filter..." carry text tags, and the separator or an unknown index
    // gives an invalid one; none of these converts, so they yield nullptr.
    return tag.canConvert<FilterDetailsPtr>() ? tag.value<FilterDetailsPtr>() : nullptr;
}

void TBFilterList::Open() {
    ControlGeometry::SetBounds(this, x(), y(), width(), 18);
    HasMenu = true;
    Fill();
    Canvas::Open();
    update();
}

void TBFilterList::Fill() {
    DeleteAllRows();
    AddRow(FirstLineText);
    // Raises Change while row 0 is still the only row, so a handler must not expect the filters
    // yet.
    SetListIndex(0);
    const TransportableItemPtr stored = Preferences::ObjectValue(QStringLiteral("Filters"));
    if (stored && stored->Type() == TransportableType::Array) {
        const auto array = std::static_pointer_cast<TransportableArray>(stored);
        for (int i = 0; i < array->Count(); ++i) {
            // A damaged file may hold other items: only filters become rows.
            const auto filter = std::dynamic_pointer_cast<FilterDetails>(array->Item(i));
            if (!filter) {
                continue;
            }
            AddRow(filter->FIltername);
            // AddRow has just set lastIndex to the new row, so the tag must be set before another
            // row is added.
            SetRowTag(lastIndex, QVariant::fromValue(filter));
        }
    }
    if (IncludeAddFilter) {
        AddSeparator();
        AddRow(TBFilterListStrings::kAddFilter());
    }
    update();
}
