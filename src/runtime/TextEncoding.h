#pragma once
// Text encodings the program reads and writes: UTF-8, UTF-16 (either byte order),
// Latin-1 and the single-byte code pages Windows-1252, Mac Roman and CP437 from
// our own tables (the same bytes on every system, and per-character lookups for
// the PDF fonts). TextDecoder is the one way text named by a charset (a web
// page's) becomes a QString: these encodings from here, any other name the
// system's converters know (Shift_JIS, KOI8-R…) from them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

enum class TextEncoding { UTF8, UTF16LE, UTF16BE, Latin1, Windows1252, MacRoman, CP437, ASCII };

namespace Encodings {

QString Decode(const QByteArray& bytes, TextEncoding encoding);
// Characters the encoding cannot hold become `replacement`.
QByteArray Encode(const QString& text, TextEncoding encoding, char replacement = '?');
// True when every character of the text has a byte in the encoding.
bool CanEncode(const QString& text, TextEncoding encoding);
// Looks an encoding up by its internet name ("utf-8", "windows-1252", "macintosh",
// "ibm437", "iso-8859-1"…); answers false for a name it does not know.
bool FromName(const QString& name, TextEncoding& out);
QString Name(TextEncoding encoding);

// One byte of a single-byte encoding as a UTF-16 code unit (0xFFFD when undefined).
char16_t ByteToUnicode(unsigned char byte, TextEncoding encoding);
// The byte for a character, or -1 when the encoding has none.
int UnicodeToByte(char16_t ch, TextEncoding encoding);

// Decodes text that arrives in pieces, by its charset's internet name; an empty
// or unknown name reads as UTF-8. A character cut by a piece's end is kept for
// the next piece, so the text is the same as decoding it in one piece.
class TextDecoder {
public:
    explicit TextDecoder(const QString& charset);
    QString Decode(QByteArrayView piece);
    // What the decoder still holds, after the last piece (a sequence cut off at
    // the very end is dropped, as the system's decoders drop it).
    QString Finish();

private:
    std::optional<TextEncoding> singleByte_;
    QStringDecoder decoder_;
};

} // namespace Encodings
