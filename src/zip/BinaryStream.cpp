/*
 * Reads and writes bytes and little- or big-endian numbers at a position the stream keeps itself.
 * The number methods are built on the virtual Read and Write, so files and memory share them. The
 * file stream uses pread and, for regular files, pwrite at pos_, and it keeps a read cache and a
 * remembered length that its own Write and SetLength discard. A system call that fails in Read,
 * Write or SetLength is recorded through Fail and stays recorded until ClearError, while reaching
 * the end of the data just gives a shorter result.
 */
#include "zip/BinaryStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int64_t kReadCache = 64 * 1024;
}

// Gives 0 at the end of the data, just as for a stored zero byte; the wider reads do the same when
// bytes are missing. A caller that must tell the two apart has to compare Position() with
// Length().
uint8_t BinaryStream::ReadUInt8() {
    QByteArray b = Read(1);
    return b.size() == 1 ? static_cast<uint8_t>(b[0]) : 0;
}

uint16_t BinaryStream::ReadUInt16() {
    QByteArray b = Read(2);
    if (b.size() < 2) {
        return 0;
    }
    // The unsigned view prevents sign extension of bytes above 0x7F. The bytes 50 4B give 0x4B50
    // in little-endian order and 0x504B in big-endian order.
    auto* p = reinterpret_cast<const uint8_t*>(b.constData());
    return LittleEndian ? static_cast<uint16_t>(p[0] | p[1] << 8) : static_cast<uint16_t>(p[1] | p[0] << 8);
}

uint32_t BinaryStream::ReadUInt32() {
    QByteArray b = Read(4);
    if (b.size() < 4) {
        return 0;
    }
    auto* p = reinterpret_cast<const uint8_t*>(b.constData());
    if (LittleEndian) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

bool BinaryStream::WriteUInt8(uint8_t v) {
    char c = static_cast<char>(v);
    return Write(&c, 1);
}

bool BinaryStream::WriteUInt16(uint16_t v) {
    char b[2];
    if (LittleEndian) {
        b[0] = char(v & 0xFF), b[1] = char(v >> 8);
    } else {
        b[1] = char(v & 0xFF), b[0] = char(v >> 8);
    }
    return Write(b, 2);
}

bool BinaryStream::WriteUInt32(uint32_t v) {
    char b[4];
    for (int i = 0; i < 4; ++i) {
        // Step i takes the i-th byte from the low end, so 0x11223344 is stored as 44 33 22 11, or
        // mirrored for big-endian.
        b[LittleEndian ? i : 3 - i] = char((v >> (8 * i)) & 0xFF);
    }
    return Write(b, 4);
}

// --- FileBinaryStream

FileBinaryStream::FileBinaryStream(int fd, bool writable) : fd_(fd), writable_(writable) {
    struct stat st {};
    if (fstat(fd_, &st) == 0) {
        regular_ = S_ISREG(st.st_mode);
    }
}

FileBinaryStream::~FileBinaryStream() {
    Close();
}

std::unique_ptr<FileBinaryStream> FileBinaryStream::Open(const QString& path, bool writable, int* err, bool noFollow) {
    const QByteArray p = path.toUtf8();
    int fd = ::open(p.constData(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (err) {
            *err = errno;
        }
        return nullptr;
    }
    struct stat st {};
    // Opening a directory for reading succeeds on POSIX systems, so it has to be turned away here.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (err) {
            *err = EISDIR;
        }
        return nullptr;
    }
    return std::unique_ptr<FileBinaryStream>(new FileBinaryStream(fd, writable));
}

std::unique_ptr<FileBinaryStream> FileBinaryStream::Create(const QString& path, int* err) {
    const QByteArray p = path.toUtf8();
    // O_EXCL makes the existence test and the creation one step, so an existing file is never
    // opened or cut short.
    int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) {
            *err = errno;
        }
        return nullptr;
    }
    return std::unique_ptr<FileBinaryStream>(new FileBinaryStream(fd, true));
}

// Returns what could be read, which may be less than count at the end of the file or after an
// error; the position advances by just that amount.
QByteArray FileBinaryStream::Read(int64_t count) {
    QByteArray out;
    if (fd_ < 0 || count <= 0) {
        return out;
    }
    // Large reads go straight to the file; small ones through the cache, which the
    // directory reader's many short header reads rely on.
    if (count >= kReadCache) {
        out.resize(count);
        int64_t got = 0;
        while (got < count) {
            ssize_t n = ::pread(fd_, out.data() + got, size_t(count - got), pos_ + got);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            got += n;
        }
        out.resize(got);
        pos_ += got;
        return out;
    }
    out.reserve(count);
    while (count > 0) {
        // A request may span two fills: with bytes 0 to 65535 cached, 10 bytes from 65530 take 6
        // here, then the cache is refilled from 65536 for the other 4.
        if (pos_ >= cacheStart_ && pos_ < cacheStart_ + cache_.size()) {
            int64_t off = pos_ - cacheStart_;
            int64_t take = std::min<int64_t>(count, cache_.size() - off);
            out.append(cache_.constData() + off, take);
            pos_ += take;
            count -= take;
            continue;
        }
        cache_.resize(kReadCache);
        ssize_t n;
        do {
            n = ::pread(fd_, cache_.data(), size_t(kReadCache), pos_);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            if (n < 0) {
                Fail(errno);
            }
            // The buffer was resized for the read and holds no valid bytes now, so it must not be
            // matched against the old cacheStart_.
            cache_.clear();
            break;
        }
        cache_.resize(n);
        cacheStart_ = pos_;
    }
    return out;
}

bool FileBinaryStream::Write(const char* data, int64_t size) {
    if (size <= 0) {
        return fd_ >= 0;
    }
    if (fd_ < 0 || !writable_) {
        Fail(EBADF);
        return false;
    }
    // The cache may hold bytes about to be overwritten, and the length may grow, so both are
    // forgotten before the first byte goes out.
    cache_.clear();
    knownLength_ = -1;
    int64_t done = 0;
    while (done < size) {
        ssize_t n = regular_ ? ::pwrite(fd_, data + done, size_t(size - done), pos_ + done)
                             : ::write(fd_, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
            // The position moves past the part that did get written, even though the call fails.
            pos_ += done;
            return false;
        }
        // A write that makes no progress would loop forever, so it is reported as a full disk.
        if (n == 0) {
            Fail(ENOSPC);
            pos_ += done;
            return false;
        }
        done += n;
    }
    pos_ += done;
    return true;
}

int64_t FileBinaryStream::Length() const {
    if (fd_ < 0) {
        return 0;
    }
    // The length is remembered after the first query, so growth caused through another descriptor
    // shows only after Refresh(). Anything but a regular file reports 0, which makes IsEOF() true
    // for it.
    if (knownLength_ >= 0) {
        return knownLength_;
    }
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        return 0;
    }
    knownLength_ = regular_ ? st.st_size : 0;
    return knownLength_;
}

bool FileBinaryStream::SetLength(int64_t length) {
    if (fd_ < 0 || !writable_ || length < 0) {
        Fail(EBADF);
        return false;
    }
    cache_.clear();
    knownLength_ = -1;
    if (::ftruncate(fd_, length) != 0) {
        Fail(errno);
        return false;
    }
    return true;
}

bool FileBinaryStream::Flush() {
    // Writes have already gone to the system, so nothing is pending here; the result only tells
    // whether an error is on record.
    return !HadError();
}

void FileBinaryStream::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Marks the stream closed, so a later Close(), such as the destructor's, cannot close a
        // number the system has since given to another file.
        fd_ = -1;
    }
    cache_.clear();
}

// --- MemoryBinaryStream

QByteArray MemoryBinaryStream::Read(int64_t count) {
    // The position may lie past the end, since SetPosition only stops negative values.
    if (!open_ || count <= 0 || pos_ >= data_.size()) {
        return {};
    }
    int64_t take = std::min<int64_t>(count, data_.size() - pos_);
    QByteArray out = data_.mid(pos_, take);
    pos_ += take;
    return out;
}

bool MemoryBinaryStream::Write(const char* data, int64_t size) {
    if (!open_) {
        Fail(EBADF);
        return false;
    }
    if (size <= 0) {
        return true;
    }
    if (pos_ + size > std::numeric_limits<int>::max()) {
        Fail(EFBIG);
        return false;
    }
    if (pos_ + size > data_.size()) {
        data_.resize(pos_ + size);
    }
    memcpy(data_.data() + pos_, data, size_t(size));
    pos_ += size;
    return true;
}

bool MemoryBinaryStream::SetLength(int64_t length) {
    if (!open_ || length < 0 || length > std::numeric_limits<int>::max()) {
        Fail(EINVAL);
        return false;
    }
    int64_t old = data_.size();
    data_.resize(length);
    // QByteArray::resize leaves added bytes uninitialised, so the extension is zeroed to match
    // what ftruncate does for files.
    if (length > old) {
        memset(data_.data() + old, 0, size_t(length - old));
    }
    return true;
}
