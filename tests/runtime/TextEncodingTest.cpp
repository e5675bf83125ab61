/*
 * Holds the conversion between bytes and text against outside references and against itself. Code
 * page tables are compared with Python byte by byte, and fixed strings cover names and characters
 * that cannot be encoded. The streaming tests feed a decoder the bytes in order through Decode,
 * call Finish last for whatever it still holds back, and want the joined text to be the same
 * however the bytes were cut. A decoder carries state from call to call, so each cut gets a new
 * one.
 */
#include "TestSupport.h"

#include "runtime/TextEncoding.h"

#include <QStringEncoder>
#include <gtest/gtest.h>
#include <random>

// Every byte of each single-byte code page decodes as Python's codec decodes it,
// and encodes back to the same byte.
TEST(TextEncoding, SingleByteTablesMatchPythonCodecs) {
    // Both fields name the same code page, one for our side and one for Python; a new table needs
    // its matching pair here.
    struct Case {
        TextEncoding enc;
        const char* codec;
    } cases[] = {{TextEncoding::Windows1252, "cp1252"},
                 {TextEncoding::MacRoman, "mac_roman"},
                 {TextEncoding::CP437, "cp437"},
                 {TextEncoding::Latin1, "latin-1"}};
    const QString python = qvtest::Python();
    ASSERT_FALSE(python.isEmpty());
    for (const Case& c : cases) {
        QByteArray out, err;
        // The script prints one line per byte, the byte and its code point, or -1 where the codec
        // has no character. For cp1252 that gives "128 8364" and "129 -1". One process handles all
        // 256 bytes of a page.
        const QString script = QStringLiteral("import sys\n"
                                              "for b in range(256):\n"
                                              "    try: print(b, ord(bytes([b]).decode('%1')))\n"
                                              "    except UnicodeDecodeError: print(b, -1)\n")
                                   .arg(QString::fromLatin1(c.codec));
        ASSERT_EQ(qvtest::RunProgram(python, {QStringLiteral("-c"), script}, &out, &err), 0) << err.toStdString();
        // Without trimming, the final newline would add an empty part to the list, and the count
        // of 256 would be wrong.
        const QList<QByteArray> lines = out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 256);
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            const int byte = parts[0].toInt();
            const int code = parts[1].toInt();
            const QByteArray one(1, static_cast<char>(byte));
            const QString decoded = Encodings::Decode(one, c.enc);
            // A byte without a character becomes U+FFFD. The way back is skipped for it, since the
            // replacement character no longer tells which byte it came from.
            if (code < 0) {
                EXPECT_EQ(decoded.at(0).unicode(), 0xFFFD) << c.codec << " byte " << byte;
                continue;
            }
            // Each defined byte gives exactly one UTF-16 unit, so looking at position 0 sees the
            // whole result.
            ASSERT_EQ(decoded.size(), 1);
            EXPECT_EQ(decoded.at(0).unicode(), code) << c.codec << " byte " << byte;
            EXPECT_EQ(Encodings::Encode(decoded, c.enc), one) << c.codec << " byte " << byte;
        }
    }
}

TEST(TextEncoding, UnencodableCharactersAndNames) {
    // A character the page lacks becomes one question mark, counted by character and not by UTF-16
    // unit: the emoji takes two units but yields one mark, so two marks stand for two characters.
    EXPECT_EQ(Encodings::Encode(QStringLiteral("a€Ж😀b"), TextEncoding::Windows1252), QByteArray("a\x80??b"));
    // CanEncode tells beforehand whether Encode would have to put in question marks.
    EXPECT_FALSE(Encodings::CanEncode(QStringLiteral("Ж"), TextEncoding::Windows1252));
    EXPECT_TRUE(Encodings::CanEncode(QStringLiteral("“é”"), TextEncoding::MacRoman));
    EXPECT_EQ(
        Encodings::Decode(Encodings::Encode(QStringLiteral("Ранг €"), TextEncoding::UTF16LE), TextEncoding::UTF16LE),
        QStringLiteral("Ранг €"));
    TextEncoding e;
    // Spaces around the name are ignored, and the result comes back through e. The return value
    // tells whether the name was known, so it has to be looked at before e.
    ASSERT_TRUE(Encodings::FromName(QStringLiteral(" Windows-1252 "), e));
    EXPECT_EQ(e, TextEncoding::Windows1252);
    EXPECT_FALSE(Encodings::FromName(QStringLiteral("klingon"), e));
}

// Text named by a charset decodes the same whether it comes whole or cut into
// pieces anywhere, by our tables for the code pages we hold, by the system's
// converters for other names, and as UTF-8 for a name nobody knows.
TEST(TextEncoding, DecoderByCharsetNameGivesTheOnePieceTextAtAnyCut) {
    // The UTF-16 bytes are given with their length, 8, because they contain zeros and the
    // constructor without a length stops at the first one.
    struct Case {
        const char* charset;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"utf-8", QByteArray("caf\xc3\xa9 \xe6\x97\xa5\xf0\x9f\x98\x80"), QStringLiteral("café 日😀")},
        {"", QByteArray("caf\xc3\xa9"), QStringLiteral("café")},
        {"no-such-set", QByteArray("caf\xc3\xa9"), QStringLiteral("café")},
        {" Windows-1252 ", QByteArray("\x80 caf\xe9 \x81"), QStringLiteral("€ café \uFFFD")},
        {"macintosh", QByteArray("caf\x8e \xa5 \xdb"), QStringLiteral("café • €")},
        {"ibm437", QByteArray("\x82t\x82 \xb0"), QStringLiteral("été ░")},
        {"iso-8859-1", QByteArray("caf\xe9"), QStringLiteral("café")},
        {"utf-16le", QByteArray("c\0a\0f\0\xe9\0", 8), QStringLiteral("café")},
        {"Shift_JIS", QByteArray("\x93\xfa\x96\x7b"), QStringLiteral("日本")},
        {"KOI8-R", QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4"), QStringLiteral("Привет")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        // Both ends are included, so the first or the second piece may be empty. For "caf\xc3\xa9"
        // and a cut at 4, the first call gives "caf" and holds back \xc3, and the second completes
        // the last letter.
        for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
            Encodings::TextDecoder decoder(QString::fromLatin1(c.charset));
            QString text = decoder.Decode(QByteArrayView(c.bytes).first(cut));
            text += decoder.Decode(QByteArrayView(c.bytes).sliced(cut));
            text += decoder.Finish();
            EXPECT_EQ(text, c.expected) << "cut at " << cut;
        }
    }
    // A sequence cut off at the very end is dropped, never read as a character.
    Encodings::TextDecoder cutOff(QStringLiteral("utf-8"));
    EXPECT_EQ(cutOff.Decode(QByteArrayView("ok\xe6\x97")), QStringLiteral("ok"));
    // Finish adds no replacement character for the two bytes held back, either.
    EXPECT_EQ(cutOff.Finish(), QString());
}

namespace {

// A text's UTF-16 code units in hex, for messages that show where two texts part.
std::string Units(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toStdString() + ' ';
    }
    return out;
}

// The text of bytes decoded in one piece, then in the pieces given by their sizes.
QString Whole(const QString& charset, const QByteArray& bytes) {
    Encodings::TextDecoder decoder(charset);
    // The text goes into a variable first because the operands of + have no fixed order: in one
    // expression Finish might run before Decode.
    const QString text = decoder.Decode(bytes);
    return text + decoder.Finish();
}
// The sizes are used in turn and start over when they run out: {1, 4, 2} cuts ten bytes into 1, 4,
// 2, 1 and a last piece of 2. The list must not be empty, and its sizes must be above zero, or the
// loop would not advance.
QString InPieces(const QString& charset, const QByteArray& bytes, const QList<qsizetype>& sizes) {
    Encodings::TextDecoder decoder(charset);
    QString text;
    qsizetype at = 0;
    for (qsizetype i = 0; at < bytes.size(); ++i) {
        const qsizetype n = std::min(sizes[i % sizes.size()], bytes.size() - at);
        text += decoder.Decode(QByteArrayView(bytes).sliced(at, n));
        at += n;
    }
    return text + decoder.Finish();
}

} // namespace

// What servers send: stray and cut-off sequences, byte order marks, escape
// sequences and lead bytes of every charset the engines name, among markup and
// real text of that charset. Cut anywhere, and in pieces of every small size,
// the text is the text of the bytes decoded in one piece.
TEST(TextEncoding, DecodingInPiecesGivesTheOnePieceTextForHostileBytes) {
    // Some of these, such as ISO-2022-JP, switch modes by escape sequences, so a decoder has to
    // carry the current mode across a cut as well as a half-read character.
    const char* charsets[] = {
        "",           "utf-8",       "UTF8",         "utf_8",           "utf-16le",     "utf-16be",
        "utf-16",     "UTF-16",      "UTF-32",       "utf-32le",        "UTF-32BE",     "iso-8859-1",
        "iso-8859-2", "iso-8859-15", "windows-1250", "windows-1251",    "windows-1252", "KOI8-R",
        "Shift_JIS",  "EUC-JP",      "ISO-2022-JP",  "GB2312",          "GBK",          "GB18030",
        "Big5",       "EUC-KR",      "macintosh",    "ibm437",          "us-ascii",     "no-such-set",
        "UTF-7",      "ISO-2022-KR", "HZ-GB-2312",   "ISO-10646-UCS-2", "SCSU",         "BOCU-1",
        "IBM930"};
    // Fragments to be joined at random, so that a cut-off sequence may run into plain text, markup
    // or the lead byte of another. Among them are an overlong form, \xc0\xaf, and an encoded
    // surrogate, \xed\xa0\x80, which UTF-8 forbids.
    const QByteArray pieces[] = {"\xc3",
                                 "\xe6\x97",
                                 "\xf0\x9f\x98",
                                 "\xe6",
                                 "\x80",
                                 "\xbf\xbf",
                                 "\xff",
                                 "\xfe",
                                 "\xc0\xaf",
                                 "\xed\xa0\x80",
                                 "\xf4\x90\x80",
                                 "\xef\xbb\xbf",
                                 "\xff\xfe",
                                 "\xfe\xff",
                                 QByteArray(1, '\0'),
                                 "\xd8\x3d",
                                 "\xde\x00",
                                 "\x1b$B",
                                 "\x1b(B",
                                 "\x93",
                                 "\x8e",
                                 "\x8f\xa1",
                                 "\xa4",
                                 "\x81",
                                 "\x84\x31",
                                 "\x81\x30\x81",
                                 "<a href=\"x\">",
                                 "</a>",
                                 "r\xc3\xa9sult",
                                 "\xe6\x97\xa5",
                                 "\xf0\x9f\x98\x80",
                                 "ok",
                                 " "};
    const QString sample = QStringLiteral("<a href=\"http://r\u00e9sultat.example/\u65e5\">\u0420\u0430\u043d\u0433 "
                                          "\u00e9t\u00e9 \U0001F600</a>");
    // One generator runs through the whole test, so a new charset or fragment changes the inputs
    // drawn after it.
    std::mt19937 random(20261219); // the same inputs on every run
    for (const char* name : charsets) {
        const QString charset = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        QList<QByteArray> inputs;
        // Real text of the charset, whole and cut off at every length.
        if (QStringEncoder encoder(name); encoder.isValid()) {
            const QByteArray encoded = encoder.encode(sample);
            for (qsizetype n = 0; n <= encoded.size(); n += 3) {
                inputs << encoded.first(n);
            }
        }
        for (int i = 0; i < 40; ++i) {
            QByteArray bytes;
            // The loop runs down to and including 0, so an input has 1 to 24 fragments and is
            // never empty.
            for (int n = int(random() % 24); n >= 0; --n) {
                bytes += pieces[random() % std::size(pieces)];
            }
            inputs << bytes;
        }
        for (const QByteArray& bytes : inputs) {
            // Broken bytes have no text that could be written down as right, so the reference is
            // our own decoding in one piece. This shows agreement between cuts, not that the text
            // itself is correct.
            const std::string whole = Units(Whole(charset, bytes));
            for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
                Encodings::TextDecoder decoder(charset);
                QString text = decoder.Decode(QByteArrayView(bytes).first(cut));
                text += decoder.Decode(QByteArrayView(bytes).sliced(cut));
                text += decoder.Finish();
                ASSERT_EQ(Units(text), whole) << "cut at " << cut << " of " << bytes.toHex(' ').toStdString();
            }
            // With size 1 a four-byte character is spread over four calls, which a single cut into
            // two pieces cannot bring about.
            for (const QList<qsizetype>& sizes : {QList<qsizetype>{1}, {2}, {3}, {5}, {1, 4, 2}, {7, 1, 1, 3}}) {
                ASSERT_EQ(Units(InPieces(charset, bytes, sizes)), whole)
                    << "pieces of " << sizes.first() << " of " << bytes.toHex(' ').toStdString();
            }
        }
    }
}
