#pragma once
// The credential store: passwords and other secrets live in the desktop's
// Secret Service (through QtKeychain), never in the preferences file.
//
// QtKeychain works with asynchronous jobs. Callers of the store want plain
// answers, and most of them run in places that must not block for long (paint
// code, cooperative threads), so the store is built around a memory cache:
//  - Write() and Remove() change the cache at once and hand the job to the
//    Secret Service behind the caller's back (write-behind, one job at a time,
//    in order). They never block. A value the cache holds already (read or
//    written in this session) is not handed over again.
//  - Read() answers from the cache when this session has read or written the
//    key. Only the first read of a key waits for the service. The preferences
//    read the few secrets they keep once at start-up, so later reads never wait.
//  - Flush() waits until every pending job is done; the preferences call it
//    when they are saved, so nothing is lost at quit.
// Every talk with the service happens on a thread of the store's own, with its
// own event loop. A caller that waits (a first read, Flush) blocks on a
// condition, in the main context and in a cooperative thread alike: it never
// runs an event loop and never gives up its turn, so no other cooperative
// thread, timer or event runs while it waits. The wait is bounded (30 s unless
// the application context says otherwise; the start and the end of the
// program wait half a second at most, see Flush(int)).
// When the Secret Service cannot be reached (no D-Bus session, no keyring, a
// locked keyring the user would not open, an error from the service, no answer
// within the limit), the store keeps the secrets of this session in memory
// only, stops asking the service, and tells its owner once through the
// unavailable handler, which shows the user why the password will not be kept.
// A session is one run of the program (runtime/AppContext.h): a new application
// context, or one with another keyring, starts with nothing known.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace CredentialStore {

enum class Status { Found, NotFound, Unavailable };

// Reads the secret stored under key. Found: *value holds it. NotFound: no such
// secret. Unavailable: the Secret Service cannot be reached and this session
// holds no value for the key.
Status Read(const QString& key, QByteArray* value);
// Stores a secret (an empty value removes it).
void Write(const QString& key, const QByteArray& value);
void Remove(const QString& key);
// Waits until every pending write and removal has reached the service.
void Flush();
// The same, waiting at most limitMs: true when every job was answered. A
// service that has not answered by then is not counted unavailable (it may
// only be slow; the jobs go on in the background): the start and the end of
// the program wait so (kEventLoopWaitMs, half a second), and whoever relies
// on the jobs (an old password kept in the preferences file) keeps its copy
// until a later call confirms them.
bool Flush(int limitMs);
constexpr int kEventLoopWaitMs = 500;
// False once the Secret Service proved unreachable in this session.
bool Available();
// The text of the failure that made the store session-only, or "".
QString UnavailableReason();

// The first time the service proves unreachable, the registry's
// credentialsUnavailable slot is told once, with the service's own error text
// (for the log, not for the user).

// The service name under which the secrets are filed ("com.tellmoorsoft.quorvane"
// unless changed; tests use a name of their own).
QString ServiceName();
void SetServiceName(const QString& name);

// What a backend answers for one job.
struct Result {
    enum Code { Ok, NotFound, Unavailable } code = Ok;
    QByteArray value;    // for a read that answered Ok
    QString error;       // for Unavailable
    int serviceCode = 0; // for Unavailable: the service's error number
};

// The service behind the store. The default talks to QtKeychain; a test puts
// one of its own in the application context (runtime/AppContext.h), and the
// store follows the context's keyring: when it changes, the old one ends on
// the store's thread and the store forgets its cache, its pending jobs and
// the unavailable state. Its calls are made on the store's own thread;
// each answers exactly once through done, on that thread, at once or later
// from its event loop.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void Read(const QString& service, const QString& key, std::function<void(Result)> done) = 0;
    virtual void Write(const QString& service, const QString& key, const QByteArray& value,
                       std::function<void(Result)> done) = 0;
    virtual void Remove(const QString& service, const QString& key, std::function<void(Result)> done) = 0;
};

} // namespace CredentialStore
