/*
 * Lists the library and its groups in one column and turns the selected row into a group pointer.
 * The groups are kept in groups_, and a row finds its group through an index in its cell tag; a
 * row without a tag stands for the library. Selection and painting both go through GetGroup, so
 * they agree on what a row is.
 */
#include "ui/companions/cNamescoutLibraryList.h"

#include "common/LocalizedStrings.h"
#include "common/Resources.h"
#include "runtime/Graphics.h"

cNamescoutLibraryList::cNamescoutLibraryList(QWidget* parent) : MegaListbox(parent) {}

void cNamescoutLibraryList::Open() {
    UseGradient = true;
    SmartPic = Resources::GetPNGPicture(QStringLiteral("smart-small.png"));
    GroupPic = Resources::GetPNGPicture(QStringLiteral("small-folder.png"));
    LibraryPic = Resources::GetPNGPicture(QStringLiteral("library-small.png"));
    SetColumnAlignmentOffset(0, kTextOffset);
    MegaListbox::Open();
}

void cNamescoutLibraryList::AddLibrary() {
    AddRow(mLocalization::kLibrary());
}

void cNamescoutLibraryList::AddGroup(const DomainGroup& group) {
    AddRow(group.Name);
    // The tag is the group's index, so it is taken before the append: the first group gets 0, the
    // second 1.
    SetCellTag(LastIndex(), 0, int(groups_.size()));
    groups_.append(group);
}

const DomainGroup* cNamescoutLibraryList::GetGroup(int row) const {
    if (row < 0 || row >= ListCount()) {
        return nullptr;
    }
    const QVariant tag = CellTag(row, 0);
    if (!tag.isValid()) {
        return nullptr;
    }
    const int index = tag.toInt();
    // The pointer is into groups_ and holds only until the next AddGroup, which may move the
    // elements.
    return index >= 0 && index < groups_.size() ? &groups_.at(index) : nullptr;
}

void cNamescoutLibraryList::Change() {
    MegaListbox::Change();
    const int row = ListIndex();
    if (row < 0) {
        return; // the domain list keeps its rows
    }
    GroupSelected(GetGroup(row));
}

void cNamescoutLibraryList::GroupSelected(const DomainGroup* group) {
    if (OnGroupSelected) {
        OnGroupSelected(group);
    }
}

bool cNamescoutLibraryList::CellBackgroundPaint(Graphics& g, int row, int column) {
    if (column == 0 && row >= 0 && row < ListCount()) {
        const DomainGroup* group = GetGroup(row);
        const PicturePtr icon = row == 0 || !group ? LibraryPic : (group->IsSmart() ? SmartPic : GroupPic);
        if (icon) {
            g.DrawPicture(icon, 5, (GetRowHeight() - icon->Height()) / 2);
        }
    }
    return MegaListbox::CellBackgroundPaint(g, row, column);
}
