#pragma once
// The group list of the domain library window: the library row first, then
// one row per Namescout group, each with its icon (library, folder, smart
// group). Every change of selection to a row reports the chosen entry through
// GroupSelected: nullptr for the library, else the group; a click that leaves
// no row selected reports nothing.

#include "companions/NamescoutDB.h"
#include "runtime/Picture.h"
#include "widgets/lists/MegaListbox.h"

#include <functional>

class cNamescoutLibraryList : public MegaListbox {
    Q_OBJECT
public:
    explicit cNamescoutLibraryList(QWidget* parent = nullptr);

    // Adds the library row ("Library").
    void AddLibrary();
    // Adds a row for the group and keeps the group with it.
    void AddGroup(const DomainGroup& group);
    // The group of the row; nullptr for the library row and rows outside the list.
    const DomainGroup* GetGroup(int row) const;

    std::function<void(const DomainGroup* group)> OnGroupSelected;

    static constexpr int kTextOffset = 22;

protected:
    virtual void GroupSelected(const DomainGroup* group);
    void Open() override;
    void Change() override;
    bool CellBackgroundPaint(Graphics& g, int row, int column) override;

private:
    QList<DomainGroup> groups_; // row r > 0 holds groups_[tag of r]
    PicturePtr SmartPic;
    PicturePtr LibraryPic;
    PicturePtr GroupPic;
};
