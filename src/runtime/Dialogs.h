#pragma once
// The dialog service. Every message box, question and standard dialog of the
// program goes through here, so that
//  - a cooperative thread asking for one waits while the main context shows it;
//  - tests answer them through a responder instead of a person.

#include "runtime/Failures.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace Dialogs {

enum class Icon { Note, Caution, Stop, Question };
enum class Button { None = 0, Action, Cancel, Alternate };

struct MessageRequest {
    QString message;     // the bold first line
    QString explanation; // the smaller text below
    QString details;     // a long text (a list) behind the box's details button, scrolled; empty: none
    Icon icon = Icon::Note;
    QString actionCaption;    // empty: "OK"
    QString cancelCaption;    // empty: "Cancel"
    QString alternateCaption; // empty: no alternate button
    bool cancelVisible = false;
    QWidget* parent = nullptr;
};

// Shows a message dialog modally and answers the button that closed it.
Button ShowMessage(const MessageRequest& request);

// The Yes/No question: answers 6 for Yes, 7 for No.
int AskYesNo(const QString& message, const QString& explanation, QWidget* parent = nullptr);

// Runs any modal dialog in the main context (from a thread: while it waits) and
// answers its result; tests may answer by kind through the responder below.
QVariant RunModal(const QString& kind, const QVariantMap& args, const std::function<QVariant()>& show);

// Shows a failure widget-free code handed up (runtime/Failures.h) as a message
// with the failure's words and an icon for its severity; the windows make it
// the failures' receiver when they install their presenter.
void ShowFailure(const Failures::Failure& failure);
// The same over the window that started the operation that failed.
void ShowFailureOver(Failures::Failure failure, QWidget* parent);

// The presenter that really shows dialogs; the GUI layer installs it at start
// (without one, messages are logged and answered as cancelled).
struct Presenter {
    std::function<Button(const MessageRequest&)> message;
};
void SetPresenter(Presenter presenter);

// Test hooks. A responder answers instead of a dialog being shown; each request
// is also kept in the log. Passing nullptr restores real dialogs.
using MessageResponder = std::function<Button(const MessageRequest&)>;
using ModalResponder = std::function<std::optional<QVariant>(const QString& kind, const QVariantMap& args)>;
void SetMessageResponder(MessageResponder responder);
void SetModalResponder(ModalResponder responder);
const QList<MessageRequest>& MessageLog();
void ClearMessageLog();

} // namespace Dialogs
