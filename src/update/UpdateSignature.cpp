/*
 * Decides whether bytes carry a matching Ed25519 signature, using OpenSSL functions looked up at
 * run time. Verify and VerifyFile differ in how they obtain the bytes; both end in VerifyBytes,
 * which decodes key and signature, gets the function table from LoadCrypto and makes one check
 * over the whole message. A library that does not load or a failed setup gives a failure just as a
 * mismatch does, so success needs the check itself to return 1.
 */
#include "update/UpdateSignature.h"

#include "runtime/LateLibrary.h"
#include "runtime/Localization.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace UpdateSignature {

const char* const kUpdatePublicKey = QV_UPDATE_PUBLIC_KEY;

namespace {
QV_LOCALIZED(kKeyDamaged, "UpdateSignature", "The program's update key is damaged.")
QV_LOCALIZED(kNotASignature, "UpdateSignature", "The update's signature is not a valid signature.")
QV_LOCALIZED(kCannotCheck, "UpdateSignature", "The signature could not be checked.")
QV_LOCALIZED(kSignatureMismatch, "UpdateSignature",
             "The update's signature does not match: the file is damaged or does not come from the maker.")
//: Why the update was not installed; %1: the system's reason.
QV_LOCALIZED(kCannotReadDownload, "UpdateSignature", "The downloaded update could not be read: %1")

//: What is lost when the cryptography library cannot be loaded.
QV_LOCALIZED(kCheckingUpdates, "UpdateSignature", "Checking an update's signature")

// libcrypto, loaded when the first signature is checked: the program does not
// link it, so no start pays its relocations. (Qt loads its own TLS backend,
// and with it the same library, only when a secure connection first opens.)
struct Crypto {
    // decltype takes the exact signatures from OpenSSL's header without calling the functions, so
    // naming them here creates no link dependency.
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
};

// The library's functions, or why it could not be loaded.
Result<const Crypto*> LoadCrypto() {
    // Both statics last as long as the program, so the returned pointer and the function pointers
    // copied from the table stay usable after the call.
    static Crypto api;
    static LateLibrary library(QStringLiteral(QV_CRYPTO_LIBRARY), kCheckingUpdates());
    if (!library.Load({{"EVP_PKEY_new_raw_public_key", api.newRawPublicKey},
                       {"EVP_PKEY_free", api.freeKey},
                       {"EVP_MD_CTX_new", api.newContext},
                       {"EVP_MD_CTX_free", api.freeContext},
                       {"EVP_DigestVerifyInit", api.verifyInit},
                       {"EVP_DigestVerify", api.verify}})) {
        return Failures::Caution(library.Failure());
    }
    return &api;
}
} // namespace

static Result<void> VerifyBytes(const unsigned char* data, size_t size, const QByteArray& signatureBase64,
                                const QByteArray& publicKey) {
    // Decoding stops at the first character outside Base64. Unlike the signature, the key is not
    // trimmed, so even a trailing newline makes it count as damaged.
    const auto decodedKey = QByteArray::fromBase64Encoding(publicKey, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodedKey || decodedKey.decoded.size() != 32) {
        return Failures::Caution(kKeyDamaged());
    }
    const auto signature =
        QByteArray::fromBase64Encoding(signatureBase64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // An Ed25519 signature is 64 bytes: 21 groups of three and one byte over, hence 22 groups of
    // four, or 88 characters.
    if (!signature || signature.decoded.size() != 64) {
        return Failures::Caution(kNotASignature());
    }
    // Comes after the format checks, so a malformed key or signature is refused without loading
    // the library.
    const Result<const Crypto*> loaded = LoadCrypto();
    if (!loaded) {
        return loaded.failure();
    }
    const Crypto* api = *loaded;
    // The deleters come from the loaded table too. The context is declared after the key and so is
    // freed before it, on every return.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        api->newRawPublicKey(EVP_PKEY_ED25519, nullptr,
                             reinterpret_cast<const unsigned char*>(decodedKey.decoded.constData()), 32),
        api->freeKey);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(api->newContext(), api->freeContext);
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL rejects a separate
    // digest here.
    if (!key || !ctx || api->verifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return Failures::Caution(kCannotCheck());
    }
    const int ok = api->verify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
                               size_t(signature.decoded.size()), data, size);
    // OpenSSL returns 1 for a match, 0 for a mismatch and may return a negative number for other
    // errors, so testing for non-zero would accept an error.
    if (ok != 1) {
        return Failures::Caution(kSignatureMismatch());
    }
    return {};
}

Result<void> Verify(const QByteArray& data, const QByteArray& signatureBase64, const QByteArray& publicKey) {
    // Gives an empty message a real address to go with its size of 0.
    static const unsigned char empty = 0;
    return VerifyBytes(data.isEmpty() ? &empty : reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size()), signatureBase64, publicKey);
}

Result<void> VerifyFile(const QString& path, const QByteArray& signatureBase64, const QByteArray& publicKey) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failures::Caution(kCannotReadDownload().arg(file.errorString()));
    }
    // A mapping of length 0 fails, so an empty file goes through Verify and is judged by its
    // signature like other content.
    if (file.size() == 0) {
        return Verify(QByteArray(), signatureBase64, publicKey);
    }
    uchar* bytes = file.map(0, file.size());
    if (!bytes) {
        return Failures::Caution(kCannotReadDownload().arg(file.errorString()));
    }
    const Result<void> ok = VerifyBytes(bytes, size_t(file.size()), signatureBase64, publicKey);
    // The result is already held in a variable; the mapped bytes must not be touched after this.
    file.unmap(bytes);
    return ok;
}

} // namespace UpdateSignature
