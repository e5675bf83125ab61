// The indented form of the results export: the characters XML cannot carry
// are left out, and what is left is read by xmllint and Python. The export of
// a results table is tested in tests/ui/main.

#include "TestSupport.h"
#include "XmlTree.h"

#include "db/XSLsamples.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {

TEST(XmlExport, CharactersXmlCannotCarryAreLeftOut) {
    // A document made by hand, as a table cell never strips them itself.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("results"));
    doc.appendChild(root);
    QDomElement title = doc.createElement(QStringLiteral("title"));
    root.appendChild(title);
    QString text = QStringLiteral("a");
    for (ushort u : {0x01, 0x08, 0x0B, 0x0C, 0x1F, 0xFFFE, 0xFFFF, 0xD800}) {
        text += QChar(u);
    }
    text += QStringLiteral("b\tc");
    title.appendChild(doc.createTextNode(text));
    const QByteArray ours = XSLsamples::xmlclean(doc);
    const QString file = qvtest::WriteHomeFile(QStringLiteral("ctl.xml"), ours);
    QByteArray err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")), {"--noout", file}, nullptr, &err), 0)
        << err.constData();
    EXPECT_EQ(qvtest::ElementTree(ours).toStdString(), "results{title[ab\tc]}");
}

} // namespace
