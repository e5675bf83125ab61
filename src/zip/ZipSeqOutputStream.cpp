/*
 * Passes each write to the owner's hook and counts what it took; SetPosition() accepts just the
 * current end, so after 100 bytes 100 passes and 0 throws.
 */
#include "zip/ZipSeqOutputStream.h"

#include "runtime/RuntimeException.h"

#include <cerrno>

namespace {
[[noreturn]] void NotAllowed() {
    throw RuntimeException(QStringLiteral("Internal error (calling unsupported method in ZipSeqOutputStream)"));
}
} // namespace

QByteArray ZipSeqOutputStream::Read(int64_t) {
    NotAllowed();
}

void ZipSeqOutputStream::SetPosition(int64_t pos) {
    if (pos != int64_t(mCurrLength)) {
        NotAllowed();
    }
}

bool ZipSeqOutputStream::Write(const char* data, int64_t size) {
    if (size <= 0) {
        return true;
    }
    // Without a hook the bytes count as taken.
    const bool taken = !OnWrite || OnWrite(data, size);
    if (!taken) {
        mError = true;
        Fail(EIO);
        return false;
    }
    mCurrLength += uint64_t(size);
    return true;
}

void ZipSeqOutputStream::Close() {
    // The flag drops before the hook runs, so a repeated Close() does not call it again.
    if (open_) {
        open_ = false;
        if (OnClose) {
            OnClose();
        }
    }
}
