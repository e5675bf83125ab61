// What an XML reader reads back from the escaped texts the preferences file and
// the results export write.

#include "QtPrinters.h"
#include "TestSupport.h"

#include "common/XmlEscape.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// What the reader made of one value written in both places; ok stays false until the whole
// document has been read without an error.
struct ReadBack {
    QString text;
    QString attribute;
    bool ok = false;
};

// Reads <e a="…">…</e> with Qt's reader, which knows nothing of our escaper.
ReadBack Read(const QString& value) {
    const QString document = QStringLiteral("<e a=\"") + XmlEscape::Attribute(value) + QStringLiteral("\">") +
                             XmlEscape::Text(value) + QStringLiteral("</e>");
    QXmlStreamReader reader(document);
    ReadBack back;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            // Taken before the text, because readElementText moves the reader on to the end tag,
            // where the attributes are no longer at hand.
            back.attribute = reader.attributes().value(QStringLiteral("a")).toString();
            back.text = reader.readElementText();
        }
    }
    // Asked after the loop, since atEnd is also true once an error has stopped the reader.
    back.ok = !reader.hasError();
    return back;
}

TEST(XmlEscape, EveryTextReadsBackAsWrittenLessWhatXmlCannotCarry) {
    struct Case {
        QString value;
        QString read; // what a reader gives back
    };
    // Half of a surrogate pair: followed by "x" it forms no character and is dropped, while
    // U+1F600, stored as D83D DE00, must survive.
    const QChar lone = QChar(0xD800);
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // A reader turns a raw CR into LF, and raw tabs and line breaks in an attribute into spaces,
    // so these come back only if written as character references. "bell\x07" is split from "end"
    // because the hex escape would swallow the "e".
    const Case cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("Shoes & <socks> \"shop\" ]]>"), QStringLiteral("Shoes & <socks> \"shop\" ]]>")},
        {QStringLiteral("a\tb\nc\rd\r\ne"), QStringLiteral("a\tb\nc\rd\r\ne")},
        {QStringLiteral("bell\x07"
                        "end"),
         QStringLiteral("bellend")},
        {QString(lone) + QStringLiteral("x") + pair, QStringLiteral("x") + pair},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF) + QStringLiteral("&amp;"), QStringLiteral("&amp;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const ReadBack back = Read(c.value);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.text, c.read);
        EXPECT_EQ(back.attribute, c.read);
    }
}

} // namespace
