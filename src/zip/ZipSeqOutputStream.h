#pragma once
// An archive stream written strictly front to back (a pipe, a socket, a growing
// buffer). Each write goes to the owner's hook; the stream counts what the hook
// took, and that count is the archive's write position. The first refused write
// is recorded for good. Reading and moving back are refused.

#include "zip/BinaryStream.h"

#include <functional>

class ZipSeqOutputStream : public BinaryStream {
public:
    // Takes the bytes; answers false when they were not taken.
    std::function<bool(const char* data, int64_t size)> OnWrite;
    std::function<void()> OnClose;

    QByteArray Read(int64_t) override;
    bool Write(const char* data, int64_t size) override;
    using BinaryStream::Write;
    int64_t Position() const override { return int64_t(mCurrLength); }
    void SetPosition(int64_t pos) override;
    int64_t Length() const override { return int64_t(mCurrLength); }
    bool SetLength(int64_t) override { return true; }
    void Close() override;
    bool IsOpen() const override { return open_; }

    bool SeqStreamHadError() const { return mError; }
    uint64_t SeqStreamLength() const { return mCurrLength; }

private:
    uint64_t mCurrLength = 0;
    bool mError = false;
    bool open_ = true;
};
