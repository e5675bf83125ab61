#include "runtime/CredentialStore.h"

#include "runtime/AppContext.h"
#include "runtime/AppRegistry.h"
#include "runtime/Folders.h"
#include "runtime/LateLibrary.h"
#include "runtime/Localization.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace CredentialStore {

namespace {

// Why the Secret Service cannot keep passwords; the notice that passwords are
// kept for this session only names it.
//: Why a password could not be kept; %1: the error number.
QV_LOCALIZED(kServiceError, "CredentialStore", "The Secret Service answered error %1.")
//: Why a password could not be kept; %1: a number of seconds.
QV_LOCALIZED(kNoAnswer, "CredentialStore", "The Secret Service did not answer within %1 seconds.")

//: What is lost when the keyring module cannot be loaded.
QV_LOCALIZED(kKeyring, "CredentialStore", "Keeping passwords in the keyring")

// A service error without words of its own gets the number.
Result Worded(Result r) {
    if (r.code == Result::Unavailable && r.error.isEmpty()) {
        r.error = kServiceError().arg(r.serviceCode);
    }
    return r;
}

// The QtKeychain backend lives in a module of its own (quorvane-keychain.so,
// runtime/KeychainBackend.cpp), loaded on the store's thread when the first
// job starts: QtKeychain and what it brings are not loaded at start.
class ModuleBackend : public Backend {
public:
    ModuleBackend() {
        static LateLibrary module(LateLibrary::ModulePath(QStringLiteral("quorvane-keychain")), kKeyring());
        auto made = module.Make<Backend>("QvKeychainBackend");
        if (made) {
            backend_ = std::move(made.value());
        } else {
            failure_ = made.failure().message;
            qWarning("%s", qUtf8Printable(failure_));
        }
    }
    void Read(const QString& service, const QString& key, std::function<void(Result)> done) override {
        if (!backend_) {
            return done(Missing());
        }
        backend_->Read(service, key, [done](Result r) { done(Worded(std::move(r))); });
    }
    void Write(const QString& service, const QString& key, const QByteArray& value,
               std::function<void(Result)> done) override {
        if (!backend_) {
            return done(Missing());
        }
        backend_->Write(service, key, value, [done](Result r) { done(Worded(std::move(r))); });
    }
    void Remove(const QString& service, const QString& key, std::function<void(Result)> done) override {
        if (!backend_) {
            return done(Missing());
        }
        backend_->Remove(service, key, [done](Result r) { done(Worded(std::move(r))); });
    }

private:
    Result Missing() const {
        Result r;
        r.code = Result::Unavailable;
        r.error = failure_;
        return r;
    }
    std::unique_ptr<Backend> backend_;
    QString failure_;
};

constexpr int kDefaultWaitLimitMs = 30000;
// How long the end of the program waits for the store's thread.
constexpr int kStopWaitMs = 500;

struct PendingJob {
    enum Kind { WriteJob, RemoveJob } kind;
    QString key;
    QByteArray value;
    QString service;
};

// The callers' side; touched only by the GUI thread (the main context and the
// cooperative threads that run on it).
struct State {
    QString service = QString::fromLatin1(Folders::kApplicationIdentifier);
    // Known values of this session; nullopt: known to be absent.
    QHash<QString, std::optional<QByteArray>> cache;
    bool available = true;
    QString reason;
    // The application context's keyring the store's thread was handed last
    // (nullptr: the default one).
    const Backend* following = nullptr;
};

State& S() {
    static State s;
    return s;
}

// What the callers' side and the store's thread share, under its mutex.
struct Shared {
    std::mutex mutex;
    // Raised when the write queue runs dry, a job fails or a read is answered.
    std::condition_variable changed;
    std::deque<PendingJob> queue;
    bool running = false; // a write or removal is with the service
    // A write or removal found the service unreachable.
    bool failed = false;
    QString failure;
    // Answers of jobs started before a reset are ignored.
    quint64 generation = 0;
};

Shared& W() {
    static Shared w;
    return w;
}

// The backend; touched only on the store's thread.
std::shared_ptr<Backend>& BackendSlot() {
    static std::shared_ptr<Backend> backend;
    return backend;
}

Backend& TheBackend() {
    std::shared_ptr<Backend>& backend = BackendSlot();
    if (!backend) {
        backend = std::make_shared<ModuleBackend>();
    }
    return *backend;
}

// The store's own thread: every backend call is made and answered there, from
// that thread's event loop.
class StoreThread {
public:
    StoreThread() {
        thread_.setObjectName(QStringLiteral("CredentialStore"));
        thread_.start();
        context_ = new QObject();
        context_->moveToThread(&thread_);
    }
    StoreThread(const StoreThread&) = delete;
    StoreThread& operator=(const StoreThread&) = delete;

    // Ends the thread: the backend and its jobs end on it. Answers false when
    // the thread is still held by the service after a short wait; the program
    // is ending then and must not wait for the service any longer, so the
    // thread's object is left alive.
    bool Stop() {
        QObject* context = context_;
        QMetaObject::invokeMethod(
            context,
            [context] {
                BackendSlot().reset();
                context->deleteLater();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        return thread_.wait(QDeadlineTimer(kStopWaitMs));
    }

    // Runs fn on the store's thread and returns at once.
    void Post(std::function<void()> fn) { QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection); }
    // Runs fn on the store's thread and returns once it has run. The store's
    // thread never waits for the GUI thread, so this cannot deadlock.
    void RunAndWait(std::function<void()> fn) {
        QMetaObject::invokeMethod(context_, std::move(fn), Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    QObject* context_ = nullptr;
};

// Never destroyed by a static destructor: only the end of the application
// object ends the thread (see Worker).
StoreThread*& StoreThreadSlot() {
    static StoreThread* slot = nullptr;
    return slot;
}

// The store's thread, started by the GUI thread on first use and ended with
// the application object (a running thread must not outlive it).
StoreThread& Worker() {
    StoreThread*& slot = StoreThreadSlot();
    if (!slot) {
        slot = new StoreThread();
        qAddPostRoutine([] {
            StoreThread*& running = StoreThreadSlot();
            // A thread still held by the service is left to the end of the process.
            if (running && running->Stop()) {
                delete running;
            }
            running = nullptr;
        });
    }
    return *slot;
}

void MarkUnavailable(const QString& reason) {
    State& s = S();
    {
        Shared& w = W();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.queue.clear();
    }
    if (!s.available) {
        return;
    }
    s.available = false;
    s.reason = reason;
    if (const auto& told = AppRegistry::Get().credentialsUnavailable) {
        told(reason);
    }
}

// Takes note of a write or removal that found the service unreachable.
void ApplyFailure() {
    QString reason;
    {
        Shared& w = W();
        std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.failed) {
            return;
        }
        reason = w.failure;
    }
    MarkUnavailable(reason);
}

// Store's thread: hands the next write or removal to the service unless one
// is with it already.
void PumpOnWorker() {
    PendingJob job;
    quint64 gen = 0;
    {
        Shared& w = W();
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.running) {
            return;
        }
        if (w.queue.empty()) {
            w.changed.notify_all();
            return;
        }
        job = std::move(w.queue.front());
        w.queue.pop_front();
        w.running = true;
        gen = w.generation;
    }
    auto done = [gen](Result r) {
        {
            Shared& w = W();
            std::lock_guard<std::mutex> lock(w.mutex);
            if (gen != w.generation) {
                return;
            }
            w.running = false;
            if (r.code == Result::Unavailable) {
                w.queue.clear();
                if (!w.failed) {
                    w.failed = true;
                    w.failure = r.error;
                }
                w.changed.notify_all();
                // The owner hears of it from the event loop even when nobody
                // waits for the queue.
                if (QCoreApplication* app = QCoreApplication::instance()) {
                    QMetaObject::invokeMethod(
                        app, [] { ApplyFailure(); }, Qt::QueuedConnection);
                }
            }
        }
        PumpOnWorker();
    };
    Backend& backend = TheBackend();
    if (job.kind == PendingJob::WriteJob) {
        backend.Write(job.service, job.key, job.value, done);
    } else {
        backend.Remove(job.service, job.key, done);
    }
}

// How long a read or Flush() waits for the service before the store counts it
// unavailable.
int WaitLimitMs() {
    const int ms = AppContext::Current().keyringWaitMs;
    return ms > 0 ? ms : kDefaultWaitLimitMs;
}

QString NoAnswerText() {
    return kNoAnswer().arg(QString::number(WaitLimitMs() / 1000.0, 'g', 3));
}

// Forgets the cache, the pending jobs and the unavailable state.
void Forget() {
    State& s = S();
    {
        Shared& w = W();
        std::lock_guard<std::mutex> lock(w.mutex);
        ++w.generation;
        w.queue.clear();
        w.running = false;
        w.failed = false;
        w.failure.clear();
    }
    s.cache.clear();
    s.available = true;
    s.reason.clear();
}

// The store works with the application context's keyring. When the context
// names another one (a test put its own), the store's thread takes it in
// place of the old one, which ends there, where its jobs live, and nothing
// known of the old one counts any more. What is known is kept for one run of
// the program: a new run asks the service again.
void FollowContext() {
    static RunMark run;
    bool newRun = false;
    run.StartOver([&newRun] { newRun = true; });
    const std::shared_ptr<Backend>& wanted = AppContext::Current().keyring;
    if (wanted.get() != S().following) {
        S().following = wanted.get();
        auto handover = std::make_shared<std::shared_ptr<Backend>>(wanted);
        Worker().RunAndWait([handover] { BackendSlot() = std::move(*handover); });
    } else if (!newRun) {
        return;
    }
    Forget();
}

void Enqueue(PendingJob job) {
    FollowContext();
    ApplyFailure();
    State& s = S();
    if (!s.available) {
        return; // session only: the cache holds it
    }
    job.service = s.service;
    {
        Shared& w = W();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.queue.push_back(std::move(job));
    }
    Worker().Post(PumpOnWorker);
}

} // namespace

Status Read(const QString& key, QByteArray* value) {
    FollowContext();
    State& s = S();
    auto it = s.cache.constFind(key);
    if (it != s.cache.constEnd()) {
        if (!it->has_value()) {
            return Status::NotFound;
        }
        if (value) {
            *value = **it;
        }
        return Status::Found;
    }
    ApplyFailure();
    if (!s.available) {
        return Status::Unavailable;
    }
    // Filled in on the store's thread. It outlives a wait that gave up, so a
    // late answer lands harmlessly.
    struct Answer {
        bool done = false;
        Result result;
    };
    auto answer = std::make_shared<Answer>();
    const QString service = s.service;
    Worker().Post([answer, service, key] {
        TheBackend().Read(service, key, [answer](Result r) {
            Shared& w = W();
            std::lock_guard<std::mutex> lock(w.mutex);
            answer->result = std::move(r);
            answer->done = true;
            w.changed.notify_all();
        });
    });
    // Blocks without an event loop and without a switch: nothing else runs on
    // this thread until the answer is in or the limit has passed.
    Result result;
    {
        Shared& w = W();
        std::unique_lock<std::mutex> lock(w.mutex);
        if (w.changed.wait_for(lock, std::chrono::milliseconds(WaitLimitMs()), [&] { return answer->done; })) {
            result = answer->result;
        } else {
            result = {Result::Unavailable, {}, NoAnswerText()};
        }
    }
    switch (result.code) {
    case Result::Ok:
        s.cache.insert(key, result.value);
        if (value) {
            *value = result.value;
        }
        return Status::Found;
    case Result::NotFound:
        s.cache.insert(key, std::nullopt);
        return Status::NotFound;
    case Result::Unavailable:
        break;
    }
    MarkUnavailable(result.error);
    return Status::Unavailable;
}

void Write(const QString& key, const QByteArray& value) {
    FollowContext();
    if (value.isEmpty()) {
        Remove(key);
        return;
    }
    // What this session read or wrote already goes nowhere again: saving
    // unchanged settings never talks to the service.
    const auto known = S().cache.constFind(key);
    if (known != S().cache.cend() && known.value() == value) {
        return;
    }
    S().cache.insert(key, value);
    Enqueue({PendingJob::WriteJob, key, value, {}});
}

void Remove(const QString& key) {
    FollowContext();
    const auto known = S().cache.constFind(key);
    if (known != S().cache.cend() && !known.value()) {
        return;
    }
    S().cache.insert(key, std::nullopt);
    Enqueue({PendingJob::RemoveJob, key, {}, {}});
}

namespace {
// Waits for the queue to run dry or a job to fail; false at the limit.
bool WaitForQueue(int limitMs) {
    Shared& w = W();
    std::unique_lock<std::mutex> lock(w.mutex);
    return w.changed.wait_for(lock, std::chrono::milliseconds(limitMs),
                              [&] { return w.failed || (!w.running && w.queue.empty()); });
}
} // namespace

void Flush() {
    FollowContext();
    const bool answered = WaitForQueue(WaitLimitMs());
    ApplyFailure();
    if (!answered) {
        // The jobs may not have reached the service: whoever relies on them
        // (an old password kept in the preferences file) must keep its copy.
        MarkUnavailable(NoAnswerText());
    }
}

bool Flush(int limitMs) {
    FollowContext();
    const bool answered = WaitForQueue(std::min(limitMs, WaitLimitMs()));
    ApplyFailure();
    return answered && S().available;
}

bool Available() {
    FollowContext();
    return S().available;
}

QString UnavailableReason() {
    FollowContext();
    return S().reason;
}

QString ServiceName() {
    return S().service;
}

void SetServiceName(const QString& name) {
    S().service = name;
}

} // namespace CredentialStore
