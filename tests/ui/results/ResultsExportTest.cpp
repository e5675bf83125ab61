// The exported files, read back by independent readers: Python's csv module,
// awk splitting at tabs and xmllint. The text files hold data rows only; the
// XML keeps the groups its format has.

#include "ResultsFixture.h"
#include "WriteCauses.h"

#include "common/TextFileWriter.h"
#include "runtime/Dialogs.h"
#include "ui/results/ResultsExport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
QString Exported(qvtest::Session& session, ResultsPane& pane, bool csv, const QString& path) {
    session.AnswerModals([path](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind == QLatin1String("file-save")) {
            return QVariant(path);
        }
        return std::nullopt;
    });
    pane.ExportTable(csv);
    session.AnswerModals(nullptr);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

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

// The data rows of the table as the exports should hold them: each row's
// cells, after its group's value when no column shows what the rows are
// grouped by.
QList<QStringList> DataRows(const ListBox& table, bool withGroup) {
    QList<QStringList> rows;
    QString group;
    for (int r = 0; r < table.ListCount(); ++r) {
        if (ResultsTable::IsGroupRow(table, r)) {
            group = table.Cell(r, 0);
            continue;
        }
        QStringList fields;
        if (withGroup) {
            fields << group;
        }
        for (int c = 0; c < table.ColumnCount(); ++c) {
            fields << ResultsExport::SafeCell(table.Cell(r, c));
        }
        rows << fields;
    }
    return rows;
}
} // namespace

// A group row is a title, not a row of data: the CSV and tab files hold the
// data rows only. Grouped by the engine, which no column shows, each row
// starts with its engine; grouped by a column shown (a sorted Rank), nothing
// is added. Read back by Python's csv module and awk.
TEST_F(ResultsFixture, TextExportsHoldDataRowsOnly) {
    struct Case {
        const char* what;
        int sortColumn; // -1: the default grouping by engine
        const char* firstHeading;
        bool withGroup;
    };
    const Case cases[] = {
        {"grouped by engine", -1, "Search Engine", true},
        {"grouped by rank", 1, "Found URL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press("Search");
        if (c.sortColumn >= 0) {
            ASSERT_TRUE(pane->SortColumn(c.sortColumn));
        }
        ShowResults();
        const QList<QStringList> expected = DataRows(*table, c.withGroup);
        ASSERT_LT(expected.size(), table->ListCount()) << "the fixture has group rows";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        ASSERT_FALSE(Exported(session, *pane, true, path).isEmpty());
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
        ASSERT_EQ(rows.size(), expected.size() + 1);
        EXPECT_EQ(rows[0].toArray().first().toString(), QString::fromLatin1(c.firstHeading));
        for (int r = 0; r < expected.size(); ++r) {
            QStringList fields;
            for (const QJsonValue& field : rows[r + 1].toArray()) {
                fields << field.toString();
            }
            EXPECT_EQ(fields, expected[r]) << r;
        }

        const QString tabPath = dir.filePath(QStringLiteral("out.txt"));
        const QString text = Exported(session, *pane, false, tabPath);
        QByteArray counts;
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("awk")),
                                     {QStringLiteral("-F\t"), QStringLiteral("{ print NF }"), tabPath}, &counts),
                  0);
        const QStringList perLine = QString::fromLatin1(counts).trimmed().split(QLatin1Char('\n'));
        EXPECT_EQ(perLine.size(), expected.size() + 1);
        const QString columns = QString::number(expected.first().size());
        EXPECT_EQ(perLine.count(columns), perLine.size()) << counts.toStdString();
        EXPECT_EQ(text.section(QLatin1Char('\t'), 0, 0), QString::fromLatin1(c.firstHeading));
    }
    // The engine of a row is the one its group row named.
    Press("Search");
    table->SetSortedColumn(-1);
    ShowResults();
    QTemporaryDir dir;
    const QString csv = Exported(session, *pane, true, dir.filePath(QStringLiteral("engine.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Alpha Engine\",\"http://other.example/\"")));
    EXPECT_FALSE(csv.contains(QStringLiteral("\"Alpha Engine\",\"\"")));
}

TEST_F(ResultsFixture, TabExportHasOneFieldPerColumnOnEveryLine) {
    ShowResults();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const QString text = Exported(session, *pane, false, path);
    ASSERT_FALSE(text.isEmpty());
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("awk")),
                                 {QStringLiteral("-F\t"), QStringLiteral("{ print NF }"), path}, &out, &err),
              0)
        << err.toStdString();
    const QStringList counts = QString::fromLatin1(out).trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(counts.size(), DataRows(*table, true).size() + 1);
    // Six columns shown, and the engine first.
    EXPECT_EQ(counts.count(QStringLiteral("7")), counts.size()) << out.toStdString();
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
    Exported(session, *pane, true, dir.filePath(QStringLiteral("missing/folder/out.csv")));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().front().message.contains(QStringLiteral("out.csv")));

    // Cancelling the dialog writes nothing and says nothing.
    Dialogs::ClearMessageLog();
    session.AnswerModals([](const QString&, const QVariantMap&) -> std::optional<QVariant> { return QVariant(); });
    pane->ExportTable(true);
    session.AnswerModals(nullptr);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The results export's message box, for each cause the chosen folder refuses
// the file for: which file, and the cause with its place; the old file kept.
TEST_F(ResultsFixture, AnExportRefusedByItsFolderNamesTheCauseInTheMessageBox) {
    Press("Search");
    ShowResults();
    for (const qvtest::WriteCauseCase& c : qvtest::kWriteCauses) {
        SCOPED_TRACE(c.name);
        qvtest::FailingFolder place(c.cause);
        ASSERT_TRUE(place.Prepare(QStringLiteral("out.csv"), "the previous export"));
        Dialogs::ClearMessageLog();
        (void)Exported(session, *pane, true, place.FilePath(QStringLiteral("out.csv")));
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        const Dialogs::MessageRequest& shown = Dialogs::MessageLog().at(0);
        EXPECT_EQ(shown.message, TextFileWriter::kCouldNotSave().arg(QStringLiteral("out.csv")));
        qvtest::ExpectNamedCause(shown.explanation, place.Expected());
        EXPECT_TRUE(place.Kept());
    }
}
