/*
 * Maps each fork operation onto one extended attribute through the l-variants of the xattr calls,
 * turning a missing attribute into an empty fork and other failures into errno values.
 */
#include "runtime/ForkStore.h"

#include <cerrno>
#include <sys/xattr.h>

namespace ForkStore {

std::optional<QByteArray> Read(const QString& path, int* err) {
    const QByteArray p = path.toUtf8();
    // Sizing and fetching are separate calls, so a fork that grows in between restarts both; after
    // three such misses the caller gets ERANGE.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t size = ::lgetxattr(p.constData(), kAttribute, nullptr, 0);
        if (size < 0) {
            if (errno == ENODATA) {
                return QByteArray();
            }
            if (err) {
                *err = errno;
            }
            return std::nullopt;
        }
        QByteArray data(size, '\0');
        ssize_t got = ::lgetxattr(p.constData(), kAttribute, data.data(), size_t(size));
        if (got >= 0) {
            // The fork may also have shrunk: sized at 100 but fetched as 60, it would otherwise
            // keep 40 trailing zero bytes.
            data.resize(got);
            return data;
        }
        if (errno != ERANGE) { // ERANGE: the fork grew between the two calls
            if (err) {
                *err = errno;
            }
            return std::nullopt;
        }
    }
    if (err) {
        *err = ERANGE;
    }
    return std::nullopt;
}

bool Write(const QString& path, const QByteArray& fork, int* err) {
    const QByteArray p = path.toUtf8();
    int rc;
    if (fork.isEmpty()) {
        rc = ::lremovexattr(p.constData(), kAttribute);
        // Removing a fork that is already absent counts as success.
        if (rc != 0 && errno == ENODATA) {
            rc = 0;
        }
    } else {
        rc = ::lsetxattr(p.constData(), kAttribute, fork.constData(), size_t(fork.size()), 0);
    }
    if (rc != 0 && err) {
        *err = errno;
    }
    return rc == 0;
}

qint64 Length(const QString& path) {
    ssize_t size = ::lgetxattr(path.toUtf8().constData(), kAttribute, nullptr, 0);
    return size < 0 ? 0 : size;
}

} // namespace ForkStore
