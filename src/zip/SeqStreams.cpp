/*
 * Moves entry data in order between files, memory and symbolic links. Readers hand out bytes from
 * a binary stream or a cached link target; writers count what they are given and bring the result
 * to that size when closed. FileWriter writes directly until a large size is announced from a
 * fiber, after which Write queues blocks to a BackgroundWriter that shares its queue and first
 * errno with the fiber under one mutex. PreAllocate, Skip, Flush and Close drain that queue before
 * they look at the file's length.
 */
#include "zip/SeqStreams.h"

#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "runtime/WriteFailure.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The streams know only that something failed, not what.
void DescribeError(bool error, const char* operation, int32_t& code, QString& text) {
    // The code is -1 whatever went wrong; the errno a FileWriter keeps reaches the user through
    // FailureWords instead.
    if (error) {
        code = -1;
        text = QStringLiteral("open or %1 error").arg(QLatin1String(operation));
    } else {
        code = 0;
        text.clear();
    }
}

} // namespace

// --- FileReader

FileReader::FileReader(QString path) : f(std::move(path)) {}

FileReader::~FileReader() {
    Close();
}

bool FileReader::Open() {
    // A StringReader comes here with its stream already set, so it opens without a path. Once that
    // stream is closed or taken, its path is empty and Open throws.
    if (bs) {
        return true;
    }
    if (f.isEmpty()) {
        throw NilObjectException();
    }
    bs = FileBinaryStream::Open(f, false);
    error = !bs;
    return !error;
}

QByteArray FileReader::Read(int32_t count) {
    if (!bs) {
        throw RuntimeException();
    }
    return bs->Read(count);
}

bool FileReader::Skip(uint64_t count) {
    if (!bs) {
        throw RuntimeException();
    }
    // A skip past the end is refused without moving: at position 90 of 100 bytes, a count of 20
    // gives target 110 and false, and no error is recorded.
    uint64_t target = uint64_t(bs->Position()) + count;
    if (uint64_t(bs->Length()) < target) {
        return false;
    }
    bs->SetPosition(int64_t(target));
    if (uint64_t(bs->Position()) != target) {
        error = true;
    }
    return !error;
}

bool FileReader::IsEOF() {
    // A closed stream counts as ended, so a loop that tests IsEOF stops instead of running into
    // the exception in Read.
    return !bs || bs->IsEOF();
}

void FileReader::Close() {
    if (bs) {
        bs->Close();
        bs.reset();
    }
}

void FileReader::GetErrorDescription(int32_t& code, QString& text) {
    DescribeError(error, "read", code, text);
}

StringReader::StringReader(const QByteArray& data) {
    bs = std::make_unique<MemoryBinaryStream>(data);
}

// --- FileWriter

// Writes queued blocks at their offsets on a thread of its own. The queue is
// bounded; the first failure is kept and stops further writing.
class BackgroundWriter {
public:
    explicit BackgroundWriter(int fd) : fd_(fd), worker_([this] { Work(); }) {}
    // Stopping discards nothing: Work leaves only when the queue is empty, so join waits for every
    // queued block. The descriptor must stay open until then.
    ~BackgroundWriter() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }
    // False once a write failed. Waits (yielding the fiber) while the queue is full.
    bool Push(int64_t offset, const QByteArray& data) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_);
                if (err_ != 0) {
                    return false;
                }
                // The limit is tested before the block is added, so one block may overshoot it:
                // with 7 MB queued, a 3 MB block is accepted and the next Push waits. This also
                // lets a block larger than the limit through, which would otherwise wait for ever.
                if (queuedBytes_ < kMaxQueued) {
                    queue_.emplace_back(offset, data);
                    queuedBytes_ += data.size();
                    break;
                }
            }
            // Sleeps outside the lock's scope; holding the mutex here would keep the worker from
            // shrinking the queue.
            Thread::Sleep(2);
        }
        cv_.notify_all();
        return true;
    }
    // Waits until everything queued is written; the errno of the first failure.
    int Drain() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_);
                // The block being written has already left the queue, so an empty queue alone
                // would report completion while pwrite is still running.
                if (queue_.empty() && !busy_) {
                    return err_;
                }
            }
            Thread::Sleep(1);
        }
    }

private:
    static constexpr int64_t kMaxQueued = 8 << 20;
    void Work() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // The wait ended with nothing queued, which means stop_ is set.
            if (queue_.empty()) {
                return;
            }
            auto [offset, data] = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            // After a failure later blocks are still taken off and their bytes subtracted, just
            // not written, so Drain and a waiting Push can finish.
            const bool skip = err_ != 0;
            lock.unlock();
            int failure = 0;
            for (int64_t done = 0; !skip && done < data.size();) {
                // pwrite may take less than asked, so the loop carries on from where it stopped:
                // 100 bytes for offset 500 with 60 written leaves 40 for offset 560. It does not
                // move the descriptor's own position.
                const ssize_t n = ::pwrite(fd_, data.constData() + done, size_t(data.size() - done), offset + done);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    // A return of zero sets no errno, so it is reported as a full disk.
                    failure = n < 0 ? errno : ENOSPC;
                    break;
                }
                done += n;
            }
            lock.lock();
            busy_ = false;
            queuedBytes_ -= data.size();
            if (failure && !err_) {
                err_ = failure;
            }
        }
    }
    int fd_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::pair<int64_t, QByteArray>> queue_;
    int64_t queuedBytes_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    int err_ = 0;
    // Declared last, so the mutex, queue and flags are initialised before the thread that uses
    // them starts.
    std::thread worker_;
};

namespace {
constexpr int64_t kBackgroundFrom = 1 << 20;
}

FileWriter::FileWriter(QString path) : f(std::move(path)) {}

FileWriter::~FileWriter() {
    Close();
}

// Waits for the helper and takes over its errno. That errno is not cleared by ClearError, so a
// later drain records the failure again. The refresh is there because the helper writes to the
// descriptor without going through the stream.
bool FileWriter::drain() {
    if (background) {
        if (const int number = background->Drain(); number != 0) {
            Failed(number);
        }
        bs->Refresh();
    }
    return !error;
}

bool FileWriter::Open() {
    if (bs) {
        return true;
    }
    if (f.isEmpty()) {
        throw NilObjectException();
    }
    int err = 0;
    bs = FileBinaryStream::Open(f, true, &err, true);
    if (!bs && err == ENOENT) {
        bs = FileBinaryStream::Create(f);
    }
    // An existing regular file is emptied first; anything else, such as a device, is not
    // truncated.
    if (bs && bs->IsRegularFile()) {
        bs->SetLength(0);
    }
    if (!bs) {
        Failed(err != 0 && err != ENOENT ? err : errno);
    } else if (bs->Length() > 0) {
        Failed(bs->LastErrno());
    }
    return !error;
}

void FileWriter::PreAllocate(uint64_t size) {
    // A size above the signed 64-bit range turns negative in the cast and is refused.
    if (!bs || int64_t(size) < 0) {
        throw RuntimeException();
    }
    drain();
    mPreAllocated = int64_t(size);
    // Large files are written on the helper thread; a small one costs less than
    // handing it over.
    if (!background && !error && int64_t(size) >= kBackgroundFrom && !Thread::InMainContext() && bs->IsRegularFile() &&
        written == 0) {
        // The helper borrows the descriptor while bs keeps owning it. The regular-file test
        // matters because pwrite needs a seekable target.
        background = std::make_unique<BackgroundWriter>(bs->Descriptor());
    }
    if (bs->Length() < int64_t(size) && !bs->SetLength(int64_t(size))) {
        // A destination that cannot hold the announced size fails here rather
        // than half-way through the data.
        Failed(bs->LastErrno());
    }
}

bool FileWriter::Write(const QByteArray& data) {
    if (!bs) {
        throw RuntimeException();
    }
    written += uint64_t(data.size());
    if (background) {
        if (data.isEmpty()) {
            return !error;
        }
        // The position moves on at once, before the bytes are on disk: blocks of 100 and 50 bytes
        // from position 0 are queued for offsets 0 and 100.
        const int64_t at = bs->Position();
        bs->SetPosition(at + data.size());
        if (!background->Push(at, data)) {
            Failed(0);
        }
        return !error;
    }
    if (!bs->Write(data)) {
        Failed(bs->LastErrno());
    }
    return !error;
}

bool FileWriter::Skip(uint64_t count) {
    if (!bs) {
        throw RuntimeException();
    }
    drain();
    written += count;
    // Extends the file so that a skipped stretch exists even if no data follows: 100 bytes written
    // and 50 skipped need a length of 150.
    if (uint64_t(bs->Length()) < written && !bs->SetLength(int64_t(written))) {
        Failed(bs->LastErrno());
    }
    bs->SetPosition(bs->Position() + int64_t(count));
    return !error;
}

bool FileWriter::Flush() {
    if (!bs) {
        throw RuntimeException();
    }
    drain();
    bs->Flush();
    if (bs->HadError()) {
        Failed(bs->LastErrno());
    }
    // Two lengths are acceptable here: the bytes counted so far, or the announced size that
    // PreAllocate set in advance.
    if (bs->IsRegularFile() && bs->Length() != int64_t(written) && bs->Length() != mPreAllocated) {
        Failed(bs->LastErrno());
    }
    return !error;
}

bool FileWriter::Close() {
    if (!bs) {
        return true;
    }
    drain();
    // The helper must end before bs closes, because it writes to the descriptor bs owns.
    background.reset();
    // An announced size that was too large is no failure: with 5000 announced and 4200 written,
    // the file is cut to 4200. A length matching neither number is recorded as one.
    if (bs->IsRegularFile() && bs->Length() != int64_t(written)) {
        if (bs->Length() != mPreAllocated) {
            Failed(bs->LastErrno());
        }
        if (!bs->SetLength(int64_t(written))) {
            Failed(bs->LastErrno());
        }
    }
    if (bs->HadError()) {
        Failed(bs->LastErrno());
    }
    bs->Close();
    bs.reset();
    return !error;
}

void FileWriter::GetErrorDescription(int32_t& code, QString& text) {
    DescribeError(error, "write", code, text);
}

void FileWriter::Failed(int number) {
    if (!error) {
        errorNumber = number;
    }
    error = true;
}

QString FileWriter::FailureWords() const {
    return error ? WriteFailure::Reason(errorNumber, f) : QString();
}

// --- StringWriter

bool StringWriter::Open() {
    mWritten = 0;
    mOpened = true;
    return true;
}

void StringWriter::PreAllocate(uint64_t size) {
    if (int64_t(size) > int64_t(mBuffer.size())) {
        if (size > uint64_t(INT_MAX)) {
            throw std::bad_alloc();
        }
        mBuffer.resize(qsizetype(size));
    }
}

// Grows by half the buffer or 65636 bytes, whichever is more, so many small writes do not each
// reallocate: a 200000-byte buffer that needs one more byte becomes 300000. Until Close the buffer
// may be longer than mWritten.
void StringWriter::allocSpace(int64_t needed) {
    if (mBuffer.size() < needed) {
        int64_t step = std::max<int64_t>(mBuffer.size() / 2, 65636);
        PreAllocate(uint64_t(std::max<int64_t>(needed, mBuffer.size() + step)));
    }
}

bool StringWriter::Write(const QByteArray& data) {
    if (!mOpened) {
        throw RuntimeException();
    }
    allocSpace(int64_t(mWritten) + data.size());
    memcpy(mBuffer.data() + mWritten, data.constData(), size_t(data.size()));
    mWritten += uint64_t(data.size());
    return true;
}

bool StringWriter::Skip(uint64_t count) {
    if (!mOpened) {
        throw RuntimeException();
    }
    mWritten += count;
    allocSpace(int64_t(mWritten));
    return true;
}

bool StringWriter::Close() {
    if (mOpened) {
        if (uint64_t(mBuffer.size()) != mWritten) {
            mBuffer.resize(qsizetype(mWritten));
        }
        mOpened = false;
    }
    return true;
}

// --- SymlinkReader

bool SymlinkReader::Open() {
    if (mOpened) {
        return true;
    }
    // PATH_MAX holds every target the system can store, so nothing is cut short.
    QByteArray buf(PATH_MAX, 0);
    // A path that is not a link makes readlink return -1, and Open fails. The result has no
    // terminating zero, so its length comes from n.
    ssize_t n = ::readlink(f.toUtf8().constData(), buf.data(), size_t(buf.size()));
    if (n >= 0) {
        mOpened = true;
        mReadOfs = 0;
        mSymlinkData = buf.left(n);
    }
    error = !mOpened;
    return mOpened;
}

QByteArray SymlinkReader::Read(int32_t count) {
    if (!mOpened) {
        throw RuntimeException();
    }
    // Clamps to what is left, so the end gives an empty array rather than an error: at offset 8 of
    // a 10-byte target, Read(5) returns 2 bytes. A negative count reads nothing.
    count = std::max(0, std::min<int32_t>(count, int32_t(mSymlinkData.size()) - mReadOfs));
    QByteArray out = mSymlinkData.mid(mReadOfs, count);
    mReadOfs += count;
    return out;
}

bool SymlinkReader::Skip(uint64_t count) {
    if (!mOpened) {
        throw RuntimeException();
    }
    if (uint64_t(mReadOfs) + count > uint64_t(mSymlinkData.size())) {
        return false;
    }
    mReadOfs += int32_t(count);
    return true;
}

bool SymlinkReader::IsEOF() {
    return !mOpened || mReadOfs >= mSymlinkData.size();
}

void SymlinkReader::Close() {
    mOpened = false;
    mSymlinkData.clear();
}

void SymlinkReader::GetErrorDescription(int32_t& code, QString& text) {
    DescribeError(error, "read", code, text);
}
