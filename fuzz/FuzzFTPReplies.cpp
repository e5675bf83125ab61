// The control connection's replies, as a server sends them: the first byte
// picks the size of the pieces the bytes arrive in, the rest is the stream.
// Read in pieces, the replies (and the limit the reading stops on) must be those
// of the stream read in one piece; every reply is then read as the
// client reads the replies it acts on (a passive reply's port, the folder of a
// 257, a SIZE answer), in Latin-1 and in UTF-8.

#include "ftp/FTPModule.h"
#include "ftp/FTPReplyReader.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Reading {
    QStringList replies; // code, partial flag and message of each reply
    FTPReplyReader::Fault fault = FTPReplyReader::Fault::None;
};

// Takes every whole reply the reader holds, as the socket does.
void TakeReplies(FTPReplyReader& reader, TextEncoding encoding, Reading& reading) {
    while (reading.fault == FTPReplyReader::Fault::None) {
        const std::optional<QByteArray> line = reader.TakeLine(reading.fault);
        if (!line) {
            return;
        }
        const FTPResponsePtr reply = reader.Add(*line, encoding, reading.fault);
        if (!reply) {
            continue;
        }
        if (reply->Partial() && reply->Code() != 0) {
            std::abort(); // a reply is answered only once its last line came
        }
        const QString message = reply->Message();
        (void)reply->Text();
        (void)FTPModule::PassivePort(229, message);
        (void)FTPModule::PassivePort(227, message);
        (void)FTPModule::DirectoryFromResponse(message);
        (void)message.trimmed().toLongLong();
        reading.replies << QString::number(reply->Code()) + QLatin1Char(reply->Partial() ? '-' : ' ') + message;
    }
}

Reading Read(const QByteArray& stream, qsizetype piece, TextEncoding encoding) {
    FTPReplyReader reader;
    Reading reading;
    for (qsizetype at = 0; at < stream.size() && reading.fault == FTPReplyReader::Fault::None; at += piece) {
        reader.Append(stream.mid(at, piece));
        TakeReplies(reader, encoding, reading);
    }
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const qsizetype piece = 1 + data[0] % 32;
    const QByteArray stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    for (const TextEncoding encoding : {TextEncoding::Latin1, TextEncoding::UTF8}) {
        const Reading whole = Read(stream, qMax<qsizetype>(1, stream.size()), encoding);
        const Reading pieces = Read(stream, piece, encoding);
        // However the bytes arrive, the same replies, and the same limit met.
        if (whole.fault != pieces.fault || whole.replies != pieces.replies) {
            std::abort();
        }
    }
    return 0;
}
