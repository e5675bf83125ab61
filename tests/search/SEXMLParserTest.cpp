/*
 * Checks how an XML list of search engine definitions is merged into the rank database, and which
 * documents are turned away without a change. Def values are written out as XML by Document, fed
 * to one SEXMLParser through Run or on a thread, and judged by the parser's result fields and by
 * the searchengines table. The parser lives for a whole test, so results of one run can still be
 * there at the next. Tests of refusal compare a text dump of the table taken before and after.
 */
#include "SearchTestSupport.h"

#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Thread.h"
#include "search/SEXMLParser.h"
#include "search/XMLUpdaterStrings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace searchtest;

namespace {

// Holds plain text; encoding and escaping happen in Document. Good and the case tables fill the
// first three fields by position, so their order matters.
struct Def {
    QString name, url, parsecode, country = QStringLiteral("Testland"), type = QStringLiteral("keyword");
    // A null string leaves the Captcha element out, while one that is empty but not null would
    // write an empty element.
    QString captcha = QString(); // written only when set
};

QString B64(const QString& s) {
    return QString::fromLatin1(s.toUtf8().toBase64());
}

// The ampersand has to go first: replaced after "<", it would turn the new "&lt;" into "&amp;lt;".
// Works on its own copy, so the caller's string stays as it was.
QString Escape(QString s) {
    return s.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'\'', QStringLiteral("&apos;"));
}

QString Document(const QList<Def>& defs, const QString& version = QStringLiteral("1.1")) {
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<searchengines version=\"%1\">\n").arg(version);
    for (const Def& d : defs) {
        const QString captcha =
            d.captcha.isNull() ? QString() : QStringLiteral("    <Captcha>%1</Captcha>\n").arg(Escape(d.captcha));
        // The address and the expression travel as Base64, the other fields as escaped text. One
        // arg call with all the values fills the places in a single pass, so a "%1" inside a value
        // is not taken for a place to fill.
        xml += QStringLiteral("  <item>\n    <name>%1</name>\n    <url>%2</url>\n    <parsecode>%3</parsecode>\n"
                              "    <country>%4</country>\n    <type>%5</type>\n%6  </item>\n")
                   .arg(Escape(d.name), B64(d.url), B64(d.parsecode), Escape(d.country), Escape(d.type), captcha);
    }
    return xml + QStringLiteral("</searchengines>\n");
}

// A definition that passes validation: an https address, known placeholders and two capture
// groups. Tests spoil one field of it to provoke one outcome.
Def Good(const QString& name) {
    return {name, QStringLiteral("https://search.example/?q=[^0]&start=[^4]"),
            QStringLiteral("<a href=\"(.*?)\">(.*?)</a>")};
}

// Reads the database file with the sqlite3 program, a separate process that sees committed data
// only. Changes a test makes itself must therefore be committed before the first dump.
QByteArray Dump() {
    QByteArray out;
    const QString sqlite = qvtest::RequireTool(QStringLiteral("sqlite3"));
    qvtest::RunProgram(sqlite, {DBGlobals::MyDB()->DataBaseFile, QStringLiteral(".dump searchengines")}, &out);
    return out;
}

class SEXMLParserTest : public ::testing::Test {
protected:
    void SetUp() override { OpenDatabase(session); }
    void TearDown() override { session.End(); }
    qvtest::Session session;
    // Answers "keyword" as the type wanted, which decides the definitions that are merged; those
    // of another type are passed over.
    bool Run(const QString& text) {
        parser.OnGetSEType = [] { return QStringLiteral("keyword"); };
        return parser.ParseXML(text);
    }
    SEXMLParser parser;
};

TEST_F(SEXMLParserTest, MergesByNameAndListsTheNewOnes) {
    const int before = EngineCount();
    // Both kinds of quote in the name go through the XML, the insert, and later the lookup by
    // name.
    Def quoted = Good(QStringLiteral("O'Reilly \"Search\""));
    Def other = Good(QStringLiteral("Links"));
    other.type = QStringLiteral("link");
    // With one capture group this would reject the whole document if it were validated; being of
    // type "link", it is skipped before that.
    other.parsecode = QStringLiteral("(only one group)");
    ASSERT_TRUE(Run(Document({Good(QStringLiteral("New One")), quoted, other})));
    EXPECT_TRUE(parser.Success);
    EXPECT_EQ(parser.NewSearchEngines, (QStringList{QStringLiteral("New One"), quoted.name}));
    // The index of the last definition, not their number: three definitions give 2, an empty list
    // gives -1.
    EXPECT_EQ(parser.Maximum, 2);
    EXPECT_EQ(parser.progress, 2); // the skipped definition advances it too
    EXPECT_EQ(EngineCount(), before + 2);
    EXPECT_EQ(DBGlobals::MyDB()->GetSearchEngineIDForName(QStringLiteral("Links")), 0);

    // The same names again: updated in place, nothing new.
    quoted.url = QStringLiteral("http://other.example/s?p=[^0]");
    quoted.country = QStringLiteral("Elsewhere");
    // Names one engine of the two stored; the unchanged count shows that a merge also leaves
    // engines alone that the document does not mention.
    ASSERT_TRUE(Run(Document({quoted})));
    EXPECT_TRUE(parser.NewSearchEngines.isEmpty());
    EXPECT_EQ(EngineCount(), before + 2);
    const qint64 id = DBGlobals::MyDB()->GetSearchEngineIDForName(quoted.name);
    auto rs = DBGlobals::MyDB()->SQLSelect(QStringLiteral("SELECT url, country FROM searchengines WHERE id=?"), {id});
    ASSERT_TRUE(rs && !rs->EndOfFile());
    EXPECT_EQ(rs->IdxField(1).StringValue(), quoted.url);
    EXPECT_EQ(rs->IdxField(2).StringValue(), QStringLiteral("Elsewhere"));
}

// The CAPTCHA page of an engine is its definition's: merged with it, and gone
// when a later definition of the same engine names none.
TEST_F(SEXMLParserTest, AnEnginesCaptchaPageComesWithItsDefinition) {
    // Reads the captcha column of the engine with this name. QString compares null and empty as
    // equal, so the checks below do not tell a NULL column from an empty one.
    auto stored = [](const QString& name) {
        return DBGlobals::MyDB()
            ->GetFieldFromTable(QStringLiteral("searchengines"), QStringLiteral("captcha"), QStringLiteral("name"),
                                name)
            .toString();
    };
    Def blocked = Good(QStringLiteral("Blocked Engine"));
    // Blanks at both ends are trimmed and the one inside is kept; the ampersand is written as
    // "&amp;" and must come back as a single character.
    blocked.captcha = QStringLiteral("  sorry/index & more ");
    ASSERT_TRUE(Run(Document({blocked, Good(QStringLiteral("Plain Engine"))})));
    EXPECT_EQ(stored(QStringLiteral("Blocked Engine")), QStringLiteral("sorry/index & more"));
    EXPECT_EQ(stored(QStringLiteral("Plain Engine")), QString());
    blocked.captcha = QString();
    ASSERT_TRUE(Run(Document({blocked})));
    EXPECT_EQ(stored(QStringLiteral("Blocked Engine")), QString());
    // Outside text, bounded like the template.
    blocked.captcha = QString(SEXMLParser::kMaxTemplateLength + 1, u'x');
    EXPECT_FALSE(Run(Document({blocked})));
    EXPECT_TRUE(parser.ErrorMessage.contains(QLatin1String("CAPTCHA address"))) << parser.ErrorMessage.toStdString();
    EXPECT_EQ(stored(QStringLiteral("Blocked Engine")), QString());

    // The definitions that come with the program: the Yandex engines name
    // their page, no other engine does.
    QFile shipped(QDir(Folders::ResourcesFolder()).filePath(QStringLiteral("searchengines.xml")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    ASSERT_TRUE(Run(QString::fromUtf8(shipped.readAll())));
    int yandex = 0;
    for (const SEItem& item : parser.Items) {
        SCOPED_TRACE(item.Name.toStdString());
        const bool isYandex = item.URL.contains(QLatin1String("yandex"));
        yandex += isYandex ? 1 : 0;
        EXPECT_EQ(item.Captcha, isYandex ? QStringLiteral("yandex showcaptcha?") : QString());
        EXPECT_EQ(stored(item.Name), item.Captcha);
    }
    // Without the count, the loop would also pass on a list in which no address contains "yandex".
    EXPECT_EQ(yandex, 5);
}

TEST_F(SEXMLParserTest, RefusedDocumentsChangeNothing) {
    const QByteArray before = Dump();
    // The message is compared whole. In the "error root" case the second message element wins over
    // the first, and its capital M makes no difference.
    struct Case {
        const char* name;
        QString text;
        QString message;
    } cases[] = {
        {"version 1.0", Document({Good(QStringLiteral("A"))}, QStringLiteral("1.0")),
         XMLUpdaterStrings::kXMLDialogVersionTooOld()},
        {"no version", QStringLiteral("<searchengines><item><name>A</name></item></searchengines>"),
         XMLUpdaterStrings::kXMLDialogVersionTooOld()},
        {"error root",
         QStringLiteral("<ERROR><message>first</message><other/><Message>second reason</Message></ERROR>"),
         QStringLiteral("second reason")},
        {"other root", QStringLiteral("<html><body/></html>"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run may fail without writing a message, which leaves the old one standing: "other
        // root" would otherwise still show "second reason" from the case before.
        parser.ErrorMessage.clear();
        EXPECT_FALSE(Run(c.text));
        EXPECT_FALSE(parser.Success);
        EXPECT_EQ(parser.ErrorMessage, c.message);
    }
    EXPECT_EQ(Dump(), before);
}

// The invalid definition stands between valid ones, and the reason must give its place counted
// from 1, hence "definition 3". A and B come before it and must not reach the table either.
TEST_F(SEXMLParserTest, OneInvalidDefinitionRejectsTheDocument) {
    const QByteArray before = Dump();
    struct Case {
        const char* name;
        Def third;
        const char* reason;
    } cases[] = {
        {"one group",
         {QStringLiteral("C"), QStringLiteral("http://c/?q=[^0]"), QStringLiteral("<a>(.*)</a>")},
         "fewer than two capture groups"},
        {"bad expression",
         {QStringLiteral("C"), QStringLiteral("http://c/?q=[^0]"), QStringLiteral("(a)(b")},
         "does not compile"},
        {"ftp template",
         {QStringLiteral("C"), QStringLiteral("ftp://c/?q=[^0]"), QStringLiteral("(a)(b)")},
         "not an http or https address"},
        {"unknown placeholder",
         {QStringLiteral("C"), QStringLiteral("http://c/?q=[^0]&x=[^5]"), QStringLiteral("(a)(b)")},
         "unknown placeholder [^5]"},
        {"no name", {QString(), QStringLiteral("http://c/?q=[^0]"), QStringLiteral("(a)(b)")}, "has no name"},
        {"long template",
         {QStringLiteral("C"), QStringLiteral("http://c/?q=") + QString(5000, u'x'), QStringLiteral("(a)(b)")},
         "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Run(Document({Good(QStringLiteral("A")), Good(QStringLiteral("B")), c.third,
                                   Good(QStringLiteral("D")), Good(QStringLiteral("E"))})));
        EXPECT_TRUE(parser.ErrorMessage.contains(QLatin1String(c.reason))) << parser.ErrorMessage.toStdString();
        EXPECT_TRUE(parser.ErrorMessage.contains(QLatin1String("definition 3")));
        EXPECT_TRUE(parser.NewSearchEngines.isEmpty());
    }
    // Broken Base64 is refused the same way.
    QString text = Document({Good(QStringLiteral("A")), Good(QStringLiteral("B"))});
    // Good gives A and B the same expression, so the replacement reaches both definitions.
    text.replace(B64(Good(QStringLiteral("B")).parsecode), QStringLiteral("!!not base64!!"));
    EXPECT_FALSE(Run(text));
    EXPECT_TRUE(parser.ErrorMessage.contains(QLatin1String("Base64")));
    EXPECT_EQ(Dump(), before);
}

TEST_F(SEXMLParserTest, DatabaseFailureRollsBackTheWholeRun) {
    RankDB* db = DBGlobals::MyDB();
    // Lets A and B go in and fails the insert of C, so the failure comes when the run has already
    // written rows.
    db->SQLExecute(QStringLiteral("CREATE TRIGGER no_c BEFORE INSERT ON searchengines WHEN NEW.name='C' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    // Puts the trigger outside the run's transaction, so that the rollback does not remove it and
    // the dump can see it.
    db->CommitDB();
    const QByteArray before = Dump();
    db->inHibitMsgBox = true;
    EXPECT_FALSE(Run(Document({Good(QStringLiteral("A")), Good(QStringLiteral("B")), Good(QStringLiteral("C")),
                               Good(QStringLiteral("D")), Good(QStringLiteral("E"))})));
    EXPECT_FALSE(parser.Success);
    EXPECT_TRUE(parser.ErrorMessage.startsWith(QLatin1String("Error updating database. ")));
    EXPECT_TRUE(parser.ErrorMessage.contains(QLatin1String("refused by test")));
    // Counted from 0 like Maximum: A gives 0, B gives 1, and C fails before it can advance to 2.
    EXPECT_EQ(parser.progress, 1);
    EXPECT_EQ(Dump(), before);
}

TEST_F(SEXMLParserTest, DocumentDetails) {
    // Mixed-case names, Base64 in lines, an empty list.
    const Def d = Good(QStringLiteral("Mixed"));
    QString b64 = B64(d.parsecode);
    // Breaks the Base64 text after eight characters with a newline and blanks, which decoding must
    // ignore.
    b64.insert(8, QStringLiteral("\n  "));
    const QString text =
        QStringLiteral("<SearchEngines version=\"1.1\"><ITEM><Name>Mixed</Name><URL>%1</URL>"
                       "<ParseCode>%2</ParseCode><Type>KEYWORD</Type><country/></ITEM></SearchEngines>")
            .arg(B64(d.url), b64);
    ASSERT_TRUE(Run(text));
    EXPECT_EQ(parser.NewSearchEngines, QStringList{QStringLiteral("Mixed")});
    ASSERT_EQ(parser.Items.size(), 1);
    EXPECT_EQ(parser.Items[0].ParseCode, d.parsecode);
    EXPECT_EQ(parser.Items[0].Country, QString());

    ASSERT_TRUE(Run(QStringLiteral("<searchengines version=\"1.1\"/>")));
    EXPECT_TRUE(parser.Success);
    EXPECT_EQ(parser.Maximum, -1);
    EXPECT_TRUE(parser.NewSearchEngines.isEmpty()); // each run starts afresh
}

TEST_F(SEXMLParserTest, MalformedXmlIsShownInAMessage) {
    // The parser shows nothing itself: it answers the words of the message its
    // window shows.
    Dialogs::ClearMessageLog();
    // A marker: a syntax error is reported in SyntaxFailure and must leave ErrorMessage untouched.
    parser.ErrorMessage = QStringLiteral("earlier");
    EXPECT_FALSE(Run(QStringLiteral("<searchengines version=\"1.1\">\n<item>\n</searchengines>")));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    ASSERT_TRUE(parser.SyntaxFailure.has_value());
    EXPECT_FALSE(parser.SyntaxFailure->message.isEmpty());
    EXPECT_TRUE(parser.SyntaxFailure->explanation.contains(QLatin1String("Line: 3")));
    EXPECT_EQ(parser.ErrorMessage, QStringLiteral("earlier"));
    // The next run starts without it.
    ASSERT_TRUE(Run(QStringLiteral("<searchengines version=\"1.1\"/>")));
    EXPECT_FALSE(parser.SyntaxFailure.has_value());
}

} // namespace

// A definitions document nested without end, parsed on the cooperative thread
// as the update window does, is refused before any tree is built; so is one
// larger than any list of definitions.
TEST_F(SEXMLParserTest, DeepOrHugeDocumentsAreRefusedOnTheThreadsStack) {
    const QByteArray before = Dump();
    struct Case {
        const char* name;
        QString text;
        // Whether the depth or size limit is what stops the document. ParseXML answers false in
        // all four cases, so the message tells them apart.
        bool refused;
    };
    const QString deep = QStringLiteral("<searchengines version=\"1.1\">") + QStringLiteral("<item>").repeated(10000) +
                         QStringLiteral("</item>").repeated(10000) + QStringLiteral("</searchengines>");
    const QString unclosed = QStringLiteral("<a>").repeated(100000);
    // The padding alone is as long as the limit, so the elements around it take the document over.
    const QString huge =
        Document({Good(QStringLiteral("A"))})
            .replace(QStringLiteral("</searchengines>"),
                     QStringLiteral("<pad>") + QString(SEXMLParser::kMaxDocumentLength, QLatin1Char('x')) +
                         QStringLiteral("</pad></searchengines>"));
    // In the last case the root and kMaxDepth - 1 nested elements make exactly kMaxDepth levels.
    // It gets past the limit and fails as an error document with the message "m".
    const Case cases[] = {
        {"10,000 nested items", deep, true},
        {"100,000 open elements", unclosed, true},
        {"larger than the limit", huge, true},
        {"nested to the limit",
         QStringLiteral("<error>") + QStringLiteral("<x>").repeated(SEXMLParser::kMaxDepth - 1) +
             QStringLiteral("</x>").repeated(SEXMLParser::kMaxDepth - 1) +
             QStringLiteral("<message>m</message></error>"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parser.ErrorMessage.clear();
        parser.OnGetSEType = [] { return QStringLiteral("keyword"); };
        // Starts as true, so the check below proves that ParseXML ran and answered false.
        bool done = false, merged = true;
        Thread runner;
        // Captures locals by reference; the wait for done keeps them alive until the parse has
        // returned.
        runner.OnRun = [&] {
            merged = parser.ParseXML(c.text);
            done = true;
        };
        runner.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return done; }));
        EXPECT_FALSE(merged);
        EXPECT_EQ(parser.ErrorMessage.contains(QLatin1String("definitions document")), c.refused)
            << parser.ErrorMessage.toStdString();
    }
    EXPECT_EQ(Dump(), before);
}
