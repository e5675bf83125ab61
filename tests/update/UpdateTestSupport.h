#pragma once
// A real update server for the tests (update_server.py on the shared local
// HTTPS peer), fixtures
// made by python's plistlib and zipfile, archives signed by `openssl pkeyutl`
// with a throwaway Ed25519 key, and fake install prefixes.
//
// The server, its certificates and the key are made once per test binary;
// every test gets the server's authority trusted; Source() carries the key. The
// update windows' own helpers are in tests/ui/update.

#include "Context.h"
#include "HttpsPeer.h"
#include "Session.h"
#include "update/UpdateSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace updatetest {

class Peer {
public:
    static Peer& Get();
    bool ok = false;
    // https://localhost:<port><path>
    QString Url(const QString& path) const { return server_.Url(path); }
    // The folder the server serves.
    QString Root() const { return root_.path(); }
    // The authority of the server's certificate (PEM), and one that signed nothing of it.
    QByteArray Authority() const { return server_.Authority(); }
    QByteArray OtherAuthority() const { return server_.OtherAuthority(); }
    QString CertFolder() const { return server_.Folder(); }
    // The test key (Base64 of its 32 raw public bytes) and a second one.
    QByteArray PublicKey() const { return publicKey_; }
    QString PrivateKeyFile() const { return keys_.filePath(QStringLiteral("sign.pem")); }
    QString OtherPrivateKeyFile() const { return keys_.filePath(QStringLiteral("other-sign.pem")); }

private:
    Peer();
    QTemporaryDir keys_;
    QTemporaryDir root_;
    qvtest::HttpsPeer server_;
    QByteArray publicKey_;
};

// Writes an application description (plistlib) into the server's folder.
void Description(const QString& name, const QString& version, const QStringList& extra = {});
// Writes a raw description text into the server's folder.
void RawFile(const QString& name, const QByteArray& bytes);
// Makes a program archive in the server's folder (see make_fixtures.py).
void Archive(const QString& name, const QString& version, const QStringList& extra = {});
// Signs a file of the server's folder into "<name>.sig" (Base64), with the test
// key or another one.
void Sign(const QString& name, bool otherKey = false);
// A fake installed program of that version in the folder (bin, share).
void MakePrefix(const QString& prefix, const QString& version);
// sha256sum of every file below the folder, with the names, in name order.
QByteArray Digest(const QString& folder);

// The update road's source in the tests: the test key, and the prefix given
// (the running program's when none).
UpdateSource Source(const QString& prefix = QString());

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Trusts the server and points the maker's address at it.
    qvtest::Context context;
    qvtest::Session session;
};

} // namespace updatetest
