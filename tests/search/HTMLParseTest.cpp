/*
 * Pins down how HTMLParse takes one tag apart and writes it back, along with its search helpers,
 * its tag listing and its encoding stub. ParseTag returns the attributes but leaves the name and
 * the kind of tag in the parser's own fields, so the tests read both and use a new parser where
 * old state could mislead. Several expected values are peculiar to this parser; they record its
 * behaviour and not what a browser would do.
 */
#include "search/HTMLParse.h"

#include "common/StringFunctions.h"

#include <gtest/gtest.h>

namespace {

// `tagName` keeps the slash of an ending tag and stops at the first blank, while `actualName`
// drops the slash but keeps a comment's whole text: "/a" against "a", "!--" against "!-- note --".
struct TagCase {
    const char* tag;
    const char* tagName;
    const char* actualName;
    bool ending, xhtml, comment, xmlDecl;
    std::vector<std::pair<const char*, const char*>> attributes; // in order
};

// A bare word counts as an attribute only when an "=" follows later: `selected` before `value=1`
// is listed with an empty value, but `disabled` at the end is dropped. Blanks around "=" vanish
// even inside quotes, so "a = b" becomes "a=b". A tab does not end the tag name, though line
// breaks do. Of two names differing only in case one entry remains, with the later value.
TEST(HTMLParse, TagTable) {
    // In an unquoted value the closing slash does two jobs: "a.gif/" keeps it and the tag still
    // counts as XHTML. Quotes inside a complete "<?php ... ?>" do not end the value; without the
    // "?>" the next quote ends it as usual.
    const std::vector<TagCase> cases = {
        {"<img src=\"a.gif\" alt='x y' width=10 />",
         "img",
         "img",
         false,
         true,
         false,
         false,
         {{"src", "a.gif"}, {"alt", "x y"}, {"width", "10"}}},
        {"</a>", "/a", "a", true, false, false, false, {}},
        {"<br/>", "br", "br", false, true, false, false, {}},
        {"<!-- note -->", "!--", "!-- note --", false, false, true, false, {}},
        {"<!DOCTYPE html>", "!DOCTYPE", "!DOCTYPE html", false, false, true, false, {}},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
         "?xml",
         "?xml",
         false,
         false,
         false,
         true,
         {{"version", "1.0"}, {"encoding", "UTF-8"}}},
        {"img src=\"b.gif\">", "img", "img", false, false, false, false, {{"src", "b.gif"}}},
        {"<a href = \"x\">", "a", "a", false, false, false, false, {{"href", "x"}}},
        {"<a title=\"a = b\">", "a", "a", false, false, false, false, {{"title", "a=b"}}},
        {"<option selected value=1>",
         "option",
         "option",
         false,
         false,
         false,
         false,
         {{"selected", ""}, {"value", "1"}}},
        {"<input name=\"q\" disabled>", "input", "input", false, false, false, false, {{"name", "q"}}},
        {"<input disabled>", "input", "input", false, false, false, false, {}},
        {"<input\tname=\"q\">", "inputname=\"q\"", "inputname=\"q\"", false, false, false, false, {}},
        {"<a href=>", "a", "a", false, false, false, false, {{"href", ""}}},
        {"<a href=", "a", "a", false, false, false, false, {{"href", ""}}},
        {"<img src=a.gif/>", "img", "img", false, true, false, false, {{"src", "a.gif/"}}},
        {"<a\r\nhref=\"x\"\ntitle='t'>", "a", "a", false, false, false, false, {{"href", "x"}, {"title", "t"}}},
        {"<a NAME=\"1\" name=\"2\">", "a", "a", false, false, false, false, {{"NAME", "2"}}},
        // An unterminated quote runs to the end of the text less its last character.
        {"<a href=\"x", "a", "a", false, false, false, false, {{"href", ""}}},
        {"<a href=\"xyz", "a", "a", false, false, false, false, {{"href", "xy"}}},
        {"<a href=\"<?php echo \"1\"; ?>\" id=2>",
         "a",
         "a",
         false,
         false,
         false,
         false,
         {{"href", "<?php echo \"1\"; ?>"}, {"id", "2"}}},
        {"<a href=\"<?php echo \" id=2>", "a", "a", false, false, false, false, {{"href", "<?php echo "}, {"id", "2"}}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.tag);
        HTMLParse p;
        const TagAttributes dict = p.ParseTag(QString::fromUtf8(c.tag));
        EXPECT_EQ(p.TagName.toStdString(), c.tagName);
        EXPECT_EQ(p.ActualTagName.toStdString(), c.actualName);
        EXPECT_EQ(p.IsEndingTag, c.ending);
        EXPECT_EQ(p.IsXHTMLTag, c.xhtml);
        EXPECT_EQ(p.IsComment, c.comment);
        EXPECT_EQ(p.IsXMLDeclarationTag, c.xmlDecl);
        // This must stop the test on a mismatch, because the loop below indexes the entries by the
        // expected count.
        ASSERT_EQ(dict.Count(), int(c.attributes.size())) << dict.Keys().join(QStringLiteral(",")).toStdString();
        for (size_t i = 0; i < c.attributes.size(); ++i) {
            // Values are compared by position and names only by presence, so it is the values that
            // prove the order.
            EXPECT_EQ(dict.Entries()[int(i)].second.toStdString(), c.attributes[i].second) << c.attributes[i].first;
            EXPECT_TRUE(dict.HasKey(QString::fromUtf8(c.attributes[i].first)));
        }
    }
}

// The "=" inside the quoted value must not start another attribute, and the lookup finds SRC when
// asked for src. TagName keeps the capitals it was given.
TEST(HTMLParse, LookupIgnoresCaseAndUsesDefault) {
    HTMLParse p;
    const TagAttributes dict = p.ParseTag(QStringLiteral("<IMG SRC=\"/captcha?id=7\">"));
    EXPECT_EQ(HTMLParse::DictVal(dict, QStringLiteral("src"), QStringLiteral("none")), QStringLiteral("/captcha?id=7"));
    EXPECT_EQ(HTMLParse::DictVal(dict, QStringLiteral("alt"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(p.TagName, QStringLiteral("IMG"));
}

// RecreateTag receives only the attributes; the name and the closing slash come from the parser
// that read the tag, so the two calls must go to the same object.
TEST(HTMLParse, RecreateTag) {
    HTMLParse p;
    const TagAttributes dict = p.ParseTag(QStringLiteral("<img src=\"a.gif\" />"));
    EXPECT_EQ(p.RecreateTag(dict), QStringLiteral("<img src=\"a.gif\" />"));
    HTMLParse q;
    // An unquoted value comes back quoted. `selected` without a value and `label=""` come back
    // alike, so that difference is lost on the way.
    const TagAttributes d2 = q.ParseTag(QStringLiteral("<option value=1 selected label=\"\" id=\"x\">"));
    // An empty value is written bare, whatever precedes it.
    EXPECT_EQ(q.RecreateTag(d2), QStringLiteral("<option value=\"1\" selected= label= id=\"x\">"));
}

TEST(HTMLParse, FindHelpers) {
    // The tag name ends at the first blank or ">", whichever comes first.
    EXPECT_EQ(StringFunctions::FindEither(QStringLiteral("ab>c d"), QStringLiteral(" "), QStringLiteral(">"), 1), 3);
    // Positions count from 1 and 0 means not found. Starting at 4 passes the ">" at 3, so the
    // blank at 5 is next.
    EXPECT_EQ(StringFunctions::FindEither(QStringLiteral("ab>c d"), QStringLiteral(" "), QStringLiteral(">"), 4), 5);
    EXPECT_EQ(StringFunctions::FindEither(QStringLiteral("abc"), QStringLiteral(" "), QStringLiteral(">"), 1), 0);
    // The second text is a set of characters and not a word: "o" at 5 matches before the "wo" at
    // 7.
    EXPECT_EQ(HTMLParse::FindCharInSet(1, QStringLiteral("hello world"), QStringLiteral("wo")), 5);
    EXPECT_EQ(HTMLParse::FindCharInSet(1, QStringLiteral("hello"), QString()), 0);
    EXPECT_FALSE(HTMLParse().ParseHTML(QStringLiteral("<p>")));
}

// Guards against work that grows with the square of the input. There is no time limit here, so
// such a slip would show as a very slow run and not as a failed check.
TEST(HTMLParse, MegabyteAttribute) {
    const QString big(1024 * 1024, u'x');
    HTMLParse p;
    const TagAttributes dict =
        p.ParseTag(QStringLiteral("<input name=\"a\" value=\"") + big + QStringLiteral("\" type=hidden>"));
    // The attribute after the huge value shows that parsing went on correctly past its closing
    // quote.
    EXPECT_EQ(dict.Lookup(QStringLiteral("value")).size(), big.size());
    EXPECT_EQ(dict.Lookup(QStringLiteral("type")), QStringLiteral("hidden"));
    // A megabyte of blanks before the first "=" is scanned once, not once per blank.
    HTMLParse q;
    const TagAttributes d2 = q.ParseTag(QStringLiteral("<a") + QString(1024 * 1024, u' ') + QStringLiteral("id=1>"));
    EXPECT_EQ(d2.Lookup(QStringLiteral("id")), QStringLiteral("1"));
}

// The encoding is not provided: the note shows through the owner's sink and is
// answered too; without a sink it is only answered.
TEST(HTMLParse, TheEncodingStubAnswersItsNote) {
    HTMLParse p;
    const Result<QString> quiet = p.GetHTMLFileEncoding();
    ASSERT_FALSE(quiet.ok());
    // The text is compared letter for letter, its spelling included, so a change to the message
    // must be made here too.
    EXPECT_EQ(quiet.failure().message, QStringLiteral("HTMLParese.GetHTMLFileEncoding Not IMplemented"));
    EXPECT_EQ(quiet.failure().severity, Failures::Severity::Note);

    QStringList shown;
    p.OnFailure = [&shown](const Failures::Failure& f) { shown << f.message; };
    const Result<QString> told = p.GetHTMLFileEncoding();
    ASSERT_FALSE(told.ok());
    // Comparing the whole list also proves that the sink was called just once.
    EXPECT_EQ(shown, QStringList{told.failure().message});
}

// Text between tags is left out, and a line break inside a tag stays as it was.
TEST(HTMLParse, TagsOfAPage) {
    const QStringList tags = HTMLParse::Tags(QStringLiteral("<p>text<img\nsrc=x>tail<b>"));
    EXPECT_EQ(tags, (QStringList{QStringLiteral("<p>"), QStringLiteral("<img\nsrc=x>"), QStringLiteral("<b>")}));
}

} // namespace
