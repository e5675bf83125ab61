// The decoding of a search answer's body: the Content-Type (its first line)
// names the charset, a byte picks the slice size, the rest is the body, all
// from the server. Decoded in slices of that size (so that slice ends fall
// everywhere), and in uneven pieces, the text must be the text of a one-piece
// decoding; any difference stops the run.

#include "runtime/HTTPSocket.h"
#include "runtime/TextEncoding.h"
#include "search/SESocket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype line = input.indexOf('\n');
    if (line < 0 || line + 1 >= input.size()) {
        return 0;
    }
    InternetHeaders headers;
    headers.AppendHeader(QStringLiteral("Content-Type"), QString::fromLatin1(input.left(line)));
    const qsizetype slice = 1 + static_cast<unsigned char>(input[line + 1]) % 64;
    const QByteArray body = input.mid(line + 2);
    const QString charset = SESocket::CharsetOf(headers);

    Encodings::TextDecoder one(charset);
    QString whole = one.Decode(body);
    whole += one.Finish();
    if (SESocket::DecodeText(body, charset, slice) != whole) {
        std::abort(); // slices of one size
    }
    Encodings::TextDecoder pieces(charset);
    QString text;
    qsizetype n = 1;
    for (qsizetype at = 0; at < body.size(); at += n, n = n % slice + 1) {
        text += pieces.Decode(QByteArrayView(body).sliced(at, std::min(n, body.size() - at)));
    }
    text += pieces.Finish();
    if (text != whole) {
        std::abort(); // pieces of 1, 2 … slice bytes in turn
    }
    return 0;
}
