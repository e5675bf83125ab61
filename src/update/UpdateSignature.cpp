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
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
};

const Crypto* LoadCrypto(QString* why) {
    static Crypto api;
    static LateLibrary library(QStringLiteral(QV_CRYPTO_LIBRARY), kCheckingUpdates());
    if (!library.Load({{"EVP_PKEY_new_raw_public_key", api.newRawPublicKey},
                       {"EVP_PKEY_free", api.freeKey},
                       {"EVP_MD_CTX_new", api.newContext},
                       {"EVP_MD_CTX_free", api.freeContext},
                       {"EVP_DigestVerifyInit", api.verifyInit},
                       {"EVP_DigestVerify", api.verify}})) {
        *why = library.Failure();
        return nullptr;
    }
    return &api;
}
} // namespace

static bool VerifyBytes(const unsigned char* data, size_t size, const QByteArray& signatureBase64,
                        const QByteArray& publicKey, QString* why) {
    const auto decodedKey = QByteArray::fromBase64Encoding(publicKey, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodedKey || decodedKey.decoded.size() != 32) {
        *why = kKeyDamaged();
        return false;
    }
    const auto signature =
        QByteArray::fromBase64Encoding(signatureBase64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != 64) {
        *why = kNotASignature();
        return false;
    }
    const Crypto* api = LoadCrypto(why);
    if (!api) {
        return false;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        api->newRawPublicKey(EVP_PKEY_ED25519, nullptr,
                             reinterpret_cast<const unsigned char*>(decodedKey.decoded.constData()), 32),
        api->freeKey);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(api->newContext(), api->freeContext);
    if (!key || !ctx || api->verifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        *why = kCannotCheck();
        return false;
    }
    const int ok = api->verify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
                               size_t(signature.decoded.size()), data, size);
    if (ok != 1) {
        *why = kSignatureMismatch();
        return false;
    }
    return true;
}

bool Verify(const QByteArray& data, const QByteArray& signatureBase64, const QByteArray& publicKey, QString* why) {
    static const unsigned char empty = 0;
    return VerifyBytes(data.isEmpty() ? &empty : reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size()), signatureBase64, publicKey, why);
}

bool VerifyFile(const QString& path, const QByteArray& signatureBase64, const QByteArray& publicKey, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = kCannotReadDownload().arg(file.errorString());
        return false;
    }
    if (file.size() == 0) {
        return Verify(QByteArray(), signatureBase64, publicKey, why);
    }
    uchar* bytes = file.map(0, file.size());
    if (!bytes) {
        *why = kCannotReadDownload().arg(file.errorString());
        return false;
    }
    const bool ok = VerifyBytes(bytes, size_t(file.size()), signatureBase64, publicKey, why);
    file.unmap(bytes);
    return ok;
}

} // namespace UpdateSignature
