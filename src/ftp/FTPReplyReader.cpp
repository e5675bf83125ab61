#include "ftp/FTPReplyReader.h"

void FTPReplyReader::Clear() {
    myInbox.clear();
    myMessage.clear();
    myReplyCode = 0;
    myInReply = false;
}

std::optional<QByteArray> FTPReplyReader::TakeLine(Fault& fault) {
    fault = Fault::None;
    const qsizetype end = myInbox.indexOf("\r\n");
    if (end < 0) {
        // A CR at the end may begin the line end: it is not yet the line's.
        if (myInbox.size() - (myInbox.endsWith('\r') ? 1 : 0) > kMaxLine) {
            fault = Fault::LineTooLong;
        }
        return std::nullopt;
    }
    if (end > kMaxLine) {
        fault = Fault::LineTooLong;
        return std::nullopt;
    }
    QByteArray line = myInbox.left(end);
    myInbox.remove(0, end + 2);
    return line;
}

FTPResponsePtr FTPReplyReader::Add(const QByteArray& line, TextEncoding encoding, Fault& fault) {
    fault = Fault::None;
    auto reply = std::make_shared<FTPResponse>(Encodings::Decode(line, encoding));
    bool final = !reply->Partial();
    QString piece = reply->Message();
    if (final && myInReply && myReplyCode != 0 && reply->Code() != myReplyCode) {
        // Only the code that opened a multi-line reply, followed by a blank,
        // ends it; other coded lines are part of its text.
        final = false;
        piece = reply->Text();
    }
    if (!final) {
        if (!myInReply) {
            myInReply = true;
            myReplyCode = reply->Code();
        }
        if (!myMessage.isEmpty()) {
            myMessage += QLatin1Char('\r');
        }
        myMessage += piece;
        if (myMessage.size() > kMaxReply) {
            fault = Fault::ReplyTooLong;
        }
        return nullptr;
    }
    if (!myMessage.isEmpty()) {
        reply->Message(myMessage + QLatin1Char('\r') + reply->Message());
        myMessage.clear();
    }
    myInReply = false;
    myReplyCode = 0;
    return reply;
}
