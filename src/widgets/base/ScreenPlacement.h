#pragma once
// Where the program's windows go on screen; the window base (Window) calls it
// as a window shows, moves and resizes, so every window and sheet follows the
// same rules:
//  - A window shows whole on one screen. One placed by its owner (a stored
//    place: the widget was moved) keeps that place, moved inside the available
//    area of the screen that holds it, or else of its owner's screen. One never
//    placed is centred on its owner (its parent window or transient parent,
//    else the active window, else the program's window in front), or on the
//    screen under the pointer.
//  - A shown window that grows (a pane switch, a status line) is moved, and at
//    most shrunk to the area, so its frame stays on screen. A move by the user
//    is left alone: only the window manager's first framing after a show is
//    fitted again, once the frame's size is known.
//  - A floating palette is a tool window of its owner (the window manager
//    keeps it above that window) and never takes the keyboard focus as it
//    shows. One placed the first time (no stored place) covers no other
//    palette that shows: where it would go covers one, it steps to the
//    nearest place beside them that lies on the screen (ClearOfPanels). A
//    stored place is kept, palettes or not.
// Frames are measured from the window manager's answer; before a window is
// framed, the frame last seen on any window stands in for it. Without a window
// system (the offscreen and minimal platforms) nothing is moved, but for a
// palette placed the first time stepping clear of the others. Main thread.

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;
class Window;

namespace ScreenPlacement {

// The client rectangle moved, and shrunk (never below minimum) where it must,
// so that the frame around it lies inside the available area; one that cannot
// fit keeps its top-left corner, and so its title bar, on screen.
QRect Fit(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum);

// Where a palette whose client rectangle would be `client` goes so that its
// frame, with a small gap around, covers none of the panels (frames, screen
// coordinates): `client` itself when it covers none; else the nearest place
// beside them that lies whole inside the available area, else the nearest
// clear place at all; `client` when there is none.
QRect ClearOfPanels(const QRect& client, const QMargins& frame, const QRect& available, const QList<QRect>& panels);

// The window a window belongs to: its parent's window or its transient
// parent; nullptr for a window of its own.
QWidget* Owner(const QWidget* window);

// The modal window that keeps the user's input from `window` (Qt's rule: an
// application-modal window blocks every window but its own, a window-modal
// one the windows it belongs to and theirs), or nullptr when none does.
QWidget* BlockedBy(const QWidget* window);

// The modal window (a sheet, a modal dialog) the user works in when a window
// opens: the active window when it is modal, else the modal window that would
// keep the opening one from the keyboard; nullptr when none is up. A window
// opened then is the modal window's own (not blocked by it, kept above it)
// and takes the keyboard.
QWidget* ModalOpener(const QWidget* opening);

// Makes `window` the window `owner`'s (its transient parent; none: a window of
// its own). Where the owner is modal (a sheet, a modal dialog) that holds only
// while the owner shows: as it hides or goes, the window becomes `after`'s
// (by default the window the modal one belongs to, as a sheet's document
// window) while that shows, else a window of its own again, so it is never
// left tied to a hidden window where the window manager keeps it out of
// reach. A shown window is mapped again for the window manager to see it.
void GiveTo(QWidget* window, QWidget* owner, QWidget* after = nullptr);

// Before a palette first shows: a tool window shown without activation,
// owned by `owner` when one is given (a window, or a control of one), else
// by the document window the user works in; where a modal window keeps that
// owner from input (a sheet over it), by the modal window. A palette that has
// an owner no modal window blocks keeps it.
void PrepareFloating(Window* palette, QWidget* owner = nullptr);

// As a window shows (before it is mapped): its place on screen.
void Place(QWidget* window);
// As a shown window moves: the first move after a show with a known frame is
// the window manager framing it, and fits it again.
void Moved(QWidget* window);
// A shown window whose frame left the screen goes back on it.
void KeepOnScreen(QWidget* window);

// Zoom: the available area of the window's screen, frame included, within
// the window's size limits (client coordinates).
QRect Zoomed(const QWidget* window);

} // namespace ScreenPlacement
