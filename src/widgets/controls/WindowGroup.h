#pragma once
// A window group: windows that move, hide and layer together according to the
// group's attributes, with the list of windows added to it.
//
//  - MoveTogether: when a member that is not a tip balloon moves, the other
//    members move by the same distance (tool windows follow their owner).
//  - HideOnCollapse: when such a member is minimised, the other visible
//    members hide; they show again when it is restored.
//  - LayerTogether: when such a member comes to the front, the balloons are
//    raised above it.
//  - ShareActivation and SelectAsLayer are kept and have no further effect.
//
// A group is shared by reference number: the constructor with a reference
// holds one more count of an existing group (none for 0 or an unknown number);
// the group goes when its last holder does. Groups here have no parent group.
// A window belongs to one group at a time. Closing a window does not remove it
// from MyWindows (a destroyed one reads as nullptr there).

#include "widgets/base/Window.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class WindowGroup {
public:
    enum Attribute {
        SelectAsLayerBit = 1,
        MoveTogetherBit = 2,
        LayerTogetherBit = 4,
        ShareActivationBit = 8,
        HideOnCollapseBit = 16
    };

    // A new group with no attributes.
    WindowGroup();
    // Another holder of the group with that reference; 0 or an unknown one
    // leaves this object without a group (GroupRef 0).
    explicit WindowGroup(int groupRef);
    ~WindowGroup();
    WindowGroup(const WindowGroup&) = delete;
    WindowGroup& operator=(const WindowGroup&) = delete;

    int GroupRef() const { return groupRef_; }

    bool MoveTogether() const;
    void SetMoveTogether(bool on);
    bool HideOnCollapse() const;
    void SetHideOnCollapse(bool on);
    void SetShareActivation(bool on);
    void SetSelectAsLayer(bool on);
    void SetLayerTogether(bool on);

    // Puts the window into the group and appends it to MyWindows (nothing for
    // nullptr or without a group).
    void Add(Window* window);
    // The parent group, or nullptr (groups here have none).
    std::unique_ptr<WindowGroup> Parent() const;

    // Moves the tip balloons among the members: those with AdjustLeft by dx,
    // those with AdjustTop by dy. Other members never move; the two windows
    // passed are not consulted.
    void MoveAllExcept(Window* first, Window* second, int dx, int dy);
    // Closes every member but keep, last added first.
    void CloseAllWindowsExcept(Window* keep);

    QList<QPointer<Window>> MyWindows;

private:
    void ChangeAttribute(int bit, bool on);
    bool TestAttribute(int bit) const;
    int groupRef_ = 0;
};
