/*
 * Checks StringBuffer as a store of bytes with a capacity and an optional encoding. Insert,
 * Remove, Find and Replace count positions from one and Find answers 0 for no match, while Mid
 * counts from zero. The tables build a fresh buffer for each row, so an edit in one row can't
 * reach the next, and compare content, length and capacity with worked values. The last test sends
 * random content through a Python process by way of files in the test home folder and compares
 * search positions and replaced content.
 */
#include "TestSupport.h"

#include "common/StringBuffer.h"
#include "runtime/RuntimeException.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Builds a buffer without an encoding, so the bytes are taken as they are. QByteArray reads up to
// the first NUL, so a literal with an embedded NUL would be cut short here.
StringBuffer Raw(const char* bytes) {
    return StringBuffer(QByteArray(bytes));
}
} // namespace

TEST(StringBuffer, NewBufferIsEmptyUtf8WithCapacity16) {
    StringBuffer b;
    EXPECT_EQ(b.ByteLength(), 0u);
    EXPECT_EQ(b.BufferSize(), 16u);
    EXPECT_EQ(b.Encoding(), TextEncoding::UTF8);
    // Qt treats a null and an empty QString as equal, so this checks only that there is no text.
    EXPECT_EQ(b.ToString(), QString());
}

TEST(StringBuffer, CapacityDoublesOnGrowthAndShrinksByQuarters) {
    // A buffer made from a text starts at exactly its length.
    StringBuffer forty(QString(40, QLatin1Char('x')));
    EXPECT_EQ(forty.BufferSize(), 40u);
    // The 40 bytes are full, so the 41st doubles the capacity to 80 instead of adding just one
    // byte.
    forty.Append(QStringLiteral("y"));
    EXPECT_EQ(forty.BufferSize(), 80u);
    // The minimum wins over the exact length: three bytes still get a capacity of 16.
    EXPECT_EQ(StringBuffer(QStringLiteral("abc")).BufferSize(), 16u);

    // Growth doubles from 16 until the bytes fit: 16 bytes fit exactly, 17 need 32, 100 go through
    // 32 and 64 to 128, and 129 need 256.
    struct Case {
        int append;
        size_t capacity;
    } growth[] = {{16, 16}, {17, 32}, {100, 128}, {129, 256}};
    for (const Case& c : growth) {
        StringBuffer b;
        b.Append(QByteArray(c.append, 'a'));
        EXPECT_EQ(b.BufferSize(), c.capacity) << c.append;
        EXPECT_EQ(b.ByteLength(), size_t(c.append));
    }

    StringBuffer b;
    b.Append(QByteArray(100, 'a'));
    ASSERT_EQ(b.BufferSize(), 128u);
    // 20 bytes remain, below a quarter of 128, so the capacity falls to that quarter, 32.
    b.Remove(1, 80);
    EXPECT_EQ(b.ByteLength(), 20u);
    EXPECT_EQ(b.BufferSize(), 32u);
    // The count runs far past the end and empties the buffer. A quarter of 32 would be 8, but the
    // capacity stops at the minimum of 16.
    b.Remove(1, 1000);
    EXPECT_EQ(b.ByteLength(), 0u);
    EXPECT_EQ(b.BufferSize(), 16u);

    // 16 of 64 bytes in use is not below a quarter: no shrink.
    StringBuffer c;
    c.Append(QByteArray(40, 'a'));
    ASSERT_EQ(c.BufferSize(), 64u);
    c.Remove(17, 24);
    EXPECT_EQ(c.ByteLength(), 16u);
    EXPECT_EQ(c.BufferSize(), 64u);
}

TEST(StringBuffer, InsertPositionsAreCheckedAndBadOnesChangeNothing) {
    StringBuffer b = Raw("abc");
    // Position 4 is one past the three bytes and means append. Valid positions run from 1 to
    // length + 1.
    b.Insert(4, QByteArray("d"));
    EXPECT_EQ(b.Bytes(), "abcd");
    b.Insert(1, QByteArray("<"));
    EXPECT_EQ(b.Bytes(), "<abcd");
    b.Insert(3, QByteArray("--"));
    EXPECT_EQ(b.Bytes(), "<a--bcd");
    // With seven bytes in place, position 8 would still append, so 9 is the first bad one at the
    // top. size_t(-1) is the largest value, and adding one to it wraps to 0, which a bounds check
    // must not mistake for a small position.
    for (size_t bad : {size_t(0), b.ByteLength() + 2, size_t(-1)}) {
        EXPECT_THROW(b.Insert(bad, QByteArray("x")), OutOfBoundsException) << bad;
        EXPECT_EQ(b.Bytes(), "<a--bcd");
    }
    StringBuffer empty;
    EXPECT_THROW(empty.Insert(2, QStringLiteral("x")), OutOfBoundsException);
    // In an empty buffer, 1 is the one valid position, since length + 1 is 1.
    empty.Insert(1, QStringLiteral("x"));
    EXPECT_EQ(empty.Bytes(), "x");
}

TEST(StringBuffer, RemoveCutsTheCountAndIgnoresBadRanges) {
    // Unlike Insert, Remove does not throw on a position outside the content; it does nothing. A
    // count past the end is cut: from position 3, 1000 becomes the eight bytes up to the end and
    // leaves "01". Position 4 with count 3 takes out "345".
    struct Case {
        size_t position, count;
        const char* expected;
    } cases[] = {
        {0, 5, "0123456789"}, {11, 5, "0123456789"}, {1, 0, "0123456789"}, {3, 1000, "01"},
        {4, 3, "0126789"},    {1, 10, ""},           {10, 1, "012345678"}, {size_t(-1), 1, "0123456789"},
    };
    for (const Case& c : cases) {
        StringBuffer b = Raw("0123456789");
        b.Remove(c.position, c.count);
        EXPECT_EQ(b.Bytes(), QByteArray(c.expected)) << c.position << "," << c.count;
    }
}

TEST(StringBuffer, SearchesCountBytesFromOne) {
    const StringBuffer b = Raw("abcabc");
    // A start of 0 searches from the beginning, as 1 does. From 3, "bc" is next found at 5; from
    // 5, "abc" no longer fits in the two bytes left. Matching is case-sensitive, and an empty text
    // is never found.
    struct Case {
        const char* text;
        size_t start;
        size_t expected;
    } cases[] = {{"bc", 0, 2},  {"bc", 3, 5},  {"BC", 0, 0},  {"", 0, 0},        {"c", 7, 0}, {"a", 4, 4},
                 {"abc", 4, 4}, {"abc", 5, 0}, {"cab", 1, 3}, {"abcabcx", 1, 0}, {"c", 0, 3}, {"abcabc", 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(b.Find(QByteArray(c.text), c.start), c.expected) << c.text << " from " << c.start;
        // The texts are plain ASCII, so turning them into bytes can't change them and both
        // overloads must give the same position.
        EXPECT_EQ(b.Find(QString::fromLatin1(c.text), c.start), c.expected) << c.text << " from " << c.start;
    }
    // Instr takes the start before the text, the other way round from Find.
    EXPECT_EQ(b.Instr(4, QStringLiteral("a")), 4u);
    EXPECT_EQ(b.Find(QStringLiteral("bc")), 2u);
}

TEST(StringBuffer, ReplaceAndReplaceAll) {
    // ReplaceAll goes on behind the text it has just put in: "aaa" with "a" to "aa" ends at six
    // letters instead of growing forever. Matches don't overlap, so "aaaa" holds two of "aa". An
    // empty search text leaves the content alone.
    struct Case {
        const char* content;
        bool all;
        const char* find;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"abcabc", false, "b", "XY", "aXYcabc"}, {"abcabc", true, "b", "XY", "aXYcaXYc"},
        {"abcabc", true, "c", "", "abab"},       {"aaa", true, "a", "aa", "aaaaaa"},
        {"abcabc", true, "", "x", "abcabc"},     {"abcabc", true, "zz", "x", "abcabc"},
        {"abcabc", false, "bc", "", "aabc"},     {"abcabc", true, "abc", "", ""},
        {"abab", true, "ab", "ba", "baba"},      {"aaaa", true, "aa", "b", "bb"},
    };
    for (const Case& c : cases) {
        StringBuffer b = Raw(c.content);
        if (c.all) {
            b.ReplaceAll(QByteArray(c.find), QByteArray(c.replacement));
        } else {
            b.Replace(QByteArray(c.find), QByteArray(c.replacement));
        }
        EXPECT_EQ(b.Bytes(), QByteArray(c.expected)) << c.content << " " << c.find << " -> " << c.replacement;
    }
    StringBuffer b = Raw("abcabc");
    // The search starts at position 4, so the "c" at 3 stays and the one at 6 is replaced.
    b.Replace(QStringLiteral("c"), QStringLiteral("Z"), 4);
    EXPECT_EQ(b.Bytes(), "abcabZ");
    // The occurrence ended the content: the replacement is appended.
    StringBuffer tail = Raw("xyz");
    tail.Replace(QStringLiteral("z"), QStringLiteral("12"));
    EXPECT_EQ(tail.Bytes(), "xy12");
}

TEST(StringBuffer, ReplaceAllLeavesTheCapacityOfTheRemovalsAndInsertions) {
    StringBuffer b;
    b.Append(QByteArray(100, 'a'));
    ASSERT_EQ(b.BufferSize(), 128u);
    // Twenty matches of five bytes empty the buffer, and the capacity must come down to the
    // minimum as it does after Remove.
    b.ReplaceAll(QByteArray("aaaaa"), QByteArray());
    EXPECT_EQ(b.ByteLength(), 0u);
    EXPECT_EQ(b.BufferSize(), 16u);
    StringBuffer g = Raw("ab");
    // One byte stays and 40 come in. 41 bytes don't fit in 32, so doubling ends at 64.
    g.ReplaceAll(QByteArray("b"), QByteArray(40, 'b'));
    EXPECT_EQ(g.ByteLength(), 41u);
    EXPECT_EQ(g.BufferSize(), 64u);
}

TEST(StringBuffer, Mid) {
    // Offsets here start at zero: 4 is the fifth byte, and the count of 10 is cut to the two bytes
    // left. In the last case 100 + size_t(-1) wraps round to 99, so an end computed by plain
    // addition would be wrong.
    const StringBuffer b = Raw("abcabc");
    EXPECT_EQ(b.Mid(0, 3).bytes, "abc");
    EXPECT_EQ(b.Mid(4, 10).bytes, "bc");
    EXPECT_EQ(b.Mid(6, 1).bytes, "");
    EXPECT_EQ(b.Mid(0, b.ByteLength()).bytes, "abcabc");
    EXPECT_EQ(b.Mid(100, size_t(-1)).bytes, "");
}

TEST(StringBuffer, EncodingsConvertAppendedTextsAndTheContent) {
    const QString accented = QStringLiteral("caf\u00e9");
    // A buffer without encoding takes every text byte for byte.
    StringBuffer raw{QByteArray("x")};
    EXPECT_EQ(raw.Encoding(), std::nullopt);
    raw.Append(EncodedText(Encodings::Encode(accented, TextEncoding::Latin1), TextEncoding::Latin1));
    EXPECT_EQ(raw.Bytes(), QByteArray("xcaf\xe9"));
    // Unicode text has no byte form of its own, so a buffer without encoding receives it as UTF-8,
    // next to the Latin-1 byte already there.
    raw.Append(accented);
    // The literal is split because a hex escape takes every hex digit that follows, and "c", "a"
    // and "f" are hex digits.
    EXPECT_EQ(raw.Bytes(), QByteArray("xcaf\xe9"
                                      "caf\xc3\xa9"));

    // A UTF-8 buffer converts a Latin-1 text: 4 bytes become 5.
    StringBuffer utf8;
    utf8.Append(EncodedText(Encodings::Encode(accented, TextEncoding::Latin1), TextEncoding::Latin1));
    EXPECT_EQ(utf8.ByteLength(), 5u);
    EXPECT_EQ(utf8.ToString(), accented);

    // A Windows-1252 buffer encodes Unicode text into its code page.
    StringBuffer cp;
    cp.SetEncoding(TextEncoding::Windows1252);
    cp.Append(QStringLiteral("\u20ac1"));
    EXPECT_EQ(cp.Bytes(), QByteArray("\x80"
                                     "1"));
    // The search text is converted to the buffer's encoding first; the euro sign is one byte here
    // but three in UTF-8.
    EXPECT_EQ(cp.Find(QStringLiteral("\u20ac1")), 1u);

    // Setting the encoding it has changes nothing; another converts the content.
    StringBuffer b(accented);
    b.Append(QByteArray(30, 'z'));
    const size_t capacity = b.BufferSize();
    b.SetEncoding(TextEncoding::UTF8);
    EXPECT_EQ(b.BufferSize(), capacity);
    // The content is 5 + 30 = 35 bytes in UTF-8 and 34 in Latin-1, where the accented letter takes
    // one byte. The converted content gets a capacity of exactly its length.
    b.SetEncoding(TextEncoding::Latin1);
    EXPECT_EQ(b.ByteLength(), 34u);
    EXPECT_EQ(b.BufferSize(), 34u);
    EXPECT_EQ(b.Mid(0, 4).bytes, QByteArray("caf\xe9"));
    // The piece carries the buffer's encoding along, which is what lets it turn back into text.
    EXPECT_EQ(b.Mid(0, 4).ToString(), accented);
    // Dropping the encoding converts nothing; the 34 bytes stay and only lose their meaning as
    // text.
    b.SetEncoding(std::nullopt);
    EXPECT_EQ(b.ByteLength(), 34u);
    EXPECT_EQ(b.Encoding(), std::nullopt);

    // Appending another buffer converts between two encodings, never to or from none.
    StringBuffer latin(EncodedText(QByteArray("\xe9"), TextEncoding::Latin1));
    StringBuffer target;
    target.Append(latin);
    EXPECT_EQ(target.Bytes(), QByteArray("\xc3\xa9"));
    target.Insert(1, latin);
    EXPECT_EQ(target.Bytes(), QByteArray("\xc3\xa9\xc3\xa9"));
    StringBuffer none{QByteArray("\xe9")};
    // The single byte goes in unchanged, although it is not valid UTF-8 on its own.
    target.Append(none);
    EXPECT_EQ(target.Bytes(), QByteArray("\xc3\xa9\xc3\xa9\xe9"));
}

TEST(StringBuffer, EqualityNeedsTheSameEncodingAndBytes) {
    EXPECT_TRUE(StringBuffer().Equals(StringBuffer()));
    // The bytes are the same, but one buffer is UTF-8 and the other has no encoding.
    EXPECT_FALSE(StringBuffer(QStringLiteral("abc")).Equals(Raw("abc")));
    EXPECT_TRUE(StringBuffer(QStringLiteral("abcdefghi")).Equals(StringBuffer(QStringLiteral("abcdefghi"))));
    // The difference sits in the last byte, and in the next pair in the length alone.
    EXPECT_FALSE(StringBuffer(QStringLiteral("abcdefghi")).Equals(StringBuffer(QStringLiteral("abcdefghj"))));
    EXPECT_FALSE(StringBuffer(QStringLiteral("abc")).Equals(StringBuffer(QStringLiteral("abcd"))));
    // Bytes past the content do not count.
    StringBuffer a = Raw("abcdef");
    a.Remove(4, 3);
    EXPECT_TRUE(a.Equals(Raw("abc")));
}

TEST(StringBuffer, CopiesAreIndependentAndSelfAppendDoubles) {
    StringBuffer a(QStringLiteral("hello"));
    a.Append(QByteArray(30, '.'));
    StringBuffer copy(a);
    EXPECT_EQ(copy.BufferSize(), a.BufferSize());
    copy.Append(QStringLiteral("!"));
    EXPECT_EQ(a.ByteLength(), 35u);
    EXPECT_EQ(copy.ByteLength(), 36u);

    StringBuffer s(QStringLiteral("abc"));
    // The source is the buffer being changed, so its bytes must be read as they were before the
    // buffer grows or shifts.
    s.Append(s);
    EXPECT_EQ(s.Bytes(), "abcabc");
    // The old six bytes go in behind the first "a": "a" + "abcabc" + "bcabc".
    s.Insert(2, s);
    EXPECT_EQ(s.Bytes(), "aabcabcbcabc");
}

TEST(StringBuffer, SettingTheSizeBelowTheContentIsRefused) {
    StringBuffer b = Raw("0123456789012345678901234");
    EXPECT_THROW(b.SetBufferSize(10), OutOfBoundsException);
    EXPECT_EQ(b.Bytes(), "0123456789012345678901234");
    b.SetBufferSize(100);
    EXPECT_EQ(b.BufferSize(), 100u);
    StringBuffer e;
    // 3 is not below the empty content, so nothing is thrown; the size is raised to the minimum.
    e.SetBufferSize(3);
    EXPECT_EQ(e.BufferSize(), 16u);
}

// A megabyte with a hundred thousand hits: every Find position and the result of
// ReplaceAll agree with Python's bytes.find and bytes.replace.
TEST(StringBuffer, FindAndReplaceAllAgreeWithPythonOnAMegabyte) {
    const QString python = qvtest::Python();
    ASSERT_FALSE(python.isEmpty());
    // The fixed seed gives the same content on each run, so a failure can be repeated.
    QRandomGenerator rng(4711);
    QByteArray content;
    content.reserve(1 << 20);
    int hits = 0;
    while (content.size() < (1 << 20) - 16) {
        if (rng.bounded(10) == 0 && hits < 100000) {
            content.append("<hit>");
            ++hits;
        } else {
            // The filler uses only "a" to "f" and "<", "=", ">". It can start a false match with
            // "<" but never complete one, and "i" occurs only inside a hit.
            content.append(char('a' + rng.bounded(6)));
            content.append(char('<' + rng.bounded(3)));
        }
    }
    // Make sure there are 100k hits.
    while (hits < 100000) {
        content.append("<hit>");
        ++hits;
    }
    const QString dir = qvtest::Home();
    QFile in(dir + QStringLiteral("/content.bin"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(content);
    // Closing flushes the file, so Python reads the whole content.
    in.close();

    // The script stores i + 1 because Python counts from zero and Find from one. Both sides search
    // on from one byte behind the last hit.
    const QString script = QStringLiteral("import sys\n"
                                          "d = open(sys.argv[1], 'rb').read()\n"
                                          "pos = []\n"
                                          "i = d.find(b'<hit>')\n"
                                          "while i >= 0:\n"
                                          "    pos.append(i + 1)\n"
                                          "    i = d.find(b'<hit>', i + 1)\n"
                                          "open(sys.argv[2], 'w').write(','.join(map(str, pos)))\n"
                                          "open(sys.argv[3], 'wb').write(d.replace(b'<hit>', b'[replacement]'))\n"
                                          "open(sys.argv[4], 'wb').write(d.replace(b'i', b''))\n");
    QByteArray err;
    ASSERT_EQ(qvtest::RunProgram(python,
                                 {QStringLiteral("-c"), script, in.fileName(), dir + QStringLiteral("/pos.txt"),
                                  dir + QStringLiteral("/replaced.bin"), dir + QStringLiteral("/removed.bin")},
                                 nullptr, &err),
              0)
        << err.toStdString();
    auto read = [&](const QString& name) {
        QFile f(dir + QLatin1Char('/') + name);
        // ASSERT_TRUE would return without a value, which a lambda that returns bytes does not
        // allow.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };

    StringBuffer b(content);
    QList<QByteArray> expected = read(QStringLiteral("pos.txt")).split(',');
    ASSERT_GE(expected.size(), 100000);
    size_t p = b.Find(QByteArray("<hit>"));
    for (const QByteArray& e : expected) {
        ASSERT_EQ(p, e.toULongLong());
        p = b.Find(QByteArray("<hit>"), p + 1);
    }
    // After the last hit the search must report 0 and not wrap round to the start.
    EXPECT_EQ(p, 0u);

    StringBuffer r(content);
    r.ReplaceAll(QByteArray("<hit>"), QByteArray("[replacement]"));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing a megabyte of bytes.
    EXPECT_TRUE(r.Bytes() == read(QStringLiteral("replaced.bin")));
    StringBuffer one(content);
    // Each hit holds one "i", so this makes 100000 removals of a single byte.
    one.ReplaceAll(QByteArray("i"), QByteArray());
    EXPECT_TRUE(one.Bytes() == read(QStringLiteral("removed.bin")));
}
