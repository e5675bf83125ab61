#pragma once
// Sequential sources and sinks of entry data. The archive writer reads an item
// through a SeqDataInputStream; extraction writes an entry through a
// SeqDataOutputStream. Failures are results plus a recorded error that
// GetErrorDescription explains; using a stream that is not open is a programming
// error (RuntimeException). One fiber uses a stream at a time.
//
//   FileReader / FileWriter   a file's data (a writer creates a missing file)
//   StringReader              bytes in memory (its stream can also carry an archive)
//   StringWriter              collects bytes in memory
//   SymlinkReader             a symbolic link's target as the data

#include "zip/BinaryStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class SeqDataInputStream {
public:
    virtual ~SeqDataInputStream() = default;
    virtual void ClearError() = 0;
    virtual void Close() = 0;
    virtual bool IsEOF() = 0;
    virtual void GetErrorDescription(int32_t& code, QString& text) = 0;
    virtual bool HadError() = 0;
    virtual bool Open() = 0;
    virtual QByteArray Read(int32_t count) = 0;
    virtual bool Skip(uint64_t count) = 0;
};

class SeqDataOutputStream {
public:
    virtual ~SeqDataOutputStream() = default;
    virtual void ClearError() = 0;
    virtual bool Close() = 0;
    virtual bool Flush() = 0;
    virtual void GetErrorDescription(int32_t& code, QString& text) = 0;
    virtual bool Open() = 0;
    virtual bool Skip(uint64_t count) = 0;
    virtual bool Write(const QByteArray& data) = 0;
    virtual void PreAllocate(uint64_t size) = 0;
    // After a failure: its cause and place in the user's words, where the
    // stream knows them (a file's disk full, its folder gone); empty otherwise.
    virtual QString FailureWords() const { return {}; }
};

class FileReader : public SeqDataInputStream {
public:
    explicit FileReader(QString path);
    ~FileReader() override;
    void ClearError() override { error = false; }
    void Close() override;
    bool IsEOF() override;
    void GetErrorDescription(int32_t& code, QString& text) override;
    bool HadError() override { return error; }
    bool Open() override;
    QByteArray Read(int32_t count) override;
    bool Skip(uint64_t count) override;

    // The open stream; holders may take it (a StringReader hands its in-memory
    // stream to the archive this way).
    std::unique_ptr<BinaryStream> bs;

protected:
    FileReader() = default;
    bool error = false;
    QString f;
};

class StringReader : public FileReader {
public:
    explicit StringReader(const QByteArray& data);
};

class BackgroundWriter;

// Writes a file's data. Every write's result is checked: a short or refused write
// (a full disk) fails Write (or, from a cooperative thread, a later Write, Flush or
// Close) and is recorded, and Close then answers false. From a cooperative thread,
// a file announced (PreAllocate) at 1 MB or more is written on a helper thread
// while the fiber yields, so a slow disk does not stall the event loop. Links are never followed.
class FileWriter : public SeqDataOutputStream {
public:
    explicit FileWriter(QString path);
    ~FileWriter() override;
    void ClearError() override {
        error = false;
        errorNumber = 0;
    }
    bool Close() override;
    bool Flush() override;
    void GetErrorDescription(int32_t& code, QString& text) override;
    bool Open() override;
    bool Skip(uint64_t count) override;
    bool Write(const QByteArray& data) override;
    void PreAllocate(uint64_t size) override;
    QString FailureWords() const override;

protected:
    // Records a failure; the system's error number of the first one is kept
    // (0: not known) for the words.
    void Failed(int number);
    std::unique_ptr<FileBinaryStream> bs;
    bool error = false;
    int errorNumber = 0;
    QString f;
    uint64_t written = 0;

private:
    bool drain();
    int64_t mPreAllocated = 0;
    std::unique_ptr<BackgroundWriter> background;
};

class StringWriter : public SeqDataOutputStream {
public:
    StringWriter() = default;
    ~StringWriter() override { Close(); }
    void ClearError() override {}
    bool Close() override;
    bool Flush() override { return true; }
    void GetErrorDescription(int32_t& code, QString& text) override { code = 0, text.clear(); }
    bool Open() override;
    bool Skip(uint64_t count) override;
    bool Write(const QByteArray& data) override;
    void PreAllocate(uint64_t size) override;
    // The collected bytes; after Close exactly the bytes written.
    const QByteArray& WrittenData() const { return mBuffer; }

private:
    void allocSpace(int64_t needed);
    QByteArray mBuffer;
    uint64_t mWritten = 0;
    bool mOpened = false;
};

class SymlinkReader : public SeqDataInputStream {
public:
    explicit SymlinkReader(QString linkPath) : f(std::move(linkPath)) {}
    ~SymlinkReader() override { Close(); }
    void ClearError() override { error = false; }
    void Close() override;
    bool IsEOF() override;
    void GetErrorDescription(int32_t& code, QString& text) override;
    bool HadError() override { return error; }
    bool Open() override;
    QByteArray Read(int32_t count) override;
    bool Skip(uint64_t count) override;

protected:
    bool error = false;
    bool mOpened = false;
    QByteArray mSymlinkData;
    QString f;
    int32_t mReadOfs = 0;
};
