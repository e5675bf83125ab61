#include "PrefsTestSupport.h"
#include "TestSupport.h"

#include "runtime/CredentialStore.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Thread.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <QProcessEnvironment>
#include <QTimer>

using prefstest::PrefsTest;

namespace {

// A backend that answers from a map, or as an unreachable service, one event
// loop turn later like the real one.
class FakeBackend : public CredentialStore::Backend {
public:
    QHash<QString, QByteArray>* stored;
    bool reachable = true;
    int calls = 0;
    explicit FakeBackend(QHash<QString, QByteArray>* s, bool r) : stored(s), reachable(r) {}

    void Answer(std::function<void(CredentialStore::Result)> done, CredentialStore::Result r) {
        ++calls;
        if (!reachable) {
            r = {CredentialStore::Result::Unavailable, {}, QStringLiteral("no session bus")};
        }
        QTimer::singleShot(0, [done, r] { done(r); });
    }
    void Read(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        CredentialStore::Result r;
        if (stored->contains(key)) {
            r.value = stored->value(key);
        } else {
            r.code = CredentialStore::Result::NotFound;
        }
        Answer(done, r);
    }
    void Write(const QString&, const QString& key, const QByteArray& value,
               std::function<void(CredentialStore::Result)> done) override {
        if (reachable) {
            stored->insert(key, value);
        }
        Answer(done, {});
    }
    void Remove(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        if (reachable) {
            stored->remove(key);
        }
        Answer(done, {});
    }
};

} // namespace

TEST_F(PrefsTest, KeyringKeepsSecretsAcrossSessions) {
    CredentialStore::Write(QStringLiteral("ga_idp"), QByteArray("pa\0ss wörd", 11));
    CredentialStore::Write(QStringLiteral("other"), "x");
    CredentialStore::Remove(QStringLiteral("other"));
    CredentialStore::Flush();
    ASSERT_TRUE(CredentialStore::Available()) << CredentialStore::UnavailableReason().toStdString();

    // A new session: nothing cached, the keyring answers.
    CredentialStore::ResetForTesting();
    QByteArray v;
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("ga_idp"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(v, QByteArray("pa\0ss wörd", 11));
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("other"), &v), CredentialStore::Status::NotFound);
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("never-written"), &v), CredentialStore::Status::NotFound);

    CredentialStore::Remove(QStringLiteral("ga_idp"));
    CredentialStore::Flush();
    CredentialStore::ResetForTesting();
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("ga_idp"), &v), CredentialStore::Status::NotFound);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

TEST_F(PrefsTest, ReadFromCooperativeThreadWaitsThroughMainContext) {
    CredentialStore::Write(QStringLiteral("k"), "secret");
    CredentialStore::Flush();
    CredentialStore::ResetForTesting();
    QByteArray v;
    CredentialStore::Status status = CredentialStore::Status::Unavailable;
    Thread t;
    t.OnRun = [&] { status = CredentialStore::Read(QStringLiteral("k"), &v); };
    t.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }, 20000));
    EXPECT_EQ(status, CredentialStore::Status::Found);
    EXPECT_EQ(v, "secret");
}

TEST_F(PrefsTest, WritesAreQueuedInOrderAndAnsweredFromMemory) {
    QHash<QString, QByteArray> stored;
    auto backend = std::make_unique<FakeBackend>(&stored, true);
    FakeBackend* fake = backend.get();
    CredentialStore::SetBackendForTesting(std::move(backend));
    CredentialStore::Write(QStringLiteral("a"), "1");
    CredentialStore::Write(QStringLiteral("a"), "2");
    CredentialStore::Remove(QStringLiteral("b"));
    CredentialStore::Write(QStringLiteral("b"), "3");
    QByteArray v;
    // Answered at once from memory, before the jobs ran.
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("a"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(v, "2");
    // One job at a time: only the first has been handed to the service.
    EXPECT_EQ(fake->calls, 1);
    CredentialStore::Flush();
    EXPECT_EQ(stored.value(QStringLiteral("a")), "2");
    EXPECT_EQ(stored.value(QStringLiteral("b")), "3");
    EXPECT_EQ(fake->calls, 4);
    // Cached reads never ask the service.
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("b"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(fake->calls, 4);
}

TEST_F(PrefsTest, UnreachableServiceKeepsSecretsForSessionAndTellsOnce) {
    QHash<QString, QByteArray> stored;
    CredentialStore::SetBackendForTesting(std::make_unique<FakeBackend>(&stored, false));
    int told = 0;
    QString detail;
    CredentialStore::SetUnavailableHandler([&](const QString& d) {
        ++told;
        detail = d;
    });
    CredentialStore::Write(QStringLiteral("a"), "1");
    CredentialStore::Write(QStringLiteral("b"), "2");
    CredentialStore::Flush();
    EXPECT_FALSE(CredentialStore::Available());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(detail, QStringLiteral("no session bus"));
    QByteArray v;
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("b"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(v, "2");
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("c"), &v), CredentialStore::Status::Unavailable);
    CredentialStore::Write(QStringLiteral("c"), "3");
    CredentialStore::Flush();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(stored.isEmpty());
    CredentialStore::SetUnavailableHandler(nullptr);
}

// The real QtKeychain path without any D-Bus session, in a child process (the
// session bus of this process is connected already).
TEST_F(PrefsTest, NoSessionBusMeansUnavailable) {
    if (qEnvironmentVariableIsSet("QV_CHILD_NO_DBUS")) {
        CredentialStore::Write(QStringLiteral("k"), "v");
        CredentialStore::Flush();
        QByteArray v;
        const bool found = CredentialStore::Read(QStringLiteral("k"), &v) == CredentialStore::Status::Found;
        printf("available=%d found=%d value=%s\n", int(CredentialStore::Available()), int(found), v.constData());
        return;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_CHILD_NO_DBUS"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/quorvane-test"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=PrefsTest.NoSessionBusMeansUnavailable")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("available=0 found=1 value=v")) << out.toStdString();
}

TEST_F(PrefsTest, AnOldPasswordStaysInTheFileUntilTheStoreHoldsIt) {
    const QByteArray password = "Old-Clear-Text-99";
    const QString file = QDir(Folders::ApplicationDataFolder()).filePath(Preferences::FileName());
    QDir().mkpath(Folders::ApplicationDataFolder());
    const QByteArray old = "<TransportableItem><dictionary><item><key>ga_idp</key><binary>" + password.toBase64() +
                           "</binary></item><item><key>Max_Results</key><integer>70</integer></item>"
                           "</dictionary></TransportableItem>";
    auto fileText = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QHash<QString, QByteArray> stored;
    // No Secret Service: the session reads the password, the file keeps it,
    // also through a save.
    CredentialStore::SetBackendForTesting(std::make_unique<FakeBackend>(&stored, false));
    CredentialStore::SetUnavailableHandler([](const QString&) {});
    Preferences::Load();
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), password);
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 80);
    Preferences::Save();
    EXPECT_TRUE(fileText().contains(password.toBase64()));
    EXPECT_TRUE(fileText().contains("<integer>80</integer>"));
    EXPECT_TRUE(stored.isEmpty());

    // The next start has one: the password moves, and only then leaves the file.
    Preferences::ResetForTesting();
    CredentialStore::SetBackendForTesting(std::make_unique<FakeBackend>(&stored, true));
    Preferences::Load();
    EXPECT_EQ(stored.value(QStringLiteral("ga_idp")), password);
    EXPECT_FALSE(fileText().contains(password.toBase64()));
    EXPECT_FALSE(fileText().contains("ga_idp"));
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), password);
    CredentialStore::SetUnavailableHandler(nullptr);
}
