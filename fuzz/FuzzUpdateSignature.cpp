// The update's ".sig" file and the archive it is to verify, both from the
// server: the first line is the signature file, the rest the archive. Read
// against a key of the fuzz run's own, a signature verifies only the archive
// it was made for (the corpus holds one, made with that key's private half),
// and the archive in memory and as a mapped file are judged alike.

#include "FuzzInputFile.h"
#include "update/UpdateSignature.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr char kPublicKey[] = "iHz5zDhwabfthXDSW0EnGQwyWfp7iZk+mksRZRfLYqM=";
// The only bytes its private half ever signed.
const QByteArray kSigned("PK\x03\x04 an update archive");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype line = input.indexOf('\n');
    const QByteArray signature = line < 0 ? input : input.left(line);
    const QByteArray archive = line < 0 ? QByteArray() : input.mid(line + 1);
    const Result<void> inMemory = UpdateSignature::Verify(archive, signature, kPublicKey);
    const bool ok = inMemory.ok();
    const QString why = ok ? QString() : inMemory.failure().message;
    const QString path = fuzzsupport::WriteInput(
        QStringLiteral("update.zip"), reinterpret_cast<const uint8_t*>(archive.constData()), size_t(archive.size()));
    const Result<void> inFile = UpdateSignature::VerifyFile(path, signature, kPublicKey);
    const bool okFile = inFile.ok();
    const QString whyFile = okFile ? QString() : inFile.failure().message;
    if (ok != okFile || why != whyFile) {
        std::abort(); // memory and file judged apart
    }
    if (ok ? archive != kSigned : why.isEmpty()) {
        std::abort(); // accepted what was never signed, or refused without a reason
    }
    return 0;
}
