// The result pages behind the results' go-to arrows: a keyword's page for
// each kind of address template.

#include "search/ResultsLinks.h"

#include <gtest/gtest.h>

// A rank is turned into the start of the page of ten that holds it: rank 23 lies on the third
// page, so a zero-based start is 20 and a one-based start is 21. Rank 0 gives the first page.
TEST(ResultsLinks, KeywordPagesForEachKindOfTemplate) {
    struct Case {
        const char* templ;
        const char* keyword;
        int rank;
        const char* expected;
    };
    // The API templates lead to the public result page instead, and their region or market goes
    // along as vc or setmkt. The first page there is b=1 in one address but first=0 in the other,
    // while rank 23 gives 21 in both. Brackets in a keyword are encoded, so they cannot be filled
    // in as placeholders, and an empty template gives an empty address.
    const Case cases[] = {
        {"http://alpha.example/search?q=[^0]&start=[^4]&num=[^1]&p=[^9]", "red shoes", 23,
         "http://alpha.example/search?q=red+shoes&start=20&num=100&p=1"},
        {"http://alpha.example/search?q=[^0]&start=[^4]", "red shoes", 7,
         "http://alpha.example/search?q=red+shoes&start=0"},
        {"http://api.beta.example/?appid=[^YID]&query=[^0]&region=uk", "red shoes", 7,
         "http://search.yahoo.com/search?n=10&p=red+shoes&b=1&vc=uk"},
        {"http://api.beta.example/?appid=[^YID]&query=[^0]&region=uk", "red shoes", 23,
         "http://search.yahoo.com/search?n=10&p=red+shoes&b=21&vc=uk"},
        {"http://api.gamma.example/?AppId=[^BID]&Query=[^0]&market=en-GB", "red shoes", 7,
         "http://www.bing.com/search?q=red+shoes&go=&first=0&setmkt=en-GB"},
        {"http://api.gamma.example/?AppId=[^BID]&Query=[^0]&market=en-GB", "red shoes", 23,
         "http://www.bing.com/search?q=red+shoes&go=&first=21&setmkt=en-GB"},
        // The keyword stays one value whatever it holds.
        {"http://alpha.example/search?q=[^0]&start=[^4]", "c++ & x=1#top", 0,
         "http://alpha.example/search?q=c%2B%2B+%26+x%3D1%23top&start=0"},
        {"http://alpha.example/search?q=[^0]", "[^1] [^4]", 0, "http://alpha.example/search?q=%5B%5E1%5D+%5B%5E4%5D"},
        {"", "red shoes", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        EXPECT_EQ(ResultsLinks::KeywordPage(QString::fromLatin1(c.templ), QString::fromUtf8(c.keyword), c.rank),
                  QString::fromLatin1(c.expected));
    }
}
