#pragma once
// FTPReplyReader: turns the bytes of an FTP control connection into whole
// replies. The socket appends what arrives and takes lines and replies in turn;
// nothing here touches a connection, so hostile byte streams can be fed to it
// directly.
//
// A line ends at CR LF. A multi-line reply opens with a coded line whose code
// is followed by "-" (or by no blank at all) and ends with the line that holds
// the same code followed by a blank; every line between, coded or not, is part
// of its text, joined with CR. Limits: a line longer than kMaxLine (or that
// many bytes without a line end) and a reply whose text grows past kMaxReply
// are faults; after one, the connection is not to be read any further.

#include "ftp/FTPCommand.h"
#include "runtime/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <optional>

class FTPReplyReader {
public:
    static constexpr qsizetype kMaxLine = 8192;
    static constexpr qsizetype kMaxReply = 256 * 1024;

    enum class Fault { None, LineTooLong, ReplyTooLong };

    void Append(const QByteArray& bytes) { myInbox += bytes; }
    // Forgets every byte and the reply being read (a new connection).
    void Clear();
    // Bytes have come that are not yet taken as lines.
    bool HasBytes() const { return !myInbox.isEmpty(); }
    // A whole line waits to be taken.
    bool HasLine() const { return myInbox.contains("\r\n"); }

    // The next line without its line end, once one has come whole; none when
    // more bytes are needed or a limit was passed (then `fault` says which).
    std::optional<QByteArray> TakeLine(Fault& fault);
    // Adds a line, read in `encoding`, to the reply being read and answers the
    // reply once its last line has come; none while it goes on or when its text
    // passed the limit (`fault`).
    FTPResponsePtr Add(const QByteArray& line, TextEncoding encoding, Fault& fault);

private:
    QByteArray myInbox;     // received bytes not yet read as lines
    QString myMessage;      // the text of the multi-line reply read so far
    int myReplyCode = 0;    // the code that opened the multi-line reply being read
    bool myInReply = false; // a multi-line reply is being read
};
