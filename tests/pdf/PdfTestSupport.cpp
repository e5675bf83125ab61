#include "PdfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace pdftest {

QString WriteTemp(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(qvtest::Home()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

void ExpectValidPdf(const QString& path, int pages) {
    QByteArray out, err;
    const QString qpdf = qvtest::RequireTool(QStringLiteral("qpdf"));
    EXPECT_EQ(qvtest::RunProgram(qpdf, {QStringLiteral("--check"), path}, &out, &err), 0)
        << out.toStdString() << err.toStdString();

    // pdfinfo refuses a document without pages; qpdf and Ghostscript read it.
    const QString pdfinfo = qvtest::RequireTool(QStringLiteral("pdfinfo"));
    if (pages > 0) {
        out.clear();
        err.clear();
        EXPECT_EQ(qvtest::RunProgram(pdfinfo, {path}, &out, &err), 0) << err.toStdString();
        const QString info = QString::fromUtf8(out);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts"))))
            << info.toStdString();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }

    const QString gs = qvtest::RequireTool(QStringLiteral("gs"));
    out.clear();
    err.clear();
    EXPECT_EQ(qvtest::RunProgram(gs,
                                 {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                  QStringLiteral("-dNOPAUSE"), QStringLiteral("-dPDFSTOPONERROR"),
                                  QStringLiteral("-sDEVICE=nullpage"), path},
                                 &out, &err),
              0)
        << out.toStdString() << err.toStdString();
    EXPECT_FALSE(out.contains("rror")) << out.toStdString();
}

QString ExtractText(const QString& path) {
    QByteArray out, err;
    const QString tool = qvtest::RequireTool(QStringLiteral("pdftotext"));
    EXPECT_EQ(qvtest::RunProgram(
                  tool,
                  {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")},
                  &out, &err),
              0)
        << err.toStdString();
    return QString::fromUtf8(out);
}

} // namespace pdftest
