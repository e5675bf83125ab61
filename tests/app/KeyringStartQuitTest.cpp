// Start and quit with a Secret Service that never answers: neither waits on it
// for long, and an old password kept in the preferences file stays there until
// a later start has moved it into the keyring.

#include "TestSupport.h"

#include "Context.h"
#include "Session.h"
#include "app/App.h"
#include "prefs/Preferences.h"
#include "runtime/CredentialStore.h"
#include "runtime/Dialogs.h"
#include "widgets/base/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QByteArray kOldPassword = "Old-Clear-Text-99";

// The store's wait for the keyring in these tests: a start or quit that waited
// on it would take all of it; one that does not takes what the machine gives
// it, which even a busy one keeps far under half of it.
constexpr int kKeyringWaitMs = 60000;

// A Secret Service that takes every job and never answers.
class NeverAnsweringKeyring : public CredentialStore::Backend {
public:
    void Read(const QString&, const QString&, std::function<void(CredentialStore::Result)>) override {}
    void Write(const QString&, const QString&, const QByteArray&,
               std::function<void(CredentialStore::Result)>) override {}
    void Remove(const QString&, const QString&, std::function<void(CredentialStore::Result)>) override {}
};

// One that keeps what it is given and answers at once.
class AnsweringKeyring : public CredentialStore::Backend {
public:
    explicit AnsweringKeyring(QHash<QString, QByteArray>* stored) : stored_(stored) {}
    void Read(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        CredentialStore::Result r;
        if (stored_->contains(key)) {
            r.value = stored_->value(key);
        } else {
            r.code = CredentialStore::Result::NotFound;
        }
        done(r);
    }
    void Write(const QString&, const QString& key, const QByteArray& value,
               std::function<void(CredentialStore::Result)> done) override {
        stored_->insert(key, value);
        done({});
    }
    void Remove(const QString&, const QString& key, std::function<void(CredentialStore::Result)> done) override {
        stored_->remove(key);
        done({});
    }

private:
    QHash<QString, QByteArray>* stored_;
};

QByteArray PreferencesText() {
    QFile f(Preferences::GetPreferencesFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The preferences file an older version wrote, with the password in it.
void WriteOldPreferences() {
    QFile f(Preferences::GetPreferencesFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<TransportableItem><dictionary><item><key>ga_idp</key><binary>" + kOldPassword.toBase64() +
            "</binary></item><item><key>Check_Version</key><false/></item></dictionary></TransportableItem>");
}

// Runs one call from the event loop; answers how long the loop waited for it.
qint64 OnEventLoop(const std::function<void()>& call) {
    qint64 ms = -1;
    QObject timerContext;
    QTimer::singleShot(0, &timerContext, [&] {
        QElapsedTimer clock;
        clock.start();
        call();
        ms = clock.elapsed();
    });
    qvtest::WaitUntil([&] { return ms >= 0; });
    return ms;
}

// A start and a quit of the application as a process makes them, in a new
// run of the program under the test's context; answers the longest of the
// two waits of the event loop.
qint64 StartAndQuit(qvtest::Context& run, qvtest::Session& session) {
    run.NewRun();
    auto* app = new App();
    app->SetMenuBar(session.MenuBar());
    app->Register();
    session.AtEnd([app] { delete app; });
    session.EndsRankDB();
    const qint64 start = OnEventLoop([app] { app->Open(); });
    const qint64 quit = OnEventLoop([app] {
        for (Window* w : Window::AllWindows()) {
            w->CloseWindowNow(true);
        }
        app->Close();
    });
    session.EndRun();
    return std::max(start, quit);
}

class KeyringStartQuit : public ::testing::Test {
protected:
    void SetUp() override {
        context.Change([](AppContext& c) { c.keyringWaitMs = kKeyringWaitMs; });
    }
    void TearDown() override {
        session.End();
        context.Reset();
    }
    qvtest::Context context;
    qvtest::Session session;
};

} // namespace

TEST_F(KeyringStartQuit, ASilentKeyringHoldsNeitherStartNorQuitAndThePasswordMovesLater) {
    // A database made beforehand: the start measured is the keyring's.
    QHash<QString, QByteArray> stored;
    context.Change([&](AppContext& c) { c.keyring = std::make_unique<AnsweringKeyring>(&stored); });
    StartAndQuit(context, session);

    context.Change([&](AppContext& c) { c.keyring = std::make_unique<NeverAnsweringKeyring>(); });
    WriteOldPreferences();
    Dialogs::ClearMessageLog();
    EXPECT_LT(StartAndQuit(context, session), kKeyringWaitMs / 2);
    // The password stayed where it was.
    EXPECT_TRUE(PreferencesText().contains(kOldPassword.toBase64()));

    // A later start with a keyring that answers moves it, and only then does
    // it leave the file.
    context.Change([&](AppContext& c) { c.keyring = std::make_unique<AnsweringKeyring>(&stored); });
    StartAndQuit(context, session);
    EXPECT_EQ(stored.value(QStringLiteral("ga_idp")), kOldPassword);
    EXPECT_FALSE(PreferencesText().contains(kOldPassword.toBase64()));
    EXPECT_FALSE(PreferencesText().contains("ga_idp"));
}

// The real keyring path (QtKeychain over D-Bus) against a session bus that
// takes the connection and never says a word, in a child process (this one's
// bus is connected already).
TEST_F(KeyringStartQuit, ASilentSessionBusHoldsNeitherStartNorQuit) {
    if (qEnvironmentVariableIsSet("QV_CHILD_SILENT_BUS")) {
        StartAndQuit(context, session);
        WriteOldPreferences();
        const qint64 longest = StartAndQuit(context, session);
        printf("longest=%lld kept=%d\n", static_cast<long long>(longest),
               int(PreferencesText().contains(kOldPassword.toBase64())));
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(dir.filePath(QStringLiteral("bus"))));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_CHILD_SILENT_BUS"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + silent.fullServerName());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeyringStartQuit.ASilentSessionBusHoldsNeitherStartNorQuit")});
    ASSERT_TRUE(child.waitForFinished(4 * kKeyringWaitMs));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("longest=(\\d+) kept=(\\d)")).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_LT(m.captured(1).toLongLong(), kKeyringWaitMs / 2) << out.toStdString();
    EXPECT_EQ(m.captured(2), QStringLiteral("1")) << out.toStdString();
}
