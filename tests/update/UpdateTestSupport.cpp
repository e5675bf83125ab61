/*
 * Builds the surroundings the update tests run in: one HTTPS server and signing key per process,
 * plus helpers that put files into the folder it serves. Peer::Get() sets all of this up on its
 * first call, and the fixture's SetUp goes on only if ok is set. The helpers find the folder
 * through the same Peer, so a test writes a file, signs it if needed, then fetches it by URL.
 * Files stay in that folder from one test to the next.
 */
#include "UpdateTestSupport.h"

#include "TestSupport.h"

#include "QvPaths.h"

#include <QDir>
#include <QFile>

namespace updatetest {

namespace {
QString Script(const char* name) {
    return QStringLiteral(QV_UPDATE_TEST_DIR "/") + QLatin1String(name);
}

// A failing program is recorded with its error output but does not stop the caller, so code that
// needs the program's output file has to check for it, as Sign does.
void Run(const QString& program, const QStringList& args) {
    QByteArray out, err;
    const int rc = qvtest::RunProgram(program, args, &out, &err);
    if (rc != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " failed: " << err.toStdString();
    }
}
} // namespace

Peer& Peer::Get() {
    static Peer* peer = new Peer();
    return *peer;
}

// root_ is declared before server_, so the folder exists when its path goes to the server script.
// Each early return leaves ok false, which makes SetUp fail.
Peer::Peer() : server_(QStringLiteral(QV_TEST_PEERS "/update_server.py"), {root_.path()}) {
    const QString openssl = qvtest::RequireTool(QStringLiteral("openssl"));
    if (!server_.ok || openssl.isEmpty()) {
        return;
    }
    for (const QString& key : {PrivateKeyFile(), OtherPrivateKeyFile()}) {
        Run(openssl, {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                      QStringLiteral("-out"), key});
    }
    QByteArray der;
    if (qvtest::RunProgram(openssl,
                           {QStringLiteral("pkey"), QStringLiteral("-in"), PrivateKeyFile(), QStringLiteral("-pubout"),
                            QStringLiteral("-outform"), QStringLiteral("DER")},
                           &der) != 0 ||
        der.size() < 32) {
        ADD_FAILURE() << "the test signing key could not be made";
        return;
    }
    // An Ed25519 public key in DER form is a 12-byte header and then the key, 44 bytes in all, so
    // the last 32 bytes are the raw key.
    publicKey_ = der.right(32).toBase64();
    ok = true;
}

void Description(const QString& name, const QString& version, const QStringList& extra) {
    Run(qvtest::Python(), QStringList{Script("make_fixtures.py"), QStringLiteral("plist"),
                                      QDir(Peer::Get().Root()).filePath(name), version} +
                              extra);
}

void RawFile(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(Peer::Get().Root()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void Archive(const QString& name, const QString& version, const QStringList& extra) {
    Run(qvtest::Python(), QStringList{Script("make_fixtures.py"), QStringLiteral("archive"),
                                      QDir(Peer::Get().Root()).filePath(name), version} +
                              extra);
}

// The raw signature is 64 bytes, which become 88 Base64 characters and a newline in the .sig file.
// Sign after the file has its final content: a later change needs a new signature.
void Sign(const QString& name, bool otherKey) {
    const QString file = QDir(Peer::Get().Root()).filePath(name);
    const QString raw = file + QStringLiteral(".rawsig");
    Run(QStringLiteral("openssl"),
        {QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
         otherKey ? Peer::Get().OtherPrivateKeyFile() : Peer::Get().PrivateKeyFile(), QStringLiteral("-in"), file,
         QStringLiteral("-out"), raw});
    QFile in(raw);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    RawFile(name + QStringLiteral(".sig"), in.readAll().toBase64() + "\n");
    QFile::remove(raw);
}

void MakePrefix(const QString& prefix, const QString& version) {
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/quorvane/Resources")));
    QFile exe(prefix + QStringLiteral("/bin/quorvane"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\necho quorvane " + version.toUtf8() + "\n");
    exe.close();
    exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    QFile v(prefix + QStringLiteral("/share/quorvane/version"));
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write(version.toUtf8() + "\n");
    QFile r(prefix + QStringLiteral("/share/quorvane/Resources/readme.txt"));
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("old resources\n");
}

// Paths are relative to the folder, so digests of two different folders can be compared. Entries
// that are not plain files add their mode and name instead of a hash, so a new empty directory
// shows too.
QByteArray Digest(const QString& folder) {
    QByteArray out, err;
    const int rc =
        qvtest::RunProgram(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"),
                            QStringLiteral("cd \"$1\" && find . -print | sort | while read -r f; do "
                                           "if [ -f \"$f\" ]; then sha256sum \"$f\"; else stat -c '%A %n' \"$f\"; "
                                           "fi; done"),
                            QStringLiteral("digest"), folder},
                           &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return out;
}

UpdateSource Source(const QString& prefix) {
    return {Peer::Get().PublicKey(), prefix.isEmpty() ? UpdateInstaller::RunningPrefix() : prefix, {}};
}

void UpdateTest::SetUp() {
    // A fatal failure here makes GoogleTest skip the test body; TearDown still runs.
    ASSERT_TRUE(Peer::Get().ok) << "the update server is not running";
    context.Change([](AppContext& c) {
        c.trustedAuthorities = Peer::Get().Authority();
        c.makerBase = Peer::Get().Url(QString());
    });
}

void UpdateTest::TearDown() {
    session.End();
    context.Reset();
}

} // namespace updatetest
