#pragma once
// News for a screen reader that no control shows as a change of its own (a
// check that started or ended): told through a notification object of the
// window, which a reader speaks as it shows. Qt 6.4 gives a reader no new
// name or description of a control (its accessibility bridge sends the
// object in place of the new text, which Orca cannot speak), so the button
// the user pressed cannot carry the news itself.
//
// The notice is an empty 1x1 child of the window that paints nothing and
// takes no input; it stays shown, named by the last news, until the window
// goes. Main thread.

class QObject;
class QString;
class QWidget;

namespace ReaderNotice {

// Shows news to a screen reader in window: the notice is named by it and
// shown anew, so the same news twice is told twice.
void Tell(QWidget* window, const QString& news);
// The window's last news, empty before any.
QString Last(const QWidget* window);
// True for the notice object (the accessibility factory presents it).
bool Is(const QObject* object);

} // namespace ReaderNotice
