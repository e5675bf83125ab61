/*
 * Runs external programs and handles files for the ZIP tests, so that archives are made and judged
 * by independent tools. Python snippets go through Py, which also finds the links that leave a
 * folder; other programs go through Tool, whose captured output ZipinfoNames splits into lines.
 * Failures are reported as test failures, but the helpers still return a value, so a caller
 * carries on with whatever output there was.
 */
#include "ZipTestSupport.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace ziptest {

QByteArray Py(const QString& code, const QStringList& args) {
    QByteArray out, err;
    QStringList all{QStringLiteral("-c"), code};
    all += args;
    int rc = qvtest::RunProgram(qvtest::Python(), all, &out, &err);
    EXPECT_EQ(rc, 0) << "python failed: " << err.toStdString();
    return out;
}

int Tool(const QString& name, const QStringList& args, QByteArray* out, QByteArray* err, const QString& workingDir) {
    const QString tool = qvtest::RequireTool(name);
    if (tool.isEmpty()) {
        // -1 stands for a missing tool as well as for a crash, below.
        return -1;
    }
    QProcess p;
    if (!workingDir.isEmpty()) {
        p.setWorkingDirectory(workingDir);
    }
    p.start(tool, args);
    // Waits without a time limit; the output is collected only after the program has ended.
    p.waitForFinished(-1);
    if (out) {
        *out = p.readAllStandardOutput();
    }
    if (err) {
        *err = p.readAllStandardError();
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file looks the same as an empty one.
        return {};
    }
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray Sha256(const QString& path) {
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256).toHex();
}

QStringList ZipinfoNames(const QString& archive) {
    QByteArray out;
    Tool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive}, &out);
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return names;
}

QStringList LinksLeadingOutside(const QString& folder) {
    // The slash added to both paths keeps a sibling such as /t/ab from passing as inside /t/a.
    const QByteArray out = Py(QStringLiteral(R"(
import os, sys
base = os.path.realpath(sys.argv[1])
for root, dirs, files in os.walk(base):
    for name in dirs + files:
        p = os.path.join(root, name)
        if os.path.islink(p) and not (os.path.realpath(p) + "/").startswith(base + "/"):
            print(os.path.relpath(p, base))
)"),
                              {folder});
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // os.walk promises no order, so sorting makes the result comparable.
    names.sort();
    return names;
}

} // namespace ziptest
