// The exported XML: the results table's document written indented exactly as
// an XSLT identity transform with indentation writes it (xsltproc reads the
// same document with that style sheet), well-formed for xmllint, without a
// byte-order mark and with the tree Python's ElementTree expects. The
// characters XML cannot carry are tested in tests/db.

#include "MainFixture.h"
#include "XmlTree.h"

#include "db/XSLsamples.h"
#include "ui/results/ResultsExport.h"
#include "widgets/lists/MegaListbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The identity transform that re-indents the export, lines ended by CR.
const char* const kSheet = "<xsl:stylesheet version=\"1.0\" \r"
                           "                xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r"
                           "\r"
                           "<xsl:output method=\"xml\" encoding=\"UTF-8\" indent=\"yes\" />\r"
                           "\r"
                           "<xsl:template match=\"*\">\r"
                           "   <xsl:copy>\r"
                           "      <xsl:copy-of select=\"@*\" />\r"
                           "      <xsl:apply-templates />\r"
                           "   </xsl:copy>\r"
                           "</xsl:template>\r"
                           "<xsl:template match=\"comment()|processing-instruction()\">\r"
                           "   <xsl:copy />\r"
                           "</xsl:template>\r"
                           "\r"
                           "</xsl:stylesheet>\r"
                           "\r";

// Gives the reference output: the sheet and the document go to files in the test's home folder,
// and whatever xsltproc prints is returned. A value is returned, so the exit code is checked with
// EXPECT; after a failed run the caller still goes on and compares with what was printed.
QByteArray Xsltproc(const QDomDocument& doc) {
    const QString sheet = qvtest::WriteHomeFile(QStringLiteral("clean.xsl"), kSheet);
    // An indent of -1 makes Qt add no whitespace between elements, so all the indentation in the
    // result comes from xsltproc. Whitespace written here would become text nodes and change what
    // the transform indents.
    const QString in = qvtest::WriteHomeFile(QStringLiteral("in.xml"), doc.toByteArray(-1));
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xsltproc")), {sheet, in}, &out, &err), 0)
        << err.constData();
    return out;
}

// A table as the results pane fills it: group rows tagged "<h>" in column 0,
// and the pane's row rule (results into the group above them, or the root).
struct ExportTable {
    MegaListbox list;
    explicit ExportTable(const QStringList& headings) {
        list.SetColumnCount(int(headings.size()));
        list.SetHasHeading(true);
        for (int c = 0; c < headings.size(); ++c) {
            list.SetHeading(c, headings[c]);
        }
        // The callback keeps this, so an ExportTable has to stay where it was constructed: a copy
        // or a move would leave the callback pointing at the old object. The tests build it in
        // place and pass it by reference.
        list.OnAddRowToXML = [this](int row, QDomElement& root, QDomDocument& doc, QDomElement& current) {
            return ResultsExport::AddRowToXML(list, row, root, doc, current);
        };
    }
    // The row is added before it is tagged, because LastIndex() has to name the new row. Without
    // the tag the name would be exported as an ordinary result.
    void Group(const QString& name) {
        list.AddRow(name);
        list.SetCellTag(list.LastIndex(), 0, QStringLiteral("<h>"));
    }
    void Row(const QStringList& cells) { list.AddRow(cells); }
};

// Each case is checked twice. The comparison with xsltproc settles the layout byte for byte, but
// both sides start from the same document, so a wrong document would pass it; the tree written out
// by hand settles the content.
TEST(XmlExport, IndentedAsTheIdentityTransformWritesIt) {
    const QStringList headings = {"Keyword", "Found URL", "Rank"};
    struct Case {
        const char* what;
        std::function<void(ExportTable&)> fill;
        // The expected tree in short form: name[text] for an element with text, name{...} for one
        // with children, and the bare name for an empty one. Headings lose their space, and the
        // cell elements are in lower case too: "Found URL" gives header[FoundURL] and foundurl.
        const char* tree;
    };
    const QList<Case> cases = {
        {"no rows", [](ExportTable&) {}, "results{header[Keyword],header[FoundURL],header[Rank]}"},
        {"rows before the first group and groups after",
         [](ExportTable& t) {
             // No group stands above this row, so its result is a direct child of results, ahead
             // of the first group.
             t.Row({"shoes", "http://a.test/", "3"});
             t.Group(QStringLiteral("Google NL"));
             t.Row({"hats", "http://a.test/h", "12"});
             t.Group(QStringLiteral("Bing NL"));
             // Bing NL is followed at once by another group, so it is exported with its name and
             // no result; the socks row below goes into Yahoo NL.
             t.Group(QStringLiteral("Yahoo NL"));
             // The empty cell still gets its element, shown as a bare foundurl, so each result has
             // the same three children.
             t.Row({"socks", "", "1"});
         },
         "results{header[Keyword],header[FoundURL],header[Rank],result{keyword[shoes],foundurl[http://a.test/],"
         "rank[3]},group{name[Google NL],result{keyword[hats],foundurl[http://a.test/h],rank[12]}},"
         "group{name[Bing NL]},group{name[Yahoo NL],result{keyword[socks],foundurl,rank[1]}}}"},
        {"text that needs escaping and is not ASCII",
         [](ExportTable& t) {
             t.Group(QStringLiteral("A & B <engine>"));
             t.Row({QStringLiteral("\"q\" > 'p' & <b>"), QStringLiteral("http://a.test/?a=1&b=2"),
                    QStringLiteral("Zürich – 東京")});
             // An XML parser turns a literal CR LF into LF, so the tree shows \r\n only if the CR
             // was written as a character reference. The spaces and the tab check that indenting
             // leaves cell text untrimmed.
             t.Row({QStringLiteral("two\r\nlines"), QStringLiteral("  spaced  "), QStringLiteral("\ttab")});
         },
         "results{header[Keyword],header[FoundURL],header[Rank],group{name[A & B <engine>],"
         "result{keyword[\"q\" > 'p' & <b>],foundurl[http://a.test/?a=1&b=2],rank[Zürich – 東京]},"
         "result{keyword[two\r\nlines],foundurl[  spaced  ],rank[\ttab]}}}"},
    };
    for (const Case& c : cases) {
        ExportTable t(headings);
        c.fill(t);
        const QDomDocument doc = t.list.AsXML();
        const QByteArray ours = XSLsamples::xmlclean(doc);
        EXPECT_EQ(ours.toStdString(), Xsltproc(doc).toStdString()) << c.what;
        // Matching from the very first byte also rules out a byte-order mark.
        EXPECT_TRUE(ours.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << c.what;
        EXPECT_EQ(qvtest::ElementTree(ours).toStdString(), c.tree) << c.what;
        const QString file = qvtest::WriteHomeFile(QStringLiteral("check.xml"), ours);
        QByteArray err;
        EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")), {"--noout", file}, nullptr, &err),
                  0)
            << c.what << err.constData();
    }
}

// ---- the Export ExportTable As XML command of the main window ----------------------------

class XmlExportCommand : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        // The rows are stored before the window opens. The UPDATE comes last in the batch because
        // it changes a row inserted just before it, and .arg() applies to that last literal only.
        const qint64 engine = db()->GetSearchEngineIDForName(QStringLiteral("Google NL"));
        // A scraped title with control characters, and text to escape.
        Sql(CheckRow(alpha, kw["red shoes"], engine, 3, "2023-05-01 08:00:00") +
            CheckRow(alpha, kw["blue hats"], engine, 7, "2023-05-01 08:00:00") +
            QStringLiteral("UPDATE checks SET title='Shoes & <socks>' || char(1) || char(11) || ' shop' "
                           "WHERE keywordId=%1;")
                .arg(kw["red shoes"]));
        w = Open();
        Select(w, alpha);
        // The table fills in turns when the machine is slow; the command
        // waits for the whole table.
        ASSERT_TRUE(qvtest::WaitUntil([this] {
            // The menu item's state is refreshed on each turn of the wait, before it is read.
            app->UpdateMenus();
            return MenuBar1::Instance()->FindItem(QStringLiteral("FileExportAsXML"))->Enabled();
        }));
    }
    // Runs the command with the save dialog answered by path (nothing: cancel).
    void Export(const std::optional<QString>& path) {
        // The answer has two levels: nullopt leaves a request of another kind unanswered here,
        // while an engaged optional holding an invalid QVariant is an answer, namely cancel. It
        // has to be installed before the command runs, since the dialog is asked from within it.
        session.AnswerModals([&](const QString& kind, const QVariantMap& request) -> std::optional<QVariant> {
            if (kind == QLatin1String("file-save")) {
                suggested = request.value(QStringLiteral("suggestedName")).toString();
                return path ? QVariant(*path) : QVariant(); // an empty answer cancels
            }
            return std::nullopt;
        });
        EXPECT_TRUE(app->DoMenuCommand(QStringLiteral("FileExportAsXML")));
        // The handler refers to this call's parameter, so it is removed before the function
        // returns.
        session.AnswerModals(nullptr);
    }
    WNDMain* w = nullptr;
    // The file name the save dialog last proposed; it stays empty until a dialog has been asked.
    QString suggested;
};

TEST_F(XmlExportCommand, WritesTheTableAsWellFormedIndentedXml) {
    ASSERT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("FileExportAsXML"))->Enabled());
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("alpha-ranking.xml"));
    Export(path);
    // The proposed name comes from the website's address and differs from the path answered, so
    // the file read next shows that the answer decides where the export goes.
    EXPECT_EQ(suggested, "alpha.test-ranking.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results>\n  <header>"));
    QByteArray err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xmllint")), {"--noout", path}, nullptr, &err), 0)
        << err.constData();
    const QString tree = qvtest::ElementTree(bytes);
    EXPECT_TRUE(tree.contains(QStringLiteral("group{name[Google NL],result{"))) << tree.toStdString();
    // The two control characters stored in the title are dropped and the text around them joins
    // up, while & and the angle brackets come back unchanged from the parser.
    EXPECT_TRUE(tree.contains(QStringLiteral("title[Shoes & <socks> shop]"))) << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("keyword[blue hats]"))) << tree.toStdString();
}

TEST_F(XmlExportCommand, CancelWritesNothingAndAFailedWriteIsReported) {
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("kept.xml"));
    Export(std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
    // A folder that does not exist: the user is told, nothing is left behind.
    messages.clear();
    // Nothing creates the folder "gone", so the file cannot be opened for writing.
    const QString missing = QDir(qvtest::Home()).filePath(QStringLiteral("gone/out.xml"));
    Export(missing);
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_FALSE(messages.isEmpty());
}

TEST_F(XmlExportCommand, DisabledOnTheGraphPage) {
    // Checked first, so that the disabled state below can only come from the switch to the graph.
    EXPECT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("FileExportAsXML"))->Enabled());
    w->_ViewShowGraph_Action();
    app->UpdateMenus();
    EXPECT_FALSE(MenuBar1::Instance()->FindItem(QStringLiteral("FileExportAsXML"))->Enabled());
}

} // namespace
