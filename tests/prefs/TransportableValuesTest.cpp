/*
 * Fixes the text form of each kind of value: what it writes, what it reads back and what it makes
 * of odd input. Written and Read go through TransportManager, so the tests see the same path as a
 * saved file, with the wrapper cut off for shorter comparisons. Reading has three distinct
 * outcomes, a value, a null item for text that is no number, and an exception for a colour with
 * too few components, and the tests keep them apart.
 */
#include "prefs/TransportableValues.h"
#include "QvPaths.h"
#include "prefs/TransportManager.h"
#include "runtime/RuntimeException.h"

#include <QDomDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The element a value writes, as the text Save gives it (without the
// surrounding document).
QString Written(const TransportableItem& item) {
    // Save wants a shared pointer, but the item belongs to the caller and is often a temporary.
    // The deleter that does nothing keeps the pointer from destroying an object it does not own.
    const QByteArray doc = TransportManager::Save(
        std::shared_ptr<TransportableItem>(const_cast<TransportableItem*>(&item), [](TransportableItem*) {}));
    QString s = QString::fromUtf8(doc);
    // The declaration and the wrapper are cut out as exact text. If Save changes a byte of them,
    // they stay in the result and each comparison made with it fails.
    s.remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem>"));
    s.remove(QStringLiteral("</TransportableItem>"));
    return s;
}

// Takes the bare element without the wrapper, which the decoder accepts. It may return null or
// throw, and some tests below ask for just that.
TransportableItemPtr Read(const QString& element) {
    return TransportManager::DecodeTransportableItem(TransportManager::Parse(element.toUtf8()));
}

// For elements that must give a value of type T. No item and an item of another type are both
// reported, with the element's text.
template <typename T> std::shared_ptr<T> ReadAs(const QString& element) {
    auto item = std::dynamic_pointer_cast<T>(Read(element));
    EXPECT_TRUE(item) << element.toStdString();
    return item;
}

} // namespace

TEST(TransportableValues, WriteTheirElements) {
    struct Case {
        std::shared_ptr<TransportableItem> item;
        const char* xml;
    };
    // A CR is written as a character reference and an LF as it is, since parsers keep only the LF.
    // Doubles take their short form, 0.1 and not a long row of digits. The size in
    // QByteArray("\x00\xff", 2) is needed because the zero byte would otherwise end the text.
    const Case cases[] = {
        {std::make_shared<TransportableString>(QString()), "<string></string>"},
        {std::make_shared<TransportableString>(QStringLiteral("a<b>&c")), "<string>a&lt;b&gt;&amp;c</string>"},
        {std::make_shared<TransportableString>(QStringLiteral("line\r\nnext")), "<string>line&#13;\nnext</string>"},
        {std::make_shared<TransportableInteger>(-10000), "<integer>-10000</integer>"},
        {std::make_shared<TransportableInteger>(50), "<integer>50</integer>"},
        {std::make_shared<TransportableInt64>(int64_t(1) << 40), "<int64>1099511627776</int64>"},
        {std::make_shared<TransportableDouble>(0.1), "<double>0.1</double>"},
        {std::make_shared<TransportableDouble>(3e300), "<double>3e+300</double>"},
        {std::make_shared<TransportableBoolean>(true), "<boolean>1</boolean>"},
        {std::make_shared<TransportableBoolean>(false), "<boolean>0</boolean>"},
        {std::make_shared<TransportableColor>(QColor(21, 154, 241)), "<color>21,154,241</color>"},
        {std::make_shared<TransportableBinary>(QByteArray("\x00\xff", 2)), "<binary>AP8=</binary>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(*c.item), QString::fromUtf8(c.xml));
        // Holds for the empty string as well: it carries an empty text node and is therefore
        // written as <string></string>, not as <string/>.
        EXPECT_EQ(c.item->AsXMLElement().childNodes().count(), 1) << c.xml;
    }
}

TEST(TransportableValues, ReadBackWhatTheyWrite) {
    const QString texts[] = {QString(),
                             QStringLiteral(" "),
                             QStringLiteral("  two\tblanks\n"),
                             QStringLiteral("CR\rLF\nCRLF\r\n"),
                             QStringLiteral("]]> <!-- &amp; -->"),
                             QStringLiteral("Grüße, 日本, 🙂")};
    for (const QString& t : texts) {
        EXPECT_EQ(ReadAs<TransportableString>(Written(TransportableString(t)))->Value, t) << t.toStdString();
    }
    for (int64_t v : {int64_t(0), int64_t(1) << 40, (int64_t(1) << 53) + 1, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()}) {
        // Whole 64-bit values have to pass as digits; through a double, 2^53 + 1 would come back
        // one smaller.
        EXPECT_EQ(ReadAs<TransportableInt64>(Written(TransportableInt64(v)))->Value, v);
    }
    for (int32_t v : {0, -10000, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(ReadAs<TransportableInteger>(Written(TransportableInteger(v)))->Value, v);
    }
    for (double v : {0.0, -0.5, 0.1, 1.0 / 3, 6.02214076e23, 5e-324, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::infinity()}) {
        // Compared exactly and not within a tolerance: the text must have enough digits to give
        // the same double again, down to 5e-324, the smallest one above zero.
        EXPECT_EQ(ReadAs<TransportableDouble>(Written(TransportableDouble(v)))->Value, v);
    }
    // NaN is unequal to itself, so it cannot stand in the list above.
    EXPECT_TRUE(std::isnan(
        ReadAs<TransportableDouble>(Written(TransportableDouble(std::numeric_limits<double>::quiet_NaN())))->Value));
    QByteArray bytes;
    // 37 is odd, so the 100 products differ in their low byte: the data starts with 0 and mixes
    // values below and above 127.
    for (int i = 0; i < 100; ++i) {
        bytes += char(i * 37);
    }
    EXPECT_EQ(ReadAs<TransportableBinary>(Written(TransportableBinary(bytes)))->Value, bytes);
}

TEST(TransportableValues, BinaryIsBrokenIntoLinesOf76) {
    // 100 bytes make 34 groups of four base64 characters, 136 in all: one full line of 76 and a
    // rest of 60.
    const QDomElement e = TransportableBinary(QByteArray(100, 'x')).AsXMLElement();
    const QStringList lines = e.firstChild().nodeValue().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[1].size(), 60);
    // Readers skip CR and LF wherever they stand.
    EXPECT_EQ(ReadAs<TransportableBinary>(QStringLiteral("<binary>eH\r\nh4\n</binary>"))->Value, "xxx");
}

TEST(TransportableValues, ReadingEdgeCases) {
    EXPECT_EQ(ReadAs<TransportableString>(QStringLiteral("<string/>"))->Value, QString());
    // Only "1" is true. The word "true" reads as false, not as an error.
    EXPECT_FALSE(ReadAs<TransportableBoolean>(QStringLiteral("<boolean>true</boolean>"))->Value);
    EXPECT_TRUE(ReadAs<TransportableBoolean>(QStringLiteral("<Boolean>1</Boolean>"))->Value);
    EXPECT_FALSE(ReadAs<TransportableBoolean>(QStringLiteral("<boolean/>"))->Value);
    // A fourth component is ignored and an empty element is black, yet two components throw, as
    // tested further down.
    EXPECT_EQ(ReadAs<TransportableColor>(QStringLiteral("<color>10,20,30,40</color>"))->Value, QColor(10, 20, 30));
    EXPECT_EQ(ReadAs<TransportableColor>(QStringLiteral("<color/>"))->Value, QColor(0, 0, 0));
    EXPECT_EQ(ReadAs<TransportableInteger>(QStringLiteral("<integer/>"))->Value, 0);
    // Other writers' number forms.
    EXPECT_EQ(ReadAs<TransportableInteger>(QStringLiteral("<integer> 50.0 </integer>"))->Value, 50);
    // The exponent form is accepted for an integer as long as the value fits its type.
    EXPECT_EQ(ReadAs<TransportableInt64>(QStringLiteral("<int64>1e3</int64>"))->Value, 1000);
    EXPECT_THROW(Read(QStringLiteral("<color>255,0</color>")), OutOfBoundsException);
    EXPECT_THROW(TransportableString{QDomNode()}, NilObjectException);
}

TEST(TransportableValues, ColorComponentsOutsideTheByteAreClamped) {
    // Components far outside an int (found by fuzzing) clamp like small ones.
    const struct {
        const char* xml;
        QColor expected;
    } cases[] = {
        {"<color>0,1e32,255</color>", QColor(0, 255, 255)},
        {"<color>-1e300,300,1e9</color>", QColor(0, 255, 255)},
        {"<color>12.9,-0.5,254.99</color>", QColor(12, 0, 254)},
        {"<color>1.7976931348623157e308,-3e38,2147483648</color>", QColor(255, 0, 255)},
    };
    for (const auto& c : cases) {
        // Fractions are cut off, not rounded: 12.9 gives 12 and 254.99 gives 254. Clamping has to
        // happen while the number is still a double, because converting 1e32 to an int first is
        // undefined.
        EXPECT_EQ(ReadAs<TransportableColor>(QString::fromUtf8(c.xml))->Value, c.expected) << c.xml;
    }
    // Infinity and NaN are no numbers to clamp, and 1e999 is too large for a double. One such
    // component makes the whole colour no value.
    for (const char* xml : {"<color>inf,0,0</color>", "<color>nan,0,0</color>", "<color>1e999,0,0</color>"}) {
        EXPECT_EQ(Read(QString::fromUtf8(xml)), nullptr) << xml;
    }
}

TEST(TransportableValues, UnreadableNumberIsNoValue) {
    // One bad value reads as none, so whoever asks for it gets their default.
    for (const char* xml : {"<integer>fifty</integer>", "<integer>4294967296</integer>", "<int64>12x</int64>",
                            "<int64>1e30</int64>", "<double>many</double>", "<color>1,two,3</color>"}) {
        // 4294967296 is 2^32. It must not wrap round to 0, and 1e30 must not be squeezed into 64
        // bits: unlike colour components, integers out of range are refused instead of clamped.
        EXPECT_EQ(Read(QString::fromUtf8(xml)), nullptr) << xml;
    }
}

TEST(TransportableValues, ControlCharactersXmlCannotCarryAreLeftOut) {
    // XML 1.0 allows neither U+0001 nor U+FFFF, not even as a reference, so writing them would
    // make the file unreadable. The literal is split before the "b" because "\x01b" would be read
    // as one longer hex escape.
    const QString written = Written(TransportableString(QStringLiteral("a\x01") + QChar(0xFFFF) + QStringLiteral("b")));
    EXPECT_EQ(written, QStringLiteral("<string>ab</string>"));
}

TEST(TransportableValues, FileValues) {
    // No path gives a null element, so there is nothing to write; this differs from the empty
    // string, which has an element.
    EXPECT_TRUE(TransportableFolderItem(QString()).AsXMLElement().isNull());
    // The path has to exist while the test runs, since a missing one reads as no file.
    const QString here = QStringLiteral(QV_BINARY_DIR);
    auto back = ReadAs<TransportableFolderItem>(Written(TransportableFolderItem(here)));
    EXPECT_EQ(back->Value, here);
    // A file that is gone reads as no file, silently, and then writes nothing.
    auto gone = ReadAs<TransportableFolderItem>(Written(TransportableFolderItem(here + QStringLiteral("/no-such"))));
    EXPECT_EQ(gone->Value, QString());
    EXPECT_TRUE(gone->AsXMLElement().isNull());
    EXPECT_EQ(ReadAs<TransportableFolderItem>(QStringLiteral("<file/>"))->Value, QString());
}
