// The exported files, read back by independent readers: Python's csv module,
// awk splitting at tabs and xmllint.

#include "ResultsFixture.h"

#include "ui/results/ResultsExport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
QString Exported(ResultsPane& pane, bool csv, const QString& path) {
    Dialogs::SetModalResponder([path](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind == QLatin1String("file-save")) {
            return QVariant(path);
        }
        return std::nullopt;
    });
    pane.ExportTable(csv);
    Dialogs::SetModalResponder(nullptr);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(ResultsExport, CellsASpreadsheetWouldRunGetAQuote) {
    const std::pair<const char*, const char*> cases[] = {
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
        {"+cmd", "'+cmd"},
        {"-2 days", "'-2 days"},
        {"@sum", "'@sum"},
        {"-4", "-4"},
        {"+12", "+12"},
        {"-0.5", "-0.5"},
        {"plain", "plain"},
        {"", ""},
        {"a=b", "a=b"},
    };
    for (const auto& [cell, expected] : cases) {
        EXPECT_EQ(ResultsExport::SafeCell(QString::fromUtf8(cell)), QString::fromUtf8(expected)) << cell;
    }
    EXPECT_EQ(ResultsExport::SuggestedName(QStringLiteral("https://www.example.com/"), QStringLiteral("-ranking.csv")),
              QStringLiteral("example.com-ranking.csv"));
    EXPECT_EQ(ResultsExport::SuggestedName(QStringLiteral("example.com"), QStringLiteral("-ranking.csv")),
              QStringLiteral("example.com-ranking.csv"));
}

TEST_F(ResultsFixture, CsvExportReadsBackWithPythonsCsvModule) {
    Press("Search");
    ShowResults();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_FALSE(Exported(*pane, true, path).isEmpty());
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::Python(),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import csv,json,sys\n"
                                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                                  path},
                                 &out, &err),
              0)
        << err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(rows.size(), table->ListCount() + 1);
    EXPECT_EQ(rows[0].toArray().first().toString(), QStringLiteral("Found URL"));
    for (int r = 0; r < table->ListCount(); ++r) {
        const QJsonArray fields = rows[r + 1].toArray();
        ASSERT_EQ(fields.size(), 6) << r;
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(fields[c].toString(), ResultsExport::SafeCell(table->Cell(r, c))) << r << "," << c;
        }
    }
    EXPECT_EQ(rows[3].toArray()[5].toString(), QStringLiteral("'=HYPERLINK(\"http://evil.example\")"));
}

TEST_F(ResultsFixture, TabExportHasOneFieldPerColumnOnEveryLine) {
    ShowResults();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const QString text = Exported(*pane, false, path);
    ASSERT_FALSE(text.isEmpty());
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("awk")),
                                 {QStringLiteral("-F\t"), QStringLiteral("{ print NF }"), path}, &out, &err),
              0)
        << err.toStdString();
    const QStringList counts = QString::fromLatin1(out).trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(counts.size(), table->ListCount() + 1);
    EXPECT_EQ(counts.count(QStringLiteral("6")), counts.size()) << out.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Red, \"quoted\" tabbed")));
}

TEST_F(ResultsFixture, XmlRowsSitInTheirGroupsAndPassXmllint) {
    ShowResults();
    const QDomDocument doc = table->AsXML();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc.toByteArray(2));
    }
    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(xmllint, {QStringLiteral("--noout"), path}, &out, &err), 0) << err.toStdString();
    auto xpath = [&](const char* expression) {
        QByteArray o;
        qvtest::RunProgram(xmllint, {QStringLiteral("--xpath"), QString::fromLatin1(expression), path}, &o);
        return QString::fromUtf8(o).trimmed();
    };
    EXPECT_EQ(xpath("count(/results/header)"), QStringLiteral("6"));
    EXPECT_EQ(xpath("count(/results/group)"), QStringLiteral("3"));
    EXPECT_EQ(xpath("count(/results/group[name='Gamma API']/result)"), QStringLiteral("3"));
    EXPECT_EQ(xpath("string(/results/group[name='Beta API']/result/rank)"), QStringLiteral("23"));
    EXPECT_EQ(xpath("string(/results/header[1])"), QStringLiteral("FoundURL"));
}

TEST_F(ResultsFixture, AnExportThatCannotBeWrittenIsReported) {
    ShowResults();
    QTemporaryDir dir;
    Dialogs::ClearMessageLog();
    Exported(*pane, true, dir.filePath(QStringLiteral("missing/folder/out.csv")));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().front().message.contains(QStringLiteral("out.csv")));

    // Cancelling the dialog writes nothing and says nothing.
    Dialogs::ClearMessageLog();
    Dialogs::SetModalResponder(
        [](const QString&, const QVariantMap&) -> std::optional<QVariant> { return QVariant(); });
    pane->ExportTable(true);
    Dialogs::SetModalResponder(nullptr);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
