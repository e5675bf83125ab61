/*
 * A button that shows one of six pictures, chosen from whether its value is on and whether it is
 * at rest, pressed or disabled. Mouse events, Press and SetValue change the flags value_, standby,
 * mousein and ActionEvent; RefreshState then asks ChosenPicture for the matching picture and
 * SetPic shows it, as the backdrop or through Paint. RefreshState does nothing until Open has set
 * ImOpen, so pictures set earlier are just stored. Initialize can derive the whole set from a
 * single picture.
 */
#include "widgets/controls/canvasbutton.h"

#include <QScopeGuard>
#include <cmath>

canvasbutton::canvasbutton(QWidget* parent) : Canvas(parent) {}

canvasbutton::~canvasbutton() = default;

// ---- Channel maps --------------------------------------------------------------

RGBSurface::Map canvasbutton::MaskFromPictureMap() {
    RGBSurface::Map m{};
    for (int v = 0; v < 255; ++v) {
        // In a mask white is transparent. The tenth power keeps near-white values light and drives
        // the rest to opaque black: 250 becomes 209, 128 becomes 0.
        m[v] = static_cast<int>(std::pow(v / 255.0, 10) * 255.0);
    }
    m[255] = 255;
    return m;
}

RGBSurface::Map canvasbutton::PressedMap() {
    RGBSurface::Map m{};
    for (int v = 0; v < 256; ++v) {
        // Darkens each channel for the pressed look: 180 becomes 100, 255 becomes 141.
        m[v] = static_cast<int>(v / 1.8);
    }
    return m;
}

RGBSurface::Map canvasbutton::VStandbyMap() {
    RGBSurface::Map m{};
    for (int v = 0; v < 256; ++v) {
        // A milder darkening for the look at rest with the value on: 130 becomes 100, 255 becomes
        // 196.
        m[v] = static_cast<int>(v / 1.3);
    }
    return m;
}

RGBSurface::Map canvasbutton::DisabledMaskMap() {
    RGBSurface::Map m{};
    for (int v = 0; v < 256; ++v) {
        // Moves each mask value a third of the way to white: opaque 0 becomes 85, while 255 stays,
        // so transparent parts remain transparent.
        m[v] = static_cast<int>(v + (255 - v) / 3.0);
    }
    return m;
}

// ---- Pictures and state ----------------------------------------------------------

void canvasbutton::SetStandbyPicture(PicturePtr picture) {
    standbypic = std::move(picture);
    RefreshState(true);
}
void canvasbutton::SetPressedPicture(PicturePtr picture) {
    PressedPic = std::move(picture);
    RefreshState(true);
}
void canvasbutton::SetDisabledPicture(PicturePtr picture) {
    disabledpic = std::move(picture);
    RefreshState(true);
}
void canvasbutton::SetVStandbyPicture(PicturePtr picture) {
    vstandbypic = std::move(picture);
    RefreshState(true);
}
void canvasbutton::SetVPressedPicture(PicturePtr picture) {
    vpressedpic = std::move(picture);
    RefreshState(true);
}
void canvasbutton::SetVDisabledPicture(PicturePtr picture) {
    Vdisabledpic = std::move(picture);
    RefreshState(true);
}

void canvasbutton::SetEnablePress(bool on) {
    // Affects the button's own presses and its choice of picture; the widget's enabled state is
    // left alone.
    enablePress_ = on;
    RefreshState(false);
}

void canvasbutton::SetEnabledState(bool enabled) {
    // A widget already in the wanted state returns here, so a different setting made through
    // SetEnablePress is kept.
    if (isEnabled() == enabled) {
        return;
    }
    setEnabled(enabled);
    SetEnablePress(enabled);
    RefreshState(false);
}

void canvasbutton::SetUseGraphics(bool on) {
    useGraphics_ = on;
    if (on) {
        // In this mode Paint draws the picture, so the backdrop is removed. Switching back needs
        // no counterpart, as SetPic sets the backdrop again.
        SetBackdrop(nullptr);
    }
    RefreshState(false);
}

void canvasbutton::SetType(int type) {
    // A type outside 0 to 2 becomes 0.
    type_ = (type < 0 || type > 2) ? 0 : type;
    if (type_ == TypePush && value_) {
        // RefreshState turns the value off for a push button, here without raising Action.
        RefreshState(false);
    }
}

void canvasbutton::SetValue(bool value) {
    if (value == value_ || (value && type_ == TypePush)) {
        return;
    }
    // Stored before the action, so the handler reads the new value. Setting the value from code
    // raises Action just as a click does.
    value_ = value;
    RaiseAction();
    RefreshState(false);
}

bool canvasbutton::HasDefaultPicture() const {
    return enablePress_ ? standbypic != nullptr : vstandbypic != nullptr;
}

PicturePtr canvasbutton::ChosenPicture() const {
    // A button held with the pointer dragged off it looks at rest, and one whose action is running
    // looks pressed even after the release.
    const bool atRest = (standby || !mousein) && !ActionEvent;
    if (!enablePress_) {
        return value_ ? Vdisabledpic : disabledpic;
    }
    if (!value_) {
        return atRest ? standbypic : PressedPic;
    }
    return atRest ? vstandbypic : vpressedpic;
}

void canvasbutton::RefreshState(bool erase) {
    if (!ImOpen) {
        return;
    }
    // A counter instead of a flag, so nested refreshes balance; Paint does not start another
    // refresh while it is above 0.
    ++Refreshing;
    if (type_ == TypePush) {
        value_ = false;
    }
    SetPic(ChosenPicture(), erase);
    --Refreshing;
}

void canvasbutton::SetPic(const PicturePtr& picture, bool erase) {
    shown_ = picture;
    if (useGraphics_) {
        // Paint itself refreshes the state, and asking for a repaint from there would lead to
        // painting again and again.
        if (!painting_) {
            Refresh(erase);
        }
    } else {
        SetBackdrop(picture);
        Refresh(true);
    }
}

PicturePtr canvasbutton::ShownPicture() const {
    return shown_;
}

void canvasbutton::RaiseAction() {
    ActionEvent = true;
    // The guard clears the flag even when the handler throws; otherwise the button would keep
    // looking pressed.
    const auto reset = qScopeGuard([this] { ActionEvent = false; });
    Action();
}

bool canvasbutton::BeginPress() {
    // A button already held or not enabled for presses refuses, and so does a sticky button that
    // is on.
    if (!standby || !enablePress_) {
        return false;
    }
    const bool before = value_;
    if (type_ == TypeToggle) {
        value_ = !value_;
    } else if (type_ == TypeSticky) {
        if (value_) {
            return false;
        }
        value_ = true;
    }
    standby = false;
    // The pressed look of the value before the click.
    SetPic(before ? vpressedpic : PressedPic, false);
    return true;
}

void canvasbutton::Press() {
    if (!BeginPress()) {
        return;
    }
    // standby is still false here, so a handler that calls Press again is refused instead of
    // recursing.
    RaiseAction();
    SetPic(value_ ? vstandbypic : standbypic, false);
    standby = true;
}

void canvasbutton::PressToClose() {
    if (!BeginPress()) {
        return;
    }
    // The button stays held: its window is about to close.
    ActionEvent = true;
    // ActionEvent and standby are left as they are, so a further Press is refused and a refresh
    // keeps a pressed look.
    Action();
}

bool canvasbutton::Initialize(PicturePtr picture, PicturePtr mask, bool pressedOnly) {
    if (!picture) {
        return false;
    }
    try {
        if (!mask) {
            mask = Picture::Create(picture->Width(), picture->Height(), 32);
            if (!mask) {
                return false;
            }
            // Without a mask the picture itself supplies one: its white areas become transparent.
            mask->Graphics()->DrawPicture(picture, 0, 0);
            mask->RGBSurface()->Transform(MaskFromPictureMap());
        }
        const int w = Width();
        const int h = Height();
        // Centres the picture: 24 wide in a button of 40 gives x 8. A larger picture gets a
        // negative offset and is cropped on both sides. The mask uses the same offset, so it has
        // to line up with the picture's top left corner.
        const int x = (w - picture->Width()) / 2;
        const int y = (h - picture->Height()) / 2;
        PicturePtr standbyPicture = Picture::Create(w, h, 32);
        if (!standbyPicture) {
            return false;
        }
        Graphics* sm = standbyPicture->Mask(true)->Graphics();
        // White first, so the margin around a smaller picture is transparent.
        sm->SetForeColor(QColor(255, 255, 255));
        sm->FillRect(0, 0, w, h);
        sm->DrawPicture(mask, x, y);
        standbyPicture->Graphics()->DrawPicture(picture, x, y);

        // Transform changes a picture in place, so each look starts from its own copy.
        PicturePtr pressed = standbyPicture->Copy();
        PicturePtr vstandby = pressedOnly ? nullptr : standbyPicture->Copy();
        if (!pressed || (!pressedOnly && !vstandby)) {
            return false;
        }
        pressed->RGBSurface()->Transform(PressedMap());
        PicturePtr disabled, vdisabled;
        if (!pressedOnly) {
            // Must precede the fades below, because the disabled look with the value on is made
            // from this darkened picture.
            vstandby->RGBSurface()->Transform(VStandbyMap());
            // Disabled: the look drawn over white, at two thirds of the opacity.
            auto fade = [w, h](const PicturePtr& from) -> PicturePtr {
                PicturePtr d = Picture::Create(w, h, 24);
                if (!d) {
                    return nullptr;
                }
                d->Graphics()->DrawPicture(from, 0, 0);
                // A copy, since the source still needs its own mask unchanged.
                PicturePtr m = from->Mask(true)->Copy();
                if (!m) {
                    return nullptr;
                }
                m->RGBSurface()->Transform(DisabledMaskMap());
                d->SetMask(m);
                return d;
            };
            disabled = fade(standbyPicture);
            vdisabled = fade(vstandby);
            if (!disabled || !vdisabled) {
                return false;
            }
        }
        // The members are assigned after all the pictures exist, so a failure above leaves the old
        // set whole. With pressedOnly the other four keep what they had.
        standbypic = standbyPicture;
        PressedPic = pressed;
        if (!pressedOnly) {
            vstandbypic = vstandby;
            // Shares one picture with PressedPic, so drawing into either would change both.
            vpressedpic = pressed;
            disabledpic = disabled;
            Vdisabledpic = vdisabled;
        }
    } catch (...) {
        return false;
    }
    RefreshState(false);
    return true;
}

// ---- Events ----------------------------------------------------------------------

void canvasbutton::ButtonOpen() {
    Canvas::Open();
}

void canvasbutton::Action() {
    if (OnAction) {
        OnAction();
    }
}

bool canvasbutton::CMMclick() {
    return OnCMMclick && OnCMMclick();
}

void canvasbutton::ButtonMouseDown(int x, int y) {
    if (OnMouseDown) {
        OnMouseDown(x, y);
    }
}

void canvasbutton::ButtonMouseUp(int x, int y) {
    if (OnMouseUp) {
        OnMouseUp(x, y);
    }
}

void canvasbutton::Open() {
    if (!standbypic) {
        standbypic = Backdrop();
    }
    Refreshing = 0;
    standby = true;
    value_ = false;
    mousein = false;
    ImOpen = false;
    ActionEvent = false;
    // Runs after the resets and before ImOpen, so pictures set in it are stored without drawing
    // and appear with the single refresh at the end.
    ButtonOpen();
    ImOpen = true;
    RefreshState(false);
}

void canvasbutton::Paint(Graphics& g) {
    if (!useGraphics_) {
        return; // the backdrop is the picture
    }
    if (Refreshing == 0) {
        // Brings shown_ up to date just before drawing, with painting_ holding back the repaint
        // request.
        painting_ = true;
        const auto reset = qScopeGuard([this] { painting_ = false; });
        RefreshState(false);
    }
    if (shown_) {
        g.DrawPicture(shown_, 0, 0);
    }
}

bool canvasbutton::Inside(int x, int y) const {
    return x >= 0 && x <= Width() && y >= 0 && y <= Height();
}

bool canvasbutton::MouseDown(int x, int y) {
    if (!enablePress_) {
        return false;
    }
    // A contextual click that the handler does not take goes on as an ordinary press.
    if (IsContextualClick() && CMMclick()) {
        return false;
    }
    standby = false;
    mousein = true;
    RefreshState(false);
    ButtonMouseDown(x, y);
    return true;
}

void canvasbutton::MouseDrag(int x, int y) {
    const bool inside = Inside(x, y);
    // Refreshes on crossing the edge and not on each movement.
    if (inside != mousein) {
        mousein = inside;
        RefreshState(false);
    }
}

void canvasbutton::MouseUp(int x, int y) {
    // Both flags are reset before the action, so the handler finds the press over and may call
    // Press; ActionEvent keeps the pressed look meanwhile.
    mousein = false;
    standby = true;
    if (Inside(x, y)) {
        if (type_ == TypeToggle) {
            value_ = !value_;
            RaiseAction();
        } else if (type_ == TypePush) {
            value_ = false;
            RaiseAction();
        } else if (!value_) {
            // The sticky type: the first click turns it on and raises Action, later clicks while
            // it is on raise nothing.
            value_ = true;
            RaiseAction();
        }
    }
    RefreshState(false);
    // Called for a release outside the button too, which raises no action.
    ButtonMouseUp(x, y);
}
