/*
 * Takes preference values through their XML form in both directions: trees built in memory are
 * saved to bytes, text is parsed and decoded into trees, and each side is compared with the other.
 * Malformed, too deep or too large text has to end in an exception, while an element nobody knows
 * gives a null item. Python reads a saved file independently of the C++ decoder, so kPythonReader
 * and Expected describe the same format and have to change together. Decoders are registered
 * through a static call, so a registration outlives the test that makes it. The last test goes
 * through Preferences::Load and needs the PrefsTest fixture.
 */
#include "PrefsTestSupport.h"
#include "TestSupport.h"

#include "prefs/FilterDetails.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The comparisons with this text are byte for byte, so it has no blanks between the elements, and
// its entries stand in the order in which ExampleRoundTripsByteForByte sets them.
const char kExample[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary>"
                        "<item><key>Max_Results</key><integer>50</integer></item>"
                        "<item><key>Treat_WWW</key><boolean>1</boolean></item>"
                        "<item><key>Graph_Colors</key><array><color>64,113,172</color></array></item>"
                        "</dictionary></TransportableItem>";

// There are three outcomes to tell apart: an item, a null pointer when the element is no known
// value, and an exception, such as XmlException from Parse on malformed text.
TransportableItemPtr DecodeText(const QByteArray& text) {
    return TransportManager::DecodeTransportableItem(TransportManager::Parse(text));
}

} // namespace

TEST(TransportManager, ExampleRoundTripsByteForByte) {
    auto dict = std::make_shared<TransportableDictionary>();
    // The three SetValue calls follow the order of the items in kExample. The same entries set in
    // another order would be an equal dictionary for a reader, but would not save to the same
    // bytes.
    dict->SetValue(QStringLiteral("Max_Results"), std::make_shared<TransportableInteger>(50));
    dict->SetValue(QStringLiteral("Treat_WWW"), std::make_shared<TransportableBoolean>(true));
    auto colors = std::make_shared<TransportableArray>();
    colors->Append(std::make_shared<TransportableColor>(QColor(64, 113, 172)));
    dict->SetValue(QStringLiteral("Graph_Colors"), colors);
    EXPECT_EQ(TransportManager::Save(dict), QByteArray(kExample));
    // Decoding and saving again shows that the decoder keeps what the writer needs, the order of
    // the keys included. The line above tests the writer alone.
    EXPECT_EQ(TransportManager::Save(DecodeText(kExample)), QByteArray(kExample));
}

TEST(TransportManager, DecoderEntryPoints) {
    const QDomDocument doc = TransportManager::Parse(kExample);
    // The document, its root and the value element all give the dictionary.
    for (const QDomNode& node : {QDomNode(doc), QDomNode(doc.documentElement()), doc.documentElement().firstChild()}) {
        // The cast gives null both for no item and for an item of another type, so the one
        // ASSERT_TRUE covers both and also guards the dereference of d after it.
        auto d = std::dynamic_pointer_cast<TransportableDictionary>(TransportManager::DecodeTransportableItem(node));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Count(), 3);
    }
    struct Case {
        const char* xml;
        int type; // -1: none
    };
    // Row by row: the wrapper and the value names are read in any letter case, the wrapper may be
    // left out, an unknown root hides the value inside it, the first of two values counts, and
    // blanks around a value are skipped.
    const Case cases[] = {
        {"<transportableitem><Boolean>1</Boolean></transportableitem>", TransportableType::Boolean},
        {"<dictionary/>", TransportableType::Dictionary},
        {"<settings><integer>1</integer></settings>", -1},
        {"<TransportableItem><string>a</string><integer>2</integer></TransportableItem>", TransportableType::String},
        {"<TransportableItem>\n  <int64>7</int64>\n</TransportableItem>", TransportableType::Int64},
        {"<FILTERDETAILS/>", TransportableType::StoredObject},
    };
    for (const Case& c : cases) {
        TransportableItemPtr item = DecodeText(c.xml);
        // A null item is turned into -1 here, so that "no value" and "a value of the wrong type"
        // are both checked by the same comparison.
        EXPECT_EQ(item ? item->Type() : -1, c.type) << c.xml;
    }
    // A wrapper with nothing in it throws, unlike the unknown root <settings> above, which quietly
    // gives no item. Callers have to expect both answers.
    EXPECT_THROW(DecodeText("<TransportableItem/>"), NilObjectException);
    // A null node and a bare text node are no elements at all; both give null and do not throw.
    EXPECT_EQ(TransportManager::DecodeTransportableItem(QDomNode()), nullptr);
    EXPECT_EQ(TransportManager::DecodeTransportableItem(TransportManager::NewXMLText(QStringLiteral("x"))), nullptr);
    // Text that breaks off inside an element fails in Parse, before any decoding. So does empty
    // text, which has no root element.
    EXPECT_THROW(TransportManager::Parse("<dictionary><item>"), XmlException);
    EXPECT_THROW(TransportManager::Parse(""), XmlException);
}

TEST(TransportManager, IndentedFilesReadLikeCompactOnes) {
    // Line breaks and blanks become text nodes between the elements, here inside the wrapper, the
    // dictionary, each item and the array. A decoder that took the first child node instead of the
    // first child element would stumble at each of these levels. The comment ahead of the root has
    // to be skipped as well.
    const QByteArray indented = "<?xml version=\"1.0\"?>\n<!-- by hand -->\n<TransportableItem>\n  <dictionary>\n"
                                "    <item>\n      <key>Max_Results</key>\n      <integer>50</integer>\n    </item>\n"
                                "    <item>\n      <key>Treat_WWW</key>\n      <boolean>1</boolean>\n    </item>\n"
                                "    <item>\n      <key>Graph_Colors</key>\n      <array>\n        "
                                "<color>64,113,172</color>\n      </array>\n    </item>\n  </dictionary>\n"
                                "</TransportableItem>\n";
    // Saving gives the compact form, with the encoding named in the declaration although the
    // indented text has none: the layout of a file edited by hand is not kept.
    EXPECT_EQ(TransportManager::Save(DecodeText(indented)), QByteArray(kExample));
}

TEST(TransportManager, NodeFactoryMakesDetachedNodesOfOneDocument) {
    QDomText t = TransportManager::NewXMLText(QStringLiteral("first"));
    QDomElement a = TransportManager::NewXMLElement(QStringLiteral("a"));
    QDomElement b = TransportManager::NewXMLElement(QStringLiteral("b"));
    EXPECT_FALSE(t.isNull());
    // QDom compares nodes by identity, so this says that two calls give two separate elements.
    EXPECT_NE(a, b);
    // Nodes of one owner document can be joined into a tree without importNode, which is what the
    // AsXMLElement methods rely on when they build nested values.
    EXPECT_EQ(a.ownerDocument(), b.ownerDocument());
    EXPECT_EQ(t.ownerDocument(), a.ownerDocument());
    EXPECT_TRUE(a.parentNode().isNull());
    EXPECT_TRUE(b.parentNode().isNull());
    // Making an element does not hang it into the shared document, which therefore still has no
    // root. Otherwise values built one after the other would meet in the same tree.
    EXPECT_TRUE(a.ownerDocument().documentElement().isNull());
}

namespace {
// The least a value type needs to take part: a constructor that reads its node, which the
// registered decoder calls, and AsXMLElement, which writes the same text back under the same
// element name.
class Sample : public TransportableItem {
public:
    explicit Sample(const QDomNode& node) : text(TransportManager::FirstChildText(node)) {}
    int Type() const override { return 0; }
    QDomElement AsXMLElement() const override {
        return TransportManager::NewTextElement(QStringLiteral("Sample"), text);
    }
    QString text;
};
} // namespace

TEST(TransportManager, LaterAreasRegisterTheirDecoders) {
    // Has to come before the registration, since this is the only moment at which "Sample" is an
    // unknown name. Nothing in the test takes the name out again.
    EXPECT_EQ(DecodeText("<Sample>x</Sample>"), nullptr);
    TransportManager::RegisterDecoder(QStringLiteral("Sample"),
                                      [](const QDomNode& n) { return std::make_shared<Sample>(n); });
    // The decoder was registered as "Sample" but the element is "sample", inside an array. So
    // names are looked up without regard to letter case, and the array decodes its children
    // through the same table as the root.
    auto array = std::dynamic_pointer_cast<TransportableArray>(DecodeText("<array><sample>x</sample></array>"));
    ASSERT_TRUE(array);
    auto s = std::dynamic_pointer_cast<Sample>(array->Item(0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text, QStringLiteral("x"));
    // A built-in name cannot be taken over.
    TransportManager::RegisterDecoder(QStringLiteral("STRING"), [](const QDomNode&) { return nullptr; });
    // The function registered for STRING returns null, so if it had replaced the built-in decoder,
    // this item would be null.
    EXPECT_TRUE(DecodeText("<string>y</string>"));
}

// Python's xml.etree and base64 read back every kind of value we store, and
// xmllint accepts the file.
namespace {

// Prints one JSON object per value with the type as its only key, so a value stored under the
// wrong element differs even if its content agrees. An unknown element raises, which gives the
// script a non-zero exit code. The assert on the root demands exactly one value in the wrapper.
// The names compared inside a filter are case-sensitive, unlike those of the values.
const char kPythonReader[] = R"PY(
import sys, json, base64, math, xml.etree.ElementTree as ET
def num(x):
    return x if math.isfinite(x) else str(x)
def val(e):
    t = e.tag.lower(); x = e.text or ""
    if t == "string": return {"string": x}
    if t == "integer": return {"integer": int(x)}
    if t == "int64": return {"int64": str(int(x))}
    if t == "double": return {"double": num(float(x))}
    if t == "boolean": return {"boolean": x == "1"}
    if t == "color": return {"color": [int(p) for p in x.split(",")]}
    if t == "binary": return {"binary": base64.b64decode(x).hex()}
    if t == "file": return {"file": base64.b64decode(x).decode("utf-8")}
    if t == "array": return {"array": [val(c) for c in e]}
    if t == "dictionary":
        out = {}
        for item in e:
            key = item.find("key").text
            out[key] = val([c for c in item if c.tag != "key"][0])
        return {"dictionary": out}
    if t == "filterdetails":
        out = {}
        for c in e:
            x = c.text or ""
            if c.tag in ("columns", "groupby", "where", "name", "description"):
                out[c.tag] = base64.b64decode(x).decode("utf-8")
            elif c.tag == "descriptionstyle":
                out[c.tag] = base64.b64decode(x).hex()
            elif c.tag == "FontColor":
                out[c.tag] = val(c[0])
            else:
                out[c.tag] = x
        return {"FilterDetails": out}
    raise ValueError("unknown element " + e.tag)
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "TransportableItem" and len(root) == 1
print(json.dumps(val(root[0])))
)PY";

// JSON has no infinity and no NaN, so those doubles are compared as text: negative infinity is
// "-inf" on both sides. Finite ones stay numbers.
QJsonValue Num(double d) {
    return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QString::number(d)); // Python's str(): "inf", "-inf"
}

// What Python should see, computed from our own tree.
QJsonValue Expected(const TransportableItemPtr& item) {
    // Stays empty for a null item or a type not listed below, and then cannot equal what Python
    // prints, because its val() returns an object with one key or raises. A new value type needs a
    // branch here and one in kPythonReader.
    QJsonObject o;
    if (auto text = std::dynamic_pointer_cast<TransportableString>(item)) {
        o[QStringLiteral("string")] = text->Value;
    } else if (auto integer = std::dynamic_pointer_cast<TransportableInteger>(item)) {
        o[QStringLiteral("integer")] = integer->Value;
    } else if (auto int64 = std::dynamic_pointer_cast<TransportableInt64>(item)) {
        // Text, because a JSON number may be held as a double: 9007199254740993, which is 2^53 +
        // 1, would become 9007199254740992 and a lost digit would go unnoticed.
        o[QStringLiteral("int64")] = QString::number(qlonglong(int64->Value));
    } else if (auto real = std::dynamic_pointer_cast<TransportableDouble>(item)) {
        o[QStringLiteral("double")] = Num(real->Value);
    } else if (auto boolean = std::dynamic_pointer_cast<TransportableBoolean>(item)) {
        o[QStringLiteral("boolean")] = boolean->Value;
    } else if (auto colour = std::dynamic_pointer_cast<TransportableColor>(item)) {
        // Three components only: the stored form has no alpha.
        o[QStringLiteral("color")] = QJsonArray{colour->Value.red(), colour->Value.green(), colour->Value.blue()};
    } else if (auto binary = std::dynamic_pointer_cast<TransportableBinary>(item)) {
        o[QStringLiteral("binary")] = QString::fromLatin1(binary->Value.toHex());
    } else if (auto file = std::dynamic_pointer_cast<TransportableFolderItem>(item)) {
        o[QStringLiteral("file")] = file->Value;
    } else if (auto array = std::dynamic_pointer_cast<TransportableArray>(item)) {
        QJsonArray a;
        for (int i = 0; i < array->Count(); ++i) {
            a.append(Expected(array->Item(i)));
        }
        o[QStringLiteral("array")] = a;
    } else if (auto dictionary = std::dynamic_pointer_cast<TransportableDictionary>(item)) {
        QJsonObject d;
        for (int i = 0; i < dictionary->Count(); ++i) {
            // A JSON object does not keep the order of its keys, so this comparison says nothing
            // about the order of the items; the byte comparison with kExample does.
            d[dictionary->Key(i)] = Expected(dictionary->Value(dictionary->Key(i)));
        }
        o[QStringLiteral("dictionary")] = d;
    } else if (auto filter = std::dynamic_pointer_cast<FilterDetails>(item)) {
        QJsonObject f;
        f[QStringLiteral("columns")] = filter->Columns;
        f[QStringLiteral("groupby")] = filter->GroupBy;
        f[QStringLiteral("where")] = filter->Where;
        f[QStringLiteral("name")] = filter->FIltername;
        f[QStringLiteral("description")] = filter->Description;
        // The style is kept as bytes, not text, and is compared in hex so that no encoding comes
        // between the two sides.
        f[QStringLiteral("descriptionstyle")] = QString::fromLatin1(filter->DescriptionStyle.toHex());
        // Python hands these fields on as they stand in the file. The flags of a filter are thus
        // stored as "true" and "false", while a boolean value is stored as "1" or "0".
        f[QStringLiteral("showallresults")] = filter->ShowAllResults ? QStringLiteral("true") : QStringLiteral("false");
        f[QStringLiteral("columnwidths")] = filter->ColumnWidths;
        f[QStringLiteral("showasgraph")] = filter->ShowAsGraph ? QStringLiteral("true") : QStringLiteral("false");
        f[QStringLiteral("selectedGraphKeywords")] = filter->selectedGraphKeywords;
        f[QStringLiteral("GraphSearchEngineId")] = QString::number(qlonglong(filter->GraphSearchEngineId));
        f[QStringLiteral("GraphWebsiteIds")] = filter->GraphWebsiteIds;
        f[QStringLiteral("GraphFirstDate")] = filter->GraphFirstDate;
        f[QStringLiteral("Font")] = filter->Font;
        f[QStringLiteral("FontSize")] = QString::number(filter->FontSize);
        // The file holds a whole <color> element inside <FontColor>, so the expected value is
        // built by the same branch as any other colour.
        f[QStringLiteral("FontColor")] = Expected(std::make_shared<TransportableColor>(filter->FontColor));
        o[QStringLiteral("FilterDetails")] = f;
    }
    return o;
}

} // namespace

TEST(TransportManager, PythonAndXmllintReadEveryValueBack) {
    auto root = std::make_shared<TransportableDictionary>();
    auto put = [&](const char* key, TransportableItemPtr item) { root->SetValue(QString::fromUtf8(key), item); };
    // Contains what XML treats specially: markup characters, "]]>" and carriage returns. A parser
    // turns a literal CR into LF, so the CRs survive only if they are written as character
    // references.
    put("text",
        std::make_shared<TransportableString>(QStringLiteral("Grüße <&> \"q\" 'a' ]]> tab\there\r\nCR\r🙂")));
    put("empty", std::make_shared<TransportableString>(QString()));
    put("blank", std::make_shared<TransportableString>(QStringLiteral("   ")));
    // The smallest 32-bit integer, written as a subtraction because 2147483648 itself does not fit
    // an int.
    put("int", std::make_shared<TransportableInteger>(-2147483647 - 1));
    put("big", std::make_shared<TransportableInt64>(std::numeric_limits<int64_t>::max()));
    // The first whole number a double cannot hold, so it shows whether the value passes through
    // one on its way.
    put("near53", std::make_shared<TransportableInt64>((int64_t(1) << 53) + 1));
    put("third", std::make_shared<TransportableDouble>(1.0 / 3));
    put("tiny", std::make_shared<TransportableDouble>(5e-324));
    put("inf", std::make_shared<TransportableDouble>(-std::numeric_limits<double>::infinity()));
    put("yes", std::make_shared<TransportableBoolean>(true));
    put("colour", std::make_shared<TransportableColor>(QColor(255, 0, 128)));
    QByteArray bytes;
    // 300 bytes hold each byte value at least once, 0 to 255 and then 0 to 43 again. Their base64
    // text has 400 characters, enough to be broken into several lines.
    for (int i = 0; i < 300; ++i) {
        bytes += char(i);
    }
    put("bytes", std::make_shared<TransportableBinary>(bytes));
    put("logo", std::make_shared<TransportableFolderItem>(qvtest::Home()));
    auto list = std::make_shared<TransportableArray>();
    list->Append(std::make_shared<TransportableColor>(QColor(1, 2, 3)));
    list->Append(std::make_shared<TransportableDictionary>());
    auto filter = std::make_shared<FilterDetails>();
    filter->FIltername = QStringLiteral("Ränge < 5");
    // The two blanks before "<" have to come back as two; the umlaut and the markup character
    // travel inside base64.
    filter->Where = QStringLiteral("keyword LIKE '%ü%' AND rank  < 5");
    filter->Description = QString(200, QLatin1Char('d'));
    filter->DescriptionStyle = QByteArray("{\\rtf1\\ansi \\b x\\b0}");
    filter->GraphSearchEngineId = -(int64_t(1) << 62);
    filter->FontColor = QColor(9, 8, 7);
    list->Append(filter);
    put("Filters", list);
    // The key is element text as well and needs the same escaping as a value.
    put("Umlaut-Schlüssel & <key>", std::make_shared<TransportableString>(QStringLiteral("v")));

    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("values.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TransportManager::Save(root));
    // Closed before xmllint and python open the path, so that they find the whole file on the
    // disk.
    f.close();

    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty());
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(xmllint, {QStringLiteral("--noout"), path}, &out, &err), 0) << err.toStdString();

    const QString python = qvtest::Python();
    ASSERT_FALSE(python.isEmpty());
    // ASSERT, because the output is parsed next and means nothing after a failed script. The
    // script's own error text is shown with the failure.
    ASSERT_EQ(qvtest::RunProgram(python, {QStringLiteral("-c"), QString::fromUtf8(kPythonReader), path}, &out, &err), 0)
        << err.toStdString();
    const QJsonDocument seen = QJsonDocument::fromJson(out);
    ASSERT_TRUE(seen.isObject()) << out.toStdString();
    EXPECT_EQ(seen.object(), Expected(root).toObject()) << out.toStdString();
}

TEST(TransportManager, DeepOrHugeDocumentsAreRefused) {
    // Gives depth + 1 levels, since the wrapper counts too. So kMaxDepth arrays are one level too
    // many and kMaxDepth - 1 arrays reach the limit exactly.
    auto nested = [](int depth) {
        return QByteArray("<TransportableItem>") + QByteArray("<array>").repeated(depth) +
               QByteArray("</array>").repeated(depth) + QByteArray("</TransportableItem>");
    };
    struct Case {
        const char* name;
        QByteArray text;
        bool refused;
    };
    const Case cases[] = {
        {"30,000 nested arrays", nested(30000), true},
        {"100,000 open elements", QByteArray("<TransportableItem>") + QByteArray("<array>").repeated(100000), true},
        {"just past the limit", nested(TransportManager::kMaxDepth), true},
        {"at the limit", nested(TransportManager::kMaxDepth - 1), false},
        {"larger than the limit",
         QByteArray("<TransportableItem><string>") + QByteArray(TransportManager::kMaxDocumentBytes, 'x') +
             QByteArray("</string></TransportableItem>"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool refused = false;
        // Only XmlException counts as a refusal; another exception ends the test. The decoded item
        // is dropped, since the question here is just whether the text is taken.
        try {
            DecodeText(c.text);
        } catch (const XmlException&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
    }
}

using prefstest::PrefsTest;

TEST_F(PrefsTest, APreferencesFileNestedWithoutEndIsSetAside) {
    const QString data = QDir(Folders::ApplicationDataFolder()).filePath(Preferences::FileName());
    // A fresh store need not have its folder yet, and QFile does not create one.
    QDir().mkpath(Folders::ApplicationDataFolder());
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Apart from its depth the file is a well-formed preferences file, so the nesting alone is the
    // reason for the refusal.
    f.write("<TransportableItem><dictionary><item><key>k</key>" + QByteArray("<array>").repeated(30000) +
            QByteArray("</array>").repeated(30000) + "</item></dictionary></TransportableItem>");
    f.close();
    // Emptied so that the count of one further down can only come from ShowIfFailed.
    Dialogs::ClearMessageLog();
    const Result<void> loaded = Preferences::Load();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << "the store answers; its caller shows";
    prefstest::ShowIfFailed(loaded);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog()[0].message, QStringLiteral("Your preferences could not be read."));
    // The unreadable file is moved out of the way and kept under a ".corrupt-" name: the old path
    // is free again and the user's data is still there to look at.
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_EQ(QDir(Folders::ApplicationDataFolder())
                  .entryList({Preferences::FileName() + QStringLiteral(".corrupt-*")}, QDir::Files)
                  .size(),
              1);
}
