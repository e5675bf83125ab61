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
// or unknown name reads as UTF-8. Whatever the bytes and wherever the pieces
// end, the text is the text of the bytes decoded in one piece: a sequence cut
// by a piece's end is kept for the next piece, valid or not.
class TextDecoder {
public:
    explicit TextDecoder(const QString& charset);
    QString Decode(QByteArrayView piece);
    // What the decoder still holds, after the last piece (a sequence cut off at
    // the very end is dropped, as the system's decoders drop it).
    QString Finish();

private:
    // Which bytes at a piece's end are held back and put before the next
    // piece, so that no decoder is ever asked to carry a sequence from one
    // piece to the next: decoders do that wrongly when the next piece shows
    // the sequence invalid (Qt 6.4's UTF-8 decoder drops the next piece's first
    // byte, ICU's multi-byte converters the byte after a cut-off sequence).
    //   None   every byte is a character of its own (single-byte charsets)
    //   UTF8   an unfinished sequence: a lead byte with fewer bytes than it needs
    //   Two, Four   the bytes of an unfinished code unit (UTF-16, UTF-32)
    //   Blank  everything after the last tab, line end or space, for the
    //          multi-byte charsets in which those bytes stand for themselves
    //   All    everything, until Finish (any other multi-byte charset)
    enum class Unit { None, UTF8, Two, Four, Blank, All };
    // Of the system's converter for a charset name, kept by the converter's
    // own name (one answer for every spelling a server sends).
    static Unit UnitOf(const QByteArray& name, const QByteArray& systemName);
    // How many bytes at the end of `bytes` to hold back; the last `fresh` of
    // them came with this piece.
    qsizetype Unfinished(QByteArrayView bytes, qsizetype fresh) const;

    std::optional<TextEncoding> singleByte_;
    QStringDecoder decoder_;
    Unit unit_ = Unit::None;
    QByteArray held_;
};

} // namespace Encodings
