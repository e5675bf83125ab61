// XML property lists against Python's plistlib: what it writes we read, what we
// write it reads back equal, and damaged, hostile and binary documents are
// refused with a message and no leaked value.

#include "cf/PropertyList.h"
#include "cf/CFArray.h"
#include "cf/CFData.h"
#include "cf/CFDictionary.h"
#include "cf/CFNumber.h"
#include "cf/CFString.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CFCore;

namespace {

// Runs the script with `input` on its standard input and returns what it printed. A nonzero exit
// is recorded with EXPECT, so the test fails with Python's own error text, yet the caller still
// gets whatever output there was.
QByteArray RunPython(const QString& script, const QByteArray& input = {}) {
    QByteArray out;
    QByteArray err;
    const int rc = qvtest::RunProgram(qvtest::Python(), {QStringLiteral("-c"), script}, &out, &err, input);
    EXPECT_EQ(rc, 0) << err.constData();
    return out;
}

// A Python value written by plistlib (XML), then read by us.
CFRef ReadFromPython(const QString& pythonValue) {
    // The argument is Python source, not data: it replaces %1 and is evaluated inside the script,
    // which is why `datetime` is imported for callers that need it. sort_keys=False keeps the keys
    // in the order written.
    const QByteArray xml =
        RunPython(QStringLiteral("import plistlib, sys, datetime\n"
                                 "sys.stdout.buffer.write(plistlib.dumps(%1, fmt=plistlib.FMT_XML, sort_keys=False))")
                      .arg(pythonValue));
    const Result<CFRef> read = PropertyList::ReadXML(xml);
    EXPECT_TRUE(read) << (read ? std::string() : read.failure().message.toStdString());
    // A refused document comes back as nullptr after the failure is recorded, so callers assert on
    // the reference before using it. They also own it and put it in a Guard.
    return read.valueOr(nullptr);
}

// Releases its reference at the end of the scope, also when an ASSERT returns early from the test.
// It has no copy control, so a copy would release the same reference twice; build it in place.
struct Guard {
    CFRef ref;
    ~Guard() { Release(ref); }
};

} // namespace

TEST(PropertyListTest, ReadsWhatPlistlibWrites) {
    // The count is taken before the inner block and compared after it, because the Guard must have
    // released the tree by then. A value that the reader kept would show as a difference.
    const long before = LiveObjects();
    {
        // (ReadFromPython fails the test with the reader's reason.)
        Guard root{ReadFromPython(
            QStringLiteral("{'name': 'Quorvane \\u00e9\\U0001F600 <&>', 'count': -42, 'big': 9007199254740993,"
                           " 'ratio': 0.1, 'on': True, 'off': False, 'blob': bytes(range(256)),"
                           " 'when': datetime.datetime(2012, 3, 1, 11, 15, 39),"
                           " 'list': [1, 'two', [], {}], 'empty': ''}"))};
        ASSERT_NE(root.ref, nullptr);
        ASSERT_EQ(TypeOf(root.ref), kDictionaryType);
        EXPECT_EQ(DictionaryCount(root.ref), 10u);
        EXPECT_EQ(StringText(DictionaryValueForKey(root.ref, "name")),
                  QStringLiteral("Quorvane \u00e9") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" <&>"));
        EXPECT_EQ(NumberInteger(DictionaryValueForKey(root.ref, "count")), -42);
        // This is 2^53 + 1, which a double cannot hold: a reader that went through floating point
        // would return 9007199254740992.
        EXPECT_EQ(NumberInteger(DictionaryValueForKey(root.ref, "big")), 9007199254740993LL);
        EXPECT_DOUBLE_EQ(NumberDouble(DictionaryValueForKey(root.ref, "ratio")), 0.1);
        EXPECT_TRUE(NumberIsFloat(DictionaryValueForKey(root.ref, "ratio")));
        EXPECT_TRUE(BooleanValue(DictionaryValueForKey(root.ref, "on")));
        EXPECT_FALSE(BooleanValue(DictionaryValueForKey(root.ref, "off")));
        QByteArray all;
        for (int i = 0; i < 256; ++i) {
            // All 256 byte values go through base64 and back, so zero bytes and bytes above 127
            // are covered.
            all.append(char(i));
        }
        EXPECT_EQ(DataBytes(DictionaryValueForKey(root.ref, "blob")), all);
        // 2012-03-01 11:15:39 UTC is 352293339 s after 2001-01-01 UTC.
        EXPECT_EQ(DateAbsoluteTime(DictionaryValueForKey(root.ref, "when")), 352293339.0);
        // Values looked up in a container are borrowed: nothing here releases them, and the live
        // count still has to balance at the end.
        CFRef list = DictionaryValueForKey(root.ref, "list");
        ASSERT_EQ(ArrayCount(list), 4u);
        EXPECT_EQ(StringText(ArrayValueAt(list, 1)), QStringLiteral("two"));
        // Index 3 is the empty dictionary, next to the empty array at index 2; empty containers
        // must keep their type.
        EXPECT_EQ(TypeOf(ArrayValueAt(list, 3)), kDictionaryType);
        EXPECT_TRUE(StringText(DictionaryValueForKey(root.ref, "empty")).isEmpty());
        EXPECT_FALSE(IsMutable(root.ref));
    }
    EXPECT_EQ(LiveObjects(), before);
}

TEST(PropertyListTest, PlistlibReadsWhatWeWrite) {
    CFMutableDictionary root;
    // One string combines markup characters, quotes, a newline, a two-byte UTF-8 letter and a
    // character that takes a surrogate pair in UTF-16.
    CFString k1(QStringLiteral("text")), v1(QStringLiteral("a <b> & \"c\"\n\u00fc") + QString::fromUcs4(U"\U0001F600"));
    CFString k2(QStringLiteral("n")), k3(QStringLiteral("r")), k4(QStringLiteral("data")), k5(QStringLiteral("list"));
    CFString k6(QStringLiteral("when")), k7(QStringLiteral("yes")), k8(QStringLiteral("huge"));
    CFNumber n(-7, kSInt32), r(2.5, kFloat64), huge(1e300, kFloat64);
    // The length is given because the first byte is zero; without it the array would be taken as
    // an empty C string.
    CFData data(QByteArray("\x00\x01\xff", 3));
    CFBoolean yes(true);
    CFDate when(Date(2001, 1, 2, 0, 0, 0));
    CFArray list(
        std::vector<CFObjectPtr>{std::make_shared<CFString>(QStringLiteral("x")), std::make_shared<CFArray>()});
    // The order of these calls matters: the key list that Python prints below is expected in the
    // same order.
    root.Value(&k1, &v1);
    root.Value(&k2, &n);
    root.Value(&k3, &r);
    root.Value(&k4, &data);
    root.Value(&k5, &list);
    root.Value(&k6, &when);
    root.Value(&k7, &yes);
    root.Value(&k8, &huge);
    const Result<QByteArray> written = PropertyList::WriteXML(root.GetReference());
    ASSERT_TRUE(written) << written.failure().message.toStdString();
    const QByteArray xml = *written;
    ASSERT_FALSE(xml.isEmpty());
    // ascii() keeps the output free of non-ASCII characters, so the comparison does not depend on
    // the encoding of Python's standard output. The date is compared through when.AbsoluteTime()
    // instead of a fixed number of seconds, so both sides start from the same instant.
    const QByteArray seen = RunPython(
        QStringLiteral("import plistlib, sys\n"
                       "d = plistlib.loads(sys.stdin.buffer.read())\n"
                       "print(ascii(d['text']), d['n'], d['r'], d['data'].hex(), d['list'], d['yes'], d['huge'])\n"
                       "print(list(d.keys()))\n"
                       "print((d['when'] - __import__('datetime').datetime(2001, 1, 1)).total_seconds() == %1)")
            .arg(when.AbsoluteTime(), 0, 'f', 0),
        xml);
    EXPECT_EQ(seen, QByteArray("'a <b> & \"c\"\\n\\xfc\\U0001f600' -7 2.5 0001ff ['x', []] True 1e+300\n"
                               "['text', 'n', 'r', 'data', 'list', 'when', 'yes', 'huge']\nTrue\n"));
    // xmllint agrees that it is well-formed XML.
    QByteArray out;
    QByteArray err;
    // "-" makes xmllint read the document from standard input, and --noout stops it printing the
    // document back, leaving the exit code as the verdict.
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")),
                                 {QStringLiteral("--noout"), QStringLiteral("-")}, &out, &err, xml),
              0)
        << err.constData();
}

TEST(PropertyListTest, RoundTripsThroughItsOwnReader) {
    // Picks values that are easily lost on the way: negative zero, infinity, NaN, empty data, a
    // string of blanks, a key with outer blanks, and the smallest 64-bit integer, whose digits
    // without the sign do not fit a signed 64-bit number.
    Guard original{ReadFromPython(
        QStringLiteral("{'a': [1, 2.25, -0.0, float('inf'), float('nan'), b'', 'x' * 1000], 'b': {'c': {'d': True}},"
                       " 'e': -9223372036854775808, 'line ends': 'a\\r\\nb\\rc\\n', ' spaced ': '  \\t  '}"))};
    ASSERT_NE(original.ref, nullptr);
    // A failed write becomes an empty document, which the reader refuses, so it surfaces at the
    // assertion on `read`.
    const QByteArray xml = PropertyList::WriteXML(original.ref).valueOr({});
    const Result<CFRef> read = PropertyList::ReadXML(xml);
    ASSERT_TRUE(read) << read.failure().message.toStdString();
    Guard again{*read};
    ASSERT_NE(again.ref, nullptr);
    // The tree holds a NaN, which differs from itself in a plain floating-point comparison, so
    // Equal has to treat two NaN numbers as equal for this to pass.
    EXPECT_TRUE(Equal(original.ref, again.ref));
}

TEST(PropertyListTest, WritesTextExactly) {
    // Line ends, tabs, leading blanks and markup survive our writer and reader,
    // and plistlib reads the same characters.
    const QString text = QStringLiteral("  a\r\nb\rc\n\t]]> <&> \"'  ");
    // The string is created directly because plistlib turns carriage returns into newlines when it
    // writes. XML parsers do the same to raw ones when they read, so our writer must put them out
    // as character references.
    Guard s{StringCreate(text)};
    const QByteArray xml = PropertyList::WriteXML(s.ref).valueOr({});
    const Result<CFRef> read = PropertyList::ReadXML(xml);
    ASSERT_TRUE(read) << read.failure().message.toStdString();
    Guard back{*read};
    ASSERT_NE(back.ref, nullptr);
    EXPECT_EQ(StringText(back.ref), text);
    // The expected text is Python's ascii() form. As the string holds both kinds of quote, Python
    // encloses it in single quotes and escapes the apostrophe.
    EXPECT_EQ(
        RunPython(QStringLiteral("import plistlib, sys\nprint(ascii(plistlib.loads(sys.stdin.buffer.read())))"), xml),
        QByteArray("'  a\\r\\nb\\rc\\n\\t]]> <&> \"\\'  '\n"));
}

TEST(PropertyListTest, RefusesDamagedAndHostileDocuments) {
    const QByteArray wellFormedHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    QByteArray deep = wellFormedHead;
    // The arrays are opened and never closed. A reader that recursed for each level without a
    // limit could exhaust the stack before it noticed the missing ends.
    for (int i = 0; i < 100000; ++i) {
        deep += "<array>";
    }
    // Each entity repeats the one before it sixteen times, so the eight references to d stand for
    // 8 * 16 * 16 * 16 = 32768 copies of a's text, from a document of a few hundred bytes.
    QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<plist><string>&d;&d;&d;&d;&d;&d;&d;&d;</string></plist>";
    // Each document has its own reason for refusal, and the name identifies it in a failure. The
    // integer is 2^64, one more than an unsigned 64-bit number can hold. The base64 case has no
    // valid character at all, so a decoder that skips unknown characters would wrongly give empty
    // data. The binary case states its length, 8 header bytes and 3 more.
    const struct {
        const char* name;
        QByteArray document;
    } cases[] = {
        {"binary", QByteArray("bplist00\xd1\x01\x02", 11)},
        {"empty", ""},
        {"not xml", "hello world"},
        {"html error page", "<html><body>404 Not Found</body></html>"},
        {"truncated", wellFormedHead + "<dict><key>a</key><string>b"},
        {"truncated after key", wellFormedHead + "<dict><key>a</key></dict></plist>"},
        {"value without key", wellFormedHead + "<dict><string>b</string></dict></plist>"},
        {"two roots in plist", wellFormedHead + "<true/><false/></plist>"},
        {"bad integer", wellFormedHead + "<integer>12abc</integer></plist>"},
        {"integer too big", wellFormedHead + "<integer>18446744073709551616</integer></plist>"},
        {"bad real", wellFormedHead + "<real>1.2.3</real></plist>"},
        {"bad base64", wellFormedHead + "<data>!!!!</data></plist>"},
        {"bad date", wellFormedHead + "<date>2012-13-45T99:00:00Z</date></plist>"},
        {"unknown element", wellFormedHead + "<set><string>a</string></set></plist>"},
        {"element inside string", wellFormedHead + "<string>a<b/>c</string></plist>"},
        {"text in a dict", wellFormedHead + "<dict>stray</dict></plist>"},
        {"text in a boolean", wellFormedHead + "<true>yes</true></plist>"},
        {"deep nesting", deep},
        {"entity expansion", laughs},
        {"trailing garbage", wellFormedHead + "<true/></plist><extra/>"},
    };
    const long before = LiveObjects();
    for (const auto& c : cases) {
        const Result<CFRef> read = PropertyList::ReadXML(c.document);
        EXPECT_FALSE(read) << c.name;
        // A document accepted by mistake is released here, so that it fails its own case without
        // also upsetting the live count after the loop.
        if (read) {
            Release(*read);
        } else {
            EXPECT_FALSE(read.failure().message.isEmpty()) << c.name;
        }
    }
    // Several cases fail after part of the tree exists, such as the truncated dictionary that has
    // already read a key. The reader must release those parts itself, since the caller gets no
    // reference.
    EXPECT_EQ(LiveObjects(), before);
    // A binary list is a valid format that this reader does not take, so its message must say so
    // instead of calling the document malformed.
    const Result<CFRef> binary = PropertyList::ReadXML(QByteArray("bplist00", 8));
    ASSERT_FALSE(binary);
    EXPECT_TRUE(binary.failure().message.contains(QStringLiteral("binary"))) << binary.failure().message.toStdString();
}

// The counterpart of the deep nesting case: exactly kMaxDepth arrays must be accepted, which
// catches a limit that is one too strict. The plist element itself does not use up a level.
TEST(PropertyListTest, ReadsNestingUpToTheLimit) {
    QByteArray doc = "<plist>";
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) {
        doc += "<array>";
    }
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) {
        doc += "</array>";
    }
    doc += "</plist>";
    const Result<CFRef> read = PropertyList::ReadXML(doc);
    ASSERT_TRUE(read) << read.failure().message.toStdString();
    Guard root{*read};
    EXPECT_NE(root.ref, nullptr);
}

TEST(PropertyListTest, RefusesToWriteWhatAPlistCannotHold) {
    Guard url{URLCreate(QStringLiteral("http://127.0.0.1/"))};
    // XML 1.0 does not allow this character even as a character reference, so no escape could
    // carry it.
    Guard control{StringCreate(QStringLiteral("bell \x07"))};
    // Half of a surrogate pair is not a character and has no valid UTF-8 encoding.
    Guard loneSurrogate{StringCreate(QString(QChar(0xD800)))};
    Guard numberKey{NumberCreateInteger(kSInt32, 1)};
    Guard value{StringCreate(QStringLiteral("v"))};
    // The value is an ordinary string, so the refusal can come from the key alone: keys in a
    // property list are strings.
    Guard numberKeyed{
        DictionaryCreate(&numberKey.ref, &value.ref, 1, &StandardKeyCallBacks(), &StandardArrayCallBacks())};
    // Here the unsupported value is one level down, so the failure must travel up out of the array
    // instead of leaving a partial document.
    Guard urlInArray{ArrayCreate(&url.ref, 1, &StandardArrayCallBacks())};
    const struct {
        const char* name;
        CFRef value;
    } cases[] = {
        {"url", url.ref},
        {"control character", control.ref},
        {"lone surrogate", loneSurrogate.ref},
        {"number key", numberKeyed.ref},
        {"url inside an array", urlInArray.ref},
        {"null", Null()},
        {"no value", nullptr},
    };
    // The table borrows its references from the Guards above, which outlive the loop. Null() is a
    // real object and nullptr is no object; both must be refused with a message.
    for (const auto& c : cases) {
        const Result<QByteArray> written = PropertyList::WriteXML(c.value);
        ASSERT_FALSE(written) << c.name;
        EXPECT_FALSE(written.failure().message.isEmpty()) << c.name;
    }
}

TEST(PropertyListTest, DataWrapperReadsAPropertyList) {
    const QByteArray xml = RunPython(QStringLiteral(
        "import plistlib, sys\nsys.stdout.buffer.write(plistlib.dumps({'CFBundleVersion': '6.1.2', 'n': [3]}))"));
    CFData data(xml);
    // Starts with old text to show that a successful call clears the message.
    QString error = QStringLiteral("stale");
    CFObjectPtr root = data.CreateObjectFromPropertyList(error);
    EXPECT_TRUE(error.isEmpty());
    auto dict = std::dynamic_pointer_cast<CFDictionary>(root);
    ASSERT_TRUE(dict);
    CFString key(QStringLiteral("CFBundleVersion"));
    auto version = std::dynamic_pointer_cast<CFString>(dict->Value(&key));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->Value(), QStringLiteral("6.1.2"));
    CFString nKey(QStringLiteral("n"));
    auto n = std::dynamic_pointer_cast<CFArray>(dict->Value(&nKey));
    ASSERT_TRUE(n);
    EXPECT_EQ(std::dynamic_pointer_cast<CFNumber>(n->Value(0))->Value(), 3.0);

    CFData notAList(QByteArray("<html>Service unavailable</html>"));
    // `error` was emptied by the successful call, so the text found afterwards must come from this
    // failure.
    EXPECT_EQ(notAList.CreateObjectFromPropertyList(error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}
