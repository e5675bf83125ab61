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
