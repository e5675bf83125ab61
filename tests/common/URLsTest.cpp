/*
 * Checks how mURLs resolves links, sorts addresses by scheme, climbs directories, and picks out
 * variables and domain names. The functions work on the text of an address alone, so nothing here
 * touches the network. One table of links drives two tests: the first compares with the listed
 * answers, the second runs Python's urljoin over the same rows and demands agreement or a
 * difference as each row states. The remaining tests use tables of their own, where one address is
 * often given to several functions.
 */
#include "TestSupport.h"

#include "QtPrinters.h"
#include "common/mURLs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Has two directories, a page and a query, so resolving must drop "page.html?x=1" before it joins
// the link, and there are two levels for ".." to climb.
const char* const kBase = "http://www.example.com/d1/d2/page.html?x=1";

// One link with its base and the answer expected from mURLs. Both resolver tests read these rows,
// so a new row needs the right last field too: null demands that urljoin agrees, and a text
// demands that it does not.
struct ResolveCase {
    const char* link;
    const char* base;
    const char* expected;
    // Whether Python's urllib.parse.urljoin gives the same; where it does not,
    // the reason our resolver deliberately answers otherwise.
    const char* differsBecause;
};

// Where ours differs from urljoin on purpose (the redirect and link handling
// of the search sockets relies on these answers):
//  - a link of only a query or fragment, and the empty link, go onto the base's
//    directory instead of the base page;
//  - ".." without a slash stays as a segment;
//  - a link beginning with "www." is already a full address;
//  - "http:" without "//" is not a scheme of its own but part of a relative link;
//  - full links come back exactly as given (letters of the scheme kept);
//  - an empty base gives a link below "/";
//  - on a host without a "." the whole base path counts as the root.
const ResolveCase kResolve[] = {
    {"p2.html", kBase, "http://www.example.com/d1/d2/p2.html", nullptr},
    {"./p2.html", kBase, "http://www.example.com/d1/d2/p2.html", nullptr},
    {".//p2.html", kBase, "http://www.example.com/d1/d2/p2.html", nullptr},
    {"../p2.html", kBase, "http://www.example.com/d1/p2.html", nullptr},
    {"../../p2.html", kBase, "http://www.example.com/p2.html", nullptr},
    {"../../../p2.html", kBase, "http://www.example.com/p2.html", nullptr},
    {"/p2.html", kBase, "http://www.example.com/p2.html", nullptr},
    {"//cdn.example.net/a.js", kBase, "http://cdn.example.net/a.js", nullptr},
    {"?q=2", kBase, "http://www.example.com/d1/d2/?q=2", "a query goes onto the base's directory"},
    {"#top", kBase, "http://www.example.com/d1/d2/#top", "a fragment goes onto the base's directory"},
    {"", kBase, "http://www.example.com/d1/d2/", "the empty link gives the base's directory"},
    {".", kBase, "http://www.example.com/d1/d2/", nullptr},
    {"..", kBase, "http://www.example.com/d1/d2/..", "\"..\" without a slash stays"},
    {"a/./b/../c", kBase, "http://www.example.com/d1/d2/a/c", nullptr},
    {"a/b/../../c", kBase, "http://www.example.com/d1/d2/c", nullptr},
    {"mailto:someone@example.com", kBase, "mailto:someone@example.com", nullptr},
    {"javascript:void(0)", kBase, "javascript:void(0)", nullptr},
    {"HTTP://Other.Example.org/x", kBase, "HTTP://Other.Example.org/x", "full links keep their letters"},
    {"https://other.example.org/x?a=1", kBase, "https://other.example.org/x?a=1", nullptr},
    {"www.example.org/x", kBase, "www.example.org/x", "a leading \"www.\" is a full address"},
    {"http:p2.html", kBase, "http://www.example.com/d1/d2/http:p2.html", "\"http:\" without \"//\" is relative"},
    {"x", "http://www.example.com", "http://www.example.com/x", nullptr},
    {"/x", "http://www.example.com", "http://www.example.com/x", nullptr},
    {"//cdn.example.net/a.js", "http://www.example.com", "http://cdn.example.net/a.js", nullptr},
    {"x", "", "/x", "an empty base gives a link below \"/\""},
    {"x", "http://localhost/a/b", "http://localhost/a/b/x", "a host without \".\" is its own root"},
    {"/x", "http://localhost/a/b", "http://localhost/a/b/x", "a host without \".\" is its own root"},
    {"x", "http://www.example.com/d1/", "http://www.example.com/d1/x", nullptr},
};
} // namespace

TEST(mURLs, ResolveRelativeURL) {
    for (const ResolveCase& c : kResolve) {
        EXPECT_EQ(mURLs::ResolveRelativeURL(QString::fromUtf8(c.link), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.expected))
            << "link '" << c.link << "' base '" << c.base << "'";
    }
}

TEST(mURLs, ResolveAgreesWithPythonUrljoinExceptWhereListed) {
    const QString python = qvtest::Python();
    ASSERT_FALSE(python.isEmpty());
    QByteArray input;
    for (const ResolveCase& c : kResolve) {
        // Base64 contains neither blanks nor line breaks, so one blank can part the two fields and
        // one line can hold a row, even when the base or the link is empty.
        input += QByteArray(c.base).toBase64() + ' ' + QByteArray(c.link).toBase64() + '\n';
    }
    // split(' ') keeps an empty field, which split() without an argument would drop, and then the
    // rows with an empty base or link could not be unpacked into two values.
    const QString script =
        QStringLiteral("import sys, base64, urllib.parse\n"
                       "for line in sys.stdin.read().splitlines():\n"
                       "    b, l = (base64.b64decode(x).decode() for x in line.split(' '))\n"
                       "    print(base64.b64encode(urllib.parse.urljoin(b, l).encode()).decode())\n");
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(python, {QStringLiteral("-c"), script}, &out, &err, input), 0) << err.toStdString();
    const QList<QByteArray> lines = out.split('\n');
    // There is one answer per row, plus the empty piece that split leaves behind the last line
    // end, so the count may be higher than the number of rows.
    ASSERT_GE(lines.size(), qsizetype(std::size(kResolve)));
    for (size_t i = 0; i < std::size(kResolve); ++i) {
        const ResolveCase& c = kResolve[i];
        // Answers are matched to rows by index alone, so the script must print exactly one line
        // per row and in the same order.
        const QString theirs = QString::fromUtf8(QByteArray::fromBase64(lines[qsizetype(i)]));
        const QString ours = mURLs::ResolveRelativeURL(QString::fromUtf8(c.link), QString::fromUtf8(c.base));
        if (c.differsBecause) {
            // A row marked as differing must really differ. If a change makes the two agree, the
            // test fails until the reason is taken out of the table.
            EXPECT_NE(theirs, ours) << "listed as differing (" << c.differsBecause << ") but agrees: '" << c.link
                                    << "' on '" << c.base << "'";
        } else {
            EXPECT_EQ(theirs, ours) << "'" << c.link << "' on '" << c.base << "'";
        }
    }
}

TEST(mURLs, SchemesAndFullURLs) {
    // Type 1 stands for web addresses and also for links without a scheme, so it does not tell
    // "page.html" from a full address; isFullURL does. Type 0 is given for a scheme without a
    // number of its own, such as "tel:". A colon behind the "?" makes no scheme. A full address
    // need not be remote: "mailto:" and "file:" are full but not remote.
    struct Case {
        const char* url;
        int type;
        bool full;
        bool remote;
    } cases[] = {
        {"", 1, false, false},
        {"MAILTO:x", 2, true, false},
        {"javascript:x()", 3, true, false},
        {"news:a", 4, true, false},
        {"gopher://a", 5, true, true},
        {"ftp://a.b/", 6, true, true},
        {"file:///tmp/x", 7, true, false},
        {"tel:123", 0, true, false},
        {"a:b", 0, true, false},
        {"index.php?u=a:b", 1, false, false},
        {"page.html", 1, false, false},
        {"/dir/", 1, false, false},
        {"?q=1", 1, false, false},
        {"http://www.example.com", 1, true, true},
        {"HTTPS://x.y/", 1, true, true},
        {"www.example.com/d", 1, true, true},
        {"http:page.html", 1, false, false},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromUtf8(c.url);
        EXPECT_EQ(mURLs::GetURLTypeID(url), c.type) << c.url;
        EXPECT_EQ(mURLs::isFullURL(url), c.full) << c.url;
        EXPECT_EQ(mURLs::IsRemoteAddress(url), c.remote) << c.url;
    }
}

TEST(mURLs, ClimbingAndRoots) {
    struct Case {
        const char* url;
        const char* directoryName;
        const char* up;
        const char* root;
        const char* wholeBase;
    } cases[] = {
        {"http://www.example.com/d1/page.html", "page.html", "http://www.example.com/d1/", "http://www.example.com/",
         "http://"},
        {"http://www.example.com/d1/d2/", "", "http://www.example.com/d1/", "http://www.example.com/", "http://"},
        {"http://www.example.com/", "", "http://", "http://www.example.com/", "http://"},
        {"http://www.example.com", "www.example.com", "http://", "http://www.example.com", "http://"},
        {"http://www.example.com/d1/page.html?x=1", "page.html?x=1", "http://www.example.com/d1/",
         "http://www.example.com/", "http://"},
        {"http://localhost/a/b", "b", "http://localhost/a/", "http://localhost/a/b", "http://localhost/a/"},
        {"http://localhost/v1.2/c", "c", "http://localhost/v1.2/", "http://localhost/v1.2/", "http://localhost/"},
        {"", "", "", "", ""},
        {"page.html", "page.html", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromUtf8(c.url);
        EXPECT_EQ(mURLs::GetCurrentDirectoryName(url), QString::fromUtf8(c.directoryName)) << c.url;
        EXPECT_EQ(mURLs::GoUpDirectory(url), QString::fromUtf8(c.up)) << c.url;
        EXPECT_EQ(mURLs::GoToRoot(url), QString::fromUtf8(c.root)) << c.url;
        EXPECT_EQ(mURLs::ReplaceWholeBase(url), QString::fromUtf8(c.wholeBase)) << c.url;
    }
    EXPECT_EQ(mURLs::StripAllVariables(QStringLiteral("?a=1")), QString());
    // The cut is made at the first "?", so a second one goes with it.
    EXPECT_EQ(mURLs::StripAllVariables(QStringLiteral("http://x.y/p?a=1?b")), QStringLiteral("http://x.y/p"));
    EXPECT_EQ(mURLs::StripAllVariables(QStringLiteral("http://x.y/p")), QStringLiteral("http://x.y/p"));
}

TEST(mURLs, StripVariables) {
    // The names to take out, in lower case; the row with "SA" shows that case does not matter.
    const QStringList tracking = {QStringLiteral("sa"), QStringLiteral("ei"), QStringLiteral("ved"),
                                  QStringLiteral("usg")};
    // A variable goes together with its separator, and a "?" with nothing left behind it goes too.
    // Names must match whole, so "usa" survives although it ends in "sa". The value ends at a
    // comma: from "ei=ab,c" only "ei=ab" is removed and ",c" stays, while "%", ":" and "/" belong
    // to the value in the way "u%3A/x" shows.
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://x.com/url?sa=U&ei=abc&q=1&ved=0CB&usg=AFQ", "http://x.com/url?q=1"},
        {"http://x.com/url?sa=U&ei=abc", "http://x.com/url"},
        {"http://x.com/url?ei=ab,c&q=1", "http://x.com/url?,c&q=1"},
        {"http://x.com/url?SA=u%3A/x&q=1", "http://x.com/url?q=1"},
        {"http://x.com/url?usa=1&q=2", "http://x.com/url?usa=1&q=2"},
        {"http://x.com/url", "http://x.com/url"},
        {"http://x.com/url?", "http://x.com/url"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mURLs::StripVariables(QString::fromUtf8(c.url), tracking), QString::fromUtf8(c.expected)) << c.url;
    }
}

// A variable is found by its whole name only: "id" never matches inside "xid".
TEST(mURLs, GetValueForVariableMatchesWholeNames) {
    // The name is compared without regard to case, but the value keeps its letters: "q" finds
    // "Q=Hi" and gives "Hi". Only text behind a "?" is searched, so "a=1" in the path is not a
    // variable. An empty value and a missing variable both give an empty text, so a caller cannot
    // tell them apart by the result.
    struct Case {
        const char* url;
        const char* name;
        const char* expected;
    } cases[] = {
        {"http://x.com/?xid=5&id=7", "id", "7"},
        {"http://x.com/?Q=Hi&b=2", "q", "Hi"},
        {"http://x.com/?a=1&b=2", "b", "2"},
        {"http://x.com/?a=&b=2", "a", ""},
        {"http://x.com/?a=1", "c", ""},
        {"http://x.com/a=1", "a", ""},
        {"http://x.com/?xid=5", "id", ""},
        {"http://search.example.com/?p=[^0]&market=en-us&n=[^1]", "market", "en-us"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mURLs::GetValueForVariable(QString::fromUtf8(c.url), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.url << " " << c.name;
    }
}

TEST(mURLs, DomainNames) {
    struct Case {
        const char* url;
        const char* domain;
    } names[] = {
        {"http://www.example.com/d1/page.html", "example.com"},
        {"www.example.com/d1", "example.com"},
        {"HTTPS://WWW.Example.com/", "Example.com"},
        {"file:///tmp/x", ""},
        {"ftp://ftp.example.com/d", "ftp://ftp.example.com"},
        {"example.com", "example.com"},
    };
    for (const Case& c : names) {
        EXPECT_EQ(mURLs::GetDomainName(QString::fromUtf8(c.url)), QString::fromUtf8(c.domain)) << c.url;
    }
    // At most one label is taken off the front, so "a.b.example.com" still keeps its "b". Endings
    // of two parts count as one: "news.example.co.uk" loses "news", but "example.co.uk" and
    // "example.com.au" stay whole. "x.om.de" stays whole as well, although it has three labels
    // just like "shop.example.com", which is cut.
    Case noSub[] = {
        {"a.b.example.com", "b.example.com"},
        {"news.example.co.uk", "example.co.uk"},
        {"example.co.uk", "example.co.uk"},
        {"example.com.au", "example.com.au"},
        {"https://www.example.com/", "example.com"},
        {"shop.example.com", "example.com"},
        {"x.om.de", "x.om.de"},
        {"example.com", "example.com"},
    };
    for (const Case& c : noSub) {
        EXPECT_EQ(mURLs::GetDomainNoSubDomain(QString::fromUtf8(c.url)), QString::fromUtf8(c.domain)) << c.url;
    }
}
