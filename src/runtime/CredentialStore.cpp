#include "runtime/CredentialStore.h"

#include "runtime/Folders.h"
#include "runtime/Thread.h"

#include <QEventLoop>
#include <QHash>
#include <deque>
#include <optional>
#include <qt6keychain/keychain.h>

namespace CredentialStore {

namespace {

class KeychainBackend : public Backend {
public:
    void Read(const QString& service, const QString& key, std::function<void(Result)> done) override {
        Start(new QKeychain::ReadPasswordJob(service), key, [done](QKeychain::Job* j) {
            Result r = Translate(j);
            if (r.code == Result::Ok) {
                r.value = static_cast<QKeychain::ReadPasswordJob*>(j)->binaryData();
            }
            done(r);
        });
    }
    void Write(const QString& service, const QString& key, const QByteArray& value,
               std::function<void(Result)> done) override {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setBinaryData(value);
        Start(job, key, [done](QKeychain::Job* j) { done(Translate(j)); });
    }
    void Remove(const QString& service, const QString& key, std::function<void(Result)> done) override {
        Start(new QKeychain::DeletePasswordJob(service), key, [done](QKeychain::Job* j) {
            Result r = Translate(j);
            if (r.code == Result::NotFound) {
                r.code = Result::Ok; // nothing to remove is a removal done
            }
            done(r);
        });
    }

private:
    // Runs a job for the key; it deletes itself after its finished signal.
    static void Start(QKeychain::Job* job, const QString& key, std::function<void(QKeychain::Job*)> finished) {
        job->setKey(key);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, job, finished);
        job->start();
    }

    static Result Translate(QKeychain::Job* j) {
        Result r;
        switch (j->error()) {
        case QKeychain::NoError:
            r.code = Result::Ok;
            break;
        case QKeychain::EntryNotFound:
            r.code = Result::NotFound;
            break;
        default:
            // No backend, no D-Bus session, a locked keyring the user would not
            // open, or any other failure: the secret cannot be kept there.
            r.code = Result::Unavailable;
            r.error = j->errorString();
            if (r.error.isEmpty()) {
                r.error = QStringLiteral("The Secret Service answered error %1.").arg(int(j->error()));
            }
            break;
        }
        return r;
    }
};

struct PendingJob {
    enum Kind { WriteJob, RemoveJob } kind;
    QString key;
    QByteArray value;
};

struct State {
    std::unique_ptr<Backend> backend = std::make_unique<KeychainBackend>();
    QString service = QString::fromLatin1(Folders::kApplicationIdentifier);
    // Known values of this session; nullopt: known to be absent.
    QHash<QString, std::optional<QByteArray>> cache;
    std::deque<PendingJob> pending;
    bool running = false;
    bool available = true;
    QString reason;
    std::function<void(const QString&)> unavailableHandler;
    // Raised when the queue has run dry, for Flush().
    std::function<void()> onIdle;
    // Answers of jobs started before a reset are ignored.
    quint64 generation = 0;
};

State& S() {
    static State s;
    return s;
}

void MarkUnavailable(const QString& reason) {
    State& s = S();
    s.pending.clear();
    if (!s.available) {
        return;
    }
    s.available = false;
    s.reason = reason;
    if (s.unavailableHandler) {
        s.unavailableHandler(reason);
    }
}

void Pump();

void JobDone(quint64 generation, const Result& r) {
    State& s = S();
    if (generation != s.generation) {
        return;
    }
    s.running = false;
    if (r.code == Result::Unavailable) {
        MarkUnavailable(r.error);
    }
    Pump();
}

void Pump() {
    State& s = S();
    if (s.running) {
        return;
    }
    if (s.pending.empty() || !s.available) {
        s.pending.clear();
        if (s.onIdle) {
            s.onIdle();
        }
        return;
    }
    PendingJob job = std::move(s.pending.front());
    s.pending.pop_front();
    s.running = true;
    const quint64 gen = s.generation;
    auto done = [gen](Result r) { JobDone(gen, r); };
    if (job.kind == PendingJob::WriteJob) {
        s.backend->Write(s.service, job.key, job.value, done);
    } else {
        s.backend->Remove(s.service, job.key, done);
    }
}

// Runs fn in the main context and waits there on a local event loop until it
// calls its argument; a cooperative thread waits through CallOnMain.
void WaitInMainContext(const std::function<void(std::function<void()> finish)>& start) {
    auto run = [&start] {
        QEventLoop loop;
        bool finished = false;
        start([&] {
            finished = true;
            loop.quit();
        });
        if (!finished) {
            loop.exec();
        }
    };
    if (Thread::InMainContext()) {
        run();
    } else {
        Thread::CallOnMain(run);
    }
}

void Enqueue(PendingJob job) {
    State& s = S();
    if (!s.available) {
        return; // session only: the cache holds it
    }
    s.pending.push_back(std::move(job));
    Pump();
}

} // namespace

Status Read(const QString& key, QByteArray* value) {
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
    if (!s.available) {
        return Status::Unavailable;
    }
    Result answer;
    const quint64 gen = s.generation;
    WaitInMainContext([&](std::function<void()> finish) {
        s.backend->Read(s.service, key, [&answer, finish](Result r) {
            answer = std::move(r);
            finish();
        });
    });
    if (gen != s.generation) {
        return Status::Unavailable;
    }
    switch (answer.code) {
    case Result::Ok:
        s.cache.insert(key, answer.value);
        if (value) {
            *value = answer.value;
        }
        return Status::Found;
    case Result::NotFound:
        s.cache.insert(key, std::nullopt);
        return Status::NotFound;
    case Result::Unavailable:
        break;
    }
    MarkUnavailable(answer.error);
    return Status::Unavailable;
}

void Write(const QString& key, const QByteArray& value) {
    if (value.isEmpty()) {
        Remove(key);
        return;
    }
    S().cache.insert(key, value);
    Enqueue({PendingJob::WriteJob, key, value});
}

void Remove(const QString& key) {
    S().cache.insert(key, std::nullopt);
    Enqueue({PendingJob::RemoveJob, key, {}});
}

void Flush() {
    State& s = S();
    if (!s.running && s.pending.empty()) {
        return;
    }
    WaitInMainContext([&](std::function<void()> finish) {
        if (!s.running && s.pending.empty()) {
            finish();
            return;
        }
        s.onIdle = finish;
    });
    s.onIdle = nullptr;
}

bool Available() {
    return S().available;
}

QString UnavailableReason() {
    return S().reason;
}

void SetUnavailableHandler(std::function<void(const QString&)> handler) {
    S().unavailableHandler = std::move(handler);
}

QString ServiceName() {
    return S().service;
}

void SetServiceName(const QString& name) {
    S().service = name;
}

void SetBackendForTesting(std::unique_ptr<Backend> backend) {
    State& s = S();
    s.backend = backend ? std::move(backend) : std::make_unique<KeychainBackend>();
    ResetForTesting();
}

void ResetForTesting() {
    State& s = S();
    ++s.generation;
    s.cache.clear();
    s.pending.clear();
    s.running = false;
    s.available = true;
    s.reason.clear();
    s.onIdle = nullptr;
}

} // namespace CredentialStore
