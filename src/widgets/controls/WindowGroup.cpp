/*
 * Makes windows move, hide and rise together, with the groups kept in one table by reference
 * number. A WindowGroup object is a counted handle that looks up its GroupCore by number when it
 * needs it; the destructor that brings the count to zero deletes the core. The core is an event
 * filter on its members, so the shared behaviour starts from Qt's move, state, activation and show
 * events. Tip balloons are carried along but do not lead. Membership and attributes are shared
 * through the core, while MyWindows belongs to the single handle and lists only what was added
 * through it.
 */
#include "widgets/controls/WindowGroup.h"

#include "widgets/controls/TipsWindow.h"

#include <QEvent>
#include <QHash>
#include <QScopeGuard>
#include <QWindowStateChangeEvent>

namespace {

// One group, shared by every WindowGroup that holds its reference. It watches
// its members and carries out the attributes.
class GroupCore : public QObject {
public:
    int refs = 0;
    int attributes = 0;
    QList<QPointer<Window>> members;

    void AddMember(Window* w) {
        // A window added twice must not be listed twice, or Follow would move it by double the
        // distance.
        if (!members.contains(w)) {
            members.append(w);
            w->installEventFilter(this);
            // Gives the first move event a position to measure from.
            lastPos_.insert(w, w->pos());
        }
    }
    // Does nothing for a window that is not a member, so Add can call it on every other group
    // without asking first.
    void RemoveMember(Window* w) {
        members.removeAll(w);
        lastPos_.remove(w);
        w->removeEventFilter(this);
    }
    ~GroupCore() override {
        for (const QPointer<Window>& w : members) {
            if (w) {
                w->removeEventFilter(this);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = qobject_cast<Window*>(watched);
        if (!w) {
            return false;
        }
        const bool leads = !qobject_cast<TipsWindow*>(w);
        switch (e->type()) {
        case QEvent::Move: {
            const QPoint before = lastPos_.value(w, w->pos());
            // Recorded even while MoveTogether is off or a follow is under way, so that switching
            // the attribute on later does not make the members jump by an old distance.
            lastPos_.insert(w, w->pos());
            // Without the following_ test, the moves made by Follow would be followed in turn. A
            // leader going from (100, 100) to (110, 95) gives the distance (10, -5), and a member
            // at (300, 40) lands on (310, 35).
            if (leads && !following_ && (attributes & WindowGroup::MoveTogetherBit) && before != w->pos()) {
                Follow(w, w->pos() - before);
            }
            break;
        }
        case QEvent::WindowStateChange:
            if (leads && (attributes & WindowGroup::HideOnCollapseBit)) {
                if (w->isMinimized()) {
                    HideOthers(w);
                } else if (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) {
                    ShowHidden();
                }
            }
            break;
        case QEvent::WindowActivate:
        case QEvent::Show:
            if (leads && (attributes & WindowGroup::LayerTogetherBit)) {
                for (const QPointer<Window>& m : members) {
                    if (m && m != w && qobject_cast<TipsWindow*>(m) && m->isVisible()) {
                        m->raise();
                    }
                }
            }
            break;
        default:
            break;
        }
        // The filter only watches: every event goes on to the window.
        return false;
    }

private:
    void Follow(Window* leader, const QPoint& delta) {
        following_ = true;
        const auto reset = qScopeGuard([this] { following_ = false; });
        for (const QPointer<Window>& m : members) {
            if (m && m != leader) {
                m->move(m->pos() + delta);
                // Qt holds back the move event of a hidden window until it is shown. With the new
                // position already recorded, that late event counts as no move.
                lastPos_.insert(m, m->pos());
            }
        }
    }
    void HideOthers(Window* leader) {
        for (const QPointer<Window>& m : members) {
            // Windows that are already hidden are not remembered, so restoring the leader does not
            // bring up one that was closed away earlier.
            if (m && m != leader && m->isVisible()) {
                m->hide();
                hidden_.append(m);
            }
        }
    }
    void ShowHidden() {
        for (const QPointer<Window>& m : hidden_) {
            if (m && !m->IsClosing()) {
                m->show();
            }
        }
        hidden_.clear();
    }

    QHash<QObject*, QPoint> lastPos_;
    QList<QPointer<Window>> hidden_;
    bool following_ = false;
};

QHash<int, GroupCore*>& Groups() {
    static QHash<int, GroupCore*> groups;
    return groups;
}

// Counted up before use, so the first group gets 1 and 0 stays free to mean no group.
int g_nextRef = 0;

GroupCore* Core(int ref) {
    return ref == 0 ? nullptr : Groups().value(ref, nullptr);
}

} // namespace

WindowGroup::WindowGroup() {
    // A new group starts with the creator's count, which this object takes over.
    const int ref = ++g_nextRef;
    Groups().insert(ref, new GroupCore());
    Groups().value(ref)->refs = 1;
    groupRef_ = ref;
}

WindowGroup::WindowGroup(int groupRef) {
    if (GroupCore* core = Core(groupRef)) {
        ++core->refs;
        groupRef_ = groupRef;
    }
}

WindowGroup::~WindowGroup() {
    if (GroupCore* core = Core(groupRef_)) {
        if (--core->refs == 0) {
            // Taken out of the table before the delete, so no lookup can find a core that is being
            // destroyed.
            Groups().remove(groupRef_);
            delete core;
        }
    }
    MyWindows.clear();
}

void WindowGroup::ChangeAttribute(int bit, bool on) {
    if (GroupCore* core = Core(groupRef_)) {
        // Changes one bit and keeps the rest: switching off MoveTogether (2) in 18 leaves 16,
        // HideOnCollapse.
        core->attributes = on ? (core->attributes | bit) : (core->attributes & ~bit);
    }
}

bool WindowGroup::TestAttribute(int bit) const {
    const GroupCore* core = Core(groupRef_);
    return core && (core->attributes & bit) == bit;
}

bool WindowGroup::MoveTogether() const {
    return TestAttribute(MoveTogetherBit);
}
void WindowGroup::SetMoveTogether(bool on) {
    ChangeAttribute(MoveTogetherBit, on);
}
bool WindowGroup::HideOnCollapse() const {
    return TestAttribute(HideOnCollapseBit);
}
void WindowGroup::SetHideOnCollapse(bool on) {
    ChangeAttribute(HideOnCollapseBit, on);
}
void WindowGroup::SetShareActivation(bool on) {
    ChangeAttribute(ShareActivationBit, on);
}
void WindowGroup::SetSelectAsLayer(bool on) {
    ChangeAttribute(SelectAsLayerBit, on);
}
void WindowGroup::SetLayerTogether(bool on) {
    ChangeAttribute(LayerTogetherBit, on);
}

void WindowGroup::Add(Window* window) {
    GroupCore* core = Core(groupRef_);
    if (!window || !core) {
        return;
    }
    // A window is in one group at a time.
    for (GroupCore* other : std::as_const(Groups())) {
        if (other != core) {
            other->RemoveMember(window);
        }
    }
    core->AddMember(window);
    MyWindows.append(window);
}

std::unique_ptr<WindowGroup> WindowGroup::Parent() const {
    return nullptr;
}

void WindowGroup::MoveAllExcept(Window* first, Window* second, int dx, int dy) {
    Q_UNUSED(first);
    Q_UNUSED(second);
    for (const QPointer<Window>& w : std::as_const(MyWindows)) {
        auto* tip = qobject_cast<TipsWindow*>(w.data());
        if (!tip) {
            continue;
        }
        if (tip->AdjustLeft) {
            tip->SetPosition(tip->Left() + dx, tip->Top());
        }
        if (tip->AdjustTop) {
            // Left() is read again here, so the horizontal shift just made is kept. A balloon with
            // both flags at (20, 30), moved by 5 and 7, goes to (25, 30) and then to (25, 37).
            tip->SetPosition(tip->Left(), tip->Top() + dy);
        }
    }
}

void WindowGroup::CloseAllWindowsExcept(Window* keep) {
    // A copy: closing may run code that adds to the list.
    const QList<QPointer<Window>> windows = MyWindows;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        // Tested for each window in its turn, since closing one may have destroyed another.
        if (*it && it->data() != keep) {
            (*it)->CloseWindowNow();
        }
    }
}
