#pragma once
// A positioned byte stream over a file or over bytes in memory: what the archive
// classes read their headers from and write entries to. Numbers are read and
// written in the stream's byte order (little-endian unless told otherwise).
//
// Every failure is recorded: a read that gives fewer bytes than asked, a write the
// file system refuses (a full disk), a length that cannot be set. HadError() and
// LastErrno() tell the caller; nothing here raises on a failed read or write.
// A stream is used by one thread (or fiber) at a time.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class BinaryStream {
public:
    virtual ~BinaryStream() = default;

    // Up to count bytes from the position, advancing it.
    virtual QByteArray Read(int64_t count) = 0;
    // Writes the bytes at the position, advancing it; false when not all reached
    // the destination.
    virtual bool Write(const char* data, int64_t size) = 0;
    bool Write(const QByteArray& data) { return Write(data.constData(), data.size()); }
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t pos) = 0;
    virtual int64_t Length() const = 0;
    // Cuts the data short or extends it; the position does not move.
    virtual bool SetLength(int64_t length) = 0;
    virtual bool Flush() { return !error_; }
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Whether writes are refused (a file opened read-only).
    virtual bool IsReadOnly() const { return false; }
    bool IsEOF() const { return Position() >= Length(); }

    bool LittleEndian = true;

    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    bool WriteUInt8(uint8_t v);
    bool WriteUInt16(uint16_t v);
    bool WriteUInt32(uint32_t v);

    bool HadError() const { return error_; }
    int LastErrno() const { return errno_; }
    void ClearError() {
        error_ = false;
        errno_ = 0;
    }

protected:
    void Fail(int err) {
        error_ = true;
        errno_ = err;
    }

private:
    bool error_ = false;
    int errno_ = 0;
};

// A stream over a file's data, through a descriptor with a read buffer.
class FileBinaryStream : public BinaryStream {
public:
    // Opens an existing file; nullptr when it cannot be opened (errno in *err).
    // noFollow refuses a path whose last element is a symbolic link.
    static std::unique_ptr<FileBinaryStream> Open(const QString& path, bool writable, int* err = nullptr,
                                                  bool noFollow = false);
    // Creates a new file (mode 0644 before the umask); fails when it exists.
    static std::unique_ptr<FileBinaryStream> Create(const QString& path, int* err = nullptr);
    ~FileBinaryStream() override;

    QByteArray Read(int64_t count) override;
    bool Write(const char* data, int64_t size) override;
    using BinaryStream::Write;
    int64_t Position() const override { return pos_; }
    void SetPosition(int64_t pos) override { pos_ = pos < 0 ? 0 : pos; }
    int64_t Length() const override;
    bool SetLength(int64_t length) override;
    bool Flush() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    bool IsReadOnly() const override { return !writable_; }
    bool IsRegularFile() const { return regular_; }
    int Descriptor() const { return fd_; }
    // Forgets what it knew of the file after others wrote to the descriptor.
    void Refresh() {
        knownLength_ = -1;
        cache_.clear();
    }

private:
    FileBinaryStream(int fd, bool writable);
    int fd_ = -1;
    bool writable_ = false;
    bool regular_ = true;
    int64_t pos_ = 0;
    // Read cache: bytes [cacheStart_, cacheStart_ + cache_.size()) of the file.
    QByteArray cache_;
    int64_t cacheStart_ = 0;
    mutable int64_t knownLength_ = -1;
};

// A stream over bytes held in memory.
class MemoryBinaryStream : public BinaryStream {
public:
    explicit MemoryBinaryStream(QByteArray data = {}) : data_(std::move(data)) {}
    QByteArray Read(int64_t count) override;
    bool Write(const char* data, int64_t size) override;
    using BinaryStream::Write;
    int64_t Position() const override { return pos_; }
    void SetPosition(int64_t pos) override { pos_ = pos < 0 ? 0 : pos; }
    int64_t Length() const override { return data_.size(); }
    bool SetLength(int64_t length) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
    int64_t pos_ = 0;
    bool open_ = true;
};
