#include "PrefsTestSupport.h"
#include "Session.h"
#include "TestSupport.h"

#include "runtime/CredentialStore.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Thread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <utility>

using prefstest::PrefsTest;

namespace {

// A backend that answers from a map, or as an unreachable service, an event
// loop turn (or delayMs) later like the real one. Its calls come from the
// store's own thread; the test reads what it records once the store is idle.
class FakeBackend : public CredentialStore::Backend {
public:
    QHash<QString, QByteArray>* stored;
    bool reachable = true;
    int delayMs = 0; // below 0: every answer is held until ReleaseHeld()
    std::atomic<int> calls{0};
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    QStringList log; // the jobs in the order they reached the service
    std::atomic<QThread*> callingThread{nullptr};
    explicit FakeBackend(QHash<QString, QByteArray>* s, bool r) : stored(s), reachable(r) {}

    void Answer(std::function<void(CredentialStore::Result)> done, CredentialStore::Result r) {
        ++calls;
        callingThread = QThread::currentThread();
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        if (!reachable) {
            r = {CredentialStore::Result::Unavailable, {}, QStringLiteral("no session bus")};
        }
        if (!context_) {
            context_ = std::make_unique<QObject>(); // on the store's thread, gone with the backend
        }
        auto answer = [this, done, r] {
            --inFlight;
            done(r);
        };
        if (delayMs < 0) {
            held_.push_back(answer);
            return;
        }
        QTimer::singleShot(delayMs, context_.get(), answer);
    }
    // Gives the held answers, on the store's thread.
    void ReleaseHeld() {
        QMetaObject::invokeMethod(context_.get(), [this] {
            for (const std::function<void()>& answer : std::exchange(held_, {})) {
                answer();
            }
        });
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
        log << key + QLatin1Char('=') + QString::fromUtf8(value);
        if (reachable) {
            stored->insert(key, value);
        }
        Answer(done, {});
    }
    void Remove(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        log << QStringLiteral("-") + key;
        if (reachable) {
            stored->remove(key);
        }
        Answer(done, {});
    }

private:
    std::unique_ptr<QObject> context_;
    QList<std::function<void()>> held_; // touched on the store's thread only
};

// A service that takes every job and never answers.
class SilentBackend : public CredentialStore::Backend {
public:
    void Read(const QString&, const QString&, std::function<void(CredentialStore::Result)>) override {}
    void Write(const QString&, const QString&, const QByteArray&,
               std::function<void(CredentialStore::Result)>) override {}
    void Remove(const QString&, const QString&, std::function<void(CredentialStore::Result)>) override {}
};

} // namespace

TEST_F(PrefsTest, KeyringKeepsSecretsAcrossSessions) {
    CredentialStore::Write(QStringLiteral("ga_idp"), QByteArray("pa\0ss wörd", 11));
    CredentialStore::Write(QStringLiteral("other"), "x");
    CredentialStore::Remove(QStringLiteral("other"));
    CredentialStore::Flush();
    ASSERT_TRUE(CredentialStore::Available()) << CredentialStore::UnavailableReason().toStdString();

    // A new session: nothing cached, the keyring answers.
    context.NewRun();
    QByteArray v;
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("ga_idp"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(v, QByteArray("pa\0ss wörd", 11));
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("other"), &v), CredentialStore::Status::NotFound);
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("never-written"), &v), CredentialStore::Status::NotFound);

    CredentialStore::Remove(QStringLiteral("ga_idp"));
    CredentialStore::Flush();
    context.NewRun();
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("ga_idp"), &v), CredentialStore::Status::NotFound);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

TEST_F(PrefsTest, ReadFromCooperativeThreadAsksTheKeyring) {
    CredentialStore::Write(QStringLiteral("k"), "secret");
    CredentialStore::Flush();
    context.NewRun();
    QByteArray v;
    CredentialStore::Status status = CredentialStore::Status::Unavailable;
    Thread t;
    t.OnRun = [&] { status = CredentialStore::Read(QStringLiteral("k"), &v); };
    t.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_EQ(status, CredentialStore::Status::Found);
    EXPECT_EQ(v, "secret");
}

// A first read waits for the service without an event loop and without a
// switch: no other cooperative thread, no timer and no posted event runs
// before it returns, whether it is made in the main context or in a fiber.
TEST_F(PrefsTest, AFirstReadLetsNothingElseRunWhileItWaits) {
    for (const bool inFiber : {false, true}) {
        SCOPED_TRACE(inFiber ? "from a cooperative thread" : "from the main context");
        QHash<QString, QByteArray> stored{{QStringLiteral("k"), "secret"}};
        auto backend = std::make_unique<FakeBackend>(&stored, true);
        backend->delayMs = 300;
        FakeBackend* fake = backend.get();
        context.Change([&](AppContext& own) { own.keyring = std::move(backend); });

        int ticks = 0;
        bool stop = false;
        Thread other;
        other.OnRun = [&] {
            while (!stop) {
                ++ticks;
                Thread::Sleep(1);
            }
        };
        other.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ticks > 3; }));

        struct Seen {
            int ticksBefore = -1;
            int ticksAfter = -1;
            bool eventRan = false;
            qint64 waitedMs = 0;
            CredentialStore::Status status = CredentialStore::Status::Unavailable;
            QByteArray value;
        } seen;
        bool timerRan = false;
        bool eventRan = false;
        QObject timerContext;
        auto read = [&] {
            QTimer::singleShot(0, &timerContext, [&] { timerRan = true; });
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { eventRan = true; }, Qt::QueuedConnection);
            QElapsedTimer clock;
            clock.start();
            seen.ticksBefore = ticks;
            seen.status = CredentialStore::Read(QStringLiteral("k"), &seen.value);
            seen.ticksAfter = ticks;
            seen.eventRan = timerRan || eventRan;
            seen.waitedMs = clock.elapsed();
        };
        if (inFiber) {
            Thread reader;
            reader.OnRun = read;
            reader.Start();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return !reader.IsRunning(); }));
        } else {
            read();
        }
        stop = true;
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !other.IsRunning() && timerRan && eventRan; }));

        EXPECT_EQ(seen.status, CredentialStore::Status::Found);
        EXPECT_EQ(seen.value, "secret");
        EXPECT_GE(seen.waitedMs, 250) << "the read did not wait for the service";
        EXPECT_EQ(seen.ticksAfter, seen.ticksBefore) << "another cooperative thread ran during the read";
        EXPECT_FALSE(seen.eventRan) << "a timer or posted event ran during the read";
        // The service was asked on the store's own thread.
        EXPECT_NE(fake->callingThread.load(), nullptr);
        EXPECT_NE(fake->callingThread.load(), QThread::currentThread());
    }
}

// A service that never answers in time: a first read and a Flush each give up
// at the limit, the store turns session-only and says why, once; a late answer
// changes nothing.
TEST_F(PrefsTest, AServiceThatDoesNotAnswerIsUnavailableAtTheLimit) {
    struct Case {
        const char* name;
        bool flush;  // a Flush with a write pending, else a first read
        bool silent; // never answers, else answers after the limit
    };
    const Case cases[] = {{"read, silent service", false, true},
                          {"read, answer after the limit", false, false},
                          {"flush, silent service", true, true},
                          {"flush, answer after the limit", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, QByteArray> stored{{QStringLiteral("k"), "secret"}};
        FakeBackend* late = nullptr;
        if (c.silent) {
            context.Change([&](AppContext& own) { own.keyring = std::make_unique<SilentBackend>(); });
        } else {
            // Its answer comes only once the store has given up, whatever the
            // machine's load.
            auto backend = std::make_unique<FakeBackend>(&stored, true);
            backend->delayMs = -1;
            late = backend.get();
            context.Change([&](AppContext& own) { own.keyring = std::move(backend); });
        }
        context.Change([&](AppContext& own) { own.keyringWaitMs = 400; });
        // What this case is told, and by it only.
        qvtest::Session thisCase;
        QStringList told;
        thisCase.Slots().credentialsUnavailable = [&](const QString& d) { told << d; };

        QElapsedTimer clock;
        clock.start();
        QByteArray v;
        if (c.flush) {
            CredentialStore::Write(QStringLiteral("w"), "new");
            CredentialStore::Flush();
        } else {
            EXPECT_EQ(CredentialStore::Read(QStringLiteral("k"), &v), CredentialStore::Status::Unavailable);
        }
        const qint64 waited = clock.elapsed();
        EXPECT_GE(waited, 350);
        // One that went past the limit would wait the store's own 30 s.
        EXPECT_LT(waited, 15000) << "the wait went on past the limit";
        EXPECT_FALSE(CredentialStore::Available());
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.front(), QStringLiteral("The Secret Service did not answer within 0.4 seconds."));
        EXPECT_EQ(CredentialStore::UnavailableReason(), told.front());

        // Whatever arrives later lands harmlessly.
        if (late) {
            late->ReleaseHeld();
            ASSERT_TRUE(qvtest::WaitUntil([late] { return late->inFlight == 0; }));
        }
        qvtest::Pump(10);
        EXPECT_FALSE(CredentialStore::Available());
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(CredentialStore::Read(QStringLiteral("k"), &v), CredentialStore::Status::Unavailable);
        if (c.flush) {
            // The session keeps what it wrote.
            EXPECT_EQ(CredentialStore::Read(QStringLiteral("w"), &v), CredentialStore::Status::Found);
            EXPECT_EQ(v, "new");
        }
        context.Change([&](AppContext& own) { own.keyringWaitMs = 0; });
    }
}

TEST_F(PrefsTest, WritesAreQueuedInOrderAndAnsweredFromMemory) {
    QHash<QString, QByteArray> stored;
    auto backend = std::make_unique<FakeBackend>(&stored, true);
    FakeBackend* fake = backend.get();
    context.Change([&](AppContext& own) { own.keyring = std::move(backend); });
    CredentialStore::Write(QStringLiteral("a"), "1");
    CredentialStore::Write(QStringLiteral("a"), "2");
    CredentialStore::Remove(QStringLiteral("b"));
    CredentialStore::Write(QStringLiteral("b"), "3");
    QByteArray v;
    // Answered at once from memory, whatever the jobs have done so far.
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("a"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(v, "2");
    CredentialStore::Flush();
    EXPECT_EQ(stored.value(QStringLiteral("a")), "2");
    EXPECT_EQ(stored.value(QStringLiteral("b")), "3");
    EXPECT_EQ(fake->calls, 4);
    // One job at a time, in the order given.
    EXPECT_EQ(fake->mostInFlight, 1);
    EXPECT_EQ(fake->log, (QStringList{"a=1", "a=2", "-b", "b=3"}));
    // Cached reads never ask the service.
    EXPECT_EQ(CredentialStore::Read(QStringLiteral("b"), &v), CredentialStore::Status::Found);
    EXPECT_EQ(fake->calls, 4);
}

TEST_F(PrefsTest, UnreachableServiceKeepsSecretsForSessionAndTellsOnce) {
    QHash<QString, QByteArray> stored;
    context.Change([&](AppContext& own) { own.keyring = std::make_unique<FakeBackend>(&stored, false); });
    int told = 0;
    QString detail;
    session.Slots().credentialsUnavailable = [&](const QString& d) {
        ++told;
        detail = d;
    };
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
}

// The real QtKeychain path without a Secret Service, in a child process (the
// session bus of this process is connected already): no D-Bus session at all,
// and a session bus that takes the connection and never says a word. The store
// answers unavailable within its limit, keeps the session's secrets in memory,
// and the child still ends promptly.
TEST_F(PrefsTest, NoSecretServiceMeansUnavailableWithinTheLimit) {
    const QByteArray mode = qgetenv("QV_CHILD_NO_DBUS");
    if (!mode.isEmpty()) {
        if (qEnvironmentVariableIsSet("QV_CHILD_WAIT_LIMIT_MS")) {
            context.Change(
                [&](AppContext& own) { own.keyringWaitMs = qEnvironmentVariableIntValue("QV_CHILD_WAIT_LIMIT_MS"); });
        }
        QElapsedTimer clock;
        clock.start();
        QByteArray v;
        int firstRead = -1;
        if (mode == "read") {
            firstRead = int(CredentialStore::Read(QStringLiteral("absent"), &v));
        }
        CredentialStore::Write(QStringLiteral("k"), "v");
        CredentialStore::Flush();
        const bool found = CredentialStore::Read(QStringLiteral("k"), &v) == CredentialStore::Status::Found;
        printf("firstread=%d available=%d found=%d value=%s ms=%lld\n", firstRead, int(CredentialStore::Available()),
               int(found), v.constData(), clock.elapsed());
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A peer that accepts and stays silent: the kernel takes the connections
    // into the backlog, nobody ever reads or writes them.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(dir.filePath(QStringLiteral("bus"))));
    struct Case {
        const char* name;
        QString address;
        const char* mode;
        int limitMs; // 0: the store's own
        const char* expected;
    };
    const int unavailable = int(CredentialStore::Status::Unavailable);
    const Case cases[] = {
        {"no session bus, a write first", QStringLiteral("unix:path=/nonexistent/quorvane-test"), "write", 0,
         "firstread=-1 available=0 found=1 value=v"},
        {"no session bus, a read first", QStringLiteral("unix:path=/nonexistent/quorvane-test"), "read", 0,
         "available=0 found=1 value=v"},
        {"a silent session bus, a read first", QStringLiteral("unix:path=") + silent.fullServerName(), "read", 1500,
         "available=0 found=1 value=v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_CHILD_NO_DBUS"), QString::fromLatin1(c.mode));
        if (c.limitMs > 0) {
            env.insert(QStringLiteral("QV_CHILD_WAIT_LIMIT_MS"), QString::number(c.limitMs));
        }
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), c.address);
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PrefsTest.NoSecretServiceMeansUnavailableWithinTheLimit")});
        ASSERT_TRUE(p.waitForFinished(qvtest::kHangMs));
        const qint64 childMs = clock.elapsed();
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
        if (QByteArray(c.mode) == "read") {
            EXPECT_TRUE(out.contains(QStringLiteral("firstread=%1 ").arg(unavailable).toLatin1())) << out.toStdString();
        }
        // The store gave up at its limit (30 s, or the case's own) at the
        // latest: past the case's own it would wait D-Bus's 25 s for the call.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("ms=(\\d+)")).match(QString::fromLatin1(out));
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_LT(m.captured(1).toLongLong(), c.limitMs > 0 ? c.limitMs + 10000 : 30000 + 1000) << out.toStdString();
        // And the end of the program did not wait for the service either.
        EXPECT_LT(childMs - m.captured(1).toLongLong(), 20000);
    }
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
    context.Change([&](AppContext& own) { own.keyring = std::make_unique<FakeBackend>(&stored, false); });
    session.Slots().credentialsUnavailable = [](const QString&) {};
    EXPECT_TRUE(Preferences::Load().ok());
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), password);
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 80);
    EXPECT_TRUE(Preferences::Save().ok());
    EXPECT_TRUE(fileText().contains(password.toBase64()));
    EXPECT_TRUE(fileText().contains("<integer>80</integer>"));
    EXPECT_TRUE(stored.isEmpty());

    // The next start has one: the password moves, and only then leaves the file.
    context.NewRun();
    context.Change([&](AppContext& own) { own.keyring = std::make_unique<FakeBackend>(&stored, true); });
    EXPECT_TRUE(Preferences::Load().ok());
    EXPECT_EQ(stored.value(QStringLiteral("ga_idp")), password);
    EXPECT_FALSE(fileText().contains(password.toBase64()));
    EXPECT_FALSE(fileText().contains("ga_idp"));
    EXPECT_EQ(Preferences::BinaryValue(QStringLiteral("ga_idp"), {}), password);
}
