#pragma once
// The tree of an XML document as Python's ElementTree reads it, written
// tag[text]{children}: what any other reader of an exported file gets.

#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

inline QString ElementTree(const QByteArray& xml) {
    const QString path = WriteHomeFile(QStringLiteral("tree.xml"), xml);
    const QString script = QStringLiteral(
        "import sys, xml.etree.ElementTree as ET\n"
        "def f(e):\n"
        "    t = (e.text or '').strip() if len(e) else (e.text or '')\n"
        "    return e.tag + ('[' + t + ']' if t else '') + ('{' + ','.join(f(c) for c in e) + '}' if len(e) else '')\n"
        "sys.stdout.write(f(ET.parse(sys.argv[1]).getroot()))\n");
    QByteArray out, err;
    EXPECT_EQ(RunProgram(Python(), {QStringLiteral("-c"), script, path}, &out, &err), 0) << err.constData();
    return QString::fromUtf8(out);
}

} // namespace qvtest
