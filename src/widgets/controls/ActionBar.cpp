/*
 * Lays out, draws and runs a strip of picture buttons with a grip for its width. Painting also
 * sets each button's Left, which InTab later uses to find the button under the pointer. A press
 * either flips a button, settled in MouseUp, or starts a resize, carried on by MouseDrag. The drag
 * and the grip's keyboard value both end in ResizeBy, which limits the step, adjusts the
 * registered controls and then the bar itself.
 */
#include "widgets/controls/ActionBar.h"

#include "runtime/BundlePictures.h"
#include "runtime/RuntimeException.h"
#include "widgets/common/HelpTags.h"
#include "widgets/controls/ControlGeometry.h"

#include <QStackedWidget>
#include <algorithm>
#include <cmath>

namespace {
constexpr quint32 kBorderGrey = 0xCACACA; // 202, 202, 202
// Shared by the drawing, the grip's geometry, the press test and the cursor, which have to agree
// on the same zone.
constexpr int kGrip = 16;
constexpr int kClickSlop = 6;

void Tile(Graphics& g, const PicturePtr& tile, int width) {
    // A tile without width would never advance the loop below.
    if (!tile || tile->Width() < 1) {
        return;
    }
    for (int x = 0; x <= width; x += tile->Width()) {
        g.DrawPicture(tile, x, 0);
    }
}
} // namespace

// ActionButton

void ActionButton::SetPicture(PicturePtr normal, PicturePtr down, PicturePtr over) {
    pPictureNormal = std::move(normal);
    pPictureOver = std::move(over);
    pPictureDown = std::move(down);
    // The member is tested because the parameter has been moved from.
    if (!pPictureNormal) {
        throw NilObjectException(QStringLiteral("ActionButton.SetPicture: no normal picture"));
    }
    pWidth = pPictureNormal->Width();
}

void ActionButton::CreateStandardButtonWithImage(const PicturePtr& image, int width) {
    const PicturePtr up = ActionBarPic();
    const PicturePtr down = actionbardown();
    if (!image || !up) {
        throw NilObjectException(QStringLiteral("ActionButton.CreateStandardButtonWithImage: missing picture"));
    }
    // An image 24 wide with width 0 gives a button of 34, with the image drawn at x = 5. The
    // height always comes from the background, so an image taller than that gets a negative y and
    // is cut at top and bottom.
    pWidth = width >= 1 ? width : image->Width() + 10;
    const int h = up->Height();
    auto make = [&](const PicturePtr& tile) {
        PicturePtr p = Picture::Create(qMax(1, pWidth), qMax(1, h), 32);
        if (!p) {
            return p;
        }
        Graphics& g = *p->Graphics();
        // A missing down background falls back to the normal one, so only the normal one is
        // required.
        Tile(g, tile ? tile : up, pWidth);
        g.DrawPicture(image, int((pWidth - image->Width()) / 2.0), int((h - image->Height()) / 2.0));
        g.SetForeColor(kBorderGrey);
        g.DrawLine(pWidth - 1, 0, pWidth - 1, h);
        g.DrawLine(0, 0, 0, h);
        return p;
    };
    pPictureNormal = make(up);
    pPictureDown = make(down);
}

// ActionBar

ActionBar::ActionBar(QWidget* parent) : Canvas(parent) {}

ActionBar::~ActionBar() = default;

ActionBarGrip::ActionBarGrip(ActionBar* bar) : QWidget(bar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::TabFocus);
}

ActionBar* ActionBarGrip::Bar() const {
    // Valid only while the grip stays a child of the bar it was made with.
    return static_cast<ActionBar*>(parentWidget());
}

int ActionBarGrip::DrawnValueNow() const {
    return Bar()->width();
}

int ActionBarGrip::DrawnValueMinimum() const {
    // The range is stretched to take in the present width, so the value never lies outside it.
    // With limits of 100 and 250 and a bar 300 wide it runs from 100 to 300.
    return std::min(Bar()->Minimum, Bar()->width());
}

int ActionBarGrip::DrawnValueMaximum() const {
    return std::max(Bar()->Maximum, Bar()->width());
}

void ActionBarGrip::SetDrawnValue(int value) {
    Bar()->ResizeBy(value - Bar()->width());
}

void ActionBar::Open() {
    // Replaces any background set earlier, so an owner that wants its own sets it after Open.
    ActionBarBackground = ActionBarPic();
    if (IncludeResizer && !grip_) {
        grip_ = new ActionBarGrip(this);
        grip_->setGeometry(Width() - kGrip, 0, kGrip, Height());
        grip_->show();
        // Tab reaches the grip right after the bar.
        QWidget::setTabOrder(this, grip_);
    }
    Canvas::Open();
    // A bar whose grip picture is missing draws and works without the grip
    // picture; the grip zone still resizes.
}

void ActionBar::Paint(Graphics& g) {
    DrawActionBar(g);
}

void ActionBar::resizeEvent(QResizeEvent* e) {
    Canvas::resizeEvent(e);
    if (grip_) {
        grip_->setGeometry(Width() - kGrip, 0, kGrip, Height());
    }
}

void ActionBar::ButtonAction(ActionButton* button) {
    if (OnButtonAction) {
        OnButtonAction(button);
    }
}

void ActionBar::ControlsResized(int delta) {
    if (OnControlsResized) {
        OnControlsResized(delta);
    }
}

void ActionBar::AddButton(ActionButtonPtr button) {
    if (button) {
        Buttons.append(std::move(button));
    }
}

ActionButton* ActionBar::InTab(int x) const {
    for (const ActionButtonPtr& b : Buttons) {
        // Both ends count, so neighbours share pixels and the one added first wins: after a button
        // 30 wide at 0, the next starts at 29, and x = 29 or 30 finds the first. Left is 0 until
        // the bar has been painted.
        if (b->Left() <= x && x <= b->Left() + b->GetWidth()) {
            return b.get();
        }
    }
    return nullptr;
}

void ActionBar::DrawActionBar(Graphics& g) {
    if (!ActionBarBackground) {
        return;
    }
    Tile(g, ActionBarBackground, Width());
    int right = Width();
    if (IncludeResizer) {
        if (ResizerImage) {
            g.DrawPicture(ResizerImage, Width() - kGrip, 0);
        }
        right = Width() - kGrip;
    }
    int left = 0;
    for (const ActionButtonPtr& b : Buttons) {
        // The pressed button is drawn down whatever its VALUE, so a toggle being switched off
        // stays down until the release.
        const bool down = b == ButtonPressed_ || b->VALUE();
        const PicturePtr picture = down ? b->GetPictureDown() : b->GetPictureNormal();
        if (b->Align != 0) {
            // Right-hand buttons are placed leftwards in the order added: in a bar 400 wide with a
            // grip, the first, 30 wide, lands at 354.
            right -= b->GetWidth();
            b->SetLeft(right);
            if (picture) {
                g.DrawPicture(picture, right, 0);
            }
        } else {
            if (picture) {
                g.DrawPicture(picture, left, 0);
            }
            b->SetLeft(left);
            left += b->GetWidth() - 1;
        }
    }
    if (!DontDrawRightBorder) {
        g.SetForeColor(kBorderGrey);
        g.DrawLine(Width() - 1, 0, Width() - 1, Height());
    }
}

bool ActionBar::MouseDown(int x, int y) {
    mLastX = x;
    mLastY = y;
    DoResize = false;
    if (ActionButton* hit = InTab(x)) {
        for (const ActionButtonPtr& b : Buttons) {
            if (b.get() == hit) {
                ButtonPressed_ = b;
            }
        }
        pressValueBefore_ = hit->VALUE();
        // Flipped at the press, so the action handler already sees the new state; the old one is
        // kept for a cancelled press.
        hit->SetVALUE(!hit->VALUE());
        Invalidate(true);
        return true;
    }
    if (x > Width() - kGrip) {
        DoResize = true;
        mXAnchor = x;
        AnchorOffset = Width() - x;
        return true;
    }
    ButtonPressed_.reset();
    return false;
}

void ActionBar::MouseUp(int x, int y) {
    if (!ButtonPressed_) {
        return;
    }
    // ButtonPressed_ is cleared only after the action, so ButtonPressed() still names the button
    // inside the handler. mLastX and mLastY hold the press point here, as MouseDrag changes mLastX
    // only during a resize.
    ActionButtonPtr pressed = ButtonPressed_;
    if (std::abs(x - mLastX) < kClickSlop && std::abs(y - mLastY) < kClickSlop) {
        ButtonAction(pressed.get());
        if (!pressed->Toggle) {
            pressed->SetVALUE(false);
        }
    } else {
        // A cancelled press: the button goes back to the state it had.
        pressed->SetVALUE(pressValueBefore_);
    }
    ButtonPressed_.reset();
    Invalidate(true);
}

void ActionBar::MouseDrag(int x, int) {
    if (!DoResize || x == mLastX) {
        return;
    }
    int delta = x - mLastX;
    // Moved on before the test below, so steps that are ignored do not add up.
    mLastX = x;
    const int w = Width();
    // Once the bar has stopped at a limit, it waits for the pointer to return to the middle of the
    // grip. At a width of 250, moving back from 300 to 280 does nothing, as 280 is past 242; a
    // step from 245 to 240 narrows the bar by 5.
    if ((delta < 0 && x > w - 8) || (delta > 0 && x < w - 8)) {
        return;
    }
    ResizeBy(delta);
}

int ActionBar::ResizeBy(int delta) {
    const int w = Width();
    // With a width of 200 and a Maximum of 250, a delta of 80 becomes 50. A bar already outside
    // the limits is brought back to the nearer one. Both limits start at 0 and must be set before
    // a resize.
    if (w + delta >= Maximum) {
        delta = Maximum - w;
    } else if (w + delta <= Minimum) {
        delta = Minimum - w;
    }
    if (delta != 0) {
        // Goes before the bar's own change, because ResizeControls compares the controls with the
        // old right edge. ControlsResized therefore also runs while the bar still has its old
        // width.
        ResizeControls(delta);
        ControlGeometry::SetBounds(this, geometry().x(), geometry().y(), w + delta, Height());
        if (grip_) {
            grip_->TellMoved(grip_, w);
        }
    }
    return delta;
}

void ActionBar::MouseMove(int x, int) {
    if (IncludeResizer && x > Width() - kGrip) {
        setCursor(Qt::SplitHCursor);
        splitterCursor_ = true;
    } else if (splitterCursor_) {
        unsetCursor();
        splitterCursor_ = false;
    }
    ActionButton* b = InTab(x);
    if (b && !b->helptag.isEmpty()) {
        const QPoint at = mapToGlobal(QPoint(b->Left(), Height()));
        HelpTags::ShowTag(at.x(), at.y(), b->helptag);
    } else {
        HelpTags::HideTag();
    }
}

void ActionBar::MouseExit() {
    if (splitterCursor_) {
        unsetCursor();
        splitterCursor_ = false;
    }
}

void ActionBar::ResizeControls(int delta) {
    const int barRight = geometry().x() + Width();
    for (int i = 0; i < ResizeControls_.size(); ++i) {
        QWidget* c = ResizeControls_[i];
        if (!c) {
            continue; // the control is gone
        }
        const QRect r = c->geometry();
        // Controls that start left of the bar's right edge grow with it, whatever their flags.
        // Those beyond it move.
        if (r.x() < barRight) {
            ControlGeometry::SetBounds(c, r.x(), r.y(), r.width() + delta, r.height());
        } else if (KeepControlCenter[i]) {
            ControlGeometry::SetBounds(c, r.x() + delta / 2, r.y(), r.width(), r.height());
        } else if (AdjustControlWidth[i]) {
            // The right edge stays put: with a delta of 10, a control at 300 and 200 wide goes to
            // 310 and 190, still ending at 500.
            ControlGeometry::SetBounds(c, r.x() + delta, r.y(), r.width() - delta, r.height());
        } else {
            ControlGeometry::SetBounds(c, r.x() + delta, r.y(), r.width(), r.height());
        }
    }
    ControlsResized(delta);
}

void ActionBar::CollectNearbyControls(int top, int bottom) {
    // Drops controls registered by hand too, so AddControl calls for special cases belong after
    // this one.
    ResizeControls_.clear();
    AdjustControlWidth.clear();
    KeepControlCenter.clear();
    const QRect bar = geometry();
    for (QWidget* c : ControlGeometry::Siblings(this)) {
        if (qobject_cast<ActionBar*>(c) || qobject_cast<QStackedWidget*>(c) || c->inherits("PagePanel")) {
            continue;
        }
        const QRect r = c->geometry();
        if (r.y() >= top && r.y() + r.height() <= bottom && bar.x() <= r.x() && r.x() <= bar.x() + bar.width() + 5) {
            AddControl(c, false, false);
        }
    }
}

void ActionBar::AddControl(QWidget* control, bool adjustControlWidth, bool keepControlCenter) {
    // The three lists are read by one index and must grow together. A deleted control leaves a
    // null entry, which keeps the others in step.
    ResizeControls_.append(QPointer<QWidget>(control));
    AdjustControlWidth.append(adjustControlWidth);
    KeepControlCenter.append(keepControlCenter);
}

QList<QWidget*> ActionBar::RegisteredControls() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& c : ResizeControls_) {
        result.append(c.data());
    }
    return result;
}

ActionButton* ActionBar::GetButtonByIdentifier(const QString& identifier) const {
    // Otherwise an empty identifier would match the first button that has none.
    if (identifier.isEmpty()) {
        return nullptr;
    }
    for (const ActionButtonPtr& b : Buttons) {
        if (b->Identifier.compare(identifier, Qt::CaseInsensitive) == 0) {
            return b.get();
        }
    }
    return nullptr;
}
