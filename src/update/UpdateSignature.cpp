#include "update/UpdateSignature.h"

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
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(decodedKey.decoded.constData()), 32),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        *why = kCannotCheck();
        return false;
    }
    const int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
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
