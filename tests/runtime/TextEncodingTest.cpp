#include "TestSupport.h"

#include "runtime/TextEncoding.h"

#include <gtest/gtest.h>

// Every byte of each single-byte code page decodes as Python's codec decodes it,
// and encodes back to the same byte.
TEST(TextEncoding, SingleByteTablesMatchPythonCodecs) {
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
        const QString script = QStringLiteral("import sys\n"
                                              "for b in range(256):\n"
                                              "    try: print(b, ord(bytes([b]).decode('%1')))\n"
                                              "    except UnicodeDecodeError: print(b, -1)\n")
                                   .arg(QString::fromLatin1(c.codec));
        ASSERT_EQ(qvtest::RunProgram(python, {QStringLiteral("-c"), script}, &out, &err), 0) << err.toStdString();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 256);
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            const int byte = parts[0].toInt();
            const int code = parts[1].toInt();
            const QByteArray one(1, static_cast<char>(byte));
            const QString decoded = Encodings::Decode(one, c.enc);
            if (code < 0) {
                EXPECT_EQ(decoded.at(0).unicode(), 0xFFFD) << c.codec << " byte " << byte;
                continue;
            }
            ASSERT_EQ(decoded.size(), 1);
            EXPECT_EQ(decoded.at(0).unicode(), code) << c.codec << " byte " << byte;
            EXPECT_EQ(Encodings::Encode(decoded, c.enc), one) << c.codec << " byte " << byte;
        }
    }
}

TEST(TextEncoding, UnencodableCharactersAndNames) {
    EXPECT_EQ(Encodings::Encode(QStringLiteral("a€Ж😀b"), TextEncoding::Windows1252), QByteArray("a\x80??b"));
    EXPECT_FALSE(Encodings::CanEncode(QStringLiteral("Ж"), TextEncoding::Windows1252));
    EXPECT_TRUE(Encodings::CanEncode(QStringLiteral("“é”"), TextEncoding::MacRoman));
    EXPECT_EQ(
        Encodings::Decode(Encodings::Encode(QStringLiteral("Ранг €"), TextEncoding::UTF16LE), TextEncoding::UTF16LE),
        QStringLiteral("Ранг €"));
    TextEncoding e;
    ASSERT_TRUE(Encodings::FromName(QStringLiteral(" Windows-1252 "), e));
    EXPECT_EQ(e, TextEncoding::Windows1252);
    EXPECT_FALSE(Encodings::FromName(QStringLiteral("klingon"), e));
}

// Text named by a charset decodes the same whether it comes whole or cut into
// pieces anywhere, by our tables for the code pages we hold, by the system's
// converters for other names, and as UTF-8 for a name nobody knows.
TEST(TextEncoding, DecoderByCharsetNameGivesTheOnePieceTextAtAnyCut) {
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
    EXPECT_EQ(cutOff.Finish(), QString());
}
