/*
 * Sends each message box and modal window along one path: announce it to LoopGuard, offer it to an
 * installed responder, and show it through Thread::CallOnMain if no responder answers. The
 * responders and the presenter live in AppRegistry, while the message log is a static list here.
 * AskYesNo and the ShowFailure functions only build a request and end in ShowMessage; RunModal is
 * the parallel path for other windows and adds nothing to the log.
 */
#include "runtime/Dialogs.h"

#include "runtime/AppRegistry.h"
#include "runtime/Localization.h"
#include "runtime/LoopGuard.h"
#include "runtime/Thread.h"

#include <QDebug>

namespace Dialogs {

namespace {
//: Button of a question: answers yes.
QV_LOCALIZED(kYes, "Dialogs", "Yes")
//: Button of a question: answers no.
QV_LOCALIZED(kNo, "Dialogs", "No")

MessageResponder& Responder() {
    return AppRegistry::Get().messageResponder;
}
ModalResponder& Modal() {
    return AppRegistry::Get().modalResponder;
}
QList<MessageRequest>& Log() {
    static QList<MessageRequest> log;
    return log;
}

std::function<Button(const MessageRequest&)>& ThePresenter() {
    return AppRegistry::Get().messagePresenter;
}
} // namespace

Button ShowMessage(const MessageRequest& request) {
    LoopGuard::Entering(QStringLiteral("a message box: \"%1\"").arg(request.message));
    // Logged before a responder is asked, so a request answered without a dialog is in the log
    // too.
    Log().append(request);
    if (Responder()) {
        return Responder()(request);
    }
    if (!ThePresenter()) {
        qWarning().noquote() << "Message (no dialog available):" << request.message << request.explanation;
        // With nobody to ask, a question counts as cancelled: AskYesNo then answers 7. A plain
        // message without a cancel button counts as acknowledged.
        return request.cancelVisible ? Button::Cancel : Button::Action;
    }
    Button answer = Button::None;
    Thread::CallOnMain([&] { answer = ThePresenter()(request); });
    return answer;
}

int AskYesNo(const QString& message, const QString& explanation, QWidget* parent) {
    MessageRequest req;
    req.message = message;
    req.explanation = explanation;
    req.icon = Icon::Question;
    req.actionCaption = kYes();
    req.cancelCaption = kNo();
    req.cancelVisible = true;
    req.parent = parent;
    // Only the action button means Yes; Cancel, Alternate and None all become 7.
    return ShowMessage(req) == Button::Action ? 6 : 7;
}

void ShowFailure(const Failures::Failure& failure) {
    MessageRequest request;
    request.message = failure.message;
    request.explanation = failure.explanation;
    request.parent = failure.parent;
    switch (failure.severity) {
    case Failures::Severity::Note:
        request.icon = Icon::Note;
        break;
    case Failures::Severity::Caution:
        request.icon = Icon::Caution;
        break;
    case Failures::Severity::Stop:
        request.icon = Icon::Stop;
        break;
    }
    ShowMessage(request);
}

// Taken by value, so setting the parent leaves the caller's failure as it was.
void ShowFailureOver(Failures::Failure failure, QWidget* parent) {
    failure.parent = parent;
    ShowFailure(failure);
}

QVariant RunModal(const QString& kind, const QVariantMap& args, const std::function<QVariant()>& show) {
    LoopGuard::Entering(QStringLiteral("a modal window: %1").arg(kind));
    if (Modal()) {
        // An empty optional declines, and the window is shown after all. An optional holding an
        // invalid QVariant is still an answer and is returned.
        if (std::optional<QVariant> answer = Modal()(kind, args)) {
            return *answer;
        }
    }
    QVariant result;
    if (!show) {
        return result;
    }
    Thread::CallOnMain([&] { result = show(); });
    return result;
}

void SetPresenter(Presenter presenter) {
    ThePresenter() = std::move(presenter.message);
}

void SetMessageResponder(MessageResponder responder) {
    Responder() = std::move(responder);
}
void SetModalResponder(ModalResponder responder) {
    Modal() = std::move(responder);
}
const QList<MessageRequest>& MessageLog() {
    return Log();
}
void ClearMessageLog() {
    Log().clear();
}

} // namespace Dialogs
