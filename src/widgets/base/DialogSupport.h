#pragma once
// What the dialogs share: showing a window as a sheet of its parent
// and waiting until it is dismissed, the Return and Escape keys of a dialog,
// text fields limited to one line or a number of characters, and fields
// named by their captions.

#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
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

// Names a field by the caption painted beside it, as a screen reader reads a
// form: the caption becomes the field's buddy (its access key reaches the
// field) and the field is named by the caption's words, without the access
// key's mark and the colon that ends a caption ("Graph Title:" names the
// field "Graph Title"). The caption must be the field's sibling.
void NameByCaption(QLabel* caption, QWidget* field);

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
