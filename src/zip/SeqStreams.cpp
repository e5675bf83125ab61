#include "zip/SeqStreams.h"

#include "runtime/RuntimeException.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

// --- FileReader

FileReader::FileReader(QString path) : f(std::move(path)) {}

FileReader::~FileReader() { Close(); }

bool FileReader::Open() {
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

bool FileReader::IsEOF() { return !bs || bs->IsEOF(); }

void FileReader::Close() {
    if (bs) {
        bs->Close();
        bs.reset();
    }
}

void FileReader::GetErrorDescription(int32_t& code, QString& text) {
    if (error) {
        code = -1;
        text = QStringLiteral("open or read error");
    } else {
        code = 0;
        text.clear();
    }
}

StringReader::StringReader(const QByteArray& data) { bs = std::make_unique<MemoryBinaryStream>(data); }

// --- FileWriter

FileWriter::FileWriter(QString path) : f(std::move(path)) {}

FileWriter::~FileWriter() { Close(); }

bool FileWriter::Open() {
    if (bs) {
        return true;
    }
    if (f.isEmpty()) {
        throw NilObjectException();
    }
    int err = 0;
    bs = FileBinaryStream::Open(f, true, &err);
    if (!bs && err == ENOENT) {
        bs = FileBinaryStream::Create(f);
    }
    if (bs && bs->IsRegularFile()) {
        bs->SetLength(0);
    }
    error = !bs || bs->Length() > 0;
    return !error;
}

void FileWriter::PreAllocate(uint64_t size) {
    if (!bs || int64_t(size) < 0) {
        throw RuntimeException();
    }
    mPreAllocated = int64_t(size);
    if (bs->Length() < int64_t(size) && !bs->SetLength(int64_t(size))) {
        // A destination that cannot hold the announced size fails here rather
        // than half-way through the data.
        error = true;
    }
}

bool FileWriter::Write(const QByteArray& data) {
    if (!bs) {
        throw RuntimeException();
    }
    written += uint64_t(data.size());
    if (!bs->Write(data)) {
        error = true;
    }
    return !error;
}

bool FileWriter::Skip(uint64_t count) {
    if (!bs) {
        throw RuntimeException();
    }
    written += count;
    if (uint64_t(bs->Length()) < written && !bs->SetLength(int64_t(written))) {
        error = true;
    }
    bs->SetPosition(bs->Position() + int64_t(count));
    return !error;
}

bool FileWriter::Flush() {
    if (!bs) {
        throw RuntimeException();
    }
    bs->Flush();
    if (bs->HadError()) {
        error = true;
    }
    if (bs->IsRegularFile() && bs->Length() != int64_t(written) && bs->Length() != mPreAllocated) {
        error = true;
    }
    return !error;
}

bool FileWriter::Close() {
    if (!bs) {
        return true;
    }
    if (bs->IsRegularFile() && bs->Length() != int64_t(written)) {
        if (bs->Length() != mPreAllocated) {
            error = true;
        }
        if (!bs->SetLength(int64_t(written))) {
            error = true;
        }
    }
    if (bs->HadError()) {
        error = true;
    }
    bs->Close();
    bs.reset();
    return !error;
}

void FileWriter::GetErrorDescription(int32_t& code, QString& text) {
    if (error) {
        code = -1;
        text = QStringLiteral("open or write error");
    } else {
        code = 0;
        text.clear();
    }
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

bool SymlinkReader::IsEOF() { return !mOpened || mReadOfs >= mSymlinkData.size(); }

void SymlinkReader::Close() {
    mOpened = false;
    mSymlinkData.clear();
}

void SymlinkReader::GetErrorDescription(int32_t& code, QString& text) {
    if (error) {
        code = -1;
        text = QStringLiteral("open or read error");
    } else {
        code = 0;
        text.clear();
    }
}
