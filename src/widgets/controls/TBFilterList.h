#pragma once
// The popup button offering the user's saved result filters. When it opens it
// fills its menu once: a first row with FirstLineText, one row per stored
// filter (preference "Filters", in stored order) whose row tag is that very
// FilterDetails object (a FilterDetailsPtr in the QVariant), and, with
// IncludeAddFilter, a separator and "Add Filter...". Stored elements that are
// not filters are skipped. The choice is set to row 0 (Change) before Open is
// raised to the owner. Everything else is TigerButton's.

#include "prefs/FilterDetails.h"
#include "runtime/Localization.h"
#include "widgets/controls/TigerButton.h"

namespace TBFilterListStrings {
// The last row; the owner knows it by this text.
QV_LOCALIZED(kAddFilter, "TBFilterList", "Add Filter...")
} // namespace TBFilterListStrings

class TBFilterList : public TigerButton {
    Q_OBJECT
public:
    explicit TBFilterList(QWidget* parent = nullptr);

    // Read once, while the control opens.
    bool IncludeAddFilter = true;
    QString FirstLineText;

    // The filter a row carries, or nullptr for the other rows.
    FilterDetailsPtr RowFilter(int index) const;
    // Fills the menu anew from the stored filters, as Open does, and chooses
    // row 0 (Change): a filter deleted meanwhile is no longer offered.
    void Fill();

protected:
    void Open() override;
};
