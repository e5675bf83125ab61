#pragma once
// The records that cross the control connection.
//
// FTPCommand: one command line the client sends (word, parameter, and whether
// the client sends it for its own bookkeeping). Its Text is the wire line
// without the line end. FTPResponse: one reply line (code, continuation flag,
// message) and, for the final line of a transfer, the bytes the data
// connection brought. FTPTransfer: a command that moves data, with its source
// or target (a local file path or bytes in memory), direction, mode and start
// offset. All three are shared by reference (std::shared_ptr).

#include "runtime/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class FTPCommand {
public:
    FTPCommand() = default;
    FTPCommand(const QString& word, const QString& parameter, bool internal = false);
    FTPCommand(const QString& word, qint64 number, bool internal = false);
    virtual ~FTPCommand() = default;

    // Sets the word and the parameter from a value: an integer or a double is
    // written as a whole decimal number, a text is taken as it is, anything else
    // (or nothing) leaves the parameter empty. The internal flag is kept.
    void Create(const QString& word, const QVariant& value);
    QString Command() const { return myCommand; }
    QString Parameter() const { return myParameter; }
    // The parameter read as a decimal number (0 when it is none).
    qint64 Numeric() const;
    bool HasParameter() const { return !myParameter.isEmpty(); }
    bool Internal() const { return myInternal; }
    void Internal(bool internal) { myInternal = internal; }
    // The word, or the word, one blank and the parameter.
    QString Text() const;
    // Splits a typed line at its first blank into word and parameter; nothing is
    // trimmed.
    void Parse(const QString& line);
    // The command word equals the given one, ignoring letter case.
    bool Is(const char* word) const { return myCommand.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    // The wire text with a password hidden: what events and progress texts show.
    QString DisplayText() const;
    // True when the word or the parameter holds CR, LF or NUL: such a command
    // would smuggle a second command onto the connection and is never written.
    bool IsUnsafe() const;

protected:
    QString myCommand;
    QString myParameter;
    bool myInternal = false;
};

class FTPResponse {
public:
    FTPResponse() = default;
    explicit FTPResponse(const QString& line) { Parse(line); }
    FTPResponse(int code, const QString& message, bool partial = false) { Create(code, message, partial); }

    void Create(int code, const QString& message, bool partial);
    // Reads one reply line without its line end.
    void Parse(const QString& line);
    // The line rebuilt from code, flag and message.
    QString Text() const;

    int Code() const { return myCode; }
    void Code(int code) { myCode = code; }
    bool Partial() const { return myPartial; }
    void Partial(bool partial) { myPartial = partial; }
    QString Message() const { return myMessage; }
    void Message(const QString& message) { myMessage = message; }
    // The bytes that came on the data connection for the answered command.
    QByteArray Data() const { return myData; }
    void Data(const QByteArray& data, TextEncoding encoding = TextEncoding::Latin1) {
        myData = data;
        myDataEncoding = encoding;
    }
    // Data read as text in the encoding it was marked with.
    QString DataText() const;

private:
    int myCode = 0;
    bool myPartial = false;
    QString myMessage;
    QByteArray myData;
    TextEncoding myDataEncoding = TextEncoding::Latin1;
};

class FTPTransfer : public FTPCommand {
public:
    using FTPCommand::FTPCommand;

    bool Upload() const { return myUpload; }
    void Upload(bool upload) { myUpload = upload; }
    // The local file an upload reads or a download writes; empty for memory.
    QString File() const { return myFile; }
    void File(const QString& path);
    QByteArray Data() const { return myData; }
    void Data(const QByteArray& data);
    bool UsingFile() const { return !myFile.isEmpty(); }
    bool IsText() const { return !myBinary; }
    void IsText(bool text);
    // Where an upload starts reading its source.
    qint64 Offset() const { return myOffset; }
    void Offset(qint64 offset) { myOffset = offset; }
    // The restart position the server is asked for ("REST") right before the
    // transfer command; 0 for none.
    qint64 Restart() const { return myRestart; }
    void Restart(qint64 position) { myRestart = position; }

private:
    QString myFile;
    bool myUpload = false;
    QByteArray myData;
    bool myBinary = false;
    bool myModeSet = false;
    qint64 myOffset = 0;
    qint64 myRestart = 0;
};

using FTPCommandPtr = std::shared_ptr<FTPCommand>;
using FTPResponsePtr = std::shared_ptr<FTPResponse>;

// A reply made up on this side (code 0) for a failure found here.
inline FTPResponsePtr LocalReply(const QString& message) {
    return std::make_shared<FTPResponse>(0, message);
}
using FTPTransferPtr = std::shared_ptr<FTPTransfer>;

// The command as events may show it: a "PASS" parameter becomes asterisks.
FTPCommandPtr MaskedCommand(const FTPCommandPtr& command);
