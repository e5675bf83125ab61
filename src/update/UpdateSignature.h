#pragma once
// The signature an update archive must carry: "<archive address>.sig" holds
// the Base64 Ed25519 signature of the archive's bytes, made with the maker's
// private key. Nothing of an archive is unpacked before it verifies against
// the public key built into the program.

#include "runtime/Result.h"

#include <QByteArray>
#include <QString>

namespace UpdateSignature {

// The maker's public key: the 32 raw bytes of an Ed25519 key, in Base64, set
// when the program is built (the CMake setting QV_UPDATE_PUBLIC_KEY_FILE).
extern const char* const kUpdatePublicKey;
// The largest signature file read (a signature is 88 characters of Base64).
constexpr qint64 kMaxSignatureBytes = 4096;

// Success when the Base64 signature (white space around it allowed) verifies
// the bytes with the key (Base64 of its 32 raw bytes, kUpdatePublicKey for the
// program's own updates); otherwise the reason.
[[nodiscard]] Result<void> Verify(const QByteArray& data, const QByteArray& signatureBase64,
                                  const QByteArray& publicKey);
// The same for a file's bytes (mapped, not read into memory).
[[nodiscard]] Result<void> VerifyFile(const QString& path, const QByteArray& signatureBase64,
                                      const QByteArray& publicKey);

} // namespace UpdateSignature
