/*
 * Renders reports from a small rank database and reads the results back, partly as objects of the
 * PDF model and partly through tools such as pdftotext and qpdf run on the written file. MakeDB
 * fills the database and hands it to the session, Section and Row describe a part of the report,
 * Input gathers the rest, and ReportRenderer or ReportPreview turns this into pages. The database
 * is reached through a global, so a test has to install its own before rendering, and the fixture
 * closes it. Many expected positions are in points from the top left of a page.
 */
#include "reports/ReportRender.h"
#include "FileSizeLimit.h"
#include "Session.h"
#include "TestSupport.h"
#include "charts/cPlotmark.h"
#include "db/DBGlobals.h"
#include "db/FilterCondition.h"
#include "db/RankDB.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFGroup.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFStyledText.h"
#include "pdf/PDFText.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableValues.h"
#include "reports/ReportUpdater.h"
#include "runtime/Dialogs.h"
#include "runtime/StyledText.h"
#include "runtime/Thread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRectF>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace ReportRendering;

namespace {

// --- a small rank database --------------------------------------------------

struct FixtureDB {
    qint64 urlId = 0;
    // In the order they were added: keywordIds[k] has the text prefix + k and rank k + 1 in each
    // of its checks.
    QList<qint64> keywordIds;
    // The first two engines by id. Element 0 is also the default engine of the reports made by
    // Input.
    QList<qint64> engineIds;
    QList<Date> dates; // newest first
};

// The fixed time of day makes the same day give the same SQLDateTime text when a check is stored
// and when a query is checked for it.
Date At(int day) {
    return Date(2026, 3, day, 10, 15, 0);
}

// A website with `keywords` keywords, each checked in two engines on two
// dates; rank i+1, change alternating +3, -2, 0 and empty.
FixtureDB MakeDB(qvtest::Session& session, int keywords, const QString& keywordPrefix = QStringLiteral("keyword")) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    auto owned = std::make_unique<RankDB>();
    owned->NewDB(QStringLiteral("Ostrelle"), qvtest::Home());
    // The session becomes the owner and `owned` is empty from here on, so the database is reached
    // through DBGlobals::MyDB() below.
    session.UseRankDB(std::move(owned));
    RankDB* db = DBGlobals::MyDB();
    FixtureDB f;
    f.urlId = db->AddURL(QStringLiteral("http://www.example.com/"));
    QStringList names;
    db->GetSearchEngines(names, f.engineIds, QString(), QStringLiteral("id"));
    // Two engines and two dates give four rows in checks for each keyword, a number the later
    // tests count on. mid also copes with a shorter list.
    f.engineIds = f.engineIds.mid(0, 2);
    f.dates = {At(9), At(2)};
    // Chosen by k % 4: keyword0 and keyword4 get 3, keyword1 and keyword5 get -2, keyword2 gets 0,
    // and keyword3 gets NULL because its text is empty.
    const QStringList changes = {QStringLiteral("3"), QStringLiteral("-2"), QStringLiteral("0"), QString()};
    for (int k = 0; k < keywords; ++k) {
        const qint64 kw = db->AddKeywordForURL(keywordPrefix + QString::number(k), f.urlId);
        f.keywordIds << kw;
        for (const Date& d : f.dates) {
            for (qint64 se : f.engineIds) {
                // The change is stored on its own and is not worked out from the ranks: lastRank -
                // rank is 3 in each row, since they are k + 4 and k + 1, whatever the change says.
                EXPECT_TRUE(db->SQLExecute(
                    QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                   "dateChecked, lastRank, change) VALUES (?,1,?,?,?,?,?,?,?,?)"),
                    {kw, f.urlId, se, k + 1, QStringLiteral("Title %1").arg(k),
                     QStringLiteral("http://www.example.com/page%1.html").arg(k), d.SQLDateTime(), k + 4,
                     changes[k % 4].isEmpty() ? QVariant() : QVariant(changes[k % 4].toInt())}));
            }
        }
    }
    EXPECT_TRUE(db->CommitDB());
    return f;
}

// An empty `where` makes a text section that has no query; the tests of graphs set ShowAsGraph on
// the result afterwards.
FilterDetailsPtr Section(const QString& name, const QString& where, const QString& columns,
                         const QString& groupBy = QString()) {
    auto d = std::make_shared<FilterDetails>();
    d->FIltername = name;
    d->Where = where;
    d->Columns = columns;
    d->GroupBy = groupBy;
    return d;
}

// Built with FilterCondition::Write, because a section's condition is refused unless it follows
// that grammar; SQL written by hand would not do here.
QString RankBelow(int n) {
    FilterCondition::Criteria c;
    c.all = true;
    c.rows << FilterCondition::Criterion{QStringLiteral("rank"), FilterCondition::kNumberLess, QString::number(n)};
    return FilterCondition::Write(c);
}

// A report with no sections, header, footer or logo: just the title page. value(0) gives 0 and
// does not fail if there are no engines.
ReportInput Input(const FixtureDB& f) {
    ReportInput in;
    in.reportTemplate = std::make_shared<ReportTemplate>();
    in.urlId = f.urlId;
    in.dates = f.dates;
    in.defaultEngineId = f.engineIds.value(0);
    in.variables.SetValue(QStringLiteral("(%URL%)"), QStringLiteral("http://www.example.com/"));
    return in;
}

ReportSection Row(FilterDetailsPtr d, int dateIndex = 0) {
    ReportSection s;
    s.title = d->FIltername;
    // The title has to be read from d before this line, since the move leaves d empty.
    s.details = std::move(d);
    s.dateIndex = dateIndex;
    // Mirrors the dates of MakeDB, index 0 being March 9. Any other index gets the text of March
    // 2, also one outside the list, and the renderer prints this text as given.
    s.dateText = QStringLiteral("March %1, 2026").arg(dateIndex == 0 ? 9 : 2);
    return s;
}

std::shared_ptr<StyledText> Styled(const QString& text) {
    auto s = std::make_shared<StyledText>();
    s->SetText(text);
    return s;
}

// pdftotext of one page (1-based), or of the whole file for page 0.
QString PageText(const QString& pdf, int page = 0) {
    const QString tool = qvtest::RequireTool(QStringLiteral("pdftotext"));
    QStringList args;
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    }
    // With -layout, text that stands side by side on the page stays on one line, which the checks
    // of labels and columns need. The last "-" sends the text to standard output instead of a
    // file.
    args << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    QByteArray out;
    EXPECT_EQ(qvtest::RunProgram(tool, args, &out), 0);
    return QString::fromUtf8(out);
}

// Without a page count in the output the answer is -1, which no expected count equals, so an
// unreadable file fails the comparison.
int PageCount(const QString& pdf) {
    QByteArray out;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {pdf}, &out), 0);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// qpdf also ends with a non-zero code when it only has warnings, so 0 means that it had nothing to
// say about the file.
void ExpectQpdfClean(const QString& pdf) {
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("qpdf")), {QStringLiteral("--check"), pdf}, &out, &err),
        0)
        << out.toStdString() << err.toStdString();
}

QString OutPath(const QString& name) {
    return QDir(qvtest::Home()).filePath(name);
}

class ReportRender : public ::testing::Test {
protected:
    // The rank database each test installs (MakeDB) is closed at its end.
    void TearDown() override { session.End(); }
    qvtest::Session session;
};

// --- the whole document -------------------------------------------------------

TEST_F(ReportRender, TitlePageSectionsFurnitureAndVariables) {
    const FixtureDB f = MakeDB(session, 6);
    ReportInput in = Input(f);
    // Set in capitals and used in both letter cases below, as keys are matched without regard to
    // case.
    in.variables.SetValue(QStringLiteral("(%-CLIENT%)"), QStringLiteral("Ostrander Ltd"));
    in.reportTemplate->Properties->SetValue(
        ReportAppearance::kTitle, std::make_shared<TransportableString>(QStringLiteral("Ranks for (%-client%)")));
    in.header = Styled(QStringLiteral("Header of (%URL%)"));
    in.footer = Styled(QStringLiteral("Footer for (%-CLIENT%)"));
    in.useHeader = true;
    in.useFooter = true;
    auto text = Section(QStringLiteral("Notes on (%URL%)"), QString(), QString());
    text->Description = QStringLiteral("A short note on (%URL%) for (%-client%).\nSame (%-CLIENT%)(%-CLIENT%) twice.");
    // Four rows but only three pages of content, because the third row has no details. The last
    // one has date index 1 and so reads the check of March 2.
    in.sections << Row(text)
                << Row(Section(QStringLiteral("Top ranks"), RankBelow(100), QStringLiteral("keyword,rank,change")))
                << ReportSection{QStringLiteral("not a section"), {}, 0, nullptr}
                << Row(Section(QStringLiteral("Older check"), RankBelow(3), QStringLiteral("keyword,foundurl,rank")),
                       1);

    ReportRenderer renderer(in);
    const QString pdf = OutPath(QStringLiteral("report.pdf"));
    const RenderResult r = renderer.RenderTo(pdf);
    ASSERT_EQ(r.outcome, RenderResult::Written) << r.message.toStdString();
    ExpectQpdfClean(pdf);
    // Title page and one page per section; the row without a section adds none.
    ASSERT_EQ(PageCount(pdf), 4);
    // The header and the footer take their room from the 722 points that a page has without them,
    // as the next test shows.
    EXPECT_EQ(renderer.VisiblePageHeight() < 722, true);

    const QString title = PageText(pdf, 1);
    EXPECT_TRUE(title.contains(QStringLiteral("Ranks for Ostrander Ltd"))) << title.toStdString();
    EXPECT_TRUE(title.contains(QStringLiteral("Website:")));
    EXPECT_TRUE(title.contains(QStringLiteral("http://www.example.com/")));
    // The title page has neither header nor footer, though both are switched on.
    EXPECT_FALSE(title.contains(QStringLiteral("Header of")));
    EXPECT_FALSE(title.contains(QStringLiteral("Footer for")));

    for (int page = 2; page <= 4; ++page) {
        const QString t = PageText(pdf, page);
        EXPECT_TRUE(t.contains(QStringLiteral("Header of http://www.example.com/"))) << page << t.toStdString();
        // The footer takes the variables as the header does: the variables
        // window promises them replaced in every text of a report.
        EXPECT_TRUE(t.contains(QStringLiteral("Footer for Ostrander Ltd"))) << page;
        // The title page is not numbered, so page 2 of the file carries a 1. The number may be the
        // last word of the page text or stand between other words, depending on how pdftotext
        // orders the lines.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\s)%1\\s*$").arg(page - 1)).match(t.trimmed()).hasMatch() ||
                    t.contains(QRegularExpression(QStringLiteral("\\s%1\\s").arg(page - 1))))
            << page;
        // No opening mark of a placeholder may be left on the page, whatever its name.
        EXPECT_FALSE(t.contains(QStringLiteral("(%"))) << page;
    }
    EXPECT_TRUE(PageText(pdf, 2).contains(QStringLiteral("Notes on http://www.example.com/")));
    // Text sections take the variables as titles do: every placeholder, any letter case, one pass.
    const QString notes = PageText(pdf, 2);
    EXPECT_TRUE(notes.contains(QStringLiteral("A short note on http://www.example.com/ for Ostrander Ltd.")))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Same Ostrander LtdOstrander Ltd twice."))) << notes.toStdString();
    const QString table = PageText(pdf, 3);
    // "+3" comes from keyword0 and keyword4, "-2" from keyword1 and keyword5: a rise gets its plus
    // sign when it is printed, since the database holds a bare 3.
    for (const char* s : {"Top ranks", "Keyword", "Rank", "Change", "keyword0", "keyword5", "+3", "-2",
                          "Date Checked: March 9, 2026"}) {
        EXPECT_TRUE(table.contains(QString::fromLatin1(s))) << s;
    }
    // keyword2 has a change of 0, which must not be given a sign.
    EXPECT_FALSE(table.contains(QStringLiteral("+0")));
    const QString older = PageText(pdf, 4);
    EXPECT_TRUE(older.contains(QStringLiteral("Date Checked: March 2, 2026")));
    // The condition is rank < 3 and keyword k has rank k + 1, so keyword0 and keyword1 pass and
    // keyword2, with rank 3, is the first one out.
    EXPECT_TRUE(older.contains(QStringLiteral("keyword1")));
    EXPECT_FALSE(older.contains(QStringLiteral("keyword2")));
}

TEST_F(ReportRender, EmptyReportIsTheTitlePageAndSectionsNeverSharePages) {
    const FixtureDB f = MakeDB(session, 2);
    {
        const QString pdf = OutPath(QStringLiteral("empty.pdf"));
        ReportRenderer renderer(Input(f));
        ASSERT_EQ(renderer.RenderTo(pdf).outcome, RenderResult::Written);
        EXPECT_EQ(PageCount(pdf), 1);
        // The full height of a page, when no header or footer takes any of it.
        EXPECT_EQ(renderer.VisiblePageHeight(), 722);
    }
    // A filter that matches nothing still keeps its title page; two text
    // sections take a page each.
    ReportInput in = Input(f);
    // No rank is below 0, so the query runs and finds nothing. The section still has to show its
    // title on a page of its own.
    in.sections << Row(Section(QStringLiteral("Nothing"), RankBelow(0), QStringLiteral("keyword,rank")))
                << Row(Section(QStringLiteral("First text"), QString(), QString()))
                << Row(Section(QStringLiteral("Second text"), QString(), QString()));
    const QString pdf = OutPath(QStringLiteral("sections.pdf"));
    ASSERT_EQ(ReportRenderer(in).RenderTo(pdf).outcome, RenderResult::Written);
    // The title page and one page for each of the three sections, although all three would fit on
    // one.
    ASSERT_EQ(PageCount(pdf), 4);
    EXPECT_TRUE(PageText(pdf, 2).contains(QStringLiteral("Nothing")));
    EXPECT_TRUE(PageText(pdf, 3).contains(QStringLiteral("First text")));
    EXPECT_FALSE(PageText(pdf, 3).contains(QStringLiteral("Second text")));
}

TEST_F(ReportRender, LongDescriptionIsCutToTheRoomOfEachPage) {
    const FixtureDB f = MakeDB(session, 1);
    ReportInput in = Input(f);
    in.header = Styled(QStringLiteral("A header\nof two lines"));
    in.useHeader = true;
    in.footer = Styled(QStringLiteral("A footer"));
    in.useFooter = true;
    auto text = Section(QStringLiteral("Long"), QString(), QString());
    // Each line names its number, so a line lost or repeated where the text is cut can be told
    // from its neighbours.
    QStringList lines;
    for (int i = 1; i <= 150; ++i) {
        lines << QStringLiteral("Line %1 of the description").arg(i);
    }
    text->Description = lines.join(QLatin1Char('\n'));
    text->FontSize = 12;
    in.sections << Row(text);
    ReportRenderer renderer(in);
    // The pages are checked as objects, without writing a file: positions and heights can be read
    // exactly, which pdftotext would not give.
    std::unique_ptr<PDFDocument> doc = renderer.BuildDocument();
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->PageCount(), 4);
    const int usable = renderer.VisiblePageHeight();
    int last = 0;
    // Starts at 1 because page 0 is the title page.
    for (int p = 1; p < doc->PageCount(); ++p) {
        const auto page = doc->Page(p);
        for (int i = 0; i < page->Count(); ++i) {
            auto t = std::dynamic_pointer_cast<PDFText>(page->Item(i));
            // Passes over the other items of the page, such as the header, the footer and the
            // section's title, which do not start with "Line ".
            if (!t || !t->Text.startsWith(QStringLiteral("Line "))) {
                continue;
            }
            const double bottom = t->CalculateVisibleTop() + t->CalculateHeight();
            // Within the usable area below the header: never into the footer.
            EXPECT_LE(bottom, 772 - 40 - 5) << "page " << p;
            const QStringList own = t->Text.split(QLatin1Char('\n'));
            EXPECT_EQ(own.first(), lines[last]) << "page " << p;
            last += int(own.size());
        }
    }
    // Together with the check of each first line this shows that the pieces add up to the whole
    // description.
    EXPECT_EQ(last, 150);
    EXPECT_GT(usable, 0);
}

TEST_F(ReportRender, HostileInputStillGivesACleanFile) {
    const FixtureDB f = MakeDB(session, 3, QStringLiteral("x"));
    RankDB* db = DBGlobals::MyDB();
    // A 100,000-character address without a blank, and text in several scripts.
    ASSERT_TRUE(
        db->SQLExecute(QStringLiteral("UPDATE checks SET foundurl=? WHERE rowid IN (SELECT rowid FROM checks LIMIT 1)"),
                       {QStringLiteral("http://example.com/") + QString(100000, QLatin1Char('a'))}));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("UPDATE keywords SET keyword=? WHERE id=?"),
                               {QStringLiteral("Größe 東京 مرحبا"), f.keywordIds[1]}));
    // The changed rows are committed before the report reads them.
    ASSERT_TRUE(db->CommitDB());
    // A logo file that is no picture.
    const QString logo = OutPath(QStringLiteral("logo.png"));
    QFile bad(logo);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A file with a picture's name and no picture in it: the logo has to be left out without
    // failing the report.
    bad.write(QByteArray(4096, '\x7f'));
    bad.close();
    ReportInput in = Input(f);
    in.reportTemplate->Properties->SetValue(ReportAppearance::kLogo, std::make_shared<TransportableFolderItem>(logo));
    auto d = Section(QStringLiteral("Hostile"), RankBelow(100), QStringLiteral("keyword,foundurl,rank"));
    // One width far too large, one negative and one that is no number. ColumnWidths has to turn
    // them into widths the table can be drawn with.
    d->ColumnWidths = QStringLiteral("99999,-5,abc");
    in.sections << Row(d);
    const QString pdf = OutPath(QStringLiteral("hostile.pdf"));
    const RenderResult r = ReportRenderer(in).RenderTo(pdf);
    ASSERT_EQ(r.outcome, RenderResult::Written) << r.message.toStdString();
    ExpectQpdfClean(pdf);
    // The tool's clean answer alone would also be given for an empty page, so the text is looked
    // for as well.
    EXPECT_TRUE(PageText(pdf).contains(QStringLiteral("Größe"))) << PageText(pdf).toStdString();
}

TEST_F(ReportRender, FailuresAreReportedNeverSilent) {
    const FixtureDB f = MakeDB(session, 1);
    // A failed write comes back to the caller with its words; the renderer
    // itself shows nothing (the window that asked does).
    Dialogs::ClearMessageLog();
    // The folder does not exist and the renderer does not create it.
    const QString pdf = OutPath(QStringLiteral("no/such/folder/report.pdf"));
    const RenderResult r = ReportRenderer(Input(f)).RenderTo(pdf);
    EXPECT_EQ(r.outcome, RenderResult::Failed);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // The result carries the whole failure packed into one text; FromText splits it into the
    // headline and the explanation again.
    const Failures::Failure written = Failures::FromText(r.message);
    EXPECT_EQ(written.message, QStringLiteral("An error occurred while saving the PDF"));
    EXPECT_TRUE(written.explanation.contains(QStringLiteral("Could not save the PDF to ") + pdf));

    // A section whose stored condition is not the filter grammar is refused
    // (and shown), and the statement it carries never runs.
    Dialogs::ClearMessageLog();
    ReportInput in = Input(f);
    in.sections << Row(
        Section(QStringLiteral("Evil"), QStringLiteral("1=1); DELETE FROM checks; --"), QStringLiteral("keyword")));
    const QString ok = OutPath(QStringLiteral("evil.pdf"));
    // A refused section does not fail the report: the outcome is Written, and the refusal shows
    // only in the message log.
    EXPECT_EQ(ReportRenderer(in).RenderTo(ok).outcome, RenderResult::Written);
    EXPECT_FALSE(Dialogs::MessageLog().isEmpty());
    auto rs = DBGlobals::MyDB()->SQLSelect(QStringLiteral("SELECT count(*) AS n FROM checks"));
    ASSERT_TRUE(rs);
    // One keyword in two engines on two dates makes four rows; they are all still there, so the
    // DELETE in the condition did not run.
    EXPECT_EQ(rs->Field(QStringLiteral("n")).IntegerValue(), 4);

    // A full disk: the export fails with its message and the file that was
    // there stays as it was.
    const QString existing = OutPath(QStringLiteral("existing.pdf"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Known content at the target path, to see afterwards whether the failed export touched it.
    old.write("the previous export");
    old.close();
    Dialogs::ClearMessageLog();
    RenderResult onFullDisk;
    {
        // The limit makes writes beyond 2048 bytes fail, as on a full disk. The block ends it
        // before the file is opened again and before the later parts of the test write anything.
        qvtest::FileSizeLimit full(2048);
        onFullDisk = ReportRenderer(in).RenderTo(existing);
        EXPECT_EQ(onFullDisk.outcome, RenderResult::Failed);
    }
    EXPECT_EQ(Failures::FromText(onFullDisk.message).message, QStringLiteral("An error occurred while saving the PDF"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // This only holds if the export replaces the old file after the new one is complete; writing
    // straight into it would have cut it short.
    EXPECT_EQ(old.readAll(), QByteArray("the previous export"));
    old.close();

    // A database that lost its results table: the section's query fails and
    // says so; the report is still made.
    ASSERT_TRUE(DBGlobals::MyDB()->SQLExecute(QStringLiteral("DROP TABLE checks")));
    // From here on the database has no checks, so this part has to stay the last one in the test.
    ASSERT_TRUE(DBGlobals::MyDB()->CommitDB());
    Dialogs::ClearMessageLog();
    ReportInput damaged = Input(f);
    damaged.sections << Row(Section(QStringLiteral("Gone"), RankBelow(10), QStringLiteral("keyword")));
    const QString after = OutPath(QStringLiteral("damaged.pdf"));
    EXPECT_EQ(ReportRenderer(damaged).RenderTo(after).outcome, RenderResult::Written);
    EXPECT_FALSE(Dialogs::MessageLog().isEmpty());
    // The title of the section is printed even though its query failed, so the page is there to
    // show which section is missing its data.
    EXPECT_TRUE(PageText(after, 2).contains(QStringLiteral("Gone")));
}

TEST_F(ReportRender, TitlePageLogoPlacementAndScaling) {
    const FixtureDB f = MakeDB(session, 1);
    // The size of the logo, then where it must stand, how wide it is drawn and where the title
    // text below it starts.
    struct Case {
        int width, height;
        double left, top, shownWidth, titleTop;
    };
    // A logo at its own size is centred on x = 285; a logo wider than the
    // page is scaled down to 550 points, keeping its shape.
    for (const Case& c : {Case{200, 100, 185, 50, 200, 190}, Case{1100, 200, 10, 50, 550, 190}}) {
        ReportInput in = Input(f);
        // The first logo is 200 wide, so its left edge is 285 - 100 = 185. The second is halved
        // from 1100 x 200 to 550 x 100 and starts at 285 - 275 = 10. Both are drawn 100 high, so
        // the title stands at 50 + 100 + 40 = 190 in both cases.
        in.defaultPic = Picture::Create(c.width, c.height, 32);
        ReportRenderer renderer(in);
        std::unique_ptr<PDFDocument> doc = renderer.BuildDocument();
        ASSERT_TRUE(doc);
        const auto title = doc->Page(0);
        // The title page begins with the logo and the title in this order, and both are found by
        // index. An item put in front of them moves the numbers.
        auto image = std::dynamic_pointer_cast<PDFPictureImage>(title->Item(0));
        ASSERT_TRUE(image) << c.width;
        EXPECT_EQ(image->Left(), c.left) << c.width;
        EXPECT_EQ(image->Top(), c.top) << c.width;
        EXPECT_EQ(image->GetWidth(), c.shownWidth) << c.width;
        auto text = std::dynamic_pointer_cast<PDFText>(title->Item(1));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Top, c.titleTop) << c.width;
        // The template has no title property, so the default title is used.
        EXPECT_EQ(text->Text, ReportAppearance::DefaultTitle());
    }
}

TEST_F(ReportRender, AStopAfterASectionWritesNothingAndMissingFontsAreReplaced) {
    const FixtureDB f = MakeDB(session, 3);
    ReportInput in = Input(f);
    for (int i = 0; i < 5; ++i) {
        in.sections << Row(Section(QStringLiteral("S%1").arg(i), QString(), QString()));
    }
    ReportRenderer renderer(in);
    int asked = 0;
    // Answers yes on the second question, so the rendering stops after two of the five sections.
    renderer.StopRequested = [&] { return ++asked >= 2; };
    const QString pdf = OutPath(QStringLiteral("stopped.pdf"));
    EXPECT_EQ(renderer.RenderTo(pdf).outcome, RenderResult::Stopped);
    EXPECT_EQ(asked, 2); // read after each section: sections 3 to 5 were not built
    // A stopped rendering leaves no file, not even one with the pages that were finished.
    EXPECT_FALSE(QFile::exists(pdf));

    // Fonts this machine does not have (a template made elsewhere) are set
    // in Arial instead of failing the report.
    auto odd = Section(QStringLiteral("Odd font"), QString(), QString());
    odd->Description = QStringLiteral("Described in an odd font");
    odd->Font = QStringLiteral("Qqzx Nonexistent Family 9");
    // Replaces the five sections. The renderer made below is a new one without StopRequested, so
    // it runs to the end.
    in.sections = {Row(odd)};
    StyledText header;
    // The header names a missing font in a style run, the section in its Font field: two separate
    // ways into the document, and both need the replacement.
    header.AppendStyleRun(StyleRun{QStringLiteral("Odd header"), QStringLiteral("Qqzx Other Family"), 14});
    in.header = std::make_shared<StyledText>(header);
    in.useHeader = true;
    const RenderResult r = ReportRenderer(in).RenderTo(pdf);
    ASSERT_EQ(r.outcome, RenderResult::Written) << r.message.toStdString();
    ExpectQpdfClean(pdf);
    EXPECT_TRUE(PageText(pdf).contains(QStringLiteral("Described in an odd font")));
    EXPECT_TRUE(PageText(pdf).contains(QStringLiteral("Odd header")));
}

// --- the section query ----------------------------------------------------------

TEST_F(ReportRender, SectionQueryChecksItsPiecesAndBindsValues) {
    const FixtureDB f = MakeDB(session, 1);
    const ReportInput in = Input(f);
    // hasQuery tells a section with a condition from a text section; valid says whether that
    // condition and the other pieces were accepted.
    struct Case {
        const char* name;
        QString where;
        QString columns;
        QString group;
        bool hasQuery;
        bool valid;
    };
    // A condition of blanks counts as none. The condition, the columns and the group are checked
    // separately, so each gets a row with text outside its grammar or vocabulary. Such a section
    // still has hasQuery set, which lets the caller tell a refused query from a text section.
    const QList<Case> cases = {
        {"text section", QString(), QStringLiteral("keyword"), QString(), false, false},
        {"blank condition", QStringLiteral("   "), QStringLiteral("keyword"), QString(), false, false},
        {"plain", RankBelow(10), QStringLiteral("keyword,rank"), QStringLiteral("name"), true, true},
        {"no group", RankBelow(10), QStringLiteral("keyword,rank"), QString(), true, true},
        {"condition outside the grammar", QStringLiteral("rank<10 OR 1=1"), QStringLiteral("keyword"), QString(), true,
         false},
        {"injected condition", QStringLiteral("1=1) UNION SELECT url FROM urls --"), QStringLiteral("keyword"),
         QString(), true, false},
        {"column outside the vocabulary", RankBelow(10), QStringLiteral("keyword,parsecode"), QString(), true, false},
        {"column with SQL", RankBelow(10), QStringLiteral("keyword,(SELECT url FROM urls)"), QString(), true, false},
        {"group outside the vocabulary", RankBelow(10), QStringLiteral("keyword"), QStringLiteral("1;DROP TABLE urls"),
         true, false},
    };
    for (const Case& c : cases) {
        ReportSection s = Row(Section(QStringLiteral("q"), c.where, c.columns, c.group));
        const SectionQuery q = GetSQLForFilter(s, in);
        EXPECT_EQ(q.hasQuery, c.hasQuery) << c.name;
        // A query can be run only if it exists and carries no error; c.valid stands for both
        // together.
        EXPECT_EQ(q.hasQuery && q.error.isEmpty(), c.valid) << c.name << " " << q.error.toStdString();
        if (c.valid) {
            // The date and the website travel as parameters. The date must not appear in the
            // statement's text as well, which the third check makes sure of.
            EXPECT_TRUE(q.params.contains(f.dates[0].SQLDateTime())) << c.name;
            EXPECT_TRUE(q.params.contains(f.urlId)) << c.name;
            EXPECT_FALSE(q.sql.contains(f.dates[0].SQLDateTime())) << c.name;
            // Running the statement shows that the database accepts it with just these parameters.
            auto rs = DBGlobals::MyDB()->SQLSelect(q.sql, q.params);
            EXPECT_TRUE(rs) << c.name;
        }
    }
    // All results: "found" is selected, only-found is dropped, ties sort by keyword id.
    auto all = Section(QStringLiteral("all"), RankBelow(10), QStringLiteral("keyword,rank"), QStringLiteral("name"));
    all->ShowAllResults = true;
    // The stored list has junk in it: a word, an empty entry and the same id twice. arg fills both
    // places marked %1 with the id of the first keyword.
    all->selectedGraphKeywords = QStringLiteral("%1,x,,%1").arg(f.keywordIds[0]);
    const SectionQuery q = GetSQLForFilter(Row(all), in);
    EXPECT_TRUE(q.sql.contains(QStringLiteral(",found FROM")));
    // Without this condition the query also returns checks in which nothing was found, and the
    // extra "found" column tells the two kinds apart.
    EXPECT_FALSE(q.sql.contains(QStringLiteral("Found=1"), Qt::CaseInsensitive));
    EXPECT_TRUE(q.sql.endsWith(QStringLiteral(",keywordid")));
    // "found" is selected for the renderer's own use and does not become a column of the table.
    EXPECT_EQ(q.columns, QStringList({QStringLiteral("keyword"), QStringLiteral("rank")}));
    // The chosen keywords are bound (as one array of ids), never written into the text.
    EXPECT_TRUE(std::any_of(q.params.cbegin(), q.params.cend(), [&](const QVariant& p) {
        // Each parameter is tried as JSON; those that are plain numbers or dates do not parse as
        // an array and are passed over.
        const QJsonDocument ids = QJsonDocument::fromJson(p.toString().toUtf8());
        return ids.isArray() && ids.array().contains(QJsonValue(f.keywordIds[0]));
    })) << q.sql.toStdString();
    // A list of ids in the text would hold the id followed by a comma.
    EXPECT_FALSE(q.sql.contains(QString::number(f.keywordIds[0]) + QLatin1Char(',')));
    // A date index outside the dates reads the newest check.
    ReportSection outside = Row(Section(QStringLiteral("d"), RankBelow(10), QStringLiteral("keyword")), 7);
    // Index 7 lies outside the two dates, and the newest, dates[0], takes its place.
    EXPECT_TRUE(GetSQLForFilter(outside, in).params.contains(f.dates[0].SQLDateTime()));
}

// --- result tables ----------------------------------------------------------------

TEST(ReportTables, ColumnWidths) {
    struct Case {
        const char* columns;
        const char* stored;
        QList<int> widths;
    };
    // The width to share is 550. Fixed columns are taken off first and the others split the rest:
    // with rank at 40, 510 / 3 gives 170 each. Three open columns get 550 / 3 = 183, the remainder
    // is dropped. A stored entry replaces the width of its own column only and the others are not
    // worked out again, so "100,0,50" gives 100, 183, 50. A stored 0 or a word means automatic,
    // and 99999 is cut to 550.
    const QList<Case> cases = {
        {"keyword,foundurl,rank,title", "", {170, 170, 40, 170}},
        {"keyword,rank,change,lastrank,foundurl", "", {190, 40, 60, 70, 190}},
        {"keyword,foundurl,title", "100,0,50", {100, 183, 50}},
        {"rank,change", "", {40, 60}},
        {"bogus", "", {550}},
        {"keyword,foundurl,title", "100", {100, 183, 183}}, // no stored entry: automatic
        {"keyword,title", "abc,99999", {275, 550}},         // junk and oversized entries
        {"localSETraffic,trafficChange,lastTraffic,keyword", "", {70, 100, 85, 295}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnWidths(QString::fromLatin1(c.columns).split(QLatin1Char(',')), QString::fromLatin1(c.stored)),
                  c.widths)
            << c.columns << " / " << c.stored;
    }
}

TEST(ReportTables, PreWrapInsertsBlanksLinearly) {
    const QString url = QStringLiteral("http://www.example.com/a/very/long/address/without/any/blank/in/it.html");
    // 100 is the width to fit and 10 the font size. The address has no blank of its own, so a
    // table cell could not break it.
    const QString wrapped = PreWrap(url, 100, QStringLiteral("Arial"), 10, false);
    EXPECT_GT(wrapped.count(QLatin1Char(' ')), 2);
    // Taking the blanks out again gives the address back: the function adds blanks and changes
    // nothing else.
    EXPECT_EQ(QString(wrapped).remove(QLatin1Char(' ')), url);
    PDFText measure(QString(), QStringLiteral("Arial"), 10, 0, 0);
    measure.Width = 0;
    // Each piece between two blanks is measured alone, in the same font and size, because a piece
    // is what has to fit on a line.
    for (const QString& piece : wrapped.split(QLatin1Char(' '))) {
        measure.Text = piece;
        EXPECT_LT(measure.CalculateActualWidth(), 101) << piece.toStdString();
    }
    // Text that fits already comes back unchanged.
    EXPECT_EQ(PreWrap(QStringLiteral("short"), 100, QStringLiteral("Arial"), 10, false), QStringLiteral("short"));
}

TEST_F(ReportRender, LongTableIsCutIntoPagesWithGroupsKeptTogether) {
    const FixtureDB f = MakeDB(session, 120);
    ReportInput in = Input(f);
    ReportSection s = Row(
        Section(QStringLiteral("All"), RankBelow(1000), QStringLiteral("keyword,rank,change"), QStringLiteral("name")));
    const int pageHeight = 722;
    // 60 is where the first table starts on its page, below the section's title. The later tables
    // start at 10 on pages of their own, which the loop below counts with.
    const ResultTables r = GetPDFDataForFilter(s, in, 60, pageHeight);
    ASSERT_FALSE(r.noQuery);
    ASSERT_GE(r.tables.size(), 3u);
    int dataRows = 0;
    int subHeaders = 0;
    for (size_t k = 0; k < r.tables.size(); ++k) {
        const auto& t = r.tables[k];
        const int start = k == 0 ? 60 : 10;
        // The table must end above the bottom of the page from wherever it starts.
        EXPECT_LT(start + int(t->GetHeight()), pageHeight) << k;
        ASSERT_EQ(t->ColumnCount(), 3);
        // The keyword column takes what the fixed ones leave: 550 - 40 for the rank - 60 for the
        // change.
        EXPECT_EQ(t->ColumnWidth(0), 450);
        // Only the first table has the column headings as row 0; on the later ones row 0 is
        // already a data row or a sub-header.
        for (int row = k == 0 ? 1 : 0; row < t->RowCount(); ++row) {
            // A sub-header row holds a rectangle per column plus the group text in column 0.
            const bool sub = t->Cell(row, 1)->Count() == 1;
            if (sub) {
                ++subHeaders;
                // A sub-header as the last row would be parted from the rows it announces, so it
                // has to move to the next table with them.
                EXPECT_LT(row, t->RowCount() - 1) << "a sub-header ends table " << k;
            } else {
                ++dataRows;
            }
        }
        // The last row of a table has a border only where the whole result ends. A table that goes
        // on to the next page has none there.
        EXPECT_EQ(t->RowBorder.back() == nullptr, k + 1 < r.tables.size()) << k;
    }
    EXPECT_EQ(dataRows, 240); // 120 keywords in two engines
    // One per engine, as the rows are grouped by engine name. There are at least three tables, so
    // a group that runs on to another page does not get its sub-header again.
    EXPECT_EQ(subHeaders, 2);

    // Rows are measured afresh: a tall row does not make the next one taller.
    ASSERT_TRUE(DBGlobals::MyDB()->SQLExecute(QStringLiteral("UPDATE keywords SET keyword=? WHERE id=?"),
                                              {QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x y z "
                                                              "a b c d e f g h i j k l m n o p q r s t u v w x y z "
                                                              "a b c d e f g h i j k l m n o p q r s t u v w x y z"),
                                               f.keywordIds[0]}));
    ASSERT_TRUE(DBGlobals::MyDB()->CommitDB());
    ReportSection narrow = s;
    // Copying a section copies only the pointer to its details. Without details of its own the
    // narrow width would also change `s`, which is used again below.
    narrow.details = std::make_shared<FilterDetails>(*s.details);
    // At a width of 80 the 78 letters and the blanks between them need several lines.
    narrow.details->ColumnWidths = QStringLiteral("80,40,60");
    const ResultTables tall = GetPDFDataForFilter(narrow, in, 60, pageHeight);
    ASSERT_FALSE(tall.tables.empty());
    const auto& t0 = tall.tables[0];
    // Row 0 header, row 1 sub-header, row 2 the tall keyword, row 3 the next.
    EXPECT_GT(t0->RowHeight(2), 40);
    EXPECT_LT(t0->RowHeight(3), 30);

    // A stop request empties the result.
    int calls = 0;
    // The question is asked again and again during the work, so with 240 rows the 151st call comes
    // somewhere in the middle. The tables finished by then have to be thrown away.
    const ResultTables stopped = GetPDFDataForFilter(s, in, 60, pageHeight, [&] { return ++calls > 150; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.tables.empty());
}

TEST_F(ReportRender, TableColoursComeFromTheTemplate) {
    const FixtureDB f = MakeDB(session, 40);
    ReportInput in = Input(f);
    // Seven different colours, so two that were swapped cannot pass for each other.
    const QList<std::pair<QString, uint32_t>> colours = {
        {ReportAppearance::kTableHeader, 0x112233}, {ReportAppearance::kTableHeaderText, 0x223344},
        {ReportAppearance::kSubHeader, 0x334455},   {ReportAppearance::kSubHeaderText, 0x445566},
        {ReportAppearance::kTableRow, 0x556677},    {ReportAppearance::kTableRowEven, 0x667788},
        {ReportAppearance::kRowText, 0x778899},
    };
    for (const auto& [key, rgb] : colours) {
        // Unpacks red, green and blue from the number: 0x112233 gives 0x11, 0x22 and 0x33.
        // FillColor gives them back packed in the same order, so the literals can be compared
        // directly.
        in.reportTemplate->Properties->SetValue(
            key, std::make_shared<TransportableColor>(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)));
    }
    ReportSection s =
        Row(Section(QStringLiteral("c"), RankBelow(1000), QStringLiteral("keyword,rank"), QStringLiteral("name")));
    const ResultTables r = GetPDFDataForFilter(s, in, 60, 722);
    // A second table is needed for the last check, hence the 40 keywords.
    ASSERT_GE(r.tables.size(), 2u);
    // Item 0 of a cell is its background. In column 0 of a heading or data row the text is item 2,
    // and in a data row the bar lies between them as item 1. A sub-header has no bar and its text
    // is item 1.
    auto item = [](const std::shared_ptr<PDFTable>& t, int row, int column, int index) {
        return t->Cell(row, column)->Item(index);
    };
    const auto& first = r.tables[0];
    EXPECT_EQ(std::dynamic_pointer_cast<PDFRectangle>(item(first, 0, 0, 0))->FillColor(), 0x112233u);
    EXPECT_EQ(std::dynamic_pointer_cast<PDFText>(item(first, 0, 0, 2))->FillColor(), 0x223344u);
    // Row 1: the group's sub-header, with a white line above it.
    EXPECT_EQ(std::dynamic_pointer_cast<PDFRectangle>(item(first, 1, 1, 0))->FillColor(), 0x334455u);
    EXPECT_EQ(std::dynamic_pointer_cast<PDFText>(item(first, 1, 0, 1))->FillColor(), 0x445566u);
    // ASSERT, because a row without a line has a null pointer here, as row 2 shows below.
    ASSERT_TRUE(first->RowBorder[1]);
    EXPECT_EQ(first->RowBorder[1]->StrokeColor(), 0xFFFFFFu);
    // Data rows alternate by their index in their own table; column 0 has the bar.
    EXPECT_EQ(std::dynamic_pointer_cast<PDFRectangle>(item(first, 2, 1, 0))->FillColor(), 0x556677u);
    // The row index counts the heading and the sub-header too: row 2 is even and takes the plain
    // row colour, row 3 is odd and takes the other one.
    EXPECT_EQ(std::dynamic_pointer_cast<PDFRectangle>(item(first, 3, 1, 0))->FillColor(), 0x667788u);
    // The bar has the colour of the sub-header, not one of its own.
    EXPECT_EQ(std::dynamic_pointer_cast<PDFRectangle>(item(first, 2, 0, 1))->FillColor(), 0x334455u);
    EXPECT_EQ(std::dynamic_pointer_cast<PDFText>(item(first, 2, 0, 2))->FillColor(), 0x778899u);
    EXPECT_FALSE(first->RowBorder[2]);
    // The second table has no heading, so its first data row is row 0 and the alternation starts
    // afresh with the plain row colour.
    EXPECT_EQ(std::dynamic_pointer_cast<PDFRectangle>(item(r.tables[1], 0, 1, 0))->FillColor(), 0x556677u);
}

// --- variables and styled text ----------------------------------------------------

TEST(ReportVariablesReplace, OnePassLeftToRight) {
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> vars;
        QString text;
        QString expected;
    };
    const auto url = std::pair{QStringLiteral("(%URL%)"), QStringLiteral("http://a.example/")};
    // The text is read once from left to right and what was put in is not looked at again. With A
    // standing for "(%-B%)" and B for "b", the text "A B" becomes "(%-B%) b", whichever key was
    // set first. A repeated replace over the whole text would give "b b" for one of the two
    // orders, and would not end for a value that contains its own key. Where two keys match at one
    // place, the longer one wins.
    const QList<Case> cases = {
        {"letter case", {url}, QStringLiteral("Site: (%url%)."), QStringLiteral("Site: http://a.example/.")},
        {"unknown kept", {url}, QStringLiteral("(%NOPE%) (%URL%)"), QStringLiteral("(%NOPE%) http://a.example/")},
        {"value holds its own key",
         {{QStringLiteral("(%-A%)"), QStringLiteral("x(%-A%)y")}},
         QStringLiteral("(%-A%)(%-A%)"),
         QStringLiteral("x(%-A%)yx(%-A%)y")},
        {"empty value removes",
         {{QStringLiteral("(%-E%)"), QString()}},
         QStringLiteral("a(%-E%)b"),
         QStringLiteral("ab")},
        {"inserted keys are not rescanned, whatever the order",
         {{QStringLiteral("(%-A%)"), QStringLiteral("(%-B%)")}, {QStringLiteral("(%-B%)"), QStringLiteral("b")}},
         QStringLiteral("(%-A%) (%-B%)"),
         QStringLiteral("(%-B%) b")},
        {"the same, keys the other way",
         {{QStringLiteral("(%-B%)"), QStringLiteral("b")}, {QStringLiteral("(%-A%)"), QStringLiteral("(%-B%)")}},
         QStringLiteral("(%-A%) (%-B%)"),
         QStringLiteral("(%-B%) b")},
        {"longest key at one place",
         {{QStringLiteral("(%-A"), QStringLiteral("short")}, {QStringLiteral("(%-AB%)"), QStringLiteral("long")}},
         QStringLiteral("(%-AB%)"),
         QStringLiteral("long")},
    };
    for (const Case& c : cases) {
        VariableDictionary vars;
        for (const auto& [k, v] : c.vars) {
            vars.SetValue(k, v);
        }
        EXPECT_EQ(ReplaceVariables(c.text, vars), c.expected) << c.name;
        StyledText styled;
        styled.SetText(c.text);
        // The styled overload runs through the same cases, so the two cannot drift apart in their
        // rules.
        EXPECT_EQ(ReplaceVariables(styled, vars).Text().trimmed(), c.expected) << c.name << " (styled)";
    }
}

TEST(ReportVariablesReplace, StyledValueTakesThePlaceholderStyle) {
    VariableDictionary vars;
    vars.SetValue(QStringLiteral("(%TODAY%)"), QStringLiteral("March 9"));
    StyledText text;
    text.AppendStyleRun(StyleRun{QStringLiteral("Date "), QStringLiteral("Arial"), 12});
    // The placeholder is a run of its own and the only bold one, so the style of the inserted text
    // shows where it was taken from.
    StyleRun bold{QStringLiteral("(%today%)"), QStringLiteral("Arial"), 12};
    bold.Bold = true;
    text.AppendStyleRun(bold);
    text.AppendStyleRun(StyleRun{QStringLiteral(" end"), QStringLiteral("Arial"), 12});
    const StyledText out = ReplaceVariables(text, vars);
    EXPECT_EQ(out.Text().trimmed(), QStringLiteral("Date March 9 end"));
    bool found = false;
    for (const StyleRun& run : out.StyleRuns()) {
        if (run.Text.contains(QStringLiteral("March 9"))) {
            found = true;
            EXPECT_TRUE(run.Bold);
            // The value stays a separate run: joined with a neighbour it would carry "Date " or "
            // end" along, and its bold face with it.
            EXPECT_EQ(run.Text, QStringLiteral("March 9"));
        }
    }
    EXPECT_TRUE(found);
    // Text without any runs gives empty text and does not fail.
    EXPECT_TRUE(ReplaceVariables(StyledText(), vars).Text().isEmpty());
}

TEST(ReportVariablesReplace, FixStyleRuns) {
    PDFStyledText box(0, 0);
    for (const auto& [font, size] :
         {std::pair{QString(), 12.0}, std::pair{QStringLiteral("Times"), 0.0}, std::pair{QStringLiteral("Times"), 0.5},
          std::pair{QStringLiteral("Times"), 1.0}}) {
        auto run = std::make_shared<PDFStyleRun>(QStringLiteral("x"), QStringLiteral("Times"), size);
        // The run is made with a usable font and changed afterwards, so the missing font reaches
        // FixStyleRuns just as it is.
        run->Font = font;
        box.AppendStyleRun(run);
    }
    FixStyleRuns(box);
    // An empty font name becomes Arial. A size below 1 becomes 11, as the runs with 0 and 0.5
    // show, while exactly 1 is still accepted and kept.
    EXPECT_EQ(box.StyleRun(0)->Font, QStringLiteral("Arial"));
    EXPECT_EQ(box.StyleRun(1)->Size, 11);
    EXPECT_EQ(box.StyleRun(2)->Size, 11);
    EXPECT_EQ(box.StyleRun(3)->Size, 1);
}

// --- the preview pipeline -----------------------------------------------------------

class ReportPreviewTest : public ReportRender {
protected:
    // Sixty keywords and three sections make a rendering long enough to be caught while it runs.
    // The delays are set short, so the waits of the tests stay short as well.
    void SetUp() override {
        Thread::SetTimeSliceMs(0); // every yield switches, so edits land mid-rendering
        f = MakeDB(session, 60);
        input = Input(f);
        for (int i = 0; i < 3; ++i) {
            input.sections << Row(Section(QStringLiteral("Section %1").arg(i), RankBelow(1000),
                                          QStringLiteral("keyword,foundurl,rank,change")));
        }
        // Returns a copy of the input, so a test can change `input` while a rendering works on the
        // earlier state. The section details are shared pointers and are not copied with it.
        preview.Snapshot = [this] { return input; };
        preview.OnShowFile = [this](const QString& path) { shown << path; };
        preview.OnSetUnsaved = [this] { ++unsaved; };
        preview.RestartDelayMs = 50;
        preview.ShowDelayMs = 1;
    }
    // The order matters: the preview is closed first, because its rendering reads the database
    // that ReportRender::TearDown closes. The time slice is a static setting and would stay at 0
    // for the tests after this one.
    void TearDown() override {
        preview.Close();
        Thread::SetTimeSliceMs(10);
        ReportRender::TearDown();
    }
    // Both have to be asked: between a stopped rendering and its restart nothing is being
    // rendered, but the work is not done.
    bool Idle() { return !preview.IsRendering() && !preview.RestartPending(); }

    FixtureDB f;
    ReportInput input;
    ReportPreview preview;
    QStringList shown;
    int unsaved = 0;
};

TEST_F(ReportPreviewTest, TenEditsDuringARenderingGiveOneRestart) {
    // Covers the first update only: the counter is still 0 after it, and the ten later updates
    // each count.
    preview.DontSetSaved = true;
    preview.UpdateReport();
    EXPECT_EQ(unsaved, 0);
    // The edits have to arrive while a rendering is under way, so the test waits until the first
    // one has started and then checks that it is still running.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return preview.RenderCount() == 1; }));
    ASSERT_TRUE(preview.IsRendering());
    // The same pointer is compared after the edits: they leave the running updater in place and
    // only mark it to stop. It may be used there because nothing has waited in between, so the
    // updater has had no chance to finish.
    ReportUpdater* first = preview.ThreadUpdater();
    for (int i = 0; i < 10; ++i) {
        preview.UpdateReport();
    }
    EXPECT_EQ(preview.ThreadUpdater(), first);
    EXPECT_TRUE(first->StopAndReCreate);
    EXPECT_EQ(unsaved, 10);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Idle() && shown.size() == 1; }));
    // Twice the restart delay of 50 ms. A second restart, had one been scheduled, would show up
    // within this time.
    qvtest::Pump(100);
    // The stopped rendering wrote nothing; exactly one restart followed.
    EXPECT_EQ(preview.RenderCount(), 2);
    EXPECT_EQ(shown.size(), 1);
    // The stopped rendering has left no file next to the one shown.
    EXPECT_EQ(QDir(QFileInfo(shown[0]).absolutePath()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(preview.IsCurrent());
    ExpectQpdfClean(shown[0]);
}

TEST_F(ReportPreviewTest, ANewPreviewReplacesTheOldFileAndPublishUsesACurrentOne) {
    preview.UpdateReport();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Idle() && shown.size() == 1; }));
    const QString firstFile = shown[0];
    const int firstPages = PageCount(firstFile);
    // valueOr({}) turns a failed publishing into an empty path, which then differs from the file
    // expected.
    EXPECT_EQ(preview.PublishFile().valueOr({}), firstFile); // current: no new rendering
    EXPECT_EQ(preview.RenderCount(), 1);
    // Changes the input without telling the preview; the call of UpdateReport after it makes the
    // shown file stale.
    input.sections.removeLast();
    preview.UpdateReport();
    // Stale while the edit is rendering: publishing renders afresh.
    const QString published = preview.PublishFile().valueOr({});
    ASSERT_FALSE(published.isEmpty());
    EXPECT_NE(published, firstFile);
    // The first file has the title page and three equal sections, so (firstPages - 1) / 3 is the
    // length of one. With 10 pages, a section has 3 and 7 must remain.
    EXPECT_EQ(PageCount(published), firstPages - (firstPages - 1) / 3); // three equal sections
    // The update made before publishing still runs its course, so the test waits for it before it
    // looks at the files left on the disk.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Idle() && shown.size() >= 3; }));
    EXPECT_FALSE(QFile::exists(firstFile));
    EXPECT_TRUE(QFile::exists(preview.LastTempFile()));
    // Each new preview removes the one before it, so the folder holds just the newest file.
    EXPECT_EQ(QDir(QFileInfo(preview.LastTempFile()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST_F(ReportPreviewTest, AGraphSectionRendersOnThePreviewThread) {
    auto graph = Section(QStringLiteral("Graph"), RankBelow(100), QStringLiteral("keyword"));
    graph->ShowAsGraph = true;
    // Two of the 60 keywords are drawn; the ids are joined by a comma as in a stored section.
    graph->selectedGraphKeywords = QStringLiteral("%1,%2").arg(f.keywordIds[0]).arg(f.keywordIds[1]);
    input.sections = {Row(graph)};
    input.header = Styled(QStringLiteral("Header (%URL%)"));
    input.useHeader = true;
    preview.UpdateReport();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Idle() && shown.size() == 1; }));
    ExpectQpdfClean(shown[0]);
    // The title page and the graph. The graph is made while the time slice is 0, so other threads
    // get their turn in the middle of the drawing.
    EXPECT_EQ(PageCount(shown[0]), 2);
    EXPECT_TRUE(PageText(shown[0], 2).contains(QStringLiteral("keyword0")));
}

TEST_F(ReportPreviewTest, ExportIgnoresThePreviewsStopFlag) {
    preview.UpdateReport();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return preview.RenderCount() == 1; }));
    // Sets the mark that an edit would set, on the rendering that is running now. The export must
    // not take it for its own and come back as Stopped.
    preview.ThreadUpdater()->StopAndReCreate = true;
    const QString out = OutPath(QStringLiteral("Website Rank Report.pdf"));
    const RenderResult r = preview.Export(out);
    ASSERT_EQ(r.outcome, RenderResult::Written);
    ExpectQpdfClean(out);
    EXPECT_EQ(PageCount(out), r.pageCount);
    // The title page and at least one page for each of the three sections, so nothing was cut
    // short.
    EXPECT_GE(r.pageCount, 4);
    // The exported file is shown too, but a little later, hence the wait.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return shown.contains(out); }));
}

TEST_F(ReportPreviewTest, ClosingCancelsARunningRenderingAndRemovesItsFiles) {
    preview.UpdateReport();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Idle() && shown.size() == 1; }));
    // Remembered now, since the folder should be gone once the preview is closed.
    const QString folder = QFileInfo(shown[0]).absolutePath();
    // The second rendering is the one to be caught running; the first has given the folder and a
    // file to clean up.
    preview.UpdateReport();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return preview.RenderCount() == 2; }));
    // Closed as soon as the rendering runs: a report this small is written
    // within a few milliseconds.
    ASSERT_TRUE(preview.IsRendering());
    preview.Close();
    EXPECT_FALSE(preview.IsRendering());
    EXPECT_FALSE(QDir(folder).exists());
    // Gives anything still scheduled by the closed preview the time to run. The file of the
    // cancelled rendering must not be shown after all.
    qvtest::Pump(100);
    EXPECT_EQ(shown.size(), 1);
    preview.UpdateReport(); // a closed preview starts nothing
    EXPECT_FALSE(preview.IsRendering());
}

// --- graph sections -------------------------------------------------------------------

TEST_F(ReportRender, GraphSectionIsVectorWithItsLabelsAsTextAndItsLegend) {
    const FixtureDB f = MakeDB(session, 4);
    ReportInput in = Input(f);
    auto graph = Section(QStringLiteral("Graph of ranks"), RankBelow(100), QStringLiteral("keyword"));
    graph->ShowAsGraph = true;
    graph->GraphFirstDate = QStringLiteral("Max Results");
    // Only the first two of the four keywords, so that keyword2 can be used to show that the
    // others stay out.
    graph->selectedGraphKeywords = QStringLiteral("%1,%2").arg(f.keywordIds[0]).arg(f.keywordIds[1]);
    in.sections << Row(graph) << Row(Section(QStringLiteral("After"), QString(), QString()));
    const QString pdf = OutPath(QStringLiteral("graph.pdf"));
    ASSERT_EQ(ReportRenderer(in).RenderTo(pdf).outcome, RenderResult::Written);
    ExpectQpdfClean(pdf);
    EXPECT_EQ(PageCount(pdf), 3);
    // No picture: the graph is drawn with the page's own operators.
    QByteArray out;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfimages")), {QStringLiteral("-list"), pdf}, &out), 0);
    // pdfimages -list prints two lines of headings and then one line for each picture, so nothing
    // may be left after the first two.
    EXPECT_TRUE(QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2).isEmpty())
        << out.toStdString();
    const QString svg = OutPath(QStringLiteral("graph.svg"));
    // Page 2 is the graph. As SVG its lines are countable <path> elements, and a pasted picture
    // would show as <image>.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftocairo")),
                                 {QStringLiteral("-svg"), QStringLiteral("-f"), QStringLiteral("2"),
                                  QStringLiteral("-l"), QStringLiteral("2"), pdf, svg}),
              0);
    QFile drawn(svg);
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
    const QByteArray paths = drawn.readAll();
    EXPECT_GT(paths.count("<path"), 20) << "grid, series, marks and the legend's dots";
    EXPECT_FALSE(paths.contains("<image"));

    // The labels and the ranks are text, beside the legend.
    const QString page = PageText(pdf, 2);
    EXPECT_TRUE(page.contains(QStringLiteral("Graph of ranks")));
    EXPECT_TRUE(page.contains(QStringLiteral("Rank")));
    EXPECT_TRUE(page.contains(QStringLiteral("Date")));
    // A 1 standing by itself is a label of the rank axis; the digit inside "keyword1" does not
    // match because of the blanks asked for on both sides.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("\\s1\\s")))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("keyword0")));
    EXPECT_TRUE(page.contains(QStringLiteral("keyword1")));
    EXPECT_FALSE(page.contains(QStringLiteral("keyword2")));
    // The legend's address is read whole, on the line under its keyword.
    EXPECT_TRUE(page.contains(
        QRegularExpression(QStringLiteral("keyword0\\s*\\n\\s*http://www\\.example\\.com/page0\\.html\\s"))))
        << page.toStdString();
    // The section took the window's engine and keeps it.
    EXPECT_EQ(graph->GraphSearchEngineId, f.engineIds[0]);

    // At 300 dpi the graph's lines are smooth: the series' colour meets the
    // paper through blended pixels, as only drawn (not pasted) lines give.
    const QString png = OutPath(QStringLiteral("graph300"));
    // -singlefile keeps the page number out of the name, so the picture is found as graph300.png.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftoppm")),
                                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                  QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                                  QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage sheet(png + QStringLiteral(".png"));
    ASSERT_FALSE(sheet.isNull());
    QHash<QRgb, int> colours;
    // Pixels per point: 300 dots to the inch over 72 points to the inch, about 4.17. The loop
    // covers y from 60 to 440 points, where the graph stands, and x from 30 to the edge of the
    // page or the picture, whichever comes first.
    const double k = 300.0 / 72.0;
    for (int y = int(60 * k); y < int(440 * k); ++y) {
        for (int x = int(30 * k); x < std::min(sheet.width(), int(612 * k)); ++x) {
            // The alpha byte is masked out, so only different colours are counted.
            ++colours[sheet.pixel(x, y) & 0xFFFFFF];
        }
    }
    EXPECT_GT(colours.size(), 200) << "anti-aliased edges give many in-between colours";
}

// Two websites tracking the same keywords, as a consultant and a client's
// rival have them. Our website's "blue widgets" was found at two of its pages
// (the shop page at the newest check); the rival's at its home page.
struct SharedKeywords {
    FixtureDB ours;
    qint64 rivalId = 0;
    // The two websites each have a keyword of the same text but with an id of its own, since a
    // keyword belongs to one website. Telling them apart is what the legend is tested for.
    qint64 ourBlue = 0;
    qint64 rivalBlue = 0;
};

SharedKeywords TwoWebsitesSharingAKeyword(qvtest::Session& session) {
    SharedKeywords w;
    // No keywords from MakeDB: only the website, the engines and the dates are wanted here.
    w.ours = MakeDB(session, 0);
    RankDB* db = DBGlobals::MyDB();
    w.rivalId = db->AddURL(QStringLiteral("http://www.rival-widgets.example/"));
    w.ourBlue = db->AddKeywordForURL(QStringLiteral("blue widgets"), w.ours.urlId);
    const qint64 ourCheap = db->AddKeywordForURL(QStringLiteral("cheap widgets"), w.ours.urlId);
    w.rivalBlue = db->AddKeywordForURL(QStringLiteral("blue widgets"), w.rivalId);
    w.ours.keywordIds = {w.ourBlue, ourCheap};
    // All the checks are made in the first engine, which is also the default engine of the report,
    // so the graphs find them.
    const qint64 se = w.ours.engineIds[0];
    struct Found {
        qint64 keyword, url;
        int rank;
        QString address;
        Date day;
    };
    // Only "blue widgets" of our website changes its address between the two dates. Its legend
    // entry must therefore show the one of March 9, the shop page, and not the first one stored.
    const QList<Found> checks = {
        {w.ourBlue, w.ours.urlId, 4, QStringLiteral("http://www.acme-widgets.example/blue.html"), At(2)},
        {w.ourBlue, w.ours.urlId, 2, QStringLiteral("http://www.acme-widgets.example/shop/"), At(9)},
        {ourCheap, w.ours.urlId, 7, QStringLiteral("http://www.acme-widgets.example/cheap.html"), At(2)},
        {ourCheap, w.ours.urlId, 6, QStringLiteral("http://www.acme-widgets.example/cheap.html"), At(9)},
        {w.rivalBlue, w.rivalId, 1, QStringLiteral("http://www.rival-widgets.example/"), At(2)},
        {w.rivalBlue, w.rivalId, 3, QStringLiteral("http://www.rival-widgets.example/"), At(9)},
    };
    for (const Found& c : checks) {
        EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, title, "
                                                  "foundurl, dateChecked) VALUES (?,1,?,?,?,'',?,?)"),
                                   {c.keyword, c.url, se, c.rank, c.address, c.day.SQLDateTime()}));
    }
    EXPECT_TRUE(db->CommitDB());
    return w;
}

// The legend entries pdftotext reads on a page, each "keyword -> address":
// a keyword's line, then the address on the lines under it up to the blank
// line or the next keyword that ends the entry (a long address wraps after
// its '/' or '-').
QStringList LegendEntries(const QString& page, const QStringList& keywords) {
    QStringList entries;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line counts as a keyword only if nothing else stands on it, so a keyword inside a
        // longer text does not start an entry.
        if (!keywords.contains(lines[i].trimmed())) {
            continue;
        }
        QString address;
        // The loop also stops at the next keyword, because two entries may follow each other
        // without a blank line between them.
        for (qsizetype k = i + 1;
             k < lines.size() && !lines[k].trimmed().isEmpty() && !keywords.contains(lines[k].trimmed()); ++k) {
            // Joined without a blank: a wrapped address is cut after a character it keeps, so the
            // pieces simply follow each other.
            address += lines[k].trimmed();
        }
        entries << lines[i].trimmed() + QStringLiteral(" -> ") + address;
    }
    return entries;
}

TEST_F(ReportRender, EveryLegendEntryNamesItsKeywordAndTheAddressFound) {
    Preferences::SetBooleanValue(QStringLiteral("One_Result"), true);
    const SharedKeywords w = TwoWebsitesSharingAKeyword(session);
    ReportInput in = Input(w.ours);
    // No keywords are chosen for this graph, and its legend must show both keywords of the
    // website. The second graph names its websites and its keywords.
    auto ours = Section(QStringLiteral("Our ranks"), QString(), QString());
    ours->ShowAsGraph = true;
    ours->GraphFirstDate = QStringLiteral("Max Results");
    auto rivals = Section(QStringLiteral("Against the rival"), QString(), QString());
    rivals->ShowAsGraph = true;
    rivals->GraphWebsiteIds = QStringLiteral("%1,%2").arg(w.ours.urlId).arg(w.rivalId);
    rivals->selectedGraphKeywords = QStringLiteral("%1,%2").arg(w.ourBlue).arg(w.rivalBlue);
    in.sections << Row(ours) << Row(rivals);
    const QString pdf = OutPath(QStringLiteral("shared-keywords.pdf"));
    const RenderResult r = ReportRenderer(in).RenderTo(pdf);
    ASSERT_EQ(r.outcome, RenderResult::Written) << r.message.toStdString();
    ASSERT_EQ(PageCount(pdf), 3);

    // Read as "keyword -> address | ..." so a failure shows the page's words.
    auto legend = [](const QString& page) {
        // Passes both keyword texts, so that an entry for "cheap widgets" in the second graph
        // would be seen as well and break the comparison.
        return LegendEntries(page, {QStringLiteral("blue widgets"), QStringLiteral("cheap widgets")})
            .join(QStringLiteral(" | "))
            .toStdString();
    };
    // Our own graph: each keyword over the address of its newest check,
    // also for the curve that met two of our pages.
    const QString own = PageText(pdf, 2);
    EXPECT_EQ(legend(own), "blue widgets -> http://www.acme-widgets.example/shop/ | "
                           "cheap widgets -> http://www.acme-widgets.example/cheap.html")
        << own.toStdString();
    // The competitor graph: the shared keyword twice, told apart by address.
    const QString against = PageText(pdf, 3);
    EXPECT_EQ(legend(against), "blue widgets -> http://www.acme-widgets.example/shop/ | "
                               "blue widgets -> http://www.rival-widgets.example/")
        << against.toStdString();
}

// The lines pdftotext -bbox-layout reads on one page (1-based), each with its
// words joined by blanks and its box in points from the page's top-left.
struct ReadLine {
    QString text;
    QRectF box;
};

QList<ReadLine> BoxedLines(const QString& pdf, int page) {
    QByteArray out;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")),
                                 {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")},
                                 &out),
              0);
    QList<ReadLine> lines;
    QXmlStreamReader xml(out);
    QStringList words;
    QRectF box;
    auto boxOf = [](const QXmlStreamAttributes& a) {
        return QRectF(QPointF(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble()),
                      QPointF(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble()));
    };
    // atEnd is also true after a reading error, so broken output ends the loop with the lines read
    // so far.
    while (!xml.atEnd()) {
        xml.readNext();
        // A line's box stands on its own opening tag and its words come after it, so the box is
        // kept until the closing tag, where the entry is put together.
        if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            words.clear();
            box = boxOf(xml.attributes());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("word")) {
            // readElementText moves on to the end of the word. The closing tags that the loop
            // still sees and acts on are those of the lines.
            words << xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("line")) {
            lines << ReadLine{words.join(QLatin1Char(' ')), box};
        }
    }
    return lines;
}

TEST_F(ReportRender, ALegendAddressBreaksOnlyWhereTheLineIsFull) {
    FixtureDB f = MakeDB(session, 0);
    RankDB* db = DBGlobals::MyDB();
    // An address the page has room for, and one far wider than the page with
    // a hyphen early on.
    const QString fits = QStringLiteral("http://www.acme-widgets.test/page-10.html");
    const QString wide = QStringLiteral("http://www.acme-widgets.test/catalogue/stainless-steel-fittings/"
                                        "industrial-grade-flanges/pipe-fittings-for-heavy-duty-use/"
                                        "threaded-and-welded-connectors/page-10.html");
    const qint64 shortOne = db->AddKeywordForURL(QStringLiteral("widgets"), f.urlId);
    const qint64 longOne = db->AddKeywordForURL(QStringLiteral("steel fittings"), f.urlId);
    // Both dates get the same rank and the same address, so which check is the newest plays no
    // part in this test.
    for (const auto& [keyword, address] : {std::pair{shortOne, fits}, std::pair{longOne, wide}}) {
        for (const Date& d : f.dates) {
            EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, "
                                                      "title, foundurl, dateChecked) VALUES (?,1,?,?,3,'',?,?)"),
                                       {keyword, f.urlId, f.engineIds[0], address, d.SQLDateTime()}));
        }
    }
    ASSERT_TRUE(db->CommitDB());
    ReportInput in = Input(f);
    auto graph = Section(QStringLiteral("Our ranks"), QString(), QString());
    graph->ShowAsGraph = true;
    graph->GraphFirstDate = QStringLiteral("Max Results");
    in.sections << Row(graph);
    const QString pdf = OutPath(QStringLiteral("legend-addresses.pdf"));
    const RenderResult r = ReportRenderer(in).RenderTo(pdf);
    ASSERT_EQ(r.outcome, RenderResult::Written) << r.message.toStdString();

    const QList<ReadLine> lines = BoxedLines(pdf, 2);
    QStringList read;
    for (const ReadLine& l : lines) {
        // Same index as in `lines`: the position of a keyword found in this list is used to look
        // up its box.
        read << l.text;
    }
    const std::string page = read.join(QStringLiteral("\n")).toStdString();
    // The lines of an entry under its keyword: on down at the keyword's left,
    // up to the next keyword.
    auto under = [&](const QString& keyword) {
        QList<ReadLine> found;
        // Looks for a line that is exactly the keyword, so the "widgets" inside the addresses does
        // not match. If there is none, `at` is -1 and the loop below does not start.
        const qsizetype at = read.indexOf(keyword);
        for (qsizetype i = at + 1; at >= 0 && i < lines.size(); ++i) {
            const ReadLine& l = lines[i];
            // Three things end an entry: the next keyword, a line whose left edge is more than a
            // point away and so belongs to something else, and a line higher than the one before
            // it, where the reading order has moved to another column.
            if (l.text == QLatin1String("widgets") || l.text == QLatin1String("steel fittings") ||
                std::abs(l.box.left() - lines[at].box.left()) > 1 || l.box.top() < lines[i - 1].box.top()) {
                break;
            }
            found << l;
        }
        return found;
    };
    const QList<ReadLine> first = under(QStringLiteral("widgets"));
    ASSERT_EQ(first.size(), 1) << "one line for an address that fits:\n" << page;
    EXPECT_EQ(first[0].text, fits);

    const QList<ReadLine> second = under(QStringLiteral("steel fittings"));
    ASSERT_FALSE(second.isEmpty()) << page;
    QString whole;
    for (qsizetype i = 0; i < second.size(); ++i) {
        whole += second[i].text;
        // 612 points is the width of the page.
        EXPECT_LE(second[i].box.right(), 612) << second[i].text.toStdString();
        // Only lines with a successor are cut ones; the last may end with any letter, here the end
        // of ".html".
        if (i + 1 < second.size()) {
            EXPECT_TRUE(QStringLiteral("/?&-").contains(second[i].text.back())) << second[i].text.toStdString();
        }
    }
    // The pieces give the whole address again, so no blank, hyphen or letter was added or lost at
    // the cuts.
    EXPECT_EQ(whole, wide) << page;
    EXPECT_NE(second[0].text, QStringLiteral("http://www.acme-")) << "broken at its first hyphen:\n" << page;
    // Each line as full as the page lets it be: the address is a little under
    // twice the room, so it takes two lines.
    EXPECT_EQ(second.size(), 2) << page;
}

TEST(ReportLegend, EntriesStandOnTheColumnGrid) {
    // Column one from 0 in steps of 30; a later column starts at 5 and goes
    // on at 30, 60; columns are 175 apart.
    struct Case {
        // The room from the top of the legend to its bottom, which decides how many rows a column
        // has.
        int height;
        int curves;
        QList<QPoint> dots;
    };
    // A room of 110 holds the rows at 0, 30, 60 and 90 in the first column; the fifth and sixth
    // entries go to the next column, at x = 5 + 175 = 180, with the rows 5 and 30. In a room of 35
    // the first column takes nothing and each later column takes one entry.
    const QList<Case> cases = {
        {110, 6, {{5, 0}, {5, 30}, {5, 60}, {5, 90}, {180, 5}, {180, 30}}},
        {35, 2, {{180, 5}, {355, 5}}},
        {75, 5, {{5, 0}, {5, 30}, {5, 60}, {180, 5}, {180, 30}}},
    };
    for (const Case& c : cases) {
        cPlotmark chart;
        chart.Open(kGraphWidth, kGraphHeight);
        for (int i = 0; i < c.curves; ++i) {
            chart.AddCurve(QStringLiteral("kw%1 - http://example.com/%1").arg(i));
        }
        const int top = 400;
        auto page = NewPage();
        // No function for a new page is given, so the cases are chosen to fit on one.
        GetLegendPic(chart, page, top, 592, top + c.height, nullptr);
        QList<QPoint> dots;
        for (int i = 0; i < page->Count(); ++i) {
            // An entry is put on the page as its dot and then its label. The check of the label
            // uses the last dot seen and so depends on this order.
            if (auto dot = std::dynamic_pointer_cast<PDFOval>(page->Item(i))) {
                dots << QPoint(int(dot->Left), int(dot->Top) - top);
            } else if (auto text = std::dynamic_pointer_cast<PDFText>(page->Item(i))) {
                const QPoint d = dots.back();
                EXPECT_EQ(QPoint(int(text->Left), int(text->Top) - top), QPoint(d.x() + 15, d.y() + 7));
            }
        }
        EXPECT_EQ(dots, c.dots) << "height " << c.height;
    }
}

TEST(ReportLegend, ColumnsThenPagesAndNeverPastTheBottom) {
    cPlotmark chart;
    chart.Open(kGraphWidth, kGraphHeight);
    for (int i = 0; i < 100; ++i) {
        // Has the separator " - " twice. The first one becomes the line break between keyword and
        // address, the second belongs to the address and has to stay.
        chart.AddCurve(QStringLiteral("keyword %1 - http://example.com/%1 - more").arg(i));
        // One curve of the hundred is hidden, to see that it leaves no gap and no entry.
        chart.Curve.back()->Visible = i != 3;
    }
    auto first = NewPage();
    std::vector<std::shared_ptr<PDFPage>> pages{first};
    const int top = 500;
    const int bottom = 700;
    // Called when the legend needs another page. It hands back the new page and, through the
    // reference, the top at which the legend goes on there: 10 instead of 500.
    auto last = GetLegendPic(chart, first, top, 592, bottom, [&](int& t) {
        pages.push_back(NewPage());
        t = 10;
        return pages.back();
    });
    // The caller gets the page the legend ended on, so that it can go on from there.
    EXPECT_EQ(last, pages.back());
    // A second line wider than 150 points ("http://example.com/42 - more")
    // widens its column instead of wrapping, so every entry takes one row:
    // 21 entries on the first page, 69 on the second, the rest on a third.
    ASSERT_EQ(pages.size(), 3u);
    int entries = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        // Each page has its own upper edge: the legend starts below the graph on the first one and
        // near the top on the others.
        const int pageTop = p == 0 ? top : 10;
        for (int i = 0; i < pages[p]->Count(); ++i) {
            if (auto dot = std::dynamic_pointer_cast<PDFOval>(pages[p]->Item(i))) {
                ++entries;
                const double y = dot->Top;
                EXPECT_GE(y, pageTop);
                EXPECT_LE(y + 10, bottom) << "page " << p; // the dot stays above the bottom
                // The column belonging to the dot, not only the dot itself, has to end before the
                // right edge at 592.
                EXPECT_LE(dot->Left + 170, 592);
            } else if (auto text = std::dynamic_pointer_cast<PDFText>(pages[p]->Item(i))) {
                EXPECT_TRUE(text->Text.contains(QLatin1Char('\r')));
                EXPECT_TRUE(text->Text.endsWith(QStringLiteral(" - more")));
            }
        }
    }
    // 21 on the first page, 69 on the second and 9 on the third.
    EXPECT_EQ(entries, 99); // the invisible curve takes no row
}

TEST(ReportLegend, LongAddressesWrapAtTheirSlashesAndTheEntryGrows) {
    cPlotmark chart;
    chart.Open(kGraphWidth, kGraphHeight);
    // Wider than the page: it cannot stand on one line.
    const QString url = QStringLiteral("http://www.example.com/a-rather-long-folder/and-another/yet-another-folder/"
                                       "of-the-shop/one-more-level/page.html?id=1&x=2&sort=price-ascending&view=grid");
    // The label is cut at " - ", so the keyword takes the first line and the address starts on the
    // second.
    chart.AddCurve(QStringLiteral("short keyword - ") + url);
    chart.AddCurve(QStringLiteral("next - http://example.com/"));
    auto page = NewPage();
    GetLegendPic(chart, page, 100, 592, 700, {});
    std::vector<std::shared_ptr<PDFText>> labels;
    std::vector<std::shared_ptr<PDFOval>> dots;
    for (int i = 0; i < page->Count(); ++i) {
        if (auto text = std::dynamic_pointer_cast<PDFText>(page->Item(i))) {
            labels.push_back(text);
        } else if (auto dot = std::dynamic_pointer_cast<PDFOval>(page->Item(i))) {
            dots.push_back(dot);
        }
    }
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_EQ(dots.size(), 2u);
    const std::vector<QString>& lines = labels[0]->WrappedLines();
    ASSERT_GT(lines.size(), 2u) << "the address takes more than its one line";
    QString address;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The last line is left out of this check, since it ends where the address ends.
        if (i + 1 < lines.size()) {
            const QChar end = lines[i].back();
            EXPECT_TRUE(QStringLiteral("/?&-").contains(end)) << lines[i].toStdString();
        }
        EXPECT_LE(labels[0]->WrappedLineWidths()[i], labels[0]->Width);
        address += lines[i];
    }
    EXPECT_EQ(address, url) << "nothing of it is lost";
    // The next entry starts below the whole of the first.
    EXPECT_GE(dots[1]->Top - dots[0]->Top, 30 + double(lines.size() - 2) * std::floor(labels[0]->LineHeight()));
    // The same rule seen from the text: the top of the second label, as it is drawn, must not
    // reach into the first.
    EXPECT_GE(labels[1]->CalculateVisibleTop(), labels[0]->Top + labels[0]->CalculateHeight() - labels[0]->Ascent());

    // Written, pdftotext reads the address on lines that end at its parts.
    PDFDocument document;
    document.AppendPage(page);
    PDFDocumentWriter writer;
    // The writer is given only the address of the document, which therefore has to live until
    // WriteToFile is done.
    writer.SourceDocument = &document;
    const QString pdf = OutPath(QStringLiteral("legend.pdf"));
    ASSERT_TRUE(writer.WriteToFile(pdf));
    const QString text = PageText(pdf);
    for (size_t i = 1; i < lines.size(); ++i) {
        // The line is escaped because an address contains "?" and ".", which mean something else
        // in a pattern. The line break asked for after it shows that the page is cut at the same
        // places as WrappedLines says.
        EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(lines[i]) + QStringLiteral("\\s*\\n"))))
            << lines[i].toStdString() << " is not a line of\n"
            << text.toStdString();
    }
}

TEST_F(ReportRender, ALongWebsiteAddressWrapsAtItsSlashesOnTheTitlePage) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    auto owned = std::make_unique<RankDB>();
    owned->NewDB(QStringLiteral("Ostrelle"), qvtest::Home());
    session.UseRankDB(std::move(owned));
    const QString url = QStringLiteral("http://www.example-of-a-long-domain.com/with/a/folder/path/that/goes/on/"
                                       "and/on/index.html");
    // Only the website id is filled in, neither the (%URL%) variable nor the dates or the engine,
    // so the address on the title page has to come from the database.
    ReportInput in;
    in.urlId = DBGlobals::MyDB()->AddURL(url);
    const QString pdf = OutPath(QStringLiteral("title.pdf"));
    ASSERT_EQ(ReportRenderer(in).RenderTo(pdf).outcome, RenderResult::Written);
    const QStringList lines = PageText(pdf, 1).split(QLatin1Char('\n'));
    QString joined;
    int wrapped = 0;
    for (const QString& line : lines) {
        // With -layout the label "Website:" stands on the same line as the address, parted by
        // several blanks. The text after the last double blank is the address alone, and a line
        // without one is taken whole.
        const QString t = line.trimmed().section(QStringLiteral("  "), -1).trimmed();
        if (t.startsWith(QStringLiteral("http://")) ||
            (!joined.isEmpty() && !joined.endsWith(QStringLiteral(".html")))) {
            if (!t.isEmpty()) {
                joined += t;
                // Counts the pieces that end with a slash. The address itself ends in ".html", so
                // such a piece is a line that was broken there.
                wrapped += t.endsWith(QLatin1Char('/')) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(joined, url) << PageText(pdf, 1).toStdString();
    EXPECT_GE(wrapped, 1) << "the line breaks after a slash";
}

} // namespace
