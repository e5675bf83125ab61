#pragma once
// Streams over a file's resource fork, kept by ForkStore. The reader takes the
// whole fork at Open; the writer collects what it is given and stores it whole at
// Close, so a fork the file system cannot hold fails Close instead of being cut.

#include "zip/SeqStreams.h"

class RsrcForkReader : public SeqDataInputStream {
public:
    explicit RsrcForkReader(QString path) : f(std::move(path)) {}
    ~RsrcForkReader() override { Close(); }
    void ClearError() override { errCode = 0; }
    void Close() override { opened = false; }
    bool IsEOF() override { return !opened || bytesRead >= length; }
    void GetErrorDescription(int32_t& code, QString& text) override;
    bool HadError() override { return errCode != 0; }
    bool Open() override;
    QByteArray Read(int32_t count) override;
    bool Skip(uint64_t count) override;

protected:
    int64_t bytesRead = 0;
    int32_t errCode = 0;
    QString f;
    int64_t length = 0;
    bool opened = false;
    QByteArray fork;
};

class RsrcForkWriter : public SeqDataOutputStream {
public:
    explicit RsrcForkWriter(QString path) : f(std::move(path)) {}
    ~RsrcForkWriter() override { Close(); }
    void ClearError() override { errCode = 0; }
    bool Close() override;
    bool Flush() override;
    void GetErrorDescription(int32_t& code, QString& text) override;
    bool Open() override;
    bool Skip(uint64_t count) override;
    bool Write(const QByteArray& data) override;
    void PreAllocate(uint64_t) override {}

protected:
    int32_t errCode = 0;
    QString f;
    bool opened = false;
    QByteArray fork;
    int64_t pos = 0;
};
