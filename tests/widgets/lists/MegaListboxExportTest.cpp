// Exports read back by independent readers (Python's csv module, awk, xmllint),
// the XML row event, column arrays, the clipboard and the column picture.

#include "ListFixture.h"

#include "TestSupport.h"
#include "common/MegaListboxExport.h"

#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Runs one table of awkward cells through the text and XML exports and compares what other
// programs read from the files. ExportList fills a list from kHeadings and kRows, WriteFile stores
// the exported text, and the program's exit code and output are then checked. The headings come
// out as the first record, so record r is compared with kRows[r - 1]. The later tests use small
// lists of their own and cover the row callback, column arrays, clipboard and picture.
const QStringList kHeadings{"Keyword", "Found URL", "Rank, \"today\"", "2nd", "Ünïcode"};
// Every row needs as many cells as kHeadings has entries, since the readers check the field count.
// The cells hold what the formats treat specially: commas, quotes, tabs, all three kinds of line
// end, empty text, non-ASCII letters and a control character.
const QList<QStringList> kRows{
    {"plain", "http://a.example/?q=1,2", "1", "", "café"},
    {"say \"hi\"", "line\rbreak", "two\nlines", "crlf\r\nend", "tab\there"},
    {"", ",", "\"", "日本語", "bell\x07"},
};

std::unique_ptr<TestListbox> ExportList() {
    auto l = MakeList(kHeadings.size(), 600);
    for (int c = 0; c < kHeadings.size(); ++c) {
        l->SetHeading(c, kHeadings[c]);
    }
    for (const QStringList& r : kRows) {
        l->AddRow(r);
    }
    return l;
}

// Writes UTF-8 without the Text flag, so carriage returns and line feeds reach the reader
// unchanged. The file is closed when f goes out of scope, so the content is complete before
// another program opens the returned path.
QString WriteFile(const QString& name, const QString& text) {
    const QString path = qvtest::Home() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return path;
}

} // namespace

TEST(MegaListboxExport, CSVReadsBackWithPythonsCsvModule) {
    auto l = ExportList();
    const QString csv = l->AsCSV();
    // A quote inside a field is doubled, and the comma in the third heading stays inside the
    // quotes.
    EXPECT_TRUE(csv.startsWith(QStringLiteral("\"Keyword\",\"Found URL\",\"Rank, \"\"today\"\"\"")));
    EXPECT_TRUE(csv.endsWith(QStringLiteral("\r\n")));
    const QString path = WriteFile(QStringLiteral("export.csv"), csv);
    QByteArray out, err;
    // newline='' stops Python from translating line ends before the csv module sees them, so the
    // breaks inside quoted cells survive. JSON brings the fields back without a second round of
    // delimiter problems.
    const int rc =
        qvtest::RunProgram(qvtest::Python(),
                           {QStringLiteral("-c"),
                            QStringLiteral("import csv,json,sys\n"
                                           "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                                           "print(json.dumps(rows))"),
                            path},
                           &out, &err);
    ASSERT_EQ(rc, 0) << err.constData();
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    // A line break that escaped its quotes would show up here as an extra record.
    ASSERT_EQ(rows.size(), kRows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray fields = rows[r].toArray();
        ASSERT_EQ(fields.size(), kHeadings.size()) << "row " << r;
        const QStringList& expected = r == 0 ? kHeadings : kRows[r - 1];
        for (int c = 0; c < fields.size(); ++c) {
            EXPECT_EQ(fields[c].toString(), expected[c]) << r << "," << c;
        }
    }
    auto empty = MakeList(2);
    empty->SetHeading(0, QStringLiteral("A"));
    empty->SetHeading(1, QStringLiteral("B"));
    EXPECT_EQ(empty->AsCSV(), QStringLiteral("\"A\",\"B\"\r\n"));
}

TEST(MegaListboxExport, TabTextSplitsIntoTheSameFieldsWithAwk) {
    auto l = ExportList();
    const QString tab = l->AsTabDelimited();
    const QString path = WriteFile(QStringLiteral("export.txt"), tab);
    QByteArray out, err;
    // Fields are split at tabs and records at carriage returns. Each record is printed as its
    // field count and then its fields, so a tab left in a cell would raise the count above 5 and a
    // stray carriage return would add a line.
    const int rc = qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("awk")),
                                      {QStringLiteral("-F\t"), QStringLiteral("-v"), QStringLiteral("RS=\r"),
                                       QStringLiteral("{ printf \"%d\", NF; for (i = 1; i <= NF; i++) printf \"|%s\", "
                                                      "$i; printf \"\\n\" }"),
                                       path},
                                      &out, &err);
    ASSERT_EQ(rc, 0) << err.constData();
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kRows.size() + 1);
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList expected = r == 0 ? kHeadings : kRows[r - 1];
        QStringList fields;
        for (const QString& e : expected) {
            // The format has no quoting, so tabs and line breaks in cells are flattened and the
            // expected text must go through the same conversion. The check after the loop pins
            // that conversion with fixed text.
            fields << MegaListboxExport::TabField(e);
        }
        EXPECT_EQ(lines[r], QString::number(kHeadings.size()) + QLatin1Char('|') + fields.join(QLatin1Char('|')));
    }
    // The pair \r\n becomes one space, not two.
    EXPECT_EQ(MegaListboxExport::TabField(QStringLiteral("a\tb\r\nc\rd\ne")), QStringLiteral("a b c d e"));
    auto empty = MakeList(2);
    empty->SetHeading(0, QStringLiteral("A"));
    empty->SetHeading(1, QStringLiteral("B"));
    EXPECT_EQ(empty->AsTabDelimited(), QStringLiteral("A\tB\r"));
}

TEST(MegaListboxExport, XmlNamesAreValid) {
    struct Case {
        const char* heading;
        const char* name;
    };
    // A character not allowed in a name becomes one underscore, so the comma and quote after rank
    // give two. Digits, hyphens and dots are legal later in a name but not at its start, where an
    // underscore is put in front. An empty heading still needs a name.
    const Case cases[] = {{"foundurl", "foundurl"},
                          {"2nd", "_2nd"},
                          {"rank,\"today\"", "rank__today_"},
                          {"", "_"},
                          {"a/b", "a_b"},
                          {"-x", "_-x"},
                          {".x", "_.x"},
                          {"x-1.y", "x-1.y"},
                          {"ünïcode", "ünïcode"}};
    for (const Case& c : cases) {
        EXPECT_EQ(MegaListboxExport::XmlName(QString::fromUtf8(c.heading)), QString::fromUtf8(c.name)) << c.heading;
    }
}

TEST(MegaListboxExport, XmlDocumentPassesXmllint) {
    auto l = ExportList();
    const QDomDocument doc = l->AsXML();
    ASSERT_FALSE(doc.isNull());
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("results"));
    const QDomNodeList headers = root.elementsByTagName(QStringLiteral("header"));
    ASSERT_EQ(headers.size(), kHeadings.size());
    // The header text loses its space but keeps its capitals, while the row elements use the
    // lower-case name.
    EXPECT_EQ(headers.at(1).toElement().text(), QStringLiteral("FoundURL"));
    const QDomNodeList results = root.elementsByTagName(QStringLiteral("result"));
    ASSERT_EQ(results.size(), kRows.size());
    const QDomElement first = results.at(0).toElement();
    EXPECT_EQ(first.firstChildElement(QStringLiteral("foundurl")).text(), kRows[0][1]);
    // This cell is empty in row 0, yet its element must exist; a missing one would have an empty
    // tag name.
    EXPECT_EQ(first.firstChildElement(QStringLiteral("_2nd")).tagName(), QStringLiteral("_2nd"));

    const QString path = WriteFile(QStringLiteral("export.xml"), QString::fromUtf8(doc.toByteArray()));
    QByteArray out, err;
    // xmllint fails on text that is not well formed. XML 1.0 does not allow the bell character in
    // the last row, so it must not reach the file as it is.
    const int rc = qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")), {QStringLiteral("--noout"), path},
                                      &out, &err);
    EXPECT_EQ(rc, 0) << err.constData();

    auto empty = MakeList(2);
    const QDomDocument none = empty->AsXML();
    EXPECT_EQ(none.documentElement().childNodes().size(), 2); // the two headers only
}

TEST(MegaListboxExport, AddRowToXMLNestsRowsUnderTheOwnersParent) {
    auto l = MakeList(2);
    l->SetHeading(0, QStringLiteral("Keyword"));
    l->SetHeading(1, QStringLiteral("Rank"));
    AddRows(*l, {"Group A|", "one|1", "two|2", "Group B|", "three|3"});
    int calls = 0;
    // The callback runs once per row, and parent is a reference that keeps its value between
    // calls. A Group row makes itself the parent, and the rows after it are added beneath it until
    // the next Group row.
    l->OnAddRowToXML = [&](int row, QDomElement& root, QDomDocument& doc, QDomElement& parent) {
        ++calls;
        if (row == 0) {
            EXPECT_TRUE(parent.isNull());
        }
        if (!l->Cell(row, 0).startsWith(QLatin1String("Group"))) {
            if (parent.isNull()) {
                return false;
            }
            QDomElement result = doc.createElement(QStringLiteral("result"));
            result.appendChild(doc.createTextNode(l->Cell(row, 0)));
            parent.appendChild(result);
            return true;
        }
        parent = doc.createElement(QStringLiteral("group"));
        QDomElement name = doc.createElement(QStringLiteral("name"));
        name.appendChild(doc.createTextNode(l->Cell(row, 0)));
        parent.appendChild(name);
        root.appendChild(parent);
        return true;
    };
    const QDomDocument doc = l->AsXML();
    // Checked before the second export below, which runs the callback again and raises the count.
    EXPECT_EQ(calls, 5);
    const QDomNodeList groups = doc.documentElement().elementsByTagName(QStringLiteral("group"));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).toElement().elementsByTagName(QStringLiteral("result")).size(), 2);
    EXPECT_EQ(groups.at(1).toElement().elementsByTagName(QStringLiteral("result")).size(), 1);
    l->AsXML(); // the next export starts with no parent again
}

TEST(MegaListboxExport, ColumnArraysAndCheckedRows) {
    auto l = MakeList(2);
    AddRows(*l, {"a|1", "b|2", "c|3", "d|4"});
    l->SetCellTag(1, 1, QStringLiteral("tag"));
    l->SetCellState(0, 0, ListBox::CheckedStateChecked);
    l->SetCellState(1, 0, ListBox::CheckedStateIndeterminate);
    l->SetCellState(3, 0, ListBox::CheckedStateChecked);
    EXPECT_EQ(l->GetColumnAsArray(1), (QStringList{"1", "2", "3", "4"}));
    const QVariantList tags = l->GetColumnTagsAsArray(1);
    ASSERT_EQ(tags.size(), 4);
    EXPECT_FALSE(tags[0].isValid());
    EXPECT_EQ(tags[1].toString(), QStringLiteral("tag"));
    // The check state is read from column 0 and the text from column 1: rows 0 and 3 give 1 and 4.
    EXPECT_EQ(l->GetCheckedRowsAsText(1), (QStringList{"1", "4"})); // the mixed row does not count
    auto empty = MakeList(2);
    EXPECT_TRUE(empty->GetColumnAsArray(5).isEmpty());
}

TEST(MegaListboxExport, ClipboardCopyAndPasteOfAColumn) {
    auto l = MakeList(2);
    AddRows(*l, {"a|1", "b|2"});
    l->CopyColumnToClipboard(0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb"));
    auto target = MakeList(2);
    target->PastClipboardtoColumn(1); // copied lines come back as rows
    // Only column 1 is filled, so each row starts with an empty cell and a tab; rows are joined by
    // a carriage return.
    EXPECT_EQ(target->Cell(-1, -1), QStringLiteral("\ta\r\tb"));

    struct Case {
        const char* clipboard;
        int column;
        QStringList rows;
    };
    const Case cases[] = {
        {"x\r\ny\rz\n", 0, {"x", "y", "z", ""}}, // every kind of line end; a last, empty row
        {"p\n\nq", 0, {"p", "", "q"}},
        {"", 0, {}},
        {"x", 2, {}}, // past the last column
        {"x", -1, {}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so pasted rows do not add up.
        auto t = MakeList(2);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        t->PastClipboardtoColumn(c.column);
        // Column 0 is read even when the paste aimed elsewhere: a refused column must add no rows,
        // not even empty ones.
        EXPECT_EQ(t->GetColumnAsArray(0), c.rows) << c.clipboard;
    }
}

TEST(MegaListboxExport, ColumnPictureIsDrawnFromTheWindow) {
    QWidget window;
    window.resize(300, 300);
    QWidget banner(&window);
    banner.setGeometry(0, 0, 300, 20);
    banner.setAutoFillBackground(true);
    QPalette p = banner.palette();
    p.setColor(QPalette::Window, QColor(0xFF0000));
    banner.setPalette(p);
    // Allocated with new because the window, as its parent, deletes it.
    auto* list = new TestListbox;
    list->setParent(&window);
    list->setGeometry(0, 20, 300, 200);
    list->SetColumnCount(2);
    list->SetColumnWidths(QStringLiteral("100,*"));
    list->SetDefaultRowHeight(24);
    list->UseAlternateRows = true;
    list->EvenColor = 0x00FF00;
    list->AddRow(QStringList{"", ""});
    window.show();
    QApplication::sendPostedEvents();

    // The second argument adds 20 pixels above the list, where the banner lies: 20 + 200 gives the
    // height of 220. Column 1 gets the 200 pixels left after column 0.
    const PicturePtr pic = list->GetColumnAsPicture(1, 20);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), 200);
    EXPECT_EQ(pic->Height(), 220);
    const QImage img = pic->Image();
    EXPECT_EQ(img.pixelColor(50, 10).rgb(), QColor(0xFF0000).rgb());  // the window above the list
    // y 30 is 10 pixels below the top of the list, inside the 24 pixel high row 0, which takes
    // EvenColor.
    EXPECT_EQ(img.pixelColor(150, 30).rgb(), QColor(0x00FF00).rgb()); // row 0 of column 1
}
