#pragma once
// The one way up: the few calls an area makes into areas built above it (the
// application, the shell and the widget-free cores call up into windows).
// Everything else calls downward directly. Each slot stays empty until the area
// that provides it sets it (at start-up, or when its window is made); the
// command or step that needs an empty slot is disabled or skipped, never
// silent. Main thread. It sits in the run-time layer so that every area,
// widget-free ones included, can reach it.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDomNode;
class TransportableItem;

namespace Failures {
struct Failure;
}

namespace Dialogs {
struct MessageRequest;
enum class Button;
} // namespace Dialogs

namespace CaptchaService {
struct Request;
}

namespace AppRegistry {

struct Calls {
    // The crash reporter: answers true when it took care of the exception.
    std::function<bool(std::exception_ptr)> handleException;
    // The version check against the maker's application description
    // (Maker::VersionDescriptionUrl()); `fromMenu` when the user asked for it
    // with Check For Update..., false for the check at launch.
    std::function<void(bool fromMenu)> checkVersion;
    // The preferences window on one of its panes (0 General … 4 Google
    // Analytics), for windows below it that send the user there (the report
    // appearance sheet's company details).
    std::function<void(int pane)> showPreferences;
    // The alert sound, for the widget-free code that sounds it (a file URL
    // naming nothing).
    std::function<void()> alertSound;
    // The CAPTCHA windows (ui/search) for the search sockets: shows the
    // engine's blocking page and answers true when a code was accepted (the
    // engine's new cookie is then stored). Called inside the dialog service,
    // so from a cooperative thread too.
    std::function<bool(const CaptchaService::Request& request)> solveCaptcha;
    // The main window for the history drawer: the id of the website it has
    // selected (-1 for none), and what it does when the user chooses a date
    // (shows that check).
    std::function<qint64()> selectedWebsite;
    std::function<void()> historyDateChosen;
    // The application's orderly quit with an exit code, for a missing resource
    // that ends the program (Resources); while empty the event loop is asked to
    // quit.
    std::function<void(int exitCode)> quit;
    // Shows the notice of a missing resource (Resources) and returns when it
    // is closed; the quit follows. While empty the notice is only logged.
    std::function<void(const Failures::Failure& notice)> missingResource;
    // Told once, the first time the Secret Service proves unreachable
    // (CredentialStore), with the service's own error text; the preferences
    // tell the user that passwords last only this session.
    std::function<void(const QString& detail)> credentialsUnavailable;
    // An installed update: the new program, started when this one quits.
    std::function<void(const QString& executable)> setUpdateFile;
    // Keywords were added to tracked websites from outside the main window (the
    // Termquarry import): the main window reads their counts and keywords again.
    std::function<void()> keywordsImported;

    // What the services below hand up, each set through its own setter by the
    // area above that takes it (empty: the service's own default).
    // Who shows the dialog service's messages (Dialogs::SetPresenter; empty:
    // logged and answered as cancelled).
    std::function<Dialogs::Button(const Dialogs::MessageRequest&)> messagePresenter;
    // The answers a test gives instead of the dialog service's windows
    // (Dialogs::SetMessageResponder, SetModalResponder).
    std::function<Dialogs::Button(const Dialogs::MessageRequest&)> messageResponder;
    std::function<std::optional<QVariant>(const QString& kind, const QVariantMap& args)> modalResponder;
    // Who shows a failure handed up (Failures::SetReceiver; empty: logged).
    std::function<void(const Failures::Failure&)> failureReceiver;
    // Who takes an exception no handler caught (Runtime::SetUnhandledExceptionHandler).
    std::function<bool(std::exception_ptr)> unhandledExceptionHandler;
    // Who hears of damage found in a database file (DatabaseCheck::SetDamageHandler).
    std::function<void(const QString& file, bool confirmed)> damageFound;
    // The decoders of the stored objects of areas above the preferences, by
    // element name (TransportManager::RegisterDecoder).
    QList<QPair<QString, std::function<std::shared_ptr<TransportableItem>(const QDomNode&)>>> storedObjectDecoders;

    // What the start-up sets for the layers below that read it: the running
    // application's version (cDB::SetApplicationVersion; empty: cDB's default).
    QString applicationVersion;
};

Calls& Get();

} // namespace AppRegistry
