// The credential store's backend over QtKeychain, built as a module of its
// own (quorvane-keychain.so) that the store loads when its first job starts
// (runtime/CredentialStore.cpp): the program does not link QtKeychain, so no
// start loads it. The module links Qt Core and QtKeychain only and uses no
// code of the program but the header's types.

#include "runtime/CredentialStore.h"

#include <QObject>
#include <qt6keychain/keychain.h>

namespace {

using CredentialStore::Result;

class KeychainBackend : public CredentialStore::Backend {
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
            r.serviceCode = int(j->error());
            break;
        }
        return r;
    }
};

} // namespace

// The module's one entry: a new backend, owned by the caller.
extern "C" Q_DECL_EXPORT CredentialStore::Backend* QvKeychainBackend() {
    return new KeychainBackend();
}
