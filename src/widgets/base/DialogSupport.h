#pragma once
// What the dialogs share: showing a window as a sheet of its parent
// and waiting until it is dismissed, the Return and Escape keys of a dialog,
// and text fields limited to one line or a number of characters.

#include <QObject>
#include <QPointer>
#include <functional>

class QTextEdit;
class QWidget;
class Window;

namespace DialogSupport {

// Shows the window modally within the parent (a sheet; application-modal
// without a parent) and returns once it has been hidden or closed. A sheet
// closed meanwhile (its close button, the window manager's) is still there
// when this returns, for the caller to read; it is deleted once the caller is
// back in the event loop. Main thread only.
void RunSheet(Window* sheet, QWidget* parent);

// Keeps a text field to at most maxChars characters; without allowLineEnds the
// field is one line (line ends typed or pasted are dropped, Return is left to
// the dialog); without allowTabs, Tab moves the focus and tabs are dropped.
void LimitText(QTextEdit* field, int maxChars, bool allowLineEnds, bool allowTabs);

} // namespace DialogSupport

// Return/Enter and Escape of a dialog: watches the window and the given
// fields; a key is taken only when its handler answers true.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    explicit DialogKeys(QWidget* window);
    void Watch(QWidget* widget);
    std::function<bool()> OnReturn;
    std::function<bool()> OnEscape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
