/*
 * Gives sequential access to a file's fork through ForkStore, with the whole fork held in memory.
 * The reader loads it in Open and then serves Read and Skip from the copy; the writer gathers its
 * data and stores it in Close. Open must succeed first: otherwise the calls throw, unless an error
 * code is already set, in which case the reads, writes and skips just report failure.
 */
#include "zip/RsrcForkStreams.h"

#include "runtime/ForkStore.h"
#include "runtime/RuntimeException.h"

#include <sys/stat.h>

bool RsrcForkReader::Open() {
    if (opened) {
        return true;
    }
    ClearError();
    length = bytesRead = 0;
    struct stat st {};
    // A missing file returns false without an error code being set here, unlike a failure in
    // ForkStore.
    if (::lstat(f.toUtf8().constData(), &st) != 0) {
        return false;
    }
    int err = 0;
    auto data = ForkStore::Read(f, &err);
    if (!data) {
        // Zero means no error everywhere in these classes, so a failure without a code is stored
        // as -1.
        errCode = err ? err : -1;
        return false;
    }
    fork = *data;
    length = fork.size();
    opened = true;
    return true;
}

QByteArray RsrcForkReader::Read(int32_t count) {
    if (errCode != 0) {
        return {};
    }
    if (!opened) {
        throw RuntimeException();
    }
    // A negative count or an exhausted fork gives n below 1 and thus an empty result.
    int64_t n = std::min<int64_t>(count, length - bytesRead);
    if (n < 1) {
        return {};
    }
    QByteArray out = fork.mid(bytesRead, n);
    bytesRead += n;
    return out;
}

bool RsrcForkReader::Skip(uint64_t count) {
    if (errCode != 0) {
        return false;
    }
    if (!opened) {
        throw RuntimeException();
    }
    if (uint64_t(bytesRead) + count > uint64_t(length)) {
        // Skipping too far stops at the end: at 90 of 100 bytes, a skip of 20 leaves the position
        // at 100 and returns false.
        bytesRead = length;
        return false;
    }
    bytesRead += int64_t(count);
    return true;
}

void RsrcForkReader::GetErrorDescription(int32_t& code, QString& text) {
    code = errCode;
    text = errCode ? QStringLiteral("open or read error (%1)").arg(errCode) : QString();
}

bool RsrcForkWriter::Open() {
    if (opened) {
        return true;
    }
    ClearError();
    struct stat st {};
    if (::lstat(f.toUtf8().constData(), &st) != 0) {
        return false;
    }
    int err = 0;
    // Storing an empty fork at once shows early whether writing works, but it also means the
    // earlier contents are gone before Close().
    if (!ForkStore::Write(f, QByteArray(), &err)) {
        errCode = err ? err : -1;
        return false;
    }
    fork.clear();
    pos = 0;
    opened = true;
    return true;
}

bool RsrcForkWriter::Write(const QByteArray& data) {
    if (errCode != 0) {
        return false;
    }
    if (!opened) {
        throw RuntimeException();
    }
    if (pos + data.size() > fork.size()) {
        fork.resize(pos + data.size());
    }
    memcpy(fork.data() + pos, data.constData(), size_t(data.size()));
    pos += data.size();
    return true;
}

bool RsrcForkWriter::Skip(uint64_t count) {
    if (errCode != 0) {
        return false;
    }
    if (!opened) {
        throw RuntimeException();
    }
    pos += int64_t(count);
    return true;
}

// Stores nothing; the data stays in memory until Close().
bool RsrcForkWriter::Flush() {
    if (!opened) {
        throw RuntimeException();
    }
    return errCode == 0;
}

bool RsrcForkWriter::Close() {
    if (!opened) {
        return errCode == 0;
    }
    // Cleared before the store is attempted, so a second Close() only reports the earlier outcome
    // and does not write again.
    opened = false;
    if (errCode != 0) {
        return false;
    }
    int err = 0;
    if (!ForkStore::Write(f, fork, &err)) {
        errCode = err ? err : -1;
        return false;
    }
    return true;
}

void RsrcForkWriter::GetErrorDescription(int32_t& code, QString& text) {
    code = errCode;
    text = errCode ? QStringLiteral("open or write error") : QString();
}
